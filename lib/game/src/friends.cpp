#include <kelvanor/game/friends.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::friends {
namespace {

auto same_pair(std::uint32_t account_id, std::uint32_t char_id) {
  return [=](const Friend& f) { return f.account_id == account_id && f.char_id == char_id; };
}

}  // namespace

void FriendList::upsert(Friend entry) {
  if (auto index = index_of(entry.account_id, entry.char_id)) {
    friends[*index] = std::move(entry);
  } else {
    friends.push_back(std::move(entry));
  }
}

void FriendList::remove(std::uint32_t account_id, std::uint32_t char_id) {
  std::erase_if(friends, same_pair(account_id, char_id));
}

void FriendList::set_state(std::uint32_t account_id, std::uint32_t char_id, bool online) {
  if (auto index = index_of(account_id, char_id)) friends[*index].online = online;
}

std::optional<std::size_t> FriendList::index_of(std::uint32_t account_id,
                                                std::uint32_t char_id) const {
  auto it = std::find_if(friends.begin(), friends.end(), same_pair(account_id, char_id));
  if (it == friends.end()) return std::nullopt;
  return static_cast<std::size_t>(it - friends.begin());
}

}  // namespace kelvanor::game::friends
