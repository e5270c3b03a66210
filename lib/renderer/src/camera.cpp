#include <kelvanor/renderer/camera.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvanor::renderer {
namespace {

constexpr Vec3 kUp{0.0F, -1.0F, 0.0F};
constexpr float kStepSeconds = 1.0F / 60.0F;
constexpr int kMaxSteps = 4;

struct ZoomLimits {
  float min;
  float max;
};

ZoomLimits zoom_limits(bool restricted) {
  return restricted ? ZoomLimits{150.0F, 300.0F} : ZoomLimits{50.0F, 1500.0F};
}

// Into (-180, 180].
float wrap_degrees(float d) {
  float w = std::fmod(d, 360.0F);
  if (w <= -180.0F) {
    w += 360.0F;
  } else if (w > 180.0F) {
    w -= 360.0F;
  }
  return w;
}

// The pitch band of drag and wheel, in degrees. The lower bound wins when the
// band is empty (restricted camera without ctrl).
float pitch_band(float pitch_degrees, const CameraControlFlags& flags, float goal_distance) {
  const float e = flags.restricted ? 10.0F : 20.0F;
  const float upper = 45.0F + e;
  const float lower = ((flags.ctrl && goal_distance <= 1500.0F) ? 45.0F : 70.0F) - e;
  return std::max(std::min(pitch_degrees, upper), lower);
}

// Large differences move by a fraction, middling ones by a quarter, and the
// smallest are taken whole so that the value settles on its goal.
float ease(float difference, float large, float large_divisor, float small) {
  const float magnitude = std::fabs(difference);
  if (magnitude > large) return difference / large_divisor;
  if (magnitude > small) return difference * 0.25F;
  return difference;
}

}  // namespace

void Camera::apply_drag(float dx, float dy, const CameraControlFlags& flags) {
  if (!flags.alt) {
    if (!flags.shift) {
      goal_yaw -= radians(dx);
      if (flags.restricted && !flags.gm_account && !flags.free_camera) {
        goal_yaw = std::clamp(goal_yaw, radians(-65.0F), radians(-25.0F));
      }
    } else {
      float pitch_degrees = degrees(goal_pitch) + 0.5F * dy;
      if (!flags.free_camera) pitch_degrees = pitch_band(pitch_degrees, flags, goal_distance);
      goal_pitch = radians(pitch_degrees);
    }
  }
  if (flags.ctrl) {
    const float d = goal_distance - 0.5F * dy;
    if (flags.sky_view) {
      const auto limits = zoom_limits(flags.restricted);
      goal_distance = std::clamp(d, limits.min, 3.0F * limits.max);
      if (goal_distance > limits.max) goal_pitch = std::max(goal_pitch, radians(50.0F));
    } else {
      goal_distance = std::max(d, 5.0F);
    }
  }
}

void Camera::apply_wheel(float notches, const CameraControlFlags& flags) {
  if (flags.shift) {
    float pitch_degrees = degrees(goal_pitch) - 5.0F * notches;
    if (!flags.free_camera) pitch_degrees = pitch_band(pitch_degrees, flags, goal_distance);
    goal_pitch = radians(pitch_degrees);
    return;
  }
  const float d = goal_distance + 24.3F * notches;
  const auto limits = zoom_limits(flags.restricted);
  if (flags.sky_view) {
    goal_distance = std::clamp(d, limits.min, 3.0F * limits.max);
    if (goal_distance > limits.max) goal_pitch = std::max(goal_pitch, radians(50.0F));
  } else if (flags.ctrl || flags.free_camera) {
    goal_distance = std::max(d, 5.0F);
  } else {
    goal_distance = std::clamp(d, limits.min, limits.max);
  }
}

void Camera::interpolate(float dt) {
  int steps = 1;
  if (dt > 0.0F) {
    // Capped before rounding, so a huge or infinite dt cannot overflow.
    const float ratio = std::min(dt / kStepSeconds, static_cast<float>(kMaxSteps));
    steps = std::clamp(static_cast<int>(std::lround(ratio)), 1, kMaxSteps);
  }
  for (int i = 0; i < steps; ++i) {
    const float goal_yaw_degrees = wrap_degrees(degrees(goal_yaw));
    goal_yaw = radians(goal_yaw_degrees);
    const float yaw_degrees = degrees(yaw);
    const float yaw_difference = wrap_degrees(goal_yaw_degrees - yaw_degrees);
    yaw = radians(wrap_degrees(yaw_degrees + ease(yaw_difference, 5.5F, 10.0F, 0.06F)));

    const float pitch_degrees = degrees(pitch);
    pitch = radians(pitch_degrees + ease(degrees(goal_pitch) - pitch_degrees, 5.5F, 10.0F, 0.06F));

    target.x += ease(goal_target.x - target.x, 5.0F, 9.0F, 0.08F);
    target.y += ease(goal_target.y - target.y, 5.0F, 9.0F, 0.08F);
    target.z += ease(goal_target.z - target.z, 5.0F, 9.0F, 0.08F);

    // A jump snaps to the goal; a small difference eases by a quarter, like
    // the target, so the distance never passes its goal.
    const float d = goal_distance - distance;
    const float magnitude = std::fabs(d);
    if (magnitude > 5.0F || magnitude <= 0.04F) {
      distance = goal_distance;
    } else {
      distance += d * 0.25F;
    }
  }
}

