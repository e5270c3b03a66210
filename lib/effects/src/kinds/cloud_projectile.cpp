#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/cloud_projectile.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr float kCloudTick = 0.016666668F;  // seconds
constexpr float kCloudLift = 8.0F;
constexpr float kCloudTwoPi = 6.2831855F;
constexpr float kCloudPi = 3.1415927F;
constexpr float kCloudTurnStep = 0.08726647F;  // 5 degrees per tick
constexpr float kCloudFadeOut = 0.047058824F;  // 12 / 255 per tick
constexpr float kCloudFadeIn = 0.09803922F;    // 25 / 255 per tick

constexpr Float3 kCloudWhite{1.0F, 1.0F, 1.0F};
constexpr Float3 kIvyBlue{150.0F / 255.0F, 150.0F / 255.0F, 250.0F / 255.0F};
constexpr Float3 kIvyYellow{1.0F, 1.0F, 17.0F / 255.0F};

constexpr CloudProjectileStyle kShieldBoomerang{"shield_boomerang.bmp", 0,           {},   0.0F,
                                                DrawBlend::Alpha{},     kCloudWhite, 3.5F, 2.0F,
                                                CloudFlight::Boomerang};
constexpr CloudProjectileStyle kShieldBoomerang2{
    "토마.bmp", 0, {}, 0.0F, DrawBlend::Alpha{}, kCloudWhite, 3.5F, 2.0F, CloudFlight::Boomerang};
constexpr CloudProjectileStyle kShieldBoomerang3{"shield_boomerang.bmp",  0,           {},   0.0F,
                                                 DrawBlend::Alpha{},      kCloudWhite, 2.5F, 2.5F,
                                                 CloudFlight::PassThrough};
constexpr CloudProjectileStyle kTanji{
    "blue_ivy.bmp", 0, {}, 0.0F, DrawBlend::Additive{}, kIvyBlue, 2.0F, 2.0F, CloudFlight::Bounce};
constexpr CloudProjectileStyle kTanji2{"blue_ivy.bmp",        1,        kCloudWhite, 1.0F,
                                       DrawBlend::Additive{}, kIvyBlue, 2.0F,        2.0F,
                                       CloudFlight::Straight};
constexpr CloudProjectileStyle kAlattack1{"blue_ivy.bmp",        1,          kCloudWhite, 1.0F,
                                          DrawBlend::Additive{}, kIvyYellow, 2.0F,        2.0F,
                                          CloudFlight::Straight};
constexpr CloudProjectileStyle kAlattack2{"blue_ivy.bmp",
                                          1,
                                          {10.0F / 255.0F, 58.0F / 255.0F, 203.0F / 255.0F},
                                          1.0F,
                                          DrawBlend::Additive{},
                                          kIvyYellow,
                                          3.0F,
                                          2.0F,
                                          CloudFlight::Straight};
constexpr CloudProjectileStyle kAlattack3{"blue_ivy.bmp",
                                          1,
                                          {89.0F / 255.0F, 197.0F / 255.0F, 10.0F / 255.0F},
                                          1.0F,
                                          DrawBlend::Additive{},
                                          kIvyYellow,
                                          4.0F,
                                          2.0F,
                                          CloudFlight::Straight};
constexpr CloudProjectileStyle kAlattack4{"blue_ivy.bmp",        1,          kIvyYellow, 1.0F,
                                          DrawBlend::Additive{}, kIvyYellow, 4.0F,       2.0F,
                                          CloudFlight::Straight};

float cloud_horizontal_distance(const Float3& a, const Float3& b) noexcept {
  return std::hypot(b[0] - a[0], b[2] - a[2]);
}

// The spray's angle of projectile i: a fixed hash of the index over a turn.
float cloud_spray_angle(std::uint32_t i) noexcept {
  const std::uint32_t f = 0x9E3779B9U + i * 0x9E3779B1U;
  const std::uint32_t w = (f ^ (f >> 15U)) * 0x85EBCA77U;
  return (static_cast<float>(w ^ (w >> 13U)) * (1.0F / 4294967296.0F)) * kCloudTwoPi;
}

// The alpha share of a spark of `age` ticks: in over 4, out over the last 3.
float cloud_spark_fade(std::uint32_t age) noexcept {
  if (age <= 3) return static_cast<float>(age) * 0.25F;
  if (age <= 14) return 1.0F;
  return std::max((18.0F - static_cast<float>(age)) * 0.25F, 0.0F);
}

}  // namespace

