#include "events/map_cells.hpp"

#include <kelvanor/common/log.hpp>

#include <algorithm>

namespace kelvanor::client_core::events::map_cells {

namespace {

auto& map_cells_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::map_cells");
  return logger;
}

// The loaded walk grid; none without one, or when it holds no cell (a
// broken map would refuse everything).
const formats::gat::GatFile* walk_grid(const App& app) {
  const auto& grid = app.game.game_state.session.walk_grid;
  return grid && grid->width > 0 && grid->height > 0 ? &*grid : nullptr;
}

bool inside(const formats::gat::GatFile& grid, std::uint16_t x, std::uint16_t y) {
  return x < grid.width && y < grid.height;
}

// True the first time `what` is reported.
bool first_report(App& app, std::string_view what) {
  return app.event_handling.off_map_reported.insert(what).second;
}

std::uint16_t nearest(std::uint16_t value, std::int32_t size) {
  return static_cast<std::uint16_t>(std::min<std::int32_t>(value, size - 1));
}

}  // namespace

bool on_map(const App& app, std::uint16_t x, std::uint16_t y) {
  const auto* grid = walk_grid(app);
  return grid == nullptr || inside(*grid, x, y);
}

bool accept(App& app, std::string_view what, std::uint32_t unit, std::uint16_t x, std::uint16_t y) {
  if (on_map(app, x, y)) return true;
  if (first_report(app, what)) {
    const auto* grid = walk_grid(app);
    map_cells_log()->warn(
        "{} at ({}, {}) for unit {} is outside the {}x{} map: refused, as is every further one",
        what, x, y, unit, grid->width, grid->height);
  }
  return false;
}

std::pair<std::uint16_t, std::uint16_t> onto_map(App& app, std::string_view what, std::uint16_t x,
                                                 std::uint16_t y) {
  if (on_map(app, x, y)) return {x, y};
  const auto* grid = walk_grid(app);
  const auto placed = std::pair{nearest(x, grid->width), nearest(y, grid->height)};
  if (first_report(app, what)) {
    map_cells_log()->warn("{} at ({}, {}) is outside the {}x{} map: the player stands at ({}, {})",
                          what, x, y, grid->width, grid->height, placed.first, placed.second);
  }
  return placed;
}

}  // namespace kelvanor::client_core::events::map_cells
