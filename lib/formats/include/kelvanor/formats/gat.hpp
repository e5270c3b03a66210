// A map's altitude grid: per cell the heights of its four corners and the
// cell's type as walkable / shootable / water flags.
//
// Owns: `GatFile`, `GatCell`. Pure functions over plain records: any thread.
// Failure: `GatFile::parse` returns a `FormatError` for a wrong signature or
// data too short for the grid it declares (negative sizes included); nothing
// partial is returned. `get_height` never fails.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::formats::gat {

struct GatCell {
  static constexpr std::uint16_t kWalkable = 1;
  static constexpr std::uint16_t kShootable = 2;
  static constexpr std::uint16_t kWater = 4;

  // Corners (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) of cell (x, y), in
  // world units along the height axis, with the sign the file gives.
  std::array<float, 4> heights{};
  std::uint16_t flags = 0;

  // The flags of a raw cell type; unknown types (7 and above) give 0.
  [[nodiscard]] static std::uint16_t flags_for_type(std::uint32_t type);

  friend bool operator==(const GatCell&, const GatCell&) = default;
};

struct GatFile {
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Exactly width × height cells; cell (x, y) is entry x + y × width.
  std::vector<GatCell> cells;

  // Reads a whole file. Every version is accepted.
  [[nodiscard]] static FormatResult<GatFile> parse(std::span<const std::uint8_t> bytes);

  // The ground height at a fractional cell position, interpolated between the
  // corners of the cell that the truncated position names (so slightly
  // negative positions extrapolate from cell 0); 0.0 outside the grid.
  [[nodiscard]] float get_height(float x, float y) const;
};

}  // namespace kelvanor::formats::gat
