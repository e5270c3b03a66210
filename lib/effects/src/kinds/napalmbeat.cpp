#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/napalmbeat.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kNapalmPuffLife = 30.0F;  // frames
constexpr float kNapalmBeatEnd = 44.0F;   // frames: the last puff has faded

}  // namespace

std::vector<napalmbeat::Particle> napalmbeat::make_particles(std::uint32_t& seed,
                                                             std::uint32_t first,
                                                             std::uint32_t end) {
  std::vector<Particle> particles;
  particles.reserve(end > first ? end - first : 0U);
  for (std::uint32_t i = first; i < end; ++i) {
    const std::uint32_t s1 = lcg_step(seed);
    const std::uint32_t s2 = lcg_step(s1);
    const std::uint32_t s3 = lcg_step(s2);
    const float theta = 6.2831855F * lcg_unit(s1);
    const float r = 1.0F + 4.0F * lcg_unit(s2);
    particles.push_back(Particle{static_cast<float>(i), r * std::sin(theta), r * std::cos(theta),
                                 2.0F + 3.0F * lcg_unit(s3)});
    seed = s3;
  }
  return particles;
}

NapalmBeatEffect::NapalmBeatEffect(Float3 position) : position_(position) {
  std::uint32_t seed = position_seed(position[0], position[2], 0U);
  particles_ = napalmbeat::make_particles(seed, 0, 15);
}

bool NapalmBeatEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= kNapalmBeatEnd;
}

void NapalmBeatEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const napalmbeat::Particle& p : particles_) {
    const float f = frames_ - p.start_frame;
    if (!(f >= 0.0F && f < kNapalmPuffLife)) continue;
    // The eight pictures play over 15 frames; the last one holds.
    const auto image =
        std::min(static_cast<std::size_t>(std::floor(f * 2.0F * 8.0F / kNapalmPuffLife)),
                 napalmbeat::kExplosionTextures.size() - 1);
    float alpha = 1.0F;
    if (f < 10.0F) {
      alpha = f / 10.0F;
    } else if (f >= 20.0F) {
      alpha = (f - 20.0F) / -10.0F + 1.0F;
    }
    list.push(whole_texture_square<Billboard>(
        napalmbeat::kExplosionTextures[image],
        Float3{position_[0] + p.offset_x, position_[1] - 2.0F, position_[2] + p.offset_z}, p.size,
        {1.0F, 1.0F, 1.0F, std::clamp(alpha, 0.0F, 1.0F)}, DrawBlend::Additive{}));
  }
}

}  // namespace kelvanor::effects
