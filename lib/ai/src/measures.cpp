#include <kelvanor/ai/measures.hpp>
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::ai {

namespace {

std::int32_t to_i32(std::uint32_t value) {
  return static_cast<std::int32_t>(
      std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t abs_diff(std::int32_t a, std::int32_t b) {
  const auto d = std::int64_t{a} - std::int64_t{b};
  return d < 0 ? -d : d;
}

}  // namespace

Cell to_cell(const std::pair<std::uint32_t, std::uint32_t>& cell) {
  return {to_i32(cell.first), to_i32(cell.second)};
}

std::int32_t cell_distance(Cell a, Cell b) {
  const auto dx = static_cast<double>(abs_diff(a.x, b.x));
  const auto dy = static_cast<double>(abs_diff(a.y, b.y));
  return common::saturating_cast<std::int32_t>(std::floor(std::sqrt(dx * dx + dy * dy)));
}

std::int64_t square_distance(Cell a, Cell b) {
  return std::max(abs_diff(a.x, b.x), abs_diff(a.y, b.y));
}

std::int64_t step_sum(Cell a, Cell b) { return abs_diff(a.x, b.x) + abs_diff(a.y, b.y); }

Cell midpoint(Cell a, Cell b) {
  // Integer division truncates towards zero, also for negative sums.
  return {static_cast<std::int32_t>((std::int64_t{a.x} + b.x) / 2),
          static_cast<std::int32_t>((std::int64_t{a.y} + b.y) / 2)};
}

std::int32_t percentage(std::uint32_t current, std::uint32_t maximum) {
  if (maximum == 0) return 0;
  const float ratio = static_cast<float>(current) / static_cast<float>(maximum) * 100.0F;
  return common::saturating_cast<std::int32_t>(std::round(ratio));
}

std::optional<std::int32_t> homunculus_family(std::uint16_t type) {
  if (type < 1 || type > 16) return std::nullopt;
  return type % 4;
}

Cell adjust_cw(Cell cell, Cell target) {
  const auto [x, y] = cell;
  const auto [tx, ty] = target;
  if (x == tx && y == ty) return {x + 1, y};
  if (x == tx) return {x + sign(std::int64_t{y} - ty), y};
  if (y == ty) return {x, y - sign(std::int64_t{x} - tx)};
  if (y > ty) return x <= tx ? Cell{x + 1, y} : Cell{x, y - 1};
  return x > tx ? Cell{x - 1, y} : Cell{x, y + 1};
}

Cell adjust_ccw(Cell cell, Cell target) {
  const auto [x, y] = cell;
  const auto [tx, ty] = target;
  if (x == tx && y == ty) return {x - 1, y};
  if (x == tx) return {x - sign(std::int64_t{y} - ty), y};
  if (y == ty) return {x, y + sign(std::int64_t{x} - tx)};
  if (y > ty) return x > tx ? Cell{x - 1, y} : Cell{x, y - 1};
  return x > tx ? Cell{x, y + 1} : Cell{x + 1, y};
}

}  // namespace kelvanor::ai
