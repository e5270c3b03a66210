#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <bit>
#include <utility>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr float kParticleUpTurn = 6.2831855F;
constexpr float kParticleUpSpinPerStep = 0.08726646F;  // 5 degrees
constexpr float kParticleUpPeak = 150.0F / 255.0F;

constexpr ParticleUpParams particle_up_set(std::string_view texture, std::uint64_t count,
                                           std::uint32_t spawn_start, std::uint32_t spawn_end,
                                           float spread, float size_base, float size_rand,
                                           float speed_base, float speed_rand,
                                           std::array<std::uint8_t, 3> color, bool hold,
                                           std::array<std::uint8_t, 3> copy_color, bool jitter) {
  return ParticleUpParams{texture,   count,      spawn_start, spawn_end, spread, size_base,
                          size_rand, speed_base, speed_rand,  -6.0F,     0.0F,   color,
                          hold,      copy_color, jitter,      true};
}

const ParticleUpParams kMotesSprinkleSand = particle_up_set(
    "thunder_center.bmp", 20, 0, 0, 4, 0.8F, 1.2F, 0.2F, 0.4F, {250, 250, 150}, false, {}, true);
const ParticleUpParams kMotesHpTime = particle_up_set("pok1.tga", 1, 0, 20, 3, 2.5F, 1.5F, 0.2F,
                                                      0.2F, {220, 250, 220}, false, {}, false);
const ParticleUpParams kMotesSpTime = particle_up_set("pok1.tga", 1, 0, 20, 3, 2.5F, 1.5F, 0.2F,
                                                      0.2F, {150, 150, 250}, false, {}, false);
const ParticleUpParams kMotesHated = particle_up_set(
    "pok1.tga", 2, 0, 80, 5, 1.2F, 0.8F, 0.1F, 0.3F, {150, 150, 250}, true, {5, 5, 255}, false);
const ParticleUpParams kMotesSmaReady = particle_up_set("pok1.tga", 2, 40, 120, 5, 1.2F, 0.8F, 0.1F,
                                                        0.3F, {150, 150, 250}, false, {}, false);
const ParticleUpParams kMotesSma3 = particle_up_set("thunder_ball_0002.bmp", 1, 0, 0, 4, 1.2F, 0.8F,
                                                    0.1F, 0.2F, {120, 120, 255}, false, {}, false);
const ParticleUpParams kMotesHated2 = particle_up_set("pok1.tga", 2, 0, 80, 5, 1.2F, 0.8F, 0.1F,
                                                      0.3F, {250, 100, 100}, false, {}, false);

}  // namespace

const ParticleUpParams kHealSparkle{.texture = "pok1.tga",
                                    .count = 1,
                                    .spawn_start = 0,
                                    .spawn_end = 50,
                                    .spread = 6.0F,
                                    .size_base = 2.83F,
                                    .size_rand = 1.41F,
                                    .speed_base = 0.3F,
                                    .speed_rand = 0.4F,
                                    .y_offset = 0.0F,
                                    .halo = 0.0F,
                                    .color = {220, 250, 220},
                                    .hold = false,
                                    .copy_color = {0, 0, 0},
                                    .jitter = false,
                                    .spin = false};

const ParticleUpParams* particle_up_params(EffectId id) {
  switch (id) {
    case EffectId::Sprinklesand:
      return &kMotesSprinkleSand;
    case EffectId::Hptime:
      return &kMotesHpTime;
    case EffectId::Sptime:
      return &kMotesSpTime;
    case EffectId::Hated:
      return &kMotesHated;
    case EffectId::SmaReady:
      return &kMotesSmaReady;
    case EffectId::Sma3:
      return &kMotesSma3;
    case EffectId::Hated2:
      return &kMotesHated2;
    default:
      return nullptr;
  }
}

ParticleUpEffect::ParticleUpEffect(const ParticleUpParams& params, Float3 position)
    : params_(params),
      position_(position),
      rng_(
          ((std::bit_cast<std::uint32_t>(position[0]) ^ std::bit_cast<std::uint32_t>(position[2])) &
           ~1U) ^
          0x9a1c0ff1U) {}

ParticleUpEffect::ParticleUpEffect(ParticleUpEffect&& other) noexcept
    : particles_(std::move(other.particles_)),
      params_(other.params_),
      position_(other.position_),
      rng_(other.rng_),
      steps_(other.steps_),
      frame_acc_(other.frame_acc_) {}

