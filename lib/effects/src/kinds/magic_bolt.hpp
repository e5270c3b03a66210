// Magic bolts falling on a point: up to ten bolts, one every 10 frames from
// frame 12, each a pair of crossed quads that strikes the point from above
// and lights a ring on the ground; the fire style also throws sparks up from
// the point. Every effect of one style draws the same bolts.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace magic_bolt {

// The look of one identifier's bolts. `textures` is static data and never
// empty: a bolt shows picture floor(frame) mod their count.
struct MagicBoltStyle {
  std::span<const std::string_view> textures;
  std::string_view ring_texture;
  float length = 0.0F;  // world units
  float width = 0.0F;
  Float3 bolt_rgb{};
  Float3 ring_rgb{};
  bool spray = false;
};

struct Bolt {
  float start_frame = 0.0F;
  Float3 offset{};     // the start point from the struck point
  Float3 direction{};  // unit, from the start point down to the struck point
  Float3 side{};       // unit, horizontal, across the flight line
  Float3 up{};         // unit, across both
  float flight_frames = 0.0F;

  friend bool operator==(const Bolt&, const Bolt&) = default;
};

struct SprayParticle {
  float start_frame = 0.0F;
  Float3 direction{};  // unit
  float speed = 0.0F;  // world units per frame at the start
  float decel = 0.0F;  // per frame²
  float size = 0.0F;
  float shrink = 0.0F;  // per frame
  float life = 0.0F;    // frames

  friend bool operator==(const SprayParticle&, const SprayParticle&) = default;
};

// The style of EF_ICEARROW or EF_FIREARROW; null for other identifiers.
[[nodiscard]] const MagicBoltStyle* magic_bolt_style(models::enums::EffectId id);

}  // namespace magic_bolt

class MagicBoltEffect : public Effect {
 public:
  // `count` bolts, at least 1 and at most 10, striking `position`.
  MagicBoltEffect(Float3 position, std::uint8_t count, const magic_bolt::MagicBoltStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const magic_bolt::Bolt> bolts() const noexcept { return bolts_; }
  [[nodiscard]] std::span<const magic_bolt::SprayParticle> sprays() const noexcept {
    return sprays_;
  }
  [[nodiscard]] float end_frame() const noexcept { return end_frame_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  void draw_bolt(EffectDrawList& list, const magic_bolt::Bolt& bolt, float u) const;

  std::vector<magic_bolt::Bolt> bolts_;
  std::vector<magic_bolt::SprayParticle> sprays_;
  magic_bolt::MagicBoltStyle style_;
  Float3 position_{};
  float end_frame_ = 0.0F;
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
