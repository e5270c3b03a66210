// The hand-over to a zone server, entering (or its refusal, which only ends
// the wait for the entry) and changing maps, the map's
// properties, the time answer, the loss of the connection, the answer to the
// player's own walk, going back to character select and the answer to the
// quit request.
//
// Threads: main thread. Failure: an arm whose state is missing (no session
// record, no map, no player unit) does only the part it can; requests
// without a connection are dropped.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvanor::client_core::events::zone {

// The packet version from which the map entry takes the selected
// character's sex instead of the session's.
inline constexpr std::uint32_t kCharacterSexFrom = 20141016;

// The in-game windows whose textures the map entry preloads, in order.
inline constexpr std::array<std::string_view, 51> kPreloadOrder = {
    "chat window",
    "system menu",
    "inventory",
    "cart",
    "storage",
    "storage password",
    "trade",
    "mailbox",
    "read mail",
    "cart select",
    "equipment",
    "NPC dialog",
    "warp list",
    "item list selection",
    "make item",
    "vending shop",
    "vending setup",
    "my shop",
    "NPC shop",
    "chat-room board",
    "chat room creation",
    "chat room members",
    "emotions",
    "shortcut list",
    "quest",
    "quest detail",
    "item information",
    "book",
    "monster information",
    "sound options",
    "graphic options",
    "hotkey configuration",
    "item pickup notification",
    "skill tree",
    "hotkey bar",
    "basic information",
    "minimap",
    "world map",
    "status",
    "level-up notification",
    "party and friends",
    "party helper",
    "guild",
    "emblem picker",
    "homunculus",
    "mercenary",
    "pet",
    "mercenary skills",
    "homunculus skills",
    "companion AI configuration",
    "confirmation dialog",
};
// Preloaded after the list: the shared textures of the drop-quantity (and
// every other amount prompt) and card-insert dialogs, each setting its flag
// in the window set, and the vending sign's.
inline constexpr std::string_view kDropQuantityDialog = "drop-quantity dialog";
inline constexpr std::string_view kCardInsertDialog = "card-insert dialog";
inline constexpr std::string_view kVendingBoard = "vending board";

// The map name without a final ".gat" (exactly those four bytes).
[[nodiscard]] std::string strip_gat(std::string_view name);
// The pushcart type of the lowest cart bit set (0x8, 0x80, 0x100, 0x200,
// 0x400 give 1 to 5); 0 without one.
[[nodiscard]] std::uint8_t lowest_cart_type(std::uint32_t option);

void on_zone_server_assigned(App& app, EventLoop& loop, ev::ZoneServerAssigned& p);
void on_zone_server_changed(App& app, EventLoop& loop, ev::ZoneServerChanged& p);
void on_map_entered(App& app, EventLoop& loop, ev::ZoneEntered& p);
void on_zone_entry_refused(App& app, EventLoop& loop, ev::ZoneEntryRefused& p);
void on_map_changed(App& app, EventLoop& loop, ev::MapChanged& p);
void on_map_property(App& app, EventLoop& loop, ev::MapPropertyReceived& p);
void on_server_time(App& app, EventLoop& loop, ev::ServerTimeReceived& p);
void on_disconnected(App& app, EventLoop& loop, ev::Disconnected& p);
void on_own_move(App& app, EventLoop& loop, ev::OwnMoveAccepted& p);
void on_restart(App& app, EventLoop& loop);
// Back to character select, as an accepted return does: the settings saved,
// the map and the session left, the character server entered again.
void back_to_character_select(App& app);
// Out of the program, as an allowed quit does: the settings saved, the
// connection ended.
void leave_the_game(App& app, EventLoop& loop);
void on_quit_answer(App& app, EventLoop& loop, ev::QuitAnswered& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::ZoneServerAssigned, on_zone_server_assigned>(),
    arm<ev::ZoneServerChanged, on_zone_server_changed>(),
    arm<ev::ZoneEntered, on_map_entered>(),
    arm<ev::ZoneEntryRefused, on_zone_entry_refused>(),
    arm<ev::MapChanged, on_map_changed>(),
    arm<ev::MapPropertyReceived, on_map_property>(),
    arm<ev::ServerTimeReceived, on_server_time>(),
    arm<ev::Disconnected, on_disconnected>(),
    arm<ev::OwnMoveAccepted, on_own_move>(),
    arm<ev::GameEventKind::RestartAccepted, on_restart>(),
    arm<ev::QuitAnswered, on_quit_answer>(),
};

}  // namespace kelvanor::client_core::events::zone
