#include "events/login.hpp"
#include "events/waits.hpp"
#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using testing::EventApp;

ev::CharacterInfo login_character(std::string name, std::uint32_t gid, std::uint8_t slot) {
  ev::CharacterInfo c;
  c.name = std::move(name);
  c.gid = gid;
  c.char_num = slot;
  c.class_ = 4;
  c.head = 7;
  c.sex = 1;
  return c;
}

// The login went out: its answer is awaited.
// The login went out from the login screen: the account server's answer is
// awaited.
void login_awaited(App& app) {
  app.game.game_state.session.screen = screen::kLogin;
  testing::await_only(app, ServerWait::Stage::Login);
}

std::string dialog_text(const App& app) {
  const auto& state = app.screens.screen_dialog.state;
  return state ? state->message : "<closed>";
}

// Cases: refusal code → text shown over the login screen.
TEST(LoginEvents, LoginRefusalTextsByCode) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0, "Conta não cadastrada."},
      {1, "Senha incorreta."},
      {2, "Conta expirada."},
      {3, "Acesso recusado pelo servidor."},
      {4, "Conta bloqueada pela administração."},
      {5, "Atualize o cliente para entrar."},
      {6, "Conta banida."},
      {7, "Erro de autenticação desconhecido."},
      {200, "Erro de autenticação desconhecido."},
  };
  for (const auto& [code, text] : cases) {
    EventApp t;
    login_awaited(*t.app);
    t.push(ev::LoginRefused{code});
    t.drain();
    EXPECT_EQ(dialog_text(*t.app), text) << int{code};
    EXPECT_EQ(t.app->game.game_state.session.screen, screen::kLogin);
  }
  // Nobody waits for a login: neither answer acts, and the first says so.
  test_support::LogCapture log(spdlog::level::warn);
  EventApp unasked;
  unasked.app->game.game_state.session.screen = screen::kLogin;
  unasked.push(ev::LoginRefused{1});
  unasked.push(ev::LoginAccepted{{}, 2000001, 1, 0, 1});
  unasked.drain();
  EXPECT_EQ(dialog_text(*unasked.app), "<closed>");
  EXPECT_EQ(unasked.app->game.game_state.session.screen, screen::kLogin);
  EXPECT_FALSE(unasked.app->account.char_server_list_window);
  EXPECT_EQ(
      log.texts(spdlog::level::warn),
      (std::vector<std::string>{"Ignoring LoginRefused: it answers nothing the client awaits",
                                "Ignoring LoginAccepted: it answers nothing the client awaits"}));
}

TEST(LoginEvents, CharServerRefusalTextsReturnToTheServerList) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0, "Acesso recusado pelo servidor."},
      {1, "Identificação da conta não confere."},
      {9, "Não foi possível conectar ao servidor de personagens."},
  };
  for (const auto& [code, text] : cases) {
    EventApp t;
    // The character server was entered from its list.
    t.app->game.game_state.session.screen = screen::kCharServerList;
    testing::await_only(*t.app, ServerWait::Stage::CharacterList);
    t.push(ev::CharServerRefused{code});
    t.drain();
    EXPECT_EQ(dialog_text(*t.app), text) << int{code};
    EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharServerList);
    EXPECT_FALSE(testing::awaited_stage(*t.app));
  }
}

TEST(LoginEvents, CreationRefusalTextsOnlyWithTheCreationWindow) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0, "Esse nome já está em uso."},
      {1, "Esta conta não pode criar um personagem."},
      {2, "Criação de personagem recusada."},
      {3, "A criação de personagens está desativada."},
      {4, "Não foi possível criar o personagem."},
      {9, "Não foi possível criar o personagem."},
  };
  for (const auto& [code, text] : cases) {
    EventApp t;
    t.app->game.game_state.session.screen = screen::kCharCreate;
    t.app->account.char_create_window.emplace();
    testing::await_only(*t.app, ServerWait::Stage::CharacterCreation, {.slot = 0});
    t.push(ev::CharacterCreateRefused{code});
    t.drain();
    EXPECT_EQ(t.app->account.char_create_window->error, text) << int{code};
  }
  EventApp closed;
  closed.app->game.game_state.session.screen = screen::kCharCreate;
  testing::await_only(*closed.app, ServerWait::Stage::CharacterCreation, {.slot = 0});
  closed.push(ev::CharacterCreateRefused{0});
  closed.drain();
  EXPECT_FALSE(closed.app->account.char_create_window.has_value());
  // A refusal of no creation asked for leaves the window as it is.
  EventApp unasked;
  unasked.app->game.game_state.session.screen = screen::kCharCreate;
  unasked.app->account.char_create_window.emplace();
  unasked.push(ev::CharacterCreateRefused{0});
  unasked.drain();
  EXPECT_FALSE(unasked.app->account.char_create_window->error);
}

