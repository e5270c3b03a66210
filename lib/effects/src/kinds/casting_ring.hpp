// Three funnel walls that flare open and spin around a unit (the level and
// wind auras). The walls are a pure function of the clock, so an owner that
// keeps its own clock (the map's magic zone) draws them with it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

struct CastingRingWall {
  float bottom_radius = 0.0F;
  float top_radius = 0.0F;  // when fully open
  float height = 0.0F;      // when fully open
};

struct CastingRingParams {
  std::string_view texture;
  Float3 color{};
  std::array<CastingRingWall, 3> walls{};
  float arc_degrees = 0.0F;
  float alpha_base = 0.0F;  // 0..1
  float alpha_max = 0.0F;
  float fade_scale = 1.0F;  // the top edge's alpha over the bottom edge's
};

// The rings of an identifier; null for other identifiers.
[[nodiscard]] const CastingRingParams* casting_ring_params(models::enums::EffectId id);

class CastingRingEffect : public Effect {
 public:
  CastingRingEffect(Float3 position, const CastingRingParams& params)
      : params_(params), position_(position) {}

  // Only advances the clock; never finishes by itself.
  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  // The walls as they stand `elapsed` seconds after the start.
  void draw_at(EffectDrawList& list, float elapsed) const;

  [[nodiscard]] const CastingRingParams& params() const noexcept { return params_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  CastingRingParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
