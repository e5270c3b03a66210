// The arrival rings (`EF_ENTRY`): a low turning wall and a rising column
// around a unit that has just arrived; over after 55 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class EntryEffect : public Effect {
 public:
  explicit EntryEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float age() const noexcept { return age_; }

 private:
  Float3 position_{};
  float age_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
