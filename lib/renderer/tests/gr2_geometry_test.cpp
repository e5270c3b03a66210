#include <kelvanor/renderer/gr2_geometry.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvanor::renderer::gr2_geometry_test {
namespace {

using kelvanor::formats::gr2::model::Gr2Bone;
using kelvanor::formats::gr2::model::Gr2File;
using kelvanor::formats::gr2::model::Gr2Material;
using kelvanor::formats::gr2::model::Gr2Mesh;
using kelvanor::formats::gr2::model::Gr2Texture;
using kelvanor::formats::gr2::model::Gr2TriGroup;
using kelvanor::formats::gr2::model::Gr2Vertex;
using kelvanor::renderer::gr2_model::build_gr2_geometry;
using kelvanor::renderer::gr2_model::decode_textures;
using kelvanor::renderer::gr2_model::emblem_texture_index;
using kelvanor::renderer::gr2_model::Gr2Batch;
using kelvanor::renderer::gr2_model::Gr2Geometry;
using kelvanor::test_support::LogCapture;

Gr2Vertex vertex(float x, std::array<std::uint8_t, 4> weights = {255, 0, 0, 0},
                 std::array<std::uint8_t, 4> bones = {0, 0, 0, 0}) {
  Gr2Vertex v;
  v.position = {x, 1.0F, 2.0F};
  v.normal = {0, 0, 1};
  v.uv = {0.25F, 0.75F};
  v.bone_weights = weights;
  v.bone_indices = bones;
  return v;
}

// Textures: 0 "body.tga", 1 "Guild_Emblem.tga", 2 "cape.tga".
// Materials: 0 → texture 0, 1 → texture 1, 2 → texture 2, 3 → none.
// Skeleton bones "root", "spine", "arm".
// Mesh 0 ("body"): 3 vertices at x 0, 1, 2; one triangle group of material
// slot 0 (texture 0); bone bindings "arm", "root".
// Mesh 1 ("badge"): 3 vertices at x 10, 11, 14; one group of material slot
// 0, bound to material 1 (the emblem).
Gr2File sample() {
  Gr2File f;
  for (const char* name : {"body.tga", "Guild_Emblem.tga", "cape.tga"}) {
    Gr2Texture t;
    t.from_file_name = name;
    f.textures.push_back(t);
  }
  f.materials = {Gr2Material{0, "body"}, Gr2Material{1, "emblem"}, Gr2Material{2, "cape"},
                 Gr2Material{std::nullopt, "bare"}};
  Gr2Bone root;
  root.name = "root";
  Gr2Bone spine;
  spine.name = "spine";
  Gr2Bone arm;
  arm.name = "arm";
  f.skeletons.push_back({"rig", {root, spine, arm}});
  f.vertex_datas.push_back({{vertex(0), vertex(1), vertex(2)}});
  f.vertex_datas.push_back({{vertex(10), vertex(11), vertex(14)}});
  f.tri_topologies.push_back({{Gr2TriGroup{0, 0, 1}}, {0, 1, 2}});
  f.tri_topologies.push_back({{Gr2TriGroup{0, 0, 1}}, {2, 1, 0}});
  Gr2Mesh body;
  body.name = "body";
  body.primary_vertex_data = 0;
  body.primary_topology = 0;
  body.material_bindings = {0, 2, 3};
  body.bone_bindings = {"arm", "root"};
  Gr2Mesh badge;
  badge.name = "badge";
  badge.primary_vertex_data = 1;
  badge.primary_topology = 1;
  badge.material_bindings = {1};
  f.meshes = {body, badge};
  f.models.push_back({"unit", 0, {0, 1}, {}});
  return f;
}

TEST(Gr2Geometry, SampleModelLaidOut) {
  const auto g = build_gr2_geometry(sample(), 0);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->vertices.size(), 6U);
  // Body vertices keep x; the badge, drawn only with the emblem, is centred
  // on x = 0: (10 + 14) / 2 = 12.
  EXPECT_FLOAT_EQ(g->vertices[1].position[0], 1.0F);
  EXPECT_FLOAT_EQ(g->vertices[3].position[0], -2.0F);
  EXPECT_FLOAT_EQ(g->vertices[5].position[0], 2.0F);
  EXPECT_FLOAT_EQ(g->vertices[0].tex_coord[1], 0.75F);
  // Local bone 0 of the body is "arm", skeleton bone 2.
  EXPECT_EQ(g->vertices[0].bone_indices[0], 2);
  EXPECT_EQ(g->indices, (std::vector<std::uint32_t>{0, 1, 2, 5, 4, 3}));
  EXPECT_EQ(g->batches, (std::vector<Gr2Batch>{{0, 0, 3}, {1, 3, 3}}));
  EXPECT_EQ(g->bone_count, 3U);
  // x from -2 to 2, y 1, z 2.
  EXPECT_FLOAT_EQ(g->bounds_centre.x, 0.0F);
  EXPECT_FLOAT_EQ(g->bounds_size.x, 4.0F);
  EXPECT_FLOAT_EQ(g->bounds_centre.y, 1.0F);
  EXPECT_FLOAT_EQ(g->bounds_size.z, 0.0F);
}

