#include <kelvanor/formats/gr2/model.hpp>

#include "gr2/content_reader.hpp"
#include "gr2_content_fixture.hpp"

#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gr2_model_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::FormatResult;
using kelvanor::formats::gr2::Gr2Container;
using kelvanor::formats::gr2::model::Gr2File;
using kelvanor::formats::gr2::model::Gr2Transform;
using kelvanor::formats::gr2::model::Gr2TriGroup;
using kelvanor::formats::gr2::model::Gr2Vertex;
using kelvanor::formats::gr2::model::parse_content;
using kelvanor::formats::gr2::testing::container_of;
using kelvanor::formats::gr2::testing::with_root;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::gr2_transform;
using kelvanor::test_support::gr2_words;
using kelvanor::test_support::Gr2TreeWriter;
using kelvanor::test_support::make_gr2_sample_model;
namespace code = kelvanor::test_support::gr2_code;

constexpr std::optional<std::size_t> kNone = std::nullopt;

Gr2Transform at(float x, float y, float z) {
  Gr2Transform t;
  t.position = {x, y, z};
  return t;
}

void set_u32(Gr2Container& c, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    c.data.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(Gr2File, SampleModelParsesToExpectedRecord) {
  const auto file = Gr2File::parse(container_of(make_gr2_sample_model()));
  ASSERT_TRUE(file) << file.error().debug();

  ASSERT_EQ(file->textures.size(), 2u);
  const auto& skin = file->textures[0];
  EXPECT_EQ(skin.from_file_name, "skin.tga");
  EXPECT_EQ(skin.width, 2);
  EXPECT_EQ(skin.height, 1);
  EXPECT_EQ(skin.encoding, 1);
  EXPECT_EQ(skin.subformat, 0);
  EXPECT_EQ(skin.bytes_per_pixel, 4);
  EXPECT_EQ(skin.bits_for_component, (std::array<std::uint32_t, 4>{8, 8, 8, 8}));
  EXPECT_EQ(skin.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(file->textures[1].from_file_name, "unused.tga");
  EXPECT_TRUE(file->textures[1].pixels.empty());

  ASSERT_EQ(file->materials.size(), 2u);
  EXPECT_EQ(file->materials[0].name, "skin");
  EXPECT_EQ(file->materials[0].texture, 0u);
  EXPECT_EQ(file->materials[1].name, "body");
  EXPECT_EQ(file->materials[1].texture, 0u);  // inherited through its map

  ASSERT_EQ(file->skeletons.size(), 1u);
  const auto& rig = file->skeletons[0];
  EXPECT_EQ(rig.name, "rig");
  ASSERT_EQ(rig.bones.size(), 2u);
  EXPECT_EQ(rig.bones[0].name, "root");
  EXPECT_EQ(rig.bones[0].parent_index, -1);  // stored as its own index
  EXPECT_EQ(rig.bones[0].transform, Gr2Transform{});
  EXPECT_EQ(rig.bones[0].inverse_world_transform, (std::array<float, 16>{}));
  EXPECT_EQ(rig.bones[1].name, "arm");
  EXPECT_EQ(rig.bones[1].parent_index, 0);
  EXPECT_EQ(rig.bones[1].transform, at(1, 2, 3));
  EXPECT_EQ(rig.bones[1].inverse_world_transform,
            (std::array<float, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

  ASSERT_EQ(file->vertex_datas.size(), 1u);
  const auto& vertices = file->vertex_datas[0].vertices;
  ASSERT_EQ(vertices.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const auto f = static_cast<float>(k);
    EXPECT_EQ(vertices[k].position, (std::array<float, 3>{f, f + 0.5f, -f}));
    EXPECT_EQ(vertices[k].normal, (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(vertices[k].uv, (std::array<float, 2>{f / 2, 1 - f / 2}));
    EXPECT_EQ(vertices[k].bone_weights, (std::array<std::uint8_t, 4>{255, 0, 0, 0}));
    EXPECT_EQ(vertices[k].bone_indices,
              (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(k % 2), 0, 0, 0}));
  }

  ASSERT_EQ(file->tri_topologies.size(), 1u);
  EXPECT_EQ(file->tri_topologies[0].groups,
            (std::vector<Gr2TriGroup>{Gr2TriGroup{1, 0, 1}, Gr2TriGroup{0, 0, 0}}));
  EXPECT_EQ(file->tri_topologies[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));

  ASSERT_EQ(file->meshes.size(), 1u);
  const auto& mesh = file->meshes[0];
  EXPECT_EQ(mesh.name, "body");
  EXPECT_EQ(mesh.primary_vertex_data, 0u);
  EXPECT_EQ(mesh.primary_topology, 0u);
  // The 0 binding keeps its slot, so group material index 1 still selects
  // no material, and index 2 would select "body".
  EXPECT_EQ(mesh.material_bindings, (std::vector<std::optional<std::size_t>>{0, kNone, 1}));
  EXPECT_EQ(mesh.bone_bindings, (std::vector<std::string>{"root", "arm"}));

  ASSERT_EQ(file->models.size(), 1u);
  EXPECT_EQ(file->models[0].name, "monster");
  EXPECT_EQ(file->models[0].skeleton, 0u);
  EXPECT_EQ(file->models[0].mesh_bindings, (std::vector<std::size_t>{0}));
  EXPECT_EQ(file->models[0].initial_placement, at(0, 0, 5));

  ASSERT_EQ(file->track_groups.size(), 1u);
  const auto& idle = file->track_groups[0];
  EXPECT_EQ(idle.name, "idle");
  EXPECT_EQ(idle.initial_placement, at(0, 1, 0));
  ASSERT_EQ(idle.transform_tracks.size(), 1u);
  const auto& track = idle.transform_tracks[0];
  EXPECT_EQ(track.name, "arm");
  EXPECT_EQ(track.position_curve.degree, 2);
  EXPECT_EQ(track.position_curve.knots, (std::vector<float>{0, 1}));
  EXPECT_EQ(track.position_curve.controls, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Knots of count 0 beside four controls.
  EXPECT_EQ(track.orientation_curve.degree, 0);
  EXPECT_TRUE(track.orientation_curve.knots.empty());
  EXPECT_EQ(track.orientation_curve.controls, (std::vector<float>{0, 0, 0, 1}));
  // The track type has no scale/shear curve.
  EXPECT_EQ(track.scale_shear_curve, kelvanor::formats::gr2::model::Gr2Curve{});

  ASSERT_EQ(file->animations.size(), 1u);
  EXPECT_EQ(file->animations[0].name, "idle");
  // (group, 0, an offset that is no track group): only the group is kept.
  EXPECT_EQ(file->animations[0].track_groups, (std::vector<std::size_t>{0}));
  EXPECT_EQ(file->animations[0].duration, 1.5f);
  EXPECT_EQ(file->animations[0].time_step, 0.25f);
}

TEST(Gr2File, RootWithoutListsIsEmpty) {
  Gr2TreeWriter w;
  const auto type = w.type({{code::kText, "FromFileName"}, {code::kInt, "Other"}});
  const auto root = w.put(gr2_words({0, 0}));
  const auto file = Gr2File::parse(container_of(w.data(), type, root));
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, Gr2File{});
}

TEST(Gr2File, RootReferencesGoThroughSectors) {
  const auto sample = make_gr2_sample_model();
  const auto expected = Gr2File::parse(container_of(sample));
  ASSERT_TRUE(expected);

  // The same root object, addressed from the start of a second sector.
  auto split = container_of(sample);
  split.sector_offsets = {0, sample.root_object - 4};
  split.sectors.resize(2);
  split.root_sector = 1;
  split.root_offset = 4;
  EXPECT_EQ(Gr2File::parse(split), *expected);

  auto bad_root = container_of(sample);
  bad_root.root_sector = 1;
  EXPECT_EQ(Gr2File::parse(bad_root).error(), FormatError::unexpected_eof());
  auto bad_type = container_of(sample);
  bad_type.type_sector = 7;
  EXPECT_EQ(Gr2File::parse(bad_type).error(), FormatError::unexpected_eof());
}

// Textures (a, 0, b); materials m1 (texture b) and m2 (texture: m1, which is
// no texture); a mesh binding (m1, a, m2) and pointing its vertex data at a;
// a model binding meshes (a, mesh).
TEST(Gr2File, ReferencesResolveOnlyToReadObjects) {
  Gr2TreeWriter w;
  const auto texture_type = w.type({{code::kText, "FromFileName"}});
  const auto a = w.put(gr2_words({w.text("a.bmp")}));
  const auto b = w.put(gr2_words({w.text("b.bmp")}));
  const auto material_type = w.type({{code::kReference, "Texture"}});
  const auto m1 = w.put(gr2_words({b}));
  const auto m2 = w.put(gr2_words({m1}));
  const auto binding_type = w.type({{code::kReference, "Material"}});
  const auto mesh_type = w.type({{code::kObjectArray, "MaterialBindings", binding_type},
                                 {code::kReference, "PrimaryVertexData"}});
  const auto bindings = w.put(gr2_words({m1, a, m2}));
  const auto mesh = w.put(gr2_words({3, bindings, a}));
  const auto mesh_binding_type = w.type({{code::kReference, "Mesh"}});
  const auto model_type = w.type({{code::kObjectArray, "MeshBindings", mesh_binding_type}});
  const auto mesh_bindings = w.put(gr2_words({a, mesh}));
  const auto model = w.put(gr2_words({2, mesh_bindings}));
  const auto file = Gr2File::parse(with_root(w, {{"Textures", texture_type, {a, 0, b}},
                                                 {"Materials", material_type, {m1, m2}},
                                                 {"Meshes", mesh_type, {mesh}},
                                                 {"Models", model_type, {model}}}));
  ASSERT_TRUE(file) << file.error().debug();
  ASSERT_EQ(file->textures.size(), 2u);
  EXPECT_EQ(file->textures[1].from_file_name, "b.bmp");
  EXPECT_EQ(file->materials[0].texture, 1u);
  EXPECT_EQ(file->materials[1].texture, kNone);
  EXPECT_EQ(file->meshes[0].material_bindings,
            (std::vector<std::optional<std::size_t>>{0, kNone, 1}));
  EXPECT_EQ(file->meshes[0].primary_vertex_data, kNone);
  EXPECT_EQ(file->models[0].mesh_bindings, (std::vector<std::size_t>{0}));
}

TEST(Gr2File, MaterialsInheritTexturesThroughMapsForFourPasses) {
  // Materials 0..n-1, each mapping the next; the last one has the texture.
  auto chain = [](int n) {
    Gr2TreeWriter w;
    const auto texture_type = w.type({});
    const auto texture = w.put(gr2_words({0}));
    const auto map_type = w.type({{code::kReference, "Map"}});
    const auto material_type =
        w.type({{code::kReference, "Texture"}, {code::kObjectArray, "Maps", map_type}});
    std::vector<std::uint32_t> materials(static_cast<std::size_t>(n));
    materials.back() = w.put(gr2_words({texture, 0, 0}));
    for (int i = n - 2; i >= 0; --i) {
      // A map to something that is no material comes first and is passed over.
      const auto maps = w.put(gr2_words({texture, materials[static_cast<std::size_t>(i) + 1]}));
      materials[static_cast<std::size_t>(i)] = w.put(gr2_words({0, 2, maps}));
    }
    return Gr2File::parse(with_root(
        w, {{"Textures", texture_type, {texture}}, {"Materials", material_type, materials}}));
  };
  const auto three = chain(3);
  ASSERT_TRUE(three);
  for (const auto& m : three->materials) EXPECT_EQ(m.texture, 0u);

  const auto six = chain(6);  // material 0 would need a fifth pass
  ASSERT_TRUE(six);
  EXPECT_EQ(six->materials[0].texture, kNone);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(six->materials[i].texture, 0u) << i;
}

TEST(Gr2File, VertexComponentsAreReadByName) {
  // "Position" declared as 16-bit values is still read as three floats; the
  // type has no "Normal".
  Gr2TreeWriter w;
  const auto vertex_type = w.type({{code::kShort, "Position", 0, 3},
                                   {code::kShort, "Padding", 0, 3},
                                   {code::kByte, "BoneIndices", 0, 4}});
  const auto data_type = w.type({{code::kTypedArray, "Vertices"}});
  FixtureWriter v;
  v.f32(1).f32(2).f32(3).bytes({7, 6, 5, 4});
  v.f32(4).f32(5).f32(6).bytes({3, 2, 1, 0});
  const auto list = w.put(v);
  const auto vertex_data = w.put(gr2_words({vertex_type, 2, list}));
  const auto file = Gr2File::parse(with_root(w, {{"VertexDatas", data_type, {vertex_data}}}));
  ASSERT_TRUE(file) << file.error().debug();
  const auto& vertices = file->vertex_datas[0].vertices;
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_EQ(vertices[0].position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(vertices[0].bone_indices, (std::array<std::uint8_t, 4>{7, 6, 5, 4}));
  EXPECT_EQ(vertices[1].position, (std::array<float, 3>{4, 5, 6}));
  EXPECT_EQ(vertices[1].normal, (std::array<float, 3>{}));
  EXPECT_EQ(vertices[1].uv, (std::array<float, 2>{}));
}

// A vertex list of `count` vertices of weights and indices (8 bytes each)
// whose data are the last `bytes` bytes of the buffer.
FormatResult<Gr2File> trailing_vertices(std::int32_t count, std::size_t bytes) {
  Gr2TreeWriter w;
  const auto vertex_type =
      w.type({{code::kByte, "BoneWeights", 0, 4}, {code::kByte, "BoneIndices", 0, 4}});
  const auto data_type = w.type({{code::kTypedArray, "Vertices"}});
  const auto vertex_data = w.put(gr2_words({vertex_type, 0, 0}));
  auto container = with_root(w, {{"VertexDatas", data_type, {vertex_data}}});
  const auto list = static_cast<std::uint32_t>(container.data.size());
  for (std::size_t i = 0; i < bytes; ++i)
    container.data.push_back(static_cast<std::uint8_t>(i + 1));
  set_u32(container, vertex_data + 4, static_cast<std::uint32_t>(count));
  set_u32(container, vertex_data + 8, list);
  return Gr2File::parse(container);
}

TEST(Gr2File, VertexBytesPastTheEndReadAsZero) {
  // The second vertex starts inside the data; its last two index bytes lie
  // past the end.
  const auto file = trailing_vertices(2, 14);
  ASSERT_TRUE(file) << file.error().debug();
  const auto& vertices = file->vertex_datas[0].vertices;
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_EQ(vertices[0].bone_weights, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(vertices[1].bone_weights, (std::array<std::uint8_t, 4>{9, 10, 11, 12}));
  EXPECT_EQ(vertices[1].bone_indices, (std::array<std::uint8_t, 4>{13, 14, 0, 0}));

  // The last index byte is the last byte of the data.
  const auto exact = trailing_vertices(2, 16);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->vertex_datas[0].vertices[1].bone_indices,
            (std::array<std::uint8_t, 4>{13, 14, 15, 16}));

  // A vertex starting at the end of the data has nothing to fill it.
  EXPECT_EQ(trailing_vertices(3, 16).error(), FormatError::unexpected_eof());
  EXPECT_EQ(trailing_vertices(0x7FFFFFFF, 16).error(), FormatError::unexpected_eof());
}

TEST(Gr2File, TopologyPrefersThirtyTwoBitIndices) {
  struct Case {
    const char* what;
    std::int32_t count32;
    bool ref32;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"both lists", 6, true, {10, 11, 12, 13, 14, 15}},
      {"32-bit count 0", 0, true, {1, 2, 3}},
      {"32-bit reference 0", 6, false, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    Gr2TreeWriter w;
    const auto int_type = w.type({{code::kInt, "Int32"}});
    const auto short_type = w.type({{code::kShort, "Int16"}});
    const auto topology_type = w.type(
        {{code::kObjectArray, "Indices", int_type}, {code::kObjectArray, "Indices16", short_type}});
    const auto wide = w.put(gr2_words({10, 11, 12, 13, 14, 15}));
    FixtureWriter narrow;
    narrow.u16(1).u16(2).u16(3);
    const auto narrow_list = w.put(narrow);
    const auto topology = w.put(
        gr2_words({static_cast<std::uint32_t>(c.count32), c.ref32 ? wide : 0, 3, narrow_list}));
    const auto file = Gr2File::parse(with_root(w, {{"TriTopologies", topology_type, {topology}}}));
    ASSERT_TRUE(file) << c.what;
    EXPECT_EQ(file->tri_topologies[0].indices, c.expected) << c.what;
  }
}

TEST(Gr2File, BoneParentIndex) {
  Gr2TreeWriter w;
  const auto bone_type = w.type({{code::kInt, "ParentIndex"}});
  const auto skeleton_type = w.type({{code::kObjectArray, "Bones", bone_type}});
  // Bone 1 names itself; bone 2 names a bone that does not exist.
  const auto bones = w.put(gr2_words({0xFFFFFFFF, 1, 9}));
  const auto skeleton = w.put(gr2_words({3, bones}));
  const auto file = Gr2File::parse(with_root(w, {{"Skeletons", skeleton_type, {skeleton}}}));
  ASSERT_TRUE(file);
  const auto& parsed = file->skeletons[0].bones;
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0].parent_index, -1);
  EXPECT_EQ(parsed[1].parent_index, -1);
  EXPECT_EQ(parsed[2].parent_index, 9);

  // Without the field the parent index is 0, like a child of bone 0; for
  // bone 0 that is its own index, which makes it a root.
  Gr2TreeWriter plain;
  const auto plain_bone = plain.type({{code::kInt, "Parent"}});
  const auto plain_skeleton_type = plain.type({{code::kObjectArray, "Bones", plain_bone}});
  const auto plain_bones = plain.put(gr2_words({5, 5}));
  const auto plain_skeleton = plain.put(gr2_words({2, plain_bones}));
  const auto without =
      Gr2File::parse(with_root(plain, {{"Skeletons", plain_skeleton_type, {plain_skeleton}}}));
  ASSERT_TRUE(without);
  EXPECT_EQ(without->skeletons[0].bones[0].parent_index, -1);
  EXPECT_EQ(without->skeletons[0].bones[1].parent_index, 0);
}

TEST(Gr2File, TexturePixelsAndLayoutAreOptional) {
  Gr2TreeWriter w;
  const auto byte_type = w.type({{code::kByte, "UInt8"}});
  const auto mip_type = w.type({{code::kObjectArray, "Pixels", byte_type}});
  const auto image_type = w.type({{code::kObjectArray, "MIPLevels", mip_type}});
  // The layout's type is broken; declared as a 4-byte member, it still
  // leaves the texture's own fields placeable.
  const auto broken_layout = w.type({{code::kInt, "BytesPerPixel"}, {30, "Bad"}});
  const auto texture_type = w.type({{code::kInt, "Width"},
                                    {code::kInt, "Height"},
                                    {code::kInt, "Encoding"},
                                    {code::kReference, "Layout", broken_layout},
                                    {code::kObjectArray, "Images", image_type}});
  // No MIP levels in the first image.
  const auto bare_image = w.put(gr2_words({0, 0}));
  const auto bare = w.put(gr2_words({64, 32, 3, 4, 1, bare_image}));
  // Pixels running past the end of the data.
  const auto long_mip = w.put(gr2_words({1u << 20, 8}));
  const auto long_image = w.put(gr2_words({1, long_mip}));
  const auto long_pixels = w.put(gr2_words({8, 8, 1, 4, 1, long_image}));
  const auto file = Gr2File::parse(with_root(w, {{"Textures", texture_type, {bare, long_pixels}}}));
  ASSERT_TRUE(file) << file.error().debug();
  ASSERT_EQ(file->textures.size(), 2u);
  for (const auto& texture : file->textures) {
    EXPECT_TRUE(texture.pixels.empty());
    // The layout type is broken for both textures alike.
    EXPECT_EQ(texture.bytes_per_pixel, 0);
  }
  EXPECT_EQ(file->textures[0].width, 64);
  EXPECT_EQ(file->textures[0].height, 32);
  EXPECT_EQ(file->textures[0].encoding, 3);
}

// Required reads out of range fail the parse; a broken element type fails it
// even when its list is empty.
TEST(Gr2File, DamagedContentFails) {
  struct Case {
    const char* what;
    std::function<Gr2Container()> build;
    FormatError error;
  };
  const auto eof = FormatError::unexpected_eof();
  const Case cases[] = {
      {"root list past the end",
       [] {
         Gr2TreeWriter w;
         const auto type = w.type({});
         auto c = with_root(w, {{"Textures", type, {8}}});
         set_u32(c, c.root_offset, 1000);  // the root's count
         return c;
       },
       eof},
      {"array header past the end",
       [] {
         Gr2TreeWriter w;
         const auto image_type = w.type({{code::kObjectArray, "MIPLevels"}});
         const auto texture_type = w.type({{code::kObjectArray, "Images", image_type}});
         const auto texture = w.put(gr2_words({1, 0}));
         auto c = with_root(w, {{"Textures", texture_type, {texture}}});
         // The first image's "MIPLevels" header is cut by the end of the data.
         set_u32(c, texture + 4, static_cast<std::uint32_t>(c.data.size() - 4));
         return c;
       },
       eof},
      {"strict reference past the end",
       [] {
         Gr2TreeWriter w;
         const auto binding_type = w.type({{code::kInt, "Pad"}, {code::kReference, "Material"}});
         const auto mesh_type = w.type({{code::kObjectArray, "MaterialBindings", binding_type}});
         const auto mesh = w.put(gr2_words({1, 0}));
         auto c = with_root(w, {{"Meshes", mesh_type, {mesh}}});
         // The one binding starts at the last 4 bytes: "Material" lies past them.
         set_u32(c, mesh + 4, static_cast<std::uint32_t>(c.data.size() - 4));
         return c;
       },
       eof},
      {"transform past the end",
       [] {
         Gr2TreeWriter w;
         const auto bone_type = w.type({{code::kTransform, "Transform"}});
         const auto skeleton_type = w.type({{code::kObjectArray, "Bones", bone_type}});
         const auto skeleton = w.put(gr2_words({1, 0}));
         auto c = with_root(w, {{"Skeletons", skeleton_type, {skeleton}}});
         set_u32(c, skeleton + 4, static_cast<std::uint32_t>(c.data.size() - 67));
         return c;
       },
       eof},
      {"inverse world transform past the end",
       [] {
         Gr2TreeWriter w;
         const auto bone_type = w.type({{code::kFloat, "InverseWorldTransform", 0, 16}});
         const auto skeleton_type = w.type({{code::kObjectArray, "Bones", bone_type}});
         const auto skeleton = w.put(gr2_words({1, 0}));
         auto c = with_root(w, {{"Skeletons", skeleton_type, {skeleton}}});
         set_u32(c, skeleton + 4, static_cast<std::uint32_t>(c.data.size() - 63));
         return c;
       },
       eof},
      {"index list past the end",
       [] {
         Gr2TreeWriter w;
         const auto int_type = w.type({{code::kInt, "Int32"}});
         const auto topology_type = w.type({{code::kObjectArray, "Indices", int_type}});
         const auto indices = w.put(gr2_words({1, 2}));
         const auto topology = w.put(gr2_words({1000, indices}));
         return with_root(w, {{"TriTopologies", topology_type, {topology}}});
       },
       eof},
      {"broken element type of an empty list",
       [] {
         Gr2TreeWriter w;
         const auto bone_type = w.type({{40, "Broken"}});
         const auto skeleton_type = w.type({{code::kObjectArray, "Bones", bone_type}});
         const auto skeleton = w.put(gr2_words({0, 0}));
         return with_root(w, {{"Skeletons", skeleton_type, {skeleton}}});
       },
       FormatError::decompression_failed("gr2: bad member type")},
      {"object list running past the end",
       [] {
         Gr2TreeWriter w;
         const auto group_type = w.type({{code::kInt, "MaterialIndex"}, {code::kInt, "TriFirst"}});
         const auto topology_type = w.type({{code::kObjectArray, "Groups", group_type}});
         const auto groups = w.put(gr2_words({1, 2, 3, 4}));
         const auto topology = w.put(gr2_words({0x10000000, groups}));
         return with_root(w, {{"TriTopologies", topology_type, {topology}}});
       },
       eof},
  };
  for (const auto& c : cases) {
    const auto file = Gr2File::parse(c.build());
    ASSERT_FALSE(file) << c.what;
    EXPECT_EQ(file.error(), c.error) << c.what << ": " << file.error().debug();
  }
}

TEST(Gr2File, ZeroSizeElementsAreBounded) {
  auto skeleton_of = [](std::uint32_t count) {
    Gr2TreeWriter w;
    const auto bone_type = w.type({{code::kEmpty, "Name"}});
    const auto skeleton_type = w.type({{code::kObjectArray, "Bones", bone_type}});
    const auto skeleton = w.put(gr2_words({count, 8}));
    return Gr2File::parse(with_root(w, {{"Skeletons", skeleton_type, {skeleton}}}));
  };
  const auto five = skeleton_of(5);
  ASSERT_TRUE(five) << five.error().debug();
  ASSERT_EQ(five->skeletons[0].bones.size(), 5u);
  EXPECT_EQ(five->skeletons[0].bones[4].transform, Gr2Transform{});
  EXPECT_EQ(five->skeletons[0].bones[4].parent_index, 0);
  EXPECT_EQ(skeleton_of(0x7FFFFFFF).error(), FormatError::unexpected_eof());
}

TEST(Gr2File, ContentIsCappedPerParse) {
  // Many root references to one texture with 4 KiB of pixels.
  Gr2TreeWriter w;
  const auto byte_type = w.type({{code::kByte, "UInt8"}});
  const auto mip_type = w.type({{code::kObjectArray, "Pixels", byte_type}});
  const auto image_type = w.type({{code::kObjectArray, "MIPLevels", mip_type}});
  const auto texture_type = w.type({{code::kObjectArray, "Images", image_type}});
  FixtureWriter pixel_bytes;
  pixel_bytes.fill(0xAB, 4096);
  const auto pixels = w.put(pixel_bytes);
  const auto mip = w.put(gr2_words({4096, pixels}));
  const auto image = w.put(gr2_words({1, mip}));
  const auto texture = w.put(gr2_words({1, image}));
  const auto container =
      with_root(w, {{"Textures", texture_type, std::vector<std::uint32_t>(64, texture)}});

  const auto whole = parse_content(container, 1 << 20);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->textures.size(), 64u);
  EXPECT_EQ(parse_content(container, 64 * 1024).error(),
            FormatError::decompression_failed("gr2: content too large"));
  // Texts count as well.
  const auto sample = container_of(make_gr2_sample_model());
  ASSERT_TRUE(parse_content(sample, 4096));
  EXPECT_FALSE(parse_content(sample, 100));
}

}  // namespace

namespace {

// A parsed texture converts through the texture codec: raw pixels come back
// as they are, cut to width x height, and an unknown encoding is refused.
TEST(Gr2Texture, ToRgbaGoesThroughTheTextureCodec) {
  kelvanor::formats::gr2::model::Gr2Texture texture;
  texture.width = 2;
  texture.height = 1;
  texture.encoding = 1;
  texture.bytes_per_pixel = 4;
  texture.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const auto rgba = texture.to_rgba();
  ASSERT_TRUE(rgba) << rgba.error().debug();
  EXPECT_EQ(*rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  texture.encoding = 2;
  ASSERT_FALSE(texture.to_rgba());
  EXPECT_EQ(texture.to_rgba().error().kind(), FormatError::Kind::DecompressionFailed);
}

}  // namespace
}  // namespace gr2_model_test
