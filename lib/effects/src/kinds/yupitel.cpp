#include "ball_flight.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/yupitel.hpp"

#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

Billboard yupitel_billboard(std::string_view texture, Float3 position, float size, float alpha) {
  return whole_texture_square<Billboard>(texture, position, size, {1.0F, 1.0F, 1.0F, alpha},
                                         DrawBlend::Additive{});
}

std::string_view yupitel_ball_texture(float elapsed) {
  const auto frame = common::saturating_cast<std::uint64_t>(std::floor(elapsed * 60.0F));
  return kYupitelBallTextures[frame % kYupitelBallTextures.size()];
}

}  // namespace

YupitelEffect::YupitelEffect(Float3 origin, Float3 target)
    : origin_(origin),
      target_(target),
      velocity_(twenty_frame_velocity(origin, target)),
      travels_(horizontal_distance(origin, target) > 3.0F) {}

bool YupitelEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  if (!travels_) return elapsed_ >= 1.0F;
  const Float3 ball{origin_[0] + velocity_[0] * elapsed_, origin_[1],
                    origin_[2] + velocity_[2] * elapsed_};
  // A ball lives at most 20 frames.
  return elapsed_ >= 0.33333334F || horizontal_distance(ball, target_) <= 3.0F;
}

void YupitelEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const std::string_view ball = yupitel_ball_texture(elapsed_);
  if (!travels_) {
    const float c = clamp_unit(elapsed_);
    list.push(yupitel_billboard(ball, {origin_[0], origin_[1] - 5.0F, origin_[2]},
                                (c * 0.6F + 1.0F) * 3.0F, ball_fade_alpha(elapsed_)));
    return;
  }
  const Float3 p{origin_[0] + velocity_[0] * elapsed_, origin_[1] - 5.0F,
                 origin_[2] + velocity_[2] * elapsed_};
  list.push(yupitel_billboard("thunder_center.bmp", p, 7.0F, 0.6666667F));
  list.push(yupitel_billboard(ball, p, 9.0F, 1.0F));
}

}  // namespace kelvanor::effects
