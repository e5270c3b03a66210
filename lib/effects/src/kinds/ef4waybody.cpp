#include "body_copy.hpp"

#include "kinds/ef4waybody.hpp"

#include <algorithm>

namespace kelvanor::effects {

std::optional<std::vector<BodyCopy>> Ef4wayBodyEffect::body_copies() const {
  const float alpha = std::clamp((150.0F - 5.0F * elapsed()) / 255.0F, 0.0F, 1.0F);
  if (!(alpha > 0.0F)) return std::nullopt;
  const float d = 9.0F * elapsed();
  std::vector<BodyCopy> copies(4, body_copy(alpha, kBodyWhite, false, true));
  copies[0].offset = {d, 0.0F};
  copies[1].offset = {-d, 0.0F};
  copies[2].offset = {0.0F, d};
  copies[3].offset = {0.0F, -d};
  return copies;
}

}  // namespace kelvanor::effects
