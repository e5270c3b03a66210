// The agility sparks' way of following their unit, which the basilica
// shares.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>

#include <array>

namespace kelvanor::effects {

// Moves an effect that is drawn round one stored position: the new position
// replaces the old one. The sparks here and the basilica's walls share it.
inline void replace_effect_position(Float3& stored, std::array<float, 3> position) noexcept {
  stored = position;
}

}  // namespace kelvanor::effects
