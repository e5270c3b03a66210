#include "events/dispatch.hpp"
#include "events/intents.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"
#include "ui/questions.hpp"

#include <kelvanor/client_core/events/server_clock.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/client_core/ui/registry.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/event_samples.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using events::ArmEntry;
using events::ServerClock;
using testing::EventApp;

// "a-b, c" → {a..b, c}.
std::set<std::size_t> parse_ranges(const std::string& text) {
  std::set<std::size_t> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto dash = item.find('-');
    const std::size_t first = std::stoul(item.substr(0, dash));
    const std::size_t last = dash == std::string::npos ? first : std::stoul(item.substr(dash + 1));
    for (std::size_t i = first; i <= last; ++i) out.insert(i);
  }
  return out;
}

TEST(EventDispatch, TheKindsWithAnArmAreExactlyTheClientsList) {
  const auto expected = parse_ranges(
      "0-11, 18-19, 24-26, 28, 35, 37-91, 94-100, 105, 110-113, 117-124, 134-141, 146-169, "
      "176-184, 208-211, 213-215, 219, 223, 230-247, 262-273, 275-278, 291-295, 301-321, 323, "
      "325-329, 349, 351-352, 354, 356-357, 359-361, 363-364, 366, 368, 372-374, 376, 378-390, "
      "409-415, 423-429, 433-442, 449-450");
  ASSERT_EQ(expected.size(), 266U);
  std::set<std::size_t> handled;
  const auto& table = events::game_event_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] != nullptr) handled.insert(i);
  }
  EXPECT_EQ(handled, expected);
}

// What of the interface stands open: the registry's windows that Escape
// would close, the questions the windows hold, and the notices.
std::set<std::string> open_windows(App& app) {
  auto& windows = app.world.windows;
  std::set<std::string> open;
  const auto data = ui::in_game::window_data(app.game.game_state, windows);
  for (const auto& entry : ui::REGISTRY) {
    if (entry.accessor == nullptr) continue;
    if (entry.accessor(windows)->wants_escape(data)) open.insert(std::to_string(entry.id));
  }
  for (const auto& question : ui::questions::all()) {
    if (question.open(app)) open.insert(std::string(question.what));
  }
  if (app.screens.screen_dialog.state) open.insert("the account screens' notice");
  return open;
}

// Every kind a server sends that has an arm, sent unasked on each screen it
// acts on (its payload at its defaults, nothing awaited): either it is
// declared the server's news, and the waits let it act, or it answers a
// request and goes through the waits, which ignore it, and it changes
// nothing (no request, chat line, window, question, notice, screen or
// exit). Intents, which no server sends, carry no news. Every kind that
// fails is named at once.
TEST(EventDispatch, EveryServerKindSentUnaskedIsNewsOrIgnoredByTheWaits) {
  const auto& arms = events::game_event_table();
  const auto& intents = events::intents::intent_table();
  std::vector<std::string> failing;
  std::size_t walked = 0;
  for (std::size_t index = 0; index < arms.size(); ++index) {
    const auto kind = static_cast<ev::GameEventKind>(index);
    const auto name = std::string(ev::to_string(kind));
    if (intents[index] != nullptr) {
      if (ev::is_news(kind)) failing.push_back(name + " (an intent declared news)");
      continue;
    }
    if (arms[index] == nullptr) continue;
    const bool news = ev::is_news(kind);
    for (std::uint8_t shown = 0; shown < screen::kCount; ++shown) {
      if (!ev::acts_on_screen(kind, shown)) continue;
      ++walked;
      EventApp t;
      auto& app = *t.app;
      app.game.game_state.session.screen = shown;
      const auto windows_before = open_windows(app);
      {
        test_support::LogCapture quiet(spdlog::level::critical);
        t.push_event(ev::default_event(kind));
        t.drain();
      }
      const auto& session = app.game.game_state.session;
      const bool ignored =
          session.waits.unawaited_reported.contains(static_cast<std::uint16_t>(index));
      if (news) {
        // News acts unasked: the waits never stand in its way.
        if (ignored) {
          failing.push_back(fmt::format("{} on the {} screen (news the waits ignore)", name,
                                        screen::name(shown)));
        }
        continue;
      }
      std::vector<std::string> acted;
      if (!ignored) acted.emplace_back("not ignored by the waits");
      if (open_windows(app) != windows_before) acted.emplace_back("opened or closed a window");
      if (!t.sent().empty()) acted.emplace_back("sent");
      if (!testing::chat_log(app).empty()) acted.emplace_back("wrote to the chat");
      if (app.world.windows.confirm_dialog.state || app.screens.screen_dialog.state) {
        acted.emplace_back("showed a notice");
      }
      if (session.screen != shown) acted.emplace_back("changed the screen");
      if (t.loop.exiting()) acted.emplace_back("ended the program");
      if (!acted.empty()) {
        failing.push_back(fmt::format("{} on the {} screen ({})", name, screen::name(shown),
                                      fmt::join(acted, ", ")));
      }
    }
  }
  EXPECT_GT(walked, 0U);
  EXPECT_TRUE(failing.empty()) << failing.size() << " kinds act unasked:\n"
                               << fmt::format("{}", fmt::join(failing, "\n"));
}

