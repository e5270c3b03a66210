// The rows of the login, login-server list and character-server list
// screens.
#include "events/connection.hpp"
#include "events/connection_switch.hpp"
#include "events/intents.hpp"
#include "events/login.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/helpers.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include <fmt/format.h>

#include <string>
#include <utility>

namespace kelvanor::client_core::events::login {

namespace {

namespace ev = game::event;
namespace command = network::command;

auto& login_intents_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::login");
  return logger;
}

void button_sound(App& app) { app.world.sound_queue.ui(std::string(intents::kButtonSound)); }

// What both ways back to an earlier screen forget: the character screens'
// windows and previews, and the connection with the answer awaited on it.
void leave_character_screens(App& app) {
  app.account.char_select_window.reset();
  app.account.char_create_window.reset();
  app.game.sprite_animation_clocks.clear();
  connection::close_system_menu(app);
  waits::end_connection(app);
}

}  // namespace

void on_exit_requested(App& app, EventLoop& loop, const ev::Disconnected& p) {
  if (p.reason != kUserExit) return;
  waits::end_connection(app);
  loop.exit();
}

void on_submit_login(App& app, EventLoop& /*loop*/, const ev::SubmitLogin& p) {
  app.world.sound_queue.ui(std::string(intents::kLoginSound));
  auto& config = app.screens.config;
  const auto& login = app.screens.login_window;
  if (login.remember_shown) {
    config.keep_login_id = login.remember;
    config.saved_username = config.keep_login_id ? p.user_name : std::string();
  }
  config.save(app.screens.config_path);

  const auto chosen = app.screens.selected_login_server;
  if (chosen >= config.login_servers.size()) {
    // A notice now would wait for an answer that never comes, with no way to
    // close it.
    login_intents_log()->warn("No login server at index {} ({} configured): the login is not sent",
                              chosen, config.login_servers.size());
    return;
  }
  const auto& server = config.login_servers[chosen];
  if (!waits::ask_on_new_connection(
          app, {.address = client::config::login_server_address(server),
                .opening = network::sender::build_login_packet(p.user_name, p.password,
                                                               app.network.packet_version)})) {
    return;
  }
  app.screens.screen_dialog.show_message(std::string(kLoggingIn));
  button_sound(app);
}

void on_select_login_server(App& app, EventLoop& /*loop*/, const ev::SelectLoginServer& p) {
  button_sound(app);
  const auto& servers = app.screens.config.login_servers;
  if (p.index < servers.size()) {
    app.screens.selected_login_server = p.index;
    app.network.packet_version = servers[p.index].packetver;
    app.network.game_channel.set_packet_version(app.network.packet_version);
  }
  app.screens.login_server_list_window.reset();
  app.game.game_state.session.screen = screen::kLogin;
}

void on_select_char_server(App& app, EventLoop& /*loop*/, const ev::SelectCharServer& p) {
  button_sound(app);
  const auto& list = app.account.char_server_list_window;
  if (!list || p.index >= list->entries.size()) return;
  auto& session = app.game.game_state.session.login_session;
  const auto& entry = list->entries[p.index];
  auto address = fmt::format("{}:{}", network::helpers::ip_u32_to_string(entry.ip), entry.port);
  if (!session) {
    waits::switch_connection(app, {.address = std::move(address), .expect_bare_aid = true});
    return;
  }
  // The character list of an entry still on its way keeps its deadline.
  if (!enter_character_server(app, *session, address)) return;
  session->char_server_addr = std::move(address);
}

void on_back_to_login(App& app, EventLoop& /*loop*/) {
  app.game.game_state.session.screen = screen::kLogin;
  app.account.char_server_list_window.reset();
  app.game.game_state.session.login_session.reset();
  leave_character_screens(app);
}

void on_back_to_server_list(App& app, EventLoop& /*loop*/) { back_to_server_list(app); }

bool enter_character_server(App& app, const network::Session& session, std::string address) {
  return waits::ask_on_new_connection(app,
                                      {.address = std::move(address),
                                       .expect_bare_aid = true,
                                       .account_id = session.account_id,
                                       .opening = network::sender::build_char_enter_packet(session),
                                       .keepalive = command::SetKeepalive{1, session.account_id}});
}

void back_to_server_list(App& app) {
  app.game.game_state.session.screen = screen::kCharServerList;
  leave_character_screens(app);
}

}  // namespace kelvanor::client_core::events::login
