// The player's party: its members with their hit points and map positions,
// in the order they were first reported, and the party's three options.
//
// Owns: `Party`, `PartyMember`. Main thread (the event handling keeps it in
// step with the server; the party window reads it).
// Failure: none; an operation on an account id the party does not hold
// changes nothing; a new member past `Party::kMaxMembers` is not kept (one
// warning for the party's lifetime).
#pragma once

#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/packets/lengths/party.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::game::party {

struct PartyMember {
  std::string name{};
  std::string map_name{};
  std::optional<std::int32_t> hp{};  // none until reported
  std::optional<std::int32_t> max_hp{};
  std::uint32_t account_id = 0;  // the key
  std::uint16_t x = 0;           // map cell, valid while has_position
  std::uint16_t y = 0;
  std::uint8_t leader = 0;  // 1 marks the party leader
  std::uint8_t status = 0;  // 1 online, 0 offline
  bool has_position = false;
};

struct PartyRows {
  using Row = PartyMember;
  using Key = std::uint32_t;
  // As many members as one full party list message carries, so that the
  // server's own list always fits.
  static constexpr std::size_t kBound =
      packets::most_records(packets::lengths::PacketZcGroupList, packets::lengths::GroupmemberInfo);
  [[nodiscard]] static Key key_of(const PartyMember& member) { return member.account_id; }
  static void warn_full(const PartyMember& refused);
};

class Party {
 public:
  static constexpr std::size_t kMaxMembers = PartyRows::kBound;

  Party() = default;
  explicit Party(std::string party_name) : name(std::move(party_name)) {}

  std::string name;
  // Found by account id; changed only through the operations below.
  KeyedList<PartyRows> members;
  // 0 when the party is created; carried over when a new list replaces it.
  std::uint8_t exp_option = 0;
  std::uint8_t item_pickup_rule = 0;
  std::uint8_t item_division_rule = 0;

  // Replaces the member with the same account id, keeping the hit points
  // the new record does not carry; otherwise appends it (within the bound).
  void upsert_member(PartyMember member);
  // Removes every member with that account id.
  void remove_member(std::uint32_t account_id) { members.remove(account_id); }
  // The member with that account id, or none.
  [[nodiscard]] const PartyMember* member(std::uint32_t account_id) const {
    return members.find(account_id);
  }
  void set_hp(std::uint32_t account_id, std::int32_t hp, std::int32_t max_hp);
  void set_position(std::uint32_t account_id, std::uint16_t x, std::uint16_t y);
  void clear_position_of(std::uint32_t account_id);
  // The account id of the first member whose `leader` is 1.
  [[nodiscard]] std::optional<std::uint32_t> leader_aid() const;
};

}  // namespace kelvanor::game::party
