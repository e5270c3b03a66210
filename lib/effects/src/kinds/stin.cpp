#include "ball_flight.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/stin.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace stin {

namespace {

using models::enums::EffectId;

constexpr Float3 kStinBlue{0.45F, 0.5F, 1.0F};

constexpr StinStyle kStinStyle{.mode = 0,
                               .rgb = kStinBlue,
                               .speed = 0.8F,
                               .size_base = 14.0F,
                               .fade_in = 25.0F,
                               .alpha_max = 250.0F,
                               .fade_out = 5.0F,
                               .hold = 10,
                               .grows = true};
constexpr StinStyle kStin2Style{.mode = 1,
                                .rgb = kStinBlue,
                                .speed = 2.0F,
                                .size_base = 7.0F,
                                .fade_in = 15.0F,
                                .alpha_max = 250.0F,
                                .fade_out = 5.0F,
                                .hold = 140,
                                .homing = true};
// Half sizes 4 to 6.
constexpr StinStyle kStin4Style{.mode = 2,
                                .swirl_count = 8,
                                .rgb = kStinBlue,
                                .speed = 1.5F,
                                .size_base = 4.0F,
                                .size_spread = 2.0F,
                                .fade_in = 8.0F,
                                .alpha_max = 120.0F,
                                .fade_out = 5.0F,
                                .hold = 20,
                                .homing = true};
constexpr StinStyle kStin5Style{.mode = 3,
                                .rgb = {0.45F, 1.0F, 0.5F},
                                .speed = 1.5F,
                                .size_base = 14.0F,
                                .fade_in = 6.0F,
                                .alpha_max = 60.0F,
                                .fade_out = 3.0F,
                                .hold = 10,
                                .grows = true};

constexpr float kStinPi = 3.1415927F;
constexpr float kStinTwoPi = 6.2831855F;
constexpr float kStinMaxTurn = 0.13962634F;     // 8 degrees per tick
constexpr float kStinSpinPerTick = 0.5235988F;  // π/6

// `a` reduced into (-π, π].
float stin_wrap_angle(float a) {
  float r = std::fmod(a, kStinTwoPi);
  if (r > kStinPi) {
    r -= kStinTwoPi;
  } else if (r <= -kStinPi) {
    r += kStinTwoPi;
  }
  return r;
}

void stin_move(Swirl& swirl) {
  swirl.samples[0].point[0] += std::cos(swirl.heading) * swirl.speed;
  swirl.samples[0].point[2] += std::sin(swirl.heading) * swirl.speed;
}

void stin_fade_in(SwirlSample& sample, const StinStyle& style) {
  sample.alpha = std::fmin(sample.alpha + style.fade_in, style.alpha_max);
}

void stin_fade_out(SwirlSample& sample, const StinStyle& style) {
  sample.alpha = std::fmax(sample.alpha - style.fade_out, 0.0F);
}

}  // namespace

const StinStyle* stin_style(EffectId id) {
  switch (id) {
    case EffectId::Stin:
      return &kStinStyle;
    case EffectId::Stin2:
      return &kStin2Style;
    case EffectId::Stin4:
      return &kStin4Style;
    case EffectId::Stin5:
      return &kStin5Style;
    default:
      return nullptr;
  }
}

}  // namespace stin

using stin::Swirl;
using stin::SwirlSample;

StinEffect::StinEffect(Float3 origin, Float3 target, const stin::StinStyle& style)
    : style_(style),
      origin_(origin),
      target_(target),
      seed_((std::bit_cast<std::uint32_t>(origin[0]) ^ std::bit_cast<std::uint32_t>(target[2]) ^
             0x57190A3CU) *
                0x9E3779B9U +
            1U),
      moving_(std::fabs(target[0] - origin[0]) > 0.001F ||
              std::fabs(target[2] - origin[2]) > 0.001F) {
  switch (style_.mode) {
    case 0:
      spawn_swirl(0.0F, 0.0F);
      break;
    case 1:
      spawn_swirl(0.0F, 1.0F);
      spawn_swirl(0.0F, -1.0F);
      break;
    case 2:
      swirls_.reserve(style_.swirl_count);
      for (std::uint64_t i = 0; i < style_.swirl_count; ++i) {
        spawn_swirl(0.0F, i % 2 == 0 ? 1.0F : -1.0F);
      }
      break;
    default:
      // The cross is spawned by the first five ticks.
      break;
  }
}

