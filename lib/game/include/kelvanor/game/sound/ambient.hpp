// The looping map sounds placed in the map's world file, replayed on their
// cycle while the player is near.
//
// Owns: `Emitter`, `AmbientSoundScheduler` (one per loaded map, replaced on
// a map change). Threads: main thread. Failure: none; a sound object without
// a file name is no emitter.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/game/sound.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::game::sound::ambient {

// A point on the ground plane, world units.
struct GroundPoint {
  float x = 0;
  float z = 0;

  friend bool operator==(const GroundPoint&, const GroundPoint&) = default;
};

struct Emitter {
  std::string name;
  float x = 0;  // centre, world units; y is always 0
  float y = 0;
  float z = 0;
  float width = 0;   // extent of the emitting rectangle along x
  float height = 0;  // and along z
  float range = 0;
  float volume = 0;
  float cycle = 0;    // seconds between plays
  float elapsed = 0;  // seconds since the last play

  friend bool operator==(const Emitter&, const Emitter&) = default;
};

// Seconds between plays of a sound whose file gives none.
inline constexpr float kDefaultCycle = 4.0f;

class AmbientSoundScheduler {
 public:
  AmbientSoundScheduler() = default;

  // One emitter per sound object with a file name, in file order, placed by
  // the ground's tile size and size; each plays on its first update in range.
  [[nodiscard]] static AmbientSoundScheduler from_rsw(
      std::span<const formats::rsw::RswObject> objects, const formats::gnd::GndFile& ground);

  // Advances every timer by `seconds` and queues the emitters that are due
  // and near the listener, from the point of their rectangle nearest along
  // the line to it. Without a listener nothing happens, timers included.
  void update(float seconds, const std::optional<GroundPoint>& listener, SoundQueue& queue);

  [[nodiscard]] const std::vector<Emitter>& emitters() const { return emitters_; }

 private:
  std::vector<Emitter> emitters_;
};

}  // namespace kelvanor::game::sound::ambient
