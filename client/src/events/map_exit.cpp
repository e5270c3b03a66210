#include "events/map_exit.hpp"

#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>

namespace kelvanor::client_core::events::map_exit {

void close_game_dialogs(App& app) {
  auto& windows = app.world.windows;
  windows.npc_dialog.data.close();
  windows.npc_shop.close();
  windows.confirm_dialog.dismiss();
  app.game.game_state.confirms.confirm = {};
}

void leave_map(App& app, MapExit way) {
  app.on_session_change(way == MapExit::kSessionEnd);
  // The full change has removed every unit, the player too.
  if (way == MapExit::kSessionEnd) return;
  app.clear_map_actors();
  auto& state = app.game.game_state;
  switch (way) {
    case MapExit::kMapChange:
      break;
    case MapExit::kServerMove:
      close_game_dialogs(app);
      // The marks an NPC placed, kept ones too, are of the map left behind;
      // the next map is the one the new server names.
      state.minimap_marks.clear();
      state.session.current_map.reset();
      state.character.inventory.clear();
      break;
    case MapExit::kEntry:
      close_game_dialogs(app);
      state.minimap_marks.clear();
      app.world.windows.inventory.open = false;
      break;
    case MapExit::kSessionEnd:
      break;
  }
}

}  // namespace kelvanor::client_core::events::map_exit
