#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/spike_util.hpp"
#include "kinds/yufitel_hit.hpp"

#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr YufitelHitParams kYufitelHitLook{
    "thunder_pang.bmp",
    {"thunder_plazma_blast_a.bmp", "thunder_plazma_blast_b.bmp", "thunder_ball_d.bmp",
     "thunder_ball_e.bmp", "thunder_ball_f.bmp"}};
constexpr YufitelHitParams kYufitel2Look{"pokjuk_d.bmp",
                                         {"twirl_soft.bmp", "thunder_ball_b.bmp", "twirl_soft.bmp",
                                          "thunder_ball_c.bmp", "twirl_soft.bmp"}};

BillboardOnTop yufitel_glow(std::string_view texture, Float3 position, float size, float alpha) {
  return whole_texture_square<BillboardOnTop>(texture, position, size, {1.0F, 1.0F, 1.0F, alpha},
                                              DrawBlend::Additive{});
}

}  // namespace

const YufitelHitParams* yufitel_hit_params(EffectId id) {
  switch (id) {
    case EffectId::Yufitelhit:
      return &kYufitelHitLook;
    case EffectId::Yufitel2:
      return &kYufitel2Look;
    default:
      return nullptr;
  }
}

YufitelHitEffect::YufitelHitEffect(Float3 origin, const YufitelHitParams& params)
    : params_(params), position_{origin[0], origin[1] - 5.0F, origin[2]} {}

void YufitelHitEffect::set_position(std::array<float, 3> position) {
  position_ = {position[0], position[1] - 5.0F, position[2]};
}

bool YufitelHitEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 250.0F;
}

void YufitelHitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float c = std::fmod(frames_, 20.0F);
  if (c < 10.0F) {
    const float alpha = c <= 1.0F ? 1.0F : clamp_unit((10.0F - c) / 9.0F);
    if (alpha > 0.0F) {
      list.push(yufitel_glow(params_.flash_texture, position_, (c + 1.0F) * 5.0F, alpha));
    }
  }
  if (frames_ >= 10.0F) {
    const auto k = common::saturating_cast<std::uint64_t>(std::floor(frames_ - 10.0F)) %
                   params_.cycle_textures.size();
    list.push(yufitel_glow(params_.cycle_textures[k], position_, 15.0F, 0.99607843F));
  }
}

}  // namespace kelvanor::effects
