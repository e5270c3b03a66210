#include "portal_steps.hpp"

#include "kinds/ready_portal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

void ReadyPortalDiscEmitter::step(float frames, float until) {
  frames_ += frames;
  if (frames_ <= until) {
    const std::int32_t now = whole_frame_of(frames_);
    // The first multiple of 14 after the last whole frame handled, never
    // below frame 0; counted in 64 bits so that no step overflows.
    std::int64_t t = std::max<std::int64_t>(std::int64_t{last_tick_} + 1, 0);
    t = (t + 13) / 14 * 14;
    for (; t <= now && static_cast<float>(t) <= until; t += 14) {
      discs_.push_back(Disc{std::max(frames_ - static_cast<float>(t), 0.0F)});
    }
    last_tick_ = now;
  }
  for (Disc& disc : discs_) disc.age += frames;
  std::erase_if(discs_, [](const Disc& disc) { return disc.age >= 30.0F; });
}

void ReadyPortalDiscEmitter::collect_draws(EffectDrawList& list) const {
  constexpr float kDiscAlpha = 200.0F / 255.0F;
  for (const Disc& disc : discs_) {
    const float a = disc.age;
    const float c = std::clamp(a, 0.0F, 30.0F);
    const float r = c - c * (c + 1.0F) / 120.0F;
    if (!(r > 0.0F)) continue;
    const float opacity =
        a <= 15.0F ? kDiscAlpha : (1.0F - std::min(1.0F, (a - 15.0F) / 15.0F)) * kDiscAlpha;
    if (!(opacity > 0.0F)) continue;
    GroundDisc draw;
    draw.color = {1.0F, 1.0F, 1.0F, opacity};
    draw.texture = "ring_blue.tga";
    draw.center = {position_[0], position_[1] - 1.0F, position_[2]};
    draw.radius = r;
    draw.width = std::min(r, 8.0F);
    draw.u_phase = 0.0F;
    draw.arc_degrees = 360.0F;
    draw.u_repeat = 4.0F;
    draw.tilt = 0.0F;
    draw.yaw = 0.0F;
    draw.blend = DrawBlend::Additive{};
    draw.bucket_flag = 0;
    list.push(draw);
  }
}

bool ReadyPortalEffect::update(const FrameContext& context) {
  emitter_.step(context.dt * 60.0F, 100.0F);
  return emitter_.frames() >= 130.0F && emitter_.discs().empty();
}

void ReadyPortalEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  emitter_.collect_draws(list);
}

}  // namespace kelvanor::effects