TEST(LoginEvents, AcceptedLoginFillsTheSessionAndOpensTheServerList) {
  for (const std::size_t servers : {0U, 2U}) {
    EventApp t;
    t.app->game.game_state.session.screen = screen::kLogin;
    t.app->network.packet_version = 20180620;
    login_awaited(*t.app);
    bool answered = false;
    t.app->screens.screen_dialog.show("Entrando, aguarde...", false,
                                      [&answered](auto) { answered = true; });
    ev::LoginAccepted accepted;
    for (std::size_t i = 0; i < servers; ++i) accepted.servers.push_back({"S", 1, 2, 3});
    accepted.aid = 2000001;
    accepted.auth_code = -5;
    accepted.user_level = 4;
    accepted.sex = 1;
    t.push(std::move(accepted));
    t.drain();
    const auto& app = *t.app;
    ASSERT_TRUE(app.account.char_server_list_window.has_value());
    EXPECT_EQ(app.account.char_server_list_window->entries.size(), servers);
    EXPECT_EQ(app.account.char_server_list_window->selection,
              servers == 0 ? std::nullopt : std::optional<std::size_t>(0));
    EXPECT_FALSE(app.screens.screen_dialog.state.has_value());
    EXPECT_FALSE(answered);
    EXPECT_EQ(app.game.game_state.session.screen, screen::kCharServerList);
    const auto& session = app.game.game_state.session.login_session;
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->packetver, 20180620U);
    EXPECT_EQ(session->account_id, 2000001U);
    EXPECT_EQ(session->auth_code, static_cast<std::uint32_t>(-5));
    EXPECT_EQ(session->user_level, 4U);
    EXPECT_EQ(session->sex, 1);
    EXPECT_EQ(session->char_id, 0U);
    EXPECT_TRUE(session->map_name.empty());
    EXPECT_FALSE(session->char_server_addr.has_value());
  }
}

// The archive holds only a woman's body and hair of the characters' job and
// style: their sprites are built with the session's sex, not the one each
// character carries.
TEST(LoginEvents, CharacterListTakesTheSessionsSexAndLoadsEachSprite) {
  test_support::TempDir dir;
  testing::Files files;
  testing::plant_sprite(files, game::sprite_path::body_sprite_path(4, false));
  testing::plant_sprite(files, game::sprite_path::head_sprite_path(7, false));
  auto client = testing::windowed_app();
  client->assets.archive = testing::archive_of(dir, files);
  client->game.game_state.session.login_session.emplace().sex = 0;
  client->game.sprite_animation_clocks[99] = {};
  // The character server was entered from its list.
  client->game.game_state.session.screen = screen::kCharServerList;
  testing::await_only(*client, ServerWait::Stage::CharacterList);
  EventLoop loop;
  testing::receive(*client, loop,
                   GameEvent::make(ev::CharacterListReceived{
                       {login_character("Ana", 11, 4), login_character("Bo", 12, 2)}}));
  const auto& app = *client;
  EXPECT_EQ(app.game.game_state.session.screen, screen::kCharSelect);
  ASSERT_TRUE(app.account.char_select_window.has_value());
  const auto& window = *app.account.char_select_window;
  ASSERT_EQ(window.characters.size(), 2U);
  EXPECT_EQ(window.characters[0].name, "Ana");
  EXPECT_EQ(window.characters[0].sex, 0);
  // The window's own choice: the lowest slot held (2).
  EXPECT_EQ(window.page, 0U);
  EXPECT_EQ(window.page_index, 2U);
  const auto& sprites = app.game.game_state.sprites.unit_sprites;
  for (const std::uint32_t id : {11U, 12U}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(sprites.contains(id));
    ASSERT_TRUE(sprites.at(id));
    EXPECT_EQ(sprites.at(id)->male, 0);
    EXPECT_TRUE(sprites.at(id)->head.has_value());
  }
  EXPECT_EQ(app.game.sprite_animation_clocks.size(), 2U);
  EXPECT_TRUE(app.game.sprite_animation_clocks.contains(11));
}