struct EdgeCase {
  const char* name;
  std::function<void(Gr2File&)> change;
  std::function<void(const Gr2Geometry&)> check;
};

TEST(Gr2Geometry, EdgeCases) {
  const std::vector<EdgeCase> cases = {
      {"emblem rule ignores ASCII case and takes the first match",
       [](Gr2File& f) {
         f.textures[1].from_file_name = "GUILD_EMBLEM.TGA";
         f.textures[2].from_file_name = "emblem2.tga";
       },
       [](const Gr2Geometry& g) { EXPECT_FLOAT_EQ(g.vertices[3].position[0], -2.0F); }},
      {"all-zero weights bind fully to the mesh's first bone binding",
       [](Gr2File& f) {
         f.vertex_datas[0].vertices[0] = vertex(0, {0, 0, 0, 0}, {1, 1, 1, 1});
       },
       [](const Gr2Geometry& g) {
         const auto& v = g.vertices[0];
         EXPECT_EQ((std::array<int, 4>{v.bone_weights[0], v.bone_weights[1], v.bone_weights[2],
                                       v.bone_weights[3]}),
                   (std::array<int, 4>{255, 0, 0, 0}));
         EXPECT_EQ(v.bone_indices[0], 2);  // "arm"
         EXPECT_EQ(v.bone_indices[1], 2);
       }},
      {"all-zero weights without bone bindings bind to bone 0",
       [](Gr2File& f) {
         f.meshes[0].bone_bindings.clear();
         f.vertex_datas[0].vertices[0] = vertex(0, {0, 0, 0, 0}, {1, 1, 1, 1});
       },
       [](const Gr2Geometry& g) { EXPECT_EQ(g.vertices[0].bone_indices[0], 0); }},
      {"a bone binding missing from the skeleton, or an index past the bindings, is bone 0",
       [](Gr2File& f) {
         f.meshes[0].bone_bindings = {"tail", "root", "arm"};
         f.vertex_datas[0].vertices[0] = vertex(0, {100, 100, 55, 0}, {0, 2, 7, 1});
       },
       [](const Gr2Geometry& g) {
         const auto& v = g.vertices[0];
         EXPECT_EQ((std::array<int, 4>{v.bone_indices[0], v.bone_indices[1], v.bone_indices[2],
                                       v.bone_indices[3]}),
                   (std::array<int, 4>{0, 2, 0, 0}));
         EXPECT_EQ(v.bone_weights[2], 55);  // stored weights stay as they are
       }},
      {"a mesh that also uses another texture is not centred",
       [](Gr2File& f) {
         f.tri_topologies[1].groups.push_back({5, 0, 1});  // unresolved slot: texture 0
       },
       [](const Gr2Geometry& g) { EXPECT_FLOAT_EQ(g.vertices[3].position[0], 10.0F); }},
      {"a group past the end of the index list is dropped, the others stay",
       [](Gr2File& f) {
         f.tri_topologies[0].groups = {{1, 0, 1}, {0, 0, 2}, {0, 0, 1}};
       },
       [](const Gr2Geometry& g) {
         EXPECT_EQ(g.batches, (std::vector<Gr2Batch>{{0, 0, 3}, {1, 3, 3}, {2, 6, 3}}));
       }},
      {"batches come out by texture index whatever the order of meshes and groups",
       [](Gr2File& f) {
         f.models[0].mesh_bindings = {1, 0};
         f.tri_topologies[0].groups = {{1, 0, 1}, {-4, 0, 1}};  // texture 2, texture 0
       },
       [](const Gr2Geometry& g) {
         EXPECT_EQ(g.batches, (std::vector<Gr2Batch>{{0, 0, 3}, {1, 3, 3}, {2, 6, 3}}));
         EXPECT_EQ(g.indices[0], 3U);  // the body comes second now
       }},
      {"an index past its mesh's vertices drops its group",
       [](Gr2File& f) {
         f.tri_topologies[0].indices = {0, 1, 2, 0, 1, 3};
         f.tri_topologies[0].groups = {{0, 0, 1}, {1, 1, 1}};
       },
       [](const Gr2Geometry& g) {
         EXPECT_EQ(g.batches, (std::vector<Gr2Batch>{{0, 0, 3}, {1, 3, 3}}));
       }},
      {"a group whose bound wraps in 32 bits is dropped",
       [](Gr2File& f) {
         // 3 × 1431655765 + 3 is 2 in 32 bits.
         f.tri_topologies[0].groups = {{0, 1431655765, 1}, {0, 0, 1}};
       },
       [](const Gr2Geometry& g) {
         EXPECT_EQ(g.batches, (std::vector<Gr2Batch>{{0, 0, 3}, {1, 3, 3}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gr2File f = sample();
    c.change(f);
    const auto g = build_gr2_geometry(f, 0);
    ASSERT_TRUE(g);
    c.check(*g);
  }
}

TEST(Gr2Geometry, EmblemIndex) {
  Gr2File f = sample();
  f.textures[2].from_file_name = "EMBLEM2.TGA";
  EXPECT_EQ(emblem_texture_index(f), 1U);
  f.textures[1].from_file_name = "plain.tga";
  EXPECT_EQ(emblem_texture_index(f), 2U);
  f.textures[2].from_file_name = "ÉMBLEM.tga";  // only A-Z are folded
  EXPECT_EQ(emblem_texture_index(f), std::nullopt);
}

TEST(Gr2Geometry, AbsentWhenTheModelCannotBeBuilt) {
  const std::vector<std::pair<const char*, std::function<void(Gr2File&)>>> cases = {
      {"model index out of range", [](Gr2File& f) { f.models.clear(); }},
      {"no skeleton", [](Gr2File& f) { f.models[0].skeleton.reset(); }},
      {"skeleton out of range", [](Gr2File& f) { f.models[0].skeleton = 4; }},
      {"mesh out of range", [](Gr2File& f) { f.models[0].mesh_bindings.push_back(9); }},
      {"no vertex",
       [](Gr2File& f) {
         f.meshes[0].primary_topology.reset();  // skipped
         f.meshes[1].primary_vertex_data = 7;   // skipped
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    Gr2File f = sample();
    change(f);
    EXPECT_FALSE(build_gr2_geometry(f, 0));
  }
}

TEST(Gr2Geometry, BoneIndicesWrapPastByteRangeWithOneWarning) {
  LogCapture capture;
  Gr2File f = sample();
  auto& bones = f.skeletons[0].bones;
  bones.resize(300);
  for (std::size_t i = 3; i < bones.size(); ++i) bones[i].name = "b" + std::to_string(i);
  f.meshes[0].bone_bindings = {"b256", "b299"};
  f.vertex_datas[0].vertices[0] = vertex(0, {128, 127, 0, 0}, {0, 1, 0, 0});
  const auto g = build_gr2_geometry(f, 0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->vertices[0].bone_indices[0], 0);   // 256
  EXPECT_EQ(g->vertices[0].bone_indices[1], 43);  // 299
  EXPECT_EQ(g->bone_count, 300U);
  int warnings = 0;
  for (const auto& line : capture.lines()) {
    if (line.level == spdlog::level::warn && line.text.find("300 bones") != std::string::npos) {
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1);
}

TEST(Gr2Geometry, TexturesDecodeOrBecomeWhite) {
  LogCapture capture;
  Gr2File f;
  Gr2Texture good;
  good.from_file_name = "skin.tga";
  good.width = 2;
  good.height = 1;
  good.encoding = 1;
  good.bytes_per_pixel = 4;
  good.bits_for_component = {8, 8, 8, 8};
  good.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  Gr2Texture bad = good;
  bad.from_file_name = "bad.tga";
  bad.pixels.resize(3);
  f.textures = {bad, good};
  const auto pictures = decode_textures(f);
  ASSERT_EQ(pictures.size(), 2U);
  EXPECT_EQ(pictures[0].pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(pictures[0].width, 1U);
  EXPECT_EQ(pictures[0].height, 1U);
  EXPECT_EQ(pictures[1].pixels, *good.to_rgba());
  EXPECT_EQ(pictures[1].width, 2U);
  EXPECT_EQ(pictures[1].height, 1U);
  const auto lines = capture.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().target, "kelvanor_renderer::gr2_model");
  EXPECT_EQ(lines.back().level, spdlog::level::warn);
  EXPECT_EQ(lines.back().text.rfind("gr2 texture bad.tga decode failed: ", 0), 0U)
      << lines.back().text;
}

}  // namespace
}  // namespace kelvanor::renderer::gr2_geometry_test
