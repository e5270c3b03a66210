#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/thunderstorm2.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

BillboardOnTop thunderstorm2_flash(std::string_view texture, float size, Float3 at, float alpha) {
  return whole_texture_square<BillboardOnTop>(texture, at, size, {1.0F, 1.0F, 1.0F, alpha},
                                              DrawBlend::Additive{});
}

}  // namespace

bool Thunderstorm2Effect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= 200.0F;
}

void Thunderstorm2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float m = std::fmod(f, 9.0F);
  if (!(m < 5.0F)) return;  // the flash is off for 4 frames of every 9
  const float alpha = std::clamp((5.0F - m) / 3.0F, 0.0F, 1.0F);
  if (!(alpha > 0.0F)) return;
  const Float3& p = position_;
  const auto bolt =
      common::saturating_cast<std::uint64_t>(f / 9.0F) % kThunderstorm2BoltTextures.size();
  list.push(thunderstorm2_flash("썬더스톰파티클.tga", 9.0F, p, alpha));
  list.push(thunderstorm2_flash(kThunderstorm2BoltTextures[bolt], 12.0F,
                                Float3{p[0], p[1] - 6.0F, p[2]}, alpha));
  list.push(thunderstorm2_flash("썬더스톰1.tga", 12.0F, Float3{p[0], p[1] - 18.0F, p[2]}, alpha));
}

}  // namespace kelvanor::effects
