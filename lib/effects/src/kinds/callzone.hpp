// The call zone disc: a white disc on the ground that fades in after a
// delay of 100 frames, holds, and fades out to finish at 30 seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class CallzoneEffect : public Effect {
 public:
  explicit CallzoneEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The disc's opacity now; 0 while it is not drawn.
  [[nodiscard]] float alpha() const noexcept;
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
