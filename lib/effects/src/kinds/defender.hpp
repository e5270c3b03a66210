// Shield walls round a unit: four upright rings that turn, pulse and fade
// in and out over 200 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/radial_emitter.hpp>

#include <cstdint>
#include <string_view>

namespace kelvanor::effects {

class DefenderEffect : public Effect {
 public:
  // "ring_black.tga" for the defender, "ring_yellow.tga" for the reflect
  // shield.
  DefenderEffect(Float3 origin, std::string_view texture);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  // Per slot: `param_c` is the height scale of the wall's arch.
  [[nodiscard]] const RadialEmitter& rings() const noexcept { return rings_; }
  [[nodiscard]] std::uint32_t ticks_done() const noexcept { return ticks_done_; }

 private:
  void tick();

  RadialEmitter rings_;
  std::string_view texture_;
  Float3 color_{1.0F, 1.0F, 1.0F};
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  std::uint32_t ticks_done_ = 0;
};

}  // namespace kelvanor::effects
