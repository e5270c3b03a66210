// Lays out the decompressed, fixed-up data of a skinned-model container for
// tests and fuzzing: 0-terminated texts, type definitions (32-byte member
// records ending in a 0 record) and objects, each appended and addressed by
// its offset, which is what a fixed-up pointer slot holds.
//
// Also builds one complete sample model (textures, materials, skeleton,
// vertices, triangles, mesh, model, track group, animation). Test-only; not
// thread-safe.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace kelvanor::test_support {

// Member type codes of a type definition.
namespace gr2_code {
inline constexpr std::uint32_t kInline = 1;          // nested object, width times
inline constexpr std::uint32_t kReference = 2;       // 4 bytes
inline constexpr std::uint32_t kObjectArray = 3;     // count, reference to objects
inline constexpr std::uint32_t kReferenceArray = 4;  // count, reference to references
inline constexpr std::uint32_t kEmpty = 6;           // occupies nothing
inline constexpr std::uint32_t kTypedArray = 7;      // type, count, reference
inline constexpr std::uint32_t kText = 8;            // reference to a 0-terminated text
inline constexpr std::uint32_t kTransform = 9;       // 68 bytes
inline constexpr std::uint32_t kFloat = 10;          // 4 bytes, width times
inline constexpr std::uint32_t kByte = 12;           // 1 byte, width times
inline constexpr std::uint32_t kShort = 16;          // 2 bytes, width times
inline constexpr std::uint32_t kInt = 19;            // 4 bytes, width times
}  // namespace gr2_code

struct Gr2Member {
  std::uint32_t code = 0;
  std::string_view name;  // empty: the record's name reference is 0
  std::uint32_t type = 0;
  std::uint32_t width = 0;
};

class Gr2TreeWriter {
 public:
  // Offset 0 means "no object", so nothing is placed there.
  Gr2TreeWriter() { out_.zeros(8); }

  [[nodiscard]] std::uint32_t size() const { return static_cast<std::uint32_t>(out_.size()); }

  // A 0-terminated text; returns its offset.
  std::uint32_t text(std::string_view s) {
    const auto at = size();
    out_.text(s).u8(0);
    return at;
  }

  // A type definition; returns the offset of its first member record.
  std::uint32_t type(std::initializer_list<Gr2Member> members) {
    return type(std::vector<Gr2Member>(members));
  }
  std::uint32_t type(const std::vector<Gr2Member>& members) {
    std::vector<std::uint32_t> names;
    for (const auto& m : members) names.push_back(m.name.empty() ? 0 : text(m.name));
    const auto at = size();
    std::size_t i = 0;
    for (const auto& m : members) {
      out_.u32(m.code).u32(names[i++]).u32(m.type).u32(m.width).zeros(16);
    }
    out_.zeros(32);
    return at;
  }

  // Bytes laid out by the caller (an object, an array); returns their offset.
  std::uint32_t put(const FixtureWriter& bytes) {
    const auto at = size();
    out_.bytes(bytes.data());
    return at;
  }

  void patch_u32(std::uint32_t offset, std::uint32_t value) { out_.patch(offset, value); }

  [[nodiscard]] const std::vector<std::uint8_t>& data() const { return out_.data(); }

 private:
  FixtureWriter out_;
};

// Consecutive 32-bit words (an object of word fields, a reference array).
inline FixtureWriter gr2_words(std::initializer_list<std::uint32_t> values) {
  FixtureWriter w;
  for (const auto v : values) w.u32(v);
  return w;
}

// An identity transform with a position, as stored (68 bytes).
inline FixtureWriter& gr2_transform(FixtureWriter& w, float x, float y, float z) {
  w.u32(0).f32(x).f32(y).f32(z).f32(0).f32(0).f32(0).f32(1);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) w.f32(row == col ? 1.0f : 0.0f);
  }
  return w;
}

// A data buffer and the two references a container holds into it.
struct Gr2Tree {
  std::vector<std::uint8_t> data;
  std::uint32_t root_type = 0;
  std::uint32_t root_object = 0;
};

// The leading types of every model fixture, in this order: the scalar
// arrays, then the texture with its layout and images.
struct Gr2TextureTypes {
  std::uint32_t byte = 0;
  std::uint32_t short_ = 0;
  std::uint32_t int_ = 0;
  std::uint32_t float_ = 0;
  std::uint32_t texture = 0;
};

