#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/teihit.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace kelvanor::effects {

namespace teihit {

namespace {

using models::enums::EffectId;

constexpr float kTwoPi = 6.2831855F;

// clang-format off
constexpr Params kTeihit1{"alpha_center.tga", 20, {1.0F, 0.85F, 0.35F}, 3.0F, 16.8F, 0.7F, 10, 25};
constexpr Params kTeihit1x{"lens1.tga", 24, {1.0F, 1.0F, 1.0F}, 3.0F, 16.8F, 0.7F, 10, 25};
constexpr Params kTeihit3{"lens2.tga", 20, {0.55F, 0.75F, 1.0F}, 2.0F, 16.0F, 1.0F, 20, 10};
// clang-format on

// The next generator state, read whole over 2^32.
float next_unit(std::uint32_t& state) noexcept {
  state = lcg_step(state);
  return lcg_unit_full(state);
}

std::int32_t saturating_i32(std::int64_t v) noexcept {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t counter_after(std::int32_t c) noexcept {
  return c == std::numeric_limits<std::int32_t>::max() ? c : c + 1;
}

std::uint32_t mixed_seed(float x, float z, std::uint32_t salt) noexcept {
  return (std::bit_cast<std::uint32_t>(x) ^ std::bit_cast<std::uint32_t>(z) ^ salt) * 0x9E3779B9U +
         1U;
}

}  // namespace

const Params* teihit_params(EffectId id) {
  switch (id) {
    case EffectId::Teihit1:
      return &kTeihit1;
    case EffectId::Teihit1x:
      return &kTeihit1x;
    case EffectId::Teihit3:
      return &kTeihit3;
    default:
      return nullptr;
  }
}

void append_streaks(std::uint32_t& state, std::size_t count, std::int32_t delay_base,
                    std::uint32_t modulus, std::vector<Streak>& out) {
  if (modulus == 0) {
    static const auto log = common::logger("kelvanor_effects::effects::teihit");
    log->error("streak delay spread of 0; spreading the delays over 1 tick");
    modulus = 1;
  }
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    Streak streak;
    streak.elevation = next_unit(state) * kTwoPi;
    streak.azimuth = next_unit(state) * kTwoPi;
    state = lcg_step(state);
    streak.counter = saturating_i32(-static_cast<std::int64_t>(delay_base) -
                                    static_cast<std::int64_t>(state % modulus));
    streak.distance = -10.0F;
    out.push_back(streak);
  }
}

void append_darts(std::uint32_t& state, std::size_t count, float base_angle, Float3 start,
                  std::vector<Dart>& out) {
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const float yaw = (next_unit(state) * 60.0F - 30.0F) * kDegreesToRadians + base_angle;
    Dart dart;
    dart.position = start;
    dart.sin_yaw = std::sin(yaw);
    dart.cos_yaw = std::cos(yaw);
    dart.size = (next_unit(state) * 0.79999995F + 0.1F) * 1.2F;
    dart.speed = next_unit(state) * 0.5F + 0.75F;
    dart.vertical_speed = next_unit(state) * 2.0F - 1.0F;
    state = lcg_step(state);
    dart.counter = static_cast<std::int32_t>(state % 10U) - 40;
    out.push_back(dart);
  }
}

}  // namespace teihit

TeihitEffect::TeihitEffect(Float3 point, const teihit::Params& params)
    : params_(params), position_{point[0], point[1] - 5.4F, point[2]} {
  std::uint32_t state = teihit::mixed_seed(point[0], point[2], 0x07E14117U);
  teihit::append_streaks(state, static_cast<std::size_t>(params.groups) * 4U, params.delay_base,
                         params.delay_spread, streaks_);
  // The rays never turn: their sines and cosines are worked out once.
  rays_.reserve(streaks_.size());
  for (const teihit::Streak& streak : streaks_) {
    rays_.push_back({std::cos(streak.azimuth), std::sin(streak.azimuth), std::cos(streak.elevation),
                     std::sin(streak.elevation)});
  }
}

