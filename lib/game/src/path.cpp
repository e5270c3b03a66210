#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/path.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace kelvanor::game::path {
namespace {

std::uint32_t dimension(std::int32_t value) {
  return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
}

std::int32_t clamp_to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The goal and then its neighbours, in the order a walk toward a target
// within range tries them.
constexpr int kRangeGoalOffsets[][2] = {{0, 0},  {1, 0},   {1, 1}, {1, -1}, {-1, 0},
                                        {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};

}  // namespace

namespace {

// The cells' flags, read in place: a search touches a few hundred cells
// at most, so copying a whole map's flags for each one would cost far more
// than the search.
std::vector<PathNode> search_grid(const formats::gat::GatFile& gat, std::uint16_t start_x,
                                  std::uint16_t start_y, std::uint16_t goal_x,
                                  std::uint16_t goal_y) {
  using kelvanor::movement::path::CellWords;
  const auto words = CellWords::members(std::span(gat.cells), &formats::gat::GatCell::flags);
  return kelvanor::movement::path::path_search_client_side_algorithm(
      dimension(gat.width), dimension(gat.height), words, start_x, start_y, goal_x, goal_y);
}

std::optional<MovePath> try_move_with(const formats::gat::GatFile& gat, std::uint16_t from_x,
                                      std::uint16_t from_y, std::int32_t to_x, std::int32_t to_y) {
  if (to_x < 0 || to_y < 0 || to_x >= gat.width || to_y >= gat.height) return std::nullopt;
  const std::size_t index =
      static_cast<std::size_t>(to_x) + static_cast<std::size_t>(to_y) * dimension(gat.width);
  if (index >= gat.cells.size() ||
      (gat.cells[index].flags & formats::gat::GatCell::kWalkable) == 0) {
    return std::nullopt;
  }
  // Cells beyond 16-bit coordinates cannot be named by a walk.
  if (to_x > 0xFFFF || to_y > 0xFFFF) return std::nullopt;
  const auto x = static_cast<std::uint16_t>(to_x);
  const auto y = static_cast<std::uint16_t>(to_y);
  auto walk = search_grid(gat, from_x, from_y, x, y);
  if (walk.empty()) return std::nullopt;
  return MovePath{std::move(walk), x, y};
}

}  // namespace

std::vector<PathNode> path_search(const formats::gat::GatFile& gat, std::uint16_t start_x,
                                  std::uint16_t start_y, std::uint16_t goal_x,
                                  std::uint16_t goal_y) {
  return search_grid(gat, start_x, start_y, goal_x, goal_y);
}

std::optional<MovePath> try_move_to(const formats::gat::GatFile& gat, std::uint16_t from_x,
                                    std::uint16_t from_y, std::int32_t to_x, std::int32_t to_y) {
  return try_move_with(gat, from_x, from_y, to_x, to_y);
}

std::optional<MovePath> try_move_to_range(const formats::gat::GatFile& gat, std::uint16_t from_x,
                                          std::uint16_t from_y, std::int32_t target_x,
                                          std::int32_t target_y, std::int32_t range) {
  // From the target toward the mover.
  const double dx = static_cast<double>(from_x) - static_cast<double>(target_x);
  const double dy = static_cast<double>(from_y) - static_cast<double>(target_y);
  std::int32_t goal_x = target_x;
  std::int32_t goal_y = target_y;
  if (dx * dx + dy * dy != 0.0) {
    const double d = std::sqrt(dx * dx + dy * dy);
    goal_x = common::saturating_cast<std::int32_t>(target_x + std::round(dx / d * range));
    goal_y = common::saturating_cast<std::int32_t>(target_y + std::round(dy / d * range));
  }
  for (const auto& offset : kRangeGoalOffsets) {
    auto walk = try_move_with(gat, from_x, from_y, clamp_to_i32(std::int64_t{goal_x} + offset[0]),
                              clamp_to_i32(std::int64_t{goal_y} + offset[1]));
    if (walk) return walk;
  }
  return std::nullopt;
}

bool in_attack_range(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t range) {
  const double dx = static_cast<double>(x1) - static_cast<double>(x2);
  const double dy = static_cast<double>(y1) - static_cast<double>(y2);
  const double d = std::sqrt(dx * dx + dy * dy);
  const auto t = common::saturating_cast<std::int32_t>(std::max(d - 0.1, 0.0));
  return t <= std::max(range, 0);
}

}  // namespace kelvanor::game::path
