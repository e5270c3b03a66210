#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/chookgi.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace chookgi {

namespace {

using models::enums::EffectId;

// clang-format off
constexpr Params kChookgi{{0.0F, 0.0F, 1.0F}, {1.0F, 1.0F, 0.0F}, 7.0F, 15.0F, 2.0F, 1.0F, false,
                          false};
constexpr Params kChookgi2{{0.0F, 0.0F, 1.0F}, {1.0F, 1.0F, 0.0F}, 5.5F, 14.0F, 1.3F, 0.7F, false,
                           false};
constexpr Params kChookgi3{{0.26666668F, 0.16470589F, 0.11764706F}, {1.0F, 1.0F, 1.0F}, 7.0F,
                           15.0F, 1.0F, 0.5F, true, true};
// clang-format on

}  // namespace

const Params* chookgi_params(EffectId id) {
  switch (id) {
    case EffectId::Chookgi:
      return &kChookgi;
    case EffectId::Chookgi2:
      return &kChookgi2;
    case EffectId::Chookgi3:
      return &kChookgi3;
    default:
      return nullptr;
  }
}

std::uint32_t orb_seed(Float3 position) noexcept {
  const auto whole =
      common::saturating_cast<std::int64_t>(position[2] * 131.0F + position[0] * 73.0F);
  const auto bits = static_cast<std::uint64_t>(whole) & ~std::uint64_t{1};
  return static_cast<std::uint32_t>(bits) ^ 0x9E3779B9U;
}

}  // namespace chookgi

ChookgiEffect::ChookgiEffect(Float3 origin, const chookgi::Params& params, std::uint8_t count)
    : params_(&params), position_(origin) {
  const std::uint8_t orbs = count == 0 ? 1 : std::min(count, chookgi::kMaxOrbs);
  std::uint32_t state = chookgi::orb_seed(origin);
  orbs_.reserve(orbs);
  for (std::uint8_t i = 0; i < orbs; ++i) {
    chookgi::Orb orb;
    orb.base_angle = params.evenly_spaced
                         ? static_cast<float>(i) * 360.0F / static_cast<float>(orbs)
                         : static_cast<float>(i) * 72.0F;
    for (float& phase : orb.phases_deg) {
      state = lcg_step(state);
      phase = static_cast<float>(state % 360U);
    }
    orbs_.push_back(orb);
  }
}

bool ChookgiEffect::update(const FrameContext& context) {
  const float a = context.dt * 60.0F;
  alpha_ = std::min(alpha_ + a * 0.003921569F, 0.78431374F);
  for (chookgi::Orb& orb : orbs_) {
    orb.base_angle = wrap360(orb.base_angle + (params_->half_speed ? 0.5F * a : a));
    for (std::size_t k = 0; k < 3; ++k) orb.phases_deg[k] = wrap360(orb.phases_deg[k] + a);
    orb.phases_deg[3] = wrap360(orb.phases_deg[3] + 7.0F * a);
  }
  return false;
}

void ChookgiEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!(alpha_ > 0.0F)) return;
  const chookgi::Params& p = *params_;
  for (const chookgi::Orb& orb : orbs_) {
    const float wobble_x = sin_deg(orb.phases_deg[0]) * p.wobble;
    const float wobble_y = p.wobble * sin_deg(orb.phases_deg[1]);
    const float wobble_z = p.wobble * sin_deg(orb.phases_deg[2]);
    const float pulse = sin_deg(orb.phases_deg[3]) * p.size * 0.05F;
    const Float3 at{
        position_[0] + wobble_x + p.orbit_radius * sin_deg(orb.base_angle),
        position_[1] - p.lift + wobble_y,
        position_[2] + wobble_z + p.orbit_radius * std::cos(orb.base_angle * kDegreesToRadians)};
    const Float3 anchor{at[0], position_[1], at[2]};
    for (const bool core : {true, false}) {
      const Float3& rgb = core ? p.core_color : p.glow_color;
      const float side = (core ? p.size + pulse : pulse + 0.5F * p.size) * 1.4142135F;
      BillboardAnchored orb_draw;
      orb_draw.uv = kWholeTextureUvs;
      orb_draw.color = {rgb[0], rgb[1], rgb[2], alpha_};
      orb_draw.texture = "thunder_center.bmp";
      orb_draw.width = side;
      orb_draw.height = side;
      orb_draw.position = at;
      orb_draw.depth_anchor = anchor;
      orb_draw.blend = DrawBlend::Additive{};
      list.push(orb_draw);
    }
  }
}

}  // namespace kelvanor::effects
