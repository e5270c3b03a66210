// The one record of an owned or listed item: what the character carries,
// pushes in its cart or keeps in storage, and what shops, mail and the item
// information window show.
//
// Plain values: built and read on the main thread; an item inside an event
// moves with it. Nothing here fails.
#pragma once

#include <kelvanor/models/enums/item.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::game {

struct Item {
  // Display name as resolved when the item was built (identified or not).
  std::string name;
  // Sprite and icon name; none when the resource table has no entry.
  std::optional<std::string> resource_name;
  // The four card slots, 0 = empty; produced items carry their producer here.
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;  // the server's item index, the key of every container
  std::uint16_t item_id = 0;
  std::int16_t amount = 0;       // 16-bit arithmetic that wraps
  std::uint16_t location = 0;    // equip location bits the item can occupy
  std::uint16_t wear_state = 0;  // location bits it occupies now; 0 = not equipped
  bool identified = false;
  bool damaged = false;
  models::enums::ItemType item_type{models::enums::ItemType::Healing};
  std::uint8_t refine = 0;
};

}  // namespace kelvanor::game
