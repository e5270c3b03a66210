// Whole skinned-model files for the loader and arrival tests, laid out with
// the data-tree and container writers: one square of half-size 8 (or its
// own) in the
// model's x-y plane, lifted 2 along its z axis (off the ground once stood
// up), its corners bound alternately to the bones "root" and
// "arm" (both at rest, inverse world transforms the identity), drawn on both
// sides with one 1 × 1 texture of a chosen colour; and action files that
// hold only an animation. Test-only.
#pragma once

#include <kelvanor/test_support/gr2_container_writer.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::client_core::testing {

inline constexpr float kSquareHalfSize = 8.0F;
inline constexpr float kSquareLift = 2.0F;

struct SkinnedModelLayout {
  bool model = true;     // false: the file holds no model at all
  bool skeleton = true;  // false: the model names no skeleton
  bool mesh = true;      // false: the model binds no mesh
  bool texture = true;   // false: the file holds no texture
  std::array<std::uint8_t, 4> colour{200, 100, 50, 255};
  // The texture's file name; one naming "emblem" is where a guild emblem
  // goes.
  const char* texture_name = "skin.tga";
  // The duration of the file's one animation; none: no animation.
  std::optional<float> animation = 1.0F;
  // Half the square's side, in model units.
  float half_size = kSquareHalfSize;
};

inline std::vector<std::uint8_t> skinned_model_file(const SkinnedModelLayout& layout) {
  using namespace test_support::gr2_code;
  using test_support::FixtureWriter;
  using test_support::gr2_transform;
  test_support::Gr2TreeWriter w;
  const auto words = test_support::gr2_words;

  const auto base = test_support::write_texture_types(w);
  const auto mat_type = w.type({{kText, "Name"}, {kReference, "Texture", base.texture}});
  const auto skin_types = test_support::write_skin_types(w, base, mat_type, {{kText, "BoneName"}});
  const auto root_type = test_support::write_root_type(w, base, mat_type, skin_types, false);

  // A reference list of `count` (0 or 1) objects.
  const auto list = [&](bool present, std::uint32_t object) -> std::array<std::uint32_t, 2> {
    if (!present) return {0, 0};
    return {1, w.put(words({object}))};
  };

  // The texture: one RGBA pixel.
  std::uint32_t texture = 0;
  if (layout.texture) {
    FixtureWriter pixel;
    pixel.bytes({layout.colour[0], layout.colour[1], layout.colour[2], layout.colour[3]});
    const auto pixels = w.put(pixel);
    const auto mip = w.put(words({4, 4, pixels}));
    const auto image = w.put(words({1, mip}));
    FixtureWriter tex;
    tex.u32(w.text(layout.texture_name)).u32(0).i32(1).i32(1).i32(1).i32(0);
    tex.i32(4).u32(0).u32(8).u32(16).u32(24).u32(8).u32(8).u32(8).u32(8);
    tex.i32(1).u32(image);
    texture = w.put(tex);
  }
  const auto material = w.put(words({w.text("skin"), texture}));

  // The two bones, at rest where the model stands.
  FixtureWriter bones;
  for (const char* name : {"root", "arm"}) {
    bones.u32(w.text(name)).i32(0);
    gr2_transform(bones, 0, 0, 0);
    for (int i = 0; i < 16; ++i) bones.f32(i % 5 == 0 ? 1.0F : 0.0F);
  }
  const auto skeleton = w.put(words({w.text("rig"), 2, w.put(bones)}));

  // The square: corners alternate between the two bones.
  FixtureWriter verts;
  const float h = layout.half_size;
  const std::array<std::array<float, 2>, 4> corners = {{{-h, -h}, {h, -h}, {-h, h}, {h, h}}};
  for (std::size_t k = 0; k < corners.size(); ++k) {
    verts.f32(corners[k][0]).f32(corners[k][1]).f32(kSquareLift);
    verts.bytes({255, 0, 0, 0});
    verts.u8(static_cast<std::uint8_t>(k % 2)).u8(0).u8(0).u8(0);
    verts.f32(0).f32(0).f32(1);
    verts.f32(0.5F).f32(0.5F);
  }
  const auto vertex_data = w.put(words({skin_types.vertex, 4, w.put(verts)}));
  // Both windings, so that either side faces the camera.
  const auto groups = w.put(words({0, 0, 4}));
  FixtureWriter shorts;
  for (const std::uint16_t i : {0, 1, 2, 2, 1, 3, 2, 1, 0, 3, 1, 2}) shorts.u16(i);
  const auto topology = w.put(words({1, groups, 0, 0, 12, w.put(shorts)}));
  const auto material_bindings = w.put(words({material}));
  const auto bone_bindings = w.put(words({w.text("root"), w.text("arm")}));
  const auto mesh = w.put(
      words({w.text("square"), vertex_data, topology, 1, material_bindings, 2, bone_bindings}));

  FixtureWriter model;
  model.u32(w.text("unit")).u32(layout.skeleton ? skeleton : 0);
  gr2_transform(model, 0, 0, 0);
  if (layout.mesh) {
    model.i32(1).u32(w.put(words({mesh})));
  } else {
    model.i32(0).u32(0);
  }
  const auto model_object = w.put(model);

  // The animation: the arm held where it rests.
  std::uint32_t track_group = 0;
  std::uint32_t animation = 0;
  if (layout.animation) {
    FixtureWriter rest;
    rest.f32(0).f32(0).f32(0).f32(1);
    const auto orientation = w.put(rest);
    FixtureWriter origin;
    origin.f32(0).f32(0).f32(0);
    const auto position = w.put(origin);
    FixtureWriter tracks;
    tracks.u32(w.text("arm")).u32(0);
    tracks.i32(0).i32(0).u32(0).i32(3).u32(position);
    tracks.i32(0).i32(0).u32(0).i32(4).u32(orientation);
    FixtureWriter group;
    group.u32(w.text("act")).i32(1).u32(w.put(tracks));
    gr2_transform(group, 0, 0, 0);
    track_group = w.put(group);
    FixtureWriter anim;
    anim.u32(w.text("act"))
        .f32(*layout.animation)
        .f32(0.25F)
        .i32(1)
        .u32(w.put(words({track_group})));
    animation = w.put(anim);
  }

  FixtureWriter root;
  const auto put_list = [&](bool present, std::uint32_t object) {
    const auto [count, refs] = list(present, object);
    root.u32(count).u32(refs);
  };
  const bool drawn = layout.model;
  put_list(drawn && layout.texture, texture);
  put_list(drawn, material);
  put_list(drawn, skeleton);
  put_list(drawn, vertex_data);
  put_list(drawn, topology);
  put_list(drawn, mesh);
  put_list(drawn, model_object);
  put_list(layout.animation.has_value(), track_group);
  put_list(layout.animation.has_value(), animation);
  const auto root_object = w.put(root);

  test_support::gr2::ContainerLayout container;
  container.type_offset = root_type;
  container.root_offset = root_object;
  test_support::gr2::ContainerSector sector;
  sector.contents = w.data();
  container.sectors.push_back(sector);
  return test_support::gr2::write_container(container);
}

// A file of one animation and nothing to draw, as the action files are.
inline std::vector<std::uint8_t> action_file(float duration) {
  SkinnedModelLayout layout;
  layout.model = false;
  layout.animation = duration;
  return skinned_model_file(layout);
}

}  // namespace kelvanor::client_core::testing
