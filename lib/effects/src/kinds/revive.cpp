#include "kinds/revive.hpp"
#include <kelvanor/effects/draw_fields.hpp>

#include <algorithm>

namespace kelvanor::effects {

namespace {

constexpr float kReviveRingLife = 60.0F;  // frames
constexpr float kReviveAlpha = 240.0F / 255.0F;

}  // namespace

ReviveEffect::ReviveEffect(Float3 position) : position_(position) {
  rings_.reserve(3);
  ReviveRing first;
  first.top0 = 11.0F;
  first.bottom0 = 7.5F;
  first.spin = 0.0261799F;
  first.fade_at = 54.0F;
  rings_.push_back(first);
}

bool ReviveEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  const float now = elapsed_ * 60.0F;
  while (next_spawn_ <= now && next_spawn_ < 150.0F) {
    rings_.push_back(ReviveRing{next_spawn_, 10.5F, 7.5F, 0.0F, 0.0261799F, 0.000523599F, -0.12F,
                                0.003F, -0.12F, 0.003F, 30.0F});
    next_spawn_ += 25.0F;
  }
  std::erase_if(rings_, [now](const ReviveRing& ring) {
    const float age = now - ring.birth;
    return age < 0.0F || age >= kReviveRingLife;
  });
  return now >= 210.0F;
}

void ReviveEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float now = elapsed_ * 60.0F;
  for (const ReviveRing& ring : rings_) {
    const float b = now - ring.birth;
    if (!(b >= 0.0F && b < kReviveRingLife)) continue;
    const float alpha = ring.fade_at > b
                            ? kReviveAlpha
                            : std::max((kReviveRingLife - b) * kReviveAlpha /
                                           std::max(kReviveRingLife - ring.fade_at, 1.0F),
                                       0.0F);
    if (!(alpha > 0.0F)) continue;
    const float q = b * (b + 1.0F) / 2.0F;
    Cylinder draw;
    draw.color = {1.0F, 1.0F, 1.0F, 0.0F};
    draw.texture = "ring_yellow.tga";
    draw.u_offset = 0.0F;
    draw.v_offset = 0.0F;
    draw.position = position_;
    // A NaN radius stays NaN (the renderer draws nothing for it).
    draw.bottom_radius = std::max(ring.bottom0 + ring.bottom_vel * b + ring.bottom_acc * q, 0.0F);
    draw.top_radius = std::max(ring.top0 + ring.top_vel * b + ring.top_acc * q, 0.0F);
    draw.height = 7.5F;
    draw.segments = 24;
    draw.start_angle = ring.angle0 + ring.spin * b + ring.spin_acc * q;
    draw.tilt_x = 0.0F;
    draw.tilt_z = 0.0F;
    set_cylinder_alphas(draw, alpha, alpha);
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
