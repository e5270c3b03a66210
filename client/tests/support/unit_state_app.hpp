// An `EventApp` on a small map with three units: the local player on cell
// (0, 0), another player on (1, 1) and a monster on (1, 0); with readers of
// the frame's sounds and effect requests. Test-only.
#pragma once

#include "support/event_app.hpp"

#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/world.hpp>

#include <string>
#include <vector>

namespace kelvanor::client_core::testing {

inline constexpr std::uint32_t kPlayer = 2000001;
inline constexpr std::uint32_t kOther = 9;
inline constexpr std::uint32_t kMonster = 50000;

struct UnitStateApp {
  UnitStateApp() {
    testing::give_small_map(app());
    units().insert(game::Entity::new_player(kPlayer, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    units().set_player_id(kPlayer);
    units().insert(game::Entity::new_player(kOther, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
    units().insert(game::Entity::new_(kMonster, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0,
                                      0, 0, 1, 0, 0, 150));
  }
  App& app() { return *t.app; }
  game::EntityCollection& units() { return t.app->game.game_state.world.entities; }
  game::Entity& unit(std::uint32_t id) { return *units().get_mut(id); }
  events::EffectKeys& keys() { return t.app->game.game_state.effect_keys; }
  const effects::EffectQueue& queue() const { return t.app->world.effect_queue; }

  // Event 49 and event 50 for the unit.
  void option(std::uint32_t id, std::uint16_t body, std::uint16_t health, std::uint32_t bits) {
    t.push(game::event::UnitStateChanged{id, static_cast<std::int32_t>(bits), body, health, false});
    t.drain();
  }
  void opt3(std::uint32_t id, std::uint32_t option, std::uint32_t bits) {
    t.push(game::event::UnitEffectStateChanged{id, static_cast<std::int32_t>(option), 1,
                                               static_cast<std::int32_t>(bits)});
    t.drain();
  }
  std::vector<std::string> sounds() {
    std::vector<std::string> names;
    for (auto& request : t.app->world.sound_queue.drain()) names.push_back(request.name);
    return names;
  }
  std::vector<models::enums::EffectId> spawned() const {
    std::vector<models::enums::EffectId> ids;
    for (const auto& request : queue().requests()) ids.push_back(request.id);
    return ids;
  }
  void clear_queue() { t.app->world.effect_queue = effects::EffectQueue{}; }

  testing::EventApp t;
};

// Starts the unit on a one-cell walk.
inline void walk(game::Entity& unit) {
  game::movement::PathNode next;
  next.x = 1;
  next.y = 0;
  unit.begin_move({next}, 0.0F);
}

inline bool walking(const game::Entity& unit) {
  return unit.movement.moving || !unit.movement.path.empty();
}

}  // namespace kelvanor::client_core::testing
