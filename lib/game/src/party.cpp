#include <kelvanor/game/party.hpp>

#include <algorithm>

namespace kelvanor::game::party {

void Party::upsert_member(PartyMember member) {
  PartyMember* known = member_mut(member.account_id);
  if (known == nullptr) {
    members.push_back(std::move(member));
    return;
  }
  if (!member.hp) member.hp = known->hp;
  if (!member.max_hp) member.max_hp = known->max_hp;
  *known = std::move(member);
}

void Party::remove_member(std::uint32_t account_id) {
  std::erase_if(members, [&](const PartyMember& m) { return m.account_id == account_id; });
}

PartyMember* Party::member_mut(std::uint32_t account_id) {
  auto it = std::find_if(members.begin(), members.end(),
                         [&](const PartyMember& m) { return m.account_id == account_id; });
  return it == members.end() ? nullptr : &*it;
}

void Party::set_hp(std::uint32_t account_id, std::int32_t hp, std::int32_t max_hp) {
  if (PartyMember* member = member_mut(account_id)) {
    member->hp = hp;
    member->max_hp = max_hp;
  }
}

void Party::set_position(std::uint32_t account_id, std::uint16_t x, std::uint16_t y) {
  if (PartyMember* member = member_mut(account_id)) {
    member->x = x;
    member->y = y;
    member->has_position = true;
  }
}

void Party::clear_position_of(std::uint32_t account_id) {
  if (PartyMember* member = member_mut(account_id)) member->has_position = false;
}

std::optional<std::uint32_t> Party::leader_aid() const {
  auto it = std::find_if(members.begin(), members.end(),
                         [](const PartyMember& m) { return m.leader == 1; });
  if (it == members.end()) return std::nullopt;
  return it->account_id;
}

}  // namespace kelvanor::game::party
