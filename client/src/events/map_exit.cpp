#include "events/map_exit.hpp"

#include "ui/questions.hpp"

#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

namespace kelvanor::client_core::events::map_exit {

void close_game_dialogs(App& app) { ui::questions::close_all(app); }

void leave_map(App& app, MapExit way) {
  auto& state = app.game.game_state;
  app.forget_map_scope();
  // Back to character select the player goes with the other units, so that
  // nothing of it (its sprite, cart or falcon) is kept or built again.
  if (way == MapExit::kSessionEnd) state.world.entities.clear();
  app.clear_map_actors();
  switch (way) {
    case MapExit::kMoveWithinMap:
      // The map stays on screen, and the marks an NPC placed on it stay.
      return;
    case MapExit::kServerMove:
      close_game_dialogs(app);
      // The next map is the one the new server names.
      state.session.current_map.reset();
      state.character.inventory.clear();
      break;
    case MapExit::kEntry:
      close_game_dialogs(app);
      app.world.windows.inventory.open = false;
      break;
    case MapExit::kSessionEnd:
      close_game_dialogs(app);
      app.forget_session();
      [[fallthrough]];
    case MapExit::kMapChange: {
      // What was drawn of the map left.
      auto& sprites = state.sprites;
      sprites.by_name.clear();
      sprites.by_look.clear();
      app.world.windows.minimap.on_map_changed();
      app.world.windows.world_map.on_map_changed();
      break;
    }
  }
  // The marks an NPC placed, kept ones too, are of the map left behind.
  state.minimap_marks.clear();
}

}  // namespace kelvanor::client_core::events::map_exit
