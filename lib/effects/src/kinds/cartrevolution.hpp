// The cart revolution shock: two waves, at frames 7 and 20, each a yellow
// ground ring and a dome that spread and fade, beside the effect-animation
// file "CartRevolution" the holder plays at the same place.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <string>

namespace kelvanor::effects {

class CartRevolutionEffect : public Effect {
 public:
  explicit CartRevolutionEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override {
    return std::string("CartRevolution");
  }

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