bool connects(const std::vector<NetworkCommand>& commands) {
  return std::ranges::any_of(commands, [](const NetworkCommand& c) {
    return std::holds_alternative<network::command::Connect>(c);
  });
}

// A unit of the map the client already knows, for the answers about one.
constexpr std::uint32_t kKnownUnit = 7;

// Cases: server answers that belong to some screens, each on all six: the
// session's, and one of each family of the game, which acts in game only.
// On its own screens it acts; elsewhere nothing changes (no screen, dialog,
// window, unit, chat line, effect, session, map or request: the automatic
// refusals of a party invitation and of a trade answer nobody) and two
// copies log one warning.
TEST(EventDispatch, AnAnswerActsOnItsScreensAndElsewhereIsIgnoredWithOneWarning) {
  using Commands = std::vector<NetworkCommand>;
  using Acted = std::function<bool(const App&, const Commands&)>;
  struct Case {
    const char* name;
    std::function<GameEvent()> make;
    std::set<std::uint8_t> own;
    Acted acted;
    std::function<void(App&)> setup = [](App&) {};
  };
  constexpr std::uint32_t kZoneIp = 0x0100007F;
  const std::set<std::uint8_t> in_game{screen::kInGame};
  const Acted requested = [](const App&, const Commands& sent) { return !sent.empty(); };
  const auto state = [](const App& app) -> const GameState& { return app.game.game_state; };
  const Case cases[] = {
      {"login accepted (0x0069)",
       [] {
         return GameEvent::make(ev::LoginAccepted{{ev::ServerInfo{}}, 2000001, 1, 0, 1});
       },
       {screen::kLogin},
       [](const App& app, const Commands&) {
         return app.game.game_state.session.screen == screen::kCharServerList &&
                app.game.game_state.session.login_session && app.account.char_server_list_window;
       }},
      {"character server refused (0x006c)",
       [] { return GameEvent::make(ev::CharServerRefused{0}); },
       {screen::kCharServerList, screen::kCharSelect},
       [](const App& app, const Commands&) {
         return app.game.game_state.session.screen == screen::kCharServerList &&
                app.screens.screen_dialog.state.has_value();
       }},
      {"zone server assigned (0x0071)",
       [] {
         return GameEvent::make(ev::ZoneServerAssigned{"prontera.gat", 150001, kZoneIp, 5121});
       },
       {screen::kCharSelect},
       [](const App&, const Commands& sent) { return connects(sent); }},
      {"zone server changed (0x0092)",
       [] {
         return GameEvent::make(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5122});
       },
       in_game, [](const App&, const Commands& sent) { return connects(sent); }},
      {"map changed (0x0091)",
       [] {
         return GameEvent::make(ev::MapChanged{"prontera.gat", 5, 5});
       },
       in_game,
       // Without game data the map is not entered: its notice names it.
       [](const App& app, const Commands&) {
         return app.game.game_state.session.current_map == std::optional<std::string>("prontera") &&
                app.world.windows.map_missing.map_name() == "prontera";
       }},
      {"server time, which may answer the zone's keepalive before its entry",
       [] {
         return GameEvent::make(ev::ServerTimeReceived{500000, 0});
       },
       {screen::kCharSelect, screen::kInGame},
       [state](const App& app, const Commands&) { return state(app).session.server_clock.synced; }},
      {"unit entry",
       [] {
         ev::EntityAppearance unit;
         unit.gid = unit.aid = 5001;
         unit.job = 1002;
         unit.x = unit.y = 3;
         return GameEvent::make(ev::UnitAppeared{unit});
       },
       in_game,
       [state](const App& app, const Commands&) {
         return state(app).world.entities.get(5001) != nullptr;
       }},
      {"chat line",
       [] {
         return GameEvent::make(ev::ChatReceived{"Ana : oi", kKnownUnit});
       },
       in_game, [](const App& app, const Commands&) { return !testing::chat_log(app).empty(); }},
      {"storage list, which opens the inventory beside it",
       [] {
         return GameEvent::make(ev::StorageCountsReceived{3, 600});
       },
       in_game,
       [state](const App& app, const Commands&) {
         return state(app).character.storage.open && app.world.windows.inventory.open;
       }},
      {"NPC dialog",
       [] {
         return GameEvent::make(ev::NpcTextReceived{"Olá", 9});
       },
       in_game,
       [](const App& app, const Commands&) { return app.world.windows.npc_dialog.is_showing(); }},
      {"trade request with trades refused",
       [] {
         return GameEvent::make(ev::TradeRequested{"Bia", 150002, 10});
       },
       in_game, requested, [](App& app) { app.screens.config.refuse_trade = true; }},
      {"party invitation with invitations refused",
       [] {
         return GameEvent::make(ev::PartyInviteReceived{"Crew", 9});
       },
       in_game, requested, [](App& app) { app.game.game_state.prefs.refuse_party_invite = true; }},
      {"guild invitation",
       [] {
         return GameEvent::make(ev::GuildInviteReceived{"Clã", 77});
       },
       in_game,
       [](const App& app, const Commands&) {
         return app.world.windows.confirm_dialog.state.has_value();
       }},
      {"skill list", [] { return GameEvent::make(ev::SkillListReceived{{ev::SkillInfo{}}}); },
       in_game,
       [state](const App& app, const Commands&) { return !state(app).skills.skills().empty(); }},
      {"effect on a unit",
       [] {
         return GameEvent::make(ev::EffectShown{std::nullopt, kKnownUnit, 8});
       },
       in_game,
       [](const App& app, const Commands&) { return !app.world.effect_queue.requests().empty(); }},
      {"base level",
       [] {
         return GameEvent::make(ev::ParameterChanged{42, 11});
       },
       in_game,
       [state](const App& app, const Commands&) { return state(app).character.base_level == 42; }},
  };
  for (const auto& c : cases) {
    for (std::uint8_t shown = screen::kLoginServerList; shown <= screen::kInGame; ++shown) {
      SCOPED_TRACE(std::string(c.name) + " on screen " + std::to_string(shown));
      test_support::LogCapture log(spdlog::level::warn);
      EventApp t;
      auto& app = *t.app;
      auto& session = app.game.game_state.session;
      session.screen = shown;
      auto answer = c.make();
      // The request the answer takes went out: the character server's
      // refusal answers its entry, the zone's address the character chosen;
      // else the login.
      using Stage = ServerWait::Stage;
      const auto kind = answer.kind();
      const auto asked = kind == ev::GameEventKind::CharServerRefused    ? Stage::CharacterList
                         : kind == ev::GameEventKind::ZoneServerAssigned ? Stage::CharacterChoice
                                                                         : Stage::Login;
      testing::await_only(app, asked);
      app.game.game_state.world.entities.insert(
          testing::standing_unit(kKnownUnit, game::EntityType::Player, 0, 2, 2));
      c.setup(app);
      t.push_event(std::move(answer));
      t.push_event(c.make());
      t.drain();
      const auto sent = t.sent();
      if (c.own.contains(shown)) {
        EXPECT_TRUE(c.acted(app, sent));
        continue;
      }
      EXPECT_FALSE(c.acted(app, sent));
      EXPECT_EQ(session.screen, shown);
      EXPECT_TRUE(sent.empty());
      EXPECT_FALSE(session.login_session);
      EXPECT_FALSE(session.current_map);
      EXPECT_FALSE(app.screens.screen_dialog.state);
      EXPECT_FALSE(app.world.windows.confirm_dialog.state);
      EXPECT_FALSE(app.account.char_server_list_window);
      EXPECT_EQ(app.game.game_state.world.entities.iter().size(), 1U);
      EXPECT_TRUE(testing::chat_log(app).empty());
      EXPECT_TRUE(app.world.effect_queue.requests().empty());
      EXPECT_FALSE(app.world.windows.npc_dialog.is_showing());
      EXPECT_FALSE(app.world.windows.inventory.open);
      EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);
    }
  }
}

