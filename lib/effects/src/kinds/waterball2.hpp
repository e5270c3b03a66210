// One water bolt thrown from above the origin to a target: the path of one
// upright soul bolt, 40 ticks of 1/60 s, drawn as a trail of up to 12
// sprites that shortens after the bolt lands and is gone at frame 52.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>

namespace kelvanor::effects {

class WaterBall2Effect : public Effect {
 public:
  // From `origin` to the target's x and z.
  WaterBall2Effect(Float3 origin, float target_x, float target_z);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<Float3, 12>& trail() const noexcept { return trail_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] std::uint32_t frames() const noexcept { return frames_; }

 private:
  std::array<Float3, 12> trail_{};  // newest first
  Float3 base_{};                   // the origin lifted by 10
  Float3 direction_{};              // horizontal unit vector; y is 0
  float step_ = 0.0F;
  std::uint32_t ticks_ = 0;
  std::uint32_t frames_ = 0;  // whole frames run: the clock's floor
  // Frames since construction, fraction kept, so that frames shorter than
  // 1/60 s still add up.
  float clock_ = 0.0F;
};

}  // namespace kelvanor::effects