// Cases: the remembered slot and the page and position the window opens on.
TEST(LoginEvents, RememberedSlotChoosesThePage) {
  struct Case {
    std::optional<std::uint8_t> last;
    std::size_t page;
    std::size_t position;
  };
  for (const auto c :
       {Case{7, 2, 1}, Case{0, 0, 0}, Case{9, 0, 2}, Case{200, 0, 2}, Case{std::nullopt, 0, 2}}) {
    auto config = EventApp::windowless_config();
    config.last_char_slot = c.last;
    EventApp t(config);
    // The character server was entered from its list.
    t.app->game.game_state.session.screen = screen::kCharServerList;
    testing::await_only(*t.app, ServerWait::Stage::CharacterList);
    t.push(
        ev::CharacterListReceived{{login_character("Ana", 11, 5), login_character("Bo", 12, 2)}});
    t.drain();
    ASSERT_TRUE(t.app->account.char_select_window.has_value());
    EXPECT_EQ(t.app->account.char_select_window->page, c.page) << int{c.last.value_or(255)};
    EXPECT_EQ(t.app->account.char_select_window->page_index, c.position);
  }
}

// The list answers the character chosen, once: a second list of the same
// choice, or one with no character chosen, asks for nothing.
TEST(LoginEvents, AccessibleMapSendsThePositionOfTheFirstUsableEntryOncePerChoice) {
  test_support::LogCapture log(spdlog::level::warn);
  EventApp t;
  t.app->network.packet_version = 20180620;
  t.app->game.game_state.session.screen = screen::kCharSelect;
  testing::await_only(*t.app, ServerWait::Stage::CharacterChoice, {.slot = 4});
  t.push(ev::AccessibleMapsReceived{{{"a", 1}, {"b", 2}, {"c", 0}, {"d", 0}}});
  t.push(ev::AccessibleMapsReceived{{{"c", 0}}});
  t.drain();
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(std::get<network::command::Send>(sent[0]).bytes,
            network::sender::build_select_accessible_map_packet(4, 2, 20180620));
  // The zone server's address still answers the choice.
  EXPECT_TRUE(testing::awaited_stage(*t.app));
  EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);

  EventApp unchosen;
  unchosen.app->game.game_state.session.screen = screen::kCharSelect;
  unchosen.push(ev::AccessibleMapsReceived{{{"c", 0}}});
  unchosen.drain();
  EXPECT_TRUE(unchosen.sent().empty());
}

// The server answered that no map may be entered: the player is told at
// once, on character select, and the choice is no longer awaited, so
// another may be made.
TEST(LoginEvents, AccessibleMapWithoutAUsableEntrySendsNothingAndEndsTheChoice) {
  for (const auto& maps :
       {std::vector<ev::AccessibleMap>{{"c", 1}}, std::vector<ev::AccessibleMap>{}}) {
    SCOPED_TRACE(maps.size());
    test_support::LogCapture log;
    EventApp t;
    t.app->game.game_state.session.screen = screen::kCharSelect;
    testing::await_only(*t.app, ServerWait::Stage::CharacterChoice, {.slot = 3});
    t.push(ev::AccessibleMapsReceived{maps});
    t.drain();
    EXPECT_TRUE(t.sent().empty());
    const auto warnings = log.texts(spdlog::level::warn);
    EXPECT_NE(std::ranges::find(warnings, "No accessible map-server available for character"),
              warnings.end());
    ASSERT_TRUE(t.app->screens.screen_dialog.state.has_value());
    EXPECT_EQ(t.app->screens.screen_dialog.state->message,
              "O personagem não tem nenhum mapa em que possa entrar.");
    EXPECT_EQ(t.app->game.game_state.session.screen, screen::kCharSelect);
    EXPECT_FALSE(testing::awaited_stage(*t.app));
  }
}

