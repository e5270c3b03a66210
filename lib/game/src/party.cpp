#include <kelvanor/common/log.hpp>
#include <kelvanor/game/party.hpp>

#include <algorithm>

namespace kelvanor::game::party {

void PartyRows::warn_full(const PartyMember& refused) {
  // A server adding ever new members would otherwise take all memory.
  common::logger("kelvanor_game::party")
      ->warn("{} party members: {} (account {}) and any further new member are not kept", kBound,
             refused.name, refused.account_id);
}

void Party::upsert_member(PartyMember member) {
  const bool held = members.update(member.account_id, [&member](PartyMember& known) {
    if (!member.hp) member.hp = known.hp;
    if (!member.max_hp) member.max_hp = known.max_hp;
    known = std::move(member);
  });
  if (!held) members.append(std::move(member));
}

void Party::set_hp(std::uint32_t account_id, std::int32_t hp, std::int32_t max_hp) {
  members.update(account_id, [&](PartyMember& member) {
    member.hp = hp;
    member.max_hp = max_hp;
  });
}

void Party::set_position(std::uint32_t account_id, std::uint16_t x, std::uint16_t y) {
  members.update(account_id, [&](PartyMember& member) {
    member.x = x;
    member.y = y;
    member.has_position = true;
  });
}

void Party::clear_position_of(std::uint32_t account_id) {
  members.update(account_id, [](PartyMember& member) { member.has_position = false; });
}

std::optional<std::uint32_t> Party::leader_aid() const {
  auto it = std::find_if(members.begin(), members.end(),
                         [](const PartyMember& m) { return m.leader == 1; });
  if (it == members.end()) return std::nullopt;
  return it->account_id;
}

}  // namespace kelvanor::game::party
