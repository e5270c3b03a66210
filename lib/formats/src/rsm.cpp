#include <kelvanor/formats/rsm.hpp>

#include <cstring>

#include "format_version.hpp"
#include "map_read_support.hpp"

namespace kelvanor::formats::rsm {

namespace {

using map_support::FieldReader;
using map_support::version_at_least;

constexpr std::size_t kOldNameBytes = 40;

using Version = FormatVersion;

// The fewest bytes a versioned name can take: a bare length from 2.2 on.
std::uint64_t min_name_bytes(Version v) { return v.at_least(2, 2) ? 4 : kOldNameBytes; }

// The fewest bytes a node can take in this version: every fixed field and an
// empty list behind every count.
std::uint64_t min_node_bytes(Version v) {
  std::uint64_t bytes = 2 * min_name_bytes(v) + 4 + 36 + 12 + 3 * 4 + 4;
  if (!v.at_least(2, 2)) bytes += 12 + 4 + 12 + 12;
  if (v.at_least(1, 6)) bytes += 4;
  if (v.at_least(2, 2)) bytes += 4;
  if (v.at_least(2, 3)) bytes += 4;
  return bytes;
}

std::string read_name(FieldReader& r, Version v) {
  return r.keep(read_versioned_string(r.cursor(), v.major, v.minor));
}

std::vector<std::string> read_names(FieldReader& r, Version v) {
  std::vector<std::string> names;
  const std::size_t count = r.count(r.u32(), min_name_bytes(v), sizeof(std::string));
  names.reserve(count);
  for (std::size_t i = 0; i < count && r.ok(); ++i) names.push_back(read_name(r, v));
  return names;
}

// Reads a u32 count and then that many records of at least `min_bytes`
// input bytes each, each by `read_one`.
template <typename T, typename ReadOne>
std::vector<T> read_list(FieldReader& r, std::uint64_t min_bytes, ReadOne read_one) {
  std::vector<T> list;
  const std::size_t count = r.count(r.u32(), min_bytes, sizeof(T));
  list.reserve(count);
  for (std::size_t i = 0; i < count && r.ok(); ++i) list.push_back(read_one());
  return list;
}

RsmFace read_face(FieldReader& r, Version v) {
  RsmFace face;
  const bool sized = v.at_least(2, 2);
  const std::uint32_t length = sized ? r.u32() : 0;
  for (auto& id : face.vertex_ids) id = r.u16();
  for (auto& id : face.texture_vertex_ids) id = r.u16();
  face.texture_id = r.u16();
  face.reserved = r.u16();
  face.two_sided = r.i32();
  face.smooth_group = r.i32();
  if (sized) {
    // Only the number of further smooth groups comes from the length.
    const std::uint64_t further = length >= 24 ? (length - 24) / 4 : 0;
    const std::size_t count = r.count(further, 4, sizeof(std::int32_t));
    face.further_smooth_groups.reserve(count);
    for (std::size_t i = 0; i < count && r.ok(); ++i) face.further_smooth_groups.push_back(r.i32());
  }
  return face;
}

TexturesKeyframeData read_texture_animation(FieldReader& r) {
  TexturesKeyframeData animation;
  animation.texture_id = r.i32();
  animation.entries = read_list<TextureKeyframeData>(r, 8, [&] {
    TextureKeyframeData entry;
    entry.type = r.i32();
    entry.frames = read_list<TextureFrameData>(r, 8, [&] {
      TextureFrameData frame;
      frame.frame = r.i32();
      frame.value = r.f32();
      return frame;
    });
    return entry;
  });
  return animation;
}

}  // namespace

FormatResult<std::string> read_versioned_string(ByteCursor& cursor, std::uint8_t major,
                                                std::uint8_t minor) {
  if (version_at_least(major, minor, 2, 2)) return read_length_string(cursor);
  return read_string(cursor, kOldNameBytes);
}

FormatResult<RsmNode> parse_node(ByteCursor& cursor, std::uint8_t major, std::uint8_t minor) {
  const Version v{major, minor};
  FieldReader r(cursor);
  RsmNode node;
  node.name = read_name(r, v);
  node.parent_name = read_name(r, v);
  if (v.at_least(2, 3)) {
    node.texture_names = read_names(r, v);
  } else {
    node.texture_ids = read_list<std::int32_t>(r, 4, [&] { return r.i32(); });
  }
  for (auto& m : node.offset_matrix) m = r.f32();
  if (!v.at_least(2, 2)) node.first_translation = r.vec3();
  node.second_translation = r.vec3();
  if (!v.at_least(2, 2)) {
    node.rotation_angle = r.f32();
    node.rotation_axis = r.vec3();
    node.scale = r.vec3();
  }

  node.vertices = read_list<Vec3>(r, 12, [&] { return r.vec3(); });

  const bool colored = v.at_least(1, 2);
  node.texture_vertices = read_list<TexVertex>(r, colored ? 12 : 8, [&] {
    TexVertex tv;
    if (colored) tv.color = r.u32();
    tv.u = r.f32();
    tv.v = r.f32();
    return tv;
  });

  node.faces = read_list<RsmFace>(r, v.at_least(2, 2) ? 28 : 24, [&] { return read_face(r, v); });

  if (v.at_least(1, 6)) {
    node.scale_keyframes = read_list<ScaleKeyframe>(r, 20, [&] {
      ScaleKeyframe key;
      key.frame = r.i32();
      key.scale = r.vec3();
      key.value = r.f32();
      return key;
    });
  }
  node.rotation_keyframes = read_list<RotKeyframe>(r, 20, [&] {
    RotKeyframe key;
    key.frame = r.i32();
    for (auto& q : key.rotation) q = r.f32();
    return key;
  });
  if (v.at_least(2, 2)) {
    node.position_keyframes = read_list<PosKeyframe>(r, 20, [&] {
      PosKeyframe key;
      key.frame = r.i32();
      key.position = r.vec3();
      key.value = r.f32();
      return key;
    });
  }
  if (v.at_least(2, 3)) {
    node.texture_animations =
        read_list<TexturesKeyframeData>(r, 8, [&] { return read_texture_animation(r); });
  }
  return r.finish(std::move(node));
}

FormatResult<RsmFile> RsmFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return tl::make_unexpected(FormatError::unexpected_eof());
  if (std::memcmp(bytes.data(), "GRSM", 4) != 0) {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  if (bytes.size() < 14) return tl::make_unexpected(FormatError::unexpected_eof());

  ByteCursor cursor(bytes);
  cursor.set_position(4);
  FieldReader r(cursor);
  RsmFile file;
  file.version_major = r.u8();
  file.version_minor = r.u8();
  const Version v{file.version_major, file.version_minor};
  file.animation_length = r.i32();
  file.shade_type = r.i32();
  if (v.at_least(1, 4)) file.alpha = r.u8();
  if (v.at_least(2, 2)) {
    file.frame_rate = r.f32();
  } else {
    r.skip(16);
  }
  if (!v.at_least(2, 3)) file.textures = read_names(r, v);
  if (v.at_least(2, 2)) {
    file.root_node_names = read_names(r, v);
  } else {
    file.root_node_names.push_back(read_name(r, v));
  }

  file.nodes = read_list<RsmNode>(r, min_node_bytes(v),
                                  [&] { return r.keep(parse_node(cursor, v.major, v.minor)); });
  return r.finish(std::move(file));
}

}  // namespace kelvanor::formats::rsm
