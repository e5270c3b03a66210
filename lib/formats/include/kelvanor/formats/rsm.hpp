// A static (or rigidly animated) model: a header, texture file names and a
// flat list of mesh nodes linked by name into a tree, each with its own
// transform, geometry and keyframes.
//
// Owns: `RsmFile`, `RsmNode` and their records, `parse_node`,
// `read_versioned_string`. Pure: any thread.
// Failure: a wrong signature, short data, a count the data cannot hold or a
// name that does not decode gives a `FormatError`; nothing partial is
// returned. No version is refused; majors above 2 read like 2.3.
#pragma once

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/primitives.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::formats::rsm {

struct TexVertex {
  // As stored; 0xFFFFFFFF in files that store no colour (before 1.2).
  std::uint32_t color = 0xFFFFFFFF;
  float u = 0;
  float v = 0;

  friend bool operator==(const TexVertex&, const TexVertex&) = default;
};

struct RsmFace {
  std::array<std::uint16_t, 3> vertex_ids{};
  std::array<std::uint16_t, 3> texture_vertex_ids{};
  std::uint16_t texture_id = 0;
  // Kept as read; nothing uses it.
  std::uint16_t reserved = 0;
  std::int32_t two_sided = 0;
  std::int32_t smooth_group = 0;
  // 2.2 or later; as many as the face's stored length leaves room for.
  std::vector<std::int32_t> further_smooth_groups;

  friend bool operator==(const RsmFace&, const RsmFace&) = default;
};

struct ScaleKeyframe {
  std::int32_t frame = 0;
  Vec3 scale;
  float value = 0;

  friend bool operator==(const ScaleKeyframe&, const ScaleKeyframe&) = default;
};

struct RotKeyframe {
  std::int32_t frame = 0;
  // Quaternion x, y, z, w.
  std::array<float, 4> rotation{};

  friend bool operator==(const RotKeyframe&, const RotKeyframe&) = default;
};

struct PosKeyframe {
  std::int32_t frame = 0;
  Vec3 position;
  float value = 0;

  friend bool operator==(const PosKeyframe&, const PosKeyframe&) = default;
};

struct TextureFrameData {
  std::int32_t frame = 0;
  float value = 0;

  friend bool operator==(const TextureFrameData&, const TextureFrameData&) = default;
};

struct TextureKeyframeData {
  std::int32_t type = 0;
  std::vector<TextureFrameData> frames;

  friend bool operator==(const TextureKeyframeData&, const TextureKeyframeData&) = default;
};

struct TexturesKeyframeData {
  std::int32_t texture_id = 0;
  std::vector<TextureKeyframeData> entries;

  friend bool operator==(const TexturesKeyframeData&, const TexturesKeyframeData&) = default;
};

struct RsmNode {
  std::string name;
  std::string parent_name;
  // Indices into the file's textures (before 2.3).
  std::vector<std::int32_t> texture_ids;
  // The node's own textures (2.3 or later).
  std::vector<std::string> texture_names;
  // A 3 × 3 matrix, column by column.
  std::array<float, 9> offset_matrix{};
  std::optional<Vec3> first_translation;  // before 2.2
  Vec3 second_translation;
  std::optional<float> rotation_angle;  // before 2.2
  std::optional<Vec3> rotation_axis;    // before 2.2
  std::optional<Vec3> scale;            // before 2.2
  std::vector<Vec3> vertices;
  std::vector<TexVertex> texture_vertices;
  std::vector<RsmFace> faces;
  std::vector<ScaleKeyframe> scale_keyframes;  // 1.6 or later
  std::vector<RotKeyframe> rotation_keyframes;
  std::vector<PosKeyframe> position_keyframes;           // 2.2 or later
  std::vector<TexturesKeyframeData> texture_animations;  // 2.3 or later

  friend bool operator==(const RsmNode&, const RsmNode&) = default;
};

struct RsmFile {
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;
  std::int32_t animation_length = 0;
  std::int32_t shade_type = 0;
  std::optional<std::uint8_t> alpha;  // 1.4 or later
  std::optional<float> frame_rate;    // 2.2 or later
  // File-level textures (before 2.3; later nodes name their own).
  std::vector<std::string> textures;
  // Exactly one before 2.2.
  std::vector<std::string> root_node_names;
  std::vector<RsmNode> nodes;

  // Reads a whole file.
  [[nodiscard]] static FormatResult<RsmFile> parse(std::span<const std::uint8_t> bytes);

  friend bool operator==(const RsmFile&, const RsmFile&) = default;
};

// One node, read with the file's version.
[[nodiscard]] FormatResult<RsmNode> parse_node(ByteCursor& cursor, std::uint8_t major,
                                               std::uint8_t minor);

// A name whose form depends on the version: from 2.2 on a 32-bit length and
// that many bytes, before 2.2 a fixed 40-byte field.
[[nodiscard]] FormatResult<std::string> read_versioned_string(ByteCursor& cursor,
                                                              std::uint8_t major,
                                                              std::uint8_t minor);

}  // namespace kelvanor::formats::rsm
