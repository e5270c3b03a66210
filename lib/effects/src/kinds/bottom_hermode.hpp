// The small floating box of a hermode area: six quads forming a box that
// turns, bobs and breathes above the centre, its shade and phases from the
// spawn position. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/bottom_clock.hpp"

#include <string_view>

namespace kelvanor::effects {

namespace bottom_hermode {

inline constexpr std::string_view kTexture = "white02.bmp";

}  // namespace bottom_hermode

class BottomHermodeEffect : public Effect {
 public:
  BottomHermodeEffect(Float3 position, std::string_view texture);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float shade() const noexcept { return shade_; }

 private:
  std::string_view texture_;
  Float3 position_{};
  float spin_phase_ = 0.0F;  // degrees
  float size_phase_ = 0.0F;  // degrees
  float shade_ = 0.0F;       // red and green of every face, 0..31/255
  BottomClock clock_;
};

}  // namespace kelvanor::effects
