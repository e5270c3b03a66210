// The character servers offered after a login: one row per server (its
// name, and its user count on the right), chosen with the pointer or the
// arrow keys and confirmed with "OK" or Enter; "Voltar" and Escape go back
// to the login screen. Drawn and worked exactly as the login-server list.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; without a selected row (an empty list) "OK" and
// Enter do nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace kelvanor::ui_component::account {

namespace server_list_id {
inline constexpr ui_core::WidgetId kOk = 100;
inline constexpr ui_core::WidgetId kBack = 101;
inline constexpr ui_core::WidgetId kWindow = 110;
inline constexpr ui_core::WidgetId kFirstRow = 120;  // row i is 120 + i
}  // namespace server_list_id

struct ServerListWindow {
  ServerListWindow(std::optional<std::size_t> selection_,
                   std::vector<kelvanor::game::event::ServerInfo> entries_);

  // Draws the list and returns its intents, in this order: "OK" (the
  // selected row, `SelectCharServer`), "Voltar" (`BackToLogin`), Enter (the
  // selected row), Escape (`BackToLogin`).
  std::vector<kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // The highlighted row; none only when the list is empty.
  std::optional<std::size_t> selection;
  // In the order the account server sent them.
  std::vector<kelvanor::game::event::ServerInfo> entries;
  // Never set: the list uses no archive textures.
  bool has_grf_textures = false;
};

}  // namespace kelvanor::ui_component::account
