// The matrices of a static model's node tree: one node's local matrix at an
// animation time, the accumulated matrix of every node through its parent
// chain, the post matrix applied to a node's own vertices, and the model's
// bounding box at time 0.
//
// Pure arithmetic on parsed model data: any thread. Nothing fails; nodes
// that no root reaches keep the identity and are left out of the box.
#pragma once

#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/renderer/math.hpp>

#include <span>
#include <vector>

namespace kelvanor::renderer {

struct ModelBounds {
  Vec3 min;
  Vec3 max;
  Vec3 centre;
  // Accumulated node matrices at time 0, one per node in node order.
  std::vector<Mat4> node_matrices;
};

[[nodiscard]] Mat4 translation(Vec3 t);
[[nodiscard]] Mat4 scaling(Vec3 s);
// The rotation matrix of a unit quaternion (x, y, z, w), used as given.
[[nodiscard]] Mat4 quaternion_matrix(const std::array<float, 4>& q);
// Spherical interpolation of two quaternions (x, y, z, w); each is
// normalised first, a near-zero one becoming the identity.
[[nodiscard]] std::array<float, 4> slerp(std::array<float, 4> a, std::array<float, 4> b, float f);

namespace rsm_anim {

// Translation × Rotation × Scale of one node at `time`, in keyframe frames.
[[nodiscard]] Mat4 node_local_matrix(const formats::rsm::RsmNode& node, float time);
// True when some node has more than one rotation or position keyframe.
[[nodiscard]] bool model_has_moving_track(const formats::rsm::RsmFile& model);

}  // namespace rsm_anim

namespace model {

// Resets `out` to identities and `visited` to false, then writes the
// accumulated matrix of every node a root reaches and marks it. Both spans
// need at least one entry per node; with fewer, nothing is visited.
void node_accum_matrices_into(const formats::rsm::RsmFile& model, float time, std::span<Mat4> out,
                              std::span<bool> visited);
// Translation(offset) × the node's 3 × 3 matrix; the offset counts only
// when the model has more than one node.
[[nodiscard]] Mat4 node_post_matrix(const formats::rsm::RsmNode& node, bool single_node);
[[nodiscard]] ModelBounds calc_bounding_box(const formats::rsm::RsmFile& model);

}  // namespace model

}  // namespace kelvanor::renderer
