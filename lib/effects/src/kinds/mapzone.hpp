// The magic zone of a map: turning symbol squares on the ground, optionally
// with 60 sparkles orbiting above it, a floor aura and the funnel walls of a
// casting ring. The zone owns the aura and the ring and keeps their clocks
// itself; the sparkles are recomputed from their index and the frame count,
// so the zone's state does not grow. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/casting_ring.hpp"
#include "kinds/floor_aura.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::effects {

// One turning symbol square.
struct MapZoneRing {
  std::string_view texture;
  float size = 0.0F;
  Float3 color{};  // r, g, b
  float alpha = 0.0F;
  float y_offset = 0.0F;
  bool reverse = false;   // turns the other way
  bool additive = false;  // else alpha-blended
};

struct MapZoneSparkles {
  std::string_view texture;
  Float3 color{};  // r, g, b
};

struct MapZoneStyle {
  const CastingRingParams* casting_ring = nullptr;  // none when null
  std::optional<FloorAuraStyle> aura;
  std::optional<MapZoneSparkles> sparkles;
  std::span<const MapZoneRing> rings;
};

namespace mapzone {

inline constexpr std::uint32_t kSparkleCount = 60;

// The style of an identifier drawn by this kind; null for others.
[[nodiscard]] const MapZoneStyle* style(models::enums::EffectId id);

// The generator value sparkle `index` draws its numbers from.
[[nodiscard]] constexpr std::uint32_t sparkle_generator(std::uint32_t index) noexcept {
  return 0x9E3817F0U + index * 0x9E3779B1U;
}

}  // namespace mapzone

class MapZoneEffect : public Effect {
 public:
  MapZoneEffect(Float3 position, const MapZoneStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float frames() const noexcept { return frames_; }
  [[nodiscard]] const std::optional<FloorAuraEffect>& aura() const noexcept { return aura_; }
  // The casting ring's clock in seconds.
  [[nodiscard]] float casting_ring_elapsed() const noexcept { return casting_ring_elapsed_; }

 private:
  std::optional<CastingRingEffect> casting_ring_;
  float casting_ring_elapsed_ = 0.0F;
  std::optional<FloorAuraEffect> aura_;
  std::optional<MapZoneSparkles> sparkles_;
  std::span<const MapZoneRing> rings_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
