// The sound manager: music and sound-effect volumes, stereo panning and the
// current music track. This form opens no output device. By default it is a
// disabled manager, which accepts every call and plays nothing; a manager
// made with `with_silent_output` behaves as one with an output (it loads
// tracks and keeps the current one) but writes its samples nowhere.
//
// Threads: main thread only.
// Failure: nothing fails; without an output every call does nothing. A
// track the loader cannot find is logged ("bgm not found: {}") and kept
// for a retry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::audio {

// Gives the bytes of a music file, or none when no source has it.
using BgmLoader = std::function<std::optional<std::vector<std::uint8_t>>()>;

class SoundManager {
 public:
  SoundManager(float bgm_volume, float sfx_volume);
  // A manager that plays into no device.
  [[nodiscard]] static SoundManager with_silent_output(float bgm_volume, float sfx_volume);

  [[nodiscard]] bool enabled() const { return has_output_; }
  [[nodiscard]] float bgm_volume() const { return bgm_volume_; }
  [[nodiscard]] float sfx_volume() const { return sfx_volume_; }
  [[nodiscard]] bool stereo() const { return stereo_; }
  void set_stereo(bool stereo) { stereo_ = stereo; }
  // Starts a music track through `load`; nothing without an output or when
  // `track` is the current track.
  void play_bgm(std::string_view track, const BgmLoader& load);
  // Silences every sound-effect voice.
  void stop_all_sfx() {}
  // The track whose start must be retried, once.
  [[nodiscard]] std::optional<std::string> take_bgm_retry() {
    return std::exchange(bgm_retry_, std::nullopt);
  }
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
  // Housekeeping once a frame; nothing without an output.
  void tick() {}

 private:
  float bgm_volume_;
  float sfx_volume_;
  bool stereo_ = true;
  bool paused_ = false;
  bool has_output_ = false;
  std::optional<std::string> current_bgm_;
  std::optional<std::string> bgm_retry_;
};

}  // namespace kelvanor::audio
