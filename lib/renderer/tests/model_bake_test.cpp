#include <kelvanor/renderer/model_bake.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::renderer::model_bake_test {
namespace {

using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::rsm::PosKeyframe;
using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::TexVertex;
using kelvanor::formats::rsw::RswFile;
using kelvanor::formats::rsw::RswModel;
using kelvanor::renderer::BatchMap;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::ModelVertex;
using kelvanor::renderer::Vec3;
using kelvanor::renderer::model::DrawBatch;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::LogCapture;
using kelvanor::test_support::RsmLayout;
using kelvanor::test_support::write_rsm;
namespace model = kelvanor::renderer::model;

// Version 1.5: file-level textures, coloured texture vertices, the old
// transform fields.
constexpr RsmLayout kV15{1, 5, true, false, true, false, true, true, false, false, false, false};

// One triangle in the x-z plane (y = 0 is its bottom), textured by the
// file's first texture.
RsmFile triangle_model() {
  RsmFile f;
  f.version_major = 1;
  f.version_minor = 5;
  f.shade_type = 1;
  f.alpha = 255;
  f.textures = {"wall.bmp", "roof.bmp"};
  f.root_node_names = {"tri"};
  RsmNode n;
  n.name = "tri";
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.first_translation = kelvanor::formats::Vec3{};
  n.rotation_angle = 0.0F;
  n.rotation_axis = kelvanor::formats::Vec3{};
  n.scale = kelvanor::formats::Vec3{1, 1, 1};
  n.texture_ids = {0, 1};
  n.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
  n.texture_vertices = {TexVertex{0, 0.25F, 0.5F}, TexVertex{0xFF808080U, 1, 0}};
  n.faces = {RsmFace{{0, 1, 2}, {0, 1, 0}, 0, 0, 0, 0, {}}};
  f.nodes = {n};
  return f;
}

Vec3 position_of(const ModelVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec3 normal_of(const ModelVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

void expect_near(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

kelvanor::renderer::BakedModels bake(const RsmFile& f, Vec3 position = {}, float scale = 1.0F) {
  BatchMap batches;
  model::compile_instances(f, {model::standalone_instance(f, position, scale)}, batches);
  return model::flatten_texture_batches(batches);
}

TEST(ModelBake, TriangleCornersCarryPositionTextureLightAndAlpha) {
  RsmFile f = triangle_model();
  f.alpha = 128;
  const auto baked = bake(f, {10, 0, 20}, 2.0F);
  ASSERT_EQ(baked.vertices.size(), 3U);
  EXPECT_EQ(baked.indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(baked.batches, (std::vector<DrawBatch>{{"data/texture/wall.bmp", 0, 3}}));
  // Centred on x and z (centre (1, 0, 1)), scaled by 2, moved to (10, 0, 20).
  expect_near(position_of(baked.vertices[0]), {8, 0, 18}, "corner 0");
  expect_near(position_of(baked.vertices[1]), {12, 0, 18}, "corner 1");
  expect_near(position_of(baked.vertices[2]), {8, 0, 22}, "corner 2");
  // (p1 − p0) × (p2 − p0) = x × z = −y: up in a world whose y grows down.
  expect_near(normal_of(baked.vertices[0]), {0, -1, 0}, "normal");
  // Colour word 0 lights at 1.0, any other at 0.5.
  EXPECT_FLOAT_EQ(baked.vertices[0].lit_scale, 1.0F);
  EXPECT_FLOAT_EQ(baked.vertices[1].lit_scale, 0.5F);
  EXPECT_FLOAT_EQ(baked.vertices[0].tex_coord[0], 0.25F);
  EXPECT_FLOAT_EQ(baked.vertices[0].tex_coord[1], 0.5F);
  EXPECT_FLOAT_EQ(baked.vertices[2].alpha, 128.0F / 255.0F);
  EXPECT_FLOAT_EQ(baked.vertices[2].unlit, 0.0F);
}

TEST(ModelBake, ShadeTypeDecidesUnlitAndSmoothing) {
  RsmFile f = triangle_model();
  // A second face sharing the edge 1-2, folded up: flat normals differ,
  // smooth normals of one group meet at the shared corners.
  f.nodes[0].vertices.push_back({2, -2, 2});
  f.nodes[0].faces.push_back(RsmFace{{1, 3, 2}, {0, 0, 0}, 0, 0, 0, 0, {}});
  f.shade_type = 0;
  auto baked = bake(f);
  EXPECT_FLOAT_EQ(baked.vertices[0].unlit, 1.0F);
  f.shade_type = 1;
  baked = bake(f);
  EXPECT_FLOAT_EQ(baked.vertices[0].unlit, 0.0F);
  const Vec3 flat_a = normal_of(baked.vertices[1]);
  const Vec3 flat_b = normal_of(baked.vertices[3]);
  EXPECT_GT(length(flat_a - flat_b), 0.1F);
  f.shade_type = 2;
  baked = bake(f);
  // Corner of vertex 1 in both faces: one averaged normal.
  expect_near(normal_of(baked.vertices[1]), normal_of(baked.vertices[3]), "smooth shared corner");
  EXPECT_NEAR(length(normal_of(baked.vertices[1])), 1.0F, 1e-5);
  // Another smoothing group keeps its own normal.
  f.nodes[0].faces[1].smooth_group = 1;
  baked = bake(f);
  expect_near(normal_of(baked.vertices[3]), flat_b, "separate group");
}

TEST(ModelBake, MirroredPlacementKeepsNormalsOutside) {
  const RsmFile f = triangle_model();
  BatchMap batches;
  kelvanor::renderer::ModelInstance mirrored;
  mirrored.placement = kelvanor::renderer::scaling({-1, 1, 1});
  model::compile_instances(f, {mirrored}, batches);
  const auto baked = model::flatten_texture_batches(batches);
  // The cross product flips with the mirror; the sign flips it back.
  expect_near(normal_of(baked.vertices[0]), {0, -1, 0}, "mirrored normal");
}

TEST(ModelBake, CornerNormalsOfDegenerateAndBrokenFaces) {
  const std::vector<Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<RsmFace> faces = {RsmFace{{0, 1, 2}, {}, 0, 0, 0, 0, {}},
                                      RsmFace{{0, 1, 9}, {}, 0, 0, 0, 0, {}}};
  for (const bool smooth : {false, true}) {
    const auto normals = model::corner_normals(faces, positions, 1.0F, smooth);
    ASSERT_EQ(normals.size(), 6U);
    for (const auto& n : normals) EXPECT_EQ(n, Vec3{}) << smooth;
  }
}

TEST(ModelBake, TextureNamesAndOutOfRangeCornersFallBack) {
  RsmFile f = triangle_model();
  auto& n = f.nodes[0];
  n.faces.push_back(RsmFace{{0, 1, 2}, {0, 0, 0}, 1, 0, 0, 0, {}});  // texture id 1 → roof
  n.faces.push_back(RsmFace{{0, 1, 2}, {0, 0, 0}, 7, 0, 0, 0, {}});  // outside: id entry 0
  n.faces.push_back(RsmFace{{0, 1, 2}, {5, 0, 0}, 0, 0, 0, 0, {}});  // no such UV record
  n.faces.push_back(RsmFace{{0, 1, 8}, {0, 0, 0}, 0, 0, 0, 0, {}});  // left out
  const auto baked = bake(f);
  // Batches in the order their texture first appears.
  EXPECT_EQ(baked.batches, (std::vector<DrawBatch>{{"data/texture/wall.bmp", 0, 9},
                                                   {"data/texture/roof.bmp", 9, 3}}));
  ASSERT_EQ(baked.indices.size(), 12U);
  ASSERT_EQ(baked.vertices.size(), 12U);
  EXPECT_EQ(baked.indices[9], 9U);  // the second batch's vertices follow the first's
  const auto& no_uv = baked.vertices[6];
  EXPECT_FLOAT_EQ(no_uv.tex_coord[0], 0.0F);
  EXPECT_FLOAT_EQ(no_uv.lit_scale, 1.0F);

  // Files that name textures per node (2.3): the node's own list.
  RsmFile own = triangle_model();
  own.version_major = 2;
  own.version_minor = 3;
  own.nodes[0].texture_names = {"own.tga"};
  const auto own_baked = bake(own);
  ASSERT_FALSE(own_baked.batches.empty());
  EXPECT_EQ(own_baked.batches[0].texture_key, "data/texture/own.tga");
}

TEST(ModelBake, IndicesOutsideTheirListsAreFound) {
  struct Case {
    std::string name;
    void (*damage)(RsmFile&);
    bool bad;
  };
  const Case cases[] = {
      {"intact", [](RsmFile&) {}, false},
      {"vertex", [](RsmFile& f) { f.nodes[0].faces[0].vertex_ids[2] = 3; }, true},
      {"texture coordinate", [](RsmFile& f) { f.nodes[0].faces[0].texture_vertex_ids[0] = 2; },
       true},
      {"face texture", [](RsmFile& f) { f.nodes[0].faces[0].texture_id = 2; }, true},
      {"node texture id", [](RsmFile& f) { f.nodes[0].texture_ids[1] = 2; }, true},
      {"negative node texture id", [](RsmFile& f) { f.nodes[0].texture_ids[0] = -1; }, true},
      {"own texture list",
       [](RsmFile& f) {
         f.version_major = 2;
         f.version_minor = 3;
         f.nodes[0].texture_names = {"a.bmp"};
         f.nodes[0].faces[0].texture_id = 1;
       },
       true},
  };
  for (const auto& c : cases) {
    RsmFile f = triangle_model();
    c.damage(f);
    EXPECT_EQ(model::find_bad_index(f).has_value(), c.bad) << c.name;
  }
}

// A second face (texture 1, the roof) beside the first: what a damaged
// index of the first face costs, and that the rest is always drawn.
TEST(ModelBake, AnIndexOutsideItsListCostsAtMostItsFace) {
  struct Case {
    std::string name;
    void (*damage)(RsmFile&);
    std::vector<DrawBatch> batches;
  };
  const std::string wall = "data/texture/wall.bmp";
  const std::string roof = "data/texture/roof.bmp";
  const std::string none = "data/texture/";
  const Case cases[] = {
      {"intact", [](RsmFile&) {}, {{wall, 0, 3}, {roof, 3, 3}}},
      {"vertex: the face is left out",
       [](RsmFile& f) { f.nodes[0].faces[0].vertex_ids[2] = 4; },
       {{roof, 0, 3}}},
      {"texture coordinate: (0, 0)",
       [](RsmFile& f) { f.nodes[0].faces[0].texture_vertex_ids[0] = 2; },
       {{wall, 0, 3}, {roof, 3, 3}}},
      {"face texture past the node's ids: id entry 0",
       [](RsmFile& f) { f.nodes[0].faces[0].texture_id = 2; },
       {{wall, 0, 3}, {roof, 3, 3}}},
      {"node texture id past the file's textures: no name",
       [](RsmFile& f) { f.nodes[0].texture_ids[0] = 2; },
       {{none, 0, 3}, {roof, 3, 3}}},
      {"negative node texture id: no name",
       [](RsmFile& f) { f.nodes[0].texture_ids[0] = -1; },
       {{none, 0, 3}, {roof, 3, 3}}},
      {"past the node's own texture names: no name",
       [](RsmFile& f) {
         f.version_major = 2;
         f.version_minor = 3;
         f.nodes[0].texture_names = {"a.bmp", "b.bmp"};
         f.nodes[0].faces[0].texture_id = 5;
       },
       {{none, 0, 3}, {"data/texture/b.bmp", 3, 3}}},
  };
  for (const auto& c : cases) {
    RsmFile f = triangle_model();
    f.nodes[0].vertices.push_back({2, 0, 2});
    f.nodes[0].faces.push_back(RsmFace{{1, 3, 2}, {1, 1, 1}, 1, 0, 0, 0, {}});
    c.damage(f);
    const auto baked = bake(f);
    EXPECT_EQ(baked.batches, c.batches) << c.name;
    ASSERT_EQ(baked.vertices.size(), 3 * c.batches.size()) << c.name;
    // The second face's corners, whatever became of the first (placed as
    // files before 2.2 place their nodes).
    const auto& last = baked.vertices.back();
    if (f.version_major == 1) expect_near(position_of(last), {-1, 0, 1}, c.name);
    EXPECT_FLOAT_EQ(last.tex_coord[0], 1.0F) << c.name;
    EXPECT_FLOAT_EQ(last.lit_scale, 0.5F) << c.name;
  }
  RsmFile f = triangle_model();
  f.nodes[0].faces[0].texture_vertex_ids[0] = 2;
  const auto corner = bake(f).vertices.at(0);
  EXPECT_FLOAT_EQ(corner.tex_coord[0], 0.0F);
  EXPECT_FLOAT_EQ(corner.tex_coord[1], 0.0F);
  EXPECT_FLOAT_EQ(corner.lit_scale, 1.0F);
}

RswModel placed(const std::string& file, kelvanor::formats::Vec3 position,
                std::optional<std::int32_t> animation_type = std::nullopt) {
  RswModel m;
  m.model_file_name = file;
  m.position = position;
  m.scale = {1, 1, 1};
  m.animation_type = animation_type;
  return m;
}

TEST(ModelBake, WorldFileInstancesParseEachModelOnceAndSplitTheMovingOnes) {
  RsmFile moving = triangle_model();
  moving.nodes[0].position_keyframes = {PosKeyframe{0, {}, 0}, PosKeyframe{10, {1, 0, 0}, 0}};
  // 1.5 files carry no position keys; a 2.2 layout does.
  constexpr RsmLayout kV22{2, 2, true, true, true, true, true, false, true, true, true, false};
  moving.version_major = 2;
  moving.version_minor = 2;
  moving.nodes[0].first_translation.reset();
  moving.nodes[0].rotation_angle.reset();
  moving.nodes[0].rotation_axis.reset();
  moving.nodes[0].scale.reset();
  // One face of two names a vertex the node lacks.
  RsmFile broken = triangle_model();
  broken.nodes[0].faces.push_back(broken.nodes[0].faces[0]);
  broken.nodes[0].faces[0].vertex_ids[0] = 40;
  const TestArchive archive({{"data\\model\\tri.rsm", write_rsm(kV15, triangle_model())},
                             {"data\\model\\moving.rsm", write_rsm(kV22, moving)},
                             {"data\\model\\broken.rsm", write_rsm(kV15, broken)},
                             {"data\\model\\junk.rsm", {'G', 'R', 'S', 'M', 1}}});
  ASSERT_TRUE(archive.ok());
  GndFile gnd;
  gnd.width = 4;
  gnd.height = 6;
  gnd.zoom = 10.0F;
  RswFile rsw;
  rsw.objects = {
      placed("tri.rsm", {1, 2, 3}),    placed("missing.rsm", {}), placed("moving.rsm", {}, 1),
      placed("tri.rsm", {0, 0, 0}, 1),  // animation type 1, no moving track
      placed("moving.rsm", {}, 0),      // type 0 never animates
      placed("junk.rsm", {}),          placed("broken.rsm", {}),  placed("missing.rsm", {})};
  LogCapture log;
  const auto loaded = model::load_rsw_instances(rsw, gnd, *archive);
  EXPECT_EQ(loaded.model_objects, 8U);
  ASSERT_EQ(loaded.static_instances.size(), 3U);
  EXPECT_EQ(loaded.static_instances[0].path, "data\\model\\tri.rsm");
  ASSERT_EQ(loaded.static_instances[0].instances.size(), 2U);
  EXPECT_EQ(loaded.static_instances[1].path, "data\\model\\moving.rsm");
  EXPECT_EQ(loaded.static_instances[2].path, "data\\model\\broken.rsm");
  ASSERT_EQ(loaded.animated_instances.size(), 1U);
  ASSERT_EQ(loaded.animated_instances[0].instances.size(), 1U);
  EXPECT_EQ(loaded.animated_instances[0].instances[0].animation_type, 1);
  // Both placements of one path share one parsed model.
  EXPECT_EQ(loaded.static_instances[1].model, loaded.animated_instances[0].model);
  // Origin in the middle of the ground, ten world file units to a zoom.
  const Mat4& m = loaded.static_instances[0].instances[0].placement;
  expect_near({m.at(0, 3), m.at(1, 3), m.at(2, 3)}, {1 + 20, 2, 3 + 30}, "placement");
  EXPECT_FLOAT_EQ(loaded.static_instances[0].instances[0].animation_speed, 2.0F);

  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 3U);  // each failing or damaged path once
  EXPECT_EQ(warnings[0].rfind("Failed to read RSM data\\model\\missing.rsm: ", 0), 0U);
  EXPECT_EQ(warnings[1].rfind("Failed to parse RSM data\\model\\junk.rsm: ", 0), 0U);
  EXPECT_EQ(warnings[2],
            "RSM data\\model\\broken.rsm is damaged (face 0 of node 0 names vertex 40 of 3); "
            "drawn without what it lacks");

  // Two placements of one file bake into the same batch; the damaged model
  // adds its one good face.
  BatchMap batches;
  for (const auto& list : loaded.static_instances) {
    model::compile_instances(*list.model, list.instances, batches);
  }
  const auto baked = model::flatten_texture_batches(batches);
  EXPECT_EQ(baked.batches, (std::vector<DrawBatch>{{"data/texture/wall.bmp", 0, 12}}));
}

}  // namespace
}  // namespace kelvanor::renderer::model_bake_test
