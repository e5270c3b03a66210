#include <kelvanor/audio/sound_manager.hpp>

#include <kelvanor/common/log.hpp>

namespace kelvanor::audio {

namespace {

auto& log() {
  static const auto logger = common::logger("kelvanor_audio::sound_manager");
  return logger;
}

}  // namespace

SoundManager::SoundManager(float bgm_volume, float sfx_volume)
    : bgm_volume_(bgm_volume), sfx_volume_(sfx_volume) {}

SoundManager SoundManager::with_silent_output(float bgm_volume, float sfx_volume) {
  SoundManager manager(bgm_volume, sfx_volume);
  manager.has_output_ = true;
  return manager;
}

void SoundManager::play_bgm(std::string_view track, const BgmLoader& load) {
  if (!has_output_ || current_bgm_ == track) return;
  auto bytes = load ? load() : std::nullopt;
  if (!bytes) {
    log()->warn("bgm not found: {}", track);
    bgm_retry_ = std::string(track);
    return;
  }
  // No device to decode for: the track counts as playing.
  current_bgm_ = std::string(track);
}

void SoundManager::play_sfx(std::string_view /*path*/, float /*volume*/, float /*pan*/,
                            const SoundLoader& /*loader*/) {}

}  // namespace kelvanor::audio
