// A creeping fire: one flame that crawls along the ground from the caster
// to the target in 30 frames. A target within 3 units leaves the flame in
// place. Ends after 30 frames, or once the flame is within 3 units of the
// target.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class FireivyEffect : public Effect {
 public:
  FireivyEffect(Float3 from, Float3 to);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The flame's ground point now (x and z; y is the caster's).
  [[nodiscard]] Float3 flame() const noexcept;
  [[nodiscard]] bool travelling() const noexcept { return travelling_; }

 private:
  Float3 from_{};
  Float3 to_{};
  float elapsed_ = 0.0F;  // seconds
  Float3 velocity_{};     // per second
  bool travelling_ = false;
};

}  // namespace kelvanor::effects
