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

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>

#include <cstdint>
#include <string>

namespace kelvanor::client_core::events::storage {

// The wrong-password line: the attempts left of three, never below 0,
// counted in signed 16-bit as the server's count is.
[[nodiscard]] std::string wrong_password_message(std::int16_t error_count);

void on_cart_items_received(App& app, EventLoop& loop, const ev::CartItemsReceived& p);
void on_cart_equipment_received(App& app, EventLoop& loop, const ev::CartEquipmentReceived& p);
void on_cart_item_added(App& app, EventLoop& loop, const ev::CartItemAdded& p);
void on_cart_item_removed(App& app, EventLoop& loop, const ev::CartItemRemoved& p);
void on_cart_counts_received(App& app, EventLoop& loop, const ev::CartCountsReceived& p);
void on_cart_removed(App& app, EventLoop& loop);
void on_storage_items_received(App& app, EventLoop& loop, const ev::StorageItemsReceived& p);
void on_storage_equipment_received(App& app, EventLoop& loop,
                                   const ev::StorageEquipmentReceived& p);
void on_storage_counts_received(App& app, EventLoop& loop, const ev::StorageCountsReceived& p);
void on_storage_item_added(App& app, EventLoop& loop, const ev::StorageItemAdded& p);
void on_storage_item_removed(App& app, EventLoop& loop, const ev::StorageItemRemoved& p);
void on_storage_closed(App& app, EventLoop& loop);
void on_storage_password_requested(App& app, EventLoop& loop,
                                   const ev::StoragePasswordRequested& p);
void on_storage_password_result(App& app, EventLoop& loop, const ev::StoragePasswordResult& p);
void on_storage_password_answer(App& app, EventLoop& loop, const ev::BeginStoragePasswordSetup& p);
void on_storage_password_submitted(App& app, EventLoop& loop, ev::SubmitStoragePassword& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::CartItemsReceived, on_cart_items_received>(),
    arm<ev::CartEquipmentReceived, on_cart_equipment_received>(),
    arm<ev::CartItemAdded, on_cart_item_added>(),
    arm<ev::CartItemRemoved, on_cart_item_removed>(),
    arm<ev::CartCountsReceived, on_cart_counts_received>(),
    arm<ev::GameEventKind::CartRemoved, on_cart_removed>(),
    arm<ev::StorageItemsReceived, on_storage_items_received>(),
    arm<ev::StorageEquipmentReceived, on_storage_equipment_received>(),
    arm<ev::StorageCountsReceived, on_storage_counts_received>(),
    arm<ev::StorageItemAdded, on_storage_item_added>(),
    arm<ev::StorageItemRemoved, on_storage_item_removed>(),
    arm<ev::GameEventKind::StorageClosed, on_storage_closed>(),
    arm<ev::StoragePasswordRequested, on_storage_password_requested>(),
    arm<ev::StoragePasswordResult, on_storage_password_result>(),
    arm<ev::BeginStoragePasswordSetup, on_storage_password_answer>(),
    arm<ev::SubmitStoragePassword, on_storage_password_submitted>(),
};

}  // namespace kelvanor::client_core::events::storage
