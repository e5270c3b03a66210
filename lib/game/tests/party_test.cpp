#include <kelvanor/game/party.hpp>

#include <gtest/gtest.h>

namespace party_test {
namespace {

using kelvanor::game::party::Party;
using kelvanor::game::party::PartyMember;

PartyMember member(std::string name, std::uint32_t aid, std::uint8_t leader = 0) {
  PartyMember m;
  m.name = std::move(name);
  m.map_name = "prontera";
  m.account_id = aid;
  m.leader = leader;
  return m;
}

TEST(Party, NewPartyIsEmpty) {
  const Party party("Wanderers");
  EXPECT_EQ(party.name, "Wanderers");
  EXPECT_TRUE(party.members.empty());
  EXPECT_EQ(party.exp_option, 0);
  EXPECT_EQ(party.item_pickup_rule, 0);
  EXPECT_EQ(party.item_division_rule, 0);
  EXPECT_EQ(party.leader_aid(), std::nullopt);
}

TEST(Party, RefreshWithoutHitPointsKeepsTheKnownOnes) {
  Party party("Wanderers");
  party.upsert_member(member("Aster", 1, 1));
  party.upsert_member(member("Brin", 2));
  party.set_hp(1, 80, 120);
  party.set_position(1, 10, 20);

  PartyMember refreshed = member("Aster", 1, 1);
  refreshed.map_name = "geffen";
  refreshed.status = 1;
  party.upsert_member(refreshed);

  ASSERT_EQ(party.members.size(), 2u);
  const PartyMember& aster = party.members[0];
  EXPECT_EQ(aster.map_name, "geffen");
  EXPECT_EQ(aster.status, 1);
  EXPECT_EQ(aster.hp, 80);
  EXPECT_EQ(aster.max_hp, 120);
  EXPECT_FALSE(aster.has_position);  // the rest is replaced

  refreshed.hp = 5;  // a record that carries hit points replaces them
  party.upsert_member(refreshed);
  EXPECT_EQ(party.members[0].hp, 5);
  EXPECT_EQ(party.members[0].max_hp, 120);
}

TEST(Party, OperationsByAccountId) {
  Party party("Wanderers");
  party.upsert_member(member("Aster", 1));
  party.upsert_member(member("Brin", 2, 1));
  EXPECT_EQ(party.leader_aid(), 2u);

  party.set_position(2, 7, 8);
  ASSERT_NE(party.member(2), nullptr);
  EXPECT_TRUE(party.member(2)->has_position);
  EXPECT_EQ(party.member(2)->x, 7);
  party.clear_position_of(2);
  EXPECT_FALSE(party.member(2)->has_position);

  party.set_hp(9, 1, 1);  // unknown ids change nothing
  party.set_position(9, 1, 1);
  EXPECT_EQ(party.member(9), nullptr);

  party.remove_member(2);
  ASSERT_EQ(party.members.size(), 1u);
  EXPECT_EQ(party.members[0].name, "Aster");
  EXPECT_EQ(party.leader_aid(), std::nullopt);
}

}  // namespace
}  // namespace party_test
