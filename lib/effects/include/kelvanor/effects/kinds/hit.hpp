// The spark burst shown where a blow lands: rings (truncated cones) that
// swell and rise around the struck point, and sparks thrown out away from
// the attacker, each drawn as a short trail of three sprites. The look is
// data: one recipe of rings and spark groups per identifier. Sparks are
// made by the first update, so a frame drawn before it shows only rings.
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

namespace hit {

// One ring of a recipe. Frames are sixtieths of a second.
struct RingParams {
  std::string_view texture;
  Float4 color{};
  float end_frame = 0.0F;  // drawn before this frame only
  float top_radius = 0.0F;
  float base_radius = 0.0F;
  float height = 0.0F;        // at the start
  float growth = 0.0F;        // height per frame, at the start
  float growth_accel = 0.0F;  // per frame²
  float rise_speed = 0.0F;    // per frame, at the start; y grows downwards
  float rise_accel = 0.0F;    // per frame²
  float vertical_offset = 0.0F;
  float tilt = 0.0F;  // radians
};

// One group of sparks of a recipe. The records carry a number before and
// after the values the burst reads; neither is used.
struct SparkParams {
  std::uint64_t count = 0;
  float lead = 0.0F;
  float centre_deg = 0.0F;  // added to the effect's direction
  float half_spread_deg = 0.0F;
  float speed_min = 0.0F;  // world units per frame
  float speed_max = 0.0F;
  float size_min = 0.0F;
  float size_max = 0.0F;
  float life_min = 0.0F;  // frames
  float life_max = 0.0F;
  float height_offset = 0.0F;
  float spawn_radius_min = 0.0F;
  float spawn_radius_max = 0.0F;
  float extra_vertical_speed = 0.0F;  // units per second
  float extra_vertical_accel = 0.0F;  // units per second²
  float tail = 0.0F;
};

struct HitRecipe {
  std::span<const RingParams> rings;
  std::span<const SparkParams> sparks;
};

// The moving part of one ring.
struct RingState {
  float height = 0.0F;
  float growth = 0.0F;
  float rise_speed = 0.0F;
  Float3 offset{};

  friend bool operator==(const RingState&, const RingState&) = default;
};

struct Particle {
  Float3 position{};
  Float3 previous{};
  Float3 before_previous{};
  Float3 velocity{};
  float speed = 0.0F;         // units per second
  float deceleration = 0.0F;  // units per second²
  Float3 direction{};
  float extra_vertical_speed = 0.0F;
  float extra_vertical_accel = 0.0F;
  float age = 0.0F;   // seconds
  float life = 0.0F;  // seconds
  float size = 0.0F;
};

// One state per ring, in recipe order, each starting from its ring's
// height, growth and rise speed with no offset.
[[nodiscard]] std::vector<RingState> ring_states(std::span<const RingParams> rings);

// Drops the sparks whose life is not greater than their age, keeping the
// order of the rest.
void remove_dead_particles(std::vector<Particle>& particles);

// The recipe of EF_HIT1, EF_HIT3 or EF_HIT4; null for other identifiers.
[[nodiscard]] const HitRecipe* hit_recipe(models::enums::EffectId id);

}  // namespace hit

class HitEffect : public Effect {
 public:
  // At `target`, the sparks thrown away from `source`. The recipe is static
  // data and must outlive the effect.
  HitEffect(Float3 source, Float3 target, const hit::HitRecipe& recipe);
  // At `point`, direction 0.
  HitEffect(Float3 point, const hit::HitRecipe& recipe) : HitEffect(point, point, recipe) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const hit::RingState> rings() const noexcept { return rings_; }
  [[nodiscard]] std::span<const hit::Particle> particles() const noexcept { return particles_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }
  [[nodiscard]] float direction() const noexcept { return direction_; }  // radians
  [[nodiscard]] float life() const noexcept { return life_; }            // seconds
  [[nodiscard]] std::uint32_t rng() const noexcept { return rng_; }
  [[nodiscard]] bool seeded() const noexcept { return seeded_; }

 private:
  void spawn_sparks();

  std::vector<hit::RingState> rings_;
  std::vector<hit::Particle> particles_;
  hit::HitRecipe recipe_;
  Float3 position_{};
  float direction_ = 0.0F;
  float elapsed_ = 0.0F;  // seconds
  float life_ = 0.0F;
  std::uint32_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace kelvanor::effects
