// A soul link: its letters rise over the unit while a pale light swings
// along under them once and comes to rest.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/begin_asura.hpp"

namespace kelvanor::effects {

class SoullinkEffect : public Effect {
 public:
  explicit SoullinkEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const BeginAsuraEffect& letters() const noexcept { return inner_; }
  [[nodiscard]] float angle_deg() const noexcept { return angle_deg_; }
  [[nodiscard]] float alpha() const noexcept { return alpha_; }  // 0..200

 private:
  BeginAsuraEffect inner_;
  float elapsed_ = 0.0F;
  float angle_deg_ = 0.0F;
  float alpha_ = 0.0F;
  Float3 position_{};
  bool inner_finished_ = false;
};

}  // namespace kelvanor::effects
