// The frame's cell-selector step: the cell under the cursor, its highlight
// and the companions' move markers.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/input.hpp>

namespace kelvanor::client_core {

namespace {

renderer::grid_selector::Corners corners_of(const formats::MapCoordinates& coordinates,
                                            const formats::gat::GatFile& grid,
                                            const input::Cell& cell) {
  const auto world = coordinates.cell_corners_world(grid, cell[0], cell[1]);
  renderer::grid_selector::Corners out{};
  for (std::size_t i = 0; i < world.size(); ++i) out[i] = {world[i].x, world[i].y, world[i].z};
  return out;
}

}  // namespace

std::optional<std::array<std::int32_t, 2>> App::hovered_cell() const {
  const auto& session = game.game_state.session;
  if (!view.renderer || !session.coordinates) return std::nullopt;
  const auto [width, height] = logical_size();
  return input::hovered_cell(input.cursor[0], input.cursor[1], view.renderer->camera(), width,
                             height, *session.coordinates,
                             session.walk_grid ? &*session.walk_grid : nullptr);
}

std::optional<std::array<std::int32_t, 2>> App::update_cell_selector() {
  const auto& session = game.game_state.session;
  if (session.screen != screen::kInGame || !view.renderer || !session.map_loaded) {
    return std::nullopt;
  }
  const auto cell = hovered_cell();
  auto& selector = view.renderer->grid_selector();
  if (!selector) return cell;
  const bool grid_shown = session.walk_grid && session.coordinates;
  selector->hover_shown = grid_shown && cell;
  if (selector->hover_shown) {
    selector->update_hover(corners_of(*session.coordinates, *session.walk_grid, *cell));
  }
  const auto& targets = hover.companion_targets;
  const std::array<std::optional<std::array<std::int32_t, 2>>, 2> markers{targets.homunculus_move,
                                                                          targets.mercenary_move};
  for (std::size_t slot = 0; slot < markers.size(); ++slot) {
    selector->marker_shown[slot] = grid_shown && markers[slot];
    if (selector->marker_shown[slot]) {
      selector->update_marker(slot,
                              corners_of(*session.coordinates, *session.walk_grid, *markers[slot]));
    }
  }
  return cell;
}

}  // namespace kelvanor::client_core
