// The six planes a view-projection matrix clips to, for skipping geometry
// that cannot reach the screen. The test is conservative: a box is refused
// only when it lies wholly, and by a margin, behind one plane, so a box the
// camera may still see is always kept (some boxes just outside the corners
// of the view are kept too).
//
// Pure values: any thread. Nothing fails; a degenerate matrix gives planes
// that refuse nothing.
#pragma once

#include <kelvanor/renderer/math.hpp>

#include <array>

namespace kelvanor::renderer {

class Frustum {
 public:
  // World units a box may lie behind a plane and still be kept: rounding in
  // the matrix must never drop a box that touches the view.
  static constexpr float kMargin = 1.0F;

  // The planes of the clip volume -w ≤ x, y ≤ w, 0 ≤ z ≤ w of `view_projection`.
  [[nodiscard]] static Frustum from_view_projection(const Mat4& view_projection);

  // False only when the axis-aligned box from `min` to `max` lies more than
  // `kMargin` behind one of the planes.
  [[nodiscard]] bool may_see_box(Vec3 min, Vec3 max) const;

 private:
  // (a, b, c, d) with a unit normal (a, b, c) pointing inward: the signed
  // distance of a point p is a·x + b·y + c·z + d. A plane of a degenerate
  // matrix is all zero and refuses nothing.
  std::array<Vec4, 6> planes_{};
};

}  // namespace kelvanor::renderer
