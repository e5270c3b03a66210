#include <kelvanor/renderer/model_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kelvanor::renderer::model_transform_test {
namespace {

using kelvanor::formats::rsm::PosKeyframe;
using kelvanor::formats::rsm::RotKeyframe;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::ScaleKeyframe;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::ModelBounds;
using kelvanor::renderer::Vec3;
using kelvanor::renderer::Vec4;
namespace rsm_anim = kelvanor::renderer::rsm_anim;
namespace model = kelvanor::renderer::model;
using FVec3 = kelvanor::formats::Vec3;

RsmNode node(const std::string& name, const std::string& parent, FVec3 position = {}) {
  RsmNode n;
  n.name = name;
  n.parent_name = parent;
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.second_translation = position;
  n.vertices = {{0, 0, 0}, {1, 1, 1}};
  return n;
}

Vec3 apply(const Mat4& m, Vec3 p) {
  const Vec4 r = m * Vec4{p.x, p.y, p.z, 1.0F};
  return {r.x, r.y, r.z};
}

void expect_near(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

void expect_identity(const Mat4& m, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], Mat4::identity().m[i], 1e-6) << what << " " << i;
}

std::vector<Mat4> accumulate(const RsmFile& file, std::vector<bool>* reached = nullptr) {
  std::vector<Mat4> out(file.nodes.size());
  auto flags = std::make_unique<bool[]>(file.nodes.size() + 1);
  model::node_accum_matrices_into(file, 0.0F, out, {flags.get(), file.nodes.size()});
  if (reached) reached->assign(flags.get(), flags.get() + file.nodes.size());
  return out;
}

