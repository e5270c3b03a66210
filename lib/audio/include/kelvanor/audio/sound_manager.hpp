// The sound manager: music and sound-effect volumes, stereo panning and the
// current music track. This form opens no output device: it is a disabled
// manager, which accepts every call and plays nothing.
//
// Threads: main thread only.
// Failure: nothing fails; without an output every call does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::audio {

class SoundManager {
 public:
  SoundManager(float bgm_volume, float sfx_volume);

  [[nodiscard]] bool enabled() const { return false; }
  [[nodiscard]] float bgm_volume() const { return bgm_volume_; }
  [[nodiscard]] float sfx_volume() const { return sfx_volume_; }
  [[nodiscard]] bool stereo() const { return stereo_; }
  void set_stereo(bool stereo) { stereo_ = stereo; }
  // Starts a music track; nothing without an output.
  void play_bgm(std::string_view track);
  [[nodiscard]] const std::optional<std::string>& current_bgm() const { return current_bgm_; }

 private:
  float bgm_volume_;
  float sfx_volume_;
  bool stereo_ = true;
  std::optional<std::string> current_bgm_;
};

}  // namespace kelvanor::audio
