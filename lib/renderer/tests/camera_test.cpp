#include <kelvanor/renderer/camera.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace kelvanor::renderer::camera_test {
namespace {

using kelvanor::renderer::Camera;
using kelvanor::renderer::CameraControlFlags;
using kelvanor::renderer::CameraUniform;
using kelvanor::renderer::CameraView;
using kelvanor::renderer::degrees;
using kelvanor::renderer::radians;
using kelvanor::renderer::Vec3;

constexpr float kTolerance = 1e-3F;

TEST(Camera, StartEyeFromDistancePitchAndYaw) {
  const Camera camera;
  // h = 200 cos 55° = 114.7153, y = -200 sin 55° = -163.8304.
  const Vec3 eye = camera.eye();
  EXPECT_NEAR(eye.x, 0.0F, kTolerance);
  EXPECT_NEAR(eye.y, -163.8304F, kTolerance);
  EXPECT_NEAR(eye.z, -114.7153F, kTolerance);
}

TEST(Camera, ProjectionTermsAndUniform) {
  const Camera camera;  // fov 15°, aspect 4:3, near 10, far 5000
  const auto proj = camera.projection_matrix();
  // f = cot 7.5° = 7.595754; r = 5000 / (10 - 5000).
  EXPECT_NEAR(proj.at(0, 0), 5.696816F, 1e-5F);
  EXPECT_NEAR(proj.at(1, 1), 7.595754F, 1e-5F);
  EXPECT_NEAR(proj.at(2, 2), -1.002004F, 1e-6F);
  EXPECT_EQ(proj.at(3, 2), -1.0F);
  EXPECT_NEAR(proj.at(2, 3), -10.02004F, 1e-4F);
  EXPECT_EQ(proj.at(3, 3), 0.0F);

  const auto uniform = CameraUniform::from_camera(camera);
  EXPECT_EQ(uniform.proj, proj);
  EXPECT_EQ(uniform.view, camera.view_matrix());
  EXPECT_EQ(uniform.view_proj, proj * camera.view_matrix());
  EXPECT_NEAR(uniform.eye_pos.y, -163.8304F, kTolerance);
  EXPECT_EQ(uniform.eye_pos.w, 1.0F);
}

// The matrices are kept between calls: every value they depend on, changed
// after a first projection, must show in the next one exactly as in a camera
// that never projected before.
TEST(Camera, MatricesFollowEveryValueTheyDependOn) {
  const std::pair<std::string, std::function<void(Camera&)>> changes[] = {
      {"target",
       [](Camera& c) {
         c.target = {10.0F, -3.0F, 7.0F};
       }},
      {"distance", [](Camera& c) { c.distance = 420.0F; }},
      {"yaw", [](Camera& c) { c.yaw = 1.0F; }},
      {"pitch", [](Camera& c) { c.pitch = 0.5F; }},
      {"fov", [](Camera& c) { c.fov = 0.4F; }},
      {"aspect", [](Camera& c) { c.aspect = 16.0F / 9.0F; }},
      {"near", [](Camera& c) { c.near = 20.0F; }},
      {"far", [](Camera& c) { c.far = 900.0F; }},
      {"shake",
       [](Camera& c) {
         c.shake_offset = {0.0F, 2.0F, 0.0F};
       }},
      {"ground set", [](Camera& c) { c.eye_ground_height = -100.0F; }},
      {"ground lowered", [](Camera& c) { c.eye_ground_height = -120.0F; }},
      {"ground cleared", [](Camera& c) { c.eye_ground_height.reset(); }},
  };
  Camera camera;
  camera.eye_ground_height = -150.0F;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    (void)camera.view_projection();
    change(camera);
    Camera fresh;
    fresh.eye_ground_height = camera.eye_ground_height;
    fresh.target = camera.target;
    fresh.distance = camera.distance;
    fresh.yaw = camera.yaw;
    fresh.pitch = camera.pitch;
    fresh.fov = camera.fov;
    fresh.aspect = camera.aspect;
    fresh.near = camera.near;
    fresh.far = camera.far;
    fresh.shake_offset = camera.shake_offset;
    EXPECT_EQ(camera.view_matrix(), fresh.view_matrix());
    EXPECT_EQ(camera.projection_matrix(), fresh.projection_matrix());
    EXPECT_EQ(camera.view_projection(), fresh.view_projection());
  }
}