inline Gr2TextureTypes write_texture_types(Gr2TreeWriter& w) {
  using namespace gr2_code;
  const auto byte_type = w.type({{kByte, "UInt8"}});
  const auto short_type = w.type({{kShort, "Int16"}});
  const auto int_type = w.type({{kInt, "Int32"}});
  const auto float_type = w.type({{kFloat, "Real32"}});
  const auto layout_type = w.type({{kInt, "BytesPerPixel"},
                                   {kInt, "ShiftForComponent", 0, 4},
                                   {kInt, "BitsForComponent", 0, 4}});
  const auto mip_type = w.type({{kInt, "Stride"}, {kObjectArray, "Pixels", byte_type}});
  const auto image_type = w.type({{kObjectArray, "MIPLevels", mip_type}});
  const auto texture_type = w.type({{kText, "FromFileName"},
                                    {kInt, "TextureType"},
                                    {kInt, "Width"},
                                    {kInt, "Height"},
                                    {kInt, "Encoding"},
                                    {kInt, "SubFormat"},
                                    {kInline, "Layout", layout_type},
                                    {kObjectArray, "Images", image_type}});
  return {byte_type, short_type, int_type, float_type, texture_type};
}

// The types from the bone to the animation, written after the material type
// `mat_type`; a bone binding has the members `bone_binding`.
struct Gr2SkinTypes {
  std::uint32_t skeleton = 0;
  std::uint32_t vertex = 0;
  std::uint32_t vertex_data = 0;
  std::uint32_t topology = 0;
  std::uint32_t mesh = 0;
  std::uint32_t model = 0;
  std::uint32_t track_group = 0;
  std::uint32_t animation = 0;
};

inline Gr2SkinTypes write_skin_types(Gr2TreeWriter& w, const Gr2TextureTypes& base,
                                     std::uint32_t mat_type,
                                     const std::vector<Gr2Member>& bone_binding) {
  using namespace gr2_code;
  const auto int_type = base.int_;
  const auto short_type = base.short_;
  const auto float_type = base.float_;
  const auto bone_type = w.type({{kText, "Name"},
                                 {kInt, "ParentIndex"},
                                 {kTransform, "Transform"},
                                 {kFloat, "InverseWorldTransform", 0, 16}});
  const auto skeleton_type = w.type({{kText, "Name"}, {kObjectArray, "Bones", bone_type}});
  const auto vertex_type = w.type({{kFloat, "Position", 0, 3},
                                   {kByte, "BoneWeights", 0, 4},
                                   {kByte, "BoneIndices", 0, 4},
                                   {kFloat, "Normal", 0, 3},
                                   {kFloat, "TextureCoordinates0", 0, 2}});
  const auto vertex_data_type = w.type({{kTypedArray, "Vertices", vertex_type}});
  const auto group_type = w.type({{kInt, "MaterialIndex"}, {kInt, "TriFirst"}, {kInt, "TriCount"}});
  const auto topology_type = w.type({{kObjectArray, "Groups", group_type},
                                     {kObjectArray, "Indices", int_type},
                                     {kObjectArray, "Indices16", short_type}});
  const auto material_binding_type = w.type({{kReference, "Material", mat_type}});
  const auto bone_binding_type = w.type(bone_binding);
  const auto mesh_type = w.type({{kText, "Name"},
                                 {kReference, "PrimaryVertexData", vertex_data_type},
                                 {kReference, "PrimaryTopology", topology_type},
                                 {kObjectArray, "MaterialBindings", material_binding_type},
                                 {kObjectArray, "BoneBindings", bone_binding_type}});
  const auto mesh_binding_type = w.type({{kReference, "Mesh", mesh_type}});
  const auto model_type = w.type({{kText, "Name"},
                                  {kReference, "Skeleton", skeleton_type},
                                  {kTransform, "InitialPlacement"},
                                  {kObjectArray, "MeshBindings", mesh_binding_type}});
  const auto curve_type = w.type({{kInt, "Degree"},
                                  {kObjectArray, "Knots", float_type},
                                  {kObjectArray, "Controls", float_type}});
  const auto track_type = w.type({{kText, "Name"},
                                  {kInt, "Flags"},
                                  {kInline, "PositionCurve", curve_type},
                                  {kInline, "OrientationCurve", curve_type}});
  const auto track_group_type = w.type({{kText, "Name"},
                                        {kObjectArray, "TransformTracks", track_type},
                                        {kTransform, "InitialPlacement"}});
  const auto animation_type = w.type({{kText, "Name"},
                                      {kFloat, "Duration"},
                                      {kFloat, "TimeStep"},
                                      {kReferenceArray, "TrackGroups", track_group_type}});
  return {skeleton_type, vertex_type, vertex_data_type, topology_type,
          mesh_type,     model_type,  track_group_type, animation_type};
}

