// The pierce strike: a row of cones driven out of the target along the line
// from attacker to target, one every 20 frames per level, each after the
// first throwing a fan of sparks forward and a falling fan backward.
//
// Threads: main thread. Failure: none; a level above 10 counts as 10.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace pierce {

struct Cone {
  float start = 0.0F;  // frame
  float top_radius = 0.0F;
  float bottom_radius = 0.0F;
  Float3 position{};

  friend bool operator==(const Cone&, const Cone&) = default;
};

struct Spark {
  float start = 0.0F;  // frame
  Float3 position{};
  Float3 velocity{};  // world units per frame
  float life = 0.0F;  // frames
  float size = 0.0F;
  bool falls = false;

  friend bool operator==(const Spark&, const Spark&) = default;
};

inline constexpr std::uint8_t kMaxLevel = 10;

}  // namespace pierce

class PierceEffect : public Effect {
 public:
  // Level 0 shows nothing and ends after 25 frames.
  PierceEffect(Float3 source, Float3 target, std::uint8_t level);
  PierceEffect(Float3 source, Float3 target) : PierceEffect(source, target, 1) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const pierce::Cone> cones() const noexcept { return cones_; }
  [[nodiscard]] std::span<const pierce::Spark> sparks() const noexcept { return sparks_; }
  [[nodiscard]] float angle() const noexcept { return angle_; }  // radians, atan2(dx, dz)
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }
  [[nodiscard]] std::uint8_t levels() const noexcept { return levels_; }
  [[nodiscard]] std::uint8_t spawned() const noexcept { return spawned_; }

 private:
  void spawn_cone(std::uint8_t k);

  std::vector<pierce::Cone> cones_;
  std::vector<pierce::Spark> sparks_;
  Float3 target_{};
  float angle_ = 0.0F;
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t seed_ = 0;
  std::uint8_t levels_ = 0;
  std::uint8_t spawned_ = 0;
};

}  // namespace kelvanor::effects
