#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/status_up.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr StatusUpParams kIncAgilityUp{"agi_up.bmp",       -0.69F, -0.2F,      0.0F, 0.0F,
                                       {1.0F, 1.0F, 1.0F}, 5.0F,   -0.073875F, 0.0F, 0x06669266U};
constexpr StatusUpParams kIncAgiDexUp{"dex_agi_up.bmp",    -0.69F, -0.2F,      0.0F, 0.0F,
                                      {0.85F, 0.7F, 1.0F}, 5.0F,   -0.073875F, 0.0F, 0x06669266U};
constexpr StatusUpParams kDecAgilityDown{"slow.bmp",         0.0F, 0.0F,      0.015F, -20.0F,
                                         {1.0F, 1.0F, 1.0F}, 2.5F, 0.061875F, -10.0F, 0x9E3779B9U};

// 200/255 of full opacity.
constexpr float kStatusUpPeak = 0.78431374F;
constexpr float kStatusUpLastSpawnFrame = 100.0F;
constexpr float kStatusUpStreakLife = 50.0F;

}  // namespace

const StatusUpParams* status_up_params(EffectId id) {
  switch (id) {
    case EffectId::Incagility:
      return &kIncAgilityUp;
    case EffectId::Incagidex:
      return &kIncAgiDexUp;
    case EffectId::Decagility:
      return &kDecAgilityDown;
    default:
      return nullptr;
  }
}

StatusUpEffect::StatusUpEffect(Float3 origin, const StatusUpParams& params)
    : params_(params),
      position_(origin),
      rng_(position_seed(origin[0], origin[2], params.seed_constant)) {}

bool StatusUpEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  if (elapsed_ <= kStatusUpLastSpawnFrame) {
    spawn_frames(last_frame_, elapsed_, 100, [this](std::int32_t g) {
      if (g % 2 != 0) return;
      const std::uint32_t s = rng_;
      rng_ = lcg_step4(s);
      const float a = lcg_unit(lcg_step(s)) * 360.0F * kDegreesToRadians;
      const float r = 2.0F + 7.0F * lcg_unit(lcg_step2(s));
      status_up::Particle p;
      p.origin = position_;
      p.dx = r * std::sin(a);
      p.dy = params_.y0;
      p.dz = r * std::cos(a);
      p.vy = params_.vy_min + (params_.vy_max - params_.vy_min) * lcg_unit(rng_);
      p.size = 6.0F + 11.8F * lcg_unit(lcg_step3(s));
      p.age = 0.0F;
      particles_.push_back(p);
    });
  }
  for (status_up::Particle& p : particles_) {
    p.vy += params_.gravity * f;
    p.dy += p.vy * f;
    p.age += f;
  }
  std::erase_if(particles_,
                [](const status_up::Particle& p) { return p.age >= kStatusUpStreakLife; });
  return elapsed_ >= 150.0F && particles_.empty();
}

void StatusUpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const status_up::Particle& p : particles_) {
    const float fade =
        p.age < 30.0F ? 1.0F : std::clamp(1.0F - (p.age - 30.0F) / 20.0F, 0.0F, 1.0F);
    const float alpha = std::clamp(p.age / 20.0F, 0.0F, 1.0F) * kStatusUpPeak * fade;
    if (!(alpha > 0.0F)) continue;
    Billboard draw;
    draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    draw.color = {params_.color[0], params_.color[1], params_.color[2], alpha};
    draw.texture = "ac_center2.tga";
    draw.width = 0.36F;
    draw.height = p.size;
    draw.position = {p.origin[0] + p.dx, p.origin[1] + p.dy, p.origin[2] + p.dz};
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
  if (!(elapsed_ <= kStatusUpLastSpawnFrame)) return;
  const float fade =
      elapsed_ < 85.0F ? 1.0F : std::clamp(1.0F - (elapsed_ - 85.0F) / 15.0F, 0.0F, 1.0F);
  const float alpha = std::clamp(elapsed_ / 15.0F, 0.0F, 1.0F) * kStatusUpPeak * fade;
  if (!(alpha > 0.0F)) return;
  BillboardOnTop label;
  label.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
  label.color = {1.0F, 1.0F, 1.0F, alpha};
  label.texture = params_.icon;
  label.width = 10.0F;
  label.height = params_.icon_height;
  label.position = {position_[0], position_[1] + params_.icon_y0 + elapsed_ * params_.icon_speed,
                    position_[2]};
  label.blend = DrawBlend::Alpha{};
  list.push(label);
}

void StatusUpEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  for (status_up::Particle& p : particles_) p.origin = position;
}

}  // namespace kelvanor::effects