// An intent a window hands on to the event arms acts on whatever screen
// shows, though a server's answer of its kind acts in game only: the same
// kind from the server on the login screen changes nothing.
TEST(EventDispatch, AnIntentHandedOnActsWhereItsWindowRaisedItAndTheServersKindDoesNot) {
  test_support::LogCapture log(spdlog::level::warn);
  EventApp t;
  t.app->game.game_state.session.screen = screen::kLogin;
  std::vector<GameEvent> intents;
  intents.push_back(GameEvent::make(ev::SystemMessage{"Sem espaço."}));
  t.app->handle_ui_events(std::move(intents), t.loop);
  EXPECT_EQ(t.app->game.game_state.session.screen, screen::kLogin);
  EXPECT_EQ(testing::chat_log(*t.app), std::vector<std::string>{"system: Sem espaço."});
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());

  testing::receive(*t.app, t.loop, GameEvent::make(ev::SystemMessage{"Do servidor."}));
  EXPECT_EQ(testing::chat_log(*t.app), std::vector<std::string>{"system: Sem espaço."});
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{
                "Ignoring SystemMessage on the login screen: it does not act there"});
}

TEST(EventDispatch, MakeTableRefusesAKindListedTwiceOrBeyondTheTable) {
  constexpr auto arm = [](App&, EventLoop&, GameEvent&) {};
  const ArmEntry twice[] = {{5, arm}, {5, arm}};
  EXPECT_ANY_THROW((void)events::make_table({twice}));
  const ArmEntry beyond[] = {{static_cast<std::uint16_t>(events::kTableSize), arm}};
  EXPECT_ANY_THROW((void)events::make_table({beyond}));
}

