#include "kinds/sight.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr sight::ParticleSet kSightSet{20.0F,           -20.0F,         0.0F,          2.5F, -0.1F,
                                       150.0F / 255.0F, -3.0F / 255.0F, sight::kNever, 4.0F};
constexpr sight::ParticleSet kSightShadowSet{
    20.0F, 0.0F, 0.0F, 1.5F, -0.06F, 120.0F / 255.0F, -1.0F / 255.0F, sight::kNever, 4.0F};
constexpr sight::ParticleSet kRuwachSet{25.0F,           -10.0F,         0.0F,  3.0F, -0.1F,
                                        250.0F / 255.0F, -3.0F / 255.0F, 19.0F, 4.0F};
constexpr sight::ParticleSet kRuwachShadowSet{25.0F,           0.0F,           0.0F,  1.5F, -0.06F,
                                              150.0F / 255.0F, -2.5F / 255.0F, 19.0F, 4.0F};
constexpr sight::ParticleSet kSight2Set{20.0F,          -20.0F,         0.1F,          2.5F, -0.1F,
                                        50.0F / 255.0F, -3.0F / 255.0F, sight::kNever, 3.0F};

constexpr std::string_view kSightSprite = "data/sprite/이팩트/sight";
constexpr std::string_view kOrbitShadowSprite = "data/sprite/shadow";

const OrbitParams kSightOrbit{
    kSightSprite, kSightSet, kOrbitShadowSprite, kSightShadowSet, 162.0F, 2, -5.0F, 1.0F};
const OrbitParams kRuwachOrbit{"data/sprite/이팩트/particle2",
                               kRuwachSet,
                               kOrbitShadowSprite,
                               kRuwachShadowSet,
                               9000000.0F,
                               3,
                               -5.0F,
                               1.3F};
const OrbitParams kSight2Orbit{kSightSprite, kSight2Set, std::nullopt, sight::ParticleSet{},
                               9000000.0F,   2,          -5.0F,        1.0F};

sight::Particle orbit_particle(std::string_view texture, const sight::ParticleSet& set,
                               Float3 origin, float sin_a, float cos_a) {
  sight::Particle p;
  p.texture = texture;
  p.origin = origin;
  p.offset = {15.0F * sin_a, set.y_offset, -15.0F * cos_a};
  p.vel_y = 0.0F;
  p.accel_y = set.accel_y;
  p.size = set.size;
  p.size_rate = set.size_rate;
  p.alpha = set.alpha;
  p.alpha_rate = set.alpha_rate;
  p.fade_start = set.fade_start;
  p.frame_time = set.frame_time;
  p.age = 0.0F;
  p.life = set.life;
  return p;
}

}  // namespace

const OrbitParams* orbit_params(EffectId id) {
  switch (id) {
    case EffectId::Sight:
      return &kSightOrbit;
    case EffectId::Ruwach:
      return &kRuwachOrbit;
    case EffectId::Sight2:
      return &kSight2Orbit;
    default:
      return nullptr;
  }
}

float orbit_life_secs(const OrbitParams& params) {
  const float longest = std::max(params.first.life, params.texture2 ? params.second.life : 0.0F);
  const auto ms =
      common::saturating_cast<std::uint32_t>((longest + params.spawn_until) / 60.0F * 1000.0F);
  return static_cast<float>(ms) / 1000.0F;
}

bool sight::integrate(sight::Particle& particle, float f) {
  sight::Particle& p = particle;
  p.vel_y += p.accel_y * f;
  p.offset[1] += p.vel_y * f;
  p.size = std::max(p.size + p.size_rate * f, 0.0F);
  p.alpha = std::clamp(p.alpha + p.alpha_rate * f, 0.0F, 1.0F);
  if (p.age >= p.fade_start) {
    // A fade start at (or a hair before) the end of life still divides by
    // a length above 0.
    const float length = std::max(p.life - p.fade_start, 0.001F);
    p.alpha *= 1.0F - std::clamp((p.age - p.fade_start) / length, 0.0F, 1.0F);
  }
  p.age += f;
  return p.life > p.age && p.alpha > 0.0F && p.size > 0.0F;
}

OrbitEffect::OrbitEffect(Float3 position, const OrbitParams& params)
    : params_(params), position_(position), life_secs_(orbit_life_secs(params)) {}

void OrbitEffect::spawn(std::int64_t frame) {
  const float a = static_cast<float>(frame) / params_.steps_per_angle * params_.angle_step_deg *
                  kDegreesToRadians;
  const float sin_a = std::sin(a);
  const float cos_a = std::cos(a);
  particles_.push_back(orbit_particle(params_.texture, params_.first, position_, sin_a, cos_a));
  if (params_.texture2) {
    particles_.push_back(
        orbit_particle(*params_.texture2, params_.second, position_, sin_a, cos_a));
  }
}

bool OrbitEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  const auto e = common::saturating_cast<std::int32_t>(std::floor(elapsed_));
  if (elapsed_ <= params_.spawn_until) {
    const std::int64_t interval = std::max<std::uint32_t>(params_.interval, 1U);
    for (std::int64_t g = static_cast<std::int64_t>(last_spawn_) + 1; g <= e; ++g) {
      if (g >= 0 && static_cast<float>(g) <= params_.spawn_until && g % interval == 0) spawn(g);
    }
    last_spawn_ = e;
  }
  std::erase_if(particles_, [f](sight::Particle& p) { return !sight::integrate(p, f); });
  return life_secs_ <= elapsed_ / 60.0F && particles_.empty();
}

void OrbitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const sight::Particle& p : particles_) {
    if (!(p.alpha > 0.0F) || !(p.size > 0.0F)) continue;
    SpriteParticle draw;
    draw.sprite = p.texture;
    draw.frame = common::saturating_cast<std::uint64_t>(p.age / p.frame_time);
    draw.color = {1.0F, 1.0F, 1.0F, p.alpha};
    draw.blend = DrawBlend::Alpha{};
    draw.position = {p.origin[0] + p.offset[0], p.origin[1] + p.offset[1],
                     p.origin[2] + p.offset[2]};
    draw.scale = p.size;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
