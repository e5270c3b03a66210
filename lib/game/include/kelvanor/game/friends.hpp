// The player's friend list with the friends' online states. A friend is
// identified by the pair of account id and character id.
//
// Owns: `FriendList`. Main thread (the event handling keeps it in step with
// the server; the friends window reads it).
// Failure: none; an operation on a pair the list does not hold changes
// nothing; a new friend past `FriendList::kMaxFriends` is not listed (one
// warning for the list's lifetime).
#pragma once

#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/packets/lengths/friend_family.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::game::friends {

// The list's entry is the record the friend-list events carry.
using Friend = event::FriendData;

struct FriendRows {
  using Row = Friend;
  using Key = std::uint64_t;
  // As many friends as one full friend list message carries, so that the
  // server's own list always fits; only a server adding ever new friends
  // unasked goes past it.
  static constexpr std::size_t kBound =
      packets::most_records(packets::lengths::PacketZcFriendsList, packets::lengths::FRIEND);
  [[nodiscard]] static Key key(std::uint32_t account_id, std::uint32_t char_id) {
    return (static_cast<Key>(account_id) << 32U) | char_id;
  }
  [[nodiscard]] static Key key_of(const Friend& f) { return key(f.account_id, f.char_id); }
  static void warn_full(const Friend& refused);
};

class FriendList {
 public:
  static constexpr std::size_t kMaxFriends = FriendRows::kBound;

  // The friends in order, read as the list they are (a reference stays
  // true through later changes).
  [[nodiscard]] const KeyedList<FriendRows>& friends() const { return friends_; }

  // Replaces the whole list (its first kMaxFriends).
  void set_all(std::vector<Friend> list) { friends_.assign(std::move(list)); }
  // Replaces the friend with the same pair whole; otherwise appends it,
  // unless the list holds kMaxFriends. Whether the friend is listed.
  bool upsert(Friend entry) { return friends_.upsert(std::move(entry)); }
  // Removes every friend with that pair.
  void remove(std::uint32_t account_id, std::uint32_t char_id) {
    friends_.remove(FriendRows::key(account_id, char_id));
  }
  // Sets the online state of the first friend with that pair.
  void set_state(std::uint32_t account_id, std::uint32_t char_id, bool online) {
    friends_.update(FriendRows::key(account_id, char_id),
                    [online](Friend& f) { f.online = online; });
  }
  [[nodiscard]] bool contains(std::uint32_t account_id, std::uint32_t char_id) const {
    return friends_.contains(FriendRows::key(account_id, char_id));
  }
  // The place of the first friend with that pair (a walk of the list).
  [[nodiscard]] std::optional<std::size_t> index_of(std::uint32_t account_id,
                                                    std::uint32_t char_id) const {
    return friends_.index_of(FriendRows::key(account_id, char_id));
  }
  void clear() { friends_.clear(); }

 private:
  KeyedList<FriendRows> friends_;
};

}  // namespace kelvanor::game::friends
