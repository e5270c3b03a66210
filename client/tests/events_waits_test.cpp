// The waits for a server's answer on the way into the game, on character
// select (creation, deletion) and out of the game (back to character
// select, quitting), in frames: a server silent for the whole deadline is
// given up with the disconnect notice and the connection closed, and the
// player is taken where a new try starts; an answer in time, or a refusal,
// ends the wait, and an answer after the give-up acts no more.
#include "events/chat.hpp"
#include "events/connection_switch.hpp"
#include "events/login.hpp"
#include "events/waits.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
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
// The monster a capture is tried on.
constexpr std::uint32_t kCaptured = 110001;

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

std::string dialog_of(const App& app) { return notice(app).value_or(""); }

// Whether a line of the chat holds `text`.
bool chat_has(const App& app, std::string_view text) {
  return std::ranges::any_of(app.world.windows.chat.lines, [text](const auto& line) {
    return line.text.find(text) != std::string::npos;
  });
}

template <class P>
std::function<void(EventApp&)> asking(P intent) {
  return [intent](EventApp& t) { t.act(intent); };
}

template <class P>
std::function<GameEvent()> answering(P answer) {
  return [answer] { return GameEvent::make(answer); };
}

std::function<bool(EventApp&, const std::vector<NetworkCommand>&)> writes(std::string text) {
  return [text](EventApp& t, const std::vector<NetworkCommand>&) { return chat_has(*t.app, text); };
}

bool connected_to(const std::vector<NetworkCommand>& sent, std::string_view address) {
  return std::ranges::any_of(sent, [address](const NetworkCommand& c) {
    const auto* connect = std::get_if<network::command::Connect>(&c);
    return connect != nullptr && connect->address == address;
  });
}

std::size_t ignored_lines(test_support::LogCapture& log) {
  const auto lines = log.texts(spdlog::level::warn);
  return static_cast<std::size_t>(std::ranges::count_if(
      lines, [](const std::string& line) { return line.starts_with("Ignoring "); }));
}

// Cases: every answer of a request the client awaits, with the screen and
// windows it is asked from, the request, the answer, an answer naming
// another slot, character, room, mail or name where the request names one,
// and what the answer does when it acts. Awaited, it acts once: a second
// copy is ignored. Not awaited, naming another datum, after the give-up (in
// game: once the request is no longer awaited) or after a lost connection
// it changes nothing; each time one warning says so. What another player
// answers is awaited past the deadline: its late answer acts once.
TEST(ServerWaits, EveryAnswerActsOnceAndOnlyForTheRequestItAnswers) {
  using Sent = std::vector<NetworkCommand>;
  struct Case {
    const char* name;
    std::function<void(EventApp&)> arrange;
    std::function<void(EventApp&)> ask;
    std::function<GameEvent()> answer;
    std::function<GameEvent()> other_datum;  // none where the request names none
    std::function<bool(EventApp&, const Sent&)> acted;
    // Another player answers: the request stays awaited past the deadline.
    bool answered_by_a_player = false;
  };
  test_support::TempDir dir;
  const auto at_login = [](EventApp& t) { t.app->game.game_state.session.screen = screen::kLogin; };
  const auto on_server_list = [](EventApp& t) { after_login(*t.app); };
  const auto on_select = [](EventApp& t) { on_character_select(*t.app); };
  const auto creating = [](EventApp& t) {
    on_character_select(*t.app);
    take(t, GameEvent::make(ev::OpenCharCreate{1}));
  };
  const auto deleting = [](EventApp& t) {
    on_character_select(*t.app);
    t.app->account.char_select_window->open_delete_dialog(150001);
  };
  const auto playing = [&dir](EventApp& t) {
    in_game(*t.app);
    t.app->screens.config_path = dir.path() / "config.json";
  };
  const auto choose = [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharacter{0})); };
  const auto enter_zone = [](EventApp& t) {
    take(t, GameEvent::make(ev::SelectCharacter{0}));
    t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
    t.drain();
  };
  const auto playing_with_emperium = [playing](EventApp& t) {
    playing(t);
    game::Item emperium;
    emperium.item_id = 714;
    t.app->game.game_state.character.inventory.items.append(emperium);
  };
  // A card at inventory index 9 and equipment it fits at 3.
  const auto playing_with_card = [playing](EventApp& t) {
    playing(t);
    auto& inventory = t.app->game.game_state.character.inventory;
    inventory.add_item(test_support::make_item(3, models::enums::ItemType::Armor));
    inventory.add_item(test_support::make_item(9, models::enums::ItemType::Card));
  };
  // The roulette spins on `monster` and the click stops it: the capture
  // is asked for.
  const auto throwing_at = [](std::uint32_t monster) {
    return [monster](EventApp& t) {
      t.app->open_capture_roulette(monster);
      t.click();
    };
  };
  const auto capture_answered = [](EventApp& t, const Sent&) {
    return t.app->game.game_state.companions.capture_result_arrived;
  };
  const auto shop_of = [](std::uint32_t vendor) {
    return [vendor](EventApp& t, const Sent&) {
      return t.app->world.windows.vending_shop.vendor_account_id == vendor;
    };
  };
  const auto card_dialog_of = [](std::int16_t card) {
    return [card](EventApp& t, const Sent&) {
      const auto& dialog = t.app->world.windows.card_insert;
      return dialog && dialog->card_index == card;
    };
  };
  const auto in_a_room = [](EventApp& t) { return t.app->world.windows.chat_room_member.open; };
  // Character select's window, gone once the player left the screen.
  const auto select_window = [](EventApp& t) -> ui_component::account::CharSelectWindow* {
    auto& window = t.app->account.char_select_window;
    return window ? &*window : nullptr;
  };
  const Case cases[] = {
      {"login accepted", at_login,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::SubmitLogin{"ana", "secret"}));
       },
       [] {
         return GameEvent::make(ev::LoginAccepted{{}, kAccount, 1, 0, 1});
       },
       nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->game.game_state.session.screen == screen::kCharServerList;
       }},
      {"login refused", at_login,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::SubmitLogin{"ana", "secret"}));
       },
       [] { return GameEvent::make(ev::LoginRefused{1}); }, nullptr,
       [](EventApp& t, const Sent&) { return dialog_of(*t.app) == "Senha incorreta."; }},
      {"character server refused the entry", on_server_list,
       [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharServer{0})); },
       [] { return GameEvent::make(ev::CharServerRefused{0}); }, nullptr,
       [](EventApp& t, const Sent&) {
         return dialog_of(*t.app) == "Acesso recusado pelo servidor.";
       }},
      {"character list", on_server_list,
       [](EventApp& t) { take(t, GameEvent::make(ev::SelectCharServer{0})); },
       [] { return GameEvent::make(ev::CharacterListReceived{}); }, nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->game.game_state.session.screen == screen::kCharSelect;
       }},
      {"character choice refused", on_select, choose,
       [] { return GameEvent::make(ev::CharacterChoiceRefused{3}); }, nullptr,
       [](EventApp& t, const Sent&) {
         return dialog_of(*t.app) == events::login::kCharacterChoiceRefused;
       }},
      {"zone server of the character chosen", on_select, choose,
       [] {
         return GameEvent::make(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
       },
       [] {
         return GameEvent::make(ev::ZoneServerAssigned{"prontera.gat", 150099, kLoopback, 5121});
       },
       [](EventApp&, const Sent& sent) { return connected_to(sent, "127.0.0.1:5121"); }},
      {"accessible maps of the character chosen", on_select, choose,
       [] {
         return GameEvent::make(ev::AccessibleMapsReceived{{{"geffen", 0}}});
       },
       nullptr,
       [](EventApp&, const Sent& sent) {
         return std::ranges::any_of(sent, [](const NetworkCommand& c) {
           const auto* send = std::get_if<network::command::Send>(&c);
           return send != nullptr &&
                  send->bytes == network::sender::build_select_accessible_map_packet(0, 0, 0);
         });
       }},
      {"zone entry accepted", on_select, enter_zone,
       [] {
         return GameEvent::make(ev::ZoneEntered{0, 2, 2, 0});
       },
       nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->game.game_state.session.screen == screen::kInGame;
       }},
      {"zone entry refused", on_select, enter_zone,
       [] { return GameEvent::make(ev::ZoneEntryRefused{1}); }, nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->game.game_state.session.screen == screen::kCharServerList &&
                dialog_of(*t.app) == events::login::kZoneEntryRefused;
       }},
      {"character created", creating,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::CreateCharacter{"Cy", 1, 0, 2}));
       },
       [] { return GameEvent::make(ev::CharacterCreated{created_in_slot_1()}); },
       [] {
         auto other = created_in_slot_1();
         other.char_num = 2;
         return GameEvent::make(ev::CharacterCreated{other});
       },
       [](EventApp& t, const Sent&) {
         const auto& window = t.app->account.char_select_window;
         return window && window->characters.size() == 2;
       }},
      {"creation refused", creating,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::CreateCharacter{"Cy", 1, 0, 2}));
       },
       [] { return GameEvent::make(ev::CharacterCreateRefused{0}); }, nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->account.char_create_window && t.app->account.char_create_window->error;
       }},
      {"deletion reserved", on_select,
       [](EventApp& t) { take(t, GameEvent::make(ev::ReserveCharacterDeletion{150001})); },
       [] {
         return GameEvent::make(ev::CharacterDeletionReserved{150001, 1, 0});
       },
       [] {
         return GameEvent::make(ev::CharacterDeletionReserved{150002, 1, 0});
       },
       [select_window](EventApp& t, const Sent&) {
         return select_window(t) && select_window(t)->delete_prompt.has_value();
       }},
      {"character deleted", deleting,
       [](EventApp& t) {
         take(t, GameEvent::make(ev::ConfirmCharacterDeletion{150001, "991231"}));
       },
       [] {
         return GameEvent::make(ev::CharacterDeleted{150001, 1});
       },
       [] {
         return GameEvent::make(ev::CharacterDeleted{150002, 1});
       },
       [select_window](EventApp& t, const Sent&) {
         return select_window(t) && select_window(t)->characters.empty();
       }},
      {"deletion canceled", deleting,
       [](EventApp& t) { take(t, GameEvent::make(ev::CancelCharacterDeletion{150001})); },
       [] {
         return GameEvent::make(ev::CharacterDeletionCanceled{150001, 1});
       },
       [] {
         return GameEvent::make(ev::CharacterDeletionCanceled{150002, 1});
       },
       [select_window](EventApp& t, const Sent&) {
         return select_window(t) && !select_window(t)->delete_prompt.has_value();
       }},
      {"back to character select", playing,
       [](EventApp& t) {
         take(t, GameEvent::from_kind(ev::GameEventKind::ReturnToCharacterSelect));
       },
       [] { return GameEvent::from_kind(ev::GameEventKind::RestartAccepted); }, nullptr,
       [](EventApp& t, const Sent&) {
         return t.app->game.game_state.session.screen == screen::kCharSelect;
       }},
      {"quit", playing,
       [](EventApp& t) { take(t, GameEvent::from_kind(ev::GameEventKind::RequestQuit)); },
       [] { return GameEvent::make(ev::QuitAnswered{true}); }, nullptr,
       [](EventApp& t, const Sent&) { return t.loop.exiting(); }},
      // In game.
      {"own shop opened", playing, asking(ev::OpenVendingShop{"Potions", {}}),
       answering(ev::OwnShopItemsReceived{}), nullptr,
       [](EventApp& t, const Sent&) { return t.app->world.windows.my_shop.open_; }},
      {"own shop refused", playing, asking(ev::OpenVendingShop{"Potions", {}}),
       answering(ev::OwnShopOpenResult{1}), nullptr, writes("Failed to open your shop.")},
      {"party created", playing, asking(ev::CreateParty{"Heroes", 0, 0}),
       answering(ev::PartyCreateResult{0}), nullptr,
       [](EventApp& t, const Sent&) { return t.app->world.windows.party_friends.open; }},
      {"party creation refused", playing, asking(ev::CreateParty{"Heroes", 0, 0}),
       answering(ev::PartyCreateResult{1}), nullptr, writes("Failed to create party.")},
      {"party invitation answered", playing, asking(ev::InviteToPartyByName{"Bob"}),
       answering(ev::PartyInviteAnswered{"Bob", 2}), answering(ev::PartyInviteAnswered{"Cid", 2}),
       writes("Bob joined the party."), true},
      {"whisper delivered", playing, asking(ev::SendWhisper{"Bob", "oi"}),
       answering(ev::WhisperResult{0}), nullptr, writes("(To Bob) : oi")},
      {"whisper refused", playing, asking(ev::SendWhisper{"Bob", "oi"}),
       answering(ev::WhisperResult{1}), nullptr, writes("(Bob) The target character is not")},
      {"whispers of a name blocked", playing, asking(ev::SubmitChatLine{"/ex Bob"}),
       answering(ev::WhisperSettingResult{false, false, 0}), nullptr,
       writes("Blocked whispers from Bob.")},
      {"whispers of everyone blocked", playing, asking(ev::SubmitChatLine{"/exall"}),
       answering(ev::WhisperSettingResult{false, true, 0}), nullptr,
       writes("Blocking all whispers.")},
      {"status checked", playing, asking(ev::SubmitChatLine{"/check Bob"}),
       answering(ev::GmStatusReceived{}), nullptr, writes("== Bob ==")},
      {"chat room made", playing, asking(ev::CreateChatRoom{"Sala", "", 10, true}),
       answering(ev::ChatRoomCreateResult{0}), nullptr,
       [in_a_room](EventApp& t, const Sent&) { return in_a_room(t); }},
      {"chat room refused", playing, asking(ev::CreateChatRoom{"Sala", "", 10, true}),
       answering(ev::ChatRoomCreateResult{1}), nullptr, writes("Room limit exceeded.")},
      {"chat room entered", playing, asking(ev::JoinChatRoom{7}),
       answering(ev::ChatRoomEntered{{}, 7}), answering(ev::ChatRoomEntered{{}, 8}),
       [in_a_room](EventApp& t, const Sent&) { return in_a_room(t); }},
      {"chat room entry refused", playing, asking(ev::JoinChatRoom{7}),
       answering(ev::ChatRoomEnterRefused{1}), nullptr, writes("Room is full.")},
      {"trade accepted", playing, asking(ev::RequestTrade{2000002}),
       answering(ev::TradeRequestAnswered{3, 0, 10}), nullptr,
       [](EventApp& t, const Sent&) { return t.app->game.game_state.character.trade.active; },
       true},
      {"trade refused", playing, asking(ev::RequestTrade{2000002}),
       answering(ev::TradeRequestAnswered{4, 0, 10}), nullptr, writes("The deal was rejected."),
       true},
      // An acceptance is the server's list, news whoever asked; a refusal
      // answers the request.
      {"friend refused", playing, asking(ev::AddFriend{"Bob"}),
       answering(ev::FriendAdded{"Bob", 2000002, 150002, 1}),
       answering(ev::FriendAdded{"Cid", 2000003, 150003, 1}),
       writes("Bob does not want to be friends with you."), true},
      {"guild created", playing_with_emperium, asking(ev::SubmitChatLine{"/guild Knights"}),
       answering(ev::GuildCreateResult{0}), nullptr, writes("Guild created.")},
      {"guild invitation answered", playing, asking(ev::InviteToGuild{2000002}),
       answering(ev::GuildInviteResult{1}), nullptr, writes("The guild invitation was rejected."),
       true},
      {"guild alliance answered", playing, asking(ev::RequestGuildAlliance{2000002}),
       answering(ev::GuildAllianceResult{2}), nullptr, writes("The alliance offer was accepted."),
       true},
      {"guild antagonist declared", playing, asking(ev::DeclareGuildAntagonist{2000002}),
       answering(ev::GuildAntagonistResult{0}), nullptr,
       writes("The guild has been set as an antagonist.")},
      {"mail sent", playing, asking(ev::SendMail{"Bia", "Oi", "Tudo bem?"}),
       answering(ev::MailSendResult{true}), nullptr, writes("Mail sent.")},
      {"mail deletion refused", playing, asking(ev::DeleteMail{5}),
       answering(ev::MailDeleted{5, false}), answering(ev::MailDeleted{6, false}),
       writes("Cannot delete a mail that still has attachments.")},
      {"mail return refused", playing, asking(ev::ReturnMail{5, "Bia"}),
       answering(ev::MailReturned{5, false}), answering(ev::MailReturned{6, false}),
       writes("Failed to return the mail.")},
      {"storage password answered", playing, asking(ev::SubmitStoragePassword{"1234", "5678", 1}),
       answering(ev::StoragePasswordResult{1, 0}), nullptr,
       [](EventApp& t, const Sent&) { return t.app->world.windows.storage_password.open; }},
      {"account name", playing, asking(ev::RequestAccountName{5}),
       answering(ev::AccountNameReceived{"Ana", 5}), answering(ev::AccountNameReceived{"Ana", 6}),
       writes("Account 5: Ana")},
      {"npc purchase", playing, asking(ev::NpcBuy{{{1, 501}}}), answering(ev::NpcBuyResult{0}),
       nullptr, writes("Purchase completed.")},
      {"npc sale", playing, asking(ev::NpcSell{{{3, 1}}}), answering(ev::NpcSellResult{0}), nullptr,
       writes("Sale completed.")},
      {"player's shop list", playing, asking(ev::BrowseVendingShop{2000002}),
       answering(ev::VendingShopItemsReceived{{}, 2000002, 1}),
       answering(ev::VendingShopItemsReceived{{}, 2000003, 1}), shop_of(2000002)},
      {"purchase from a player's shop", playing,
       asking(ev::BuyFromVendingShop{2000002, 1, {{1, 0}}}),
       answering(ev::VendingPurchaseResult{0, 1, 1}), nullptr, writes("Not enough zeny.")},
      {"card insertion list", playing_with_card, asking(ev::RequestCardInsertList{9}),
       answering(ev::CardInsertListReceived{{3}, 0}), answering(ev::CardInsertListReceived{{3}, 8}),
       card_dialog_of(9)},
      {"capture", playing, throwing_at(kCaptured), answering(ev::CaptureResult{true}), nullptr,
       capture_answered},
  };
  enum class Way { Awaited, NotAwaited, OtherDatum, AfterGiveUp, AfterLostConnection };
  for (const auto& c : cases) {
    for (const auto way : {Way::Awaited, Way::NotAwaited, Way::OtherDatum, Way::AfterGiveUp,
                           Way::AfterLostConnection}) {
      if (way == Way::OtherDatum && !c.other_datum) continue;
      SCOPED_TRACE(std::string(c.name) + " / way " + std::to_string(static_cast<int>(way)));
      EventApp t;
      c.arrange(t);
      if (way != Way::NotAwaited) c.ask(t);
      if (way == Way::AfterGiveUp) {
        t.advance(30s);
        t.app->run_frame(t.loop);
      }
      if (way == Way::AfterLostConnection) {
        t.push(ev::Disconnected{"connection closed"});
        t.drain();
      }
      (void)t.sent();
      const auto screen_before = t.app->game.game_state.session.screen;
      const auto dialog_before = dialog_of(*t.app);
      test_support::LogCapture log(spdlog::level::warn);
      if (way == Way::OtherDatum) {
        t.push_event(c.other_datum());
      } else {
        t.push_event(c.answer());
      }
      if (way == Way::Awaited || (way == Way::AfterGiveUp && c.answered_by_a_player)) {
        t.push_event(c.answer());  // a second copy
      }
      t.drain();
      const auto sent = t.sent();
      EXPECT_EQ(ignored_lines(log), 1U);
      // A late answer of another player acts once, as one in time.
      if (way == Way::Awaited || (way == Way::AfterGiveUp && c.answered_by_a_player)) {
        EXPECT_TRUE(c.acted(t, sent));
        continue;
      }
      EXPECT_FALSE(c.acted(t, sent));
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(t.app->game.game_state.session.screen, screen_before);
      EXPECT_EQ(dialog_of(*t.app), dialog_before);
      // Another slot or character leaves the request awaited.
      EXPECT_EQ(testing::awaited_stage(*t.app).has_value(), way == Way::OtherDatum);
    }
  }
}

