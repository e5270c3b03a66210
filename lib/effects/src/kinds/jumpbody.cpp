#include "body_copy.hpp"

#include "kinds/jumpbody.hpp"

#include <algorithm>

namespace kelvanor::effects {

std::optional<BodyVertical> JumpBodyEffect::body_vertical() const {
  const float e = elapsed();
  if (landing_) {
    return BodyVertical{std::max((25.0F - e) * 20.0F, 0.0F) * 3.5F,
                        std::clamp((e - 10.0F) * 17.0F / 255.0F, 0.0F, 1.0F), 1.0F};
  }
  if (e < 35.0F) return std::nullopt;
  const float t = e - 35.0F;
  return BodyVertical{std::max(20.0F * t, 0.0F) * 3.5F,
                      std::clamp(1.0F - 20.0F * t / 255.0F, 0.0F, 1.0F), 1.0F};
}

std::optional<float> JumpBodyEffect::body_angle() const {
  if (!landing_) return std::nullopt;
  return body_turn_radians((elapsed() + 11.0F) * 5.0F + 90.0F);
}

}  // namespace kelvanor::effects
