// The orbit camera of the world view: a target point seen from a distance,
// turned by a yaw about the vertical axis and raised by a pitch, through a
// narrow perspective. Input moves goal values; `interpolate` eases the
// current values towards them once per frame; everything that projects reads
// the current values.
//
// World y grows downward (ground heights), so "up" is -y and a positive
// pitch puts the eye above the target. Angles are radians.
//
// Threads: main thread (plain value; the matrices are kept between calls).
// Failure: nothing fails; a point behind the eye has no screen position.
#pragma once

#include <kelvanor/renderer/math.hpp>

#include <array>
#include <optional>

namespace kelvanor::renderer {

// The seven switches handed with every drag and wheel step.
struct CameraControlFlags {
  bool restricted = false;   // indoor maps: narrow zoom, pitch band and yaw lock
  bool gm_account = false;   // exempt from the yaw lock
  bool shift = false;        // drag and wheel change the pitch
  bool ctrl = false;         // drag also zooms; lower pitch band near the ground
  bool alt = false;          // drag neither turns nor tilts
  bool sky_view = false;     // zoom out to three times the limit, pitch at least 50°
  bool free_camera = false;  // no pitch band, no yaw lock, no upper wheel limit
};

// The yaw, pitch and distance a session remembers per kind of map.
struct CameraView {
  float yaw = 0.0F;
  float pitch = 0.0F;
  float distance = 0.0F;
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

struct ScreenPoint {
  float x = 0.0F;
  float y = 0.0F;
};

struct ScreenPointWithDepth {
  float x = 0.0F;
  float y = 0.0F;
  float ndc_depth = 0.0F;
  float clip_w = 0.0F;
};

class Camera {
 public:
  // The ground height under the eye; the eye's y never exceeds it.
  std::optional<float> eye_ground_height;
  Vec3 target;
  float distance = 200.0F;
  float yaw = 0.0F;
  float pitch = radians(55.0F);
  Vec3 goal_target;
  float goal_distance = 200.0F;
  float goal_yaw = 0.0F;
  float goal_pitch = radians(55.0F);
  float fov = radians(15.0F);  // vertical
  float aspect = 4.0F / 3.0F;
  float near = 10.0F;
  float far = 5000.0F;
  // Added to eye and target for the view matrix only (camera shake).
  Vec3 shake_offset;

  void apply_drag(float dx, float dy, const CameraControlFlags& flags);
  // Positive notches move the camera away.
  void apply_wheel(float notches, const CameraControlFlags& flags);
  void interpolate(float dt);
  void on_map_enter(bool restricted, const CameraView& remembered);

  [[nodiscard]] Vec3 eye() const;
  [[nodiscard]] Mat4 view_matrix() const;
  [[nodiscard]] Mat4 projection_matrix() const;
  // Projection × view.
  [[nodiscard]] Mat4 view_projection() const;
  // The camera's right axis in world space: the view matrix's first row.
  [[nodiscard]] Vec3 right_vector() const;

  // Width and height are whatever screen size the caller works in; screen y
  // grows downward.
  [[nodiscard]] Ray screen_to_ray(float x, float y, float width, float height) const;
  [[nodiscard]] std::optional<ScreenPoint> world_to_screen(float x, float y, float z, float width,
                                                           float height) const;
  [[nodiscard]] std::optional<ScreenPointWithDepth> world_to_screen_with_depth(float x, float y,
                                                                               float z, float width,
                                                                               float height) const;
  // Screen pixels per world unit at the point; 1.0 behind the eye.
  [[nodiscard]] float perspective_scale(float x, float y, float z, float height) const;
  [[nodiscard]] bool is_world_pos_visible(float x, float y, float z, float margin) const;

 private:
  // Every sprite, name plate and model projects through the same matrices
  // many times a frame; they are made again only when a value they depend on
  // changed (compared bit for bit, so a NaN input is never mistaken for equal
  // and simply makes them again each time).
  using MatrixInputs = std::array<float, 15>;
  struct Matrices {
    MatrixInputs inputs{};
    bool valid = false;
    Mat4 view;
    Mat4 proj;
    Mat4 view_proj;
  };
  [[nodiscard]] MatrixInputs matrix_inputs() const;
  [[nodiscard]] const Matrices& matrices() const;
  mutable Matrices matrices_;
};

// A world point through a view-projection matrix to the screen (y
// downward) with its normalised depth and clip w; none when the clip w is
// not positive. What `Camera::world_to_screen_with_depth` does with the
// camera's matrix, for callers that project many points with one matrix.
[[nodiscard]] std::optional<ScreenPointWithDepth> project_to_screen(const Mat4& view_projection,
                                                                    Vec3 point, float width,
                                                                    float height);
// The same for a point already in clip coordinates (inline: frames
// project thousands of points).
[[nodiscard]] inline std::optional<ScreenPointWithDepth> clip_to_screen(Vec4 clip, float width,
                                                                        float height) {
  if (!(clip.w > 0.0F)) return std::nullopt;
  const float ndc_x = clip.x / clip.w;
  const float ndc_y = clip.y / clip.w;
  return ScreenPointWithDepth{(ndc_x + 1.0F) * 0.5F * width, (1.0F - ndc_y) * 0.5F * height,
                              clip.z / clip.w, clip.w};
}

// The camera as the shaders read it (208 bytes, std140).
struct CameraUniform {
  Mat4 view_proj;
  Mat4 view;
  Mat4 proj;
  Vec4 eye_pos;  // without the shake offset, w = 1

  [[nodiscard]] static CameraUniform from_camera(const Camera& camera);
};
static_assert(sizeof(CameraUniform) == 208);

}  // namespace kelvanor::renderer