// Refused in the window: a request the player asks for while another
// answer is awaited is not sent, and the first keeps its deadline.
TEST(ServerWaits, ASecondRequestWhileOneIsAwaitedIsNotSentAndTheFirstKeepsItsDeadline) {
  EventApp t;
  on_character_select(*t.app);
  take(t, GameEvent::make(ev::ReserveCharacterDeletion{150001}));
  (void)t.sent();
  t.advance(20s);
  take(t, GameEvent::make(ev::SelectCharacter{0}));
  EXPECT_TRUE(t.sent_requests().empty());
  EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::DeletionReservation);
  t.advance(10s);
  t.app->run_frame(t.loop);
  EXPECT_EQ(notice(*t.app), "Disconnected: " + kGivenUp);
  EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharServerList);
}

// Refused in the window, as above, tells the player so: on the account
// screens with a notice, in game with a chat line; the first request keeps
// its wait.
TEST(ServerWaits, ARefusedSecondRequestTellsThePlayer) {
  {
    EventApp t;
    on_character_select(*t.app);
    take(t, GameEvent::make(ev::SelectCharacter{0}));
    take(t, GameEvent::make(ev::SelectCharacter{0}));
    EXPECT_EQ(notice(*t.app), std::string(events::waits::kStillAwaited));
    EXPECT_EQ(t.sent_requests().size(), 1U);
  }
  {
    EventApp t;
    in_game(*t.app);
    t.act(ev::CreateChatRoom{"Sala", "", 10, true});
    t.act(ev::CreateChatRoom{"Sala", "", 10, true});
    EXPECT_EQ(t.sent_requests().size(), 1U);
    EXPECT_TRUE(chat_has(*t.app, events::waits::kStillAwaited));
    EXPECT_FALSE(notice(*t.app));
  }
}

