#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/resources/paths.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvanor::game::gr2_model {
namespace {

using formats::gr2::model::Gr2File;

constexpr std::string_view kModelSuffix = ".gr2";
constexpr std::string_view kSlotWords[kSlotCount] = {"", "move", "attack", "dead", "damage"};
// Knot spans shorter than this have no ratio of their own.
constexpr float kMinKnotSpan = 1e-12f;
// The dead slot holds just before its clip's end.
constexpr float kLastFrameMargin = 0.0001f;
constexpr std::size_t kMaxDimension = 9;

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (auto& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Element (row, column) of a 4 × 4 by columns.
constexpr std::size_t at(std::size_t row, std::size_t column) { return column * 4 + row; }

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 out{};
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t r = 0; r < 4; ++r) {
      out[at(r, c)] = a[at(r, 0)] * b[at(0, c)] + a[at(r, 1)] * b[at(1, c)] +
                      a[at(r, 2)] * b[at(2, c)] + a[at(r, 3)] * b[at(3, c)];
    }
  }
  return out;
}

Mat3 transposed(const std::array<float, 9>& m) {
  return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

// The first index whose knot is greater than `time`, by halving; defined
// for any knot list (damaged files need not be sorted).
std::size_t knots_at_or_below(const std::vector<float>& knots, float time) {
  std::size_t low = 0;
  std::size_t high = knots.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (knots[mid] > time) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

float ratio(float numerator, float denominator) {
  return std::abs(denominator) < kMinKnotSpan ? 0.0f : numerator / denominator;
}

// Writes the curve's `dimension` values at `time` to `out`; false when the
// curve cannot give them.
bool eval_into(const Gr2Curve& curve, std::size_t dimension, float time, float* out) {
  const auto& k = curve.knots;
  const auto& p = curve.controls;
  if (p.size() < dimension) return false;
  const std::size_t n = k.size();
  if (curve.degree < 2 || n < 3) {
    std::copy_n(p.begin(), dimension, out);
    return true;
  }
  const std::size_t c = knots_at_or_below(k, time);
  const std::size_t f = c < 2 ? 2 : std::min(c, n - 1);
  const std::size_t i0 = f - 2;
  const std::size_t i1 = f - 1;
  const std::size_t i2 = f;
  const std::size_t i3 = std::min(f + 1, n - 1);
  if (p.size() / dimension < f + 1) return false;
  const float a0 = ratio(time - k[i0], k[i2] - k[i0]);
  const float a1 = ratio(time - k[i1], k[i3] - k[i1]);
  const float b = ratio(time - k[i1], k[i2] - k[i1]);
  for (std::size_t j = 0; j < dimension; ++j) {
    const float p0 = p[i0 * dimension + j];
    const float p1 = p[i1 * dimension + j];
    const float p2 = p[i2 * dimension + j];
    out[j] = (1 - b) * ((1 - a0) * p0 + a0 * p1) + b * ((1 - a1) * p1 + a1 * p2);
  }
  return true;
}

Mat4 bone_local(const AnimationClip& clip, const SkeletonPose& skeleton, std::size_t bone,
                float time) {
  const auto& bind = skeleton.bind_transforms[bone];
  const Track* track = clip.track(skeleton.bone_names[bone]);
  if (track == nullptr) return bind.matrix();
  return local_matrix(eval_vec3(track->position, time, bind.position),
                      eval_quat(track->orientation, time, bind.orientation),
                      eval_mat3(track->scale_shear, time, bind.scale_shear));
}

// The local transforms of every bone: the clip's at `time`, or the bind
// pose without a clip.
void locals_into(const AnimationClip* clip, const SkeletonPose& skeleton, float time,
                 std::vector<Mat4>& locals) {
  const std::size_t count = std::min(skeleton.bind_transforms.size(), skeleton.bone_names.size());
  locals.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    locals[i] = clip == nullptr || clip->tracks.empty() ? skeleton.bind_transforms[i].matrix()
                                                        : bone_local(*clip, skeleton, i, time);
  }
}

void palette_into(const SkeletonPose& skeleton, std::span<const Mat4> locals,
                  std::vector<Mat4>& world, std::vector<Mat4>& palette) {
  const std::size_t m = locals.size();
  world.assign(m, kIdentity4);
  for (std::size_t i = 0; i < m; ++i) {
    const std::int32_t parent =
        i < skeleton.parent_indices.size() ? skeleton.parent_indices[i] : -1;
    // A parent index past the bones cannot be read: the bone hangs from the
    // root instead.
    const bool from_root = parent < 0 || static_cast<std::size_t>(parent) >= m;
    world[i] = multiply(from_root ? skeleton.root_transform : world[parent], locals[i]);
  }
  const std::size_t count = std::min(m, skeleton.inverse_world_transforms.size());
  palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    palette[i] = multiply(world[i], skeleton.inverse_world_transforms[i]);
  }
}