TEST(Camera, TargetProjectsToTheScreenCentre) {
  Camera camera;
  camera.target = {120, -15, 340};
  camera.yaw = radians(30);
  const auto p = camera.world_to_screen_with_depth(120, -15, 340, 800, 600);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 400.0F, kTolerance);
  EXPECT_NEAR(p->y, 300.0F, kTolerance);
  EXPECT_NEAR(p->clip_w, 200.0F, kTolerance);  // the distance along the view axis
  EXPECT_GT(p->ndc_depth, 0.0F);
  EXPECT_LT(p->ndc_depth, 1.0F);
  EXPECT_TRUE(camera.is_world_pos_visible(120, -15, 340, 0));
  // 300 × f / 200 pixels per world unit.
  EXPECT_NEAR(camera.perspective_scale(120, -15, 340, 600), 300.0F * 7.595754F / 200.0F, 1e-3F);

  // A point above the target (smaller y) is higher on the screen; the
  // camera's right axis goes right.
  EXPECT_LT(camera.world_to_screen(120, -25, 340, 800, 600)->y, 300.0F);
  const Vec3 right = camera.right_vector();
  const Vec3 r = camera.target + right * 10.0F;
  EXPECT_GT(camera.world_to_screen(r.x, r.y, r.z, 800, 600)->x, 400.0F);

  // The ray through the centre runs from near the eye through the target.
  const auto ray = camera.screen_to_ray(400, 300, 800, 600);
  const Vec3 to_target = camera.target - ray.origin;
  const float along = kelvanor::renderer::dot(to_target, ray.direction);
  EXPECT_NEAR(kelvanor::renderer::length(to_target - ray.direction * along), 0.0F, 1e-2F);
  EXPECT_NEAR(kelvanor::renderer::length(ray.direction), 1.0F, 1e-5F);
}

TEST(Camera, PointBehindTheEye) {
  Camera camera;
  const Vec3 eye = camera.eye();
  const Vec3 behind = eye + (eye - camera.target);
  EXPECT_FALSE(camera.world_to_screen(behind.x, behind.y, behind.z, 800, 600).has_value());
  EXPECT_FALSE(camera.world_to_screen_with_depth(behind.x, behind.y, behind.z, 800, 600));
  EXPECT_FALSE(camera.is_world_pos_visible(behind.x, behind.y, behind.z, 10));
  EXPECT_EQ(camera.perspective_scale(behind.x, behind.y, behind.z, 600), 1.0F);
}

TEST(Camera, EyeStaysAboveTheGround) {
  Camera camera;
  camera.pitch = radians(10);  // eye at y = -200 sin 10° = -34.7
  camera.eye_ground_height = -50.0F;
  EXPECT_EQ(camera.eye().y, -50.0F);
  // The view looks from the lifted eye: its translation follows the eye.
  Camera free_eye = camera;
  free_eye.eye_ground_height.reset();
  EXPECT_NE(camera.view_matrix(), free_eye.view_matrix());
  // A ground below the eye changes nothing.
  camera.eye_ground_height = 0.0F;
  EXPECT_EQ(camera.eye(), free_eye.eye());
}

