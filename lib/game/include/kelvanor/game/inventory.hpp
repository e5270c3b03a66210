// The rows of the server's item lists, one shape per kind of list whatever
// message form carried it: stackable items and equipment.
//
// Plain values: built on the network thread, moved with their event, read on
// the main thread. Nothing here fails.
#pragma once

#include <array>
#include <cstdint>

namespace kelvanor::game {

// One stackable item of an inventory, cart or storage list.
struct NormalItemData {
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;
  std::uint16_t item_id = 0;
  std::int16_t amount = 0;     // the message's count
  std::uint16_t location = 0;  // the message's wear state
  std::uint8_t item_type = 0;  // the server's type number
  bool identified = false;
};

// One piece of equipment of an inventory, cart or storage list.
struct EquipmentItemData {
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;
  std::uint16_t item_id = 0;
  std::uint16_t location = 0;    // equip locations the item can occupy
  std::uint16_t wear_state = 0;  // equip locations it occupies now
  std::uint8_t item_type = 0;    // the server's type number
  std::uint8_t refine = 0;
  bool identified = false;
  bool damaged = false;
};

}  // namespace kelvanor::game
