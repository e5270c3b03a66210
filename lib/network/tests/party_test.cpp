#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::party_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;
constexpr char32_t kFullName[] = U"abcdefghijklmnopqrstuvwx";

using Hp = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;

std::vector<Hp> both_hp(const Events& events) {
  std::vector<Hp> out;
  if (events.size() != 2) {
    ADD_FAILURE() << events.size() << " events";
    return out;
  }
  const auto* unit = events[0].get_if<ev::UnitHpChanged>();
  const auto* member = events[1].get_if<ev::PartyMemberHpChanged>();
  if (!unit || !member) {
    ADD_FAILURE() << "not the unit's HP then the member's";
    return out;
  }
  out.emplace_back(unit->aid, unit->hp, unit->max_hp);
  out.emplace_back(member->aid, member->hp, member->max_hp);
  return out;
}

TEST(PartyTranslation, HpGoesToTheUnitThenTheMember) {
  pk::PacketZcNotifyHpToGroupm narrow;
  narrow.aid = 5;
  narrow.hp = -1;
  narrow.maxhp = 500;
  EXPECT_EQ(both_hp(translate(narrow, kPacketVer)), (std::vector<Hp>{{5, -1, 500}, {5, -1, 500}}));
  pk::PacketZcNotifyHpToGroupmR2 wide;
  wide.aid = 6;
  wide.hp = 70000;
  wide.maxhp = 90000;
  EXPECT_EQ(both_hp(translate(wide, kPacketVer)),
            (std::vector<Hp>{{6, 70000, 90000}, {6, 70000, 90000}}));
}

pk::GroupmemberInfo member(std::uint32_t aid, std::u32string_view name, std::uint8_t role,
                           std::uint8_t state) {
  pk::GroupmemberInfo r;
  r.aid = aid;
  r.character_name = chars<24>(name);
  r.map_name = chars<16>(U"prontera.gat");
  r.role = role;
  r.state = state;
  return r;
}

TEST(PartyTranslation, MemberListKeepsOrderAndFlags) {
  pk::PacketZcGroupList m;
  m.group_name = chars<24>(U"Grupo");
  m.group_info = {member(1, U"Ana", 0, 1), member(2, kFullName, 1, 0), member(3, U"Caio", 1, 1)};
  const auto list = one<ev::PartyListReceived>(m, kPacketVer);
  EXPECT_EQ(list.party_name, "Grupo");
  std::vector<std::tuple<std::string, std::string, std::uint32_t, bool, bool>> got;
  for (const auto& r : list.members)
    got.emplace_back(r.name, r.map_name, r.account_id, r.is_leader, r.online);
  EXPECT_EQ(got, (decltype(got){{"Ana", "prontera.gat", 1, true, false},
                                {"abcdefghijklmnopqrstuvwx", "prontera.gat", 2, false, true},
                                {"Caio", "prontera.gat", 3, false, false}}));

  m.group_info.clear();
  EXPECT_TRUE(one<ev::PartyListReceived>(m, kPacketVer).members.empty());
}

TEST(PartyTranslation, AddedMembersOfBothForms) {
  pk::PacketZcAddMemberToGroup first;
  first.aid = 9;
  first.role = 0;
  first.state = 1;
  first.x_pos = -2;
  first.y_pos = 40;
  first.character_name = chars<24>(kFullName);
  first.map_name = chars<16>(U"geffen.gat");
  pk::PacketZcAddMemberToGroup2 second;
  second.aid = 9;
  second.role = 1;
  second.state = 0;
  second.x_pos = 3;
  second.character_name = chars<24>(U"Bo");
  const auto a = one<ev::PartyMemberAdded>(first, kPacketVer);
  const auto b = one<ev::PartyMemberAdded>(second, kPacketVer);
  EXPECT_EQ((std::tuple{a.name, a.map_name, a.aid, a.x, a.y, a.leader, a.online}),
            (std::tuple{std::string("abcdefghijklmnopqrstuvwx"), std::string("geffen.gat"), 9u,
                        65534, 40, true, false}));
  EXPECT_EQ((std::tuple{b.name, b.x, b.leader, b.online}),
            (std::tuple{std::string("Bo"), 3, false, true}));
}

TEST(PartyTranslation, InvitationsAndAnswers) {
  pk::PacketZcPartyJoinReqAck wide;
  wide.character_name = chars<24>(U"Ana");
  wide.answer = 258;
  const auto a = one<ev::PartyInviteAnswered>(wide, kPacketVer);
  EXPECT_EQ((std::tuple{a.name, a.answer}), (std::tuple{std::string("Ana"), 2}));
  pk::PacketZcAckReqJoinGroup narrow;
  narrow.character_name = chars<24>(U"Bo");
  narrow.answer = 1;
  EXPECT_EQ(one<ev::PartyInviteAnswered>(narrow, kPacketVer).answer, 1);

  pk::PacketZcPartyJoinReq invite;
  invite.grid = 77;
  invite.group_name = chars<24>(U"Grupo");
  pk::PacketZcReqJoinGroup old_invite;
  old_invite.grid = 77;
  old_invite.group_name = chars<24>(U"Grupo");
  for (const auto& got : {one<ev::PartyInviteReceived>(invite, kPacketVer),
                          one<ev::PartyInviteReceived>(old_invite, kPacketVer)})
    EXPECT_EQ((std::tuple{got.party_name, got.grid}), (std::tuple{std::string("Grupo"), 77u}));
}

TEST(PartyTranslation, PositionsLeavingAndOptions) {
  pk::PacketZcNotifyPositionToGroupm moved;
  moved.aid = 4;
  moved.x_pos = -2;
  moved.y_pos = 10;
  const auto at = one<ev::PartyMemberMoved>(moved, kPacketVer);
  EXPECT_EQ((std::tuple{at.aid, at.x, at.y}), (std::tuple{4u, 65534, 10}));

  pk::PacketZcDeleteMemberFromGroup left;
  left.aid = 4;
  left.character_name = chars<24>(U"Ana");
  left.result = 1;
  const auto gone = one<ev::PartyMemberRemoved>(left, kPacketVer);
  EXPECT_EQ((std::tuple{gone.name, gone.aid, gone.result}),
            (std::tuple{std::string("Ana"), 4u, 1}));

  pk::PacketZcReqGroupinfoChangeV2 options;
  options.exp_option = 1;
  options.item_pickup_rule = 0;
  options.item_division_rule = 1;
  const auto set = one<ev::PartyOptionsChanged>(options, kPacketVer);
  EXPECT_EQ((std::tuple{set.exp_option, set.item_pickup_rule, set.item_division_rule}),
            (std::tuple{1u, 0, 1}));
}

}  // namespace
}  // namespace kelvanor::network::handler::party_test
