#include "kinds/firepillaron.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <array>

namespace kelvanor::effects {

namespace firepillaron {

namespace {

struct Layer {
  float bottom_radius;
  float top_radius;
  float height;
  float alpha;
};

constexpr std::array<Layer, 3> kLayers{{
    {2.5F, 4.0F, 27.5F, 240.0F / 255.0F},
    {3.5F, 5.0F, 15.5F, 233.0F / 255.0F},
    {4.5F, 6.0F, 7.5F, 226.0F / 255.0F},
}};

constexpr float kTurn = 3.0F;  // degrees per frame

}  // namespace

}  // namespace firepillaron

void FirePillarOnEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const firepillaron::Layer& layer : firepillaron::kLayers) {
    Cylinder pillar;
    pillar.color = {1.0F, 0.72F, 0.68F, 0.0F};
    set_cylinder_alphas(pillar, layer.alpha, layer.alpha);
    pillar.texture = "magic_red.tga";
    pillar.u_offset = 0.0F;
    pillar.v_offset = 0.0F;
    pillar.position = position_;
    pillar.bottom_radius = layer.bottom_radius;
    pillar.top_radius = layer.top_radius;
    pillar.height = layer.height;
    pillar.segments = 24;
    pillar.start_angle = firepillaron::kTurn * frames_ * kDegreesToRadians;
    pillar.tilt_x = 0.0F;
    pillar.tilt_z = 0.0F;
    pillar.blend = DrawBlend::Additive{};
    list.push(pillar);
  }
}

}  // namespace kelvanor::effects
