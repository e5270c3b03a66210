// A direct trade between the player and one other character: the partner,
// the items and zeny each side puts up, and the locks.
//
// Owns: `TradeData`. Threads: main thread.
// Failure: none; an eleventh item on either side is dropped silently.
#pragma once

#include <kelvanor/game/item.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::game {

// The player's offer waiting for the server's confirmation.
struct PendingTradeOffer {
  bool active = false;
  std::int16_t index = 0;  // inventory index of the offered item
  std::int32_t amount = 0;

  friend bool operator==(const PendingTradeOffer&, const PendingTradeOffer&) = default;
};

struct TradeData {
  static constexpr std::size_t kMaxItems = 10;

  std::string partner_name;
  std::vector<Item> my_items;
  std::vector<Item> partner_items;
  std::uint64_t my_zeny = 0;
  std::uint64_t partner_zeny = 0;
  PendingTradeOffer pending_offer;
  std::uint32_t partner_id = 0;
  // The partner's character where what opened the trade named it, else 0:
  // a later trade question of the partner's is told by it.
  std::uint32_t partner_character_id = 0;
  std::array<std::uint16_t, 2> partner_values{};
  bool active = false;
  bool my_locked = false;
  bool partner_locked = false;

  void begin(std::string partner_name, std::uint32_t partner_id, std::uint16_t first_value,
             std::uint16_t second_value);
  void reset();
  void add_my_item(Item item);
  void add_other_item(Item item);
  [[nodiscard]] bool has_my_index(std::int16_t index) const;
};

}  // namespace kelvanor::game
