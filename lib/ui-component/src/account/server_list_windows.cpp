// The two server lists over their shared layout: the rows they show and the
// events their buttons and keys raise.
#include "account/server_list_layout.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/login_server_list_window.hpp>
#include <kelvanor/ui_component/account/server_list_window.hpp>

#include <fmt/format.h>

#include <utility>

namespace kelvanor::ui_component::account {

namespace {

namespace events = ::kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;

// The events in their fixed order: "OK", the second button, Enter, Escape;
// "OK" and Enter only with a selected row.
template <typename Choose, typename Leave>
std::vector<GameEvent> to_events(const server_list_layout::Outcome& outcome,
                                 const std::optional<std::size_t>& selection, Choose choose,
                                 Leave leave) {
  std::vector<GameEvent> out;
  if (outcome.ok_clicked && selection) out.push_back(choose(*selection));
  if (outcome.second_clicked) out.push_back(leave());
  if (outcome.enter && selection) out.push_back(choose(*selection));
  if (outcome.escape) out.push_back(leave());
  return out;
}

}  // namespace

LoginServerListWindow::LoginServerListWindow(std::optional<std::size_t> selection_,
                                             std::vector<LoginServerEntry> entries_)
    : selection(selection_), entries(std::move(entries_)) {}

std::vector<GameEvent> LoginServerListWindow::build(ui_core::UiFrame& frame) {
  std::vector<server_list_layout::Row> rows;
  rows.reserve(entries.size());
  for (const auto& entry : entries) rows.push_back({entry.name, entry.address});
  const auto outcome =
      server_list_layout::build(frame,
                                {login_server_list_id::kWindow, login_server_list_id::kOk,
                                 login_server_list_id::kExit, login_server_list_id::kFirstRow},
                                "Sair", rows, selection);
  return to_events(
      outcome, selection,
      [](std::size_t i) {
        return GameEvent::make(events::SelectLoginServer{static_cast<std::uint32_t>(i)});
      },
      [] { return GameEvent::make(events::Disconnected{"User exit"}); });
}

ServerListWindow::ServerListWindow(std::optional<std::size_t> selection_,
                                   std::vector<events::ServerInfo> entries_)
    : selection(selection_), entries(std::move(entries_)) {}

std::vector<GameEvent> ServerListWindow::build(ui_core::UiFrame& frame) {
  std::vector<server_list_layout::Row> rows;
  rows.reserve(entries.size());
  for (const auto& entry : entries) rows.push_back({entry.name, fmt::to_string(entry.user_count)});
  const auto outcome = server_list_layout::build(frame,
                                                 {server_list_id::kWindow, server_list_id::kOk,
                                                  server_list_id::kBack, server_list_id::kFirstRow},
                                                 "Voltar", rows, selection);
  return to_events(
      outcome, selection,
      [](std::size_t i) {
        return GameEvent::make(events::SelectCharServer{static_cast<std::uint32_t>(i)});
      },
      [] { return GameEvent::from_kind(GameEventKind::BackToLogin); });
}

}  // namespace kelvanor::ui_component::account
