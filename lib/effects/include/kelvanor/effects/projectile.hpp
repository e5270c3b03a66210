// Straight travel from a start point to an end point, which the travelling
// effect kinds embed: the horizontal part moves by a fixed speed per step of
// 1/60 s, the height follows the share of the distance covered.
//
// Threads: plain value, used on the main thread.
// Failure: nothing here fails; coinciding ends count as arrived.
#pragma once

#include <array>

namespace kelvanor::effects {

struct ProjectileCursor {
  std::array<float, 3> from{};
  std::array<float, 3> to{};
  // Unit horizontal direction; (0, 1) when the ends share x and z.
  float dir_x = 0.0F;
  float dir_z = 1.0F;
  float distance = 0.0F;  // horizontal
  float speed = 0.001F;   // world units per step
  float travelled = 0.0F;

  // A cursor at `from`; a speed not above 0.001 becomes 0.001, so that every
  // projectile arrives.
  [[nodiscard]] static ProjectileCursor create(std::array<float, 3> from, std::array<float, 3> to,
                                               float speed) noexcept;

  // One step of 1/60 s, never past the end.
  void step() noexcept;
  [[nodiscard]] std::array<float, 3> pos() const noexcept;
  // The share of the distance covered, 0 to 1.
  [[nodiscard]] float progress() const noexcept;
};

}  // namespace kelvanor::effects
