// The first screen when the settings name two or more login servers: one
// row per server (its name, and "host:port" on the right), chosen with the
// pointer or the arrow keys and confirmed with "OK" or Enter; "Sair" and
// Escape quit. The rows come from the settings once and never change.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; without a selected row (an empty list) "OK" and
// Enter do nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::account {

// One row of the login-server list: the server's name and its address,
// "host:port".
struct LoginServerEntry {
  std::string name;
  std::string address;

  friend bool operator==(const LoginServerEntry&, const LoginServerEntry&) = default;
};

namespace login_server_list_id {
inline constexpr ui_core::WidgetId kWindow = 4400;
inline constexpr ui_core::WidgetId kOk = 4401;
inline constexpr ui_core::WidgetId kExit = 4402;
inline constexpr ui_core::WidgetId kFirstRow = 4410;  // row i is 4410 + i
}  // namespace login_server_list_id

struct LoginServerListWindow {
  LoginServerListWindow(std::optional<std::size_t> selection_,
                        std::vector<LoginServerEntry> entries_);

  // Draws the list and returns its intents, in this order: "OK" (the
  // selected row, `SelectLoginServer`), "Sair" (`Disconnected` "User
  // exit"), Enter (the selected row), Escape ("User exit").
  std::vector<kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // The highlighted row; none only when the list is empty.
  std::optional<std::size_t> selection;
  std::vector<LoginServerEntry> entries;
  // Never set: the list uses no archive textures.
  bool has_grf_textures = false;
};

}  // namespace kelvanor::ui_component::account
