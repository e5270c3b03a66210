#include "portal_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/exit.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

ExitEffect::ExitEffect(Float3 position)
    : position_(position), seed_(position_seed(position[0], position[2], 0x9E3779B9U)) {}

bool ExitEffect::update(const FrameContext& context) {
  const float s = context.dt * 60.0F;
  frames_ += s;
  const std::int32_t now = whole_frame_of(frames_);
  // Motes start on frames 0, 9, ..., 99 (twelve of them); counted in 64
  // bits, since a saturated clock leaves the last frame at the top of the
  // 32-bit range.
  const std::int64_t last_start = std::min<std::int64_t>(now, 100);
  for (std::int64_t k = std::max<std::int64_t>(std::int64_t{last_tick_} + 1, 0); k <= last_start;
       ++k) {
    if (k % 9 != 0) continue;
    seed_ = lcg_step(seed_);
    const float a = lcg_unit(seed_) * 360.0F * kDegreesToRadians;
    particles_.push_back(
        Particle{position_, {3.0F * std::sin(a), 0.0F, 3.0F * std::cos(a)}, -1.2F, 0.0F});
  }
  last_tick_ = now;
  for (Particle& p : particles_) {
    p.rise += s * 0.016F;
    p.offset[1] += s * p.rise;
    p.age += s;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= 50.0F; });
  return frames_ >= 150.0F && particles_.empty();
}

void ExitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (frames_ < 100.0F) {
    float alpha = std::min(frames_ * 0.011764706F, 0.3529412F);
    if (frames_ >= 80.0F) alpha *= 1.0F - std::clamp((frames_ - 80.0F) / 20.0F, 0.0F, 1.0F);
    if (alpha > 0.0F) {
      Cylinder draw;
      draw.color = {1.0F, 1.0F, 1.0F, 0.0F};
      set_cylinder_alphas(draw, alpha, alpha);
      draw.texture = "alpha_down.tga";
      draw.position = position_;
      draw.bottom_radius = 4.5F;
      draw.top_radius = 4.5F;
      draw.height = 35.0F;
      draw.segments = 24;
      draw.start_angle = 0.0F;
      draw.blend = DrawBlend::Alpha{};
      list.push(draw);
    }
  }
  for (const Particle& p : particles_) {
    const float f = p.age;
    const float a =
        f < 33.333336F ? 1.0F : std::clamp((f - 33.333336F) / -16.666664F + 1.0F, 0.0F, 1.0F);
    if (!(a > 0.0F)) continue;
    SpriteParticle draw;
    draw.sprite = kPortalMoteSprite;
    draw.action = 0;
    draw.frame = common::saturating_cast<std::uint64_t>(std::floor(f / 4.0F));
    draw.color = {1.0F, 1.0F, 1.0F, a};
    draw.blend = DrawBlend::Additive{};
    draw.position = {p.origin[0] + p.offset[0], p.origin[1] + p.offset[1],
                     p.origin[2] + p.offset[2]};
    draw.scale = 0.55F;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
