#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/primitives.hpp>

#include <algorithm>
#include <cstring>

#include "map_read_support.hpp"

namespace kelvanor::formats::gnd {

namespace {

constexpr std::size_t kHeaderBytes = 26;
constexpr std::size_t kSurfaceBytes = 40;
constexpr std::size_t kCubeBytes = 28;
constexpr std::size_t kOldCubeBytes = 22;
constexpr std::uint64_t kLightmapBytes = sizeof(Lightmap::brightness) + sizeof(Lightmap::color);

FormatError eof(ByteCursor& cursor) {
  cursor.set_position(cursor.data().size());
  return FormatError::unexpected_eof();
}

FormatResult<void> read_texture_names(ByteCursor& cursor, GndFile& file) {
  const std::int32_t count = *cursor.read_i32();
  const std::int32_t name_length = *cursor.read_i32();
  if (name_length < 0) return tl::make_unexpected(eof(cursor));
  // Names of length 0 consume no input; one byte each bounds how many a file
  // can declare.
  const auto checked = map_support::checked_count(
      cursor, std::int64_t{count}, std::max<std::uint64_t>(name_length, 1), sizeof(std::string));
  if (!checked) return tl::make_unexpected(checked.error());

  file.texture_names.reserve(*checked);
  for (std::size_t i = 0; i < *checked; ++i) {
    auto name = read_string(cursor, static_cast<std::size_t>(name_length));
    if (!name) return tl::make_unexpected(name.error());
    file.texture_names.push_back(std::move(*name));
  }
  return {};
}

FormatResult<void> read_lightmaps(ByteCursor& cursor, GndFile& file, bool v17) {
  auto count = cursor.read_i32();
  auto texel_width = cursor.read_i32();
  auto texel_height = cursor.read_i32();
  auto skipped = cursor.skip(4);
  if (!count || !texel_width || !texel_height || !skipped) {
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  if (*texel_width < 0 || *texel_height < 0) return tl::make_unexpected(eof(cursor));

  // Computed in 64 bits, where two non-negative 32-bit sizes times 4 cannot
  // wrap around to a small record size.
  const std::uint64_t record_bytes =
      static_cast<std::uint64_t>(*texel_width) * static_cast<std::uint64_t>(*texel_height) * 4;
  // Every lightmap costs 256 bytes of memory whatever its record holds (old
  // versions keep zeros); a file may claim no more lightmaps than the rest
  // of its data could fill at that size.
  const auto checked = map_support::checked_count(
      cursor, std::int64_t{*count}, std::max(record_bytes, kLightmapBytes), sizeof(Lightmap));
  if (!checked) return tl::make_unexpected(checked.error());

  file.lightmaps.reserve(*checked);
  for (std::size_t i = 0; i < *checked; ++i) {
    auto record = cursor.read_bytes(static_cast<std::size_t>(record_bytes));
    if (!record) return tl::make_unexpected(record.error());
    Lightmap lightmap;
    if (v17) {
      // A record shorter than 256 bytes fills what it holds; the rest of the
      // lightmap stays zero rather than borrowing from the next record.
      const auto bright = std::min(record->size(), lightmap.brightness.size());
      std::copy_n(record->begin(), bright, lightmap.brightness.begin());
      const auto rest = record->subspan(bright);
      std::copy_n(rest.begin(), std::min(rest.size(), lightmap.color.size()),
                  lightmap.color.begin());
    }
    file.lightmaps.push_back(lightmap);
  }
  return {};
}

FormatResult<void> read_surfaces(ByteCursor& cursor, GndFile& file) {
  auto count = cursor.read_i32();
  if (!count) return tl::make_unexpected(count.error());
  const auto checked =
      map_support::checked_count(cursor, std::int64_t{*count}, kSurfaceBytes, sizeof(GndSurface));
  if (!checked) return tl::make_unexpected(checked.error());

  file.surfaces.reserve(*checked);
  for (std::size_t i = 0; i < *checked; ++i) {
    GndSurface surface;
    for (auto& u : surface.u) u = *cursor.read_f32();
    for (auto& v : surface.v) v = *cursor.read_f32();
    surface.texture_id = *cursor.read_i16();
    surface.lightmap_id = *cursor.read_i16();
    for (auto& c : surface.color) c = *cursor.read_u8();
    file.surfaces.push_back(surface);
  }
  return {};
}

FormatResult<void> read_cubes(ByteCursor& cursor, GndFile& file, bool v17) {
  const std::uint64_t count =
      static_cast<std::uint64_t>(file.width) * static_cast<std::uint64_t>(file.height);
  const auto checked =
      map_support::checked_count(cursor, count, v17 ? kCubeBytes : kOldCubeBytes, sizeof(GndCell));
  if (!checked) return tl::make_unexpected(checked.error());

  file.cubes.reserve(*checked);
  for (std::size_t i = 0; i < *checked; ++i) {
    GndCell cube;
    for (auto& h : cube.heights) h = *cursor.read_f32();
    if (v17) {
      cube.top_surface_id = *cursor.read_i32();
      cube.front_surface_id = *cursor.read_i32();
      cube.right_surface_id = *cursor.read_i32();
    } else {
      cube.top_surface_id = *cursor.read_i16();
      cube.front_surface_id = *cursor.read_i16();
      cube.right_surface_id = *cursor.read_i16();
    }
    file.cubes.push_back(cube);
  }
  return {};
}

}  // namespace

FormatResult<GndFile> GndFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return tl::make_unexpected(FormatError::unexpected_eof());
  if (std::memcmp(bytes.data(), "GRGN", 4) != 0) {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  if (bytes.size() < kHeaderBytes) return tl::make_unexpected(FormatError::unexpected_eof());

  ByteCursor cursor(bytes);
  cursor.set_position(4);
  GndFile file;
  file.version_major = *cursor.read_u8();
  file.version_minor = *cursor.read_u8();
  file.width = *cursor.read_i32();
  file.height = *cursor.read_i32();
  file.zoom = *cursor.read_f32();
  // Checked on their own: two negative sizes multiply to a positive count.
  if (file.width < 0 || file.height < 0) return tl::make_unexpected(eof(cursor));
  // One gate for both the lightmap and the cube records.
  const bool v17 = map_support::version_at_least(file.version_major, file.version_minor, 1, 7);

  if (auto r = read_texture_names(cursor, file); !r) return tl::make_unexpected(r.error());
  if (auto r = read_lightmaps(cursor, file, v17); !r) return tl::make_unexpected(r.error());
  if (auto r = read_surfaces(cursor, file); !r) return tl::make_unexpected(r.error());
  if (auto r = read_cubes(cursor, file, v17); !r) return tl::make_unexpected(r.error());
  return file;
}

}  // namespace kelvanor::formats::gnd
