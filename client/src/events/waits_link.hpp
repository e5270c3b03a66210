// What the stage table (waits.cpp) and the connection switch
// (connection_switch.inc) share, and no one else includes, all of it held
// by `LinkAccess`: the records and the connection's bookkeeping of
// `ServerWaits`, the table's checks a new connection's opening goes
// through, and the way the switch's commands go out (the key to the game
// channel stays in waits.cpp). Everything here is the waits' own: a
// translation unit of any other file that reaches this header, however it
// names or includes it, does not compile. The two are one translation unit
// (waits.cpp includes the switch's part), so that `LinkAccess` has
// internal linkage: none of its functions is a symbol another file could
// declare again and link to.
//
// Threads: main thread. Failure: none.
#pragma once

#include <string_view>

// Checked before anything else is read, so that the refusal is the first
// thing the compiler says.
namespace kelvanor::client_core::events::waits::own_header {

// Whether `main_file`, the source the compiler was asked to compile, is the
// waits' own, beside this header (`here`). The compiler names both alike,
// so the folders compare as written.
constexpr bool compiled_for_the_waits(std::string_view main_file, std::string_view here) {
  const auto folder = here.substr(0, here.rfind('/') + 1);
  const std::string_view source = "waits.cpp";
  return main_file.size() == folder.size() + source.size() && main_file.starts_with(folder) &&
         main_file.ends_with(source);
}
static_assert(compiled_for_the_waits(__BASE_FILE__, __FILE__),
              "only the waits (events/waits.cpp, with events/connection_switch.inc) include their "
              "own header: other code sends through events/waits.hpp");

}  // namespace kelvanor::client_core::events::waits::own_header

#include "events/waits.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::waits {
namespace {

// The one holder of what only the waits may touch, of this translation
// unit alone (the friend game_state.hpp names is each unit's own): none of
// its functions has external linkage, so a copy of the class declared in
// another file finds nothing to link to, and the build's send-door check
// refuses its name outside the waits.
struct LinkAccess {
  static std::vector<ServerWait>& records(ServerWaits& w) { return w.records_; }
  static const std::vector<ServerWait>& records(const ServerWaits& w) { return w.records_; }
  static std::uint32_t& connection(ServerWaits& w) { return w.connection_; }
  static bool& heard(ServerWaits& w) { return w.heard_; }
  static std::optional<std::uint32_t>& replaced(ServerWaits& w) { return w.replaced_; }
  static std::string& address(ServerWaits& w) { return w.address_; }
  static std::vector<NetworkCommand>& unsent_switch(ServerWaits& w) { return w.unsent_switch_; }
  static std::optional<std::uint32_t>& stale_reported(ServerWaits& w) { return w.stale_reported_; }

  static spdlog::logger& log();

  // The stage whose row sends `bytes` when it opens a connection: a
  // request of the way into the game. None, logged, for any other request
  // (it would go out on a connection nothing has opened yet, or without
  // its wait).
  static std::optional<Stage> opening_stage(App& app, std::span<const std::uint8_t> bytes);
  // Whether a request of `stage` may go out now; the player is told when
  // it may not.
  static bool may_ask(App& app, Stage stage);
  // Writes the record of a request of `stage` that went out.
  static void write(App& app, Stage stage, Named named, Kept kept);
  // The whispers whose answers are no longer awaited, told in the chat in
  // one line.
  static void tell_lapsed_whispers(App& app, const std::vector<std::string>& receivers);
  // Hands a command of a switch of connection, or of its end, to the
  // network through the one function every send passes.
  static void switch_out(App& app, NetworkCommand command);

  // Closes the connection that was to answer `stage` (connection_switch.inc).
  static void close_connection(App& app, Stage stage);
  // The notice of a connection lost for `reason`, as the screen shows it.
  static std::string lost_notice(const App& app, std::string_view reason);
};

// Shorthands of the two parts (internal linkage), so that no other file
// can reach them.
[[maybe_unused]] ServerWaits& waits_of(App& app) { return app.game.game_state.session.waits; }
[[maybe_unused]] std::vector<ServerWait>& records_of(App& app) {
  return LinkAccess::records(waits_of(app));
}
[[maybe_unused]] const std::vector<ServerWait>& records_of(const App& app) {
  return LinkAccess::records(app.game.game_state.session.waits);
}

}  // namespace
}  // namespace kelvanor::client_core::events::waits
