// A curse sign above a victim, upright and turning about the vertical for
// a second and a half.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class CurseattackEffect : public Effect {
 public:
  explicit CurseattackEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