// The root type: the file name when `file_name` is set, then the lists of
// every kind of object the helpers above give types for.
inline std::uint32_t write_root_type(Gr2TreeWriter& w, const Gr2TextureTypes& base,
                                     std::uint32_t mat_type, const Gr2SkinTypes& skin,
                                     bool file_name) {
  using namespace gr2_code;
  std::vector<Gr2Member> members;
  if (file_name) members.push_back({kText, "FromFileName"});
  members.insert(members.end(), {{kReferenceArray, "Textures", base.texture},
                                 {kReferenceArray, "Materials", mat_type},
                                 {kReferenceArray, "Skeletons", skin.skeleton},
                                 {kReferenceArray, "VertexDatas", skin.vertex_data},
                                 {kReferenceArray, "TriTopologies", skin.topology},
                                 {kReferenceArray, "Meshes", skin.mesh},
                                 {kReferenceArray, "Models", skin.model},
                                 {kReferenceArray, "TrackGroups", skin.track_group},
                                 {kReferenceArray, "Animations", skin.animation}});
  return w.type(members);
}

// One complete model, with the values the content tests expect:
//  - texture "skin.tga" 2 x 1, encoding 1, subformat 0, 4 bytes a pixel,
//    bits 8/8/8/8, pixels 01..08; a second texture "unused.tga" 0 x 0 with
//    no images;
//  - material "skin" (texture 0), material "body" without a texture that
//    maps "skin" (so it inherits texture 0);
//  - skeleton "rig": bone "root" (parent index 0, which names itself, so -1),
//    bone "arm" (parent 0, position 1, 2, 3, inverse world matrix 1..16);
//  - vertex data of 3 vertices: position (k, k + 0.5, -k), normal (0, 0, 1),
//    uv (k / 2, 1 - k / 2), weights (255, 0, 0, 0), indices (k % 2, 0, 0, 0);
//  - topology: groups (1, 0, 1) and (0, 0, 0), indices 0 1 2 as 16-bit values;
//  - mesh "body": vertex data 0, topology 0, material bindings (skin, 0,
//    body), bone bindings "root", "arm";
//  - model "monster": skeleton 0, mesh 0, placement at (0, 0, 5);
//  - track group "idle": track "arm" with a position curve of degree 2,
//    knots 0 1, controls 1 2 3 4 5 6, an orientation curve without knots
//    and controls 0 0 0 1, no scale/shear curve; placement at (0, 1, 0);
//  - animation "idle": track groups (the group, 0, an offset that is no
//    group), duration 1.5, time step 0.25.
inline Gr2Tree make_gr2_sample_model() {
  using namespace gr2_code;
  Gr2TreeWriter w;
  const auto words = gr2_words;

  // Types.
  const auto base = write_texture_types(w);
  const auto map_type_name = w.text("Map");
  const auto usage_name = w.text("Usage");
  // The map entry refers to a material; the material type is written after
  // it, so the entry's type reference is patched once it is known.
  const auto map_type = w.size();
  {
    FixtureWriter f;
    f.u32(kText).u32(usage_name).u32(0).u32(0).zeros(16);
    f.u32(kReference).u32(map_type_name).u32(0).u32(0).zeros(16);
    f.zeros(32);
    w.put(f);
  }
  const auto mat_type = w.type(
      {{kText, "Name"}, {kObjectArray, "Maps", map_type}, {kReference, "Texture", base.texture}});
  w.patch_u32(map_type + 32 + 8, mat_type);

  const auto skin_types = write_skin_types(
      w, base, mat_type, {{kText, "BoneName"}, {kFloat, "OBBMin", 0, 3}, {kFloat, "OBBMax", 0, 3}});
  const auto root_type = write_root_type(w, base, mat_type, skin_types, true);

  // Textures.
  FixtureWriter pixel_bytes;
  pixel_bytes.bytes({1, 2, 3, 4, 5, 6, 7, 8});
  const auto pixels = w.put(pixel_bytes);
  const auto mip = w.put(words({8, 8, pixels}));
  const auto image = w.put(words({1, mip}));
  FixtureWriter tex;
  tex.u32(w.text("skin.tga")).u32(0).i32(2).i32(1).i32(1).i32(0);
  tex.i32(4).u32(24).u32(16).u32(8).u32(0).u32(8).u32(8).u32(8).u32(8);  // layout
  tex.i32(1).u32(image);
  const auto texture = w.put(tex);
  FixtureWriter unused;
  unused.u32(w.text("unused.tga")).zeros(5 * 4).zeros(9 * 4).i32(0).u32(0);
  const auto unused_texture = w.put(unused);

  // Materials: "body" maps "skin".
  const auto skin = w.put(words({w.text("skin"), 0, 0, texture}));
  const auto maps = w.put(words({w.text("diffuse"), skin}));
  const auto body = w.put(words({w.text("body"), 1, maps, 0}));

  // Skeleton.
  FixtureWriter bones;
  bones.u32(w.text("root")).i32(0);
  gr2_transform(bones, 0, 0, 0).zeros(64);
  bones.u32(w.text("arm")).i32(0);
  gr2_transform(bones, 1, 2, 3);
  for (int i = 1; i <= 16; ++i) bones.f32(static_cast<float>(i));
  const auto bone_list = w.put(bones);
  const auto skeleton = w.put(words({w.text("rig"), 2, bone_list}));

  // Vertices.
  FixtureWriter verts;
  for (int k = 0; k < 3; ++k) {
    const auto f = static_cast<float>(k);
    verts.f32(f).f32(f + 0.5f).f32(-f);
    verts.bytes({255, 0, 0, 0});
    verts.u8(static_cast<std::uint8_t>(k % 2)).u8(0).u8(0).u8(0);
    verts.f32(0).f32(0).f32(1);
    verts.f32(f / 2).f32(1 - f / 2);
  }
  const auto vertex_list = w.put(verts);
  const auto vertex_data = w.put(words({skin_types.vertex, 3, vertex_list}));

  // Topology: no 32-bit indices, so the 16-bit ones are used.
  const auto groups = w.put(words({1, 0, 1, 0, 0, 0}));
  FixtureWriter shorts;
  shorts.u16(0).u16(1).u16(2);
  const auto index16 = w.put(shorts);
  const auto topology = w.put(words({2, groups, 0, 0, 3, index16}));

  // Mesh and model.
  const auto material_bindings = w.put(words({skin, 0, body}));
  FixtureWriter bone_bindings;
  bone_bindings.u32(w.text("root")).zeros(24).u32(w.text("arm")).zeros(24);
  const auto bone_binding_list = w.put(bone_bindings);
  const auto mesh = w.put(
      words({w.text("body"), vertex_data, topology, 3, material_bindings, 2, bone_binding_list}));
  const auto mesh_bindings = w.put(words({mesh}));
  FixtureWriter model;
  model.u32(w.text("monster")).u32(skeleton);
  gr2_transform(model, 0, 0, 5).i32(1).u32(mesh_bindings);
  const auto model_object = w.put(model);

  // Animation.
  FixtureWriter knot_floats;
  knot_floats.f32(0).f32(1);
  const auto knots = w.put(knot_floats);
  FixtureWriter control_floats;
  for (int i = 1; i <= 6; ++i) control_floats.f32(static_cast<float>(i));
  const auto controls = w.put(control_floats);
  FixtureWriter quaternion;
  quaternion.f32(0).f32(0).f32(0).f32(1);
  const auto orientation = w.put(quaternion);
  FixtureWriter tracks;
  tracks.u32(w.text("arm")).u32(0);
  tracks.i32(2).i32(2).u32(knots).i32(6).u32(controls);
  tracks.i32(0).i32(0).u32(0).i32(4).u32(orientation);
  const auto track_list = w.put(tracks);
  FixtureWriter group;
  group.u32(w.text("idle")).i32(1).u32(track_list);
  gr2_transform(group, 0, 1, 0);
  const auto track_group = w.put(group);
  const auto group_refs = w.put(words({track_group, 0, mesh}));
  FixtureWriter anim;
  anim.u32(w.text("idle")).f32(1.5f).f32(0.25f).i32(3).u32(group_refs);
  const auto animation = w.put(anim);

  // Root.
  const auto textures = w.put(words({texture, unused_texture}));
  const auto materials = w.put(words({skin, body}));
  const auto skeletons = w.put(words({skeleton}));
  const auto vertex_datas = w.put(words({vertex_data}));
  const auto topologies = w.put(words({topology}));
  const auto meshes = w.put(words({mesh}));
  const auto models = w.put(words({model_object}));
  const auto track_groups = w.put(words({track_group}));
  const auto animations = w.put(words({animation}));
  const auto root =
      w.put(words({w.text("monster.gr2"), 2, textures, 2, materials, 1, skeletons, 1, vertex_datas,
                   1, topologies, 1, meshes, 1, models, 1, track_groups, 1, animations}));
  return Gr2Tree{w.data(), root_type, root};
}

}  // namespace kelvanor::test_support
