// The player's friend list with the friends' online states. A friend is
// identified by the pair of account id and character id.
//
// Owns: `FriendList`. Main thread (the event handling keeps it in step with
// the server; the friends window reads it).
// Failure: none; an operation on a pair the list does not hold changes nothing.
#pragma once

#include <kelvanor/game/event_records.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::game::friends {

// The list's entry is the record the friend-list events carry.
using Friend = event::FriendData;

class FriendList {
 public:
  std::vector<Friend> friends;

  void set_all(std::vector<Friend> list) { friends = std::move(list); }
  // Replaces the friend with the same pair whole; otherwise appends it.
  void upsert(Friend entry);
  // Removes every friend with that pair.
  void remove(std::uint32_t account_id, std::uint32_t char_id);
  // Sets the online state of the first friend with that pair.
  void set_state(std::uint32_t account_id, std::uint32_t char_id, bool online);
  [[nodiscard]] std::optional<std::size_t> index_of(std::uint32_t account_id,
                                                    std::uint32_t char_id) const;
};

}  // namespace kelvanor::game::friends