// An intent from the network (12), a spare kind (27) and the kind the
// network sends for messages that need nothing (448) change nothing.
TEST(EventDispatch, KindsWithoutAnArmAreReleasedUnhandled) {
  EventApp t;
  t.app->game.game_state.session.screen = screen::kLogin;
  t.push(ev::SubmitLogin{"ana", "secret"});
  t.push_kind(static_cast<ev::GameEventKind>(27));
  t.push_kind(static_cast<ev::GameEventKind>(448));
  t.drain();
  const auto& state = t.app->game.game_state;
  EXPECT_EQ(state.session.screen, screen::kLogin);
  EXPECT_FALSE(state.session.login_session.has_value());
  EXPECT_FALSE(t.app->screens.screen_dialog.state.has_value());
  EXPECT_TRUE(t.sent().empty());
  EXPECT_FALSE(t.loop.exiting());
}

// Test-only arms: the first asks the loop to end; the second still runs in
// the same drain, after it.
std::vector<int>* g_ran = nullptr;

TEST(EventDispatch, AnArmAfterAnExitRequestStillRunsInTheSameDrain) {
  std::vector<int> ran;
  g_ran = &ran;
  const ArmEntry arms[] = {
      {27,
       [](App&, EventLoop& loop, GameEvent&) {
         loop.exit();
         g_ran->push_back(27);
       }},
      {12, [](App&, EventLoop&, GameEvent&) { g_ran->push_back(12); }},
  };
  const auto table = events::make_table({arms});
  EventApp t;
  std::vector<GameEvent> list;
  list.push_back(GameEvent::from_kind(static_cast<ev::GameEventKind>(27)));
  list.push_back(GameEvent::make(ev::SubmitLogin{"a", "b"}));
  events::apply_events(*t.app, t.loop, std::move(list), table);
  EXPECT_TRUE(t.loop.exiting());
  EXPECT_EQ(ran, (std::vector<int>{27, 12}));
  g_ran = nullptr;
}

