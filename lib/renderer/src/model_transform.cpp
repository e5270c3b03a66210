#include <kelvanor/renderer/model_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace kelvanor::renderer {

namespace rsm = formats::rsm;

namespace {

Vec3 from(formats::Vec3 v) { return {v.x, v.y, v.z}; }

struct Segment {
  std::size_t a = 0;
  std::size_t b = 0;
  float f = 0.0F;
};

// The pair of keyframes around `time` and how far between them it lies.
template <typename Key>
Segment find_segment(const std::vector<Key>& keys, float time) {
  for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
    const auto f0 = static_cast<float>(keys[k].frame);
    const auto f1 = static_cast<float>(keys[k + 1].frame);
    if (f1 > time) {
      const float span = f1 - f0;
      const float f = span > 0.0F ? std::clamp((time - f0) / span, 0.0F, 1.0F) : 0.0F;
      return {k, k + 1, f};
    }
  }
  return {keys.size() - 1, keys.size() - 1, 0.0F};
}

std::array<float, 4> normalised_quaternion(std::array<float, 4> q) {
  const float len2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  if (!(len2 > 1e-12F)) return {0.0F, 0.0F, 0.0F, 1.0F};
  const float inv = 1.0F / std::sqrt(len2);
  return {q[0] * inv, q[1] * inv, q[2] * inv, q[3] * inv};
}

Mat4 axis_angle(Vec3 axis, float angle) {
  const Vec3 a = normalize(axis);
  const float h = angle * 0.5F;
  const float s = std::sin(h);
  return quaternion_matrix({a.x * s, a.y * s, a.z * s, std::cos(h)});
}

}  // namespace

Mat4 translation(Vec3 t) {
  Mat4 m = Mat4::identity();
  m.m[12] = t.x;
  m.m[13] = t.y;
  m.m[14] = t.z;
  return m;
}

Mat4 scaling(Vec3 s) {
  Mat4 m = Mat4::identity();
  m.m[0] = s.x;
  m.m[5] = s.y;
  m.m[10] = s.z;
  return m;
}

Mat4 quaternion_matrix(const std::array<float, 4>& q) {
  const auto [x, y, z, w] = q;
  const float x2 = x + x;
  const float y2 = y + y;
  const float z2 = z + z;
  const float xx = x * x2;
  const float xy = x * y2;
  const float xz = x * z2;
  const float yy = y * y2;
  const float yz = y * z2;
  const float zz = z * z2;
  const float wx = w * x2;
  const float wy = w * y2;
  const float wz = w * z2;
  return Mat4::from_columns({1.0F - (yy + zz), xy + wz, xz - wy, 0.0F},
                            {xy - wz, 1.0F - (xx + zz), yz + wx, 0.0F},
                            {xz + wy, yz - wx, 1.0F - (xx + yy), 0.0F}, {0.0F, 0.0F, 0.0F, 1.0F});
}

std::array<float, 4> slerp(std::array<float, 4> a, std::array<float, 4> b, float f) {
  a = normalised_quaternion(a);
  b = normalised_quaternion(b);
  float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  if (d < 0.0F) {
    for (float& c : b) c = -c;
    d = -d;
  }
  std::array<float, 4> r{};
  if (d > 0.99999988F) {
    for (int i = 0; i < 4; ++i) r[i] = a[i] + (b[i] - a[i]) * f;
    return normalised_quaternion(r);
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0F - f) * theta) / s;
  const float wb = std::sin(f * theta) / s;
  for (int i = 0; i < 4; ++i) r[i] = wa * a[i] + wb * b[i];
  return r;
}

