#include "kinds/bubble_drop.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

bool BubbleDropEffect::update(const FrameContext& context) {
  clock_ += context.dt * 60.0F;
  BubbleSnapshot shot;
  shot.alpha = clock_ <= 50.0F ? std::min(20.0F * clock_, 230.0F)
                               : std::max(230.0F - (clock_ - 50.0F) * 10.0F, 0.0F);
  shot.x = position_[0];
  shot.y = position_[1] + (std::min(clock_, 50.0F) - 50.0F) * 0.35F;
  shot.z = position_[2];
  shot.rotation = clock_ * -15.0F * kDegreesToRadians;
  shot.size = (std::sin(shot.rotation) * 0.05F + 1.0F) * 2.5F;
  snapshots_.push_back(shot);
  return clock_ >= 76.0F;
}

void BubbleDropEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const std::size_t n = snapshots_.size();
  const auto push = [&list](const BubbleSnapshot& shot, float alpha) {
    if (!(alpha > 0.0F)) return;
    Billboard draw;
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {0.50980395F, 0.50980395F, 0.98039216F, alpha / 255.0F};
    draw.texture = "bubble_a.bmp";
    draw.width = shot.size;
    draw.height = shot.size;
    draw.position = {shot.x, shot.y, shot.z};
    draw.rotation = shot.rotation;
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  };
  // The trail is spaced in updates: two, four and six updates back.
  constexpr std::array<std::pair<std::size_t, float>, 3> kTrail{
      {{3, 100.0F}, {5, 125.0F}, {7, 150.0F}}};
  for (const auto& [back, dim] : kTrail) {
    if (n >= back) push(snapshots_[n - back], snapshots_[n - back].alpha - dim);
  }
  if (n > 0) push(snapshots_[n - 1], snapshots_[n - 1].alpha);
}

}  // namespace kelvanor::effects
