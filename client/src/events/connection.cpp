#include "events/connection.hpp"

#include "events/connection_switch.hpp"
#include "events/waits.hpp"
#include "events/zone.hpp"

#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <fmt/format.h>

namespace kelvanor::client_core::events::connection {

namespace sender = network::sender;

void close_system_menu(App& app) { app.world.windows.system_menu.visible = false; }

void on_return_to_character_select(App& app, EventLoop& /*loop*/) {
  // A zone moved to that has not accepted the entry holds no game of the
  // player's to leave: the player goes back at once, unasked.
  const bool at_once = waits::entry_on_its_way(app);
  if (!at_once && !waits::request(app, sender::build_restart_packet(app.network.packet_version))) {
    return;
  }
  auto& windows = app.world.windows;
  auto& companions = app.game.game_state.companions;
  close_system_menu(app);
  windows.map_missing.close();
  companions.homunculus.reset();
  windows.homunculus.open = false;
  windows.homun_skill.open = false;
  companions.mercenary.reset();
  windows.mercenary.open = false;
  windows.mercenary_skill.open = false;
  if (at_once) {
    // The entry awaited ends with the zone's connection.
    waits::end_connection(app);
    zone::back_to_character_select(app);
  }
}

void on_return_to_save_point(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_return_savepoint_packet(app.network.packet_version));
}

void on_resurrect_here(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_standing_resurrection_packet());
}

void on_send_recovery_command(App& app, EventLoop& /*loop*/) {
  const auto& selected = app.account.selected_character;
  const std::string_view speaker = selected ? std::string_view(selected->name) : kUnknownSpeaker;
  const auto line = fmt::format("{} : {}", speaker, app.screens.config.map_recovery_command);
  app.send_request(sender::build_chat_packet(line, app.network.packet_version));
}

void on_request_quit(App& app, EventLoop& loop) {
  close_system_menu(app);
  // A zone moved to that has not accepted the entry holds no game of the
  // player's to leave, so it is not asked whether the player may.
  if (waits::entry_on_its_way(app)) {
    zone::leave_the_game(app, loop);
    return;
  }
  waits::request(app, sender::build_req_disconnect_packet(app.network.packet_version));
}

}  // namespace kelvanor::client_core::events::connection