namespace rsm_anim {

Mat4 node_local_matrix(const rsm::RsmNode& node, float time) {
  Vec3 t = from(node.second_translation);
  const auto& positions = node.position_keyframes;
  if (positions.size() == 1) {
    t = from(positions[0].position);
  } else if (positions.size() >= 2) {
    const Segment s = find_segment(positions, time);
    t = from(positions[s.a].position) * (1.0F - s.f) + from(positions[s.b].position) * s.f;
  }

  Mat4 r = Mat4::identity();
  const auto& rotations = node.rotation_keyframes;
  if (rotations.size() == 1) {
    r = quaternion_matrix(rotations[0].rotation);
  } else if (rotations.size() >= 2) {
    const Segment s = find_segment(rotations, time);
    const auto& qa = rotations[s.a].rotation;
    const auto& qb = rotations[s.b].rotation;
    // Both keys at w = 1 are the files' way of saying "no rotation".
    if (!(qa[3] == 1.0F && qb[3] == 1.0F)) r = quaternion_matrix(slerp(qa, qb, s.f));
  } else if (node.rotation_angle && node.rotation_axis) {
    const Vec3 axis = from(*node.rotation_axis);
    if (dot(axis, axis) > 0.0F) r = axis_angle(axis, *node.rotation_angle);
  }

  Vec3 scale{1.0F, 1.0F, 1.0F};
  if (!node.scale_keyframes.empty()) {
    scale = from(node.scale_keyframes[0].scale);
  } else if (node.scale) {
    scale = from(*node.scale);
  }
  return translation(t) * r * scaling(scale);
}

bool model_has_moving_track(const rsm::RsmFile& model) {
  return std::any_of(model.nodes.begin(), model.nodes.end(), [](const rsm::RsmNode& n) {
    return n.rotation_keyframes.size() > 1 || n.position_keyframes.size() > 1;
  });
}

}  // namespace rsm_anim

namespace model {

namespace {

struct TreeWalk {
  const rsm::RsmFile& model;
  float time;
  std::span<Mat4> out;
  std::span<bool> visited;

  // Iterative, so a deep chain from an outside file cannot exhaust the stack.
  void visit(std::size_t root) {
    struct Item {
      std::size_t node;
      Mat4 parent;
    };
    std::vector<Item> stack{{root, Mat4::identity()}};
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      const std::size_t i = item.node;
      if (visited[i]) continue;
      visited[i] = true;
      const auto& node = model.nodes[i];
      const Mat4 world = item.parent * rsm_anim::node_local_matrix(node, time);
      out[i] = world;
      if (node.name == node.parent_name) continue;
      // Pushed in reverse so that children are visited in index order.
      for (std::size_t j = model.nodes.size(); j-- > 0;) {
        if (j != i && model.nodes[j].parent_name == node.name) stack.push_back({j, world});
      }
    }
  }
};

}  // namespace

void node_accum_matrices_into(const rsm::RsmFile& model, float time, std::span<Mat4> out,
                              std::span<bool> visited) {
  const std::size_t n = model.nodes.size();
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(n, out.size())),
            Mat4::identity());
  std::fill(visited.begin(), visited.end(), false);
  if (n == 0 || out.size() < n || visited.size() < n) return;

  std::unordered_map<std::string_view, std::size_t> by_name;
  for (std::size_t i = 0; i < n; ++i) by_name[model.nodes[i].name] = i;

  std::vector<std::size_t> roots;
  if (model.root_node_names.empty()) {
    roots.push_back(0);
  } else {
    for (const auto& name : model.root_node_names) {
      const auto it = by_name.find(name);
      if (it != by_name.end()) roots.push_back(it->second);
    }
  }
  TreeWalk walk{model, time, out, visited};
  for (const std::size_t root : roots) walk.visit(root);
}

Mat4 node_post_matrix(const rsm::RsmNode& node, bool single_node) {
  const auto& m = node.offset_matrix;
  Mat4 post = Mat4::from_columns({m[0], m[1], m[2], 0.0F}, {m[3], m[4], m[5], 0.0F},
                                 {m[6], m[7], m[8], 0.0F}, {0.0F, 0.0F, 0.0F, 1.0F});
  if (!single_node && node.first_translation)
    post = translation(from(*node.first_translation)) * post;
  return post;
}

ModelBounds calc_bounding_box(const rsm::RsmFile& model) {
  const std::size_t n = model.nodes.size();
  std::vector<Mat4> matrices(n, Mat4::identity());
  const auto flags = std::make_unique<bool[]>(n);
  const std::span<bool> visited(flags.get(), n);
  node_accum_matrices_into(model, 0.0F, matrices, visited);

  constexpr float kInf = std::numeric_limits<float>::infinity();
  Vec3 lo{kInf, kInf, kInf};
  Vec3 hi{-kInf, -kInf, -kInf};
  const bool single = n == 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (!visited[i]) continue;
    const Mat4 full = matrices[i] * node_post_matrix(model.nodes[i], single);
    for (const auto& v : model.nodes[i].vertices) {
      const Vec4 p = full * Vec4{v.x, v.y, v.z, 1.0F};
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  ModelBounds bounds;
  bounds.node_matrices = std::move(matrices);
  if (lo.x == kInf) return bounds;
  bounds.min = lo;
  bounds.max = hi;
  bounds.centre = (lo + hi) * 0.5F;
  return bounds;
}

}  // namespace model

}  // namespace kelvanor::renderer
