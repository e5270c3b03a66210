// Small item records for the tests of the item windows, and the kinds of
// the intents a window returned. Test-only.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/item.hpp>

#include <cstdint>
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

}  // namespace kelvanor::test_support
