#include "events/zone_entry.hpp"

#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>

namespace kelvanor::client_core::events::zone_entry {

void clear_map_scope(App& app) {
  app.on_session_change(false);
  app.clear_map_actors();
  auto& windows = app.world.windows;
  windows.npc_dialog.data.close();
  windows.npc_shop.close();
  // Dropped unanswered: a question asked before the entry answers nobody.
  windows.confirm_dialog.dismiss();
  app.game.game_state.confirms.confirm = {};
  windows.inventory.open = false;
}

}  // namespace kelvanor::client_core::events::zone_entry