// Input and easing, each case from a fresh start camera.
TEST(Camera, InputAndEasingCases) {
  struct Case {
    std::string what;
    std::function<void(Camera&)> act;
    std::function<void(const Camera&)> check;
  };
  CameraControlFlags sky;
  sky.sky_view = true;
  CameraControlFlags restricted_shift;
  restricted_shift.restricted = true;
  restricted_shift.shift = true;
  CameraControlFlags restricted;
  restricted.restricted = true;
  CameraControlFlags ctrl;
  ctrl.ctrl = true;
  CameraControlFlags alt_ctrl;
  alt_ctrl.alt = true;
  alt_ctrl.ctrl = true;

  const Case cases[] = {
      {"wheel out to the zoom limit",
       [](Camera& c) {
         c.goal_distance = 1490;
         c.apply_wheel(1, {});
       },
       [](const Camera& c) { EXPECT_FLOAT_EQ(c.goal_distance, 1500); }},
      {"wheel out with sky view passes the limit and raises the pitch",
       [&](Camera& c) {
         c.goal_distance = 1490;
         c.goal_pitch = radians(30);
         c.apply_wheel(1, sky);
       },
       [](const Camera& c) {
         EXPECT_NEAR(c.goal_distance, 1514.3F, 1e-3F);
         EXPECT_FLOAT_EQ(degrees(c.goal_pitch), 50);
       }},
      {"restricted shift drag always ends at 60°",
       [&](Camera& c) {
         c.apply_drag(0, -200, restricted_shift);
         const float first = degrees(c.goal_pitch);
         c.apply_drag(0, 300, restricted_shift);
         EXPECT_FLOAT_EQ(first, 60);
       },
       [](const Camera& c) { EXPECT_FLOAT_EQ(degrees(c.goal_pitch), 60); }},
      {"yaw lock, drag left",
       [&](Camera& c) {
         c.goal_yaw = radians(-45);
         c.apply_drag(-100, 0, restricted);
       },
       [](const Camera& c) { EXPECT_FLOAT_EQ(degrees(c.goal_yaw), -25); }},
      {"yaw lock, drag right",
       [&](Camera& c) {
         c.goal_yaw = radians(-45);
         c.apply_drag(100, 0, restricted);
       },
       [](const Camera& c) { EXPECT_FLOAT_EQ(degrees(c.goal_yaw), -65); }},
      {"ctrl drag zooms past both limits, keeping at least 5",
       [&](Camera& c) {
         c.goal_distance = 1490;
         c.apply_drag(0, -100, ctrl);  // + 50
         EXPECT_FLOAT_EQ(c.goal_distance, 1540);
         c.apply_drag(0, 4000, ctrl);  // - 2000
       },
       [](const Camera& c) { EXPECT_FLOAT_EQ(c.goal_distance, 5); }},
      {"alt drag neither turns nor tilts but still zooms",
       [&](Camera& c) { c.apply_drag(40, -20, alt_ctrl); },
       [](const Camera& c) {
         EXPECT_EQ(c.goal_yaw, 0);
         EXPECT_FLOAT_EQ(degrees(c.goal_pitch), 55);
         EXPECT_FLOAT_EQ(c.goal_distance, 210);
       }},
      {"dt of a second takes four steps",
       [](Camera& c) {
         c.goal_yaw = radians(90);
         c.interpolate(1.0F);
       },
       // Each step moves a tenth of what is left: 90 × (1 - 0.9^4).
       [](const Camera& c) { EXPECT_NEAR(degrees(c.yaw), 90 * (1 - 0.6561F), 1e-3F); }},
      {"a tiny dt still takes one step",
       [](Camera& c) {
         c.goal_yaw = radians(90);
         c.interpolate(0.001F);
       },
       [](const Camera& c) { EXPECT_NEAR(degrees(c.yaw), 9, 1e-4F); }},
      {"350° is eased as -10°",
       [](Camera& c) {
         c.goal_yaw = radians(350);
         c.interpolate(1.0F / 60);
       },
       [](const Camera& c) {
         EXPECT_NEAR(degrees(c.goal_yaw), -10, 1e-4F);
         EXPECT_NEAR(degrees(c.yaw), -1, 1e-4F);
       }},
      {"a distance jump snaps to its goal",
       [](Camera& c) {
         c.goal_distance = 260;
         c.interpolate(1.0F / 60);
       },
       [](const Camera& c) { EXPECT_EQ(c.distance, 260); }},
      {"target eases by a ninth, then a quarter, then whole",
       [](Camera& c) {
         c.goal_target = {90, 4, 0.05F};
         c.interpolate(1.0F / 60);
       },
       [](const Camera& c) {
         EXPECT_FLOAT_EQ(c.target.x, 10);
         EXPECT_FLOAT_EQ(c.target.y, 1);
         EXPECT_FLOAT_EQ(c.target.z, 0.05F);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Camera camera;
    c.act(camera);
    c.check(camera);
  }
}

TEST(Camera, SmallDistanceStepsNeverPassTheGoal) {
  Camera camera;
  camera.goal_distance = 204;
  float previous = camera.distance;
  for (int i = 0; i < 60; ++i) {
    camera.interpolate(1.0F / 60);
    EXPECT_LE(camera.distance, 204.0F);
    EXPECT_GE(camera.distance, previous);
    previous = camera.distance;
  }
  EXPECT_EQ(camera.distance, 204.0F);
}

TEST(Camera, MapEntryClampsTheRememberedView) {
  const CameraView remembered{radians(120), radians(80), 2000};
  Camera outdoor;
  outdoor.target = {5, 6, 7};
  outdoor.on_map_enter(false, remembered);
  EXPECT_FLOAT_EQ(degrees(outdoor.pitch), 65);
  EXPECT_FLOAT_EQ(degrees(outdoor.goal_pitch), 65);
  EXPECT_FLOAT_EQ(outdoor.yaw, radians(120));
  EXPECT_FLOAT_EQ(outdoor.goal_yaw, radians(120));
  EXPECT_EQ(outdoor.distance, 1500);
  EXPECT_EQ(outdoor.goal_distance, 1500);
  EXPECT_EQ(outdoor.target, (Vec3{5, 6, 7}));

  Camera indoor;
  indoor.on_map_enter(true, {radians(120), radians(20), 100});
  EXPECT_FLOAT_EQ(degrees(indoor.pitch), 35);
  EXPECT_FLOAT_EQ(degrees(indoor.yaw), -45);
  EXPECT_FLOAT_EQ(degrees(indoor.goal_yaw), -45);
  EXPECT_EQ(indoor.distance, 150);
}

}  // namespace
}  // namespace kelvanor::renderer::camera_test