const CloudProjectileStyle* cloud_projectile_style(EffectId id) {
  switch (id) {
    case EffectId::Shieldboomerang:
      return &kShieldBoomerang;
    case EffectId::Shieldboomerang2:
      return &kShieldBoomerang2;
    case EffectId::Shieldboomerang3:
      return &kShieldBoomerang3;
    case EffectId::Tanji:
      return &kTanji;
    case EffectId::Tanji2:
      return &kTanji2;
    case EffectId::Alattack1:
      return &kAlattack1;
    case EffectId::Alattack2:
      return &kAlattack2;
    case EffectId::Alattack3:
      return &kAlattack3;
    case EffectId::Alattack4:
      return &kAlattack4;
    default:
      return nullptr;
  }
}

namespace cloud_projectile {

Projectile::Projectile(Float3 start, Float3 target, float heading, float size,
                       std::uint32_t start_tick, const CloudProjectileStyle& style)
    : style_(style),
      start_{start[0], start[1] - kCloudLift, start[2]},
      target_{target[0], start[1] - kCloudLift, target[2]},
      heading_(heading),
      speed_(style.speed),
      distance_(std::max(cloud_horizontal_distance(start, target), 0.001F)),
      size_(size),
      start_tick_(start_tick),
      position_(start_),
      height_(start[1] - kCloudLift) {
  trail_.reserve(kTrailLength + 1);
  climb_ = speed_ / distance_ * (target[1] - start[1]);
  switch (style.flight) {
    case CloudFlight::Bounce:
    case CloudFlight::Straight:
      alpha_ = 0.0F;
      tick_counter_ = -15;  // they wait 15 ticks before they fly
      break;
    case CloudFlight::Boomerang:
      alpha_ = 1.0F;
      break;
    case CloudFlight::PassThrough:
      alpha_ = 0.09803922F;
      break;
  }
}

void Projectile::move() noexcept {
  position_[0] += std::sin(heading_) * speed_;
  position_[2] += std::cos(heading_) * speed_;
}

// The flight has reached the target when the ticks flown so far, this one
// included, cover the distance: at once when source and target coincide.
void Projectile::fly_bounce_or_straight() {
  if (state_ == 0) {
    alpha_ = std::min(alpha_ + kCloudFadeIn, 1.0F);
    height_ += climb_;
    move();
    if (style_.flight == CloudFlight::Straight) {
      if (style_.sparks == 1 && move_count_ % 4 == 0) {
        sparks_.push_back(
            Spark{Float3{position_[0], height_, position_[2]}, (move_count_ * 53U) % 360U, 0});
      }
      if (cloud_horizontal_distance(position_, target_) < 3.0F) alive_ = false;
    } else if (distance_ <= static_cast<float>(move_count_ + 1U) * speed_) {
      state_ = 1;
      speed_ *= 3.0F;
      heading_ += 0.35F;
    }
    return;
  }
  alpha_ -= kCloudFadeOut;
  height_ -= climb_;
  move();
  if (alpha_ <= 0.0F) {
    alpha_ = 0.0F;
    alive_ = false;
  }
}

void Projectile::fly_boomerang() {
  switch (state_) {
    case 0:
      move();
      height_ += climb_;
      if (distance_ <= static_cast<float>(move_count_ + 1U) * speed_) state_ = 2;
      break;
    case 2: {
      const float wanted = std::atan2(start_[0] - position_[0], start_[2] - position_[2]);
      float diff = std::fmod(wanted - heading_, kCloudTwoPi);
      if (diff > kCloudPi) {
        diff -= kCloudTwoPi;
      } else if (diff <= -kCloudPi) {
        diff += kCloudTwoPi;
      }
      if (std::abs(diff) > kCloudTurnStep) {
        heading_ += diff > 0.0F ? kCloudTurnStep : -kCloudTurnStep;
      } else {
        heading_ = wanted;
        state_ = 3;
      }
      height_ -= climb_;
      move();
      break;
    }
    default:
      height_ -= climb_;
      move();
      alpha_ -= kCloudFadeOut;
      if (alpha_ <= 0.0F || cloud_horizontal_distance(position_, start_) < 3.0F) {
        alpha_ = std::max(alpha_, 0.0F);
        alive_ = false;
      }
      break;
  }
}

void Projectile::fly_pass_through() {
  const std::int32_t n = tick_counter_;
  if (n <= 5) alpha_ = std::min(alpha_ + 0.1764706F, 1.0F);
  if (n > 14) alpha_ -= 0.039215688F;
  move();
  if (n > 14 && alpha_ <= 0.0F) alive_ = false;
}

void Projectile::tick() {
  for (Spark& spark : sparks_) ++spark.age;
  std::erase_if(sparks_, [](const Spark& s) { return s.age >= kSparkLife; });
  if (!alive_) return;
  ++tick_counter_;
  if (tick_counter_ < 0) return;
  spin_ = wrap360(spin_ - 15.0F);
  pulse_ += 0.3F;
  switch (style_.flight) {
    case CloudFlight::Bounce:
    case CloudFlight::Straight:
      fly_bounce_or_straight();
      break;
    case CloudFlight::Boomerang:
      fly_boomerang();
      break;
    case CloudFlight::PassThrough:
      fly_pass_through();
      break;
  }
  position_[1] = height_;
  trail_.push_back(TrailSample{position_, spin_, pulse_});
  if (trail_.size() > kTrailLength) trail_.erase(trail_.begin());
  ++move_count_;
}

void Projectile::collect_draws(EffectDrawList& list) const {
  if (alive_ && tick_counter_ > 0) {
    const auto draw_sample = [&](const TrailSample& sample, float alpha) {
      const float side = size_ * (std::sin(sample.pulse) * 0.05F + 1.0F) * 1.4142135F;
      auto b = whole_texture_square<Billboard>(style_.texture, sample.position, side,
                                               {style_.rgb[0], style_.rgb[1], style_.rgb[2], alpha},
                                               style_.blend);
      b.rotation = sample.spin * kDegreesToRadians;
      list.push(b);
    };
    // The older copies first, each fainter, then the newest over them.
    constexpr std::array<float, 3> kOlderFade{0.5882353F, 0.6862745F, 0.78431374F};
    const std::size_t n = trail_.size();
    for (std::size_t k = 1; k < n; ++k) {
      const float alpha = alpha_ - kOlderFade[k - 1];
      if (alpha > 0.0F) draw_sample(trail_[n - 1 - k], alpha);
    }
    if (n > 0 && alpha_ > 0.0F) draw_sample(trail_[n - 1], alpha_);
  }
  if (style_.sparks != 1) return;
  for (const Spark& spark : sparks_) {
    const float k = cloud_spark_fade(spark.age);
    if (!(k > 0.0F)) continue;
    auto b = whole_texture_square<Billboard>(
        "emp shock.tga", spark.position, 3.0F,
        {style_.spark_rgb[0], style_.spark_rgb[1], style_.spark_rgb[2], style_.spark_alpha * k},
        DrawBlend::Additive{});
    b.rotation = static_cast<float>(spark.angle) * kDegreesToRadians;
    list.push(b);
  }
}

std::vector<Projectile> make_spray(Float3 centre, float radius, std::uint32_t first,
                                   std::uint32_t end, const CloudProjectileStyle& style) {
  std::vector<Projectile> projectiles;
  projectiles.reserve(end > first ? end - first : 0U);
  for (std::uint32_t i = first; i < end; ++i) {
    const float a = cloud_spray_angle(i);
    const Float3 start{centre[0] - std::sin(a) * radius, centre[1],
                       centre[2] - std::cos(a) * radius};
    projectiles.emplace_back(start, centre, a, style.size, 3U * i, style);
  }
  return projectiles;
}

}  // namespace cloud_projectile

