#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>

#include "game/window_place.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/item.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 16> kStorageWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_a.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_b.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_01.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_02.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_03.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> StorageWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kStorageWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

void StorageWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/tab_itm_01.bmp", tab_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/btn_close.bmp", close_size);
}

std::vector<events::GameEvent> StorageWindow::build(ui_core::UiFrame& frame,
                                                    const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

namespace {

// How many inventory entries leave no room for an item that joins no stack.
constexpr std::size_t kInventoryLimit = 100;

const ::kelvanor::game::Item* find_item(const std::vector<::kelvanor::game::Item>& items,
                                        std::int16_t index) {
  const auto it = std::ranges::find(items, index, &::kelvanor::game::Item::index);
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

std::vector<::kelvanor::game::event::GameEvent> StorageWindow::begin_deposit_body(
    const ::kelvanor::game::Character& character, std::int16_t index) {
  namespace event = ::kelvanor::game::event;
  std::vector<event::GameEvent> events;
  const auto* item = character.inventory.get_item(index);
  if (item == nullptr || item->amount < 1) return events;
  if (item->amount == 1) {
    events.push_back(event::GameEvent::make(event::MoveItemToStorage{index, 1}));
  } else {
    amount_prompt = StorageAmountPrompt{1, index, item->amount, item->name};
  }
  return events;
}

std::vector<::kelvanor::game::event::GameEvent> StorageWindow::begin_withdraw(
    const ::kelvanor::game::Character& character, std::int16_t index) {
  namespace event = ::kelvanor::game::event;
  std::vector<event::GameEvent> events;
  const auto* item = find_item(character.storage.items, index);
  if (item == nullptr) return events;
  const auto& carried = character.inventory.items;
  const bool joins_a_stack = std::ranges::any_of(carried, [&](const ::kelvanor::game::Item& held) {
    return held.item_id == item->item_id && ::kelvanor::game::item::is_stackable(held.item_type);
  });
  if (carried.size() >= kInventoryLimit && !joins_a_stack) {
    events.push_back(
        event::GameEvent::make(event::SystemMessage{"Cannot withdraw: inventory is full."}));
  } else if (item->amount < 2) {
    events.push_back(event::GameEvent::make(event::MoveItemFromStorage{index, 1}));
  } else {
    amount_prompt = StorageAmountPrompt{0, index, item->amount, item->name};
  }
  return events;
}

}  // namespace kelvanor::ui_component::game