void ParticleUpEffect::step() {
  const std::uint32_t n = steps_;
  const auto& p = params_;
  if (n >= p.spawn_start && n <= p.spawn_end && (n - p.spawn_start) % 4U == 0) {
    const float e = p.spread;
    for (std::uint64_t i = 0; i < 4 * p.count; ++i) {
      std::uint32_t s = rng_;
      ParticleUpMote mote;
      if (p.jitter) {
        s = lcg_step(s);
        mote.age = static_cast<std::int32_t>(s % 10U) - 10;
      }
      const std::uint32_t l1 = lcg_step(s);
      const std::uint32_t l2 = lcg_step(l1);
      const std::uint32_t l3 = lcg_step(l2);
      const std::uint32_t l4 = lcg_step(l3);
      mote.position = {position_[0] + lcg_unit_full(l1) * 2.0F * e - e, position_[1] + p.y_offset,
                       position_[2] + lcg_unit_full(l2) * 2.0F * e - e};
      mote.size = p.size_base + lcg_unit_full(l3) * p.size_rand;
      mote.speed = p.speed_base + lcg_unit_full(l4) * p.speed_rand;
      rng_ = l4;
      if (p.spin) {
        rng_ = lcg_step(l4);
        mote.angle = lcg_unit_full(rng_) * kParticleUpTurn;
      }
      particles_.push_back(mote);
    }
  }
  for (ParticleUpMote& mote : particles_) {
    const std::int32_t a = mote.age;
    mote.age = a + 1;
    if (a < 0) continue;
    mote.position[1] -= mote.speed;
    if (p.spin) mote.angle -= kParticleUpSpinPerStep;
    // Not floored: a mote goes once it has faded to 0 or below.
    mote.alpha = mote.age < 11 ? std::min(mote.alpha + 15.0F / 255.0F, kParticleUpPeak)
                               : mote.alpha - 3.0F / 255.0F;
  }
  std::erase_if(particles_,
                [](const ParticleUpMote& mote) { return mote.age >= 11 && mote.alpha <= 0.0F; });
  steps_ += 1;
}

bool ParticleUpEffect::update(const FrameContext& context) {
  frame_acc_ += context.dt * 60.0F;
  while (frame_acc_ >= 1.0F) {
    frame_acc_ -= 1.0F;
    step();
  }
  return (steps_ >= 176 || !params_.hold) && steps_ > params_.spawn_end && particles_.empty();
}

void ParticleUpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto& p = params_;
  const Float3 rgb{static_cast<float>(p.color[0]) / 255.0F, static_cast<float>(p.color[1]) / 255.0F,
                   static_cast<float>(p.color[2]) / 255.0F};
  const auto disc = [&](const ParticleUpMote& mote, float radius, float alpha) {
    BillboardDisc draw;
    draw.color = {rgb[0], rgb[1], rgb[2], alpha};
    draw.texture = p.texture;
    set_billboard_disc_radius(draw, radius);
    draw.position = mote.position;
    draw.segments = 20;
    draw.rotation = mote.angle;
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  };
  for (const ParticleUpMote& mote : particles_) {
    if (!(mote.alpha > 0.0F)) continue;
    if (p.halo > 0.0F) disc(mote, mote.size * p.halo, mote.alpha * 0.4F);
    disc(mote, mote.size, mote.alpha);
  }
}

void ParticleUpEffect::set_position(std::array<float, 3> position) {
  const Float3 d{position[0] - position_[0], position[1] - position_[1],
                 position[2] - position_[2]};
  position_ = position;
  for (ParticleUpMote& mote : particles_) {
    for (int i = 0; i < 3; ++i) mote.position[i] += d[i];
  }
}

std::optional<std::vector<BodyCopy>> ParticleUpEffect::body_copies() const {
  if (!params_.hold) return std::nullopt;
  const auto n = static_cast<std::int64_t>(steps_);
  const std::int64_t b0 = n < 151 ? std::min<std::int64_t>(n, 25) : 175 - n;
  const std::int64_t b = b0 <= 10 ? 15 * b0 : (b0 <= 20 ? 160 : 155 - 5 * (b0 - 20));
  if (b <= 0) return std::nullopt;
  BodyCopy copy;
  copy.offset = {0.0F, 0.0F};
  copy.scale = {1.0F, 1.0F};
  copy.outline = 0.0F;
  copy.alpha = std::clamp(static_cast<float>(b) / 255.0F, 0.0F, 1.0F);
  copy.color = params_.copy_color;
  copy.additive = 1;
  copy.behind = 0;
  copy.body_only = 0;
  return std::vector<BodyCopy>{copy, copy};
}

}  // namespace kelvanor::effects
