#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>
#include <variant>

namespace kelvanor::effects {

namespace hit {

namespace {

using models::enums::EffectId;

constexpr float kHitTilt = -1.5707964F;
constexpr std::string_view kSparkSprite = "data/sprite/이팩트/particle1";

// clang-format off
// texture, colour, end frame, top and base radius, height, growth, growth
// acceleration, rise speed and acceleration, vertical offset, tilt
constexpr std::array<RingParams, 1> kHit1Rings{{
    {"ring_blue.tga", {1, 1, 1, 1}, 10, 10, 5, 3.5F, 0, 0, 0.7F, -0.035F, -10, kHitTilt}}};
constexpr std::array<RingParams, 2> kHit3Rings{{
    {"lens2.tga", {1, 1, 1, 1}, 15, 1.5F, 1.5F, 0, 0.5F, 0.2F, 0.7F, -0.023333333F, -10, kHitTilt},
    {"lens2.tga", {1, 1, 1, 1}, 15, 4, 1.5F, 0, 0.25F, 0.2F, 0.7F, -0.023333333F, -10, kHitTilt}}};
constexpr std::array<RingParams, 1> kHit4Rings{{
    {"lens2.tga", {1, 1, 1, 1}, 15, 4, 0.5F, 0, 0.25F, 0.15F, 0.7F, -0.023333333F, -10, kHitTilt}}};

// count; lead, centre, half spread, speed, size, life, height offset, spawn
// radius, extra vertical speed and acceleration, tail
constexpr std::array<SparkParams, 2> kHit1Sparks{{
    {2, 0, 0, 40, 0.6F, 1.5F, 0.2F, 0.5F, 6, 30, -10, 4, 8, 0, 0, 0},
    {2, 0, 180, 40, 0.6F, 1.5F, 0.2F, 0.5F, 6, 30, -10, 4, 8, -45, 5, 0}}};
constexpr std::array<SparkParams, 1> kHit3Sparks{{
    {8, 0, 0, 40, 0.8F, 2, 0.6F, 1.6F, 6, 30, -10, 4, 8, 0, 0, 0}}};
constexpr std::array<SparkParams, 1> kHit4Sparks{{
    {5, 0, 0, 40, 0.6F, 1.5F, 0.6F, 1.6F, 6, 30, -10, 4, 8, 0, 0, 0}}};
// clang-format on

constexpr HitRecipe kHit1Recipe{kHit1Rings, kHit1Sparks};
constexpr HitRecipe kHit3Recipe{kHit3Rings, kHit3Sparks};
constexpr HitRecipe kHit4Recipe{kHit4Rings, kHit4Sparks};

// One reading of the spark generator: the state s stepped by its own
// multiplier and increment, its top 24 bits as a value in [0, 1).
float spark_draw(std::uint32_t s, std::uint32_t k_mul, std::uint32_t k_add) noexcept {
  return lcg_unit(s * k_mul + k_add);
}

float recipe_life(const HitRecipe& recipe) noexcept {
  float m = 0.0F;
  for (const RingParams& r : recipe.rings) m = std::max(m, r.end_frame);
  for (const SparkParams& g : recipe.sparks) m = std::max(m, g.life_max);
  const auto ms = common::saturating_cast<std::uint32_t>(m / 60.0F * 1000.0F);
  return static_cast<float>(ms) / 1000.0F;
}

}  // namespace

std::vector<RingState> ring_states(std::span<const RingParams> rings) {
  std::vector<RingState> states;
  states.reserve(rings.size());
  for (const RingParams& r : rings) {
    states.push_back(RingState{r.height, r.growth, r.rise_speed, {0.0F, 0.0F, 0.0F}});
  }
  return states;
}

void remove_dead_particles(std::vector<Particle>& particles) {
  std::erase_if(particles, [](const Particle& p) { return !(p.life > p.age); });
}

const HitRecipe* hit_recipe(EffectId id) {
  switch (id) {
    case EffectId::Hit1:
      return &kHit1Recipe;
    case EffectId::Hit3:
      return &kHit3Recipe;
    case EffectId::Hit4:
      return &kHit4Recipe;
    default:
      return nullptr;
  }
}

}  // namespace hit

HitEffect::HitEffect(Float3 source, Float3 target, const hit::HitRecipe& recipe)
    : rings_(hit::ring_states(recipe.rings)),
      recipe_(recipe),
      position_(target),
      // Away from the attacker.
      direction_(ground_heading(target, source)),
      life_(hit::recipe_life(recipe)) {
  rng_ = std::bit_cast<std::uint32_t>(target[0]) ^
         std::rotl(std::bit_cast<std::uint32_t>(target[2]), 13) ^
         std::rotl(std::bit_cast<std::uint32_t>(direction_), 7) ^ 0x9E3779B9U;
}

void HitEffect::spawn_sparks() {
  std::size_t total = 0;
  for (const hit::SparkParams& g : recipe_.sparks) total += g.count;
  particles_.reserve(total);
  for (const hit::SparkParams& g : recipe_.sparks) {
    for (std::uint64_t i = 0; i < g.count; ++i) {
      const std::uint32_t s = rng_;
      const float yaw =
          ((2.0F * hit::spark_draw(s, 0x0019660DU, 0x3C6EF35FU) - 1.0F) * g.half_spread_deg +
           g.centre_deg) *
              kDegreesToRadians +
          direction_;
      const float pitch = (hit::spark_draw(s, 0x17385CA9U, 0x47502932U) * 100.0F + 40.0F - 90.0F) *
                          kDegreesToRadians;
      const float speed =
          g.speed_min + hit::spark_draw(s, 0xAF490A95U, 0xD1CCF6E9U) * (g.speed_max - g.speed_min);
      const float life_frames =
          g.life_min + hit::spark_draw(s, 0x0979E791U, 0xAAF95334U) * (g.life_max - g.life_min);
      const float size =
          g.size_min + hit::spark_draw(s, 0xAA9D885DU, 0x6252E503U) * (g.size_max - g.size_min);
      rng_ = s * 0xBF69FAB9U + 0x9F2EC686U;
      const float radius =
          g.spawn_radius_min + lcg_unit(rng_) * (g.spawn_radius_max - g.spawn_radius_min);

      hit::Particle p;
      const float cos_pitch = std::cos(pitch);
      const float sin_pitch = std::sin(pitch);
      p.direction = {cos_pitch * std::sin(yaw), -sin_pitch, cos_pitch * std::cos(yaw)};
      p.position = {position_[0] + radius * p.direction[0],
                    position_[1] - radius * sin_pitch + g.height_offset,
                    position_[2] + radius * p.direction[2]};
      p.previous = p.position;
      p.before_previous = p.position;
      p.speed = speed * 60.0F;
      // Half the speed per frame over the life in frames, per second²: the
      // spark has lost half its speed when it dies.
      p.deceleration = -0.5F * speed / life_frames * 3600.0F;
      p.velocity = {p.direction[0] * p.speed, p.direction[1] * p.speed, p.direction[2] * p.speed};
      p.extra_vertical_speed = g.extra_vertical_speed;
      p.extra_vertical_accel = g.extra_vertical_accel;
      p.life = life_frames / 60.0F;
      p.size = size;
      particles_.push_back(p);
    }
  }
  seeded_ = true;
}

bool HitEffect::update(const FrameContext& context) {
  if (!seeded_) spawn_sparks();
  const float dt = context.dt;
  elapsed_ += dt;
  const float k = 60.0F * dt;
  const std::size_t n = std::min(rings_.size(), recipe_.rings.size());
  for (std::size_t i = 0; i < n; ++i) {
    const hit::RingParams& r = recipe_.rings[i];
    hit::RingState& s = rings_[i];
    s.growth += r.growth_accel * k;
    s.height = std::clamp(s.height + s.growth * k, 0.0F, 100.0F);
    s.rise_speed += r.rise_accel * k;
    s.offset[1] += s.rise_speed * k;
  }
  for (hit::Particle& p : particles_) {
    p.before_previous = p.previous;
    p.previous = p.position;
    p.speed = std::max(p.speed + p.deceleration * dt, 0.0F);
    p.velocity = {p.direction[0] * p.speed, p.direction[1] * p.speed, p.direction[2] * p.speed};
    p.extra_vertical_speed += p.extra_vertical_accel * dt;
    p.position[0] += p.velocity[0] * dt;
    p.position[1] += (p.velocity[1] + p.extra_vertical_speed) * dt;
    p.position[2] += p.velocity[2] * dt;
    p.age += dt;
  }
  hit::remove_dead_particles(particles_);
  return elapsed_ >= life_ && particles_.empty();
}

void HitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const std::size_t n = std::min(rings_.size(), recipe_.rings.size());
  for (std::size_t i = 0; i < n; ++i) {
    const hit::RingParams& r = recipe_.rings[i];
    const hit::RingState& s = rings_[i];
    if (f >= r.end_frame || s.height <= 0.001F) continue;
    // Fades in over 3 frames and out over the second half of its frames.
    const float fade = f <= 3.0F ? clamp_unit(f / 3.0F)
                                 : fade_in_out(f, 1.0F, 3.0F, r.end_frame / 2.0F, r.end_frame);
    Frustum ring;
    ring.color = {r.color[0], r.color[1], r.color[2], 0.0F};
    ring.texture = r.texture;
    ring.position = {position_[0] + s.offset[0], position_[1] + r.vertical_offset + s.offset[1],
                     position_[2] + s.offset[2]};
    ring.bottom_radius = r.base_radius;
    ring.top_radius = r.top_radius;
    ring.height = s.height;
    ring.segments = 16;
    ring.arc_degrees = 360.0F;
    ring.u_scale = 4.0F;
    ring.wave_frequency = 1.0F;
    ring.tilt_x = r.tilt;
    ring.tilt_z = 3.1415927F - direction_;
    ring.blend = DrawBlend::Alpha{};
    set_frustum_alphas(ring, fade * r.color[3], 1.0F);
    list.push(ring);
  }
  for (const hit::Particle& p : particles_) {
    const float a = clamp_unit(1.0F - p.age / p.life);
    if (!(a > 0.0F)) continue;
    const auto frame = common::saturating_cast<std::uint64_t>(p.age * 1000.0F / 66.666664F);
    const std::array<Float3, 3> at{p.position, p.previous, p.before_previous};
    const std::array<std::uint64_t, 3> frames{frame, frame >= 1 ? frame - 1 : 0,
                                              frame >= 2 ? frame - 2 : 0};
    const std::array<float, 3> scales{p.size * 6.0F / 6.0F, p.size * 5.0F / 6.0F,
                                      p.size * 4.0F / 6.0F};
    const std::array<float, 3> alphas{a, 2.0F * a / 3.0F, a / 3.0F};
    for (std::size_t k = 0; k < 3; ++k) {
      // Built in place: a crowded fight draws thousands of these a frame.
      auto& sprite =
          std::get<SpriteParticle>(list.front.emplace_back(std::in_place_type<SpriteParticle>));
      sprite.sprite = hit::kSparkSprite;
      sprite.frame = frames[k];
      sprite.color = {1.0F, 1.0F, 1.0F, alphas[k]};
      sprite.blend = DrawBlend::Alpha{};
      sprite.position = at[k];
      sprite.scale = scales[k];
    }
  }
}

}  // namespace kelvanor::effects
