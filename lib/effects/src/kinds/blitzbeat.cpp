#include "quad_uv.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/blitzbeat.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr float kBlitzEndFrames = 48.0F;
constexpr float kBlitzImpactFrom = 36.0F;
constexpr float kBlitzStreakFrames = 20.0F;

}  // namespace

BlitzbeatEffect::BlitzbeatEffect(Float3 position, float yaw) : position_(position), yaw_(yaw) {
  const std::uint64_t h = position_hash(position);
  for (std::size_t j = 0; j < streaks_.size(); ++j) {
    const float theta = 6.2831855F * hash_unit(h, 4 * j + 1);
    streaks_[j].offset = {3.5F * std::sin(theta), -7.0F, -3.5F * std::cos(theta)};
    streaks_[j].size = 2.0F + 3.9F * hash_unit(h, 4 * j + 2);
  }
  // Integer truncations and divisions, as the strike point has always been
  // placed.
  const auto across = static_cast<std::int32_t>(10.0F * hash_unit(h, 41) + 1.0F) / 5;
  const auto down = static_cast<std::int32_t>(20.0F * hash_unit(h, 42) + 1.0F) / 2 - 12;
  impact_offset_ = {static_cast<float>(across), static_cast<float>(down)};
}

void BlitzbeatEffect::set_position(std::array<float, 3> position) { position_ = position; }

bool BlitzbeatEffect::update(const FrameContext& context) {
  if (!yaw_fixed_ && context.owner_facing) {
    yaw_ = *context.owner_facing;
    yaw_fixed_ = true;
  }
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= kBlitzEndFrames;
}

void BlitzbeatEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float cos_yaw = std::cos(yaw_);
  const float sin_yaw = std::sin(yaw_);
  if (f >= kBlitzImpactFrom && f < kBlitzEndFrames) {
    const float b = f - kBlitzImpactFrom;
    const float c = 0.4F * b - (1.0F / 60.0F) * b * (b + 1.0F) / 2.0F;
    const float g = b <= 6.0F ? 254.0F / 255.0F : ((b - 6.0F) / -6.0F + 1.0F) * 254.0F / 255.0F;
    Cylinder horn;
    horn.color = {1.0F, 1.0F, 1.0F, 0.0F};
    set_cylinder_alphas(horn, g, g);
    horn.texture = "magic_green.tga";
    horn.position = {position_[0] + impact_offset_[0] + cos_yaw * (c + 2.0F),
                     position_[1] + impact_offset_[1] + 1.0F, position_[2] + sin_yaw * (c + 2.0F)};
    horn.bottom_radius = 0.5F;
    horn.top_radius = 1.5F;
    horn.height = 3.5F;
    horn.segments = 10;
    horn.tilt_x = -1.5707964F;
    horn.tilt_z = yaw_ + 1.5707964F;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
  if (!(f < kBlitzStreakFrames)) return;
  float a = 1.0F;
  if (f < 2.0F) {
    a = clamp_unit(0.5F * f);
  } else if (f >= 18.0F) {
    a = clamp_unit((f - 18.0F) * -0.5F + 1.0F);
  }
  const float alpha = a * 250.0F / 255.0F;
  if (!(alpha > 0.0F)) return;
  const float l = std::min(f, 10.0F);
  float m = 15.0F - 1.2F * l - 0.05F * l * (l + 1.0F);
  if (f > 10.0F) {
    const float o = f - 10.0F;
    m += 0.0005F * o * (o + 1.0F) - 0.3F * o;
  }
  const Float3 centre{position_[0] + m * cos_yaw, position_[1], position_[2] + m * sin_yaw};
  for (const blitzbeat::Streak& streak : streaks_) {
    const float length = std::max(streak.size + 0.1F * f - 0.005F * f * (f + 1.0F), 0.05F);
    for (const std::uint32_t orientation : {1U, 2U}) {
      Texture3D t;
      t.orientation = orientation;
      t.angle = yaw_;
      t.texture = "ac_center2.tga";
      t.half_width = length;
      t.half_height = 0.2F;
      t.uv = kRoundQuadUvs;
      t.color = {1.0F, 1.0F, 1.0F, alpha};
      t.blend = DrawBlend::Additive{};
      t.center = {centre[0] + streak.offset[0], centre[1] + streak.offset[1],
                  centre[2] + streak.offset[2]};
      list.push(t);
    }
  }
}

}  // namespace kelvanor::effects
