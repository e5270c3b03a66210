// Sprite projectiles thrown at a target: shield boomerangs that fly out and
// turn back, ivy leaves that swerve off or stop at the target leaving
// sparks, and a spray of five shields that converge on a point from all
// round and fly past it while fading. Each projectile leaves a short trail
// of fading copies and steps in fixed ticks of 1/60 s; the effect ends when
// every projectile has died and every spark has faded.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::effects {

// How a cloud projectile flies.
enum class CloudFlight : std::uint8_t {
  Bounce = 0,       // swerves off at the target, three times as fast, and fades
  Straight = 1,     // dies within 3 units of the target
  Boomerang = 2,    // turns back at the target and fades on the way home
  PassThrough = 3,  // flies on past the target while fading
};

// The look and flight of one family of cloud projectiles.
struct CloudProjectileStyle {
  std::string_view texture;
  std::uint32_t sparks = 0;  // 1: sparks are left along the flight
  Float3 spark_rgb{};
  float spark_alpha = 0.0F;
  DrawBlend blend;
  Float3 rgb{};
  float size = 0.0F;
  float speed = 0.0F;  // world units per tick
  CloudFlight flight = CloudFlight::Bounce;
};

// The style of `EF_SHIELDBOOMERANG`, `EF_SHIELDBOOMERANG2`,
// `EF_SHIELDBOOMERANG3`, `EF_TANJI`, `EF_TANJI2` and `EF_ALATTACK1` to
// `EF_ALATTACK4`; null for other identifiers.
[[nodiscard]] const CloudProjectileStyle* cloud_projectile_style(models::enums::EffectId id);

namespace cloud_projectile {

struct TrailSample {
  Float3 position{};
  float spin = 0.0F;  // degrees
  float pulse = 0.0F;

  friend bool operator==(const TrailSample&, const TrailSample&) = default;
};

struct Spark {
  Float3 position{};
  std::uint32_t angle = 0;  // degrees
  std::uint32_t age = 0;    // ticks

  friend bool operator==(const Spark&, const Spark&) = default;
};

inline constexpr std::size_t kTrailLength = 4;
inline constexpr std::uint32_t kSparkLife = 18;  // ticks

class Projectile {
 public:
  // Flies from `start` lifted by 8 towards `target` at that same height,
  // climbing by the two points' height difference spread over the flight;
  // it starts at tick `start_tick` of its effect.
  Projectile(Float3 start, Float3 target, float heading, float size, std::uint32_t start_tick,
             const CloudProjectileStyle& style);

  // One tick of 1/60 s: ages the sparks and, while alive, flies.
  void tick();
  void collect_draws(EffectDrawList& list) const;

  [[nodiscard]] std::span<const TrailSample> trail() const noexcept { return trail_; }
  [[nodiscard]] std::span<const Spark> sparks() const noexcept { return sparks_; }
  [[nodiscard]] Float3 start() const noexcept { return start_; }
  [[nodiscard]] Float3 target() const noexcept { return target_; }
  [[nodiscard]] float heading() const noexcept { return heading_; }  // radians
  [[nodiscard]] float speed() const noexcept { return speed_; }
  [[nodiscard]] float distance() const noexcept { return distance_; }
  [[nodiscard]] float climb() const noexcept { return climb_; }
  [[nodiscard]] float size() const noexcept { return size_; }
  [[nodiscard]] std::uint32_t start_tick() const noexcept { return start_tick_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }
  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  [[nodiscard]] std::int32_t tick_counter() const noexcept { return tick_counter_; }
  [[nodiscard]] std::uint32_t move_count() const noexcept { return move_count_; }
  [[nodiscard]] bool alive() const noexcept { return alive_; }
  // 0 outbound; 1 swerved off; 2 turning home; 3 homebound.
  [[nodiscard]] std::uint8_t state() const noexcept { return state_; }

 private:
  void fly_bounce_or_straight();
  void fly_boomerang();
  void fly_pass_through();
  void move() noexcept;

  std::vector<TrailSample> trail_;  // oldest first
  std::vector<Spark> sparks_;
  CloudProjectileStyle style_;
  Float3 start_{};
  Float3 target_{};
  float heading_ = 0.0F;
  float speed_ = 0.0F;
  float distance_ = 0.0F;
  float climb_ = 0.0F;  // height per tick
  float size_ = 0.0F;
  std::uint32_t start_tick_ = 0;
  Float3 position_{};
  float height_ = 0.0F;
  float spin_ = 0.0F;  // degrees
  float pulse_ = 0.0F;
  float alpha_ = 0.0F;
  std::int32_t tick_counter_ = 0;  // negative while waiting
  std::uint32_t move_count_ = 0;
  bool alive_ = true;
  std::uint8_t state_ = 0;
};

// The five projectiles of a spray converging on `centre` from a circle of
// `radius` for the indices [first, end), projectile i starting 3 × i ticks
// after the first.
[[nodiscard]] std::vector<Projectile> make_spray(Float3 centre, float radius, std::uint32_t first,
                                                 std::uint32_t end,
                                                 const CloudProjectileStyle& style);

}  // namespace cloud_projectile

class CloudProjectileEffect : public Effect {
 public:
  // One projectile from `source` to `target`, grown by 0.4 per `count`.
  CloudProjectileEffect(Float3 source, Float3 target, std::uint8_t count,
                        const CloudProjectileStyle& style);
  // Five projectiles converging on `point` from 15 ticks of flight away.
  [[nodiscard]] static std::unique_ptr<CloudProjectileEffect> new_spray(
      Float3 point, const CloudProjectileStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const cloud_projectile::Projectile> projectiles() const noexcept {
    return projectiles_;
  }
  [[nodiscard]] std::uint32_t tick_count() const noexcept { return tick_count_; }

 private:
  explicit CloudProjectileEffect(std::vector<cloud_projectile::Projectile> projectiles)
      : projectiles_(std::move(projectiles)) {}

  std::vector<cloud_projectile::Projectile> projectiles_;
  std::uint32_t tick_count_ = 0;
  float accumulator_ = 0.0F;  // seconds not yet ticked
};

}  // namespace kelvanor::effects
