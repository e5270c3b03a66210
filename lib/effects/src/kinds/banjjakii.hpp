// A twinkle sprite (`EF_BANJJAKII`), its action and scale picked from the
// spot it shows at; over at frame 125.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>

namespace kelvanor::effects {

class BanjjakiiEffect : public Effect {
 public:
  explicit BanjjakiiEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::uint64_t action() const noexcept { return action_; }
  [[nodiscard]] float scale() const noexcept { return scale_; }

 private:
  std::uint64_t action_ = 0;
  Float3 position_{};
  float frames_ = 0.0F;
  float scale_ = 1.0F;
};

}  // namespace kelvanor::effects
