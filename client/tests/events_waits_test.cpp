// The waits for a server's answer on the way into the game, on character
// select (creation, deletion) and out of the game (back to character
// select, quitting), in frames: a server silent for the whole deadline is
// given up with the disconnect notice and the connection closed, and the
// player is taken where a new try starts; an answer in time, or a refusal,
// ends the wait, and an answer after the give-up acts no more.
#include "support/event_app.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_waits_test {
namespace {

namespace ev = game::event;
using namespace std::chrono_literals;
using testing::EventApp;

constexpr std::uint32_t kAccount = 2000001;
constexpr std::uint32_t kLoopback = 0x0100007F;
const std::string kGivenUp = "the server did not answer within 30 seconds";

// The client on the character-server list after the login, with one
// server listed and a character to choose.
void after_login(App& app) {
  network::Session session;
  session.account_id = kAccount;
  session.map_name = "prontera.gat";
  session.char_server_addr = "127.0.0.1:6121";
  app.game.game_state.session.login_session = session;
  ev::ServerInfo server;
  server.ip = kLoopback;
  server.port = 6121;
  app.account.char_server_list_window.emplace(0, std::vector<ev::ServerInfo>{server});
  app.game.game_state.session.screen = screen::kCharServerList;
}

void on_character_select(App& app) {
  after_login(app);
  ev::CharacterInfo ana;
  ana.gid = 150001;
  ana.name = "Ana";
  app.account.char_select_window.emplace(std::vector<ev::CharacterInfo>{ana});
  app.game.game_state.session.screen = screen::kCharSelect;
}

// The answer to a creation asked for slot 1.
ev::CharacterInfo created_in_slot_1() {
  ev::CharacterInfo cy;
  cy.gid = 150002;
  cy.name = "Cy";
  cy.char_num = 1;
  return cy;
}

void in_game(App& app) {
  after_login(app);
  app.game.game_state.session.screen = screen::kInGame;
}

void take(EventApp& t, GameEvent intent) {
  std::vector<GameEvent> intents;
  intents.push_back(std::move(intent));
  t.app->handle_ui_events(std::move(intents), t.loop);
}

bool disconnect_sent(EventApp& t) {
  const auto commands = t.sent();
  return std::ranges::any_of(commands, [](const NetworkCommand& c) {
    return std::holds_alternative<network::command::Disconnect>(c);
  });
}

std::optional<std::string> notice(const App& app) {
  const auto& dialog = app.game.game_state.session.screen == screen::kInGame
                           ? app.world.windows.confirm_dialog
                           : app.screens.screen_dialog;
  if (!dialog.state) return std::nullopt;
  return dialog.state->message;
}

// Cases: the request, the screen a silent server leaves the player on,
// the notice, and the answer that ends the wait in time.
TEST(ServerWaits, ASilentServerIsGivenUpAtTheDeadlineAndAnAnswerInTimeEndsTheWait) {
  struct Case {
    const char* name;
    std::function<void(App&)> arrange;
    std::function<void(EventApp&)> ask;
    std::uint8_t screen_after;
    std::string notice;
    std::function<void(EventApp&)> answer;
    // The answer acts only while it is waited for.
    bool late_answer_ignored;
    // Where the answer in time leaves the player.
    std::uint8_t screen_answered;
  };
  // Where the way back to character select saves the settings.
  test_support::TempDir dir;
  const auto in_game_saving = [&dir](App& app) {
    in_game(app);
    app.screens.config_path = dir.path() / "config.json";
  };
  const Case cases[] = {
      {"the login", [](App& app) { app.game.game_state.session.screen = screen::kLogin; },
       [](EventApp& t) {
         take(t, GameEvent::make(ev::SubmitLogin{"ana", "secret"}));
       },
       screen::kLogin, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::LoginAccepted{{}, kAccount, 1, 0, 1});
       },
       true, screen::kCharServerList},
      {"the character server's list", after_login,
       [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharServer{0})); },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) { t.push(ev::CharacterListReceived{}); }, true, screen::kCharSelect},
      {"the zone server of the chosen character", on_character_select,
       [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharacter{0})); },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
       },
       false, screen::kCharSelect},
      {"the character chosen, refused", on_character_select,
       [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharacter{0})); },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) { t.push(ev::CharacterChoiceRefused{3}); }, true, screen::kCharSelect},
      {"the zone server's acceptance", on_character_select,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::SelectCharacter{0}));
         t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
       },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::ZoneEntered{0, 2, 2, 0});
       },
       true, screen::kInGame},
      {"the zone server's entry, refused", on_character_select,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::SelectCharacter{0}));
         t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
       },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) { t.push(ev::ZoneEntryRefused{1}); }, true, screen::kCharServerList},
      {"the acceptance of the zone server the player was moved to", in_game,
       [](EventApp& t) {
         t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
       },
       screen::kInGame, "Disconnected from server: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::ZoneEntered{0, 2, 2, 0});
       },
       true, screen::kInGame},
      {"going back to character select", in_game_saving,
       [](EventApp& t) {
         take(t, GameEvent::from_kind(ev::GameEventKind::ReturnToCharacterSelect));
       },
       screen::kInGame, "Disconnected from server: " + kGivenUp,
       [](EventApp& t) { t.push_kind(ev::GameEventKind::RestartAccepted); }, true,
       screen::kCharSelect},
      {"quitting", in_game,
       [](EventApp& t) { take(t, GameEvent::from_kind(ev::GameEventKind::RequestQuit)); },
       screen::kInGame, "Disconnected from server: " + kGivenUp,
       [](EventApp& t) { t.push(ev::QuitAnswered{false}); }, true, screen::kInGame},
      {"a creation", on_character_select,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::OpenCharCreate{1}));
         take(t, GameEvent::make(ev::CreateCharacter{"Cy", 1, 0, 2}));
       },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) { t.push(ev::CharacterCreated{created_in_slot_1()}); }, true,
       screen::kCharSelect},
      {"a deletion's reservation", on_character_select,
       [](EventApp& t) { take(t, GameEvent::make(ev::ReserveCharacterDeletion{150001})); },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::CharacterDeletionReserved{150001, 1, 0});
       },
       true, screen::kCharSelect},
      {"a deletion's confirmation", on_character_select,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::ConfirmCharacterDeletion{150001, "991231"}));
       },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::CharacterDeleted{150001, 1});
       },
       true, screen::kCharSelect},
      {"a deletion's cancel", on_character_select,
       [](EventApp& t) { take(t, GameEvent::make(ev::CancelCharacterDeletion{150001})); },
       screen::kCharServerList, "Disconnected: " + kGivenUp,
       [](EventApp& t) {
         t.push(ev::CharacterDeletionCanceled{150001, 1});
       },
       true, screen::kCharSelect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SCOPED_TRACE("silent");
      EventApp t;
      c.arrange(*t.app);
      c.ask(t);
      t.app->run_frame(t.loop);
      const auto asked_on = t.app->game.game_state.session.screen;
      const auto before = notice(*t.app);
      (void)t.sent();
      t.advance(29'999ms);
      t.app->run_frame(t.loop);
      EXPECT_EQ(notice(*t.app), before);
      EXPECT_EQ(t.app->game.game_state.session.screen, asked_on);
      EXPECT_FALSE(disconnect_sent(t));
      t.advance(1ms);
      t.app->run_frame(t.loop);
      EXPECT_EQ(notice(*t.app), c.notice);
      EXPECT_EQ(t.app->game.game_state.session.screen, c.screen_after);
      EXPECT_TRUE(disconnect_sent(t));
      if (c.screen_after == screen::kCharServerList) {
        EXPECT_FALSE(t.app->account.char_select_window);
      }
      if (c.late_answer_ignored) {
        // An answer that still comes finds nobody waiting for it.
        c.answer(t);
        t.app->run_frame(t.loop);
        EXPECT_EQ(t.app->game.game_state.session.screen, c.screen_after);
        EXPECT_EQ(notice(*t.app), c.notice);
        EXPECT_TRUE(t.sent().empty());
      }
    }
    {
      SCOPED_TRACE("answered");
      EventApp t;
      c.arrange(*t.app);
      c.ask(t);
      t.app->run_frame(t.loop);
      t.advance(20s);
      c.answer(t);
      t.app->run_frame(t.loop);
      EXPECT_EQ(t.app->game.game_state.session.screen, c.screen_answered);
      // Past the request's deadline; the zone server named in time gets a
      // deadline of its own, from its naming on.
      t.advance(25s);
      t.app->run_frame(t.loop);
      EXPECT_NE(notice(*t.app).value_or(""), c.notice);
      EXPECT_EQ(t.app->game.game_state.session.screen, c.screen_answered);
    }
  }
}

