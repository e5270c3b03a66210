#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/cast_circle.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace cast_circle {

namespace {

// sweep, height, radius, tilt, start, alpha
constexpr std::array<GiSeed, 4> kCastCircleSeeds{{{315, 25, 4.5F, 70, 0, 180},
                                                  {315, 22, 5.0F, 57, 90, 180},
                                                  {315, 19, 5.5F, 45, 180, 180},
                                                  {360, 250, 4.0F, 89, 0, 70}}};

Gi grow_gi(const GiSeed& seed) {
  Gi gi;
  static_cast<GiSeed&>(gi) = seed;
  return gi;
}

// A wall height kept between the ground and the wall's full height (the
// last vertex's full height is a hair below 0: it then ends at that height).
float cast_circle_limit(float value, float full) noexcept {
  return std::min(std::max(value, 0.0F), full);
}

}  // namespace

std::span<const GiSeed, 4> gi_seeds() { return kCastCircleSeeds; }

std::optional<Look> look(EffectId id) {
  switch (id) {
    case EffectId::Beginspell2:
      return Look{"ring_blue.tga", 2};
    case EffectId::Beginspell3:
      return Look{"ring_yellow.tga", 1};
    case EffectId::Beginspell4:
      return Look{"Magic_Green.tga", 33};
    case EffectId::Beginspell5:
      return Look{"ring_yellow.tga", 0};
    case EffectId::Beginspell7:
      return Look{"Magic_Violet.tga", 33};
    case EffectId::Beginspell8:
      return Look{"ring_green.tga", 1};
    case EffectId::Changedark:
      return Look{"ring_black.tga", 3};
    case EffectId::Changefire:
      return Look{"ring_red.tga", 3};
    case EffectId::Changecold:
      return Look{"ring_blue.tga", 3};
    case EffectId::Changewind:
      return Look{"ring_yellow.tga", 3};
    case EffectId::Changeflame:
      return Look{"ring_jadu.tga", 3};
    case EffectId::Changeearth:
      return Look{"ring_brown.tga", 3};
    case EffectId::Chaingeholy:
      return Look{"ring_white.tga", 3};
    case EffectId::Changepoison:
      return Look{"ring_purple.tga", 3};
    default:
      return std::nullopt;
  }
}

}  // namespace cast_circle

namespace {

constexpr std::uint8_t kCastCircleSingleStyle = 3;
constexpr std::uint8_t kCastCirclePulseStyle = 33;
constexpr std::uint32_t kCastCircleTallWall = 3;

}  // namespace

CastCircleEffect::CastCircleEffect(Float3 position, std::string_view texture, std::uint8_t style,
                                   float life)
    : texture_(texture), style_(style), position_(position), life_(life) {
  const auto seeds = cast_circle::gi_seeds();
  if (style == kCastCircleSingleStyle) {
    rings_.push_back(cast_circle::grow_gi(seeds[kCastCircleTallWall]));
  } else {
    rings_.reserve(seeds.size());
    for (const auto& seed : seeds) rings_.push_back(cast_circle::grow_gi(seed));
  }
}

std::uint32_t CastCircleEffect::wall_index(std::size_t position) const noexcept {
  return style_ == kCastCircleSingleStyle ? kCastCircleTallWall
                                          : static_cast<std::uint32_t>(position);
}

void CastCircleEffect::step_ring(cast_circle::Gi& ring, std::uint32_t o) const {
  if (ring.age < std::numeric_limits<std::int32_t>::max()) ring.age += 1;
  const std::int32_t m = ring.age;
  const float t = static_cast<float>(m);
  const bool tall = o == kCastCircleTallWall;
  const bool pulsing = tall && style_ == kCastCirclePulseStyle;

  if (!tall) ring.start_deg = wrap360(ring.start_deg + static_cast<float>(o) + 3.0F);

  if (t >= life_ - 40.0F) {
    const float fall = !tall ? 5.0F : (pulsing ? 3.0F : 2.0F);
    ring.alpha = std::max(ring.alpha - fall, 0.0F);
  } else if (m < 20) {
    const float top = !tall ? 180.0F : (pulsing ? 100.0F : 60.0F);
    ring.alpha = std::min(ring.alpha + (tall ? 8.0F : 10.0F), top);
  }

  const auto& sin9 = sin9_table();
  const float d = sin_deg(t);
  if (pulsing) {
    const float e = sin_deg(static_cast<float>(m % 360));
    for (std::size_t j = 0; j < ring.profile.size(); ++j) {
      const float g = sin9[j] * ring.height;
      if (ring.grown[j]) {
        ring.profile[j] = g * 0.55F + g * 0.45F * e;
      } else if (m < 91) {
        const float v = d * g;
        if (v > g) ring.grown[j] = true;
        ring.profile[j] = std::max(v, 0.0F);
      } else {
        // The pulse takes over from the next step.
        ring.grown[j] = true;
        ring.profile[j] = std::max(ring.profile[j], 0.0F);
      }
    }
    return;
  }
  for (std::size_t j = 0; j < ring.profile.size(); ++j) {
    const float g = sin9[j] * ring.height;
    if (m < 91) {
      // One more vertex rises every second step.
      if (2 * static_cast<std::int32_t>(j) < m)
        ring.profile[j] = cast_circle::cast_circle_limit(d * g, g);
    } else {
      ring.profile[j] = cast_circle::cast_circle_limit(ring.profile[j], g);
    }
  }
}

bool CastCircleEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt;
  const std::uint32_t n = whole_frame_steps(before, elapsed_);
  for (std::uint32_t step = 0; step < n; ++step) {
    for (std::size_t i = 0; i < rings_.size(); ++i) step_ring(rings_[i], wall_index(i));
  }
  return elapsed_ * 60.0F >= life_;
}

void CastCircleEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (elapsed_ * 60.0F > life_) return;
  Float3 color{1.0F, 1.0F, 1.0F};
  DrawBlend blend = DrawBlend::Alpha{};
  if (style_ == 1) {
    color = {1.0F, 175.0F / 255.0F, 175.0F / 255.0F};
    blend = DrawBlend::Additive{};
  } else if (style_ == 2) {
    color = {195.0F / 255.0F, 195.0F / 255.0F, 1.0F};
  }
  for (const cast_circle::Gi& ring : rings_) {
    // The single tall wall shows at one strength, though its alpha fades.
    const float a = style_ == kCastCircleSingleStyle ? 80.0F / 255.0F : ring.alpha / 255.0F;
    if (!(a > 0.0F)) continue;
    const float s = ring.sweep_deg < 360.0F ? 1.0F : 0.75F;
    RadialRing draw;
    draw.color = {color[0], color[1], color[2], a};
    draw.texture = texture_;
    draw.center = position_;
    draw.radius = ring.radius * s;
    draw.tilt = ring.tilt_deg * kDegreesToRadians;
    draw.start_angle = ring.start_deg * kDegreesToRadians;
    draw.sweep = ring.sweep_deg * kDegreesToRadians;
    draw.segments = 20;
    draw.height = s;
    draw.height_profile = ring.profile;
    draw.blend = blend;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
