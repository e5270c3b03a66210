#include "events/login.hpp"

#include "events/preload.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace kelvanor::client_core {

namespace ev = game::event;

namespace {

auto& login_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::login");
  return logger;
}

// The account screens' messages answer with OK and nothing else.
void show_message(App& app, std::string_view text) {
  app.screens.screen_dialog.show(std::string(text), false, [](auto) {});
}

constexpr std::array<std::string_view, 8> kLoginRefused = {
    "Conta não cadastrada.",
    "Senha incorreta.",
    "Conta expirada.",
    "Acesso recusado pelo servidor.",
    "Conta bloqueada pela administração.",
    "Atualize o cliente para entrar.",
    "Conta banida.",
    "Erro de autenticação desconhecido.",
};

constexpr std::array<std::string_view, 5> kCreateRefused = {
    "Esse nome já está em uso.",
    "Esta conta não pode criar um personagem.",
    "Criação de personagem recusada.",
    "A criação de personagens está desativada.",
    "Não foi possível criar o personagem.",
};

// The character select screen shows three slots a page.
constexpr std::size_t kSlotsPerPage = 3;

// The sex the session gives every character of the account.
std::uint8_t session_sex(const App& app) {
  const auto& session = app.game.game_state.session.login_session;
  return session ? session->sex : 0;
}

void load_character_sprite(App& app, const ev::CharacterInfo& c) {
  app.load_player_sprite(c.gid, player_look_of(c));
  app.game.sprite_animation_clocks[c.gid] = formats::act::SpriteAnimationState{};
}

}  // namespace

