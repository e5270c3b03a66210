// Everything audible at a given moment: 30 sound-effect voices, one music
// track with a fade-out switch to the next, the master volumes, the stereo
// switch and the paused flag.
//
// Threads: MixerCore has no lock of its own. Its owner keeps it behind one
// mutex; the main thread calls every operation but `render` under it, the
// audio thread calls `render` only after a successful try-lock. `render`
// neither allocates nor frees: sounds that end there are parked and released
// by the next main-thread call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <kelvanor/audio/decode.hpp>

namespace kelvanor::audio {

struct Voice {
  std::shared_ptr<const Pcm> sound;  // null: the voice is free
  std::uint64_t position = 0;        // next frame to play
  float volume = 1.0F;
  float pan = 0.0F;  // -1 left .. +1 right
  bool looping = false;
};

class MixerCore {
 public:
  static constexpr std::size_t kVoices = 30;

  MixerCore(std::uint32_t sample_rate, float bgm_volume, float sfx_volume);

  // Starts a sound effect in the first usable slot; false (and the sound is
  // dropped) when all 30 are busy. No voice is ever stolen.
  bool play(std::shared_ptr<const Pcm> sound, float volume, float pan);
  // Starts the track at once, or names it the next track of the running or
  // scheduled fade without restarting that fade.
  void play_bgm(std::shared_ptr<const Pcm> sound);
  // Fades the current track out to silence; nothing without a track.
  void stop_bgm();
  void stop_all_sfx();
  // Entering pause frees every voice; the music stays where it stopped.
  void set_paused(bool paused);
  bool paused() const { return paused_; }

  // Overwrites `out` (interleaved, `channels` per frame) with the next stretch
  // of output, clamped to [-1, 1].
  void render(std::span<float> out, std::uint16_t channels);

  // Read-only views for the owner and tests.
  const std::array<Voice, kVoices>& voices() const { return voices_; }
  const Voice& music() const { return music_; }
  bool switch_pending() const { return pending_.has_value(); }
  float fade_gain() const { return fade_gain_; }

  // Written directly by the owner; plain linear factors, not clamped.
  float sfx_volume;
  float bgm_volume;
  bool stereo = true;

 private:
  void release_retired();
  void retire(std::shared_ptr<const Pcm>& sound);
  void install_track(std::shared_ptr<const Pcm> sound);

  std::array<Voice, kVoices> voices_{};
  Voice music_{};
  // Present while a switch runs; holding no track means a fade to silence.
  std::optional<std::shared_ptr<const Pcm>> pending_;
  float fade_gain_ = 1.0F;
  float fade_step_;
  bool paused_ = false;
  // Each voice ends at most once between two main-thread calls, and the
  // music switches at most once, so this never overflows.
  std::array<std::shared_ptr<const Pcm>, kVoices + 1> retired_{};
  std::size_t retired_count_ = 0;
};

}  // namespace kelvanor::audio
