#include "ball_flight.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/fireball.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr std::string_view kFireballSprite = "data/sprite/이팩트/fireball";

struct FireballLaunch {
  float frame;
  Float4 color;
};

constexpr std::array<FireballLaunch, 4> kFireballLaunches{{
    {20.0F, {1.0F, 1.0F, 1.0F, 1.0F}},
    {24.0F, {246.0F / 255.0F, 199.0F / 255.0F, 76.0F / 255.0F, 180.0F / 255.0F}},
    {28.0F, {246.0F / 255.0F, 199.0F / 255.0F, 76.0F / 255.0F, 130.0F / 255.0F}},
    {32.0F, {246.0F / 255.0F, 199.0F / 255.0F, 76.0F / 255.0F, 80.0F / 255.0F}},
}};

// A ball lives at most 20 frames.
constexpr float kFireballMaxAge = 0.33333334F;

Float3 fireball_position(const FireballParticle& p, float age) {
  return {p.start[0] + p.velocity[0] * age, p.start[1] + p.velocity[1] * age,
          p.start[2] + p.velocity[2] * age};
}

// One sprite frame per 50 ms.
std::uint64_t fireball_frame(float seconds) {
  return common::saturating_cast<std::uint64_t>(seconds * 1000.0F / 50.0F);
}

}  // namespace

FireballEffect::FireballEffect(Float3 origin, Float3 target)
    : origin_(origin), target_(target), travels_(horizontal_distance(origin, target) > 3.0F) {
  particles_.reserve(kFireballLaunches.size());
}

bool FireballEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  if (!travels_) return elapsed_ >= 1.0F;

  while (launched_ < kFireballLaunches.size() &&
         elapsed_ >= kFireballLaunches[launched_].frame / 60.0F) {
    // `born` is now, not the scheduled time: a long frame launches late.
    particles_.push_back({kFireballLaunches[launched_].color, elapsed_, origin_,
                          twenty_frame_velocity(origin_, target_)});
    ++launched_;
  }

  std::erase_if(particles_, [this](const FireballParticle& p) {
    const float age = std::fmax(elapsed_ - p.born, 0.0F);
    return !(age < kFireballMaxAge &&
             horizontal_distance(fireball_position(p, age), target_) > 3.0F);
  });

  return launched_ >= kFireballLaunches.size() && particles_.empty();
}

void FireballEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!travels_) {
    const float c = clamp_unit(elapsed_);
    SpriteParticle ball;
    ball.sprite = kFireballSprite;
    ball.frame = fireball_frame(elapsed_);
    ball.color = {1.0F, 1.0F, 1.0F, ball_fade_alpha(elapsed_)};
    ball.blend = DrawBlend::Additive{};
    ball.position = {origin_[0], origin_[1] - 1.5F, origin_[2]};
    ball.scale = (c * 0.6F + 1.0F) * 2.0F;
    list.push(ball);
    return;
  }
  for (const FireballParticle& p : particles_) {
    const float age = std::fmax(elapsed_ - p.born, 0.0F);
    Float3 position = fireball_position(p, age);
    position[1] -= 1.5F;
    SpriteParticle ball;
    // A point behind the ball on the line from the target: the sprite
    // turns along its flight.
    ball.aim = 1;
    for (std::size_t c = 0; c < 3; ++c) ball.aim_target[c] = 2.0F * position[c] - target_[c];
    ball.sprite = kFireballSprite;
    ball.frame = fireball_frame(age);
    ball.color = p.color;
    ball.blend = DrawBlend::Additive{};
    ball.position = position;
    ball.scale = 1.3F;
    list.push(ball);
  }
}

}  // namespace kelvanor::effects