namespace events::login {

std::string_view login_refused_text(std::uint8_t code) {
  return kLoginRefused[std::min<std::size_t>(code, kLoginRefused.size() - 1)];
}

std::string_view char_server_refused_text(std::uint8_t code) {
  switch (code) {
    case 0:
      return "Acesso recusado pelo servidor.";
    case 1:
      return "Identificação da conta não confere.";
    default:
      return "Não foi possível conectar ao servidor de personagens.";
  }
}

std::string_view create_refused_text(std::uint8_t code) {
  return kCreateRefused[std::min<std::size_t>(code, kCreateRefused.size() - 1)];
}

std::string_view deletion_reserve_text(std::int32_t result) {
  switch (result) {
    case 3:
      return "A database error occurred.";
    case 4:
      return "Leave your guild to delete this character.";
    case 5:
      return "Leave your party to delete this character.";
    default:
      return "Unable to schedule deletion.";
  }
}

std::string_view deletion_text(std::int32_t result) {
  switch (result) {
    case 2:
      return "This character cannot be deleted.";
    case 3:
      return "A database error occurred.";
    case 4:
      return "The deletion delay has not elapsed yet.";
    case 5:
      return "The birthdate does not match.";
    default:
      return "Character deletion failed.";
  }
}

namespace {

using Kind = ev::GameEventKind;

// A created character whose id is listed in another slot, or whose slot
// holds another character, is not the one asked for: taking it would move a
// listed character or put two in one slot.
bool clashes_with_the_list(const App& app, const ev::CharacterInfo& c) {
  if (!app.account.char_select_window) return false;
  return std::ranges::any_of(app.account.char_select_window->characters, [&c](const auto& listed) {
    return (listed.gid == c.gid) != (listed.char_num == c.char_num);
  });
}

}  // namespace

void on_login_accepted(App& app, EventLoop&, ev::LoginAccepted& p) {
  // After its give-up, a late acceptance would take the notice away and
  // open the server list.
  if (!waits::take(app, Kind::LoginAccepted, waits::Stage::Login)) return;
  // A new session: its first ignored answer of each kind is logged.
  waits::begin_session(app);
  app.handle_login_accepted(p);
}

void on_login_refused(App& app, EventLoop&, ev::LoginRefused& p) {
  if (waits::take(app, Kind::LoginRefused, waits::Stage::Login)) {
    app.handle_login_refused(p.error_code);
  }
}

void on_char_server_refused(App& app, EventLoop&, ev::CharServerRefused& p) {
  // The refusal answers the entry or the character chosen: never the zone
  // server's wait, whose connection may send it on character select.
  if (!waits::take(app, Kind::CharServerRefused,
                   {waits::Stage::CharacterList, waits::Stage::CharacterChoice,
                    waits::Stage::AccessibleMap})) {
    return;
  }
  app.handle_char_server_connect_refused(p.error_code);
}

void on_character_choice_refused(App& app, EventLoop&, ev::CharacterChoiceRefused& p) {
  if (!waits::take(app, Kind::CharacterChoiceRefused,
                   {waits::Stage::CharacterChoice, waits::Stage::AccessibleMap})) {
    return;
  }
  // The character server is still there: the player may choose again.
  login_log()->warn("The character server refused the chosen character (code {})", p.error_code);
  show_message(app, kCharacterChoiceRefused);
}

void on_character_list(App& app, EventLoop&, ev::CharacterListReceived& p) {
  // Only the entry to a character server opens character select, once.
  if (waits::take(app, Kind::CharacterListReceived, waits::Stage::CharacterList)) {
    app.handle_character_list_received(p);
  }
}

void on_accessible_maps(App& app, EventLoop&, ev::AccessibleMapsReceived& p) {
  // Once its list is answered the choice awaits the map asked for: a second
  // list answers nothing.
  const auto slot =
      waits::awaited_slot(app, Kind::AccessibleMapsReceived, waits::Stage::CharacterChoice);
  if (!slot) return;
  // The map asked for is a request of its own, answered by the zone
  // server's address.
  auto asked = app.accessible_map_request(p, *slot);
  if (!asked.empty()) {
    waits::move_on(app, waits::Stage::CharacterChoice, std::move(asked));
    return;
  }
  // The server answered: none of its maps may be entered. The choice ends
  // here, and the player may choose again.
  if (!waits::take(app, Kind::AccessibleMapsReceived, waits::Stage::CharacterChoice)) return;
  show_message(app, kNoAccessibleMap);
}

void on_character_created(App& app, EventLoop&, ev::CharacterCreated& p) {
  if (clashes_with_the_list(app, p.character)) {
    waits::ignore(app, Kind::CharacterCreated);
    return;
  }
  if (waits::take(app, Kind::CharacterCreated, waits::Stage::CharacterCreation,
                  {.slot = p.character.char_num})) {
    app.handle_character_created(p);
  }
}

void on_create_refused(App& app, EventLoop&, ev::CharacterCreateRefused& p) {
  if (!waits::take(app, Kind::CharacterCreateRefused, waits::Stage::CharacterCreation)) return;
  if (!app.account.char_create_window) return;
  app.account.char_create_window->error = std::string(create_refused_text(p.error_code));
}

void on_deletion_reserved(App& app, EventLoop&, ev::CharacterDeletionReserved& p) {
  if (!waits::take(app, Kind::CharacterDeletionReserved, waits::Stage::DeletionReservation,
                   {.character_id = p.gid})) {
    return;
  }
  auto& window = app.account.char_select_window;
  if (!window) return;
  if (p.result == 0 || p.result == 1) {
    window->open_delete_dialog(p.gid);
  } else {
    window->set_delete_status(std::string(deletion_reserve_text(p.result)));
  }
}

void on_character_deleted(App& app, EventLoop&, ev::CharacterDeleted& p) {
  if (!waits::take(app, Kind::CharacterDeleted, waits::Stage::Deletion, {.character_id = p.gid})) {
    return;
  }
  auto& window = app.account.char_select_window;
  if (!window) return;
  if (p.result == 1) {
    window->remove_character(p.gid);
    window->close_delete_dialog();
    // The sprite stays in the sprite map until the list is received again.
    app.game.sprite_animation_clocks.erase(p.gid);
  } else {
    window->set_delete_dialog_error(std::string(deletion_text(p.result)));
  }
}

void on_deletion_canceled(App& app, EventLoop&, ev::CharacterDeletionCanceled& p) {
  if (!waits::take(app, Kind::CharacterDeletionCanceled, waits::Stage::DeletionCancel,
                   {.character_id = p.gid})) {
    return;
  }
  auto& window = app.account.char_select_window;
  if (!window) return;
  if (p.result == 1) {
    window->close_delete_dialog();
  } else {
    window->set_delete_dialog_error(std::string(kCancelDeletionFailed));
  }
}

}  // namespace events::login

