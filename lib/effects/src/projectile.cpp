#include <kelvanor/effects/projectile.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {
constexpr float kProjectileMinimum = 0.001F;
}  // namespace

ProjectileCursor ProjectileCursor::create(std::array<float, 3> from, std::array<float, 3> to,
                                          float speed) noexcept {
  ProjectileCursor cursor;
  cursor.from = from;
  cursor.to = to;
  const float dx = to[0] - from[0];
  const float dz = to[2] - from[2];
  cursor.distance = std::sqrt(dx * dx + dz * dz);
  if (cursor.distance > kProjectileMinimum) {
    const float yaw = std::atan2(dx, dz);
    cursor.dir_x = std::sin(yaw);
    cursor.dir_z = std::cos(yaw);
  }
  // NaN fails the comparison and takes the floor too.
  cursor.speed = speed > kProjectileMinimum ? speed : kProjectileMinimum;
  return cursor;
}

void ProjectileCursor::step() noexcept { travelled = std::min(travelled + speed, distance); }

float ProjectileCursor::progress() const noexcept {
  if (distance <= kProjectileMinimum) return 1.0F;
  return std::clamp(travelled / distance, 0.0F, 1.0F);
}

std::array<float, 3> ProjectileCursor::pos() const noexcept {
  if (distance <= travelled) return to;
  const float t = progress();
  return {from[0] + dir_x * travelled, from[1] + t * (to[1] - from[1]),
          from[2] + dir_z * travelled};
}

}  // namespace kelvanor::effects
