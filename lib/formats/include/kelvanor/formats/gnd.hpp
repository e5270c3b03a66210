// A map's ground mesh: a grid of cubes with four corner heights and up to
// three textured faces each, the faces' surfaces, the ground texture names
// and the baked 8 × 8 lightmaps.
//
// Owns: `GndFile` and its records. Pure: any thread.
// Failure: `GndFile::parse` returns a `FormatError` for a wrong signature,
// short data, a count the data cannot hold (negative counts and sizes
// included) or a texture name that does not decode; nothing partial is
// returned.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::formats::gnd {

struct Lightmap {
  // 8 × 8 texels, row by row.
  std::array<std::uint8_t, 64> brightness{};
  // 8 × 8 texels, row by row, three bytes each (red, green, blue).
  std::array<std::uint8_t, 192> color{};

  friend bool operator==(const Lightmap&, const Lightmap&) = default;
};

struct GndSurface {
  // Texture coordinates of the face's four corners.
  std::array<float, 4> u{};
  std::array<float, 4> v{};
  // Index into the texture names; out of range means no texture.
  std::int16_t texture_id = 0;
  // Index into the lightmaps; out of range means no lightmap.
  std::int16_t lightmap_id = 0;
  // As stored: blue, green, red, alpha.
  std::array<std::uint8_t, 4> color{};

  friend bool operator==(const GndSurface&, const GndSurface&) = default;
};

struct GndCell {
  // Corners (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), as stored.
  std::array<float, 4> heights{};
  // Indices into the surfaces; negative means no face. The front face lies
  // toward the next row, the right face toward the next column.
  std::int32_t top_surface_id = -1;
  std::int32_t front_surface_id = -1;
  std::int32_t right_surface_id = -1;

  friend bool operator==(const GndCell&, const GndCell&) = default;
};

struct GndFile {
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // World units per cube.
  float zoom = 0;
  std::vector<std::string> texture_names;
  // One per lightmap record; files before 1.7 keep all-zero lightmaps.
  std::vector<Lightmap> lightmaps;
  std::vector<GndSurface> surfaces;
  // Exactly width × height cubes; cube (x, y) is entry x + y × width.
  std::vector<GndCell> cubes;

  // Reads a whole file. Every version is accepted.
  [[nodiscard]] static FormatResult<GndFile> parse(std::span<const std::uint8_t> bytes);
};

}  // namespace kelvanor::formats::gnd