void App::handle_login_accepted(ev::LoginAccepted& event) {
  login_log()->info("Login accepted, {} server(s)", event.servers.size());
  network::Session session;
  session.packetver = network.packet_version;
  session.account_id = event.aid;
  session.auth_code = static_cast<std::uint32_t>(event.auth_code);
  session.user_level = event.user_level;
  session.sex = event.sex;
  game.game_state.session.login_session = std::move(session);
  std::optional<std::size_t> selection;
  if (!event.servers.empty()) selection = 0;
  account.char_server_list_window.emplace(selection, std::move(event.servers));
  // Removes "Entrando, aguarde..." without answering it.
  screens.screen_dialog.dismiss();
  game.game_state.session.screen = screen::kCharServerList;
}

void App::handle_login_refused(std::uint8_t code) {
  show_message(*this, events::login::login_refused_text(code));
}

void App::handle_char_server_connect_refused(std::uint8_t code) {
  // The entry to the character server is tried again from its list.
  events::login::back_to_server_list(*this);
  show_message(*this, events::login::char_server_refused_text(code));
}

void App::handle_character_list_received(ev::CharacterListReceived& event) {
  auto& characters = event.characters;
  login_log()->info("Received {} character(s)", characters.size());
  const auto sex = session_sex(*this);
  for (auto& c : characters) c.sex = sex;
  game.game_state.sprites.unit_sprites.clear();
  game.sprite_animation_clocks.clear();
  for (const auto& c : characters) load_character_sprite(*this, c);
  ui_component::account::CharSelectWindow window(std::move(characters));
  const auto last = screens.config.last_char_slot;
  if (last && *last < window.total_slots) {
    window.page = *last / kSlotsPerPage;
    window.page_index = *last % kSlotsPerPage;
  }
  account.char_select_window = std::move(window);
  preload_window(events::kCharacterSelect);
  game.game_state.session.screen = screen::kCharSelect;
}

std::vector<std::uint8_t> App::accessible_map_request(const ev::AccessibleMapsReceived& event,
                                                      std::uint8_t slot) const {
  const auto& maps = event.maps;
  const auto usable = std::ranges::find_if(maps, [](const auto& m) { return m.status == 0; });
  if (usable == maps.end()) {
    login_log()->warn("No accessible map-server available for character");
    return {};
  }
  // The request names the position in one byte: a later entry cannot be
  // asked for, and a cut position would ask for another map.
  const auto position = static_cast<std::size_t>(usable - maps.begin());
  if (position > std::numeric_limits<std::uint8_t>::max()) {
    login_log()->warn("Accessible map '{}' at position {} cannot be asked for", usable->map_name,
                      position);
    return {};
  }
  login_log()->info("Redirecting character to accessible map '{}'", usable->map_name);
  return network::sender::build_select_accessible_map_packet(
      slot, static_cast<std::uint8_t>(position), network.packet_version);
}

void App::handle_character_created(ev::CharacterCreated& event) {
  auto& c = event.character;
  login_log()->info("Character '{}' created in slot {}", c.name, c.char_num);
  c.sex = session_sex(*this);
  load_character_sprite(*this, c);
  if (account.char_select_window) {
    // The id listed in this slot is that character again: its row is
    // replaced.
    auto& list = account.char_select_window->characters;
    const auto listed = std::ranges::find(list, c.gid, &ev::CharacterInfo::gid);
    if (listed != list.end()) {
      *listed = std::move(c);
    } else {
      list.push_back(std::move(c));
    }
  }
  account.char_create_window.reset();
  game.game_state.session.screen = screen::kCharSelect;
}

}  // namespace kelvanor::client_core