bool TeihitEffect::update(const FrameContext& context) {
  const std::uint32_t ticks = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < ticks; ++i) {
    for (teihit::Streak& streak : streaks_) {
      const std::int32_t c = streak.counter;
      streak.counter = teihit::counter_after(c);
      if (c < 0) continue;
      streak.distance += params_.speed;
      if (c >= 10 && c < 20) {
        streak.alpha = std::min(streak.alpha + 0.05882353F, 0.5882353F);
      } else if (c >= 20) {
        streak.alpha = std::max(streak.alpha - 0.019607844F, 0.0F);
      }
    }
  }
  return std::all_of(streaks_.begin(), streaks_.end(), [](const teihit::Streak& streak) {
    return streak.counter > 20 && streak.alpha <= 0.0F;
  });
}

void TeihitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr CornerUvs kStreakUvs{Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}, Float2{0.0F, 1.0F},
                                 Float2{1.0F, 1.0F}};
  const float a = 0.6F * params_.half_length;
  const float b = 0.6F * params_.half_width;
  for (std::size_t i = 0; i < streaks_.size(); ++i) {
    const teihit::Streak& streak = streaks_[i];
    if (!(streak.alpha > 0.0F)) continue;
    const float d = 0.6F * streak.distance;
    const float cos_t = rays_[i][0];
    const float sin_t = rays_[i][1];
    const float cos_r = rays_[i][2];
    const float sin_r = rays_[i][3];
    // A point (along, across) of the vertical plane at the azimuth, along
    // the ray at the elevation.
    const auto at = [&](float along, float across) {
      const float out = along * cos_r - across * sin_r;
      return Float3{position_[0] + cos_t * out, position_[1] + along * sin_r + across * cos_r,
                    position_[2] + sin_t * out};
    };
    WorldQuad quad;
    quad.texture = params_.texture;
    quad.corners = {at(d + a, b), at(d - a, b), at(d - a, -b), at(d + a, -b)};
    quad.uv = kStreakUvs;
    quad.color = {params_.color[0], params_.color[1], params_.color[2], streak.alpha};
    quad.blend = DrawBlend::Additive{};
    list.push(quad);
  }
}

TeiHit2Effect::TeiHit2Effect(Float3 source, Float3 target, std::uint64_t groups) {
  std::uint32_t state = teihit::mixed_seed(target[0], target[2], 0xBACC57A8U);
  const float direction = std::atan2(target[0] - source[0], target[2] - source[2]);
  teihit::append_darts(state, static_cast<std::size_t>(groups) * 4U, direction,
                       {target[0], target[1] - 4.8F, target[2]}, darts_);
}

bool TeiHit2Effect::update(const FrameContext& context) {
  const std::uint32_t ticks = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < ticks; ++i) {
    for (teihit::Dart& dart : darts_) {
      const std::int32_t c = dart.counter;
      dart.counter = teihit::counter_after(c);
      if (c < 0) continue;
      dart.rotation -= 0.08726646F;
      dart.alpha = dart.counter <= 10 ? std::min(dart.alpha + 0.09803922F, 1.0F)
                                      : std::max(dart.alpha - 0.011764706F, 0.0F);
      dart.position[0] += dart.sin_yaw * 0.6F * dart.speed;
      dart.position[2] += dart.cos_yaw * 0.6F * dart.speed;
      dart.position[1] += 0.6F * dart.vertical_speed;
    }
  }
  return std::all_of(darts_.begin(), darts_.end(), [](const teihit::Dart& dart) {
    return dart.counter > 10 && dart.alpha <= 0.0F;
  });
}

void TeiHit2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const teihit::Dart& dart : darts_) {
    if (!(dart.alpha > 0.0F)) continue;
    Billboard billboard;
    billboard.uv = kWholeTextureUvs;
    billboard.color = {1.0F, 1.0F, 1.0F, dart.alpha};
    billboard.texture = "alpha_center.tga";
    billboard.width = dart.size;
    billboard.height = dart.size;
    billboard.position = dart.position;
    billboard.rotation = dart.rotation;
    billboard.blend = DrawBlend::Alpha{};
    list.push(billboard);
  }
}

}  // namespace kelvanor::effects
