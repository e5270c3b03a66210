#include "kinds/sakura.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <cmath>

namespace kelvanor::effects {

const SakuraParams kSakuraParams{
    "data/sprite/이팩트/sakura01", 150, 0.2F, 0.4F, 0.24F, 0.30F, 0.22F, 0.28F, true};
const SakuraParams kMapleParams{
    "data/sprite/이팩트/단풍", 100, 0.06F, 0.15F, 0.12F, 0.15F, 0.35F, 0.40F, false};

namespace {

constexpr float kPetalDrop = 200.0F;  // petals start this far above the origin

float petal_unit(std::uint32_t& state) {
  state = lcg_step(state);
  return lcg_unit_full(state);
}

}  // namespace

SakuraEffect::SakuraEffect(Float3 origin, const SakuraParams& params)
    : params_(params), origin_(origin) {
  const float mix = 91.0F * origin[0] + 57.0F * origin[2];
  const auto v = static_cast<std::uint32_t>(common::saturating_cast<std::int64_t>(mix));
  rng_ = (v & ~1U) ^ 0x13579BDFU;
  petals_.reserve(static_cast<std::size_t>(params_.max_petals));
}

bool SakuraEffect::update(const FrameContext& context) {
  const float m = context.dt * 60.0F;
  spawn_acc_ += m;
  while (spawn_acc_ >= 2.0F && petals_.size() < params_.max_petals) {
    spawn_acc_ -= 2.0F;
    Petal petal;
    if (params_.multi_action) {
      rng_ = lcg_step(rng_);
      petal.action = rng_ % 3U;
    }
    petal.position[0] = origin_[0] + 300.0F * petal_unit(rng_) - 150.0F;
    petal.position[1] = origin_[1] - kPetalDrop;
    petal.position[2] = origin_[2] + 300.0F * petal_unit(rng_) - 150.0F;
    petal.fall = params_.fall_min + petal_unit(rng_) * (params_.fall_max - params_.fall_min);
    petal.scale = params_.scale_min + petal_unit(rng_) * (params_.scale_max - params_.scale_min);
    petal.phase_x = 360.0F * petal_unit(rng_);
    petal.phase_z = 360.0F * petal_unit(rng_);
    petals_.push_back(petal);
  }
  for (Petal& p : petals_) {
    p.age += m;
    p.phase_x = std::fmod(p.phase_x + 3.0F * m, 360.0F);
    p.phase_z = std::fmod(p.phase_z + 3.0F * m, 360.0F);
    p.position[0] += std::sin(p.phase_x * kDegreesToRadians) * params_.sway_x * m;
    p.position[1] += p.fall * m;
    p.position[2] += std::sin(p.phase_z * kDegreesToRadians) * params_.sway_z * m;
    if (p.position[1] > origin_[1]) {
      p.position[0] = origin_[0] + 300.0F * petal_unit(rng_) - 150.0F;
      p.position[1] = origin_[1] - kPetalDrop;
      p.position[2] = origin_[2] + 300.0F * petal_unit(rng_) - 150.0F;
      p.fall = params_.fall_min + petal_unit(rng_) * (params_.fall_max - params_.fall_min);
      p.age = 0.0F;
    }
  }
  return false;
}

void SakuraEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Petal& p : petals_) {
    SpriteParticle draw;
    draw.sprite = params_.sprite;
    draw.action = p.action;
    draw.frame = common::saturating_cast<std::uint64_t>(std::floor(p.age / 36.0F));
    draw.color = {1.0F, 1.0F, 1.0F, 200.0F / 255.0F};
    draw.blend = DrawBlend::Alpha{};
    draw.position = p.position;
    draw.scale = p.scale;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
