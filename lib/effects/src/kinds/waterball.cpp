#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/waterball.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr float kWaterballLift = 5.0F;
constexpr float kWaterballLife = 250.0F;  // frames

Float3 waterball_lifted(Float3 p) noexcept { return {p[0], p[1] - kWaterballLift, p[2]}; }

}  // namespace

WaterballEffect::WaterballEffect(Float3 position) : position_(waterball_lifted(position)) {}

void WaterballEffect::set_position(Float3 position) { position_ = waterball_lifted(position); }

bool WaterballEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= kWaterballLife;
}

void WaterballEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto image =
      common::saturating_cast<std::uint64_t>(frames_ / 5.0F) % kWaterballTextures.size();
  const Float3 at{position_[0],
                  position_[1] - 25.0F * std::clamp(frames_ / kWaterballLife, 0.0F, 1.0F),
                  position_[2]};
  list.push(whole_texture_square<Billboard>(kWaterballTextures[image], at, 7.0F,
                                            {1.0F, 1.0F, 1.0F, 1.0F}, DrawBlend::Additive{}));
}

}  // namespace kelvanor::effects
