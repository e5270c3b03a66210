// The four side walls of an upright box drawn round a spot by the standing
// walls: one world quad per wall, all of one look.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

// Corners of each wall, in the order they go round it.
using BoxWalls = std::array<std::array<Float3, 4>, 4>;

// Pushes `look` once per wall with that wall's corners.
inline void push_box_walls(EffectDrawList& list, const BoxWalls& walls, WorldQuad look) {
  for (const auto& corners : walls) {
    look.corners = corners;
    list.push(look);
  }
}

}  // namespace kelvanor::effects
