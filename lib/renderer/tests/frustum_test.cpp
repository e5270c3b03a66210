#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/frustum.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::renderer::frustum_test {
namespace {

using kelvanor::renderer::Camera;
using kelvanor::renderer::Frustum;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::Vec3;

// Clip coordinates of one hundredth of the world's: the view is the box
// -100 ≤ x, y ≤ 100, 0 ≤ z ≤ 100 in world units, so the margin of one unit
// can be probed exactly.
Mat4 hundredth() {
  Mat4 m = Mat4::identity();
  m.m[0] = m.m[5] = m.m[10] = 0.01F;
  return m;
}

TEST(Frustum, RefusesOnlyBoxesWhollyBeyondAPlaneByTheMargin) {
  const auto view = Frustum::from_view_projection(hundredth());
  struct Case {
    std::string what;
    Vec3 min;
    Vec3 max;
    bool kept;
  };
  const std::vector<Case> cases{
      {"inside", {-10, -10, 10}, {10, 10, 20}, true},
      {"round the whole view", {-500, -500, -500}, {500, 500, 500}, true},
      {"touching the right side from inside", {90, 0, 10}, {99.5F, 1, 11}, true},
      {"just beyond the right side, within the margin", {100.5F, 0, 10}, {120, 1, 11}, true},
      {"beyond the right side", {101.5F, 0, 10}, {120, 1, 11}, false},
      {"beyond the left side", {-120, 0, 10}, {-101.5F, 1, 11}, false},
      {"just beyond the left side, within the margin", {-120, 0, 10}, {-100.5F, 1, 11}, true},
      {"beyond the top", {0, 101.5F, 10}, {1, 120, 11}, false},
      {"beyond the bottom", {0, -120, 10}, {1, -101.5F, 11}, false},
      {"behind the near plane", {0, 0, -20}, {1, 1, -1.5F}, false},
      {"reaching the near plane", {0, 0, -20}, {1, 1, 0}, true},
      {"beyond the far plane", {0, 0, 101.5F}, {1, 1, 120}, false},
      {"beyond a corner but not beyond any one plane", {100.5F, 100.5F, 10}, {120, 120, 11}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(view.may_see_box(c.min, c.max), c.kept) << c.what;
}

TEST(Frustum, CameraSeesItsTargetButNothingBehindTheEye) {
  const Camera camera;  // looking at the origin
  const auto view = Frustum::from_view_projection(camera.view_projection());
  EXPECT_TRUE(view.may_see_box({-1, -1, -1}, {1, 1, 1}));
  const Vec3 eye = camera.eye();
  const Vec3 behind = eye + (eye - camera.target);
  EXPECT_FALSE(view.may_see_box(behind - Vec3{5, 5, 5}, behind + Vec3{5, 5, 5}));
}

TEST(Frustum, DegenerateMatrixRefusesNothing) {
  for (const Mat4& m : {Mat4{}, Mat4{{NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN,
                                      NAN, NAN, NAN, NAN}}}) {
    const auto view = Frustum::from_view_projection(m);
    EXPECT_TRUE(view.may_see_box({1e6F, 1e6F, 1e6F}, {2e6F, 2e6F, 2e6F}));
  }
}

}  // namespace
}  // namespace kelvanor::renderer::frustum_test