const AnimationClip* clip_of(const Gr2Asset& asset, std::uint8_t slot) {
  if (slot >= asset.clips.size() || !asset.clips[slot]) return nullptr;
  return &*asset.clips[slot];
}

void instance_palette(const Gr2Asset* asset, std::uint8_t slot, float slot_start_time, float time,
                      std::vector<Mat4>& locals, std::vector<Mat4>& world,
                      std::vector<Mat4>& palette) {
  if (asset == nullptr) {
    palette.clear();
    return;
  }
  const AnimationClip* clip = clip_of(*asset, slot);
  const float at_time =
      clip == nullptr ? 0.0f : clip_time(slot, clip->duration, time - slot_start_time);
  locals_into(clip, asset->skeleton, at_time, locals);
  palette_into(asset->skeleton, locals, world, palette);
}

}  // namespace

bool is_gr2_name(std::string_view name) { return ascii_lower(name).ends_with(kModelSuffix); }

std::string gr2_model_path(std::string_view name) {
  return resources::model::mob(ascii_lower(name));
}

std::optional<std::uint32_t> bone_type_from_name(std::string_view name) {
  const auto lower = ascii_lower(name);
  std::string_view stem(lower);
  if (!stem.ends_with(kModelSuffix)) return std::nullopt;
  stem.remove_suffix(kModelSuffix.size());
  if (const auto underscore = stem.rfind('_'); underscore != std::string_view::npos) {
    stem.remove_prefix(underscore + 1);
  }
  if (stem.starts_with('+')) stem.remove_prefix(1);
  if (stem.empty()) return std::nullopt;
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
  if (error != std::errc{} || end != stem.data() + stem.size()) return std::nullopt;
  return number;
}

std::optional<std::string> animation_file_path(std::uint32_t model_number, std::uint8_t slot) {
  if (slot == 0 || slot >= kSlotCount) return std::nullopt;
  return resources::model::mob_animation(model_number, kSlotWords[slot]);
}

Mat4 local_matrix(const Vec3& position, const Quat& orientation, const Mat3& scale_shear) {
  const float x = orientation[0];
  const float y = orientation[1];
  const float z = orientation[2];
  const float w = orientation[3];
  // Rotation by columns.
  const Mat3 r = {
      1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
      2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
      2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y),
  };
  const Mat3& s = scale_shear;
  Mat4 out{};
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t row = 0; row < 3; ++row) {
      out[at(row, c)] = r[row] * s[c * 3] + r[3 + row] * s[c * 3 + 1] + r[6 + row] * s[c * 3 + 2];
    }
  }
  out[at(0, 3)] = position[0];
  out[at(1, 3)] = position[1];
  out[at(2, 3)] = position[2];
  out[at(3, 3)] = 1;
  return out;
}

Mat4 BindTransform::matrix() const { return local_matrix(position, orientation, scale_shear); }

std::optional<std::vector<float>> eval_scalars(const Gr2Curve& curve, std::size_t dimension,
                                               float time) {
  std::vector<float> values(dimension);
  if (!eval_into(curve, dimension, time, values.data())) return std::nullopt;
  return values;
}

Vec3 eval_vec3(const Gr2Curve& curve, float time, const Vec3& fallback) {
  Vec3 value;
  return eval_into(curve, 3, time, value.data()) ? value : fallback;
}

Quat eval_quat(const Gr2Curve& curve, float time, const Quat& fallback) {
  Quat q;
  if (!eval_into(curve, 4, time, q.data())) return fallback;
  const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // No direction to normalise to: the bind orientation stands.
  if (!(length > 0) || !std::isfinite(length)) return fallback;
  return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}

Mat3 eval_mat3(const Gr2Curve& curve, float time, const Mat3& fallback) {
  std::array<float, kMaxDimension> rows;
  if (!eval_into(curve, 9, time, rows.data())) return fallback;
  return transposed(rows);
}

SkeletonPose::SkeletonPose(const formats::gr2::model::Gr2Skeleton& skeleton,
                           const Mat4& root_transform)
    : root_transform(root_transform) {
  const std::size_t count = skeleton.bones.size();
  bone_names.reserve(count);
  parent_indices.reserve(count);
  bind_transforms.reserve(count);
  inverse_world_transforms.reserve(count);
  for (const auto& bone : skeleton.bones) {
    bone_names.push_back(bone.name);
    parent_indices.push_back(bone.parent_index);
    bind_transforms.push_back(BindTransform{bone.transform.orientation, bone.transform.position,
                                            transposed(bone.transform.scale_shear)});
    inverse_world_transforms.push_back(bone.inverse_world_transform);
  }
}

