#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

std::optional<formats::Vec3> App::entity_world_pos(std::uint32_t id) const {
  const auto& state = game.game_state;
  const auto& coordinates = state.session.coordinates;
  const auto* unit = state.world.entities.get(id);
  if (!coordinates || unit == nullptr) return std::nullopt;
  // The centre of the cell the unit is drawn on.
  const auto cell = unit->movement.position();
  const float x = cell.x + 0.5F;
  const float y = cell.y + 0.5F;
  auto point = coordinates->cell_to_world(x, y);
  const auto& grid = state.session.walk_grid;
  point.y = grid ? grid->get_height(x, y) : 0.0F;
  return point;
}

void App::despawn_entity_effects(std::uint32_t id) {
  event_handling.despawned_effect_units.push_back(id);
}

}  // namespace kelvanor::client_core
