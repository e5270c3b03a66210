// The items of a list by their item id, each id's items in the list's
// order, so that the first item of an id is found at once whatever the
// server put before it, and taking any item away costs a constant.
//
// Each item holds the place it took in the list, a number that grows along
// the list and stays while the item does. The items of an id that came at
// the end of the list form a chain in their order, each item naming the
// next and the one before; an item that took the place of another item
// (another item under a held index) lands inside its new id's items, and
// is kept in an ordered set of those of its id that came so. The first of
// an id is the earlier of its chain's first and its set's first.
//
// Owns: `ItemIdIndex`. Threads: not synchronised; its owner's thread.
// Failure: none; an index not held changes nothing.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace kelvanor::game {

class ItemIdIndex {
 public:
  // The index of the first item with `item_id`; none when none is held.
  // Read every frame for each item hotkey: the common case inline.
  [[nodiscard]] std::optional<std::int16_t> first(std::uint16_t item_id) const {
    const Head* head = heads_.find(item_id);
    if (head == nullptr) return std::nullopt;
    // Most often every item of the id came at the end: the chain's first.
    if (head->landed != 0) return first_with_landed(item_id, *head);
    if (head->first == kNone) return std::nullopt;
    return static_cast<std::int16_t>(head->first);
  }
  // The item at `index`, with `item_id`, came at the end of the list. An
  // index held already is not a second item (the list finds its first).
  void added(std::int16_t index, std::uint16_t item_id);
  // The item at `index` went.
  void removed(std::int16_t index);
  // The item at `index` now has `item_id`, in the same place.
  void changed(std::int16_t index, std::uint16_t item_id);
  void clear();

 private:
  static constexpr std::uint32_t kNone = 0xFFFF'FFFF;
  struct Placed {
    std::uint64_t order = 0;
    // The codes of the items before and after it in its chain.
    std::uint32_t before = kNone;
    std::uint32_t after = kNone;
    std::uint16_t item_id = 0;
    bool held = false;
    // In the set of its id rather than its chain.
    bool landed = false;
  };
  struct Head {
    std::uint32_t first = kNone;
    std::uint32_t last = kNone;
    std::uint32_t landed = 0;
  };
  using Landed = std::set<std::pair<std::uint64_t, std::int16_t>>;

  // The first of an id some of whose items took another's place.
  [[nodiscard]] std::int16_t first_with_landed(std::uint16_t item_id, const Head& head) const;

  // By the item's index.
  keyed_list_detail::PagedTable<Placed> placed_;
  // By item id.
  keyed_list_detail::PagedTable<Head> heads_;
  common::ServerKeyedMap<std::uint16_t, Landed> landed_;
  std::uint64_t next_order_ = 0;
};

}  // namespace kelvanor::game
