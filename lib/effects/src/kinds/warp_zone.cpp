#include "portal_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/warp_zone.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr WarpZoneParams kWarpZone{2.5F, {1.0F, 1.0F, 1.0F}, 1.0F, false, false};
constexpr WarpZoneParams kWarpZoneLasting{
    std::numeric_limits<float>::infinity(), {0.8F, 0.8F, 1.0F}, 1.0F, true, true};

constexpr float kWarpZoneDiscLife = 2.6333334F;     // seconds
constexpr float kWarpZoneRingLife = 1.3333334F;     // seconds
constexpr float kWarpZoneSparkleLife = 1.1666666F;  // seconds

// Calls `spawn` with the age of every spawn due by `elapsed`, moving the
// spawn time on by `period` each time. Stops should the spawn time no longer
// advance (a clock grown so large that `period` is lost in its rounding), so
// that a zone left open for weeks cannot hang the frame.
template <class Spawn>
void warp_zone_catch_up(float& next, float period, float elapsed, Spawn spawn) {
  while (next <= elapsed) {
    spawn(std::max(elapsed - next, 0.0F));
    const float after = next + period;
    if (!(after > next)) break;
    next = after;
  }
}

float warp_zone_clamp01(float v) { return std::clamp(v, 0.0F, 1.0F); }

}  // namespace

const WarpZoneParams* warp_zone_params(EffectId id) {
  switch (id) {
    case EffectId::Warpzone:
      return &kWarpZone;
    case EffectId::Warpzone2:
      return &kWarpZoneLasting;
    default:
      return nullptr;
  }
}

WarpZoneEffect::WarpZoneEffect(Float3 position, const WarpZoneParams& params)
    : params_(params), position_(position) {}

bool WarpZoneEffect::update(const FrameContext& context) {
  const float dt = context.dt;
  elapsed_ += dt;
  for (BaseDisc& disc : discs_) disc.age += dt;
  for (InnerRing& ring : rings_) ring.age += dt;
  for (Sparkle& sparkle : sparkles_) {
    sparkle.age += dt;
    const float c = 60.0F * dt;
    sparkle.rise += 0.002857143F * c;
    sparkle.height += sparkle.rise * c;
  }
  if (elapsed_ < params_.life) {
    warp_zone_catch_up(next_disc_, 1.3F, elapsed_,
                       [this](float age) { discs_.push_back(BaseDisc{age}); });
    if (!params_.waves) {
      warp_zone_catch_up(next_ring_, 0.46666667F, elapsed_,
                         [this](float age) { rings_.push_back(InnerRing{age}); });
    }
    if (params_.sparkles) {
      warp_zone_catch_up(next_sparkle_, 0.16666667F, elapsed_, [this](float age) {
        const std::uint32_t k = sparkle_count_;
        Sparkle sparkle;
        sparkle.age = age;
        sparkle.angle = static_cast<float>((47ULL * k) % 360U);
        sparkle.radius = static_cast<float>(k % 7U) * 0.375F + 4.5F;
        sparkle.spin = k % 2U == 1U ? -2.5F : 2.5F;
        sparkle.height = 0.0F;
        sparkle.rise = -0.3F;
        sparkles_.push_back(sparkle);
        sparkle_count_ += 1;
      });
    }
  }
  std::erase_if(discs_, [](const BaseDisc& d) { return d.age >= kWarpZoneDiscLife; });
  std::erase_if(rings_, [](const InnerRing& r) { return r.age >= kWarpZoneRingLife; });
  std::erase_if(sparkles_, [](const Sparkle& s) { return s.age >= kWarpZoneSparkleLife; });
  return elapsed_ >= params_.life && discs_.empty() && rings_.empty() && sparkles_.empty();
}

void WarpZoneEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  const auto [red, green, blue] = params_.color;
  const Float3 lifted{x, y - params_.lift, z};

  constexpr float kDiscAlpha = 0.3137255F;
  for (const BaseDisc& disc : discs_) {
    const float f = std::clamp(disc.age * 60.0F, 0.0F, 158.0F);
    float alpha = kDiscAlpha;
    if (f <= 11.0F) {
      alpha = warp_zone_clamp01(f / 11.0F) * kDiscAlpha;
    } else if (f >= 148.0F) {
      alpha = (1.0F - warp_zone_clamp01((f - 148.0F) / 10.0F)) * kDiscAlpha;
    }
    GroundDisc draw;
    draw.color = {red, green, blue, alpha};
    draw.texture = "alpha_down.tga";
    draw.center = lifted;
    draw.radius = 15.0F;
    draw.width = 15.0F;
    draw.arc_degrees = 360.0F;
    draw.u_repeat = 1.0F;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }

  if (!params_.waves) {
    constexpr float kRingAlpha = 0.78431374F;
    for (const InnerRing& ring : rings_) {
      const float f = std::clamp(ring.age * 60.0F, 0.0F, 80.0F);
      const float r = std::max(14.0F - 0.15F * f, 0.0F);
      if (r == 0.0F) continue;
      float alpha = kRingAlpha;
      if (f <= 20.0F) {
        alpha = warp_zone_clamp01(f / 20.0F) * kRingAlpha;
      } else if (f >= 64.0F) {
        alpha = (1.0F - warp_zone_clamp01((f - 64.0F) * 0.0625F)) * kRingAlpha;
      }
      GroundDisc draw;
      draw.color = {1.0F, 1.0F, 1.0F, alpha};
      draw.texture = "ring_blue.tga";
      draw.center = lifted;
      draw.radius = r;
      draw.width = std::min(r, 4.0F);
      draw.arc_degrees = 360.0F;
      draw.u_repeat = 4.0F;
      draw.blend = DrawBlend::Alpha{};
      list.push(draw);
    }
  } else {
    struct Wave {
      float phase;
      float start_deg;
    };
    constexpr std::array<Wave, 8> kWaves{{{2.5F, 270.0F},
                                          {5.0F, 0.0F},
                                          {7.5F, 90.0F},
                                          {10.0F, 180.0F},
                                          {2.7F, 271.0F},
                                          {5.2F, 1.0F},
                                          {7.7F, 91.0F},
                                          {10.2F, 181.0F}}};
    const float frame = elapsed_ * 60.0F;
    const float g = warp_zone_clamp01(frame / 70.0F);
    for (const Wave& wave : kWaves) {
      float o = std::fmod(wave.phase - frame * 0.05F, 10.0F);
      if (o < 0.0F) o += 10.0F;
      if (o == 0.0F) o = 10.0F;
      const float t = warp_zone_clamp01((10.0F - o) / 0.05F / 70.0F);
      const float alpha = t * 0.27450982F * g;
      if (!(alpha > 0.0F)) continue;
      const float w = std::clamp(90.0F - 9.0F * o, 0.0F, 90.0F) * kDegreesToRadians;
      Frustum draw;
      draw.color = {red, green, blue, 0.0F};
      set_frustum_alphas(draw, alpha, 1.0F);
      draw.texture = "ring_blue.tga";
      draw.position = position_;
      draw.bottom_radius = o;
      draw.top_radius = o * std::cos(w) + o;
      draw.height = o * std::sin(w);
      draw.segments = 20;
      draw.arc_degrees = 360.0F;
      draw.start_angle = wave.start_deg * kDegreesToRadians;
      draw.u_scale = 1.0F;
      draw.wave_amplitude = 0.0F;
      draw.wave_frequency = 1.0F;
      draw.wave_phase = 0.0F;
      draw.blend = DrawBlend::Additive{};
      draw.wave_mode = 0;
      draw.fade_edge_on = false;
      list.push(draw);
    }
  }

  for (const Sparkle& sparkle : sparkles_) {
    const float f = sparkle.age * 60.0F;
    const float a =
        f < 46.666664F ? 1.0F : warp_zone_clamp01((f - 46.666664F) / -23.333336F + 1.0F);
    if (!(a > 0.0F)) continue;
    const float phi = (sparkle.spin * f + sparkle.angle) * kDegreesToRadians;
    SpriteParticle draw;
    draw.sprite = kPortalMoteSprite;
    draw.action = 0;
    draw.frame = common::saturating_cast<std::uint64_t>(f * 0.25F);
    draw.color = {red, green, blue, a};
    draw.blend = DrawBlend::Alpha{};
    draw.position = {x + sparkle.radius * std::sin(phi), y - params_.lift + sparkle.height,
                     z + sparkle.radius * std::cos(phi)};
    draw.scale = 0.7F;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
