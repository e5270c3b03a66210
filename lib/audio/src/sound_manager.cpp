#include <kelvanor/audio/sound_manager.hpp>

#include <kelvanor/audio/decode.hpp>
#include <kelvanor/common/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace kelvanor::audio {

namespace {

auto& log() {
  static const auto logger = common::logger("kelvanor_audio::manager");
  return logger;
}

struct ChosenConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
};

tl::expected<ChosenConfig, std::string> choose_config(output::OutputDevice& device) {
  auto config = device.default_output_config();
  if (!config) return tl::make_unexpected(config.error().message());
  if (config->format == output::SampleFormat::F32) {
    return ChosenConfig{config->channels, config->sample_rate};
  }
  auto ranges = device.supported_output_configs();
  if (!ranges) return tl::make_unexpected(ranges.error().message());
  for (const auto& range : *ranges) {
    if (range.format == output::SampleFormat::F32) {
      return ChosenConfig{range.channels, range.max_sample_rate};
    }
  }
  return tl::make_unexpected(std::string("no f32 output config"));
}

std::optional<std::vector<std::uint8_t>> load_with(const SoundLoader& load) {
  return load ? load() : std::nullopt;
}

}  // namespace

SoundManager::SoundManager(MonotonicClock now) : now_(std::move(now)), last_sweep_(now_()) {}

SoundManager SoundManager::disabled(MonotonicClock now) { return SoundManager(std::move(now)); }

SoundManager SoundManager::open(output::AudioHost& host, float bgm_volume, float sfx_volume,
                                MonotonicClock now) {
  SoundManager manager(std::move(now));
  const auto fail = [&](const std::string& why) {
    log()->warn("audio disabled: {}", why);
    return SoundManager::disabled(std::move(manager.now_));
  };

  auto device = host.default_output_device();
  if (!device) return fail("no output device");
  const auto config = choose_config(*device);
  if (!config) return fail(config.error());

  auto mixer = std::make_shared<SharedMixer>(config->sample_rate, bgm_volume, sfx_volume);
  const std::uint16_t channels = config->channels;
  // The audio thread never waits for the main thread: a buffer that finds
  // the mixer taken plays silence, and nothing in the mixer advances.
  auto data = [mixer, channels](std::span<float> out) {
    std::unique_lock lock(mixer->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
      std::fill(out.begin(), out.end(), 0.0F);
      return;
    }
    mixer->core.render(out, channels);
  };
  // A stream that fails is neither restarted nor replaced; the manager stays
  // enabled.
  auto error = [](std::string_view why) { log()->warn("audio stream error: {}", why); };
  auto stream =
      device->build_output_stream(channels, config->sample_rate, std::move(data), std::move(error));
  if (!stream) return fail(stream.error().message());
  if (auto started = (*stream)->play(); !started) {
    stream->reset();
    return fail(started.error().message());
  }

  manager.mixer_ = std::move(mixer);
  manager.stream_ = std::move(*stream);
  manager.sample_rate_ = config->sample_rate;
  return manager;
}

void SoundManager::play_bgm(std::string_view name, const SoundLoader& load) {
  if (!mixer_ || current_bgm_ == name) return;
  // A track that is missing or damaged is tried again every ten seconds,
  // and named in the log on the first failure only.
  const auto first_failure = [&] { return reported_.first(fmt::format("bgm {}", name)); };
  auto bytes = load_with(load);
  if (!bytes) {
    if (first_failure()) log()->warn("bgm not found: {}", name);
    bgm_retry_.schedule(std::string(name), now_());
    return;
  }
  std::string left_out;
  auto decoded = decode::decode(*bytes, sample_rate_, &left_out);
  if (!decoded) {
    if (first_failure())
      log()->warn("failed to decode bgm {}: {}", name, decoded.error().message());
    bgm_retry_.schedule(std::string(name), now_());
    return;
  }
  // Music is decoded again at every request: its damage is named once.
  if (!left_out.empty() && reported_.first(fmt::format("bgm {} left out", name)))
    log()->warn("bgm {} plays without {}", name, left_out);
  auto sound = std::make_shared<const Pcm>(std::move(*decoded));
  {
    std::lock_guard lock(mixer_->mutex);
    mixer_->core.play_bgm(std::move(sound));
  }
  current_bgm_ = std::string(name);
  bgm_retry_.clear();
}

void SoundManager::play_sfx(std::string_view name, float volume, float pan,
                            const SoundLoader& load) {
  if (!mixer_ || paused_) return;
  if (failed_.contains(name)) return;
  const auto now = now_();
  std::shared_ptr<const Pcm> sound;
  if (auto cached = cache_.find(name); cached != cache_.end()) {
    cached->second.last_used = now;
    sound = cached->second.sound;
  } else {
    auto bytes = load_with(load);
    if (!bytes) {
      if (failed_.first(name)) log()->warn("sound not found: {}", name);
      return;
    }
    std::string left_out;
    auto decoded = decode::decode(*bytes, sample_rate_, &left_out);
    if (!decoded) {
      if (failed_.first(name)) {
        log()->warn("failed to decode sound {}: {}", name, decoded.error().message());
      }
      return;
    }
    // Decoded again once the cache let it go: named the first time only.
    if (!left_out.empty() && reported_.first(fmt::format("sound {}", name))) {
      log()->warn("sound {} plays without {}", name, left_out);
    }
    sound = std::make_shared<const Pcm>(std::move(*decoded));
    cache_.insert_or_assign(std::string(name), CacheEntry{sound, now});
  }
  bool played = false;
  {
    std::lock_guard lock(mixer_->mutex);
    played = mixer_->core.play(std::move(sound), volume, pan);
  }
  if (!played) {
    ++dropped_sounds_;
    log()->trace("sfx voice pool full, dropped {} ({} total)", name, dropped_sounds_);
  }
}

void SoundManager::stop_bgm() {
  if (!mixer_) return;
  {
    std::lock_guard lock(mixer_->mutex);
    mixer_->core.stop_bgm();
  }
  current_bgm_.reset();
  bgm_retry_.clear();
}

void SoundManager::stop_all_sfx() {
  if (!mixer_) return;
  std::lock_guard lock(mixer_->mutex);
  mixer_->core.stop_all_sfx();
}

void SoundManager::set_paused(bool paused) {
  paused_ = paused;
  if (!mixer_) return;
  std::lock_guard lock(mixer_->mutex);
  mixer_->core.set_paused(paused);
}

void SoundManager::set_stereo(bool on) {
  if (!mixer_) return;
  std::lock_guard lock(mixer_->mutex);
  mixer_->core.stereo = on;
}

void SoundManager::set_volumes(float bgm_volume, float sfx_volume) {
  if (!mixer_) return;
  std::lock_guard lock(mixer_->mutex);
  mixer_->core.bgm_volume = bgm_volume;
  mixer_->core.sfx_volume = sfx_volume;
}

std::optional<std::string> SoundManager::take_bgm_retry() {
  if (bgm_retry_.empty()) return std::nullopt;
  return bgm_retry_.take_due(now_());
}

void SoundManager::tick() { sweep(now_()); }

void SoundManager::sweep(TimePoint now) {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  if (duration_cast<seconds>(now - last_sweep_).count() == 0) return;
  last_sweep_ = now;
  std::erase_if(cache_, [now](const auto& entry) {
    return duration_cast<seconds>(now - entry.second.last_used).count() > 14;
  });
}

void SoundManager::on_device_removed(std::uint32_t device) {
  if (stream_) stream_->device_removed(device);
}

}  // namespace kelvanor::audio
