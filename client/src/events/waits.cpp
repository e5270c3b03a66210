#include "events/waits.hpp"

#include "events/login.hpp"

#include <kelvanor/common/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::client_core::events::waits {

namespace {

namespace command = network::command;

auto& waits_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::waits");
  return logger;
}

constexpr std::uint32_t kDeadlineSeconds = ServerWait::kAnswerDeadlineMs / 1000;

std::string_view server_of(Stage stage) {
  switch (stage) {
    case Stage::Login:
      return "account server";
    case Stage::CharacterList:
    case Stage::CharacterChoice:
    case Stage::CharacterCreation:
    case Stage::DeletionReservation:
    case Stage::Deletion:
    case Stage::DeletionCancel:
      return "character server";
    case Stage::ZoneEntry:
    case Stage::Restart:
    case Stage::Quit:
      return "zone server";
  }
  return "server";
}

std::string_view request_of(Stage stage) {
  switch (stage) {
    case Stage::Login:
      return "login";
    case Stage::CharacterList:
      return "character list";
    case Stage::CharacterChoice:
      return "character choice";
    case Stage::ZoneEntry:
      return "zone entry";
    case Stage::Restart:
      return "return to character select";
    case Stage::Quit:
      return "quit";
    case Stage::CharacterCreation:
      return "character creation";
    case Stage::DeletionReservation:
      return "deletion reservation";
    case Stage::Deletion:
      return "deletion";
    case Stage::DeletionCancel:
      return "deletion cancel";
  }
  return "request";
}

template <class T>
bool names_same(const std::optional<T>& asked, const std::optional<T>& answered) {
  return !asked || !answered || *asked == *answered;
}

bool answers(const ServerWait& wait, std::initializer_list<Stage> stages, const Named& named) {
  return std::ranges::find(stages, wait.stage) != stages.end() &&
         names_same(wait.slot, named.slot) && names_same(wait.character_id, named.character_id);
}

void report_unawaited(App& app, AnswerKind answer,
                      std::string_view why = "it answers nothing the client awaits") {
  if (app.event_handling.unawaited_reported.insert(static_cast<std::uint16_t>(answer)).second) {
    waits_log()->warn("Ignoring {}: {}", answer, why);
  }
}

// Closes the connection that was to answer `stage`: the login is tried
// again on its screen and in game the session ends; from an account screen
// the character server is entered again from its list.
void close_connection(App& app, Stage stage) {
  if (stage == Stage::Login || app.game.game_state.session.screen == screen::kInGame) {
    app.network.game_channel.send_command(command::Disconnect{});
  } else {
    login::back_to_server_list(app);
  }
  finish_any(app);
}

}  // namespace

bool ask(App& app, Stage stage, Named named) {
  auto& waiting = app.game.game_state.session.waiting;
  if (waiting) {
    waits_log()->info("The {} is not sent: the {} is still awaited", request_of(stage),
                      request_of(waiting->stage));
    return false;
  }
  start(app, stage, named);
  return true;
}

void start(App& app, Stage stage, Named named) {
  app.game.game_state.session.waiting =
      ServerWait{stage, app.now_ms(), named.slot, named.character_id, false};
}

std::optional<ServerWait> take(App& app, AnswerKind answer, std::initializer_list<Stage> stages,
                               Named named) {
  auto& waiting = app.game.game_state.session.waiting;
  if (!waiting || !answers(*waiting, stages, named)) {
    report_unawaited(app, answer);
    return std::nullopt;
  }
  return std::exchange(waiting, std::nullopt);
}

std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage, Named named) {
  return take(app, answer, {stage}, named);
}

ServerWait* awaited(App& app, AnswerKind answer, Stage stage) {
  auto& waiting = app.game.game_state.session.waiting;
  if (!waiting || waiting->stage != stage) {
    report_unawaited(app, answer);
    return nullptr;
  }
  return &*waiting;
}

void ignore(App& app, AnswerKind answer, std::string_view why) {
  report_unawaited(app, answer, why);
}

void drop(App& app, Stage stage) {
  auto& waiting = app.game.game_state.session.waiting;
  if (waiting && waiting->stage == stage) waiting.reset();
}

void finish_any(App& app) { app.game.game_state.session.waiting.reset(); }

void leave_connection(App& app, Stage stage, std::string notice) {
  close_connection(app, stage);
  show_connection_end(app, std::move(notice));
}

void show_connection_end(App& app, std::string notice) {
  finish_any(app);
  auto& session = app.game.game_state.session;
  if (session.screen == screen::kInGame) {
    // The interface ends the dead session once the player closes the
    // message.
    session.disconnected = true;
    app.world.windows.confirm_dialog.show(std::move(notice), false, [](auto) {});
  } else {
    app.screens.screen_dialog.show(std::move(notice), false, [](auto) {});
  }
}

void give_up_when_overdue(App& app, EventLoop& loop) {
  const auto& waiting = app.game.game_state.session.waiting;
  // Unsigned, so a clock that wrapped still counts on.
  if (!waiting || app.now_ms() - waiting->since_ms < ServerWait::kAnswerDeadlineMs) return;
  const auto stage = waiting->stage;
  // An answer that still comes finds nothing awaited.
  close_connection(app, stage);
  waits_log()->warn("The {} did not answer within {} s: the connection is closed", server_of(stage),
                    kDeadlineSeconds);
  app.handle_disconnected(
      loop, fmt::format("the server did not answer within {} seconds", kDeadlineSeconds));
}

}  // namespace kelvanor::client_core::events::waits
