// Skinned-model animation: from a parsed model file to the bone matrices
// (the skinning palette) the renderer draws a unit's model with, and the
// model's place on the map.
//
// Owns: the archive paths of a model and its action animations, the skeleton
// ready for posing (`SkeletonPose`), animation clips of B-spline curves per
// bone (`AnimationClip`), curve evaluation, palettes, `Gr2Asset` (one loaded
// model shared by every unit that shows it) and `Gr2ModelInstance` (one
// unit's model).
// Threads: `SkeletonPose::from_model`, `AnimationClip::from_gr2`,
// `bone_type_from_name` and `animation_file_path` run on the model-loading
// thread and make plain values that move to the main thread; everything
// else runs on the main thread. Nothing here locks.
// Failure: none. Indices out of range give none; damaged parent indices
// count as the root, a curve too short for its evaluation as absent, and an
// orientation without a length as absent: the bind pose stands in.
//
// Matrices are single-precision 4 × 4 stored as four columns (x axis, y
// axis, z axis, translation): element (row r, column c) at [c × 4 + r].
// 3 × 3 matrices likewise by columns. Quaternions are x, y, z, w.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/formats/map_coordinates.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::gr2_model {

using Mat4 = std::array<float, 16>;
using Mat3 = std::array<float, 9>;
using Vec3 = std::array<float, 3>;
using Quat = std::array<float, 4>;
using formats::gr2::model::Gr2Curve;

inline constexpr Mat4 kIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr Mat3 kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Action slots of a model: 0 is the model file's own first animation.
inline constexpr std::uint8_t kSlotCount = 5;
inline constexpr std::uint8_t kDeadSlot = 3;

// Whether a class's model name names a skinned model (ends with ".gr2" in
// any case).
[[nodiscard]] bool is_gr2_name(std::string_view name);
// The model's archive path: the name lower-cased in the model folder.
[[nodiscard]] std::string gr2_model_path(std::string_view name);
// The number in a model file name ("..._12.gr2" → 12) that names its action
// files; none for a name without one.
[[nodiscard]] std::optional<std::uint32_t> bone_type_from_name(std::string_view name);
// The archive path of a model's action animation for slots 1 to 4 ("move",
// "attack", "dead", "damage"); none for slot 0 and beyond 4.
[[nodiscard]] std::optional<std::string> animation_file_path(std::uint32_t model_number,
                                                             std::uint8_t slot);

// A bone's rest transform.
struct BindTransform {
  Quat orientation{0, 0, 0, 1};
  Vec3 position{0, 0, 0};
  Mat3 scale_shear = kIdentity3;  // by columns

  // Rotation × scale/shear, then the position; the quaternion is used as it
  // is, not normalised.
  [[nodiscard]] Mat4 matrix() const;

  friend bool operator==(const BindTransform&, const BindTransform&) = default;
};

// The matrix of a position, an orientation and a scale/shear (by columns).
[[nodiscard]] Mat4 local_matrix(const Vec3& position, const Quat& orientation,
                                const Mat3& scale_shear);

// The curve's value at `time`: `dimension` values, or none when it holds
// fewer control values than that (or too few for the span `time` falls in).
// A curve of degree below 2 or with fewer than 3 knots is constant (its
// first control point); otherwise the quadratic B-spline of its span, times
// outside the knots using the outermost span unclamped.
[[nodiscard]] std::optional<std::vector<float>> eval_scalars(const Gr2Curve& curve,
                                                             std::size_t dimension, float time);
[[nodiscard]] Vec3 eval_vec3(const Gr2Curve& curve, float time, const Vec3& fallback);
// Normalised; the fallback also for a value without a (finite) length.
[[nodiscard]] Quat eval_quat(const Gr2Curve& curve, float time, const Quat& fallback);
// Values row by row in the curve, by columns in the result.
[[nodiscard]] Mat3 eval_mat3(const Gr2Curve& curve, float time, const Mat3& fallback);

