// Darkening and tinting the view: the blindness and darkness vignettes (a
// clear hole around the afflicted unit, dark beyond it), the screen-filling
// poison, crystal and bleeding tints, and the bleeding's claw slashes. The
// opacity moves in whole frame steps, so two updates within one frame do not
// double a step and a long stall applies every missed step at once.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

struct FullscreenOverlayParams {
  std::string_view texture;  // of the screen fill
  DrawBlend blend;
  Float3 color{};
  float alpha_step = 0.0F;  // per frame step
  float max_alpha = 0.0F;
  float radius = 0.0F;    // half size of the vignette's clear hole
  bool screen = false;    // fills the screen instead of surrounding the position
  bool fade_out = false;  // rises for 9 steps, holds, falls after step 65
  bool slashes = false;   // three claw slashes over the screen
  float life = 0.0F;      // frames
};

extern const FullscreenOverlayParams kBlindOverlay;
// `EF_DEVIL1` to `EF_DEVIL10`, in that order.
extern const std::array<FullscreenOverlayParams, 10> kDevilOverlays;
extern const FullscreenOverlayParams kDevilRedOverlay;
extern const FullscreenOverlayParams kPoisonOverlay;
extern const FullscreenOverlayParams kCrystalBlueOverlay;
extern const FullscreenOverlayParams kBleedingOverlay;

class FullscreenOverlayEffect : public Effect {
 public:
  // The vignette centres 9 units above `origin`.
  FullscreenOverlayEffect(Float3 origin, const FullscreenOverlayParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  [[nodiscard]] float ticks() const noexcept { return ticks_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }

 private:
  void push_vignette(EffectDrawList& list, const EffectView& view) const;
  void push_slashes(EffectDrawList& list, const EffectView& view) const;

  FullscreenOverlayParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
  float ticks_ = 0.0F;
  float alpha_ = 0.0F;
};

}  // namespace kelvanor::effects
