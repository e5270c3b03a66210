// Six funnel arcs that open around a unit like petals, pulse and fade out
// after three seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

namespace flowercast {

// One petal.
struct Arc {
  float bottom_radius = 0.0F;
  float angle_deg = 0.0F;  // of the petal from the ground
  float length = 0.0F;
  float yaw_deg = 0.0F;
  friend bool operator==(const Arc&, const Arc&) = default;
};

}  // namespace flowercast

class FlowerCastEffect : public Effect {
 public:
  explicit FlowerCastEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<flowercast::Arc, 6>& arcs() const noexcept { return arcs_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // frames

 private:
  std::array<flowercast::Arc, 6> arcs_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
