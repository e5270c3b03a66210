#include <kelvanor/audio/mixer.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::audio {

namespace {

// A sound whose voice has nothing left to play (or never had anything).
bool voice_ended(const Voice& v) {
  return v.sound->channels == 0 || v.position >= v.sound->frames();
}

}  // namespace

MixerCore::MixerCore(std::uint32_t sample_rate, float bgm_volume_, float sfx_volume_)
    : sfx_volume(sfx_volume_),
      bgm_volume(bgm_volume_),
      fade_step_(1.0F / (static_cast<float>(std::max<std::uint32_t>(sample_rate, 1)) * 1.27F)) {}

void MixerCore::release_retired() {
  for (std::size_t i = 0; i < retired_count_; ++i) retired_[i].reset();
  retired_count_ = 0;
}

void MixerCore::retire(std::shared_ptr<const Pcm>& sound) {
  if (!sound) return;
  if (retired_count_ < retired_.size()) {
    retired_[retired_count_++] = std::move(sound);
  } else {
    sound.reset();  // cannot happen (see retired_); correctness over the allocator
  }
}

bool MixerCore::play(std::shared_ptr<const Pcm> sound, float volume, float pan) {
  release_retired();
  for (auto& v : voices_) {
    if (v.sound) {
      if (v.looping || !voice_ended(v)) continue;
      v.sound.reset();
    }
    v.sound = std::move(sound);
    v.position = 0;
    v.volume = volume;
    v.pan = pan;
    v.looping = false;
    return true;
  }
  return false;
}

void MixerCore::install_track(std::shared_ptr<const Pcm> sound) {
  music_.sound = std::move(sound);
  music_.position = 0;
  music_.volume = 1.0F;
  music_.pan = 0.0F;
  music_.looping = true;
}

void MixerCore::play_bgm(std::shared_ptr<const Pcm> sound) {
  release_retired();
  if (pending_.has_value() || music_.sound) {
    pending_ = std::move(sound);
    return;
  }
  install_track(std::move(sound));
  fade_gain_ = 1.0F;
}

void MixerCore::stop_bgm() {
  release_retired();
  if (!music_.sound) return;
  pending_ = std::shared_ptr<const Pcm>{};
}

void MixerCore::stop_all_sfx() {
  release_retired();
  for (auto& v : voices_) v.sound.reset();
}

void MixerCore::set_paused(bool paused) {
  release_retired();
  if (paused && !paused_) stop_all_sfx();
  paused_ = paused;
}

void MixerCore::render(std::span<float> out, std::uint16_t channels) {
  std::fill(out.begin(), out.end(), 0.0F);
  if (channels == 0 || paused_) return;
  const std::size_t frames = out.size() / channels;
  const bool panned = channels >= 2 && stereo;

  // Each output sample gets the voices in slot order and then the music, as
  // a frame-by-frame mix would add them; going voice by voice keeps one
  // sound's data hot for the whole buffer.
  for (auto& v : voices_) {
    if (!v.sound || frames == 0) continue;
    if (voice_ended(v)) {
      retire(v.sound);
      continue;
    }
    const Pcm& pcm = *v.sound;
    const std::size_t c = pcm.channels;
    const std::uint64_t remaining = pcm.frames() - v.position;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, frames));
    float left = 1.0F;
    float right = 1.0F;
    if (panned) {
      const float p = std::clamp(v.pan, -1.0F, 1.0F);
      left = 1.0F - std::max(p, 0.0F);
      right = 1.0F + std::min(p, 0.0F);
    }
    const float g = v.volume * sfx_volume;
    const float* __restrict src = pcm.samples.data() + v.position * c;
    const std::size_t second = std::min<std::size_t>(1, c - 1);
    // The common shapes get loops with fixed strides the compiler can
    // vectorise; the results are those of the general loop.
    float* __restrict o = out.data();
    if (channels == 2 && c == 2) {
      for (std::size_t f = 0; f < n; ++f) {
        o[2 * f] += src[2 * f] * g * left;
        o[2 * f + 1] += src[2 * f + 1] * g * right;
      }
    } else if (channels == 2 && c == 1) {
      for (std::size_t f = 0; f < n; ++f) {
        o[2 * f] += src[f] * g * left;
        o[2 * f + 1] += src[f] * g * right;
      }
    } else if (channels == 2) {
      for (std::size_t f = 0; f < n; ++f) {
        out[2 * f] += src[f * c] * g * left;
        out[2 * f + 1] += src[f * c + second] * g * right;
      }
    } else {
      for (std::size_t f = 0; f < n; ++f) {
        float* frame = out.data() + f * channels;
        const float* s = src + f * c;
        for (std::size_t k = 0; k < channels; ++k) {
          float x = s[std::min(k, c - 1)] * g;
          if (k == 0) x *= left;
          if (k == 1) x *= right;
          frame[k] += x;
        }
      }
    }
    v.position += n;
    // A voice that ran out before the buffer did is freed at its next frame.
    if (n < frames) retire(v.sound);
  }

  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = out.data() + f * channels;

    if (pending_.has_value()) {
      fade_gain_ -= fade_step_;
      if (fade_gain_ <= 0.0F || !music_.sound) {
        retire(music_.sound);
        install_track(std::move(*pending_));
        pending_.reset();
        fade_gain_ = 1.0F;
      }
    }
    if (music_.sound) {
      const Pcm& pcm = *music_.sound;
      const std::size_t c = pcm.channels;
      const std::size_t track_frames = pcm.frames();
      if (c > 0 && track_frames > 0) {
        const float gain = bgm_volume * fade_gain_;
        const float* src = pcm.samples.data() + music_.position * c;
        for (std::size_t k = 0; k < channels; ++k) frame[k] += src[std::min(k, c - 1)] * gain;
        // The position stays below the track's length, so wrapping is a
        // compare, not a division per frame.
        if (++music_.position >= track_frames) music_.position = 0;
      }
    }
  }

  for (auto& s : out) s = std::clamp(s, -1.0F, 1.0F);
}

}  // namespace kelvanor::audio