// A drop is answered by its slot shrinking, news that acts whether or not a
// drop was asked: one drop at a time, and one the server never answers
// frees the next at the deadline.
TEST(ServerWaits, ADropAwaitsItsSlotShrinkingOrTheDeadline) {
  EventApp t;
  in_game(*t.app);
  auto& inventory = t.app->game.game_state.character.inventory;
  inventory.add_item(test_support::make_item(4, models::enums::ItemType::Etc, 10));
  inventory.add_item(test_support::make_item(5, models::enums::ItemType::Etc, 10));
  const std::vector<std::vector<std::uint8_t>> drop = {
      network::sender::build_drop_item_packet(4, 1, t.app->network.packet_version)};
  const auto drop_awaited = [&t] {
    return t.app->game.game_state.session.waits.awaits(ServerWait::Stage::ItemDrop);
  };
  t.act(ev::DropItem{4, 1});
  t.act(ev::DropItem{4, 1});
  EXPECT_EQ(t.sent_requests(), drop);
  EXPECT_TRUE(chat_has(*t.app, events::waits::kStillAwaited));
  {
    test_support::LogCapture log(spdlog::level::warn);
    // Another slot shrinking answers nothing; the slot dropped from does.
    t.push(ev::InventoryItemRemoved{5, 2});
    t.drain();
    EXPECT_TRUE(drop_awaited());
    t.push(ev::InventoryItemRemoved{4, 1});
    t.drain();
    EXPECT_FALSE(drop_awaited());
    EXPECT_EQ(inventory.get_item(4)->amount, 9);
    EXPECT_EQ(inventory.get_item(5)->amount, 8);
    EXPECT_EQ(ignored_lines(log), 0U);
  }
  t.act(ev::DropItem{4, 1});
  EXPECT_EQ(t.sent_requests(), drop);
  t.advance(30s);
  t.app->run_frame(t.loop);
  EXPECT_FALSE(drop_awaited());
  t.act(ev::DropItem{4, 1});
  EXPECT_EQ(t.sent_requests(), drop);
}

// The server answers a purchase from a player's shop item by item: each
// item ordered has its result, and one more is ignored.
TEST(ServerWaits, APurchaseFromAPlayersShopIsAnsweredItemByItem) {
  EventApp t;
  in_game(*t.app);
  t.act(ev::BuyFromVendingShop{2000002, 1, {{1, 0}, {2, 1}}});
  EXPECT_EQ(t.sent_requests().size(), 1U);
  test_support::LogCapture log(spdlog::level::warn);
  t.push(ev::VendingPurchaseResult{0, 1, 1});
  t.push(ev::VendingPurchaseResult{1, 2, 2});
  t.push(ev::VendingPurchaseResult{1, 2, 4});
  t.drain();
  EXPECT_TRUE(chat_has(*t.app, "Not enough zeny."));
  EXPECT_TRUE(chat_has(*t.app, "You are overweight."));
  EXPECT_FALSE(chat_has(*t.app, "The item is out of stock."));
  EXPECT_EQ(ignored_lines(log), 1U);
  EXPECT_FALSE(t.app->game.game_state.session.waits.awaits(ServerWait::Stage::ShopPurchase));
}

// Cases: a switch of connection and an answer the network read with it,
// before the client acted on either: the answer came from the connection
// the switch closes, so it is not taken by the wait on the new one.
TEST(ServerWaits, AnAnswerReadWithASwitchIsNotTakenOnTheNewConnection) {
  struct Case {
    const char* name;
    std::function<void(EventApp&)> arrange;
    std::function<void(EventApp&)> read;  // the switch, then the answer
    std::function<void(EventApp&)> check;
  };
  test_support::TempDir dir;
  const Case cases[] = {
      {"the character server's zone address and an acceptance",
       [](EventApp& t) {
         on_character_select(*t.app);
         take(t, GameEvent::make(ev::SelectCharacter{0}));
       },
       [](EventApp& t) {
         t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
         t.push(ev::ZoneEntered{0, 2, 2, 0});
       },
       [](EventApp& t) {
         EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharSelect);
         EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
       }},
      {"the old zone server's move and an acceptance", [](EventApp& t) { in_game(*t.app); },
       [](EventApp& t) {
         t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
         t.push(ev::ZoneEntered{0, 2, 2, 0});
       },
       [](EventApp& t) {
         EXPECT_FALSE(t.app->game.game_state.session.current_map);
         EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
       }},
      {"the zone server's restart answer and a character list",
       [&dir](EventApp& t) {
         in_game(*t.app);
         t.app->screens.config_path = dir.path() / "config.json";
         take(t, GameEvent::from_kind(ev::GameEventKind::ReturnToCharacterSelect));
       },
       [](EventApp& t) {
         t.push_kind(ev::GameEventKind::RestartAccepted);
         t.push(ev::CharacterListReceived{});
       },
       [](EventApp& t) {
         EXPECT_FALSE(t.app->account.char_select_window);
         EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::CharacterList);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    c.arrange(t);
    (void)t.sent();
    test_support::LogCapture log(spdlog::level::warn);
    c.read(t);
    t.drain();
    c.check(t);
    // Asked for once, the new connection answers.
    EXPECT_EQ(t.app->game.game_state.session.waits.awaited().size(), 1U);
    EXPECT_EQ(ignored_lines(log), 1U);
  }
}

// A zone server that names 1,000 other zone servers in one read: each move
// replaces the last, one connection is asked for, the one named last, and
// its acceptance enters the game there. A move while the player's return to
// character select or quit is awaited leaves that request awaited.
TEST(ServerWaits, MovesToOtherZoneServersSettleOnTheLastNamed) {
  {
    EventApp t;
    in_game(*t.app);
    const auto first = t.asked_connection();
    for (std::uint16_t i = 0; i < 1000; ++i) {
      t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, static_cast<std::uint16_t>(6000 + i)});
    }
    // The connections a drain asked for, and the address of the last.
    std::vector<std::uint32_t> connects;
    std::string last_address;
    const auto drain_connects = [&] {
      t.drain();
      connects.clear();
      for (const auto& command : t.sent()) {
        if (const auto* connect = std::get_if<network::command::Connect>(&command)) {
          connects.push_back(connect->connection);
          last_address = connect->address;
        }
      }
    };
    drain_connects();
    // One connection is asked for, the last named.
    ASSERT_EQ(connects.size(), 1U);
    EXPECT_EQ(connects.back(), t.asked_connection());
    EXPECT_EQ(connects.back(), first + 1000);
    EXPECT_EQ(last_address, "127.0.0.1:6999");
    ASSERT_EQ(t.app->game.game_state.session.waits.awaited().size(), 1U);
    EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
    // Moves of the same write read after the connect went out: one naming
    // the server being connected to asks for nothing, one naming another
    // asks for that one instead; the acceptance enters the map the last
    // move named.
    const auto from_first = [&](std::uint16_t port, std::string map) {
      t.push_from(first, GameEvent::make(ev::ZoneServerChanged{std::move(map), kLoopback, port}));
    };
    for (int i = 0; i < 3; ++i) from_first(6999, "payon.gat");
    t.drain();
    EXPECT_TRUE(t.sent().empty());
    EXPECT_EQ(t.asked_connection(), first + 1000);
    ASSERT_TRUE(t.app->game.game_state.session.login_session);
    EXPECT_EQ(t.app->game.game_state.session.login_session->map_name, "payon.gat");
    from_first(6999, "payon.gat");
    from_first(7001, "geffen.gat");
    drain_connects();
    ASSERT_EQ(connects.size(), 1U);
    EXPECT_EQ(connects.back(), t.asked_connection());
    EXPECT_EQ(last_address, "127.0.0.1:7001");
    ASSERT_EQ(t.app->game.game_state.session.waits.awaited().size(), 1U);
    // What the first server still sends acts no more; the last one lets
    // the player in.
    t.push_from(first, GameEvent::make(ev::MapChanged{"payon.gat", 5, 5}));
    t.push(ev::ZoneEntered{0, 2, 2, 0});
    t.drain();
    EXPECT_EQ(t.app->game.game_state.session.current_map, "geffen");
    EXPECT_FALSE(testing::awaited_stage(*t.app));
    (void)t.sent();
    // The old server cannot move the player once the new one is heard.
    t.push_from(first, GameEvent::make(ev::ZoneServerChanged{"payon.gat", kLoopback, 7000}));
    t.drain();
    EXPECT_TRUE(t.sent().empty());
  }
  for (const auto kind :
       {ev::GameEventKind::ReturnToCharacterSelect, ev::GameEventKind::RequestQuit}) {
    SCOPED_TRACE(ev::to_string(kind));
    EventApp t;
    in_game(*t.app);
    take(t, GameEvent::from_kind(kind));
    (void)t.sent();
    test_support::LogCapture log(spdlog::level::warn);
    t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
    t.push(ev::ZoneServerChanged{"payon.gat", kLoopback, 5123});
    t.drain();
    EXPECT_TRUE(t.sent().empty());
    EXPECT_EQ(testing::awaited_stage(*t.app), kind == ev::GameEventKind::RequestQuit
                                                  ? ServerWait::Stage::Quit
                                                  : ServerWait::Stage::Restart);
    EXPECT_EQ(log.texts(spdlog::level::warn),
              std::vector<std::string>{"Ignoring ZoneServerChanged: the player's return to "
                                       "character select or quit is awaited"});
  }
}

// The notice of a connection that ended is a notice alone: the question
// open under it is dropped unanswered, so its OK answers nothing.
TEST(ServerWaits, TheNoticeOfALostConnectionAnswersNoQuestion) {
  for (const bool given_up : {false, true}) {
    SCOPED_TRACE(given_up);
    EventApp t;
    in_game(*t.app);
    take(t, GameEvent::from_kind(ev::GameEventKind::RequestQuit));
    t.push(ev::PartyInviteReceived{"Heroes", 7});
    t.drain();
    auto& dialog = t.app->world.windows.confirm_dialog;
    ASSERT_TRUE(dialog.state && dialog.state->has_cancel);
    if (given_up) {
      t.advance(30s);
      t.app->run_frame(t.loop);
    } else {
      t.push(ev::Disconnected{"connection closed"});
      t.drain();
    }
    ASSERT_TRUE(dialog.state);
    EXPECT_FALSE(dialog.state->has_cancel);
    EXPECT_FALSE(dialog.state->record_result);
    EXPECT_FALSE(t.app->game.game_state.confirms.dispatch(ui_component::game::ConfirmResult::Ok));
  }
}

// Each session logs its first ignored answer of each kind: the set of
// kinds reported is emptied when a login is accepted.
TEST(ServerWaits, EachSessionLogsItsFirstIgnoredAnswerOfEachKind) {
  EventApp t;
  in_game(*t.app);
  test_support::LogCapture log(spdlog::level::warn);
  t.push(ev::WhisperResult{0});
  t.push(ev::WhisperResult{0});
  t.drain();
  EXPECT_EQ(ignored_lines(log), 1U);
  t.app->game.game_state.session.screen = screen::kLogin;
  take(t, GameEvent::make(ev::SubmitLogin{"ana", "secret"}));
  t.push(ev::LoginAccepted{{}, kAccount, 1, 0, 1});
  t.drain();
  t.app->game.game_state.session.screen = screen::kInGame;
  t.push(ev::WhisperResult{0});
  t.drain();
  EXPECT_EQ(ignored_lines(log), 2U);
}

