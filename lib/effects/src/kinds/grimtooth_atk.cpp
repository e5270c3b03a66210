#include "ground_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/grimtooth_atk.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

struct StoneBladeStart {
  float dx = 0.0F;
  float dz = 0.0F;
  float angle = 0.0F;  // degrees
};

constexpr std::array<StoneBladeStart, 3> kStoneBlades{{
    {0.0F, -3.0F, 0.0F},
    {3.0F, 1.5F, 240.0F},
    {-3.0F, 1.5F, 120.0F},
}};
constexpr float kStoneLean = 0.34202015F;  // sin 20°
constexpr float kStoneSpeed = 12.6F;
constexpr float kStoneRise = -11.840126F;
constexpr float kStoneEnd = 2.5F;  // seconds
constexpr float kStoneFadeStart = 2.1666667F;
constexpr float kStoneFadeSeconds = 0.33333325F;

}  // namespace

GrimToothAtkEffect::GrimToothAtkEffect(Float3 position) {
  const auto [x, y, z] = position;
  for (std::size_t i = 0; i < blades_.size(); ++i) {
    const StoneBladeStart& start = kStoneBlades[i];
    const float a = start.angle * kDegreesToRadians;
    blades_[i].position = {x + start.dx, y, z + start.dz};
    blades_[i].velocity = {std::sin(a) * kStoneLean * kStoneSpeed, kStoneRise,
                           std::cos(a) * kStoneLean * kStoneSpeed};
    blades_[i].angle = start.angle;
  }
}

bool GrimToothAtkEffect::update(const FrameContext& context) {
  const float move = blade_move_time(elapsed_, context.dt, grimtooth_atk::kRiseSeconds);
  if (move != 0.0F) {
    for (grimtooth_atk::Blade& blade : blades_) move_blade(blade.position, blade.velocity, move);
  }
  elapsed_ += context.dt;
  return elapsed_ >= kStoneEnd;
}

float GrimToothAtkEffect::fade() const noexcept {
  if (elapsed_ <= kStoneFadeStart) return 1.0F;
  return 1.0F - std::clamp((elapsed_ - kStoneFadeStart) / kStoneFadeSeconds, 0.0F, 1.0F);
}

void GrimToothAtkEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float a = fade();
  for (const grimtooth_atk::Blade& blade : blades_) {
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, a};
    horn.texture = "stone.bmp";
    horn.position = blade.position;
    horn.half_width = 0.7F;
    horn.height = 15.0F;
    horn.elevation_degrees = 70.0F;
    horn.heading_degrees = blade.angle;
    horn.blend = DrawBlend::Alpha{};
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