// The skeleton of a model ready for posing; one entry per bone in each list.
struct SkeletonPose {
  Mat4 root_transform = kIdentity4;
  std::vector<std::string> bone_names;
  std::vector<std::int32_t> parent_indices;  // negative: hangs from the root
  std::vector<BindTransform> bind_transforms;
  std::vector<Mat4> inverse_world_transforms;  // as stored in the file

  SkeletonPose() = default;
  SkeletonPose(const formats::gr2::model::Gr2Skeleton& skeleton, const Mat4& root_transform);

  // The skeleton of the model at `model_index`, with the identity as root;
  // none for an index out of range or a model without a (valid) skeleton.
  [[nodiscard]] static std::optional<SkeletonPose> from_model(
      const formats::gr2::model::Gr2File& file, std::size_t model_index);
  // The model's initial placement: translation × rotation × scale/shear.
  [[nodiscard]] static std::optional<Mat4> initial_placement(
      const formats::gr2::model::Gr2File& file, std::size_t model_index);

  // The palette of the given local transforms (one per bone): each bone's
  // world transform (its parent's, read in list order, times its local)
  // times its inverse world transform.
  [[nodiscard]] std::vector<Mat4> palette(std::span<const Mat4> locals) const;

  friend bool operator==(const SkeletonPose&, const SkeletonPose&) = default;
};

// The animation of one bone.
struct Track {
  std::string name;
  Gr2Curve position;
  Gr2Curve orientation;
  Gr2Curve scale_shear;  // values row by row

  friend bool operator==(const Track&, const Track&) = default;
};

struct AnimationClip {
  std::vector<Track> tracks;
  float duration = 0;  // seconds

  // The clip of the file's animation at `index`, its tracks in track-group
  // order (track-group indices out of range skipped); none for an index out
  // of range.
  [[nodiscard]] static std::optional<AnimationClip> from_gr2(
      const formats::gr2::model::Gr2File& file, std::size_t index);

  // The first track of that bone name (byte for byte), or none.
  [[nodiscard]] const Track* track(std::string_view bone_name) const;

  friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

// One loaded model, shared by every unit that shows it.
struct Gr2Asset {
  std::array<std::optional<AnimationClip>, kSlotCount> clips;  // by action slot
  SkeletonPose skeleton;
  // The parsed model file whose meshes, materials and textures the renderer
  // draws; not read here.
  std::shared_ptr<const formats::gr2::model::Gr2File> model;
};

// One unit's model. The client core sets the slot and its start time when
// the unit's state changes.
class Gr2ModelInstance {
 public:
  Gr2ModelInstance() = default;
  explicit Gr2ModelInstance(std::shared_ptr<const Gr2Asset> asset) : asset(std::move(asset)) {}

  std::shared_ptr<const Gr2Asset> asset;
  std::uint8_t slot = 0;  // 0 to 4
  float slot_start_time = 0;

  // The palette at `time` on the caller's clock, kept in place of the last
  // one; the view lasts until the next call. Allocates nothing once the
  // buffers have their size.
  std::span<const Mat4> pose(float time);
  [[nodiscard]] std::span<const Mat4> palette() const { return palette_; }

 private:
  std::vector<Mat4> palette_;
  // Scratch of the last pose, kept for its capacity.
  std::vector<Mat4> locals_;
  std::vector<Mat4> world_;
};

// The time within a slot's clip of duration `duration`, `elapsed` seconds
// after the slot started: the dead slot stops on its last frame, the others
// loop (a negative elapsed time gives a negative clip time); 0 for a clip
// without a duration.
[[nodiscard]] float clip_time(std::uint8_t slot, float duration, float elapsed);

// Where a model stands: on the centre of cell (x, y), at the ground height
// there (0 without a walkability file or off its grid), turned to direction
// 0-7 and stood up.
[[nodiscard]] Mat4 model_world_transform(float x, float y, const formats::gat::GatFile* gat,
                                         const formats::MapCoordinates& coordinates,
                                         std::uint8_t direction);

}  // namespace kelvanor::game::gr2_model
