#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/hit5_6.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

// width range, length range, length speed and acceleration factors, fade
// frames, base angle
constexpr HitCrossParams kHit5Cross{6.6666667F, 8.333334F, 10.0F, 13.333334F,
                                    2.5F,       0.5F,      17.0F, 0.0F};
constexpr HitCrossParams kHit6Cross{3.3333335F, 5.0F, 5.0F,  6.666667F,
                                    1.7F,       0.5F, 17.0F, 0.7853982F};

}  // namespace

const HitCrossParams* hit_cross_params(EffectId id) {
  switch (id) {
    case EffectId::Hit5:
      return &kHit5Cross;
    case EffectId::Hit6:
      return &kHit6Cross;
    default:
      return nullptr;
  }
}

HitCrossEffect::HitCrossEffect(Float3 position, const HitCrossParams& params)
    : position_(position),
      params_(params),
      seed_(position_seed(position[0], position[2], 0x5A377999U)) {}

bool HitCrossEffect::update(const FrameContext& context) {
  const float dt = context.dt;
  if (!started_) {
    // 5 degrees of turn spread over one and a half fade lengths.
    const float g = 0.08726646F / params_.fade_frames / 1.5F;
    std::uint32_t state = seed_;
    for (std::size_t i = 0; i < streaks_.size(); ++i) {
      hit_cross::Streak& s = streaks_[i];
      s.width = lcg_draw(state, params_.width_min, params_.width_max);
      s.width_speed = -s.width / lifetime_;
      s.length = lcg_draw(state, params_.length_min, params_.length_max);
      s.angle = i == 0 ? params_.base_angle : params_.base_angle + 1.5707964F;
      s.angular_speed = -0.08726646F;
      s.angular_accel = g;
      s.length_speed = params_.length_speed_factor * 0.33333334F;
      s.length_accel = params_.length_accel_factor * 0.33333334F;
    }
    seed_ = state;
    started_ = true;
  }
  const float c = dt * 60.0F;
  for (hit_cross::Streak& s : streaks_) {
    s.angular_speed += s.angular_accel * c;
    s.angle += s.angular_speed * c;
    s.width = std::max(s.width + s.width_speed * dt, 0.0F);
    s.length_speed += s.length_accel * c;
    s.length += s.length_speed * c;
  }
  elapsed_ += dt;
  return elapsed_ >= lifetime_;
}

void HitCrossEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float half = 0.5F * params_.fade_frames;
  const float fade = fade_in_out(elapsed_ * 60.0F, 1.0F, half, half, params_.fade_frames);
  if (!(fade > 0.0F)) return;
  for (const hit_cross::Streak& s : streaks_) {
    if (!(s.width > 0.0F && s.length > 0.0F)) continue;
    Billboard streak;
    streak.uv = kWholeTextureUvs;
    streak.color = {1.0F, 1.0F, 1.0F, fade};
    streak.texture = "lens2.tga";
    streak.width = s.width;
    streak.height = s.length;
    streak.position = {position_[0], position_[1] - 10.0F, position_[2]};
    streak.rotation = s.angle;
    streak.blend = DrawBlend::Additive{};
    list.push(streak);
  }
}

}  // namespace kelvanor::effects
