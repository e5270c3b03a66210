// The CPU half of skinned models: one model of a parsed skinned-model file
// turned into vertex and index lists grouped by texture, its textures
// decoded to RGBA pictures, and the texture that shows the guild emblem.
// The GPU half is gr2_model.hpp.
//
// Pure (reads its inputs, allocates new lists, logs): any thread; the
// client runs it on the model-loading thread.
// Failure: `build_gr2_geometry` gives nothing when the model, its skeleton
// or one of its meshes does not exist, or no vertex comes out; damaged
// pieces inside a mesh only drop or default what uses them (logged). A
// texture that does not decode becomes one white pixel, after a warning.
#pragma once

#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/renderer/math.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::renderer::gr2_model {

// The skinned pipeline's vertex: 40 bytes. Bone indices point into the
// skeleton's bone list, so into the bone palette.
struct Gr2ModelVertex {
  float position[3];
  float normal[3];
  float tex_coord[2];
  std::uint8_t bone_indices[4];
  std::uint8_t bone_weights[4];  // read as byte / 255
};
static_assert(sizeof(Gr2ModelVertex) == 40);

// One texture's run of indices.
struct Gr2Batch {
  std::size_t texture = 0;  // into the file's textures
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;

  friend bool operator==(const Gr2Batch&, const Gr2Batch&) = default;
};

struct Gr2Geometry {
  std::vector<Gr2ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Gr2Batch> batches;  // ascending texture index
  std::size_t bone_count = 0;     // the skeleton's bones
  Vec3 bounds_centre;
  Vec3 bounds_size;
};

// RGBA8 pixels in the rows the texture decoder gives.
struct Gr2TextureData {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Bone indices are one byte: bone 256 of a skeleton shares index 0.
inline constexpr std::size_t kMaxBones = 256;

// The first texture whose name contains "emblem", ignoring the case of
// ASCII letters.
[[nodiscard]] std::optional<std::size_t> emblem_texture_index(
    const formats::gr2::model::Gr2File& file);

// One picture per texture of the file, in file order.
[[nodiscard]] std::vector<Gr2TextureData> decode_textures(const formats::gr2::model::Gr2File& file);

[[nodiscard]] std::optional<Gr2Geometry> build_gr2_geometry(
    const formats::gr2::model::Gr2File& file, std::size_t model_index);

}  // namespace kelvanor::renderer::gr2_model
