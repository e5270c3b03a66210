// The merchant's pushcart and the account storage kept in step with the
// zone server: item lists, items added and removed, the capacity counters,
// the cart taken away, the storage opening and closing, and the storage
// password exchange (the server's question, the result of an entry, the
// player's answer and the password the window confirms).
//
// Threads: main thread. Failure: none; unknown indexes change nothing; the
// password request is dropped without a connection. The passwords are never
// logged and are wiped once their request is built.
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>
#include <string>

namespace kelvanor::client_core::events::storage {

// The wrong-password line: the attempts left of three, never below 0,
// counted in signed 16-bit as the server's count is.
[[nodiscard]] std::string wrong_password_message(std::int16_t error_count);

void on_cart_items_received(App& app, EventLoop& loop, GameEvent& event);
void on_cart_equipment_received(App& app, EventLoop& loop, GameEvent& event);
void on_cart_item_added(App& app, EventLoop& loop, GameEvent& event);
void on_cart_item_removed(App& app, EventLoop& loop, GameEvent& event);
void on_cart_counts_received(App& app, EventLoop& loop, GameEvent& event);
void on_cart_removed(App& app, EventLoop& loop, GameEvent& event);
void on_storage_items_received(App& app, EventLoop& loop, GameEvent& event);
void on_storage_equipment_received(App& app, EventLoop& loop, GameEvent& event);
void on_storage_counts_received(App& app, EventLoop& loop, GameEvent& event);
void on_storage_item_added(App& app, EventLoop& loop, GameEvent& event);
void on_storage_item_removed(App& app, EventLoop& loop, GameEvent& event);
void on_storage_closed(App& app, EventLoop& loop, GameEvent& event);
void on_storage_password_requested(App& app, EventLoop& loop, GameEvent& event);
void on_storage_password_result(App& app, EventLoop& loop, GameEvent& event);
void on_storage_password_answer(App& app, EventLoop& loop, GameEvent& event);
void on_storage_password_submitted(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {146, on_cart_items_received},
    {147, on_cart_equipment_received},
    {148, on_cart_item_added},
    {149, on_cart_item_removed},
    {150, on_cart_counts_received},
    {151, on_cart_removed},
    {152, on_storage_items_received},
    {153, on_storage_equipment_received},
    {154, on_storage_counts_received},
    {155, on_storage_item_added},
    {156, on_storage_item_removed},
    {157, on_storage_closed},
    {158, on_storage_password_requested},
    {159, on_storage_password_result},
    {160, on_storage_password_answer},
    {161, on_storage_password_submitted},
};

}  // namespace kelvanor::client_core::events::storage
