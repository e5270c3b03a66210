// A dropping bubble (`EF_BUBBLE_DROP`) with a trail of three fainter copies
// of earlier updates; over at frame 76.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <vector>

namespace kelvanor::effects {

struct BubbleSnapshot {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float rotation = 0.0F;  // radians
  float size = 0.0F;
  float alpha = 0.0F;  // 0..255
};

class BubbleDropEffect : public Effect {
 public:
  explicit BubbleDropEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // One per update, oldest first.
  [[nodiscard]] const std::vector<BubbleSnapshot>& snapshots() const noexcept { return snapshots_; }

 private:
  std::vector<BubbleSnapshot> snapshots_;
  Float3 position_{};
  float clock_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
