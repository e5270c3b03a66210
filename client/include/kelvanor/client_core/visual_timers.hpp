// The map light's move toward its day or night levels, as plain functions
// over the light record, so that the renderer call it leads to can be
// worked out without a renderer.
//
// Threads: main thread only.
// Failure: nothing fails; a divisor too near zero gives the factor 1.
#pragma once

#include <kelvanor/client_core/game_state.hpp>

#include <array>
#include <optional>

namespace kelvanor::client_core::game_updates::light {

// What the renderer is given when the light changed: the light colour and
// the sprites' light factors.
struct DayNight {
  std::array<float, 3> light_color{};
  std::array<float, 3> sprite_light{};

  friend bool operator==(const DayNight&, const DayNight&) = default;
};

// How much a sprite is lit at `level` against its full `target` level,
// with the map's blend weight for that colour.
[[nodiscard]] float sprite_light_factor(float level, float target, float weight);

// Moves red and green by 0.3 a second: down toward 0.5 at night (a level
// whose target is 0.5 or less stays), up toward the target by day. Gives
// the renderer's values when the light changed this frame (or was marked
// changed), else none.
[[nodiscard]] std::optional<DayNight> advance_map_light(MapLight& light, float dt);

}  // namespace kelvanor::client_core::game_updates::light
