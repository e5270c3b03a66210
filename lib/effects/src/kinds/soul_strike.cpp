#include "ball_flight.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/soul_strike.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

namespace kelvanor::effects {

namespace {

constexpr std::size_t kSoulStrikeMaxBolts = 5;
constexpr std::uint32_t kSoulStrikeBoltTicks = 41;
constexpr float kSoulStrikeTick = 1.0F / 60.0F;

// Per bolt count 1 to 5: the fan's step and base in degrees; bolt i (from
// 0) bows out at base + step × (i + 1).
struct SoulStrikeFan {
  float step;
  float base;
};
constexpr SoulStrikeFan kSoulStrikeFans[kSoulStrikeMaxBolts] = {
    {1.0F, 0.0F}, {180.0F, -90.0F}, {90.0F, -90.0F}, {60.0F, -90.0F}, {45.0F, -90.0F}};

}  // namespace

SoulStrikeEffect::SoulStrikeEffect(Float3 origin, Float3 target, std::uint8_t count,
                                   std::string_view sprite)
    : sprite_(sprite),
      origin_(origin),
      launch_{origin[0], origin[1] - 10.0F, origin[2]},
      distance_(horizontal_distance(origin, target)),
      dx_(target[0] - origin[0]),
      dz_(target[2] - origin[2]),
      travels_(distance_ > 3.0F),
      bolt_count_(count == 0 ? std::uint8_t{1}
                             : std::min(count, static_cast<std::uint8_t>(kSoulStrikeMaxBolts))) {
  bolts_.reserve(kSoulStrikeMaxBolts);
}

void SoulStrikeEffect::spawn_bolt() {
  const float h = heading_or_zero(dx_, -dz_);
  const SoulStrikeFan& fan = kSoulStrikeFans[bolt_count_ - 1];
  SoulStrikeBolt bolt;
  bolt.trail.fill(launch_);
  bolt.side = -std::sin(h);
  bolt.forward = std::cos(h);
  bolt.fan_angle = (fan.base + fan.step * static_cast<float>(spawned_ + 1)) * kDegreesToRadians;
  bolt.step = distance_ / 40.0F;
  bolt.brake = 3.5F;
  bolt.brake_rate = -0.175F;
  bolt.lift_speed = -2.0F;
  bolt.lift_accel = 0.1F;
  bolts_.push_back(bolt);
  ++spawned_;
}

void SoulStrikeEffect::run_tick() {
  ++ticks_;
  for (SoulStrikeBolt& b : bolts_) {
    if (b.age >= kSoulStrikeBoltTicks) continue;
    const float sin_h = -b.side;
    const float cos_h = b.forward;
    b.lift += b.lift_speed;
    b.lift_speed += b.lift_accel;
    b.brake += b.brake_rate;
    const float k = b.step - b.brake;
    b.offset_x += k * sin_h;
    b.offset_z -= k * b.forward;
    std::copy_backward(b.trail.begin(), b.trail.end() - 1, b.trail.end());
    const float sin_a = std::sin(b.fan_angle);
    const float cos_a = std::cos(b.fan_angle);
    b.trail[0] = {launch_[0] + (b.offset_x - cos_h * b.lift * sin_a),
                  launch_[1] + (b.offset_y + b.lift * cos_a),
                  launch_[2] + (b.offset_z - sin_h * b.lift * sin_a)};
    ++b.age;
  }
  std::erase_if(bolts_, [](const SoulStrikeBolt& b) { return b.age >= kSoulStrikeBoltTicks; });
  while (spawned_ < bolt_count_ && ticks_ >= 11U * spawned_ + 6U) spawn_bolt();
}

bool SoulStrikeEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  if (!travels_) return elapsed_ >= 1.0F;
  accumulator_ += context.dt;
  while (accumulator_ >= kSoulStrikeTick) {
    accumulator_ -= kSoulStrikeTick;
    run_tick();
  }
  return spawned_ >= bolt_count_ && bolts_.empty();
}

void SoulStrikeEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!travels_) {
    const float c = clamp_unit(elapsed_);
    SpriteParticle sprite;
    sprite.sprite = sprite_;
    sprite.blend = DrawBlend::Additive{};
    sprite.frame = common::saturating_cast<std::uint64_t>(std::floor(elapsed_ * 60.0F * 0.25F));
    sprite.color = {1.0F, 1.0F, 1.0F, ball_fade_alpha(elapsed_)};
    sprite.position = origin_;
    sprite.scale = (c * 0.4F + 1.0F) * 2.75F;
    list.push(sprite);
    return;
  }
  for (const SoulStrikeBolt& b : bolts_) {
    for (std::size_t j = 0; j < b.trail.size(); ++j) {
      const auto fj = static_cast<float>(j);
      // Built in place: a volley draws twelve of these per bolt a frame.
      auto& point =
          std::get<SpriteParticle>(list.front.emplace_back(std::in_place_type<SpriteParticle>));
      point.sprite = sprite_;
      point.frame = b.age / 4U;
      point.color = {1.0F, 1.0F, 1.0F, 1.0F - fj / 12.0F};
      point.blend = DrawBlend::Additive{};
      point.position = b.trail[j];
      point.scale = (1.0F - fj / 24.0F) * 2.75F;
    }
  }
}

}  // namespace kelvanor::effects
