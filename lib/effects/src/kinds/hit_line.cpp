#include "frame_steps.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/hit_line.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

// waves, segments, start delay, width, delay spread, extra delay, lift base,
// reach base, reach spread, alpha spread, colour mode, preset trail, aimed
constexpr HitLineParams kHitLine3{4, 5, 0, 0.1F, 26, 0, 0.6F, 6, 6, 51, 0, false, false};
constexpr HitLineParams kHitLine4{4, 4, 6, 0.05F, 31, 0, 0.8F, 6, 6, 121, 2, false, false};
constexpr HitLineParams kHitLine5{3, 3, 0, 0.06F, 21, 25, 0.8F, 6, 7, 121, 2, false, true};
constexpr HitLineParams kHitLine6{5, 4, 0, 0.07F, 41, 30, 0.6F, 6, 6, 121, 2, false, false};
constexpr HitLineParams kHitLine7{2, 3, 0, 0.1F, 11, 0, 0.6F, 5, 5, 51, 1, true, false};

// The line hash: a line's values depend on its wave and place in the wave
// only, never on the spawn position.
constexpr std::uint32_t hit_line_hash(std::uint32_t x) noexcept {
  std::uint32_t y = x ^ (x >> 15U);
  y *= 0x85EBCA6BU;
  return y ^ (y >> 13U);
}

constexpr std::uint32_t hit_line_derived(std::uint32_t t, std::uint32_t k) noexcept {
  return hit_line_hash(0x7F4A7C15U + (t ^ k) * 0x9E3779B1U);
}

constexpr float kHitLineRadiansToDegrees = 57.29578F;

// A record with a zero modulus or no segments is read as holding 1 there,
// so that no path divides by zero; the fault is logged once per effect.
HitLineParams checked_hit_line_params(const HitLineParams& params) {
  HitLineParams checked = params;
  if (checked.delay_spread == 0) checked.delay_spread = 1;
  if (checked.alpha_spread == 0) checked.alpha_spread = 1;
  if (checked.segments == 0) checked.segments = 1;
  if (params.delay_spread == 0 || params.alpha_spread == 0 || params.segments == 0) {
    common::logger("kelvanor_effects::hit_line")
        ->error(
            "hit line record with delay_spread {}, alpha_spread {}, segments {}: each must be at "
            "least 1; using 1 in place of 0",
            params.delay_spread, params.alpha_spread, params.segments);
  }
  return checked;
}

// The 16 bouncing lines: direction, reach, alpha, age.
struct HitLineBounceSeed {
  float direction;
  float reach;
  float alpha;
  std::int32_t age;
};
constexpr std::array<HitLineBounceSeed, 16> kBounceSeeds{{{1, 10, 174, -17},
                                                          {17, 8, 129, -23},
                                                          {160, 11, 159, -1},
                                                          {127, 13, 160, -9},
                                                          {109, 9, 155, -26},
                                                          {104, 6, 154, -17},
                                                          {20, 7, 175, -16},
                                                          {233, 13, 173, -2},
                                                          {301, 13, 153, -23},
                                                          {267, 9, 126, -10},
                                                          {254, 6, 141, -18},
                                                          {288, 10, 166, -24},
                                                          {275, 12, 137, -24},
                                                          {211, 10, 138, -28},
                                                          {20, 7, 169, -14},
                                                          {58, 6, 173, -19}}};

constexpr std::array<std::uint8_t, 3> kBounceFlashColor{255, 120, 50};

// Both kinds: finished once a frame has been stepped and every line has
// started and faded.
template <class Line>
bool hit_lines_done(std::uint32_t frames, std::span<const Line> lines) {
  if (frames == 0) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [](const Line& line) { return line.age > 0 && line.alpha <= 0.0F; });
}

LineStrip hit_line_ribbon(std::vector<Float3> points, std::vector<Float4> colors, float width) {
  LineStrip strip;
  strip.points = std::move(points);
  strip.point_colors = std::move(colors);
  strip.texture = "white02.bmp";
  strip.color = {1.0F, 1.0F, 1.0F, 1.0F};
  strip.blend = DrawBlend::Additive{};
  strip.uv_scale = 1.0F;
  strip.width = width;
  strip.uv_along_v = line_strip_uv_along_v(true);
  return strip;
}

}  // namespace

const HitLineParams* hit_line_params(EffectId id) {
  switch (id) {
    case EffectId::Hitline3:
      return &kHitLine3;
    case EffectId::Hitline4:
      return &kHitLine4;
    case EffectId::Hitline5:
      return &kHitLine5;
    case EffectId::Hitline6:
      return &kHitLine6;
    case EffectId::Hitline7:
      return &kHitLine7;
    default:
      return nullptr;
  }
}

