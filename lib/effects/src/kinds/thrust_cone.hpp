// The cone a thrusting strike drives out of its target: laid on its side,
// pointing along a ground heading, pushed `distance` along it, one alpha at
// both edges.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/draw_fields.hpp>

#include <cmath>
#include <string_view>

namespace kelvanor::effects {

struct ThrustCone {
  std::string_view texture;
  Float3 base{};
  float heading = 0.0F;  // radians, atan2(dx, dz)
  float distance = 0.0F;
  float bottom_radius = 0.0F;
  float top_radius = 0.0F;
  float height = 0.0F;
  float alpha = 0.0F;
};

[[nodiscard]] inline Cylinder thrust_cone_draw(const ThrustCone& cone) {
  Cylinder cylinder;
  cylinder.color = {1.0F, 1.0F, 1.0F, cone.alpha};
  cylinder.texture = cone.texture;
  cylinder.position = {cone.base[0] + std::sin(cone.heading) * cone.distance, cone.base[1],
                       cone.base[2] + std::cos(cone.heading) * cone.distance};
  cylinder.bottom_radius = cone.bottom_radius;
  cylinder.top_radius = cone.top_radius;
  cylinder.height = cone.height;
  cylinder.segments = 10;
  cylinder.tilt_x = 1.5707964F;
  cylinder.tilt_z = -cone.heading;
  cylinder.blend = DrawBlend::Alpha{};
  set_cylinder_alphas(cylinder, cone.alpha, cone.alpha);
  return cylinder;
}

}  // namespace kelvanor::effects
