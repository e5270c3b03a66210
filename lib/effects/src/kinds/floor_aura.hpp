// The level aura under a character: two flat squares just above the ground
// that pulse in opposite phase every two seconds. It follows its owner and
// never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct FloorAuraStyle {
  std::string_view texture;
  Float3 color{};  // r, g, b
  float size = 0.0F;
  float alpha = 0.0F;
};

namespace floor_aura {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<FloorAuraStyle> style(models::enums::EffectId id);

}  // namespace floor_aura

class FloorAuraEffect : public Effect {
 public:
  FloorAuraEffect(Float3 position, const FloorAuraStyle& style)
      : style_(style), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  FloorAuraStyle style_;
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
