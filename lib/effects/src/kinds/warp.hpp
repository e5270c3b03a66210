// The warp flash (`EF_WARP`): five yellow ground rings, one every third of a
// second, each swelling and fading over 4/3 s.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <span>
#include <vector>

namespace kelvanor::effects {

class WarpEffect : public Effect {
 public:
  struct Ring {
    float age = 0.0F;  // seconds
  };

  explicit WarpEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const Ring> rings() const noexcept { return rings_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  std::vector<Ring> rings_;
  Float3 position_{};
  float elapsed_ = 0.0F;    // seconds
  float next_ring_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
