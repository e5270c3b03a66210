#include "kinds/placeholder.hpp"

namespace kelvanor::effects {

Billboard placeholder_marker(Float3 position) {
  Billboard marker;
  marker.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  marker.color = {1.0F, 0.2F, 0.8F, 1.0F};
  marker.texture = "alpha_down.tga";
  marker.width = 6.0F;
  marker.height = 6.0F;
  marker.position = position;
  marker.rotation = 0.0F;
  marker.blend = DrawBlend::Alpha{};
  return marker;
}

// Markers never end by themselves: the runtime's lifetime ends them.
bool PlaceholderEffect::update(const FrameContext& /*context*/) { return false; }

void PlaceholderEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  list.push(placeholder_marker(position_));
}

bool HybridPlaceholderEffect::update(const FrameContext& /*context*/) { return false; }

void HybridPlaceholderEffect::collect_draws(EffectDrawList& list,
                                            const EffectView& /*view*/) const {
  list.push(placeholder_marker(position_));
}

}  // namespace kelvanor::effects
