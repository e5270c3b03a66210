#include "kinds/kouenka.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <bit>
#include <cmath>

namespace kelvanor::effects {

namespace {
constexpr float kPetalLifeFrames = 180.0F;
constexpr float kPetalAlpha = 250.0F / 255.0F;
}  // namespace

KouenkaEffect::KouenkaEffect(Float3 position)
    : seed_(
          ((std::bit_cast<std::uint32_t>(position[0]) ^ std::bit_cast<std::uint32_t>(position[2])) ^
           0x5A4B5531U) *
              0x9E3779B9U +
          1U),
      position_(position) {
  petals_.reserve(kouenka::kMaxPetals);
}

std::optional<std::string> KouenkaEffect::str_overlay() const { return "firehit"; }

bool KouenkaEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  while (spawned_ < static_cast<float>(kouenka::kMaxPetals) && frames_ > spawned_) {
    const std::uint32_t s = seed_;
    const std::uint32_t s1 = lcg_step(s);
    const std::uint32_t s2 = lcg_step(s1);
    const std::uint32_t s3 = lcg_step(s2);
    seed_ = lcg_step(s3);
    const float theta = 6.2831855F * lcg_unit_full(s1);
    petals_.push_back({seed_ % 3U,
                       spawned_,
                       {position_[0] + 8.0F * std::cos(theta), position_[1],
                        position_[2] + 8.0F * std::sin(theta)},
                       0.3F + 0.45F * lcg_unit_full(s2),
                       0.31428573F + 0.08571428F * lcg_unit_full(s3)});
    spawned_ += 1.0F;
  }
  return frames_ >= kPetalLifeFrames;
}

void KouenkaEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const kouenka::Petal& petal : petals_) {
    const float d = frames_ - petal.born;
    if (d < 0.0F) continue;
    const float life = kPetalLifeFrames - petal.born;
    const float alpha =
        d <= life - 40.0F ? kPetalAlpha : clamp_unit((life - d) / 40.0F) * kPetalAlpha;
    if (!(alpha > 0.0F)) continue;
    SpriteParticle sprite;
    sprite.sprite = "data/sprite/이팩트/sakura01";
    sprite.action = petal.action;
    sprite.frame = common::saturating_cast<std::uint64_t>(std::floor(d));
    sprite.position = {petal.point[0], petal.point[1] - clamp_unit(d / life) * petal.rise,
                       petal.point[2]};
    sprite.scale = petal.scale;
    sprite.color = {1.0F, 1.0F, 1.0F, alpha};
    sprite.blend = DrawBlend::Alpha{};
    list.push(sprite);
  }
}

}  // namespace kelvanor::effects
