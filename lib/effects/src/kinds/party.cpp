#include "kinds/party.hpp"

namespace kelvanor::effects {

bool PartyEffect::update(const FrameContext& /*context*/) { return false; }

void PartyEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  Texture3D mark;
  mark.orientation = 0;
  mark.texture = "party.tga";
  mark.half_width = 4.0F;
  mark.half_height = 4.0F;
  mark.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  mark.color = {50.0F / 255.0F, 50.0F / 255.0F, 253.0F / 255.0F, 1.0F};
  mark.blend = DrawBlend::Additive{};
  mark.center = position_;
  list.push(mark);
}

}  // namespace kelvanor::effects