HitLineEffect::HitLineEffect(Float3 origin, const HitLineParams& params, Float3 target)
    : params_(checked_hit_line_params(params)), position_(origin) {
  const float dz = origin[2] - target[2];
  const float dx = origin[0] - target[0];
  const float facing =
      dz == 0.0F && dx == 0.0F ? 0.0F : std::atan2(dz, dx) * kHitLineRadiansToDegrees;
  streaks_.reserve(static_cast<std::size_t>(params_.waves) * 4U);
  for (std::uint64_t w = 0; w < params_.waves; ++w) {
    const auto w32 = static_cast<std::uint32_t>(w);
    for (std::uint32_t j = 0; j < 4; ++j) {
      const std::uint32_t t = hit_line_hash(0x7F4A7C15U + w32 * 0x28B7BC6FU + j * 0x9E3779B1U);
      LineStreak line;
      line.direction = params_.aimed ? static_cast<float>(t % 121U) + facing - 60.0F
                                     : static_cast<float>(t % 360U);
      line.reach = params_.reach_base + static_cast<float>(hit_line_derived(t, 0xAAU) % 100U) /
                                            100.0F * params_.reach_spread;
      line.alpha = 125.0F + static_cast<float>(hit_line_derived(t, 0x33U) % params_.alpha_spread);
      line.lift = params_.lift_base + 0.1F * static_cast<float>(hit_line_derived(t, 0x55U) % 7U);
      const std::uint64_t delay = std::uint64_t{hit_line_derived(t, 0U) % params_.delay_spread} +
                                  w + params_.start_delay + params_.extra_delay;
      line.age = -static_cast<std::int32_t>(
          std::min<std::uint64_t>(delay, std::numeric_limits<std::int32_t>::max()));
      if (params_.preset_trail) {
        line.phase = 60.0F;
        line.trail = {60.0F, 54.0F, 48.0F, 42.0F, 36.0F, 30.0F, 24.0F};
      }
      streaks_.push_back(line);
    }
  }
}

bool HitLineEffect::update(const FrameContext& context) {
  const std::uint32_t n = whole_frame_steps(elapsed_, elapsed_ + context.dt);
  elapsed_ += context.dt;
  for (std::uint32_t step = 0; step < n; ++step) {
    for (LineStreak& line : streaks_) {
      const std::int32_t before = line.age;
      line.age = before == std::numeric_limits<std::int32_t>::max() ? before : before + 1;
      if (before < 0) continue;
      if (line.age >= 36) line.alpha = std::max(line.alpha - 5.0F, 0.0F);
      line.phase = std::min(line.phase + 6.0F, 180.0F);
      std::copy_backward(line.trail.begin(), line.trail.end() - 1, line.trail.end());
      line.trail[0] = line.phase;
    }
  }
  frames_ = n > std::numeric_limits<std::uint32_t>::max() - frames_
                ? std::numeric_limits<std::uint32_t>::max()
                : frames_ + n;
  return hit_lines_done<LineStreak>(frames_, streaks_);
}

void HitLineEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const LineStreak& line : streaks_) {
    if (line.age <= 0 || !(line.alpha > 0.0F)) continue;
    if (params_.color_mode == 2) push_ribbon(list, line, 4.0F, true);
    push_ribbon(list, line, 1.0F, false);
  }
}

void HitLineEffect::push_ribbon(EffectDrawList& list, const LineStreak& line, float width_factor,
                                bool glow) const {
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
                                params_.segments, std::numeric_limits<std::uint32_t>::max())) +
                            1U;
  if (count < 2) return;
  const float dir = line.direction * kDegreesToRadians;
  const float cos_dir = std::cos(dir);
  const float sin_dir = std::sin(dir);
  std::vector<Float3> points;
  std::vector<Float4> colors;
  points.reserve(count);
  colors.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float c = i == 0 ? line.phase : line.trail[std::min<std::size_t>(i - 1, 6)];
    const float g = c > 0.0F ? c / 90.0F * line.reach : 0.0F;
    points.push_back({position_[0] + g * cos_dir,
                      position_[1] - 5.0F - line.lift * line.reach * sin_deg(c),
                      position_[2] + g * sin_dir});
    const std::size_t k = std::min<std::size_t>(i, count - 2);
    const auto kf = static_cast<float>(k);
    const float h = std::max(line.alpha - 10.0F * kf, 0.0F) / 255.0F;
    const float fade = k <= 5 ? 5.0F - kf : 0.0F;
    Float4 color{0.0F, 0.0F, 0.0F, 1.0F};
    if (glow) {
      color = {0.0F, 0.0F, h * 0.5F, 1.0F};
    } else if (params_.color_mode == 0) {
      color = {h, 0.78431374F * h, h * (150.0F - 30.0F * fade) / 255.0F, 1.0F};
    } else if (params_.color_mode == 1) {
      const float v = h * (120.0F - 22.0F * fade) / 255.0F;
      color = {v, v, h, 1.0F};
    } else {
      const float v = h * (255.0F - 30.0F * fade) / 255.0F;
      color = {v, v, v, 1.0F};
    }
    for (std::size_t ch = 0; ch < 3; ++ch) color[ch] = std::min(color[ch], 1.0F);
    colors.push_back(color);
  }
  list.push(hit_line_ribbon(std::move(points), std::move(colors), width_factor * params_.width));
}