// In game the give-up ends the session: what the network decoded before
// the connection closed (a map change, a move to another zone server) no
// longer loads or sends, while the word of a lost connection still comes
// through. The first event ignored says so once.
TEST(ServerWaits, NoServerEventActsOnceTheSessionInGameIsGivenUp) {
  EventApp t;
  in_game(*t.app);
  take(t, GameEvent::from_kind(ev::GameEventKind::RequestQuit));
  t.app->run_frame(t.loop);
  t.advance(30s);
  t.app->run_frame(t.loop);
  ASSERT_EQ(notice(*t.app), "Disconnected from server: " + kGivenUp);
  ASSERT_TRUE(disconnect_sent(t));

  test_support::LogCapture log(spdlog::level::warn);
  t.push(ev::MapChanged{"geffen.gat", 5, 5});
  t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
  t.push(ev::MapChanged{"payon.gat", 5, 5});
  t.app->run_frame(t.loop);
  const auto& session = t.app->game.game_state.session;
  EXPECT_FALSE(session.current_map);
  EXPECT_TRUE(t.sent().empty());
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{
                "Ignoring MapChanged and every later server event: the session was given up"});
  t.push(ev::Disconnected{"connection closed"});
  t.app->run_frame(t.loop);
  EXPECT_EQ(notice(*t.app), "Disconnected from server: connection closed");
}

}  // namespace
}  // namespace kelvanor::client_core::events_waits_test