std::optional<SkeletonPose> SkeletonPose::from_model(const Gr2File& file, std::size_t model_index) {
  if (model_index >= file.models.size()) return std::nullopt;
  const auto& skeleton = file.models[model_index].skeleton;
  if (!skeleton || *skeleton >= file.skeletons.size()) return std::nullopt;
  return SkeletonPose(file.skeletons[*skeleton], kIdentity4);
}

std::optional<Mat4> SkeletonPose::initial_placement(const Gr2File& file, std::size_t model_index) {
  if (model_index >= file.models.size()) return std::nullopt;
  const auto& t = file.models[model_index].initial_placement;
  // Translation × rotation × scale/shear is the local matrix of the parts.
  return local_matrix(t.position, t.orientation, transposed(t.scale_shear));
}

std::vector<Mat4> SkeletonPose::palette(std::span<const Mat4> locals) const {
  std::vector<Mat4> world;
  std::vector<Mat4> out;
  palette_into(*this, locals, world, out);
  return out;
}

std::optional<AnimationClip> AnimationClip::from_gr2(const Gr2File& file, std::size_t index) {
  if (index >= file.animations.size()) return std::nullopt;
  const auto& animation = file.animations[index];
  AnimationClip clip;
  clip.duration = animation.duration;
  for (const auto group : animation.track_groups) {
    if (group >= file.track_groups.size()) continue;
    for (const auto& track : file.track_groups[group].transform_tracks) {
      clip.tracks.push_back(Track{track.name, track.position_curve, track.orientation_curve,
                                  track.scale_shear_curve});
    }
  }
  return clip;
}

const Track* AnimationClip::track(std::string_view bone_name) const {
  for (const auto& t : tracks) {
    if (t.name == bone_name) return &t;
  }
  return nullptr;
}

float clip_time(std::uint8_t slot, float duration, float elapsed) {
  if (!(duration > 0)) return 0.0f;
  if (slot == kDeadSlot) return std::min(elapsed, duration - kLastFrameMargin);
  return std::fmod(elapsed, duration);
}

std::span<const Mat4> Gr2ModelInstance::pose(float time) {
  instance_palette(asset.get(), slot, slot_start_time, time, locals_, world_, palette_);
  return palette_;
}

Mat4 model_world_transform(float x, float y, const formats::gat::GatFile* gat,
                           const formats::MapCoordinates& coordinates, std::uint8_t direction) {
  const float cx = x + 0.5f;
  const float cy = y + 0.5f;
  const auto ground = coordinates.cell_to_world(cx, cy);
  float height = 0;
  if (gat != nullptr) {
    const auto ix = common::saturating_cast<std::int32_t>(cx);
    const auto iy = common::saturating_cast<std::int32_t>(cy);
    const std::size_t index =
        static_cast<std::size_t>(ix) +
        static_cast<std::size_t>(iy) * static_cast<std::size_t>(std::max(gat->width, 0));
    if (ix >= 0 && iy >= 0 && ix < gat->width && iy < gat->height && index < gat->cells.size()) {
      const auto& h = gat->cells[index].heights;
      const float fx = cx - std::trunc(cx);
      const float fy = cy - std::trunc(cy);
      height = (1 - fy) * ((1 - fx) * h[0] + fx * h[1]) + fy * ((1 - fx) * h[2] + fx * h[3]);
    }
  }
  constexpr float kPi = 3.14159265358979323846f;
  const float yaw = kPi - static_cast<float>(direction) * kPi / 4;
  const float cos_yaw = std::cos(yaw);
  const float sin_yaw = std::sin(yaw);
  // Not 0: the single-precision cosine of a quarter turn.
  const float cos_quarter = std::cos(kPi / 2);
  const Mat4 translation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, ground.x, height, ground.z, 1};
  const Mat4 turn = {cos_yaw, 0, -sin_yaw, 0, 0, 1, 0, 0, sin_yaw, 0, cos_yaw, 0, 0, 0, 0, 1};
  const Mat4 stand_up = {1, 0, 0, 0, 0, cos_quarter, 1, 0, 0, -1, cos_quarter, 0, 0, 0, 0, 1};
  return multiply(multiply(translation, turn), stand_up);
}

}  // namespace kelvanor::game::gr2_model