HitLineBounceEffect::HitLineBounceEffect(Float3 origin, bool red_trails, bool body_flash)
    : position_(origin), red_trails_(red_trails), body_flash_(body_flash) {
  for (std::size_t i = 0; i < streaks_.size(); ++i) {
    streaks_[i].direction = kBounceSeeds[i].direction;
    streaks_[i].reach = kBounceSeeds[i].reach;
    streaks_[i].alpha = kBounceSeeds[i].alpha;
    streaks_[i].age = kBounceSeeds[i].age;
  }
}

bool HitLineBounceEffect::update(const FrameContext& context) {
  const std::uint32_t n = whole_frame_steps(elapsed_, elapsed_ + context.dt);
  elapsed_ += context.dt;
  for (std::uint32_t step = 0; step < n; ++step) {
    for (BounceStreak& line : streaks_) {
      const std::int32_t before = line.age;
      line.age = before == std::numeric_limits<std::int32_t>::max() ? before : before + 1;
      if (before < 0) continue;
      if (line.age >= 36) line.alpha = std::max(line.alpha - 5.0F, 0.0F);
      line.phase += 8.0F;
      if (line.phase > 180.0F) {
        line.phase -= 180.0F;
        if (line.bounces < 255) line.bounces += 1;
      }
      std::copy_backward(line.phase_trail.begin(), line.phase_trail.end() - 1,
                         line.phase_trail.end());
      line.phase_trail[0] = line.phase;
      std::copy_backward(line.bounce_trail.begin(), line.bounce_trail.end() - 1,
                         line.bounce_trail.end());
      line.bounce_trail[0] = line.bounces;
    }
  }
  frames_ = n > std::numeric_limits<std::uint32_t>::max() - frames_
                ? std::numeric_limits<std::uint32_t>::max()
                : frames_ + n;
  return hit_lines_done<BounceStreak>(frames_, streaks_);
}

void HitLineBounceEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const BounceStreak& line : streaks_) {
    if (line.age <= 0 || !(line.alpha > 0.0F)) continue;
    const float dir = line.direction * kDegreesToRadians;
    const float cos_dir = std::cos(dir);
    const float sin_dir = std::sin(dir);
    const float r = line.reach;
    std::vector<Float3> points;
    std::vector<Float4> colors;
    points.reserve(21);
    colors.reserve(21);
    for (std::size_t i = 0; i <= 20; ++i) {
      const float c = i == 0 ? line.phase : line.phase_trail[i - 1];
      const std::uint8_t hops = i == 0 ? line.bounces : line.bounce_trail[i - 1];
      // Each finished hop is 0.7 times as long as the one before.
      float distance = 0.0F;
      float f = 1.0F;
      for (std::uint8_t m = 0; m < hops; ++m) {
        distance += 2.0F * r * f;
        f *= 0.7F;
      }
      if (c > 0.0F) distance += c / 90.0F * r * f;
      points.push_back({position_[0] + distance * cos_dir, position_[1] - 1.5F * r * sin_deg(c) * f,
                        position_[2] + distance * sin_dir});
      const auto k = static_cast<float>(std::min<std::size_t>(i, 19));
      const float h = std::max(line.alpha - 5.0F * k, 0.0F) / 255.0F;
      Float4 color{};
      if (red_trails_) {
        const float v = std::min(h * (60.0F + 7.0F * k) / 255.0F, 1.0F);
        color = {std::min(h, 1.0F), v, v, 1.0F};
      } else {
        color = {std::min(h, 1.0F), std::min(0.78431374F * h, 1.0F),
                 std::min(h * (10.0F + 7.0F * k) / 255.0F, 1.0F), 1.0F};
      }
      colors.push_back(color);
    }
    list.push(hit_line_ribbon(std::move(points), std::move(colors), 0.1F));
  }
}

bool HitLineBounceEffect::flashing() const noexcept {
  return body_flash_ && frames_ >= 10 && frames_ <= 20;
}

std::optional<std::array<std::uint8_t, 3>> HitLineBounceEffect::body_tint() const {
  if (!flashing()) return std::nullopt;
  return kBounceFlashColor;
}

std::optional<std::vector<BodyCopy>> HitLineBounceEffect::body_copies() const {
  if (!flashing()) return std::nullopt;
  BodyCopy copy = BodyCopy::starting(0.5F);
  copy.scale = {1.0F, (std::sin(static_cast<float>(frames_) * 0.8F) * 1.5F + 5.0F) / 45.0F + 1.0F};
  copy.color = kBounceFlashColor;
  return std::vector<BodyCopy>{copy};
}

}  // namespace kelvanor::effects
