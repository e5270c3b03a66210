// The sound manager: music and sound-effect volumes, stereo panning and the
// current music track. This form opens no output device: it is a disabled
// manager, which accepts every call and plays nothing.
//
// Threads: main thread only.
// Failure: nothing fails; without an output every call does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // Reads a sound file's bytes; none when it cannot be found.
  using SoundLoader = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view)>;
  // Plays a sound effect at `volume` (0..1) and `pan` (-1 left .. 1 right);
  // nothing without an output.
  void play_sfx(std::string_view path, float volume, float pan, const SoundLoader& loader);
  // Pauses or resumes the output. The request is kept (so that the owner can
  // see what it asked for); without an output nothing else happens.
  void set_paused(bool paused) { paused_ = paused; }
  [[nodiscard]] bool paused() const { return paused_; }
  // The music track whose start must be tried again, once; never one
  // without an output.
  [[nodiscard]] std::optional<std::string> take_bgm_retry() { return std::nullopt; }
  // Housekeeping once a frame; nothing without an output.
  void tick() {}

 private:
  float bgm_volume_;
  float sfx_volume_;
  bool stereo_ = true;
  bool paused_ = false;
  std::optional<std::string> current_bgm_;
};

}  // namespace kelvanor::audio
