#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/soul_breaker.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace kelvanor::effects {

namespace {

// The generator of both forms, read as whole states modulo a number.
class SoulBreakerDraws {
 public:
  explicit SoulBreakerDraws(std::uint32_t mix) : state_(mix * 0x9E3779B9U + 1U) {}
  std::uint32_t next(std::uint32_t modulus) {
    state_ = lcg_step(state_);
    return state_ % modulus;
  }

 private:
  std::uint32_t state_;
};

}  // namespace

std::unique_ptr<SoulBreakerEffect> SoulBreakerEffect::new_directed(Float3 origin, Float3 target) {
  const float dz = target[2] - origin[2];
  const float dx = target[0] - origin[0];
  const float heading = dz == 0.0F && dx == 0.0F ? 0.0F : std::atan2(dz, dx);
  SoulBreakerDraws draws(std::bit_cast<std::uint32_t>(origin[0]) ^
                         std::bit_cast<std::uint32_t>(target[2]) ^ 0x501B8E43U);
  std::vector<soul_breaker::Streak> streaks;
  streaks.reserve(4);
  for (std::int32_t k = 0; k < 4; ++k) {
    soul_breaker::Streak streak;
    streak.age = -28 + k;
    streak.angle = (static_cast<float>(draws.next(31)) - 15.0F) * kDegreesToRadians + heading;
    streak.position = {origin[0], origin[1] - 10.0F + static_cast<float>(draws.next(5)), origin[2]};
    streaks.push_back(streak);
  }
  return std::unique_ptr<SoulBreakerEffect>(new SoulBreakerEffect(std::move(streaks)));
}

std::unique_ptr<SoulBreakerEffect> SoulBreakerEffect::new_radial(Float3 origin) {
  SoulBreakerDraws draws(std::bit_cast<std::uint32_t>(origin[0]) ^
                         std::bit_cast<std::uint32_t>(origin[2]) ^ 0x9A55C017U);
  std::vector<soul_breaker::Streak> streaks;
  streaks.reserve(32);
  for (int d = 0; d < 8; ++d) {
    const auto g = static_cast<std::int32_t>(draws.next(6));
    for (std::int32_t k = 0; k < 4; ++k) {
      soul_breaker::Streak streak;
      streak.age = -g - 28 + k;
      streak.angle = static_cast<float>(45 * d) * kDegreesToRadians;
      streak.position = {origin[0], origin[1] - 10.0F + static_cast<float>(draws.next(5)),
                         origin[2]};
      streaks.push_back(streak);
    }
  }
  return std::unique_ptr<SoulBreakerEffect>(new SoulBreakerEffect(std::move(streaks)));
}

void SoulBreakerEffect::step() {
  for (soul_breaker::Streak& s : streaks_) {
    if (!s.alive) continue;
    const std::int32_t before = s.age;
    s.age = before == INT32_MAX ? before : before + 1;
    if (before < 0) continue;
    if (s.age >= 2 && s.age <= 10) {
      s.alpha += 10.0F;
      s.speed *= 1.02F;
    } else if (s.age >= 11) {
      s.alpha -= 5.0F;
      s.speed *= 1.04F;
      if (s.alpha <= 0.0F) {
        s.alpha = 0.0F;
        s.alive = false;
      }
    }
    s.position[0] += std::cos(s.angle) * s.speed;
    s.position[2] += std::sin(s.angle) * s.speed;
  }
  std::erase_if(streaks_, [](const soul_breaker::Streak& s) { return !s.alive; });
  steps_ = steps_ == UINT32_MAX ? steps_ : steps_ + 1;
}

bool SoulBreakerEffect::update(const FrameContext& context) {
  const std::uint32_t steps = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < steps; ++i) step();
  return streaks_.empty();
}

void SoulBreakerEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const soul_breaker::Streak& s : streaks_) {
    if (!(s.alpha > 0.0F)) continue;
    Billboard streak;
    streak.uv = kWholeTextureUvs;
    streak.color = {1.0F, 1.0F, 1.0F, std::min(s.alpha / 255.0F, 1.0F)};
    streak.texture = "purpleslash.tga";
    streak.width = 14.0F;
    streak.height = 14.0F;
    streak.position = s.position;
    streak.rotation = 3.1415927F - s.angle;
    streak.blend = DrawBlend::Additive{};
    list.push(streak);
  }
}

std::optional<std::array<std::uint8_t, 3>> SoulBreakerEffect::body_tint() const {
  if (steps_ < 11) return std::array<std::uint8_t, 3>{255, 0, 255};
  return std::nullopt;
}

}  // namespace kelvanor::effects
