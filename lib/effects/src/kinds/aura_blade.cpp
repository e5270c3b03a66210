#include "kinds/aura_blade.hpp"

#include <utility>

namespace kelvanor::effects {

const SaintCastingParams& aura_blade_look() {
  static const SaintCastingParams look{
      .textures =
          std::pair<std::string_view, std::string_view>{"ring_white.tga", "ring_yellow.tga"},
      .heights = {15.0F, 14.0F, 13.0F, 12.0F},
      .texture = "ring_white.tga",
      .color = {1.0F, 1.0F, 1.0F},
      .alpha_step = 5.0F,
      .tilt_reset_deg = 64.0F,
      .blend = DrawBlend::Additive{}};
  return look;
}

}  // namespace kelvanor::effects
