// Sounds that effects ask for: one `SfxEmission` per cue that fires in a
// frame, collected by the effect runtime and queued with the sound system by
// the client. The cue tables that produce them come with the effect sounds.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelvanor::effects {

// Where a sound plays: at the effect in the world, or as an interface sound.
enum class SfxPlacement : std::uint8_t { World = 0, Ui = 1 };

// One sound to play, produced in the frame it fires.
struct SfxEmission {
  std::string wave;  // the file name as the effect tables store it
  SfxPlacement placement = SfxPlacement::World;
  // The effect's world position in that frame; ignored by interface sounds.
  std::array<float, 3> position{};

  friend bool operator==(const SfxEmission&, const SfxEmission&) = default;
};

}  // namespace kelvanor::effects