// Character select is also the screen of the zone's wait: the character
// server's refusal, sent there by the zone's connection, leaves the wait
// and the screen as they are.
TEST(ServerWaits, TheCharacterServersRefusalDuringTheZonesWaitChangesNothing) {
  EventApp t;
  on_character_select(*t.app);
  take(t, GameEvent::make(ev::SelectCharacter{0}));
  t.push(ev::ZoneServerAssigned{"prontera.gat", 150001, kLoopback, 5121});
  t.drain();
  (void)t.sent();
  test_support::LogCapture log(spdlog::level::warn);
  t.push(ev::CharServerRefused{0});
  t.drain();
  EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharSelect);
  EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
  EXPECT_FALSE(notice(*t.app));
  EXPECT_TRUE(t.sent().empty());
  EXPECT_EQ(
      log.texts(spdlog::level::warn),
      std::vector<std::string>{"Ignoring CharServerRefused: it answers nothing the client awaits"});
}

// A refusal of the entry after a move to another zone server in game ends
// the session with its notice, whose OK ends the program.
TEST(ServerWaits, AZoneRefusalInGameEndsTheSessionWithItsNotice) {
  EventApp t;
  in_game(*t.app);
  t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
  t.drain();
  (void)t.sent();
  t.push(ev::ZoneEntryRefused{2});
  t.drain();
  EXPECT_EQ(notice(*t.app), std::string(events::login::kZoneEntryRefused));
  EXPECT_TRUE(t.app->game.game_state.session.disconnected);
  EXPECT_TRUE(disconnect_sent(t));
  EXPECT_FALSE(testing::awaited_stage(*t.app));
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

namespace sender = network::sender;
using Bytes = std::vector<std::uint8_t>;

// The packet versions the client speaks, the oldest to the newest.
constexpr std::uint32_t kVersions[] = {20080910, 20111102, 20120307, 20130320, 20181121};

std::size_t error_lines(test_support::LogCapture& log) {
  return log.texts(spdlog::level::err).size();
}

void with_party(EventApp& t) { t.app->game.game_state.party.emplace(); }

// Rows: each way a player sends an awaited request (a chat command, a
// window, a menu, the chat room's board), and the request it must send at
// each version. Sent, it goes out once with its wait and its answer acts;
// the same bytes sent unawaited are refused, with one error line for both.
TEST(ServerWaits, EveryWayOfSendingARequestAwaitsItsAnswerAtEveryVersion) {
  struct Row {
    const char* way;
    std::function<void(EventApp&)> arrange;
    std::function<void(EventApp&)> ask;
    std::function<Bytes(std::uint32_t)> request;
    std::function<GameEvent()> answer;
    std::function<bool(EventApp&)> acted;
  };
  const auto nothing = [](EventApp&) {};
  const auto chat_writes = [](std::string text) {
    return [text](EventApp& t) { return chat_has(*t.app, text); };
  };
  const auto party_window_open = [](EventApp& t) {
    return t.app->world.windows.party_friends.open;
  };
  const auto in_a_room = [](EventApp& t) { return t.app->world.windows.chat_room_member.open; };
  const sender::NpcPurchase potion{1, 501};
  const Row rows[] = {
      {"/organize", nothing, asking(ev::SubmitChatLine{"/organize Heroes"}),
       [](std::uint32_t) { return sender::build_make_party_packet("Heroes"); },
       answering(ev::PartyCreateResult{0}), party_window_open},
      {"/organize refused", nothing, asking(ev::SubmitChatLine{"/organize Heroes"}),
       [](std::uint32_t) { return sender::build_make_party_packet("Heroes"); },
       answering(ev::PartyCreateResult{1}), chat_writes("Failed to create party.")},
      {"party window", nothing, asking(ev::CreateParty{"Heroes", 0, 0}),
       [](std::uint32_t) { return sender::build_make_party2_packet("Heroes", 0, 0); },
       answering(ev::PartyCreateResult{0}), party_window_open},
      {"/invite", with_party, asking(ev::SubmitChatLine{"/invite Wanderer"}),
       [](std::uint32_t v) { return sender::build_party_invite_by_name_packet("Wanderer", v); },
       answering(ev::PartyInviteAnswered{"Wanderer", 2}),
       chat_writes("Wanderer joined the party.")},
      {"invitation by name in the party window", with_party,
       asking(ev::InviteToPartyByName{"Wanderer"}),
       [](std::uint32_t v) { return sender::build_party_invite_by_name_packet("Wanderer", v); },
       answering(ev::PartyInviteAnswered{"Wanderer", 2}),
       chat_writes("Wanderer joined the party.")},
      {"invitation from a player's menu", with_party, asking(ev::InviteToParty{2000002}),
       [](std::uint32_t) { return sender::build_req_join_party_packet(2000002); },
       answering(ev::PartyInviteAnswered{"Wanderer", 2}),
       chat_writes("Wanderer joined the party.")},
      {"chat room board", nothing, [](EventApp& t) { events::chat::join_chat_room(*t.app, 7); },
       [](std::uint32_t v) { return sender::build_req_enter_room_packet(7, v); },
       answering(ev::ChatRoomEntered{{}, 7}), in_a_room},
      {"chat room window", nothing, asking(ev::JoinChatRoom{7}),
       [](std::uint32_t v) { return sender::build_req_enter_room_packet(7, v); },
       answering(ev::ChatRoomEntered{{}, 7}), in_a_room},
      {"whisper", nothing, asking(ev::SendWhisper{"Bob", "oi"}),
       [](std::uint32_t) { return sender::build_whisper_packet("Bob", "oi"); },
       answering(ev::WhisperResult{0}), chat_writes("(To Bob) : oi")},
      {"friend request", nothing, asking(ev::AddFriend{"Bob"}),
       [](std::uint32_t v) { return sender::build_add_friend_packet("Bob", v); },
       answering(ev::FriendAdded{"Bob", 2000002, 150002, 0}),
       chat_writes("You are now friends with Bob.")},
      {"trade request", nothing, asking(ev::RequestTrade{2000002}),
       [](std::uint32_t) { return sender::build_req_exchange_item_packet(2000002); },
       answering(ev::TradeRequestAnswered{3, 0, 10}),
       [](EventApp& t) { return t.app->game.game_state.character.trade.active; }},
      {"npc purchase", nothing, asking(ev::NpcBuy{{{1, 501}}}),
       [potion](std::uint32_t) {
         return sender::build_purchase_item_list_packet(std::span(&potion, 1));
       },
       answering(ev::NpcBuyResult{0}), chat_writes("Purchase completed.")},
  };
  for (const auto& row : rows) {
    for (const auto version : kVersions) {
      SCOPED_TRACE(std::string(row.way) + " at " + std::to_string(version));
      EventApp t;
      in_game(*t.app);
      t.app->network.packet_version = version;
      row.arrange(t);
      (void)t.sent();
      row.ask(t);
      const auto expected = row.request(version);
      const auto sent = t.sent_requests();
      if (expected.empty()) {
        // No such request at this version: nothing goes out, nothing waits.
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(testing::awaited_stage(*t.app));
        continue;
      }
      ASSERT_EQ(sent, std::vector<Bytes>{expected});
      t.push_event(row.answer());
      t.drain();
      EXPECT_TRUE(row.acted(t));
      test_support::LogCapture log(spdlog::level::err);
      t.app->send_request(expected);
      t.app->send_request(expected);
      EXPECT_TRUE(t.sent_requests().empty());
      EXPECT_EQ(error_lines(log), 1U);
    }
  }
}

// The cap counts only what the zone server answers. 64 whispers awaited
// keep the next back and the player is told. With more than 64 requests
// another player answers awaited (32 party invitations and 32 friend
// requests, the most of each kind, a guild invitation, an alliance and a
// trade), 64 whispers still go out and only the 65th is kept back, a
// purchase and a trade acceptance still go out, and each acts. Of one kind
// another player answers 32 people are awaited at most: the oldest is
// dropped and the player told which.
TEST(ServerWaits, TheCapCountsOnlyWhatTheServerAnswers) {
  EventApp t;
  in_game(*t.app);
  with_party(t);
  for (int i = 0; i < 33; ++i) t.act(ev::InviteToPartyByName{"P" + std::to_string(i)});
  for (int i = 0; i < 32; ++i) t.act(ev::AddFriend{"F" + std::to_string(i)});
  t.act(ev::InviteToGuild{2000002});
  t.act(ev::RequestGuildAlliance{2000003});
  t.act(ev::RequestTrade{2000004});
  EXPECT_EQ(t.sent_requests().size(), 33U + 32U + 3U);
  EXPECT_TRUE(chat_has(*t.app, "(P0) The party invitation is no longer awaited"));
  ASSERT_GT(t.app->game.game_state.session.waits.awaited().size(), 64U);
  for (int i = 0; i < 63; ++i) t.act(ev::SendWhisper{"W" + std::to_string(i), "oi"});
  t.act(ev::NpcBuy{{{1, 501}}});
  EXPECT_EQ(t.sent_requests().size(), 64U);
  EXPECT_FALSE(chat_has(*t.app, events::waits::kStillAwaited));
  t.act(ev::SendWhisper{"Bob", "oi"});
  EXPECT_TRUE(t.sent_requests().empty());
  EXPECT_TRUE(chat_has(*t.app, events::waits::kStillAwaited));
  t.push(ev::WhisperResult{0});
  t.push(ev::NpcBuyResult{0});
  t.drain();
  t.push(ev::TradeRequested{"Bia", 150002, 10});
  t.drain();
  t.act(ev::AnswerTradeRequest{true});
  EXPECT_EQ(t.sent_requests(), std::vector<Bytes>{sender::build_ack_exchange_item_packet(3)});
  t.push(ev::TradeRequestAnswered{3, 150002, 10});
  t.push(ev::PartyInviteAnswered{"P0", 2});
  t.push(ev::PartyInviteAnswered{"P32", 2});
  t.push(ev::FriendAdded{"F31", 2000031, 150031, 0});
  t.push(ev::GuildInviteResult{2});
  t.push(ev::GuildAllianceResult{2});
  t.drain();
  EXPECT_TRUE(chat_has(*t.app, "(To W0) : oi"));
  EXPECT_TRUE(chat_has(*t.app, "Purchase completed."));
  EXPECT_TRUE(t.app->game.game_state.character.trade.active);
  EXPECT_FALSE(chat_has(*t.app, "P0 joined the party."));
  EXPECT_TRUE(chat_has(*t.app, "P32 joined the party."));
  EXPECT_TRUE(chat_has(*t.app, "You are now friends with F31."));
  EXPECT_TRUE(chat_has(*t.app, "The alliance offer was accepted."));
}

// The units Alda and Beto, each keyed by its character and known by its
// account, as players' units of a newer version are.
constexpr std::uint32_t kAldaAccount = 2000011;
constexpr std::uint32_t kAldaCharacter = 150011;
constexpr std::uint32_t kBetoAccount = 2000012;
constexpr std::uint32_t kBetoCharacter = 150012;

// How the zone names another player's unit: by the character, its account
// an alias, or by the account alone.
enum class KnownBy { kCharacter, kAccount };

void alda_and_beto_in_view(EventApp& t, KnownBy known_by = KnownBy::kCharacter) {
  auto& units = t.app->game.game_state.world.entities;
  for (const auto& [account, character, name] :
       {std::tuple{kAldaAccount, kAldaCharacter, "Alda"},
        std::tuple{kBetoAccount, kBetoCharacter, "Beto"}}) {
    const auto id = known_by == KnownBy::kCharacter ? character : account;
    units.insert(testing::standing_unit(id, game::EntityType::Player, 0, 1, 1));
    units.get_mut(id)->name = name;
    if (known_by == KnownBy::kCharacter) units.register_account_id(account, character);
  }
}

// What another player answers never holds a request back. Cases: asking a
// person who never answers again sends it again, and whichever answer comes
// acts once for the renewed record; where the answer names the person it
// takes that person's record only, and one naming nobody of such a kind (a
// trade's plain answer) takes the last person asked; where no answer of
// the kind names anybody (a guild's invitation and alliance) the last
// request to another person replaces the first and the answer takes it.
TEST(ServerWaits, WhatAnotherPlayerAnswersNeverHoldsARequestBack) {
  struct Case {
    const char* name;
    std::vector<std::function<GameEvent()>> asked;
    std::vector<std::function<GameEvent()>> answers;
    // The chat lines that must stand once, and those that must not.
    std::vector<std::string> once;
    std::vector<std::string> never;
  };
  const auto events = [](auto... e) {
    std::vector<std::function<GameEvent()>> out;
    (out.emplace_back([e] { return GameEvent::make(e); }), ...);
    return out;
  };
  const Case cases[] = {
      {"the same person invited twice, the late first answer and the second",
       events(ev::InviteToPartyByName{"Bob"}, ev::InviteToPartyByName{"Bob"}),
       events(ev::PartyInviteAnswered{"Bob", 1}, ev::PartyInviteAnswered{"Bob", 2}),
       {"Bob rejected the party invitation."},
       {"Bob joined the party."}},
      {"the same person invited twice, only the second answered",
       events(ev::InviteToPartyByName{"Bob"}, ev::InviteToPartyByName{"Bob"}),
       events(ev::PartyInviteAnswered{"Bob", 2}),
       {"Bob joined the party."},
       {}},
      {"two people invited, each answer takes its own",
       events(ev::InviteToPartyByName{"Bob"}, ev::InviteToPartyByName{"Cid"}),
       events(ev::PartyInviteAnswered{"Cid", 2}, ev::PartyInviteAnswered{"Bob", 2},
              ev::PartyInviteAnswered{"Bob", 2}),
       {"Cid joined the party.", "Bob joined the party."},
       {}},
      {"the same friend asked twice",
       events(ev::AddFriend{"Bob"}, ev::AddFriend{"Bob"}, ev::AddFriend{"Cid"}),
       events(ev::FriendAdded{"Bob", 2000002, 150002, 0},
              ev::FriendAdded{"Bob", 2000002, 150002, 0},
              ev::FriendAdded{"Cid", 2000003, 150003, 0}),
       {"You are now friends with Bob.", "You are now friends with Cid."},
       {}},
      {"guild invitations to two people",
       events(ev::InviteToGuild{2000002}, ev::InviteToGuild{2000003}),
       events(ev::GuildInviteResult{1}, ev::GuildInviteResult{3}),
       {"The guild invitation was rejected."},
       {"The guild is full."}},
      {"alliances offered to two guilds",
       events(ev::RequestGuildAlliance{2000002}, ev::RequestGuildAlliance{2000003}),
       events(ev::GuildAllianceResult{1}, ev::GuildAllianceResult{2}),
       {"The alliance offer was rejected."},
       {"The alliance offer was accepted."}},
      {"an alliance nobody offered",
       {},
       events(ev::GuildAllianceResult{2}),
       {},
       {"The alliance offer was accepted."}},
      {"two trades refused with the plain answer, the last asked first",
       events(ev::RequestTrade{kAldaAccount}, ev::RequestTrade{kBetoAccount}),
       events(ev::TradeRequestAnswered{5, 0, 0}, ev::TradeRequestAnswered{4, 0, 0},
              ev::TradeRequestAnswered{4, 0, 0}),
       {"The other player is busy dealing.", "The deal was rejected."},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    in_game(*t.app);
    with_party(t);
    alda_and_beto_in_view(t);
    for (const auto& intent : c.asked) take(t, intent());
    EXPECT_EQ(t.sent_requests().size(), c.asked.size());
    EXPECT_FALSE(chat_has(*t.app, events::waits::kStillAwaited));
    for (const auto& answer : c.answers) t.push_event(answer());
    t.drain();
    const auto log = testing::chat_log(*t.app);
    for (const auto& line : c.once) {
      EXPECT_EQ(std::ranges::count_if(
                    log, [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                1)
          << line;
    }
    for (const auto& line : c.never) EXPECT_FALSE(chat_has(*t.app, line)) << line;
  }
}

// The names of the trade requests still awaited, oldest first.
std::vector<std::string> trade_requests_awaited(const App& app) {
  std::vector<std::string> names;
  for (const auto& wait : app.game.game_state.session.waits.awaited()) {
    if (wait.stage != ServerWait::Stage::TradeRequest) continue;
    names.push_back(wait.named.name.value_or(""));
  }
  return names;
}

// Cases: the player asks Alda, then Beto (or Alda alone), to trade; the
// zone names their units by character or by account alone (a unit of an
// older version carries one id), and one of them answers with the form
// that names the character or with the plain one (or Beto is busy first).
// The answer takes the request naming that character, else the one the
// client would have taken for the plain answer: the one asked, or the last
// one asked. An opening trade names that person and ends every other trade
// request; any other answer ends the one it took.
TEST(ServerWaits, ATradeOpensWithThePartnerTheAnswerIsFor) {
  struct Case {
    const char* name;
    KnownBy known_by;
    std::vector<std::uint32_t> asked;
    std::vector<ev::TradeRequestAnswered> answers;
    const char* partner;  // none: no trade opens
    std::uint32_t partner_id;
    // The level the window shows: the answer's where it is of the one
    // asked (it named the character the request named, or it answers the
    // only trade request awaited, which named no other character), else
    // none (0).
    std::uint16_t level;
    std::vector<std::string> still_awaited;
  };
  const auto accepted = [](std::uint32_t character) {
    return ev::TradeRequestAnswered{3, character, 20};
  };
  const auto refused = [](std::uint32_t character) {
    return ev::TradeRequestAnswered{4, character, 0};
  };
  const auto busy = ev::TradeRequestAnswered{5, 0, 0};
  const std::vector<std::uint32_t> both{kAldaAccount, kBetoAccount};
  const std::vector<std::uint32_t> alda{kAldaAccount};
  const Case cases[] = {
      {"Beto accepts, named",
       KnownBy::kCharacter,
       both,
       {accepted(kBetoCharacter)},
       "Beto",
       kBetoAccount,
       20,
       {}},
      {"Alda accepts, named",
       KnownBy::kCharacter,
       both,
       {accepted(kAldaCharacter)},
       "Alda",
       kAldaAccount,
       20,
       {}},
      {"an acceptance with the plain answer",
       KnownBy::kCharacter,
       both,
       {accepted(0)},
       "Beto",
       kBetoAccount,
       0,
       {}},
      {"Beto busy, then Alda accepts with the plain answer",
       KnownBy::kCharacter,
       both,
       {busy, accepted(0)},
       "Alda",
       kAldaAccount,
       20,
       {}},
      {"Beto busy, then Alda accepts, named",
       KnownBy::kCharacter,
       both,
       {busy, accepted(kAldaCharacter)},
       "Alda",
       kAldaAccount,
       20,
       {}},
      {"a character nobody was asked of accepts",
       KnownBy::kCharacter,
       both,
       {accepted(150999)},
       "Beto",
       kBetoAccount,
       0,
       {}},
      {"Alda refuses, named",
       KnownBy::kCharacter,
       both,
       {refused(kAldaCharacter)},
       nullptr,
       0,
       0,
       {"Beto"}},
      {"Beto refuses, named",
       KnownBy::kCharacter,
       both,
       {refused(kBetoCharacter)},
       nullptr,
       0,
       0,
       {"Alda"}},
      {"a character nobody was asked of refuses",
       KnownBy::kCharacter,
       both,
       {refused(150999)},
       nullptr,
       0,
       0,
       {"Alda"}},
      {"Alda alone asked, her unit known by its account, accepts, named",
       KnownBy::kAccount,
       alda,
       {accepted(kAldaCharacter)},
       "Alda",
       kAldaAccount,
       20,
       {}},
      {"Alda alone asked, her unit known by its account, accepts with the plain answer",
       KnownBy::kAccount,
       alda,
       {accepted(0)},
       "Alda",
       kAldaAccount,
       20,
       {}},
      {"Alda alone asked, named, a character nobody was asked of accepts",
       KnownBy::kCharacter,
       alda,
       {accepted(150999)},
       "Alda",
       kAldaAccount,
       0,
       {}},
      {"Alda accepts, named, the units known by their accounts",
       KnownBy::kAccount,
       both,
       {accepted(kAldaCharacter)},
       "Beto",
       kBetoAccount,
       0,
       {}},
      {"Beto accepts, named, the units known by their accounts",
       KnownBy::kAccount,
       both,
       {accepted(kBetoCharacter)},
       "Beto",
       kBetoAccount,
       0,
       {}},
      {"Alda refuses, named, the units known by their accounts",
       KnownBy::kAccount,
       both,
       {refused(kAldaCharacter)},
       nullptr,
       0,
       0,
       {"Alda"}},
      {"the plain answer, the units known by their accounts",
       KnownBy::kAccount,
       both,
       {accepted(0)},
       "Beto",
       kBetoAccount,
       0,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    in_game(*t.app);
    alda_and_beto_in_view(t, c.known_by);
    std::vector<Bytes> requests;
    for (const auto account : c.asked) {
      t.act(ev::RequestTrade{account});
      requests.push_back(sender::build_req_exchange_item_packet(account));
    }
    EXPECT_EQ(t.sent_requests(), requests);
    for (const auto& answer : c.answers) t.push(answer);
    t.drain();
    EXPECT_EQ(trade_requests_awaited(*t.app), c.still_awaited);
    const auto& trade = t.app->game.game_state.character.trade;
    ASSERT_EQ(trade.active, c.partner != nullptr);
    if (c.partner == nullptr) continue;
    EXPECT_EQ(trade.partner_name, c.partner);
    EXPECT_EQ(trade.partner_id, c.partner_id);
    EXPECT_EQ(trade.partner_values[0], c.level);
  }
  // With no trade request awaited, an acceptance opens nothing.
  EventApp t;
  in_game(*t.app);
  alda_and_beto_in_view(t);
  t.push(accepted(kAldaCharacter));
  t.drain();
  EXPECT_FALSE(t.app->game.game_state.character.trade.active);
}

// Once a trade is open, an acceptance changes nothing, whoever it names
// and however often it comes, with one log line: 1,000 of them, naming
// the one asked again meanwhile, other characters or nobody, leave the
// trade as it opened, the partner's offer in it, and the request awaited.
TEST(ServerWaits, AnAcceptanceWhileATradeIsOpenChangesNothing) {
  EventApp t;
  in_game(*t.app);
  alda_and_beto_in_view(t);
  t.act(ev::RequestTrade{kAldaAccount});
  t.act(ev::RequestTrade{kBetoAccount});
  t.push(ev::TradeRequestAnswered{3, kBetoCharacter, 20});
  t.push(ev::TradeItemAdded{501, 3, 0, 0, true, false, {}});
  t.drain();
  ASSERT_TRUE(t.app->game.game_state.character.trade.active);
  t.act(ev::RequestTrade{kAldaAccount});
  test_support::LogCapture log(spdlog::level::warn);
  for (std::uint32_t i = 0; i < 1000; ++i) {
    const std::uint32_t names = i % 3 == 0 ? kAldaCharacter : i % 3 == 1 ? 0 : 150000 + i;
    t.push(ev::TradeRequestAnswered{3, names, 40});
  }
  t.drain();
  const auto& trade = t.app->game.game_state.character.trade;
  EXPECT_TRUE(trade.active);
  EXPECT_EQ(trade.partner_name, "Beto");
  EXPECT_EQ(trade.partner_values[0], 20);
  EXPECT_EQ(trade.partner_items.size(), 1U);
  EXPECT_EQ(trade_requests_awaited(*t.app), std::vector<std::string>{"Alda"});
  EXPECT_EQ(ignored_lines(log), 1U);
}

// A flood of trade questions while a trade is open: each is answered (no,
// or closed unanswered where it is the partner's), but the log tells of
// each asker once, and of at most as many askers as the once-set holds, so
// that distinct names cannot buy a line each either.
TEST(ServerWaits, RefusedTradeQuestionsAreLoggedOncePerAsker) {
  EventApp t;
  in_game(*t.app);
  alda_and_beto_in_view(t);
  t.act(ev::RequestTrade{kAldaAccount});
  t.push(ev::TradeRequestAnswered{3, kAldaCharacter, 20});
  t.drain();
  ASSERT_TRUE(t.app->game.game_state.character.trade.active);
  (void)t.sent();
  test_support::LogCapture log(spdlog::level::info);
  const auto lines = [&](std::string_view part) {
    const auto texts = log.texts(spdlog::level::info);
    return static_cast<std::size_t>(std::ranges::count_if(texts, [&](const std::string& text) {
      return text.starts_with("The trade question of") && text.find(part) != std::string::npos;
    }));
  };
  for (int i = 0; i < 1000; ++i) {
    t.push(ev::TradeRequested{"Cid", 150003, 10});
    t.push(ev::TradeRequested{"Alda", kAldaCharacter, 10});
  }
  t.drain();
  EXPECT_EQ(t.sent_requests().size(), 1000U) << "Cid is answered no each time";
  EXPECT_EQ(lines("of Cid is refused"), 1U);
  EXPECT_EQ(lines("of Alda closes"), 1U);

  constexpr std::size_t kHeld = common::ReportedOnce<int>::kLimit;
  const std::size_t askers = kHeld + 100;
  for (std::size_t i = 0; i < askers; ++i) {
    t.push(ev::TradeRequested{"P" + std::to_string(i), static_cast<std::uint32_t>(160000 + i), 10});
  }
  t.drain();
  EXPECT_EQ(t.sent_requests().size(), askers);
  EXPECT_EQ(lines(""), kHeld) << "one line per asker, up to the bound";
  EXPECT_TRUE(t.app->game.game_state.character.trade.active);
}

// A trade the server opens while another player's trade question is on
// screen answers that question no and closes it: the player trades with
// one partner at a time, and the question's OK cannot accept a second. The
// partner's own question (by the character, or by the name where the plain
// question names none) closes with nothing sent: the open trade answers it.
// A question that comes once the trade is open goes the same way without
// being shown, and an acceptance then sends nothing.
TEST(ServerWaits, ATradeOpeningAnswersAnotherPlayersQuestionNo) {
  struct Case {
    const char* name;
    ev::TradeRequested question;
    bool after_opening;
    std::vector<Bytes> sent;
  };
  const Bytes no = sender::build_ack_exchange_item_packet(4);
  const Case cases[] = {
      {"Cid asks", {"Cid", 150003, 10}, false, {no}},
      {"Cid asks with the plain question", {"Cid", 0, 0}, false, {no}},
      {"another character named as Alda is not", {"Alda", 150003, 10}, false, {no}},
      {"Alda asks", {"Alda", kAldaCharacter, 10}, false, {}},
      {"Alda asks with the plain question", {"Alda", 0, 0}, false, {}},
      {"Cid asks once the trade is open", {"Cid", 150003, 10}, true, {no}},
      {"Alda asks once the trade is open", {"Alda", kAldaCharacter, 10}, true, {}},
      {"Alda asks with the plain question once the trade is open", {"Alda", 0, 0}, true, {}},
      {"another character named as Alda once the trade is open", {"Alda", 150003, 10}, true, {no}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    in_game(*t.app);
    alda_and_beto_in_view(t);
    t.act(ev::RequestTrade{kAldaAccount});
    (void)t.sent();
    if (!c.after_opening) {
      t.push(c.question);
      t.drain();
      ASSERT_TRUE(t.app->world.windows.confirm_dialog.state);
    }
    t.push(ev::TradeRequestAnswered{3, kAldaCharacter, 20});
    t.drain();
    if (c.after_opening) {
      EXPECT_TRUE(t.sent_requests().empty());
      t.push(c.question);
      t.drain();
    }
    ASSERT_TRUE(t.app->game.game_state.character.trade.active);
    EXPECT_EQ(t.app->game.game_state.character.trade.partner_name, "Alda");
    EXPECT_FALSE(t.app->world.windows.confirm_dialog.state);
    EXPECT_EQ(t.sent_requests(), c.sent);
    EXPECT_FALSE(t.app->game.game_state.confirms.dispatch(ui_component::game::ConfirmResult::Ok));
    t.act(ev::AnswerTradeRequest{true});
    EXPECT_TRUE(t.sent_requests().empty());
  }
}

// Accepting another's trade question awaits the server's word for the
// character that asked, beside the player's own request to another: the
// answer naming the one who asked, or the plain one (the last asked is the
// one accepted), opens the trade with them. A request of the player's own
// ends with the map, an invitation does not.
TEST(ServerWaits, ATradeAcceptanceTakesOnlyTheAnswerForWhoAsked) {
  {
    EventApp t;
    in_game(*t.app);
    with_party(t);
    alda_and_beto_in_view(t);
    t.act(ev::RequestTrade{kAldaAccount});
    t.act(ev::InviteToPartyByName{"Cid"});
    t.app->forget_map_scope();
    t.push(ev::TradeRequestAnswered{3, 0, 10});
    t.push(ev::PartyInviteAnswered{"Cid", 2});
    t.drain();
    EXPECT_FALSE(t.app->game.game_state.character.trade.active);
    EXPECT_TRUE(chat_has(*t.app, "Cid joined the party."));
  }
  for (const std::uint32_t answer_names : {150002U, 0U}) {
    SCOPED_TRACE(answer_names == 0 ? "the plain answer" : "the answer naming Bia");
    EventApp t;
    in_game(*t.app);
    alda_and_beto_in_view(t);
    t.act(ev::RequestTrade{kAldaAccount});
    t.push(ev::TradeRequested{"Bia", 150002, 10});
    t.drain();
    t.act(ev::AnswerTradeRequest{true});
    t.push(ev::TradeRequestAnswered{3, answer_names, 10});
    t.drain();
    ASSERT_TRUE(t.app->game.game_state.character.trade.active);
    EXPECT_EQ(t.app->game.game_state.character.trade.partner_name, "Bia");
  }
}

// Past 32 friend requests awaited the oldest is dropped, and the chat says
// whose (by name, or by account where the request named none): a refusal
// of the dropped one then changes nothing, while every acceptance lists the
// friend, the server's list whoever asked; a copy of one listed changes
// nothing.
TEST(ServerWaits, TheDroppedFriendRequestIsToldAndItsAcceptanceStillLists) {
  EventApp t;
  in_game(*t.app);
  for (int i = 0; i < 34; ++i) t.act(ev::AddFriend{"F" + std::to_string(i)});
  EXPECT_EQ(t.sent_requests().size(), 34U);
  EXPECT_TRUE(chat_has(
      *t.app, "(F0) The friend request is no longer awaited: at most 32 are awaited at once."));
  EXPECT_TRUE(chat_has(*t.app, "(F1) The friend request"));
  EXPECT_FALSE(chat_has(*t.app, "(F2) The friend request"));
  t.push(ev::FriendAdded{"F0", 2000100, 150100, 0});
  t.push(ev::FriendAdded{"F0", 2000100, 150100, 0});
  t.push(ev::FriendAdded{"F1", 2000101, 150101, 1});
  t.push(ev::FriendAdded{"F33", 2000133, 150133, 0});
  t.drain();
  EXPECT_EQ(
      std::ranges::count_if(t.app->world.windows.chat.lines,
                            [](const auto& l) { return l.text == "You are now friends with F0."; }),
      1);
  EXPECT_FALSE(chat_has(*t.app, "F1 does not want to be friends with you."));
  EXPECT_TRUE(chat_has(*t.app, "You are now friends with F33."));
  const auto& friends = t.app->game.game_state.friends;
  EXPECT_TRUE(friends.index_of(2000100, 150100));
  EXPECT_TRUE(friends.index_of(2000133, 150133));
  EXPECT_EQ(friends.friends().size(), 2U);

  // A party invitation by account, its unit out of view, is told by its
  // account.
  EventApp u;
  in_game(*u.app);
  with_party(u);
  for (std::uint32_t i = 0; i < 33; ++i) u.act(ev::InviteToParty{2000200 + i});
  EXPECT_TRUE(chat_has(
      *u.app,
      "(account 2000200) The party invitation is no longer awaited: at most 32 are awaited at "
      "once."));
}

// Another player's trade question over a move to another map of the same
// zone server: its requester is forgotten, so the question closes with it
// and no acceptance naming nobody goes out; another question stays.
TEST(ServerWaits, ATradeQuestionClosesWithAMapChange) {
  EventApp t;
  in_game(*t.app);
  t.push(ev::TradeRequested{"Bia", 150002, 10});
  t.drain();
  ASSERT_TRUE(t.app->world.windows.confirm_dialog.state);
  t.app->forget_map_scope();
  EXPECT_FALSE(t.app->world.windows.confirm_dialog.state);
  EXPECT_FALSE(t.app->game.game_state.confirms.dispatch(ui_component::game::ConfirmResult::Ok));
  EXPECT_TRUE(t.sent_requests().empty());

  t.push(ev::TradeRequested{"Bia", 150002, 10});
  t.push(ev::PartyInviteReceived{"Heroes", 7});
  t.drain();
  t.app->forget_map_scope();
  EXPECT_TRUE(t.app->world.windows.confirm_dialog.state);
  EXPECT_TRUE(t.app->game.game_state.confirms.dispatch(ui_component::game::ConfirmResult::Ok));
}

// No request goes out once the connection in game is lost (one error line
// says so), nor while a switch of connection is on its way: it would reach
// the connection the switch closes.
TEST(ServerWaits, NoRequestGoesOutAfterALostConnectionOrDuringASwitch) {
  {
    EventApp t;
    in_game(*t.app);
    t.push(ev::Disconnected{"connection closed"});
    t.drain();
    (void)t.sent();
    test_support::LogCapture log(spdlog::level::err);
    t.act(ev::NpcBuy{{{1, 501}}});
    t.act(ev::SendWhisper{"Bob", "oi"});
    t.app->send_request(sender::build_req_closestore_packet());
    EXPECT_TRUE(t.sent_requests().empty());
    EXPECT_FALSE(testing::awaited_stage(*t.app));
    EXPECT_EQ(error_lines(log), 3U);
  }
  EventApp t;
  in_game(*t.app);
  (void)t.sent();
  ASSERT_EQ(events::waits::switch_connection(*t.app, {.address = "127.0.0.1:5122"}),
            events::waits::Switch::kAsked);
  EXPECT_FALSE(
      events::waits::request(*t.app, sender::build_whisper_packet("Bob", "oi"), {.name = "Bob"}));
  events::waits::send_switch(*t.app);
  EXPECT_TRUE(t.sent_requests().empty());
  EXPECT_FALSE(testing::awaited_stage(*t.app));
}

// A whisper the server leaves unanswered for the deadline says so in the
// chat once; several that lapse together share one line.
TEST(ServerWaits, ALapsedWhisperIsToldInTheChatOnce) {
  EventApp t;
  in_game(*t.app);
  t.act(ev::SendWhisper{"Bob", "oi"});
  t.advance(30s);
  t.app->run_frame(t.loop);
  t.app->run_frame(t.loop);
  const auto told = [&t](std::string_view text) {
    return std::ranges::count_if(t.app->world.windows.chat.lines,
                                 [text](const auto& line) { return line.text == text; });
  };
  EXPECT_EQ(told("(Bob) The server did not answer the whisper."), 1);
  t.act(ev::SendWhisper{"Bob", "oi"});
  t.act(ev::SendWhisper{"Cid", "oi"});
  t.advance(30s);
  t.app->run_frame(t.loop);
  EXPECT_EQ(told("The server did not answer 2 whispers."), 1);
}

// Rows: the bytes of every request a stage awaits, as the program builds
// them, and the stage whose answer they await; and the bytes of the same
// messages that ask for something else (a return to the save point, the
// cancel of a shop's set-up, an empty purchase or sale), which await
// nothing. A request goes out with the wait of the stage its bytes belong
// to; bytes of no stage are refused (one error line) and go out unawaited.
TEST(ServerWaits, TheStageOfARequestIsTheRowItsBytesBelongTo) {
  using Stage = ServerWait::Stage;
  constexpr std::uint32_t kOld = 20111102;
  constexpr std::uint32_t kNew = 20181121;
  network::Session session;
  session.account_id = kAccount;
  session.char_id = 150001;
  session.map_name = "prontera.gat";
  session.packetver = kOld;
  const sender::NpcPurchase potion{1, 501};
  const sender::NpcSale sold{3, 1};
  const sender::VendingPurchase bought{1, 0};
  const sender::VendingShopItem offered{2, 1, 100};
  struct Row {
    const char* name;
    std::uint32_t version;
    Bytes bytes;
    std::optional<Stage> stage;
  };
  const Row rows[] = {
      {"login", kOld, sender::build_login_packet("ana", "secret", kOld), Stage::Login},
      {"character list", kOld, sender::build_char_enter_packet(session), Stage::CharacterList},
      {"character choice", kOld, sender::build_select_char_packet(0, kOld), Stage::CharacterChoice},
      {"accessible map", kNew, sender::build_select_accessible_map_packet(0, 1, kNew),
       Stage::AccessibleMap},
      {"zone entry", kOld, sender::build_zone_enter_packet(session), Stage::ZoneEntry},
      {"return to character select", kOld, sender::build_restart_packet(kOld), Stage::Restart},
      {"quit", kOld, sender::build_req_disconnect_packet(kOld), Stage::Quit},
      {"creation with stats", kOld,
       sender::build_make_char_with_stats_packet("Cy", 5, 5, 5, 5, 5, 5, 1, 0, 2, kOld),
       Stage::CharacterCreation},
      {"creation", kNew, sender::build_make_char_packet("Cy", 1, 0, 2, kNew),
       Stage::CharacterCreation},
      {"deletion reservation", kNew, sender::build_delete_char_reserve_packet(150001, kNew),
       Stage::DeletionReservation},
      {"deletion", kNew, sender::build_delete_char_confirm_packet(150001, "990101", kNew),
       Stage::Deletion},
      {"deletion cancel", kNew, sender::build_delete_char_cancel_packet(150001, kNew),
       Stage::DeletionCancel},
      {"shop opening", kOld, sender::build_req_openstore2_packet("Potions", std::span(&offered, 1)),
       Stage::ShopOpening},
      {"party creation", kOld, sender::build_make_party_packet("Heroes"), Stage::PartyCreation},
      {"party creation with options", kOld, sender::build_make_party2_packet("Heroes", 0, 0),
       Stage::PartyCreation},
      {"party invitation", kOld, sender::build_req_join_party_packet(2000002),
       Stage::PartyInvitation},
      {"party invitation by name", kNew, sender::build_party_invite_by_name_packet("Bob", kNew),
       Stage::PartyInvitation},
      {"whisper", kOld, sender::build_whisper_packet("Bob", "oi"), Stage::Whisper},
      {"whisper block", kOld, sender::build_setting_whisper_pc_packet("Bob", true),
       Stage::WhisperBlock},
      {"whisper block for everyone", kOld, sender::build_setting_whisper_state_packet(true),
       Stage::WhisperBlockAll},
      {"status check", kOld, sender::build_status_gm_packet("Bob"), Stage::StatusCheck},
      {"chat room creation", kOld, sender::build_create_chatroom_packet("Sala", 10, 1, ""),
       Stage::ChatRoomCreation},
      {"chat room entry", kOld, sender::build_req_enter_room_packet(7, kOld), Stage::ChatRoomEntry},
      {"trade request", kOld, sender::build_req_exchange_item_packet(2000002), Stage::TradeRequest},
      {"trade acceptance", kOld, sender::build_ack_exchange_item_packet(3), Stage::TradeRequest},
      {"friend request", kOld, sender::build_add_friend_packet("Bob", kOld), Stage::FriendRequest},
      {"friend acceptance", kOld, sender::build_ack_add_friend_packet(2000002, 150002, 1),
       Stage::FriendRequest},
      {"guild creation", kOld, sender::build_make_guild(150001, "Lobos"), Stage::GuildCreation},
      {"guild invitation", kOld, sender::build_req_join_guild(2000002, kAccount, 150001),
       Stage::GuildInvitation},
      {"guild alliance", kOld, sender::build_req_ally_guild(2000002, kAccount, 150001),
       Stage::GuildAlliance},
      {"guild antagonist", kOld, sender::build_req_hostile_guild(2000002), Stage::GuildAntagonist},
      {"mail", kOld, sender::build_mail_send_packet("Bia", "Oi", "Tudo bem?"), Stage::MailSending},
      {"mail deletion", kOld, sender::build_mail_delete_packet(5), Stage::MailDeletion},
      {"mail return", kOld, sender::build_req_mail_return_packet(5, "Bia"), Stage::MailReturn},
      {"storage password", kOld, sender::build_ack_store_password_packet(false, "1234", "", kOld),
       Stage::StoragePassword},
      {"account name", kOld, sender::build_account_name_packet(5), Stage::AccountName},
      {"purchase", kOld, sender::build_purchase_item_list_packet(std::span(&potion, 1)),
       Stage::NpcPurchase},
      {"sale", kOld, sender::build_sell_item_list_packet(std::span(&sold, 1)), Stage::NpcSale},
      {"shop list", kOld, sender::build_req_buy_frommc_packet(2000002, kOld), Stage::ShopList},
      {"shop purchase", kOld, sender::build_purchase_frommc_packet(2000002, std::span(&bought, 1)),
       Stage::ShopPurchase},
      {"shop purchase with the shop's id", kOld,
       sender::build_purchase_frommc2_packet(2000002, 1, std::span(&bought, 1)),
       Stage::ShopPurchase},
      {"card insertion list", kOld, sender::build_card_composition_list_packet(9),
       Stage::CardInsertList},
      {"drop", kOld, sender::build_drop_item_packet(4, 1, kOld), Stage::ItemDrop},
      {"capture", kOld, sender::build_trycapture_packet(kCaptured, kOld), Stage::Capture},
      // The same messages asking for something that awaits nothing.
      {"return to the save point", kOld, sender::build_return_savepoint_packet(kOld), std::nullopt},
      {"cancel of the shop's set-up", kOld, sender::build_req_cancel_openstore_packet(),
       std::nullopt},
      {"empty purchase", kOld, sender::build_purchase_item_list_packet({}), std::nullopt},
      {"empty sale", kOld, sender::build_sell_item_list_packet({}), std::nullopt},
  };
  std::set<Stage> covered;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.bytes.empty());
    EventApp t;
    in_game(*t.app);
    t.app->network.packet_version = row.version;
    (void)t.sent();
    test_support::LogCapture log(spdlog::level::err);
    EXPECT_EQ(events::waits::request(*t.app, row.bytes), row.stage.has_value());
    EXPECT_EQ(testing::awaited_stage(*t.app), row.stage);
    EXPECT_EQ(t.sent_requests().size(), row.stage ? 1U : 0U);
    EXPECT_EQ(error_lines(log), row.stage ? 0U : 1U);
    if (row.stage) {
      covered.insert(*row.stage);
      continue;
    }
    t.app->send_request(row.bytes);
    EXPECT_EQ(t.sent_requests(), std::vector<Bytes>{row.bytes});
  }
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(Stage::Capture) + 1);
}

// A new connection opens with a request of the way into the game and
// awaits its answer; an empty opening awaits nothing; an opening of any
// other request switches nothing (one error line), as `request` refuses a
// request of no stage.
TEST(ServerWaits, ANewConnectionAwaitsItsOpeningAndOnlyARequestOfTheWayIn) {
  namespace waits = events::waits;
  network::Session session;
  session.account_id = kAccount;
  session.char_id = 150001;
  session.map_name = "prontera.gat";
  {
    EventApp t;
    after_login(*t.app);
    const auto before = t.asked_connection();
    test_support::LogCapture log(spdlog::level::err);
    EXPECT_EQ(
        waits::switch_connection(*t.app, {.address = "127.0.0.1:5121",
                                          .opening = sender::build_whisper_packet("Bob", "oi")}),
        waits::Switch::kRefused);
    EXPECT_FALSE(waits::ask_on_new_connection(
        *t.app,
        {.address = "127.0.0.1:5121", .opening = sender::build_whisper_packet("Bob", "oi")}));
    waits::send_switch(*t.app);
    EXPECT_TRUE(t.sent().empty());
    EXPECT_EQ(t.asked_connection(), before);
    EXPECT_FALSE(testing::awaited_stage(*t.app));
    EXPECT_EQ(error_lines(log), 1U);
  }
  {
    EventApp t;
    after_login(*t.app);
    (void)t.sent();
    EXPECT_EQ(waits::switch_connection(*t.app, {.address = "127.0.0.1:5121"}),
              waits::Switch::kAsked);
    waits::send_switch(*t.app);
    const auto sent = t.sent();
    EXPECT_TRUE(connected_to(sent, "127.0.0.1:5121"));
    EXPECT_FALSE(std::ranges::any_of(sent, [](const NetworkCommand& c) {
      return std::holds_alternative<network::command::Send>(c);
    }));
    EXPECT_FALSE(testing::awaited_stage(*t.app));
  }
  EventApp t;
  after_login(*t.app);
  (void)t.sent();
  EXPECT_EQ(waits::switch_connection(*t.app, {.address = "127.0.0.1:5121",
                                              .opening = sender::build_zone_enter_packet(session)}),
            waits::Switch::kAsked);
  EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
}

// A wait whose answer acts on a screen or a window ends when the player
// closes it: the character creation's screen, the player's own shop. The
// answer that still comes changes nothing; what else is awaited stays.
TEST(ServerWaits, AWaitAskedByAScreenOrWindowEndsWhenItCloses) {
  struct Case {
    const char* name;
    std::function<void(EventApp&)> arrange;
    std::function<void(EventApp&)> ask;
    std::function<void(EventApp&)> close;
    ServerWait::Stage stage;
    std::function<GameEvent()> answer;
  };
  test_support::TempDir dir;
  const Case cases[] = {
      {"character creation",
       [](EventApp& t) {
         on_character_select(*t.app);
         take(t, GameEvent::make(ev::OpenCharCreate{1}));
       },
       [](EventApp& t) {
         take(t, GameEvent::make(ev::CreateCharacter{"Cy", 1, 0, 2}));
       },
       [](EventApp& t) { take(t, GameEvent::from_kind(ev::GameEventKind::CancelCharCreate)); },
       ServerWait::Stage::CharacterCreation,
       [] { return GameEvent::make(ev::CharacterCreated{created_in_slot_1()}); }},
      {"own shop",
       [](EventApp& t) {
         in_game(*t.app);
         t.act(ev::SendWhisper{"Bob", "oi"});
       },
       asking(ev::OpenVendingShop{"Potions", {}}), [](EventApp& t) { t.app->close_own_shop(); },
       ServerWait::Stage::ShopOpening, answering(ev::OwnShopOpenResult{1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    c.arrange(t);
    const auto before = t.app->game.game_state.session.waits.awaited().size();
    c.ask(t);
    ASSERT_TRUE(testing::awaited_record(*t.app, c.stage));
    c.close(t);
    EXPECT_FALSE(testing::awaited_record(*t.app, c.stage));
    EXPECT_EQ(t.app->game.game_state.session.waits.awaited().size(), before);
    test_support::LogCapture log(spdlog::level::warn);
    t.push_event(c.answer());
    t.drain();
    EXPECT_EQ(ignored_lines(log), 1U);
  }
}

// Around a move to another zone server: a whisper still awaited at the
// move says so in the chat as one that lapses (one line, or the count line
// for several); what the player asks for before the new zone accepts the
// entry (a chat line too) is held back with the line the player knows, what
// the client sends by itself goes nowhere unsaid, and what that zone asks
// meanwhile (another player's trade question, an NPC's page, a marriage
// proposal, its progress bar, its storage password) is answered to it;
// once the entry is accepted requests go out again. The choice of the item
// a card goes into, offered by the zone left, closes at the move, and a
// card list the new zone sends unasked opens nothing: the card is used
// again on the new map.
TEST(ServerWaits, AroundAMoveToAnotherZoneServer) {
  const auto moved = [](EventApp& t) {
    t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
    t.drain();
    (void)t.sent();
  };
  for (const auto& [whispers, told_line] :
       {std::pair{std::vector<std::string>{"Bob"},
                  std::string("(Bob) The server did not answer the whisper.")},
        std::pair{std::vector<std::string>{"Bob", "Cid"},
                  std::string("The server did not answer 2 whispers.")}}) {
    const std::string line = told_line;
    SCOPED_TRACE(line);
    EventApp t;
    in_game(*t.app);
    for (const auto& receiver : whispers) t.act(ev::SendWhisper{receiver, "oi"});
    moved(t);
    const auto told = std::ranges::count_if(t.app->world.windows.chat.lines,
                                            [&](const auto& l) { return l.text == line; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(t.app->world.windows.chat.lines.size(), 1U);
  }
  EventApp t;
  in_game(*t.app);
  t.act(ev::RequestCardInsertList{9});
  t.push(ev::CardInsertListReceived{{3}, 0});
  t.drain();
  ASSERT_TRUE(t.app->world.windows.card_insert);
  moved(t);
  EXPECT_FALSE(t.app->world.windows.card_insert);
  ASSERT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);
  t.act(ev::SendWhisper{"Bob", "oi"});
  t.act(ev::NpcBuy{{{1, 501}}});
  t.act(ev::JoinChatRoom{7});
  t.act(ev::SubmitChatLine{"oi"});
  t.app->send_request(sender::build_req_closestore_packet());
  t.app->send_own_request(sender::build_req_closestore_packet());
  EXPECT_TRUE(t.sent_requests().empty());
  EXPECT_EQ(
      std::ranges::count_if(t.app->world.windows.chat.lines,
                            [](const auto& l) { return l.text == events::waits::kStillAwaited; }),
      5);
  EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::ZoneEntry);

  // The new zone asks before it accepts: the player's answers reach it.
  t.push(ev::TradeRequested{"Bia", 150002, 10});
  t.push(ev::NpcTextReceived{"Bem-vindo.", 110099});
  t.push(ev::NpcNextShown{110099});
  t.drain();
  t.act(ev::AnswerTradeRequest{true});
  t.act(ev::NpcNext{110099});
  EXPECT_EQ(t.sent_requests(), (std::vector<Bytes>{sender::build_ack_exchange_item_packet(3),
                                                   sender::build_npc_next_packet(110099)}));
  t.push(ev::TradeRequestAnswered{3, 150002, 10});
  t.drain();
  ASSERT_TRUE(t.app->game.game_state.character.trade.active);
  EXPECT_EQ(t.app->game.game_state.character.trade.partner_name, "Bia");
  // So do the answer to its marriage proposal, the end of its progress
  // bar and the password its storage asks for, whose answer is awaited.
  t.push(ev::MarriageProposed{"Bob", 66, 77});
  t.push(ev::ProgressStarted{0, 1});
  t.push(ev::CardInsertListReceived{{3}, 0});
  t.drain();
  EXPECT_FALSE(t.app->world.windows.card_insert);
  t.act(ev::AnswerMarriageProposal{0, 0, true});
  t.app->continue_attack(1.5F);
  t.push(ev::StoragePasswordRequested{1});
  t.drain();
  t.act(ev::SubmitStoragePassword{"abcd", "", 0});
  const auto version = t.app->network.packet_version;
  EXPECT_EQ(
      t.sent_requests(),
      (std::vector<Bytes>{sender::build_marry_reply_packet(66, 77, 1),
                          sender::build_progress_done_packet(version),
                          sender::build_ack_store_password_packet(false, "abcd", "", version)}));
  EXPECT_FALSE(t.app->game.game_state.confirms.marriage.pending);
  EXPECT_TRUE(testing::awaited_record(*t.app, ServerWait::Stage::StoragePassword));
  EXPECT_EQ(
      std::ranges::count_if(t.app->world.windows.chat.lines,
                            [](const auto& l) { return l.text == events::waits::kStillAwaited; }),
      5);

  t.push(ev::ZoneEntered{0, 2, 2, 0});
  t.drain();
  (void)t.sent();
  t.act(ev::SendWhisper{"Bob", "oi"});
  t.act(ev::RequestCardInsertList{9});
  EXPECT_EQ(t.sent_requests(), (std::vector<Bytes>{sender::build_whisper_packet("Bob", "oi"),
                                                   sender::build_card_composition_list_packet(9)}));
  t.push(ev::CardInsertListReceived{{3}, 0});
  t.drain();
  EXPECT_TRUE(t.app->world.windows.card_insert);
}

// A zone moved to that keeps moving the player to itself and never accepts
// the entry: every move keeps the first move's deadline, so the notice of a
// lost connection shows 30 s after the first move, whatever came between.
// Meanwhile the way out of the game is never held back: quitting ends the
// program at once, and the return to character select enters the
// character server, neither asking the zone.
TEST(ServerWaits, AZoneThatKeepsMovingThePlayerEndsAtTheFirstMovesDeadline) {
  const auto move_to_itself = [](EventApp& t) {
    t.push(ev::ZoneServerChanged{"geffen.gat", kLoopback, 5122});
    t.drain();
    (void)t.sent();
  };
  {
    EventApp t;
    in_game(*t.app);
    move_to_itself(t);
    for (int i = 0; i < 14; ++i) {
      t.advance(2s);
      move_to_itself(t);
      t.app->run_frame(t.loop);
      ASSERT_FALSE(notice(*t.app)) << "after " << 2 * (i + 1) << " s";
    }
    t.advance(1900ms);
    t.app->run_frame(t.loop);
    EXPECT_FALSE(notice(*t.app));
    t.advance(100ms);
    t.app->run_frame(t.loop);
    EXPECT_EQ(notice(*t.app), "Disconnected from server: " + kGivenUp);
    EXPECT_TRUE(t.app->game.game_state.session.disconnected);
  }
  for (const auto kind :
       {ev::GameEventKind::RequestQuit, ev::GameEventKind::ReturnToCharacterSelect}) {
    SCOPED_TRACE(ev::to_string(kind));
    EventApp t;
    in_game(*t.app);
    move_to_itself(t);
    t.advance(20s);
    move_to_itself(t);
    take(t, GameEvent::from_kind(kind));
    const auto commands = t.sent();
    EXPECT_FALSE(chat_has(*t.app, events::waits::kStillAwaited));
    const bool quit = kind == ev::GameEventKind::RequestQuit;
    EXPECT_EQ(t.loop.exiting(), quit);
    // Nothing is asked of the zone; the return asks for the character
    // server.
    std::vector<Bytes> requests;
    std::vector<std::string> connects;
    for (const auto& command : commands) {
      if (const auto* send = std::get_if<network::command::Send>(&command)) {
        requests.push_back(send->bytes);
      }
      if (const auto* connect = std::get_if<network::command::Connect>(&command)) {
        connects.push_back(connect->address);
      }
    }
    if (quit) {
      EXPECT_TRUE(requests.empty());
      EXPECT_TRUE(connects.empty());
      continue;
    }
    t.app->handle_ui_events({}, t.loop);
    for (const auto& command : t.sent()) {
      if (const auto* send = std::get_if<network::command::Send>(&command)) {
        requests.push_back(send->bytes);
      }
      if (const auto* connect = std::get_if<network::command::Connect>(&command)) {
        connects.push_back(connect->address);
      }
    }
    EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:6121"});
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front(),
              sender::build_char_enter_packet(*t.app->game.game_state.session.login_session));
    EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharSelect);
    EXPECT_EQ(testing::awaited_stage(*t.app), ServerWait::Stage::CharacterList);
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_waits_test
