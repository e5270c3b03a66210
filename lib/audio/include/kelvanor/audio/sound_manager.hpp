// The sound manager: the audio facade the client core owns. It opens the
// default output, turns sound names into playing sounds (bytes from a loader
// the caller passes, decoded to the output's rate), keeps decoded sound
// effects cached by name for as long as they are used, never tries a name
// again that could not be loaded, retries a missing or damaged music track
// every ten seconds (naming it in the log once), and forwards the volumes,
// the stereo switch and the pause to the mixer.
//
// Threads: main thread only. The mixer is shared with the output's audio
// thread through `SharedMixer::mutex`: the manager holds it for one short
// mixer call at a time; the audio thread only tries it and plays a silent
// buffer when it is taken.
// Failure: when no output can be opened the manager is disabled (one
// warning "audio disabled: {}") and every call does nothing. A sound that
// cannot be loaded or decoded, or that plays with a damaged chunk of its
// file left out, is named in the log once per name, never thrown.
#pragma once

#include <kelvanor/audio/bgm_retry.hpp>
#include <kelvanor/audio/mixer.hpp>
#include <kelvanor/audio/output.hpp>
#include <kelvanor/common/reported_once.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::audio {

// The mixer and the lock both threads meet at.
struct SharedMixer {
  SharedMixer(std::uint32_t sample_rate, float bgm_volume, float sfx_volume)
      : core(sample_rate, bgm_volume, sfx_volume) {}

  std::mutex mutex;
  MixerCore core;
};

// Gives the complete bytes of one sound file, or none when no place has
// it. It carries the name and the places to look in itself.
using SoundLoader = std::function<std::optional<std::vector<std::uint8_t>>()>;

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

class SoundManager {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // The rate of a manager without an output.
  static constexpr std::uint32_t kDisabledSampleRate = 44100;

  // Opens the default output of `host`; a disabled manager (and one
  // warning) when that fails.
  [[nodiscard]] static SoundManager open(output::AudioHost& host, float bgm_volume,
                                         float sfx_volume,
                                         MonotonicClock now = std::chrono::steady_clock::now);
  // No output, no mixer: every call does nothing.
  [[nodiscard]] static SoundManager disabled(MonotonicClock now = std::chrono::steady_clock::now);

  [[nodiscard]] bool enabled() const { return mixer_ != nullptr; }
  // The output's rate, to which every sound is decoded.
  [[nodiscard]] std::uint32_t sample_rate() const { return sample_rate_; }
  // Null in a disabled manager. Lock `mutex` to read the core.
  [[nodiscard]] const std::shared_ptr<SharedMixer>& mixer() const { return mixer_; }

  // Starts a music track (at once, or after the playing one fades out).
  // Nothing when `name` is the current track. A track `load` cannot give,
  // or that does not decode, is retried ten seconds later; only its first
  // failure is logged.
  void play_bgm(std::string_view name, const SoundLoader& load);
  // Plays a sound effect at `volume` (linear gain) and `pan` (-1 left .. +1
  // right). Dropped while paused; a name that failed once is never loaded
  // again.
  void play_sfx(std::string_view name, float volume, float pan, const SoundLoader& load);
  // Fades the music out and forgets the current track and its retry.
  void stop_bgm();
  void stop_all_sfx();
  // Kept also in a disabled manager; pausing silences the effect voices.
  void set_paused(bool paused);
  [[nodiscard]] bool paused() const { return paused_; }
  void set_stereo(bool on);
  void set_volumes(float bgm_volume, float sfx_volume);
  // The track whose retry is due, once per failure.
  [[nodiscard]] std::optional<std::string> take_bgm_retry();
  // Once a frame: at most once a second, drops the cached sounds unused for
  // 15 whole seconds.
  void tick();
  // The platform says an output device is gone: a stream error when it is
  // this manager's.
  void on_device_removed(std::uint32_t device);

  [[nodiscard]] const std::optional<std::string>& current_bgm() const { return current_bgm_; }
  // Sound effects refused by a full voice pool since the manager was made.
  [[nodiscard]] std::uint64_t dropped_sounds() const { return dropped_sounds_; }

 private:
  struct CacheEntry {
    std::shared_ptr<const Pcm> sound;
    TimePoint last_used;
  };

  explicit SoundManager(MonotonicClock now);
  void sweep(TimePoint now);

  MonotonicClock now_;
  // Declared before the stream, so that the stream is stopped first.
  std::shared_ptr<SharedMixer> mixer_;
  std::unique_ptr<output::OutputStream> stream_;
  std::optional<std::string> current_bgm_;
  BgmRetry bgm_retry_;
  std::map<std::string, CacheEntry, std::less<>> cache_;
  // Effects that could not be read or decoded, not tried again: a server
  // naming ever new sounds stops adding to it at its bound (those past it
  // are tried each time, and not logged).
  common::ReportedOnce<std::string> failed_;
  // What was named in the log: a track that failed ("bgm <name>"), and a
  // track or an effect played with a damaged chunk of its file left out
  // ("bgm <name> left out", "sound <name>").
  common::ReportedOnce<std::string> reported_;
  TimePoint last_sweep_;
  std::uint64_t dropped_sounds_ = 0;
  std::uint32_t sample_rate_ = kDisabledSampleRate;
  bool paused_ = false;
};

}  // namespace kelvanor::audio
