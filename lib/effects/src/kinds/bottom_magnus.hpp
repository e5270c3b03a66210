// A square light column standing on a spot: it rises over its first 90
// frames, then sways in height with a phase taken from the spot, and fades
// in over a quarter of a second. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct BottomMagnusStyle {
  std::string_view texture;
  float radius = 0.0F;
  float height = 0.0F;  // full height
  Float3 color{};       // r, g, b
  float bottom_alpha = 0.0F;
  float top_alpha = 0.0F;
  DrawBlend blend;
};

namespace bottom_magnus {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<BottomMagnusStyle> style(models::enums::EffectId id);

}  // namespace bottom_magnus

class BottomMagnusEffect : public Effect {
 public:
  BottomMagnusEffect(Float3 position, const BottomMagnusStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float phase() const noexcept { return phase_; }      // degrees
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  BottomMagnusStyle style_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  float phase_ = 0.0F;
};

}  // namespace kelvanor::effects
