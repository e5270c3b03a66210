// Writes static model files from an `RsmFile`, laid out as a file of the
// given version carries its optional parts.
#pragma once

#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

// Which optional parts a model of some version carries, written out by hand
// for each version; the writer lays out exactly these.
struct RsmLayout {
  std::uint8_t major;
  std::uint8_t minor;
  bool alpha;
  bool frame_rate;     // and no 16 reserved bytes
  bool file_textures;  // a file-level texture list, texture ids in nodes
  bool long_names;     // length-prefixed names and a list of root names
  bool vertex_colors;  // texture vertices carry a colour
  bool old_transform;  // first translation, rotation angle and axis, scale
  bool scale_keys;
  bool position_keys;
  bool face_length;    // faces start with their length
  bool node_textures;  // nodes name their textures and carry animations
};

inline void rsm_vec3(FixtureWriter& w, formats::Vec3 v) { w.f32(v.x).f32(v.y).f32(v.z); }

inline void rsm_name(FixtureWriter& w, const RsmLayout& l, const std::string& text) {
  if (l.long_names) {
    w.u32(static_cast<std::uint32_t>(text.size())).text(text);
  } else {
    w.fixed_text(text, 40);
  }
}

inline void write_rsm_node(FixtureWriter& w, const RsmLayout& l, const formats::rsm::RsmNode& n) {
  rsm_name(w, l, n.name);
  rsm_name(w, l, n.parent_name);
  if (l.node_textures) {
    w.u32(static_cast<std::uint32_t>(n.texture_names.size()));
    for (const auto& t : n.texture_names) rsm_name(w, l, t);
  } else {
    w.u32(static_cast<std::uint32_t>(n.texture_ids.size()));
    for (auto id : n.texture_ids) w.i32(id);
  }
  for (float m : n.offset_matrix) w.f32(m);
  if (l.old_transform) rsm_vec3(w, *n.first_translation);
  rsm_vec3(w, n.second_translation);
  if (l.old_transform) {
    w.f32(*n.rotation_angle);
    rsm_vec3(w, *n.rotation_axis);
    rsm_vec3(w, *n.scale);
  }
  w.u32(static_cast<std::uint32_t>(n.vertices.size()));
  for (const auto& v : n.vertices) rsm_vec3(w, v);
  w.u32(static_cast<std::uint32_t>(n.texture_vertices.size()));
  for (const auto& tv : n.texture_vertices) {
    if (l.vertex_colors) w.u32(tv.color);
    w.f32(tv.u).f32(tv.v);
  }
  w.u32(static_cast<std::uint32_t>(n.faces.size()));
  for (const auto& f : n.faces) {
    if (l.face_length) w.u32(static_cast<std::uint32_t>(24 + 4 * f.further_smooth_groups.size()));
    for (auto id : f.vertex_ids) w.u16(id);
    for (auto id : f.texture_vertex_ids) w.u16(id);
    w.u16(f.texture_id).u16(f.reserved).i32(f.two_sided).i32(f.smooth_group);
    for (auto g : f.further_smooth_groups) w.i32(g);
  }
  if (l.scale_keys) {
    w.u32(static_cast<std::uint32_t>(n.scale_keyframes.size()));
    for (const auto& k : n.scale_keyframes) {
      w.i32(k.frame);
      rsm_vec3(w, k.scale);
      w.f32(k.value);
    }
  }
  w.u32(static_cast<std::uint32_t>(n.rotation_keyframes.size()));
  for (const auto& k : n.rotation_keyframes) {
    w.i32(k.frame);
    for (float q : k.rotation) w.f32(q);
  }
  if (l.position_keys) {
    w.u32(static_cast<std::uint32_t>(n.position_keyframes.size()));
    for (const auto& k : n.position_keyframes) {
      w.i32(k.frame);
      rsm_vec3(w, k.position);
      w.f32(k.value);
    }
  }
  if (l.node_textures) {
    w.u32(static_cast<std::uint32_t>(n.texture_animations.size()));
    for (const auto& a : n.texture_animations) {
      w.i32(a.texture_id).u32(static_cast<std::uint32_t>(a.entries.size()));
      for (const auto& e : a.entries) {
        w.i32(e.type).u32(static_cast<std::uint32_t>(e.frames.size()));
        for (const auto& f : e.frames) w.i32(f.frame).f32(f.value);
      }
    }
  }
}

// The whole file: header, textures, root names, nodes.
inline std::vector<std::uint8_t> write_rsm(const RsmLayout& l, const formats::rsm::RsmFile& f) {
  FixtureWriter w;
  w.text("GRSM").u8(l.major).u8(l.minor).i32(f.animation_length).i32(f.shade_type);
  if (l.alpha) w.u8(f.alpha.value_or(0xFF));
  if (l.frame_rate) {
    w.f32(f.frame_rate.value_or(30.0F));
  } else {
    w.fill(0x99, 16);
  }
  if (l.file_textures) {
    w.u32(static_cast<std::uint32_t>(f.textures.size()));
    for (const auto& t : f.textures) rsm_name(w, l, t);
  }
  if (l.long_names) w.u32(static_cast<std::uint32_t>(f.root_node_names.size()));
  for (const auto& r : f.root_node_names) rsm_name(w, l, r);
  w.u32(static_cast<std::uint32_t>(f.nodes.size()));
  for (const auto& n : f.nodes) write_rsm_node(w, l, n);
  return w.take();
}