// The created character's sprite is built with the session's sex: the
// archive holds only a man's body of its job.
TEST(LoginEvents, CreatedCharacterJoinsTheListOrIsLoadedAlone) {
  test_support::TempDir dir;
  testing::Files files;
  testing::plant_sprite(files, game::sprite_path::body_sprite_path(4, true));
  auto client = testing::windowed_app();
  client->assets.archive = testing::archive_of(dir, files);
  for (const bool with_select_window : {true, false}) {
    SCOPED_TRACE(with_select_window ? "with the list" : "alone");
    auto& app = *client;
    app.game.game_state.sprites.unit_sprites.clear();
    app.game.sprite_animation_clocks.clear();
    app.account.char_select_window.reset();
    app.game.game_state.session.login_session.emplace().sex = 1;
    app.game.game_state.session.screen = screen::kCharCreate;
    app.account.char_create_window.emplace();
    if (with_select_window)
      app.account.char_select_window.emplace(std::vector{login_character("Ana", 11, 0)});
    auto created = login_character("Cy", 13, 1);
    created.sex = 0;
    testing::await_only(app, ServerWait::Stage::CharacterCreation, {.slot = 1});
    EventLoop loop;
    testing::receive(app, loop, GameEvent::make(ev::CharacterCreated{created}));
    EXPECT_EQ(app.game.game_state.session.screen, screen::kCharSelect);
    EXPECT_FALSE(app.account.char_create_window.has_value());
    const auto& sprites = app.game.game_state.sprites.unit_sprites;
    ASSERT_TRUE(sprites.contains(13));
    ASSERT_TRUE(sprites.at(13));
    EXPECT_EQ(sprites.at(13)->male, 1);
    EXPECT_EQ(sprites.size(), 1U);
    EXPECT_TRUE(app.game.sprite_animation_clocks.contains(13));
    EXPECT_EQ(app.account.char_select_window.has_value(), with_select_window);
    if (with_select_window) {
      ASSERT_EQ(app.account.char_select_window->characters.size(), 2U);
      EXPECT_EQ(app.account.char_select_window->characters[1].name, "Cy");
    }
  }
}

