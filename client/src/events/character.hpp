// The intents of the character select and character creation screens:
// choosing a character, opening, sending and leaving character creation,
// and the three steps of a character's deletion.
//
// Threads: main thread. Failure: none; a slot without a character clears the
// selection and the choice still goes out (the server judges it).
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>

namespace kelvanor::client_core::events::character {

// From this packet version on, a new character is made without stats.
inline constexpr std::uint32_t kCreationWithoutStats = 20120307;

void on_select_character(App& app, EventLoop& loop, GameEvent& event);
void on_open_char_create(App& app, EventLoop& loop, GameEvent& event);
void on_create_character(App& app, EventLoop& loop, GameEvent& event);
void on_cancel_char_create(App& app, EventLoop& loop, GameEvent& event);
void on_reserve_deletion(App& app, EventLoop& loop, GameEvent& event);
void on_confirm_deletion(App& app, EventLoop& loop, GameEvent& event);
void on_cancel_deletion(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {15, on_select_character},   {16, on_open_char_create}, {17, on_create_character},
    {20, on_cancel_char_create}, {21, on_reserve_deletion}, {22, on_confirm_deletion},
    {23, on_cancel_deletion},
};

}  // namespace kelvanor::client_core::events::character