void StinEffect::spawn_swirl(float index, float side) {
  float x = origin_[0];
  float z = origin_[2];
  if (style_.mode == 3) {
    switch (common::saturating_cast<std::int64_t>(index) - 1) {
      case 0:
        x += 5.0F;
        break;
      case 1:
        x -= 5.0F;
        break;
      case 2:
        z += 5.0F;
        break;
      case 3:
        z -= 5.0F;
        break;
      default:
        break;
    }
  }
  float heading = heading_or_zero(target_[2] - origin_[2], target_[0] - origin_[0]);
  const std::uint32_t m = lcg_step(seed_);
  std::uint32_t t = m;
  if (style_.mode == 1) {
    heading += side * 1.5707964F;
  } else if (style_.mode == 2) {
    t = lcg_step(m);
    heading += side * (static_cast<float>(t % 21U + 25U) * kDegreesToRadians);
  }
  seed_ = lcg_step(lcg_step(t));

  const float rotation = static_cast<float>(seed_ % 360U) * kDegreesToRadians;
  const float y = static_cast<float>(m % 5U) + (origin_[1] - 10.0F);
  Swirl swirl;
  swirl.samples.fill(SwirlSample{{x, y, z}, 0.0F, rotation});
  swirl.heading = heading;
  swirl.spin = rotation;
  swirl.half_size =
      style_.size_base + style_.size_spread * static_cast<float>(lcg_step(t) % 11U) * 0.1F;
  swirl.speed = style_.speed;
  swirls_.push_back(swirl);
}

void StinEffect::step_swirl(Swirl& swirl) const {
  SwirlSample& now = swirl.samples[0];
  ++swirl.age;
  swirl.spin += stin::kStinSpinPerTick;
  if (style_.homing && moving_) {
    if (swirl.age <= 20) stin::stin_fade_in(now, style_);
    if (swirl.age >= 6) {
      if (swirl.arrived) {
        for (SwirlSample& s : swirl.samples) stin::stin_fade_out(s, style_);
      } else {
        // Flies until it comes within two steps of the target, then stays
        // there and fades.
        if (2.0F * swirl.speed >= horizontal_distance(now.point, target_)) {
          swirl.arrived = true;
        } else {
          const float desired =
              heading_or_zero(target_[2] - now.point[2], target_[0] - now.point[0]);
          const float turn = stin::stin_wrap_angle(desired - swirl.heading);
          swirl.heading += std::clamp(turn, -stin::kStinMaxTurn, stin::kStinMaxTurn);
        }
        stin::stin_move(swirl);
      }
    }
  } else {
    if (swirl.age > style_.hold) {
      stin::stin_fade_out(now, style_);
      if (style_.grows) swirl.speed *= 1.04F;
    } else {
      stin::stin_fade_in(now, style_);
      if (style_.grows) swirl.speed *= 1.02F;
    }
    if (moving_) stin::stin_move(swirl);
  }
  now.rotation = swirl.spin;
  if (swirl.age % 3 == 0) {
    swirl.samples[3] = swirl.samples[2];
    swirl.samples[3].alpha *= 0.8F;
    swirl.samples[2] = swirl.samples[1];
    swirl.samples[2].alpha *= 0.8F;
    swirl.samples[1] = {now.point, now.alpha * 0.8F, swirl.spin};
  }
  const bool faded = std::all_of(swirl.samples.begin(), swirl.samples.end(),
                                 [](const SwirlSample& s) { return s.alpha <= 0.0F; });
  if (faded && swirl.age > style_.hold) swirl.active = false;
}

void StinEffect::run_tick() {
  accumulator_ -= 1.0F;
  if (style_.mode == 3 && ticks_ < 5) spawn_swirl(static_cast<float>(ticks_), 0.0F);
  for (Swirl& swirl : swirls_) {
    if (swirl.active) step_swirl(swirl);
  }
  std::erase_if(swirls_, [](const Swirl& s) { return !s.active; });
  ++ticks_;
}

bool StinEffect::update(const FrameContext& context) {
  accumulator_ += context.dt * 60.0F;
  while (accumulator_ >= 1.0F) run_tick();
  return !(style_.mode == 3 && ticks_ < 5) && swirls_.empty();
}

void StinEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const std::size_t drawn = moving_ ? 4 : 1;
  for (const Swirl& swirl : swirls_) {
    for (std::size_t i = 0; i < drawn; ++i) {
      const SwirlSample& s = swirl.samples[i];
      if (!(s.alpha > 0.0F)) continue;
      Billboard b = whole_texture_square<Billboard>(
          "wind.tga|270바람.tga", s.point, 2.0F * swirl.half_size,
          {style_.rgb[0], style_.rgb[1], style_.rgb[2], std::fmin(s.alpha / 255.0F, 1.0F)},
          DrawBlend::Alpha{});
      b.rotation = s.rotation;
      list.push(b);
    }
  }
}

}  // namespace kelvanor::effects
