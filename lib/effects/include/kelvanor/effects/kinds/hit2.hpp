// The critical-hit burst: eight lens petals that fly out in the plane of the
// screen from a point above the struck unit, narrowing, stretching and
// fading. The petals are made by the first update, so nothing is drawn
// before it; the effect lives at least half a second. Other kinds embed one
// and step it themselves.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace hit2 {

struct Petal {
  std::string_view texture;
  float direction = 0.0F;  // radians in the screen plane: 0 up, a quarter turn right
  float rotation = 0.0F;   // radians, the petal's own
  float speed = 0.0F;      // world units per second
  float deceleration = 0.0F;
  float distance = 0.0F;  // from the centre
  float width = 0.0F;
  float length = 0.0F;
  float width_speed = 0.0F;   // per second
  float length_speed = 0.0F;  // per frame
  float length_accel = 0.0F;  // per frame²
  float age = 0.0F;           // seconds
  float life = 0.0F;          // seconds

  friend bool operator==(const Petal&, const Petal&) = default;
};

inline constexpr float kMinimumLife = 0.5F;  // seconds

}  // namespace hit2

class Hit2Effect : public Effect {
 public:
  explicit Hit2Effect(Float3 origin);

  bool update(const FrameContext& context) override;
  // Lays the petals out along the view's screen axes.
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const hit2::Petal> petals() const noexcept { return petals_; }
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }
  [[nodiscard]] bool spawned() const noexcept { return spawned_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  void spawn_petals();

  std::vector<hit2::Petal> petals_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t seed_ = 0;
  bool spawned_ = false;
};

}  // namespace kelvanor::effects