TEST(ModelTransform, EdgeCases) {
  struct Case {
    std::string name;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"no nodes",
       [] {
         const ModelBounds b = model::calc_bounding_box(RsmFile{});
         EXPECT_TRUE(b.node_matrices.empty());
         EXPECT_EQ(b.min, Vec3{});
         EXPECT_EQ(b.max, Vec3{});
         EXPECT_EQ(b.centre, Vec3{});
       }},
      {"root names matching no node",
       [] {
         RsmFile f;
         f.root_node_names = {"missing"};
         f.nodes = {node("a", "", {5, 0, 0}), node("b", "a", {0, 5, 0})};
         std::vector<bool> reached;
         for (const auto& m : accumulate(f, &reached)) expect_identity(m, "unreached");
         EXPECT_EQ(reached, (std::vector<bool>{false, false}));
         const ModelBounds b = model::calc_bounding_box(f);
         EXPECT_EQ(b.min, Vec3{});
         EXPECT_EQ(b.max, Vec3{});
       }},
      {"a node naming itself as parent",
       [] {
         RsmFile f;
         f.nodes = {node("a", "a", {5, 0, 0}), node("b", "a", {0, 5, 0})};
         std::vector<bool> reached;
         const auto m = accumulate(f, &reached);
         expect_near(apply(m[0], {}), {5, 0, 0}, "own matrix");
         EXPECT_EQ(reached, (std::vector<bool>{true, false}));
         expect_identity(m[1], "child of a self-parent");
       }},
      {"position track ends and an empty segment",
       [] {
         RsmNode n = node("a", "");
         n.position_keyframes = {PosKeyframe{10, {1, 0, 0}, 0}, PosKeyframe{10, {2, 0, 0}, 0},
                                 PosKeyframe{20, {4, 0, 0}, 0}};
         expect_near(apply(rsm_anim::node_local_matrix(n, 0.0F), {}), {1, 0, 0}, "before");
         expect_near(apply(rsm_anim::node_local_matrix(n, 20.0F), {}), {4, 0, 0}, "at last");
         expect_near(apply(rsm_anim::node_local_matrix(n, 99.0F), {}), {4, 0, 0}, "after");
         expect_near(apply(rsm_anim::node_local_matrix(n, 15.0F), {}), {3, 0, 0}, "between");
         // Frames 10 and 10: the search moves on past the empty segment at t = 10.
         RsmNode equal = node("e", "");
         equal.position_keyframes = {PosKeyframe{10, {1, 0, 0}, 0}, PosKeyframe{10, {2, 0, 0}, 0}};
         expect_near(apply(rsm_anim::node_local_matrix(equal, 5.0F), {}), {1, 0, 0},
                     "equal frames give the first key");
       }},
      {"rotation keys both with w = 1",
       [] {
         RsmNode n = node("a", "");
         n.rotation_keyframes = {RotKeyframe{0, {0.5F, 0.3F, 0.1F, 1.0F}},
                                 RotKeyframe{10, {0.2F, 0.4F, 0.6F, 1.0F}}};
         expect_identity(rsm_anim::node_local_matrix(n, 5.0F), "w = 1 pair");
       }},
      {"zero-length rotation axis",
       [] {
         RsmNode n = node("a", "");
         n.rotation_angle = 1.0F;
         n.rotation_axis = FVec3{0, 0, 0};
         expect_identity(rsm_anim::node_local_matrix(n, 0.0F), "zero axis");
       }},
      {"scale keys do not animate",
       [] {
         RsmNode n = node("a", "");
         n.scale = FVec3{9, 9, 9};
         n.scale_keyframes = {ScaleKeyframe{0, {2, 3, 4}, 0}, ScaleKeyframe{10, {8, 8, 8}, 0}};
         for (const float t : {0.0F, 5.0F, 50.0F}) {
           expect_near(apply(rsm_anim::node_local_matrix(n, t), {1, 1, 1}), {2, 3, 4},
                       "first scale key");
         }
       }},
      {"single node ignores its offset",
       [] {
         RsmFile f;
         RsmNode n = node("a", "");
         n.first_translation = FVec3{100, 0, 0};
         f.nodes = {n};
         expect_near(apply(model::node_post_matrix(n, true), {}), {0, 0, 0}, "single post");
         expect_near(apply(model::node_post_matrix(n, false), {}), {100, 0, 0}, "shared post");
         const ModelBounds b = model::calc_bounding_box(f);
         expect_near(b.min, {0, 0, 0}, "box min");
         expect_near(b.max, {1, 1, 1}, "box max");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

TEST(ModelTransform, RotationTrackInterpolatesSpherically) {
  const float h = std::sqrt(0.5F);
  RsmNode n = node("a", "");
  // Identity to a quarter turn about y (stored unnormalised: normalised first).
  n.rotation_keyframes = {RotKeyframe{0, {0, 0, 0, 2}}, RotKeyframe{10, {0, h, 0, h}}};
  const float q = std::sqrt(0.5F);
  expect_near(apply(rsm_anim::node_local_matrix(n, 5.0F), {1, 0, 0}), {q, 0, -q}, "eighth turn");
  expect_near(apply(rsm_anim::node_local_matrix(n, 10.0F), {1, 0, 0}), {0, 0, -1}, "quarter");
  // The opposite sign of the same rotation takes the short way.
  n.rotation_keyframes[1].rotation = {0, -h, 0, -h};
  expect_near(apply(rsm_anim::node_local_matrix(n, 5.0F), {1, 0, 0}), {q, 0, -q}, "negated");
  // A single key is used as stored; a near-zero key counts as the identity.
  RsmNode one = node("b", "");
  one.rotation_keyframes = {RotKeyframe{0, {0, h, 0, h}}};
  expect_near(apply(rsm_anim::node_local_matrix(one, 0.0F), {1, 0, 0}), {0, 0, -1}, "one key");
  const auto nearly = kelvanor::renderer::slerp({0, 0, 0, 0}, {0, 0, 0, 1}, 0.5F);
  EXPECT_EQ(nearly, (std::array<float, 4>{0, 0, 0, 1}));
  // Keys within the lerp threshold give a unit result.
  const auto close = kelvanor::renderer::slerp({0, 0, 0, 1}, {0, 1e-5F, 0, 1}, 0.5F);
  EXPECT_NEAR(close[1], 5e-6F, 1e-7F);
  EXPECT_NEAR(close[3], 1.0F, 1e-6F);
}

TEST(ModelTransform, LocalMatrixIsTranslationRotationScale) {
  RsmNode n = node("a", "", {10, 0, 0});
  n.rotation_angle = 3.14159265F / 2.0F;
  n.rotation_axis = FVec3{0, 0, 4};  // normalised before use
  n.scale = FVec3{2, 1, 1};
  // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved by 10 in x.
  expect_near(apply(rsm_anim::node_local_matrix(n, 0.0F), {1, 0, 0}), {10, 2, 0}, "T × R × S");
}

TEST(ModelTransform, TreeAccumulatesParentTimesChild) {
  RsmFile f;
  f.root_node_names = {"root", "nobody", "second"};
  RsmNode root = node("root", "", {1, 0, 0});
  root.scale = FVec3{2, 2, 2};
  RsmNode child = node("child", "root", {0, 1, 0});
  RsmNode grandchild = node("grand", "child", {0, 0, 1});
  RsmNode second = node("second", "", {0, 0, 50});
  // Two nodes named "dup": the later one is the one a name finds.
  RsmNode dup_first = node("dup", "none", {7, 7, 7});
  RsmNode dup_second = node("dup", "second", {0, 3, 0});
  f.nodes = {root, child, grandchild, second, dup_first, dup_second};
  std::vector<bool> reached;
  const auto m = accumulate(f, &reached);
  expect_near(apply(m[1], {}), {1, 2, 0}, "child through the scaled root");
  expect_near(apply(m[2], {}), {1, 2, 2}, "grandchild");
  expect_near(apply(m[5], {}), {0, 3, 50}, "child of the second root");
  EXPECT_EQ(reached, (std::vector<bool>{true, true, true, true, false, true}));

  // No root names: node 0 is the only root.
  RsmFile plain;
  plain.nodes = {node("x", "", {1, 0, 0}), node("y", "", {0, 9, 0}), node("z", "x", {0, 0, 1})};
  accumulate(plain, &reached);
  EXPECT_EQ(reached, (std::vector<bool>{true, false, true}));
  // Spans shorter than the node list: nothing is visited.
  std::vector<Mat4> short_out(1);
  bool flag[1] = {true};
  model::node_accum_matrices_into(plain, 0.0F, short_out, flag);
  EXPECT_FALSE(flag[0]);
}

TEST(ModelTransform, BoundsCoverEveryReachedVertexThroughThePostMatrix) {
  RsmFile f;
  RsmNode a = node("a", "", {0, 0, 0});
  a.first_translation = FVec3{0, 0, 10};
  a.offset_matrix = {2, 0, 0, 0, 1, 0, 0, 0, 1};  // doubles x
  a.vertices = {{-1, -2, 0}, {3, 4, 1}};
  RsmNode b = node("b", "a", {0, -10, 0});
  b.vertices = {{0, 0, 0}};
  RsmNode unreached = node("u", "nobody", {});
  unreached.vertices = {{1000, 1000, 1000}};
  f.nodes = {a, b, unreached};
  const ModelBounds box = model::calc_bounding_box(f);
  expect_near(box.min, {-2, -10, 0}, "min");
  expect_near(box.max, {6, 4, 11}, "max");
  expect_near(box.centre, {2, -3, 5.5F}, "centre");
  ASSERT_EQ(box.node_matrices.size(), 3U);
  expect_near(apply(box.node_matrices[1], {}), {0, -10, 0}, "node matrix");
}

TEST(ModelTransform, MovingTrackNeedsTwoRotationOrPositionKeys) {
  RsmFile f;
  f.nodes = {node("a", "")};
  f.nodes[0].rotation_keyframes = {RotKeyframe{0, {0, 0, 0, 1}}};
  f.nodes[0].position_keyframes = {PosKeyframe{0, {}, 0}};
  f.nodes[0].scale_keyframes = {ScaleKeyframe{0, {}, 0}, ScaleKeyframe{1, {}, 0}};
  EXPECT_FALSE(rsm_anim::model_has_moving_track(f));
  f.nodes.push_back(node("b", "a"));
  f.nodes[1].position_keyframes = {PosKeyframe{0, {}, 0}, PosKeyframe{5, {}, 0}};
  EXPECT_TRUE(rsm_anim::model_has_moving_track(f));
  f.nodes[1].position_keyframes.clear();
  f.nodes[1].rotation_keyframes = {RotKeyframe{0, {0, 0, 0, 1}}, RotKeyframe{5, {0, 0, 0, 1}}};
  EXPECT_TRUE(rsm_anim::model_has_moving_track(f));
}

}  // namespace
}  // namespace kelvanor::renderer::model_transform_test
