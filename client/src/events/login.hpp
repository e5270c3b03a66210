// The answers of the account server and the character server: the login
// answer and its refusal, the character server's refusals of the entry and
// of the chosen character, the character list, the accessible maps (once a
// choice), character creation (for the slot asked for) and its refusal, and
// the three steps of character deletion (for the character named); each
// acts only when it takes what the waits hold for it. Also the intents of the login,
// login-server list and character-server list screens: leaving the program,
// the login, the choice of a login or character server, and the ways back.
//
// Threads: main thread. Failure: an answer whose window is not open changes
// nothing; every refusal is shown in the player's words, nothing retried.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/session.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvanor::client_core::events::login {

// The texts shown for the refusals, by code or result.
[[nodiscard]] std::string_view login_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view char_server_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view create_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view deletion_reserve_text(std::int32_t result);
[[nodiscard]] std::string_view deletion_text(std::int32_t result);
inline constexpr std::string_view kCancelDeletionFailed = "Failed to cancel deletion.";
// The notices of a refused character choice (character select stays) and of
// a refused zone entry (the player is taken where a new try starts).
inline constexpr std::string_view kCharacterChoiceRefused =
    "O servidor de personagens recusou o personagem escolhido.";
inline constexpr std::string_view kZoneEntryRefused = "O servidor de mapas recusou a entrada.";
// The notice of a character whose accessible-map list holds no map it may
// enter (character select stays).
inline constexpr std::string_view kNoAccessibleMap =
    "O personagem não tem nenhum mapa em que possa entrar.";

void on_login_accepted(App& app, EventLoop& loop, ev::LoginAccepted& p);
void on_login_refused(App& app, EventLoop& loop, ev::LoginRefused& p);
void on_char_server_refused(App& app, EventLoop& loop, ev::CharServerRefused& p);
void on_character_choice_refused(App& app, EventLoop& loop, ev::CharacterChoiceRefused& p);
void on_character_list(App& app, EventLoop& loop, ev::CharacterListReceived& p);
void on_accessible_maps(App& app, EventLoop& loop, ev::AccessibleMapsReceived& p);
void on_character_created(App& app, EventLoop& loop, ev::CharacterCreated& p);
void on_create_refused(App& app, EventLoop& loop, ev::CharacterCreateRefused& p);
void on_deletion_reserved(App& app, EventLoop& loop, ev::CharacterDeletionReserved& p);
void on_character_deleted(App& app, EventLoop& loop, ev::CharacterDeleted& p);
void on_deletion_canceled(App& app, EventLoop& loop, ev::CharacterDeletionCanceled& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::LoginAccepted, on_login_accepted>(),
    arm<ev::LoginRefused, on_login_refused>(),
    arm<ev::CharServerRefused, on_char_server_refused>(),
    arm<ev::CharacterChoiceRefused, on_character_choice_refused>(),
    arm<ev::CharacterListReceived, on_character_list>(),
    arm<ev::AccessibleMapsReceived, on_accessible_maps>(),
    arm<ev::CharacterCreated, on_character_created>(),
    arm<ev::CharacterCreateRefused, on_create_refused>(),
    arm<ev::CharacterDeletionReserved, on_deletion_reserved>(),
    arm<ev::CharacterDeleted, on_character_deleted>(),
    arm<ev::CharacterDeletionCanceled, on_deletion_canceled>(),
};

// The intents' rows.
void on_exit_requested(App& app, EventLoop& loop, const ev::Disconnected& p);
void on_submit_login(App& app, EventLoop& loop, const ev::SubmitLogin& p);
void on_select_login_server(App& app, EventLoop& loop, const ev::SelectLoginServer& p);
void on_select_char_server(App& app, EventLoop& loop, const ev::SelectCharServer& p);
void on_back_to_login(App& app, EventLoop& loop);
void on_back_to_server_list(App& app, EventLoop& loop);

// Back to the character-server list, as its row does: the character
// screens' windows and previews are dropped and the connection closed.
void back_to_server_list(App& app);
// Switches to the character server at `address` and asks for the
// account's character list: from its list, and back from the game. Returns
// whether it was asked (a character list still awaited keeps its wait).
bool enter_character_server(App& app, const network::Session& session, std::string address);

// The notice shown while the login is on its way.
inline constexpr std::string_view kLoggingIn = "Entrando, aguarde...";
// The only reason of an exit request that ends the program.
inline constexpr std::string_view kUserExit = "User exit";

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::Disconnected, on_exit_requested>(),
    arm<ev::SubmitLogin, on_submit_login>(),
    arm<ev::SelectLoginServer, on_select_login_server>(),
    arm<ev::SelectCharServer, on_select_char_server>(),
    arm<ev::GameEventKind::BackToLogin, on_back_to_login>(),
    arm<ev::GameEventKind::BackToServerList, on_back_to_server_list>(),
};

}  // namespace kelvanor::client_core::events::login
