#include "kinds/frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/saintwing.hpp"

#include <cmath>

namespace kelvanor::effects {

bool SaintwingEffect::update(const FrameContext& context) {
  if (context.owner_facing) facing_ = *context.owner_facing * kRadiansToDegrees;
  phase_ = std::fmod(phase_ + context.dt * 60.0F, 360.0F);
  return false;
}

void SaintwingEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float s = sin_deg(phase_);
  const float flap = 20.0F * s + 20.0F;
  const float reach = (0.5F * s + 0.5F) * 0.7F + 7.0F;
  const auto [x, y, z] = position_;
  for (const float wing : {135.0F, 45.0F}) {
    const float c = facing_ + wing;
    const float cr = c * kDegreesToRadians;
    const Float3 root_a{x + 1.4F * std::cos((c - 65.0F) * kDegreesToRadians), y - 6.3F,
                        z + 1.4F * std::sin((c - 65.0F) * kDegreesToRadians)};
    const Float3 root_b{x + 1.4F * std::cos((c + 65.0F) * kDegreesToRadians), y - 6.3F,
                        z + 1.4F * std::sin((c + 65.0F) * kDegreesToRadians)};
    for (int n = 0; n < 10; ++n) {
      const int m = n < 5 ? n : n - 5;
      const auto fn = static_cast<float>(n);
      const float t = (n < 5 ? 3.0F * fn + flap : 3.0F * fn + 30.0F) * kDegreesToRadians;
      const float length = n < 5 ? 7.0F : reach;
      const Float3 tip{length * std::cos(t) * std::cos(cr), -length * std::sin(t),
                       length * std::cos(t) * std::sin(cr)};
      WorldQuad quad;
      quad.texture = "wing003.bmp";
      quad.corners = {root_b, Float3{root_b[0] + tip[0], root_b[1] + tip[1], root_b[2] + tip[2]},
                      Float3{root_a[0] + tip[0], root_a[1] + tip[1], root_a[2] + tip[2]}, root_a};
      quad.uv = {Float2{0.0F, 1.0F}, Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}};
      const float k = m < 4 ? 105.0F / 255.0F : 205.0F / 255.0F;
      quad.color = {k, k, 1.0F, 200.0F / 255.0F * std::pow(0.7F, static_cast<float>(4 - m))};
      quad.blend = DrawBlend::Additive{};
      list.push(quad);
    }
  }
}

}  // namespace kelvanor::effects
