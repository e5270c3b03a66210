// Letters that glow up and fade above a unit, each drawn as ten stacked
// camera-facing layers, over a casting circle for the fist presets. The
// soul-link buff drives one of its own for its letters.
//
// Threads: main thread. Failure: none; a camera whose forward and up
// directions coincide lines the letters up along x.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/saint_casting.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::effects {

namespace begin_asura {

// One letter.
struct Glyph {
  std::string_view texture;
  float offset = 0.0F;  // world units along the screen's right direction
  float age = 0.0F;     // frames; negative while waiting
  float size = 0.0F;
  std::array<float, 11> alphas{};  // layers 1 to 10, 0..255; layer 0 unused
  Float3 color{};
};

// The circle under the fist presets' letters.
extern const SaintCastingParams kAsuraCircle;

}  // namespace begin_asura

class BeginAsuraEffect : public Effect {
 public:
  // Six letters in two groups of three, the second 20 frames later, over a
  // circle.
  [[nodiscard]] static BeginAsuraEffect base(Float3 position);
  // As `base`, with larger, darker letters.
  [[nodiscard]] static BeginAsuraEffect champion(Float3 position);
  // One letter of the element `index` (0 to 6; others take the last); no
  // circle.
  [[nodiscard]] static BeginAsuraEffect elemental(Float3 position, std::uint32_t index);
  // Eight small letters, one every 20 frames from frame 1; no circle.
  [[nodiscard]] static BeginAsuraEffect soul_link(Float3 position);

  // Moved into the box the factory hands out.
  BeginAsuraEffect(BeginAsuraEffect&& other) noexcept
      : glyphs_(std::move(other.glyphs_)),
        circle_(std::move(other.circle_)),
        position_(other.position_) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const begin_asura::Glyph> glyphs() const noexcept { return glyphs_; }
  [[nodiscard]] const std::optional<SaintCastingEffect>& circle() const noexcept { return circle_; }

 private:
  BeginAsuraEffect(std::vector<begin_asura::Glyph> glyphs, bool with_circle, Float3 position);

  std::vector<begin_asura::Glyph> glyphs_;
  std::optional<SaintCastingEffect> circle_;
  Float3 position_{};
};

}  // namespace kelvanor::effects
