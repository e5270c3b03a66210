#include "body_copy.hpp"

#include "kinds/asurabody.hpp"

#include <algorithm>

namespace kelvanor::effects {

std::optional<std::vector<BodyCopy>> AsuraBodyEffect::body_copies() const {
  std::vector<BodyCopy> copies;
  for (int i = 1; i <= 10; ++i) {
    const auto fi = static_cast<float>(i);
    const float level = elapsed() <= 130.0F ? elapsed() - 50.0F - 5.0F * fi
                                            : 145.0F - elapsed() + 10.0F * (10.0F - fi);
    const float a = std::clamp(level, 0.0F, 200.0F) / 255.0F;
    if (!(a > 0.0F)) continue;
    BodyCopy copy = body_copy(a, kBodyWhite, true, false);
    copy.scale = {1.0F + 0.05F * fi, 1.0F + 0.05F * fi};
    copies.push_back(copy);
  }
  if (copies.empty()) return std::nullopt;
  return copies;
}

}  // namespace kelvanor::effects
