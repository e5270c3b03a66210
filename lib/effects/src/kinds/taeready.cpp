#include "body_copy.hpp"

#include "kinds/taeready.hpp"

#include <algorithm>

namespace kelvanor::effects {

std::optional<std::vector<BodyCopy>> TaeReadyEffect::body_copies() const {
  const float a = std::clamp(body_glow_ramp(elapsed()) / 255.0F, 0.0F, 1.0F);
  if (!(a > 0.0F)) return std::nullopt;
  const BodyCopy copy = body_copy(a, {5, 5, 255}, true, false);
  return std::vector<BodyCopy>{copy, copy};
}

}  // namespace kelvanor::effects
