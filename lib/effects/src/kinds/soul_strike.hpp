// Soul bolts thrown at a target: up to five bolts, one every 11 ticks from
// tick 6, each leaving a trail of 12 sprites. A bolt bows out of the straight
// line in its own direction of a fan, slowly at first and then faster, and
// reaches the target after 41 ticks of 1/60 s. Over 3 units or less nothing
// flies: one sprite grows and fades at the origin for a second.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

inline constexpr std::string_view kSoulStrikeSprite = "data/sprite/이팩트/particle1";
inline constexpr std::string_view kSoulStrike2Sprite = "data/sprite/이팩트/particle5";

struct SoulStrikeBolt {
  std::array<Float3, 12> trail{};  // newest first
  float side = 0.0F;               // -sin of the heading
  float forward = 0.0F;            // cos of the heading
  float fan_angle = 0.0F;          // radians: 0 bows upwards, 90° sideways
  float step = 0.0F;               // world units per tick, before the brake
  float brake = 0.0F;
  float brake_rate = 0.0F;
  float lift = 0.0F;  // how far the bolt bows out of the straight line
  float lift_speed = 0.0F;
  float lift_accel = 0.0F;
  float offset_x = 0.0F;
  float offset_y = 0.0F;
  float offset_z = 0.0F;
  std::uint32_t age = 0;  // ticks

  friend bool operator==(const SoulStrikeBolt&, const SoulStrikeBolt&) = default;
};

class SoulStrikeEffect : public Effect {
 public:
  // `count` bolts, at least 1 and at most 5, drawn with the sprite of
  // EF_SOULSTRIKE.
  SoulStrikeEffect(Float3 origin, Float3 target, std::uint8_t count)
      : SoulStrikeEffect(origin, target, count, kSoulStrikeSprite) {}
  // As above with another sprite, static text such as `kSoulStrike2Sprite`.
  SoulStrikeEffect(Float3 origin, Float3 target, std::uint8_t count, std::string_view sprite);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const SoulStrikeBolt> bolts() const noexcept { return bolts_; }
  [[nodiscard]] std::string_view sprite() const noexcept { return sprite_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] bool travels() const noexcept { return travels_; }
  [[nodiscard]] std::uint8_t bolt_count() const noexcept { return bolt_count_; }
  [[nodiscard]] std::uint8_t spawned() const noexcept { return spawned_; }

 private:
  void run_tick();
  void spawn_bolt();

  std::vector<SoulStrikeBolt> bolts_;
  std::string_view sprite_;
  Float3 origin_{};
  Float3 launch_{};  // the origin lifted by 10
  float distance_ = 0.0F;
  float dx_ = 0.0F;
  float dz_ = 0.0F;
  std::uint32_t ticks_ = 0;
  float accumulator_ = 0.0F;  // seconds not yet ticked
  float elapsed_ = 0.0F;      // seconds
  bool travels_ = false;
  std::uint8_t bolt_count_ = 1;
  std::uint8_t spawned_ = 0;
};

}  // namespace kelvanor::effects
