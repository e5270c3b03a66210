// Puffs of poison dust: every 5 frames a batch of three puffs bursts from
// the spot, spreads and fades within 10 frames. Nothing is stored; the
// visible puffs are worked out afresh from the elapsed time each frame. It
// never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>

namespace kelvanor::effects {

namespace venomdust2 {

// The puffs' fixed random value of an index, in [0, 1).
[[nodiscard]] float puff_unit(std::uint32_t index) noexcept;

}  // namespace venomdust2

class VenomDust2Effect : public Effect {
 public:
  explicit VenomDust2Effect(Float3 origin) : origin_(origin) {}

  bool update(const FrameContext& context) override {
    elapsed_ += context.dt;
    return false;
  }
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  Float3 origin_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