TEST(EventDispatch, TheDrainEndsTheFirstFrameOfNewUnitsEvenWhenEmpty) {
  for (const bool with_receiver : {true, false}) {
    EventApp t;
    if (!with_receiver) {
      t.app->network.game_channel = GameChannel{};
    }
    auto& units = t.app->game.game_state.world.entities;
    units.insert(game::Entity::new_player(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(units.get(5)->just_spawned);
    t.drain();
    EXPECT_FALSE(units.get(5)->just_spawned) << with_receiver;
  }
}

TEST(EventDispatch, RequestsWithoutAConnectionAreDroppedSilently) {
  EventApp t;
  t.app->send_request({1, 2});
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(std::get<network::command::Send>(sent[0]).bytes, (std::vector<std::uint8_t>{1, 2}));
  t.close_commands();
  t.app->send_request({3});  // closed: dropped
  t.app->network.game_channel = GameChannel{};
  t.app->send_request({4});  // no sender: dropped
  SUCCEED();
}

TEST(EventDispatch, TheMillisecondClockFollowsTheInjectedClock) {
  EventApp t;
  EXPECT_EQ(t.app->now_ms(), 0U);
  t.advance(std::chrono::milliseconds(1234));
  EXPECT_EQ(t.app->now_ms(), 1234U);
}

// Synced, server base 100000, local base 5000 (or just below 2^32 with the
// clock wrapped), now 1000 ms later.
TEST(ServerClockEstimate, CorrectionsAndStartTimes) {
  for (const std::uint32_t local_base : {5000U, 0xFFFFFE0CU}) {
    const std::uint32_t now = local_base + 1000;  // wraps for the second base
    const auto fresh = [&](bool coupled) {
      return ServerClock{true, coupled, 100000, local_base, 0};
    };
    // A tick half a second ahead moves the base forward; the start is now.
    auto clock = fresh(false);
    clock.misses = 2;
    clock.correct(101500, now);
    EXPECT_EQ(clock.server_base, 100500U);
    EXPECT_EQ(clock.misses, 0U);
    EXPECT_FLOAT_EQ(clock.start_time(101500, now), static_cast<float>(now) / 1000.0F);

    // Late ticks while coupled: three misses, then the step back.
    clock = fresh(true);
    for (const std::uint32_t misses : {1U, 2U, 3U}) {
      clock.correct(100800, now);
      EXPECT_EQ(clock.misses, misses);
      EXPECT_EQ(clock.server_base, 100000U);
    }
    clock.correct(100800, now);
    EXPECT_EQ(clock.server_base, 99856U);
    EXPECT_EQ(clock.misses, 0U);

    // A tick within 145 ms behind counts as on time.
    clock = fresh(true);
    clock.misses = 3;
    clock.correct(100900, now);
    EXPECT_EQ(clock.misses, 0U);
    EXPECT_EQ(clock.server_base, 100000U);

    // A tick a whole second ahead moves nothing.
    clock = fresh(false);
    clock.correct(102000, now);
    EXPECT_EQ(clock.server_base, 100000U);
    EXPECT_EQ(clock.misses, 0U);
  }
}

TEST(ServerClockEstimate, ElapsedTimeSetsTheStart) {
  const ServerClock plain{true, false, 100000, 5000, 0};
  // The tick was 400 ms before the estimate: the start lies 0.4 s back.
  EXPECT_NEAR(plain.start_time(100600, 6000), 5.6F, 1e-4);
  // Coupled: 72 ms less have passed.
  const ServerClock coupled{true, true, 100000, 5000, 0};
  EXPECT_NEAR(coupled.start_time(100600, 6000), 5.672F, 1e-4);
  // A tick ahead of the estimate reads as a negative elapsed time.
  EXPECT_NEAR(plain.start_time(101200, 6000), 6.2F, 1e-4);
  // Not synced: now.
  const ServerClock unsynced{};
  EXPECT_FLOAT_EQ(unsynced.start_time(12345, 6000), 6.0F);
}

}  // namespace
}  // namespace kelvanor::client_core
