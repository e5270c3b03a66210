// The camera's yaw as the sprite kinds read it from the frame's view.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/random.hpp>

#include <cmath>

namespace kelvanor::effects {

// Degrees in [0, 360): the direction from the look-at point to the eye.
[[nodiscard]] inline float camera_yaw_degrees(const EffectView& view) {
  float yaw =
      std::atan2(view.eye[0] - view.target[0], view.eye[2] - view.target[2]) / kDegreesToRadians;
  // Twice: a tiny negative remainder plus 360 rounds to 360 itself.
  for (int pass = 0; pass < 2; ++pass) {
    yaw = std::fmod(yaw, 360.0F);
    if (yaw < 0.0F) yaw += 360.0F;
  }
  return yaw;
}

}  // namespace kelvanor::effects
