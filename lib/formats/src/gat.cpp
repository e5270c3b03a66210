#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/gat.hpp>

#include <cmath>
#include <cstring>

#include "map_read_support.hpp"

namespace kelvanor::formats::gat {

namespace {

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kCellBytes = 20;

}  // namespace

std::uint16_t GatCell::flags_for_type(std::uint32_t type) {
  switch (type) {
    case 0:
    case 2:
    case 4:
    case 6:
      return kWalkable | kShootable;
    case 3:
      return kWalkable | kShootable | kWater;
    case 5:
      return kShootable;
    default:
      return 0;
  }
}

FormatResult<GatFile> GatFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return tl::make_unexpected(FormatError::unexpected_eof());
  if (std::memcmp(bytes.data(), "GRAT", 4) != 0) {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  if (bytes.size() < kHeaderBytes) return tl::make_unexpected(FormatError::unexpected_eof());

  ByteCursor cursor(bytes);
  cursor.set_position(4);
  GatFile file;
  file.version_major = *cursor.read_u8();
  file.version_minor = *cursor.read_u8();
  file.width = *cursor.read_i32();
  file.height = *cursor.read_i32();

  // Each size is checked on its own: two negative sizes multiply to a
  // positive count.
  if (file.width < 0 || file.height < 0) {
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  const auto count = map_support::checked_count(
      cursor, static_cast<std::uint64_t>(file.width) * static_cast<std::uint64_t>(file.height),
      kCellBytes, sizeof(GatCell));
  if (!count) return tl::make_unexpected(count.error());

  file.cells.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    GatCell cell;
    for (auto& h : cell.heights) h = *cursor.read_f32();
    cell.flags = GatCell::flags_for_type(*cursor.read_u32());
    file.cells.push_back(cell);
  }
  return file;
}

float GatFile::get_height(float x, float y) const {
  const std::int32_t column = map_support::saturating_trunc_i32(x);
  const std::int32_t row = map_support::saturating_trunc_i32(y);
  if (column < 0 || row < 0 || column >= width || row >= height) return 0.0f;
  const std::int64_t index =
      static_cast<std::int64_t>(column) + static_cast<std::int64_t>(row) * width;
  if (index < 0 || static_cast<std::uint64_t>(index) >= cells.size()) return 0.0f;

  const auto& h = cells[static_cast<std::size_t>(index)].heights;
  const float fx = x - std::trunc(x);
  const float fy = y - std::trunc(y);
  return (1 - fy) * ((1 - fx) * h[0] + fx * h[1]) + fy * ((1 - fx) * h[2] + fx * h[3]);
}

}  // namespace kelvanor::formats::gat
