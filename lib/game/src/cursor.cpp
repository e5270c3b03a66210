#include <kelvanor/game/cursor.hpp>

namespace kelvanor::game::cursor {

namespace {

float squared_distance(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return dx * dx + dy * dy;
}

// Walks the entries from the last drawn to the first; among the units under
// the mouse that `accept` takes, keeps the one with the nearest anchor (the
// first walked on a tie). `accept` answers whether the unit counts.
template <class Accept>
const RenderEntry* nearest_under_mouse(float mouse_x, float mouse_y, const EntityCollection& units,
                                       std::span<const RenderEntry> entries, Accept accept) {
  const RenderEntry* best = nullptr;
  float best_distance = 0.0f;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->contains(mouse_x, mouse_y)) continue;
    const Entity* unit = units.get(it->id);
    if (unit == nullptr || !accept(*unit)) continue;
    const float distance = squared_distance(mouse_x, mouse_y, it->x, it->y);
    if (best == nullptr || distance < best_distance) {
      best = &*it;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

bool hovered_self(float mouse_x, float mouse_y, const EntityCollection& units,
                  std::span<const RenderEntry> entries) {
  const auto player = units.player_id();
  if (!player) return false;
  for (const RenderEntry& entry : entries) {
    if (entry.id != *player) continue;
    if (!entry.contains(mouse_x, mouse_y)) return false;
    const Entity* unit = units.get(*player);
    return unit != nullptr && !unit->fade_out;
  }
  return false;
}

std::optional<std::uint32_t> hovered_player(float mouse_x, float mouse_y,
                                            const EntityCollection& units,
                                            std::span<const RenderEntry> entries) {
  const auto player = units.player_id();
  const RenderEntry* best =
      nearest_under_mouse(mouse_x, mouse_y, units, entries, [&](const Entity& unit) {
        return !(player && unit.id == *player) && unit.type == EntityType::Player &&
               unit.state != EntityState::Dead && !unit.fade_out;
      });
  if (best == nullptr) return std::nullopt;
  return best->id;
}

HoveredCursor hovered_entity_cursor_type(float mouse_x, float mouse_y,
                                         const EntityCollection& units,
                                         std::span<const RenderEntry> entries,
                                         const targeting::MapProperty& map,
                                         std::optional<models::enums::SkillTargetType> skill) {
  const auto player = units.player_id();
  const RenderEntry* best =
      nearest_under_mouse(mouse_x, mouse_y, units, entries, [&](const Entity& unit) {
        return targeting::hover_cursor(unit, map, skill, player) != targeting::kCursorNone;
      });
  if (best == nullptr) return {};
  return {targeting::hover_cursor(*units.get(best->id), map, skill, player), best->id};
}

std::uint8_t cursor_type_for_cell(const formats::gat::GatFile& gat,
                                  std::optional<std::pair<std::int32_t, std::int32_t>> cell) {
  if (!cell) return targeting::kCursorDefault;
  const auto [x, y] = *cell;
  if (x < 0 || y < 0 || x >= gat.width || y >= gat.height) return targeting::kCursorForbidden;
  const std::size_t index = static_cast<std::size_t>(x) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(gat.width);
  if (index >= gat.cells.size()) return targeting::kCursorForbidden;
  const bool walkable = (gat.cells[index].flags & formats::gat::GatCell::kWalkable) != 0;
  return walkable ? targeting::kCursorDefault : targeting::kCursorForbidden;
}

}  // namespace kelvanor::game::cursor

namespace kelvanor::common::json {

using game::cursor::MouseSnapPrefs;
using game::cursor::detail::SnapFields;

ReadResult JsonCodec<MouseSnapPrefs>::read(const JsonValue& value, MouseSnapPrefs& out) {
  if (value.type != JsonType::Object && value.type != JsonType::Array) {
    JsonError error = type_error(value, "struct MouseSnapPrefs");
    error.record = "MouseSnapPrefs";
    return tl::make_unexpected(std::move(error));
  }
  SnapFields fields;
  auto done = JsonCodec<SnapFields>::read(value, fields);
  if (done) out = fields;
  return done;
}

JsonValue JsonCodec<MouseSnapPrefs>::write(const MouseSnapPrefs& value) {
  SnapFields fields;
  static_cast<MouseSnapPrefs&>(fields) = value;
  return JsonCodec<SnapFields>::write(fields);
}

}  // namespace kelvanor::common::json
