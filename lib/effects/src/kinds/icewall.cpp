#include "ground_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/icewall.hpp"

#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kIceTwoPi = 6.2831855F;
constexpr float kIceSpeed = 10.8F;

}  // namespace

IceWallEffect::IceWallEffect(Float3 position) {
  const auto [x, y, z] = position;
  const std::uint64_t h = position_hash(position);
  for (std::size_t i = 0; i < blades_.size(); ++i) {
    const std::uint64_t k = 7U * i;
    const float t = hash_unit(h, k) * kIceTwoPi;
    const float a = hash_unit(h, k + 1) * 360.0F;
    const float b = hash_unit(h, k + 2) * 6.0F + 87.0F;
    icewall::Blade& blade = blades_[i];
    // The middle blade stands on the spot; the outer two are shifted along z
    // by their own cos(t), in opposite directions.
    blade.position = {x, y, z - std::cos(t) * (static_cast<float>(i) - 1.0F)};
    const float ar = a * kDegreesToRadians;
    const float br = b * kDegreesToRadians;
    blade.velocity = {kIceSpeed * (std::sin(ar) * std::cos(br)), kIceSpeed * -std::sin(br),
                      kIceSpeed * (std::cos(br) * std::cos(ar))};
    blade.horn_heading = a;
    blade.horn_elevation = b;
  }
}

bool IceWallEffect::update(const FrameContext& context) {
  const float move = blade_move_time(elapsed_, context.dt, icewall::kRiseSeconds);
  if (move != 0.0F) {
    for (icewall::Blade& blade : blades_) move_blade(blade.position, blade.velocity, move);
  }
  elapsed_ += context.dt;
  return false;
}

void IceWallEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const icewall::Blade& blade : blades_) {
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, 200.0F / 255.0F};
    horn.texture = "ice.tga";
    horn.position = blade.position;
    horn.half_width = 1.4F;
    horn.height = 16.0F;
    horn.elevation_degrees = blade.horn_elevation;
    horn.heading_degrees = blade.horn_heading;
    horn.blend = DrawBlend::Additive{};
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