CloudProjectileEffect::CloudProjectileEffect(Float3 source, Float3 target, std::uint8_t count,
                                             const CloudProjectileStyle& style) {
  const float dx = target[0] - source[0];
  const float dz = target[2] - source[2];
  const float heading = dx * dx + dz * dz > 0.000001F ? std::atan2(dx, dz) : 0.0F;
  projectiles_.emplace_back(source, target, heading, style.size + 0.4F * static_cast<float>(count),
                            0U, style);
}

std::unique_ptr<CloudProjectileEffect> CloudProjectileEffect::new_spray(
    Float3 point, const CloudProjectileStyle& style) {
  return std::unique_ptr<CloudProjectileEffect>(new CloudProjectileEffect(
      cloud_projectile::make_spray(point, 15.0F * style.speed, 0, 5, style)));
}

bool CloudProjectileEffect::update(const FrameContext& context) {
  accumulator_ += context.dt;
  while (accumulator_ >= kCloudTick) {
    accumulator_ -= kCloudTick;
    for (cloud_projectile::Projectile& p : projectiles_) {
      if (p.start_tick() <= tick_count_) p.tick();
    }
    ++tick_count_;
  }
  return std::all_of(
      projectiles_.begin(), projectiles_.end(),
      [](const cloud_projectile::Projectile& p) { return !p.alive() && p.sparks().empty(); });
}

void CloudProjectileEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const cloud_projectile::Projectile& p : projectiles_) p.collect_draws(list);
}

}  // namespace kelvanor::effects
