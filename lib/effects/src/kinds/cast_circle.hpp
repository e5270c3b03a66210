// Casting circles of rotating ring walls that rise along a sine and fade:
// one tall wall (style 3) or three leaning walls and a tall one, stepped once
// per whole frame of the effect's clock.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace cast_circle {

// How one wall starts.
struct GiSeed {
  float sweep_deg = 0.0F;
  float height = 0.0F;
  float radius = 0.0F;
  float tilt_deg = 0.0F;
  float start_deg = 0.0F;
  float alpha = 0.0F;  // 0..255
};

// One ring wall: its seed's values as they change, and its growth.
struct Gi : GiSeed {
  std::int32_t age = 0;  // steps
  std::array<float, 21> profile{};
  std::array<bool, 21> grown{};
};

// The three leaning walls and the tall one, in that order.
[[nodiscard]] std::span<const GiSeed, 4> gi_seeds();

// The texture and style a circle identifier is built with.
struct Look {
  std::string_view texture;
  std::uint8_t style = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

// None for identifiers that are not cast circles.
[[nodiscard]] std::optional<Look> look(models::enums::EffectId id);

}  // namespace cast_circle

class CastCircleEffect : public Effect {
 public:
  // Style 3 has one tall wall; other styles three leaning walls and a tall
  // one. `life` in frames.
  CastCircleEffect(Float3 position, std::string_view texture, std::uint8_t style,
                   float life = 70.0F);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] const std::vector<cast_circle::Gi>& rings() const noexcept { return rings_; }
  [[nodiscard]] float life() const noexcept { return life_; }

 private:
  // The wall's index as its rules read it: the single wall of style 3 is the
  // tall one.
  [[nodiscard]] std::uint32_t wall_index(std::size_t position) const noexcept;
  void step_ring(cast_circle::Gi& ring, std::uint32_t o) const;

  std::vector<cast_circle::Gi> rings_;
  std::string_view texture_;
  std::uint8_t style_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  float life_ = 70.0F;
};

}  // namespace kelvanor::effects
