// Two glows of an area that swell in, then fade while they sink, over and
// over every 61 frames; their sizes and phases come from the spawn
// position. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/bottom_clock.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct BottomOutStyle {
  std::string_view texture;
  Float3 color{};  // r, g, b
  float y_offset = 0.0F;
};

namespace bottom_out {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<BottomOutStyle> style(models::enums::EffectId id);

struct Glow {
  float size = 0.0F;
  std::uint32_t phase = 0;  // frames, 0 to 10
};

}  // namespace bottom_out

class BottomOutEffect : public Effect {
 public:
  BottomOutEffect(Float3 position, const BottomOutStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<bottom_out::Glow, 2>& glows() const noexcept { return glows_; }

 private:
  BottomOutStyle style_;
  Float3 position_{};
  std::array<bottom_out::Glow, 2> glows_{};
  BottomClock clock_;
};

}  // namespace kelvanor::effects