// Cases: the creation window asks for slot 2 beside Ana (slot 0) and Bo
// (slot 1); the server's answers, the list they leave, and whether the
// player is back on character select. An answer for another slot, or one
// naming an id listed in another slot, changes nothing and warns once: the
// creation is still awaited, and the right answer still acts, once.
TEST(LoginEvents, ACreationAnswerIsTakenOnlyForTheSlotAskedFor) {
  // Name, id, slot.
  using Row = std::tuple<std::string, std::uint32_t, std::uint8_t>;
  struct Case {
    const char* name;
    std::vector<ev::CharacterInfo> answers;
    std::vector<Row> list;
    bool back_on_select;
    std::size_t warnings;
  };
  const std::vector<Row> listed = {{"Ana", 11, 0}, {"Bo", 12, 1}};
  const Case cases[] = {
      {"a new character in the slot asked for",
       {login_character("Cy", 13, 2)},
       {{"Ana", 11, 0}, {"Bo", 12, 1}, {"Cy", 13, 2}},
       true,
       0},
      {"an id listed in another slot, in the slot asked for",
       {login_character("Bruno", 12, 2)},
       listed,
       false,
       1},
      {"a new character in a held slot", {login_character("Cy", 13, 0)}, listed, false, 1},
      {"a listed id in another slot", {login_character("Bo", 12, 1)}, listed, false, 1},
      {"a right answer after a wrong one",
       {login_character("Cy", 13, 0), login_character("Dee", 14, 2)},
       {{"Ana", 11, 0}, {"Bo", 12, 1}, {"Dee", 14, 2}},
       true,
       1},
      {"a second copy",
       {login_character("Cy", 13, 2), login_character("Cy", 13, 2)},
       {{"Ana", 11, 0}, {"Bo", 12, 1}, {"Cy", 13, 2}},
       true,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    auto& app = *t.app;
    app.game.game_state.session.screen = screen::kCharSelect;
    app.account.char_select_window.emplace(
        std::vector{login_character("Ana", 11, 0), login_character("Bo", 12, 1)});
    std::vector<GameEvent> intents;
    intents.push_back(GameEvent::make(ev::OpenCharCreate{2}));
    intents.push_back(GameEvent::make(ev::CreateCharacter{"Cy", 2, 0, 1}));
    app.handle_ui_events(std::move(intents), t.loop);
    ASSERT_TRUE(testing::awaited_stage(app));
    test_support::LogCapture log(spdlog::level::warn);
    for (const auto& answer : c.answers) {
      t.push(ev::CharacterCreated{answer});
      t.drain();
    }
    std::vector<Row> rows;
    for (const auto& character : app.account.char_select_window->characters) {
      rows.emplace_back(character.name, character.gid, character.char_num);
    }
    EXPECT_EQ(rows, c.list);
    EXPECT_EQ(app.game.game_state.session.screen,
              c.back_on_select ? screen::kCharSelect : screen::kCharCreate);
    EXPECT_EQ(app.account.char_create_window.has_value(), !c.back_on_select);
    EXPECT_EQ(log.texts(spdlog::level::warn).size(), c.warnings);
    EXPECT_EQ(testing::awaited_stage(app).has_value(), !c.back_on_select);
  }
}

// Cases: the result of a deletion step and the text it leaves.
TEST(LoginEvents, DeletionAnswersByResult) {
  struct Case {
    int event;  // 24 reserve, 25 delete, 26 cancel
    std::int32_t result;
    bool prompt_open;                   // after the answer
    std::optional<std::string> status;  // the status line
    std::optional<std::string> error;   // the prompt's error line
    bool removed;
  };
  const Case cases[] = {
      {24, 0, true, std::nullopt, std::nullopt, false},
      {24, 1, true, std::nullopt, std::nullopt, false},
      {24, 2, true, "Unable to schedule deletion.", std::nullopt, false},
      {24, 3, true, "A database error occurred.", std::nullopt, false},
      {24, 4, true, "Leave your guild to delete this character.", std::nullopt, false},
      {24, 5, true, "Leave your party to delete this character.", std::nullopt, false},
      {24, 6, true, "Unable to schedule deletion.", std::nullopt, false},
      {25, 1, false, std::nullopt, std::nullopt, true},
      {25, 0, true, std::nullopt, "Character deletion failed.", false},
      {25, 2, true, std::nullopt, "This character cannot be deleted.", false},
      {25, 3, true, std::nullopt, "A database error occurred.", false},
      {25, 4, true, std::nullopt, "The deletion delay has not elapsed yet.", false},
      {25, 5, true, std::nullopt, "The birthdate does not match.", false},
      {25, 6, true, std::nullopt, "Character deletion failed.", false},
      {26, 1, false, std::nullopt, std::nullopt, false},
      {26, 0, true, std::nullopt, "Failed to cancel deletion.", false},
      {26, 2, true, std::nullopt, "Failed to cancel deletion.", false},
  };
  for (const auto& c : cases) {
    EventApp t;
    t.app->game.game_state.session.screen = screen::kCharSelect;
    auto& window =
        t.app->account.char_select_window.emplace(std::vector{login_character("Ana", 11, 0)});
    window.open_delete_dialog(11);
    t.app->game.sprite_animation_clocks[11] = {};
    // The step asked for Ana.
    using Stage = ServerWait::Stage;
    const auto asked = c.event == 24   ? Stage::DeletionReservation
                       : c.event == 25 ? Stage::Deletion
                                       : Stage::DeletionCancel;
    testing::await_only(*t.app, asked, {.character_id = 11});
    if (c.event == 24) t.push(ev::CharacterDeletionReserved{11, c.result, 0});
    if (c.event == 25) t.push(ev::CharacterDeleted{11, c.result});
    if (c.event == 26) t.push(ev::CharacterDeletionCanceled{11, c.result});
    t.drain();
    const auto trace = std::to_string(c.event) + "/" + std::to_string(c.result);
    EXPECT_EQ(window.delete_prompt.has_value(), c.prompt_open) << trace;
    EXPECT_EQ(window.status_text, c.status) << trace;
    if (window.delete_prompt) {
      EXPECT_EQ(window.delete_prompt->error, c.error) << trace;
    }
    EXPECT_EQ(window.characters.empty(), c.removed) << trace;
    EXPECT_EQ(t.app->game.sprite_animation_clocks.contains(11), !c.removed) << trace;
  }
}

TEST(LoginEvents, DeletionAndCreationAnswersWithoutTheirWindowChangeNothing) {
  EventApp t;
  auto& screen_shown = t.app->game.game_state.session.screen;
  t.app->game.sprite_animation_clocks[11] = {};
  screen_shown = screen::kCharSelect;
  t.push(ev::CharacterDeletionReserved{11, 0, 0});
  t.push(ev::CharacterDeleted{11, 1});
  t.push(ev::CharacterDeletionCanceled{11, 1});
  t.drain();
  screen_shown = screen::kCharCreate;
  t.push(ev::CharacterCreateRefused{1});
  t.drain();
  EXPECT_FALSE(t.app->account.char_select_window.has_value());
  EXPECT_FALSE(t.app->account.char_create_window.has_value());
  EXPECT_TRUE(t.app->game.sprite_animation_clocks.contains(11));
  EXPECT_EQ(screen_shown, screen::kCharCreate);
}

}  // namespace
}  // namespace kelvanor::client_core
