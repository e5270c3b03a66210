#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/cartter.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr std::array<Float3, 3> kCartterColors{Float3{1.0F, 0.78431374F, 0.78431374F},
                                               Float3{1.0F, 0.627451F, 0.627451F},
                                               Float3{1.0F, 0.47058824F, 0.47058824F}};

}  // namespace

CartterEffect::CartterEffect(Float3 position) : position_(position) {
  std::uint32_t state = position_seed(position[0], position[2], 0xCA777E12U);
  for (cartter::Spark& spark : sparks_) {
    const float theta = lcg_draw(state, 0.0F, 1.0F) * 6.2831855F;
    const float phi = lcg_draw(state, 0.0F, 1.0F) * 3.1415927F;
    spark.size = (lcg_draw(state, 0.0F, 1.0F) * 0.6F + 2.5F) * 1.4142135F * 0.7F;
    const auto index =
        common::saturating_cast<std::uint32_t>(std::floor(lcg_draw(state, 0.0F, 1.0F) * 3.0F)) % 3U;
    spark.direction = {std::cos(phi) * std::sin(theta), -std::sin(phi),
                       std::cos(theta) * std::cos(phi)};
    spark.color = kCartterColors[index];
  }
}

bool CartterEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  // Ticks are counted from the end of the 30 frames of rest; none runs
  // before.
  const std::int32_t target =
      std::max(common::saturating_cast<std::int32_t>(std::floor(frames_ - 30.0F)), 0);
  for (std::int32_t i = last_tick_; i < target; ++i) {
    distance_ += step_;
    if (i >= 25) step_ *= 0.9F;
  }
  last_tick_ = std::max(last_tick_, target);
  return frames_ >= 93.33333F;
}

void CartterEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = frames_ - 30.0F;
  if (!(a > 0.0F)) return;
  const float alpha =
      a <= 25.0F ? 0.9019608F : std::max(230.0F - (a - 25.0F) * 6.0F, 0.0F) / 255.0F;
  if (!(alpha > 0.0F)) return;
  const float reach = distance_ * 0.5F;
  for (const cartter::Spark& spark : sparks_) {
    Billboard b;
    b.uv = kWholeTextureUvs;
    b.color = {spark.color[0], spark.color[1], spark.color[2], alpha};
    b.texture = "whitelight.tga";
    b.width = spark.size;
    b.height = spark.size;
    b.position = {position_[0] + spark.direction[0] * reach,
                  position_[1] + spark.direction[1] * reach,
                  position_[2] + spark.direction[2] * reach};
    b.blend = DrawBlend::Additive{};
    list.push(b);
  }
}

}  // namespace kelvanor::effects