void Camera::on_map_enter(bool restricted, const CameraView& remembered) {
  const float e = restricted ? 10.0F : 20.0F;
  const auto limits = zoom_limits(restricted);
  pitch = goal_pitch = std::clamp(remembered.pitch, radians(45.0F - e), radians(45.0F + e));
  yaw = goal_yaw = restricted ? radians(-45.0F) : remembered.yaw;
  distance = goal_distance = std::clamp(remembered.distance, limits.min, limits.max);
}

Vec3 Camera::eye() const {
  const float h = distance * std::cos(pitch);
  Vec3 e{target.x + h * std::sin(yaw), target.y - distance * std::sin(pitch),
         target.z - h * std::cos(yaw)};
  if (eye_ground_height && e.y > *eye_ground_height) e.y = *eye_ground_height;
  return e;
}

Camera::MatrixInputs Camera::matrix_inputs() const {
  return {target.x,
          target.y,
          target.z,
          distance,
          yaw,
          pitch,
          fov,
          aspect,
          near,
          far,
          shake_offset.x,
          shake_offset.y,
          shake_offset.z,
          eye_ground_height ? 1.0F : 0.0F,
          eye_ground_height.value_or(0.0F)};
}

const Camera::Matrices& Camera::matrices() const {
  const MatrixInputs inputs = matrix_inputs();
  if (!matrices_.valid ||
      std::memcmp(inputs.data(), matrices_.inputs.data(), sizeof(MatrixInputs)) != 0) {
    matrices_.inputs = inputs;
    matrices_.view = look_at_rh(eye() + shake_offset, target + shake_offset, kUp);
    matrices_.proj = perspective_rh(fov, aspect, near, far);
    matrices_.view_proj = matrices_.proj * matrices_.view;
    matrices_.valid = true;
  }
  return matrices_;
}

Mat4 Camera::view_matrix() const { return matrices().view; }

Mat4 Camera::projection_matrix() const { return matrices().proj; }

Mat4 Camera::view_projection() const { return matrices().view_proj; }

Vec3 Camera::right_vector() const {
  const Vec4 r = view_matrix().row(0);
  return {r.x, r.y, r.z};
}

Ray Camera::screen_to_ray(float x, float y, float width, float height) const {
  const float ndc_x = 2.0F * x / width - 1.0F;
  const float ndc_y = 1.0F - 2.0F * y / height;
  const Mat4 inv = inverse(view_projection());
  const Vec4 o = inv * Vec4{ndc_x, ndc_y, -1.0F, 1.0F};
  const Vec4 f = inv * Vec4{ndc_x, ndc_y, 1.0F, 1.0F};
  const Vec3 origin{o.x / o.w, o.y / o.w, o.z / o.w};
  const Vec3 far_point{f.x / f.w, f.y / f.w, f.z / f.w};
  return {origin, normalize(far_point - origin)};
}

std::optional<ScreenPointWithDepth> Camera::world_to_screen_with_depth(float x, float y, float z,
                                                                       float width,
                                                                       float height) const {
  return project_to_screen(view_projection(), {x, y, z}, width, height);
}

std::optional<ScreenPointWithDepth> project_to_screen(const Mat4& view_projection, Vec3 point,
                                                      float width, float height) {
  return clip_to_screen(view_projection * Vec4{point.x, point.y, point.z, 1.0F}, width, height);
}

std::optional<ScreenPoint> Camera::world_to_screen(float x, float y, float z, float width,
                                                   float height) const {
  const auto p = world_to_screen_with_depth(x, y, z, width, height);
  if (!p) return std::nullopt;
  return ScreenPoint{p->x, p->y};
}

float Camera::perspective_scale(float x, float y, float z, float height) const {
  const float depth = -(view_matrix() * Vec4{x, y, z, 1.0F}).z;
  if (!(depth > 0.0F)) return 1.0F;
  const float f = 1.0F / std::tan(0.5F * fov);
  return height / 2.0F * f / depth;
}

bool Camera::is_world_pos_visible(float x, float y, float z, float margin) const {
  const Vec4 clip = view_projection() * Vec4{x, y, z, 1.0F};
  if (!(clip.w > 0.0F)) return false;
  const float ndc_x = clip.x / clip.w;
  const float ndc_y = clip.y / clip.w;
  const float ndc_z = clip.z / clip.w;
  return std::fabs(ndc_x) <= 1.0F + margin && std::fabs(ndc_y) <= 1.0F + margin && ndc_z >= 0.0F &&
         ndc_z <= 1.0F;
}

CameraUniform CameraUniform::from_camera(const Camera& camera) {
  const Mat4 view = camera.view_matrix();
  const Mat4 proj = camera.projection_matrix();
  const Vec3 eye = camera.eye();
  return CameraUniform{proj * view, view, proj, {eye.x, eye.y, eye.z, 1.0F}};
}

}  // namespace kelvanor::renderer
