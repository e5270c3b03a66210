#include "events/waits.hpp"

#include "events/login.hpp"

#include <kelvanor/common/log.hpp>

#include <fmt/format.h>

#include <string>
#include <string_view>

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

}  // namespace

void start(App& app, Stage stage) {
  app.game.game_state.session.waiting = ServerWait{stage, app.now_ms()};
}

void finish(App& app, Stage stage) { (void)take(app, stage); }

bool take(App& app, Stage stage) {
  auto& waiting = app.game.game_state.session.waiting;
  if (!waiting || waiting->stage != stage) return false;
  waiting.reset();
  return true;
}

void finish_any(App& app) { app.game.game_state.session.waiting.reset(); }

void expect_character_list(App& app) {
  app.game.game_state.confirms.character_list = true;
  start(app, Stage::CharacterList);
}

void give_up_when_overdue(App& app, EventLoop& loop) {
  auto& state = app.game.game_state;
  auto& waiting = state.session.waiting;
  // Unsigned, so a clock that wrapped still counts on.
  if (!waiting || app.now_ms() - waiting->since_ms < ServerWait::kAnswerDeadlineMs) return;
  const auto stage = waiting->stage;
  waiting.reset();
  // An answer that still comes finds nobody waiting for it.
  state.confirms.character_list = false;
  state.confirms.creation_slot.reset();
  state.confirms.zone_entry = false;
  state.confirms.restart = false;
  state.confirms.quit = false;
  waits_log()->warn("The {} did not answer within {} s: the connection is closed", server_of(stage),
                    kDeadlineSeconds);
  if (stage == Stage::Login || state.session.screen == screen::kInGame) {
    app.network.game_channel.send_command(command::Disconnect{});
  } else {
    // The character server is entered again from its list.
    login::back_to_server_list(app);
  }
  app.handle_disconnected(
      loop, fmt::format("the server did not answer within {} seconds", kDeadlineSeconds));
}

}  // namespace kelvanor::client_core::events::waits
