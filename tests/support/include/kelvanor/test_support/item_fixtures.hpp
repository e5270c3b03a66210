// Small item records for the tests of the item windows, the kinds of the
// intents a window returned, and the stack an item move names. Test-only.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/item.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvanor::test_support {

// An identified item named "Item<index>" with the icon "icon<index>",
// fitting the equip locations `location` and worn on `worn`.
inline game::Item make_item(std::int16_t index, models::enums::ItemType type,
                            std::int16_t amount = 1, std::uint16_t location = 0,
                            std::uint16_t worn = 0) {
  game::Item out;
  out.name = "Item" + std::to_string(index);
  out.resource_name = "icon" + std::to_string(index);
  out.index = index;
  out.item_id = static_cast<std::uint16_t>(500 + index);
  out.amount = amount;
  out.item_type = type;
  out.location = location;
  out.wear_state = worn;
  out.identified = true;
  return out;
}

inline std::vector<game::event::GameEventKind> event_kinds(
    const std::vector<game::event::GameEvent>& events) {
  std::vector<game::event::GameEventKind> out;
  out.reserve(events.size());
  for (const auto& e : events) out.push_back(e.kind());
  return out;
}

// What a move between the inventory, the cart and storage asks for: the
// index in the container the items leave, and how many.
struct MovedStack {
  std::int16_t index = 0;
  std::int16_t count = 0;
  bool operator==(const MovedStack&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MovedStack& moved) {
  return out << moved.count << " from index " << moved.index;
}

// The stack of a move intent; none for any other event.
inline std::optional<MovedStack> moved_stack(const game::event::GameEvent& event) {
  namespace ev = game::event;
  if (const auto* p = event.get_if<ev::MoveItemToStorage>()) {
    return MovedStack{p->inventory_index, p->count};
  }
  if (const auto* p = event.get_if<ev::MoveItemFromStorage>()) {
    return MovedStack{p->storage_index, p->count};
  }
  if (const auto* p = event.get_if<ev::MoveItemToCart>()) {
    return MovedStack{p->inventory_index, p->count};
  }
  if (const auto* p = event.get_if<ev::MoveItemFromCart>())
    return MovedStack{p->cart_index, p->count};
  if (const auto* p = event.get_if<ev::MoveStorageItemToCart>()) {
    return MovedStack{p->storage_index, p->count};
  }
  if (const auto* p = event.get_if<ev::MoveCartItemToStorage>()) {
    return MovedStack{p->cart_index, p->count};
  }
  return std::nullopt;
}

}  // namespace kelvanor::test_support
