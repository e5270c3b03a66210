#include "kinds/bottom_clock.hpp"
#include <kelvanor/common/numeric.hpp>

namespace kelvanor::effects {

void BottomClock::advance(float dt) noexcept {
  elapsed += dt;
  frame = common::saturating_cast<std::uint32_t>(elapsed * 60.0F);
}

}  // namespace kelvanor::effects
