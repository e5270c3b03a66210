// The notes of a song or dance area: one bobbing, pulsing sign (a texture
// or an item sprite) hovering over the area's centre, picked from the
// style's lists by the spawn position. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::effects {

struct BottomSongStyle {
  std::span<const std::string_view> textures;  // empty: "alpha_center.tga"
  std::span<const std::string_view> sprites;   // not empty: a sprite instead of billboards
  float size = 0.0F;
  Float3 color{};  // r, g, b
  float x_offset = 0.0F;
  DrawBlend blend;
  std::uint8_t count = 0;  // billboards, each a step larger and fainter; 0 draws one
  bool spin = false;
};

namespace bottom_song {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] const BottomSongStyle* style(models::enums::EffectId id);

}  // namespace bottom_song

class BottomSongEffect : public Effect {
 public:
  BottomSongEffect(Float3 position, const BottomSongStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::optional<std::string_view> sprite() const noexcept { return sprite_; }
  [[nodiscard]] std::string_view texture() const noexcept { return texture_; }
  [[nodiscard]] std::int32_t phase() const noexcept { return phase_; }

 private:
  std::optional<std::string_view> sprite_;
  std::string_view texture_;
  BottomSongStyle style_;
  Float3 position_{};
  float elapsed_ = 0.0F;    // seconds
  std::int32_t phase_ = 0;  // degrees
};

}  // namespace kelvanor::effects
