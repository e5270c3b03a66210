// The answers of the account server and the character server: the login
// answer and its refusal, the character server's refusal, the character
// list, the accessible maps, character creation and its refusal, and the
// three steps of character deletion. Also the intents of the login,
// login-server list and character-server list screens: leaving the program,
// the login, the choice of a login or character server, and the ways back.
//
// Threads: main thread. Failure: an answer whose window is not open changes
// nothing; every refusal is shown in the player's words, nothing retried.
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>
#include <string_view>

namespace kelvanor::client_core::events::login {

// The texts shown for the refusals, by code or result.
[[nodiscard]] std::string_view login_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view char_server_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view create_refused_text(std::uint8_t code);
[[nodiscard]] std::string_view deletion_reserve_text(std::int32_t result);
[[nodiscard]] std::string_view deletion_text(std::int32_t result);
inline constexpr std::string_view kCancelDeletionFailed = "Failed to cancel deletion.";

void on_login_accepted(App& app, EventLoop& loop, GameEvent& event);
void on_login_refused(App& app, EventLoop& loop, GameEvent& event);
void on_char_server_refused(App& app, EventLoop& loop, GameEvent& event);
void on_character_list(App& app, EventLoop& loop, GameEvent& event);
void on_accessible_maps(App& app, EventLoop& loop, GameEvent& event);
void on_character_created(App& app, EventLoop& loop, GameEvent& event);
void on_create_refused(App& app, EventLoop& loop, GameEvent& event);
void on_deletion_reserved(App& app, EventLoop& loop, GameEvent& event);
void on_character_deleted(App& app, EventLoop& loop, GameEvent& event);
void on_deletion_canceled(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {0, on_login_accepted},     {1, on_login_refused},      {2, on_char_server_refused},
    {3, on_character_list},     {6, on_accessible_maps},    {18, on_character_created},
    {19, on_create_refused},    {24, on_deletion_reserved}, {25, on_character_deleted},
    {26, on_deletion_canceled},
};

// The intents' rows.
void on_exit_requested(App& app, EventLoop& loop, GameEvent& event);
void on_submit_login(App& app, EventLoop& loop, GameEvent& event);
void on_select_login_server(App& app, EventLoop& loop, GameEvent& event);
void on_select_char_server(App& app, EventLoop& loop, GameEvent& event);
void on_back_to_login(App& app, EventLoop& loop, GameEvent& event);
void on_back_to_server_list(App& app, EventLoop& loop, GameEvent& event);

// Back to the character-server list, as its row does: the character
// screens' windows and previews are dropped and the connection closed.
void back_to_server_list(App& app);

// The notice shown while the login is on its way.
inline constexpr std::string_view kLoggingIn = "Entrando, aguarde...";
// The only reason of an exit request that ends the program.
inline constexpr std::string_view kUserExit = "User exit";

inline constexpr ArmEntry kIntentRows[] = {
    {11, on_exit_requested},     {12, on_submit_login},  {13, on_select_login_server},
    {14, on_select_char_server}, {29, on_back_to_login}, {30, on_back_to_server_list},
};

}  // namespace kelvanor::client_core::events::login
