#include "new_frames.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/sandwind.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace sandwind {

namespace {

constexpr std::uint32_t kSandSalt = 0x5A5AC0DEU;
constexpr std::int32_t kSpawnEnd = 60;  // grains are born on even frames before this
constexpr float kFinishFrame = 180.0F;
constexpr float kGrainAlpha = 128.0F / 255.0F;

}  // namespace

}  // namespace sandwind

SandwindEffect::SandwindEffect(Float3 origin)
    : origin_(origin),
      state_(std::rotl(std::bit_cast<std::uint32_t>(origin[2]), 3) ^
             std::bit_cast<std::uint32_t>(origin[0]) ^ sandwind::kSandSalt) {}

void SandwindEffect::spawn() {
  std::uint32_t x = state_;
  const auto next = [&x] {
    x = lcg_step(x);
    return lcg_unit(x);
  };
  const float theta = (next() * 15.0F + 130.0F) * kDegreesToRadians;
  const float k = next() * 0.3F + 0.26F;
  sandwind::Particle grain;
  grain.x_offset = (next() - 0.5F) * 64.0F - 18.0F;
  grain.z_offset = (next() - 0.5F) * 12.0F;
  grain.y_offset = next() * 5.0F - 24.0F;
  grain.life = next() * 100.0F + 80.0F;
  grain.x_velocity = std::sin(theta) * k;
  grain.z_velocity = -std::cos(theta) * k;
  state_ = x;
  particles_.push_back(grain);
  ++spawned_;
}

bool SandwindEffect::update(const FrameContext& context) {
  const float n = context.dt * 60.0F;
  frames_ += n;
  const std::int32_t whole = common::saturating_cast<std::int32_t>(std::floor(frames_));
  const std::int32_t last_spawn = std::min(whole, sandwind::kSpawnEnd - 1);
  for_each_new_frame(last_frame_, last_spawn, [this](std::int64_t g) {
    if (g % 2 == 0) spawn();
  });
  last_frame_ = whole;
  for (sandwind::Particle& grain : particles_) grain.age += n;
  std::erase_if(particles_, [](const sandwind::Particle& p) { return !(p.age < p.life); });
  return frames_ >= sandwind::kFinishFrame && particles_.empty();
}

void SandwindEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const sandwind::Particle& grain : particles_) {
    const float life = grain.life;
    const float fade_from = life * 2.0F / 3.0F;
    float alpha = sandwind::kGrainAlpha;
    if (!(grain.age < fade_from)) {
      const float t = (grain.age - fade_from) / std::max(life - fade_from, 0.001F);
      alpha = (1.0F - std::clamp(t, 0.0F, 1.0F)) * sandwind::kGrainAlpha;
    }
    if (alpha <= 0.0F) continue;
    Billboard draw;
    draw.uv = kWholeTextureUvs;
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.texture = "sand1.bmp";
    draw.width = 3.0F;
    draw.height = 3.0F;
    draw.position = {origin_[0] + grain.x_offset + grain.x_velocity * grain.age,
                     origin_[1] + grain.y_offset,
                     origin_[2] + grain.z_offset + grain.z_velocity * grain.age};
    draw.rotation = 0.0F;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
