// The revival: a ring of light that sinks and narrows around the unit, then
// one more every 25 frames until frame 125; the effect ends at frame 210.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <span>
#include <vector>

namespace kelvanor::effects {

struct ReviveRing {
  float birth = 0.0F;  // frame
  float top0 = 0.0F;   // radii at birth
  float bottom0 = 0.0F;
  float angle0 = 0.0F;    // radians
  float spin = 0.0F;      // radians per frame
  float spin_acc = 0.0F;  // radians per frame, per frame
  float top_vel = 0.0F;
  float top_acc = 0.0F;
  float bottom_vel = 0.0F;
  float bottom_acc = 0.0F;
  float fade_at = 0.0F;  // age in frames
};

class ReviveEffect : public Effect {
 public:
  explicit ReviveEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const ReviveRing> rings() const noexcept { return rings_; }

 private:
  std::vector<ReviveRing> rings_;
  Float3 position_{};
  float elapsed_ = 0.0F;      // seconds
  float next_spawn_ = 25.0F;  // frames
};

}  // namespace kelvanor::effects
