#include "events/movement.hpp"

#include "core/cells.hpp"
#include "events/map_cells.hpp"

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/path.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::client_core {

namespace ev = game::event;

namespace events::movement {

void on_unit_moved(App& app, EventLoop&, ev::UnitMoved& p) {
  app.handle_unit_moved(p.gid, p.move_start_time, p.x0, p.y0, p.x1, p.y1);
}

void on_unit_stopped(App& app, EventLoop&, ev::UnitStopped& p) {
  if (!map_cells::accept(app, "Unit stop", p.aid, p.x, p.y)) return;
  app.game.game_state.world.entities.apply_entity_stop_move(p.aid, p.x, p.y);
}

void on_unit_jumped(App& app, EventLoop&, ev::UnitJumped& p) {
  if (!map_cells::accept(app, "Unit jump", p.aid, p.x, p.y)) return;
  app.game.game_state.world.entities.apply_entity_stop_move(p.aid, p.x, p.y);
}

void on_unit_turned(App& app, EventLoop&, ev::UnitTurned& p) {
  app.game.game_state.world.entities.apply_entity_direction_changed(p.aid, p.head_dir, p.dir);
}

}  // namespace events::movement

void App::handle_unit_moved(std::uint32_t id, std::uint32_t start_tick, std::uint16_t from_x,
                            std::uint16_t from_y, std::uint16_t to_x, std::uint16_t to_y) {
  auto& session = game.game_state.session;
  auto& clock = session.server_clock;
  const std::uint32_t now = now_ms();
  clock.correct(start_tick, now);
  const bool coupled_walk = screens.config.custom.latency_coupled_walk;
  auto* unit = game.game_state.world.entities.get_mut(id);
  if (unit != nullptr && !coupled_walk && unit->movement.moving && !unit->movement.path.empty() &&
      unit->movement.path.back().x == to_x && unit->movement.path.back().y == to_y) {
    return;
  }
  if (!session.walk_grid || !events::map_cells::accept(*this, "Unit walk", id, to_x, to_y)) return;
  if (unit != nullptr) {
    const auto shown = unit->movement.position();
    from_x = cells::nearest_cell(shown.x);
    from_y = cells::nearest_cell(shown.y);
  }
  auto path = game::path::path_search(*session.walk_grid, from_x, from_y, to_x, to_y);
  if (path.empty() || unit == nullptr) return;
  const float now_s = this->now_s();
  // A message never starts a walk in the future, even right after the
  // estimate moved forward.
  const float start =
      coupled_walk && clock.synced ? std::min(clock.start_time(start_tick, now), now_s) : now_s;
  unit->begin_move(std::move(path), start);
  if (coupled_walk) unit->movement.server_start_tick = start_tick;
}

}  // namespace kelvanor::client_core
