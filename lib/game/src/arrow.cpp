#include <kelvanor/game/arrow.hpp>

#include <algorithm>

namespace kelvanor::game::arrow {

Point3 ArrowProjectile::current_position() const {
  // A flight of no length has landed (rather than giving NaN).
  const float raw = flight > 0 ? (age - delay) / flight : (age >= delay ? 1.0f : 0.0f);
  const float p = std::clamp(raw, 0.0f, 1.0f);
  return {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p, from.z + (to.z - from.z) * p};
}

float flight_secs_for_cell_distance(float cells) {
  // NaN falls to the shortest flight.
  const float scaled = cells * 0.125f;
  return (scaled > 0.05f ? std::min(scaled, 1.0f) : 0.05f) * 0.192f;
}

std::array<std::pair<std::int32_t, std::int32_t>, 9> arrow_shower_cells(std::uint16_t x,
                                                                        std::uint16_t y) {
  const std::int32_t cx = x;
  const std::int32_t cy = y;
  return {{{cx, cy},
           {cx + 1, cy},
           {cx + 1, cy + 1},
           {cx + 1, cy - 1},
           {cx - 1, cy},
           {cx - 1, cy + 1},
           {cx - 1, cy - 1},
           {cx, cy + 1},
           {cx, cy - 1}}};
}

}  // namespace kelvanor::game::arrow
