#include "events/connection_switch.hpp"

#include "events/login.hpp"
#include "events/map_exit.hpp"
#include "events/waits_link.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::waits {

namespace {

namespace command = network::command;
using Link = LinkAccess;

// A new connection number: what the one before it still sends acts no
// more.
void next_connection(ServerWaits& waits) {
  ++Link::connection(waits);
  Link::heard(waits) = false;
  Link::records(waits).clear();
}

// The receivers of the whispers still awaited: a move to another server
// ends their waits, and the player hears of them as of whispers that lapse.
std::vector<std::string> whispers_in_flight(App& app) {
  std::vector<std::string> receivers;
  for (const auto& wait : records_of(app)) {
    if (wait.stage == Stage::Whisper) receivers.push_back(wait.named.name.value_or(""));
  }
  return receivers;
}

// Since when the entry to a zone is awaited, if it is.
std::optional<std::uint32_t> entry_awaited_since_ms(App& app) {
  for (const auto& wait : records_of(app)) {
    if (wait.stage == Stage::ZoneEntry) return wait.since_ms;
  }
  return std::nullopt;
}

}  // namespace

Switch switch_connection(App& app, Connection to, Named named) {
  auto& waits = waits_of(app);
  // The rest of a write of moves, read after the connect went out: the
  // connection being made stands, with its wait and its opening.
  if (!Link::heard(waits) && Link::replaced(waits) && Link::unsent_switch(waits).empty() &&
      Link::address(waits) == to.address) {
    return Switch::kAlreadyConnecting;
  }
  std::optional<Stage> awaited;
  if (!to.opening.empty()) {
    awaited = Link::opening_stage(app, to.opening);
    if (!awaited) return Switch::kRefused;
  }
  const auto lapsed = whispers_in_flight(app);
  const auto entry_since_ms = entry_awaited_since_ms(app);
  Link::address(waits) = to.address;
  // A connection that was heard from is the one the switch closes; one
  // never heard from was replaced before it stood, and the connection it
  // replaced stays the one whose moves still count.
  if (Link::heard(waits)) Link::replaced(waits) = Link::connection(waits);
  next_connection(waits);
  Link::tell_lapsed_whispers(app, lapsed);
  // An earlier switch not yet sent is replaced whole.
  auto& commands = Link::unsent_switch(waits);
  commands.clear();
  commands.emplace_back(command::Disconnect{});
  commands.emplace_back(command::Connect{std::move(to.address), to.expect_bare_aid, to.account_id,
                                         Link::connection(waits)});
  if (awaited) commands.emplace_back(command::Send{std::move(to.opening)});
  if (to.keepalive) commands.emplace_back(*to.keepalive);
  if (awaited) {
    Link::write(app, *awaited, std::move(named), {});
    // A move while the entry is awaited keeps the first move's deadline:
    // a zone that keeps moving the player never holds the player longer.
    if (*awaited == Stage::ZoneEntry && entry_since_ms) {
      records_of(app).back().since_ms = *entry_since_ms;
    }
  }
  return Switch::kAsked;
}

bool ask_on_new_connection(App& app, Connection to, Named named) {
  // A builder that refused its request has said why.
  if (to.opening.empty()) return false;
  const auto stage = Link::opening_stage(app, to.opening);
  if (!stage || !Link::may_ask(app, *stage)) return false;
  return switch_connection(app, std::move(to), std::move(named)) != Switch::kRefused;
}

void send_switch(App& app) {
  auto& commands = Link::unsent_switch(waits_of(app));
  if (commands.empty()) return;
  auto sent = std::exchange(commands, {});
  for (auto& command : sent) Link::switch_out(app, std::move(command));
}

void end_connection(App& app) {
  auto& waits = waits_of(app);
  // A switch not yet sent is not made; the network drops every connect
  // queued before this.
  Link::unsent_switch(waits).clear();
  Link::switch_out(app, command::Disconnect{});
  next_connection(waits);
  Link::replaced(waits).reset();
  Link::address(waits).clear();
}

bool from_asked_connection(App& app, const GameEvent& event) {
  auto& waits = waits_of(app);
  const auto from = event.connection();
  if (from == Link::connection(waits)) {
    // The new connection stands: the one it replaced can name no later one.
    if (!std::exchange(Link::heard(waits), true)) Link::replaced(waits).reset();
    return true;
  }
  if (event.kind() == AnswerKind::ZoneServerChanged && Link::replaced(waits) == from) return true;
  auto& reported = Link::stale_reported(waits);
  if (std::exchange(reported, from) != std::optional(from)) {
    Link::log().warn(
        "Ignoring {} and what else connection {} still sends: the client has switched to "
        "connection {}",
        event.kind(), from, Link::connection(waits));
  }
  return false;
}

void leave_connection(App& app, Stage stage, std::string notice) {
  Link::close_connection(app, stage);
  show_connection_end(app, std::move(notice));
}

void lose_connection(App& app, std::string_view reason) {
  end_connection(app);
  show_connection_end(app, Link::lost_notice(app, reason));
}

void show_connection_end(App& app, std::string notice) {
  records_of(app).clear();
  auto& session = app.game.game_state.session;
  if (session.screen == screen::kInGame) {
    // The notice's OK answers no question left open under it.
    map_exit::close_game_dialogs(app);
    // The interface ends the dead session once the player closes the
    // message.
    session.disconnected = true;
    app.world.windows.confirm_dialog.show(std::move(notice), false, [](auto) {});
  } else {
    app.screens.screen_dialog.show(std::move(notice), false, [](auto) {});
  }
}

// The login is tried again on its screen and in game the session ends;
// from an account screen the character server is entered again from its
// list.
void LinkAccess::close_connection(App& app, Stage stage) {
  if (stage == Stage::Login || app.game.game_state.session.screen == screen::kInGame) {
    end_connection(app);
  } else {
    login::back_to_server_list(app);
  }
}

std::string LinkAccess::lost_notice(const App& app, std::string_view reason) {
  return app.game.game_state.session.screen == screen::kInGame
             ? fmt::format("Disconnected from server: {}", reason)
             : fmt::format("Disconnected: {}", reason);
}

}  // namespace kelvanor::client_core::events::waits
