// The content of a skinned-model file: textures, materials, skeletons,
// vertex and triangle lists, meshes, models, and the animation tracks, read
// from a parsed container's self-describing data tree by field name. Every
// pointer between objects is turned into a position in the lists of the same
// `Gr2File`, so the result owns everything and refers to nothing outside.
//
// Pure: `Gr2File::parse` may run on any thread (the client runs it on the
// model-loading thread). Damaged content yields a `FormatError` and no
// partial result; missing or unreadable optional fields take their defaults.
#pragma once

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/formats/gr2/texture_codec.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::formats::gr2::model {

// A transform as stored (68 bytes). A default-constructed value is the
// identity transform, which stands in wherever a transform field is missing.
struct Gr2Transform {
  std::uint32_t flags = 0;  // carried as read, no meaning given to it
  std::array<float, 3> position{0, 0, 0};
  std::array<float, 4> orientation{0, 0, 0, 1};  // quaternion x, y, z, w
  // 3 x 3 matrix, three rows of three as stored.
  std::array<float, 9> scale_shear{1, 0, 0, 0, 1, 0, 0, 0, 1};

  friend bool operator==(const Gr2Transform&, const Gr2Transform&) = default;
};

struct Gr2Texture {
  std::string from_file_name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t encoding = 0;  // 1 raw pixels, 3 the wavelet codec
  std::int32_t subformat = 0;
  std::int32_t bytes_per_pixel = 0;
  // Bits of each colour component; entry 3 is alpha.
  std::array<std::uint32_t, 4> bits_for_component{};
  // The first MIP level of the first image; empty when there is none.
  std::vector<std::uint8_t> pixels;

  // The texture as RGBA, 4 bytes a pixel, row by row.
  [[nodiscard]] FormatResult<std::vector<std::uint8_t>> to_rgba() const {
    return texture_to_rgba(width, height, encoding, bytes_per_pixel, bits_for_component, pixels);
  }

  friend bool operator==(const Gr2Texture&, const Gr2Texture&) = default;
};

struct Gr2Material {
  std::optional<std::size_t> texture;  // into `Gr2File::textures`
  std::string name;

  friend bool operator==(const Gr2Material&, const Gr2Material&) = default;
};

struct Gr2Bone {
  std::string name;
  // Position of the parent in the skeleton's `bones`, as stored; a bone that
  // names itself as its parent is a root and holds -1 instead.
  std::int32_t parent_index = 0;
  Gr2Transform transform;
  // 4 x 4 matrix as stored; all 0 when missing.
  std::array<float, 16> inverse_world_transform{};

  friend bool operator==(const Gr2Bone&, const Gr2Bone&) = default;
};

struct Gr2Skeleton {
  std::string name;
  std::vector<Gr2Bone> bones;

  friend bool operator==(const Gr2Skeleton&, const Gr2Skeleton&) = default;
};

// Each component is 0 when the vertex type lacks it.
struct Gr2Vertex {
  std::array<float, 3> position{};
  std::array<float, 3> normal{};
  std::array<float, 2> uv{};
  std::array<std::uint8_t, 4> bone_weights{};
  std::array<std::uint8_t, 4> bone_indices{};  // positions in the mesh's `bone_bindings`

  friend bool operator==(const Gr2Vertex&, const Gr2Vertex&) = default;
};

struct Gr2VertexData {
  std::vector<Gr2Vertex> vertices;

  friend bool operator==(const Gr2VertexData&, const Gr2VertexData&) = default;
};

struct Gr2TriGroup {
  std::int32_t material_index = 0;  // slot in the owning mesh's `material_bindings`
  std::int32_t tri_first = 0;
  std::int32_t tri_count = 0;

  friend bool operator==(const Gr2TriGroup&, const Gr2TriGroup&) = default;
};

struct Gr2TriTopology {
  std::vector<Gr2TriGroup> groups;
  std::vector<std::uint32_t> indices;  // three per triangle

  friend bool operator==(const Gr2TriTopology&, const Gr2TriTopology&) = default;
};

struct Gr2Mesh {
  std::string name;
  std::optional<std::size_t> primary_vertex_data;  // into `Gr2File::vertex_datas`
  std::optional<std::size_t> primary_topology;     // into `Gr2File::tri_topologies`
  // One slot per material binding of the file, in order, so that a group's
  // `material_index` selects the binding the file meant. A slot is empty when
  // its binding leads to no material of the file (draw it untextured).
  std::vector<std::optional<std::size_t>> material_bindings;
  std::vector<std::string> bone_bindings;  // bone names, empty ones included

  friend bool operator==(const Gr2Mesh&, const Gr2Mesh&) = default;
};

struct Gr2Model {
  std::string name;
  std::optional<std::size_t> skeleton;     // into `Gr2File::skeletons`
  std::vector<std::size_t> mesh_bindings;  // into `Gr2File::meshes`
  Gr2Transform initial_placement;

  friend bool operator==(const Gr2Model&, const Gr2Model&) = default;
};

// A curve in its stored knot-and-control form. Empty (no knots, no controls,
// degree 0) when missing or stored in another form.
struct Gr2Curve {
  std::vector<float> knots;
  // All components of all control points, one after another.
  std::vector<float> controls;
  std::int32_t degree = 0;

  friend bool operator==(const Gr2Curve&, const Gr2Curve&) = default;
};

struct Gr2TransformTrack {
  std::string name;  // the bone the track animates
  Gr2Curve position_curve;
  Gr2Curve orientation_curve;
  Gr2Curve scale_shear_curve;

  friend bool operator==(const Gr2TransformTrack&, const Gr2TransformTrack&) = default;
};

struct Gr2TrackGroup {
  std::string name;
  std::vector<Gr2TransformTrack> transform_tracks;
  Gr2Transform initial_placement;

  friend bool operator==(const Gr2TrackGroup&, const Gr2TrackGroup&) = default;
};

struct Gr2Animation {
  std::string name;
  std::vector<std::size_t> track_groups;  // into `Gr2File::track_groups`
  float duration = 0;
  float time_step = 0;

  friend bool operator==(const Gr2Animation&, const Gr2Animation&) = default;
};

struct Gr2File {
  std::vector<Gr2Texture> textures;
  std::vector<Gr2Material> materials;
  std::vector<Gr2Skeleton> skeletons;
  std::vector<Gr2VertexData> vertex_datas;
  std::vector<Gr2TriTopology> tri_topologies;
  std::vector<Gr2Mesh> meshes;
  std::vector<Gr2Model> models;
  std::vector<Gr2TrackGroup> track_groups;
  std::vector<Gr2Animation> animations;

  // Reads the content of a parsed container. Out-of-range required reads
  // fail with `UnexpectedEof`; broken type definitions and content that
  // would not fit the memory cap fail with `DecompressionFailed`.
  [[nodiscard]] static FormatResult<Gr2File> parse(const Gr2Container& container);

  friend bool operator==(const Gr2File&, const Gr2File&) = default;
};

}  // namespace kelvanor::formats::gr2::model