// The layouts of the versions models come in: alpha, frame rate, file
// textures, long names, vertex colours, old transform, scale keys, position
// keys, face length, node textures.
inline constexpr RsmLayout kRsmV11{1,     1,    false, false, true,  false,
                                   false, true, false, false, false, false};
inline constexpr RsmLayout kRsmV13{1,    3,    false, false, true,  false,
                                   true, true, false, false, false, false};
inline constexpr RsmLayout kRsmV15{1,    5,    true,  false, true,  false,
                                   true, true, false, false, false, false};
inline constexpr RsmLayout kRsmV16{1,    6,    true, false, true,  false,
                                   true, true, true, false, false, false};
inline constexpr RsmLayout kRsmV21{2,    1,    true, false, true,  false,
                                   true, true, true, false, false, false};
inline constexpr RsmLayout kRsmV22{2,    2,     true, true, true, true,
                                   true, false, true, true, true, false};
inline constexpr RsmLayout kRsmV23{2,    3,     true, true, false, true,
                                   true, false, true, true, true,  true};
inline constexpr RsmLayout kRsmV30{3,    0,     true, true, false, true,
                                   true, false, true, true, true,  true};

// A node of every part `l` carries: two textures, three vertices, one face,
// keyframes of each kind the version has.
inline formats::rsm::RsmNode rsm_sample_node(const RsmLayout& l, const std::string& node_name,
                                             const std::string& parent) {
  using namespace formats::rsm;
  using formats::Vec3;
  RsmNode n;
  n.name = node_name;
  n.parent_name = parent;
  if (l.node_textures) {
    n.texture_names = {"tex\\" + node_name + ".bmp", "tex\\shared.tga"};
  } else {
    n.texture_ids = {1, 0};
  }
  for (std::size_t i = 0; i < 9; ++i) n.offset_matrix[i] = static_cast<float>(i) + 0.5f;
  if (l.old_transform) {
    n.first_translation = Vec3{1, 2, 3};
    n.rotation_angle = 0.75f;
    n.rotation_axis = Vec3{0, 1, 0};
    n.scale = Vec3{2, 2, 2};
  }
  n.second_translation = {-4, -5, -6};
  n.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  n.texture_vertices = {TexVertex{l.vertex_colors ? 0xFF808080u : 0xFFFFFFFFu, 0.25f, 0.5f},
                        TexVertex{l.vertex_colors ? 0x11223344u : 0xFFFFFFFFu, 1, 0}};
  RsmFace face{{0, 1, 2}, {1, 0, 1}, 1, 0xBEEF, 1, 3, {}};
  if (l.face_length) face.further_smooth_groups = {7, -8};
  n.faces = {face};
  if (l.scale_keys) n.scale_keyframes = {ScaleKeyframe{0, {1, 1, 1}, 0.5f}};
  n.rotation_keyframes = {RotKeyframe{0, {0, 0, 0, 1}}, RotKeyframe{40, {0, 0.7f, 0, 0.7f}}};
  if (l.position_keys) n.position_keyframes = {PosKeyframe{10, {3, 2, 1}, 0.25f}};
  if (l.node_textures) {
    n.texture_animations = {TexturesKeyframeData{1, {{2, {{0, 0.5f}, {30, 1.5f}}}}}};
  }
  return n;
}

// A model of two nodes ("flag" a child of "base") with every part `l`
// carries, written out, followed by five bytes the reader ignores; and the
// model the bytes hold.
inline std::pair<std::vector<std::uint8_t>, formats::rsm::RsmFile> rsm_sample_file(
    const RsmLayout& l) {
  formats::rsm::RsmFile f;
  f.version_major = l.major;
  f.version_minor = l.minor;
  f.animation_length = 1200;
  f.shade_type = 2;
  if (l.alpha) f.alpha = 0xC0;
  if (l.frame_rate) f.frame_rate = 30;
  if (l.file_textures) f.textures = {"wall.bmp", "roof.bmp"};
  f.root_node_names =
      l.long_names ? std::vector<std::string>{"base", "flag"} : std::vector<std::string>{"base"};
  f.nodes = {rsm_sample_node(l, "base", ""), rsm_sample_node(l, "flag", "base")};
  auto bytes = write_rsm(l, f);
  bytes.insert(bytes.end(), 5, 0x55);  // ignored
  return {bytes, f};
}

// One flat triangle facing up, 2 units on its two short sides, textured by
// `texture`, every corner lit at half (colour word not 0).
inline formats::rsm::RsmFile flat_triangle_model(const std::string& texture) {
  formats::rsm::RsmFile f;
  f.version_major = 1;
  f.version_minor = 5;
  f.shade_type = 1;
  f.alpha = 255;
  f.textures = {texture};
  f.root_node_names = {"tri"};
  formats::rsm::RsmNode n;
  n.name = "tri";
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.first_translation = formats::Vec3{};
  n.rotation_angle = 0.0F;
  n.rotation_axis = formats::Vec3{};
  n.scale = formats::Vec3{1, 1, 1};
  n.texture_ids = {0};
  n.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
  n.texture_vertices = {formats::rsm::TexVertex{0xFFFFFFFFU, 0.5F, 0.5F}};
  n.faces = {formats::rsm::RsmFace{{0, 1, 2}, {0, 0, 0}, 0, 0, 0, 0, {}}};
  f.nodes = {n};
  return f;
}

}  // namespace kelvanor::test_support
