// The walls of a dance area: up to four upright quads standing on the
// ground whose tops rise and fall, laid out as a cross, as four crossing
// walls or as four spokes from the centre, placed by the spawn position.
// It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::effects {

struct BottomVerticalStyle {
  std::string_view texture;
  DrawBlend blend;
  float alpha = 0.0F;
  Float3 color{};      // r, g, b
  float speed = 0.0F;  // degrees of the top's swing per frame
  // 2: a cross of two walls; 1: four crossing walls; any other: four
  // spokes from the centre.
  std::uint8_t layout = 0;
};

namespace bottom_vertical {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] const BottomVerticalStyle* style(models::enums::EffectId id);

// One wall between two ground points given as offsets from the centre.
struct Wall {
  float x1 = 0.0F;
  float z1 = 0.0F;
  float x2 = 0.0F;
  float z2 = 0.0F;
  float phase = 0.0F;  // degrees
};

}  // namespace bottom_vertical

class BottomVerticalEffect : public Effect {
 public:
  BottomVerticalEffect(Float3 position, const BottomVerticalStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const bottom_vertical::Wall> walls() const noexcept {
    return std::span<const bottom_vertical::Wall>(walls_).first(wall_count_);
  }

 private:
  BottomVerticalStyle style_;
  std::array<bottom_vertical::Wall, 4> walls_{};
  std::size_t wall_count_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
