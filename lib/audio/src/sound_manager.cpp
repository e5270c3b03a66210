#include <kelvanor/audio/sound_manager.hpp>

namespace kelvanor::audio {

SoundManager::SoundManager(float bgm_volume, float sfx_volume)
    : bgm_volume_(bgm_volume), sfx_volume_(sfx_volume) {}

void SoundManager::play_bgm(std::string_view /*track*/) {
  // No output stream: a disabled manager plays nothing.
}

void SoundManager::play_sfx(std::string_view /*path*/, float /*volume*/, float /*pan*/,
                            const SoundLoader& /*loader*/) {}

}  // namespace kelvanor::audio
