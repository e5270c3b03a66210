#include <kelvanor/renderer/frustum.hpp>

#include <cmath>

namespace kelvanor::renderer {
namespace {

Vec4 add(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 sub(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

Vec4 unit_plane(Vec4 p) {
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (!(length > 0.0F) || !std::isfinite(length)) return {};
  const float s = 1.0F / length;
  return {p.x * s, p.y * s, p.z * s, p.w * s};
}

}  // namespace

Frustum Frustum::from_view_projection(const Mat4& m) {
  const Vec4 x = m.row(0);
  const Vec4 y = m.row(1);
  const Vec4 z = m.row(2);
  const Vec4 w = m.row(3);
  Frustum out;
  out.planes_ = {unit_plane(add(w, x)), unit_plane(sub(w, x)), unit_plane(add(w, y)),
                 unit_plane(sub(w, y)), unit_plane(z),         unit_plane(sub(w, z))};
  return out;
}

bool Frustum::may_see_box(Vec3 min, Vec3 max) const {
  for (const auto& p : planes_) {
    // The corner furthest along the plane's normal: if even it lies behind
    // the plane, the whole box does.
    const float x = p.x >= 0.0F ? max.x : min.x;
    const float y = p.y >= 0.0F ? max.y : min.y;
    const float z = p.z >= 0.0F ? max.z : min.z;
    if (p.x * x + p.y * y + p.z * z + p.w < -kMargin) return false;
  }
  return true;
}

}  // namespace kelvanor::renderer
