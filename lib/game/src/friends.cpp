#include <kelvanor/common/log.hpp>
#include <kelvanor/game/friends.hpp>

namespace kelvanor::game::friends {

void FriendRows::warn_full(const Friend& refused) {
  // A server adding ever new friends unasked would otherwise take all
  // memory and, friend by friend, the frame's time.
  common::logger("kelvanor_game::friends")
      ->warn(
          "{} friends in the list: {} (account {}, character {}) and any further new friend "
          "are not listed",
          kBound, refused.name, refused.account_id, refused.char_id);
}

}  // namespace kelvanor::game::friends
