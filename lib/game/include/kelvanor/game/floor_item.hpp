// An item lying on the ground of the current map: its label and its blink.
//
// Owns: `FloorItem`. Threads: main thread.
// Failure: none; without the message table an item has no label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::game::data_table {
struct MsgStringTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game {

struct FloorItem {
  std::uint32_t object_id = 0;
  std::uint16_t item_id = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::string name;  // the resolved item name
  // The item's sprite name; none when the resource table has no entry.
  std::optional<std::string> resource_name;
  std::int16_t amount = 0;
  float drop_time = 0;  // client seconds at which it appeared
  // The ground height under the item when it appeared. The drop animation:
  // while `falling` is set the item rises from this height and falls back
  // onto the ground (the world's y grows downward).
  float drop_start_height = 0;
  std::uint8_t falling = 0;
  // The position inside the cell, in sixteenths of a cell.
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
  bool identified = false;

  // Message 183 with the name and the amount; none without the table.
  [[nodiscard]] std::optional<std::string> label(const data_table::MsgStringTable* messages) const;
  // True for two 24 ms steps of every 92 since the drop.
  [[nodiscard]] bool blink_active(float now) const;
};

}  // namespace kelvanor::game
