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

// A login answer acts only while the login is awaited: after its give-up,
// a late acceptance would take the notice away and open the server list.
bool login_awaited(App& app, std::string_view answer) {
  if (waits::take(app, waits::Stage::Login)) return true;
  if (!std::exchange(app.event_handling.unasked_login_answer_reported, true)) {
    login_log()->warn("Ignoring a login {} nobody waits for", answer);
  }
  return false;
}

}  // namespace

void on_login_accepted(App& app, EventLoop&, ev::LoginAccepted& p) {
  if (login_awaited(app, "acceptance")) app.handle_login_accepted(p);
}

void on_login_refused(App& app, EventLoop&, ev::LoginRefused& p) {
  if (login_awaited(app, "refusal")) app.handle_login_refused(p.error_code);
}

void on_char_server_refused(App& app, EventLoop&, ev::CharServerRefused& p) {
  app.handle_char_server_connect_refused(p.error_code);
}

void on_character_choice_refused(App& app, EventLoop&, ev::CharacterChoiceRefused& p) {
  // Nothing else changes: the player may choose again.
  if (!waits::take(app, waits::Stage::CharacterChoice)) {
    login_log()->debug("Ignoring a refused character choice nobody waits for");
    return;
  }
  login_log()->warn("The character server refused the chosen character (code {})", p.error_code);
}

void on_character_list(App& app, EventLoop&, ev::CharacterListReceived& p) {
  app.handle_character_list_received(p);
}

void on_accessible_maps(App& app, EventLoop&, ev::AccessibleMapsReceived& p) {
  app.handle_accessible_maps_received(p);
}

void on_character_created(App& app, EventLoop&, ev::CharacterCreated& p) {
  app.handle_character_created(p);
}

void on_create_refused(App& app, EventLoop&, ev::CharacterCreateRefused& p) {
  if (!std::exchange(app.game.game_state.confirms.creation_slot, std::nullopt)) {
    login_log()->debug("Ignoring a creation refusal nobody asked for");
    return;
  }
  waits::finish(app, waits::Stage::CharacterCreation);
  if (!app.account.char_create_window) return;
  app.account.char_create_window->error = std::string(create_refused_text(p.error_code));
}

void on_deletion_reserved(App& app, EventLoop&, ev::CharacterDeletionReserved& p) {
  waits::finish(app, waits::Stage::DeletionReservation);
  auto& window = app.account.char_select_window;
  if (!window) return;
  if (p.result == 0 || p.result == 1) {
    window->open_delete_dialog(p.gid);
  } else {
    window->set_delete_status(std::string(deletion_reserve_text(p.result)));
  }
}

void on_character_deleted(App& app, EventLoop&, ev::CharacterDeleted& p) {
  waits::finish(app, waits::Stage::Deletion);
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
  waits::finish(app, waits::Stage::DeletionCancel);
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
  // The refusal answers the entry or the character chosen.
  game.game_state.confirms.character_list = false;
  events::waits::finish(*this, events::waits::Stage::CharacterList);
  events::waits::finish(*this, events::waits::Stage::CharacterChoice);
  show_message(*this, events::login::char_server_refused_text(code));
  game.game_state.session.screen = screen::kCharServerList;
}

void App::handle_character_list_received(ev::CharacterListReceived& event) {
  auto& characters = event.characters;
  // Only the entry to a character server opens character select: the list
  // reaches here on the character screens alone, and there it is taken once
  // for each entry.
  if (!std::exchange(game.game_state.confirms.character_list, false)) {
    if (!std::exchange(event_handling.unasked_character_list_reported, true)) {
      login_log()->warn("Ignoring a character list nobody asked for ({} character(s))",
                        characters.size());
    }
    return;
  }
  events::waits::finish(*this, events::waits::Stage::CharacterList);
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

void App::handle_accessible_maps_received(const ev::AccessibleMapsReceived& event) {
  const auto& maps = event.maps;
  const auto usable = std::ranges::find_if(maps, [](const auto& m) { return m.status == 0; });
  if (usable == maps.end()) {
    login_log()->warn("No accessible map-server available for character");
    return;
  }
  std::optional<std::uint8_t> slot = screens.config.last_char_slot;
  if (!slot && account.selected_character) slot = account.selected_character->char_num;
  if (!slot) {
    login_log()->warn("Received accessible maps with no selected character slot");
    return;
  }
  // The request names the position in one byte: a later entry cannot be
  // asked for, and a cut position would ask for another map.
  const auto position = static_cast<std::size_t>(usable - maps.begin());
  if (position > std::numeric_limits<std::uint8_t>::max()) {
    login_log()->warn("Accessible map '{}' at position {} cannot be asked for", usable->map_name,
                      position);
    return;
  }
  login_log()->info("Redirecting character to accessible map '{}'", usable->map_name);
  send_request(network::sender::build_select_accessible_map_packet(
      *slot, static_cast<std::uint8_t>(position), network.packet_version));
}

void App::handle_character_created(ev::CharacterCreated& event) {
  auto& c = event.character;
  const auto asked = std::exchange(game.game_state.confirms.creation_slot, std::nullopt);
  if (!asked) {
    login_log()->debug("Ignoring a created character nobody asked for (slot {})", c.char_num);
    return;
  }
  events::waits::finish(*this, events::waits::Stage::CharacterCreation);
  // A character in another slot would share a slot, or an id, with one
  // listed: the list stays as it is and the player may ask again.
  if (c.char_num != *asked) {
    login_log()->warn(
        "Ignoring the created character '{}' (id {}) in slot {}: slot {} was asked for", c.name,
        c.gid, c.char_num, *asked);
    return;
  }
  login_log()->info("Character '{}' created in slot {}", c.name, c.char_num);
  c.sex = session_sex(*this);
  load_character_sprite(*this, c);
  if (account.char_select_window) {
    // An id already listed is that character again: its row is replaced.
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
