#include <gtest/gtest.h>

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::guild_membership_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;

constexpr pk::PacketVer kPacketVer = 20120307;

auto relation_fields(const game::GuildRelation& r) {
  return std::tuple{r.name, r.relation, r.gdid};
}

TEST(GuildMembershipTranslation, AddedRelationEqualsAOneRecordList) {
  pk::RelatedGuild listed;
  listed.gdid = 42;
  listed.relation = 1;
  listed.guild_name = chars<24>(U"Aliados");
  pk::PacketZcMyguildBasicInfo list;
  list.related_guild_list = {listed};
  const auto relations = one<ev::GuildRelationsReceived>(list, kPacketVer).relations;
  ASSERT_EQ(relations.size(), 1u);

  pk::PacketZcAddRelatedGuild added;
  added.info.gdid = 42;
  added.info.relation = 1;
  added.info.guildname = chars<24>(U"Aliados");
  const auto one_added = one<ev::GuildRelationAdded>(added, kPacketVer).guild_relation;
  EXPECT_EQ(relation_fields(one_added), relation_fields(relations[0]));
  EXPECT_EQ(relation_fields(one_added), (std::tuple{std::string("Aliados"), 1, 42}));

  EXPECT_TRUE(one<ev::GuildRelationsReceived>(pk::PacketZcMyguildBasicInfo{}, kPacketVer)
                  .relations.empty());
}

TEST(GuildMembershipTranslation, LeavingAndExpulsion) {
  const std::u32string reason(40, U'z');
  pk::PacketZcAckBanGuild ban;
  ban.char_name = chars<24>(U"Bo");
  ban.reason_desc = chars<40>(reason);
  ban.account = chars<24>(U"conta_secreta");
  pk::PacketZcAckBanGuildSso ban_sso;
  ban_sso.char_name = chars<24>(U"Bo");
  ban_sso.reason_desc = chars<40>(reason);
  const auto expelled = one<ev::GuildMemberExpelled>(ban, kPacketVer);
  const auto expelled_sso = one<ev::GuildMemberExpelled>(ban_sso, kPacketVer);
  EXPECT_EQ((std::tuple{expelled.char_name, expelled.reason}),
            (std::tuple{std::string("Bo"), std::string(40, 'z')}));
  EXPECT_EQ((std::tuple{expelled.char_name, expelled.reason}),
            (std::tuple{expelled_sso.char_name, expelled_sso.reason}));

  pk::PacketZcAckLeaveGuild leave;
  leave.char_name = chars<24>(U"Ana");
  leave.reason_desc = chars<40>(U"férias");
  const auto left = one<ev::GuildMemberLeft>(leave, kPacketVer);
  EXPECT_EQ((std::tuple{left.char_name, left.reason}),
            (std::tuple{std::string("Ana"), std::string("férias")}));
}

TEST(GuildMembershipTranslation, GuildIdentityAndChanges) {
  pk::PacketZcChangeGuild change;
  change.aid = 110;
  change.gdid = 42;
  change.emblem_version = -1;
  const auto changed = one<ev::UnitGuildChanged>(change, kPacketVer);
  EXPECT_EQ((std::tuple{changed.aid, changed.gdid, changed.emblem_version}),
            (std::tuple{110u, 42u, -1}));

  pk::PacketZcUpdateGdid own;
  own.gdid = 42;
  own.emblem_version = 3;
  own.right = 0x11;
  own.is_master = true;
  own.inter_sid = 9;
  own.gname = chars<24>(U"Guilda");
  const auto identity = one<ev::OwnGuildChanged>(own, kPacketVer);
  EXPECT_EQ((std::tuple{identity.guild_name, identity.gdid, identity.emblem_version, identity.right,
                        identity.is_master}),
            (std::tuple{std::string("Guilda"), 42u, 3, 0x11, true}));

  pk::PacketZcDeleteRelatedGuild removed;
  removed.opponent_gdid = 43;
  removed.relation = 1;
  const auto gone = one<ev::GuildRelationRemoved>(removed, kPacketVer);
  EXPECT_EQ((std::tuple{gone.opponent_gdid, gone.relation}), (std::tuple{43u, 1}));
}

TEST(GuildMembershipTranslation, QuestionsAndAnswers) {
  pk::PacketZcReqJoinGuild invite;
  invite.gdid = 42;
  invite.guild_name = chars<24>(U"Guilda");
  const auto invited = one<ev::GuildInviteReceived>(invite, kPacketVer);
  EXPECT_EQ((std::tuple{invited.guild_name, invited.gdid}),
            (std::tuple{std::string("Guilda"), 42u}));

  pk::PacketZcReqAllyGuild ally;
  ally.other_aid = 2000001;
  ally.guild_name = chars<24>(U"Outra");
  const auto asked = one<ev::GuildAllianceRequested>(ally, kPacketVer);
  EXPECT_EQ((std::tuple{asked.guild_name, asked.other_aid}),
            (std::tuple{std::string("Outra"), 2000001u}));

  pk::PacketZcResultMakeGuild made;
  made.result = 2;
  EXPECT_EQ(one<ev::GuildCreateResult>(made, kPacketVer).result, 2);
  pk::PacketZcAckDisorganizeGuildResult disband;
  disband.reason = -1;
  EXPECT_EQ(one<ev::GuildDisbandResult>(disband, kPacketVer).reason, -1);
  pk::PacketZcAckReqAllyGuild ally_answer;
  ally_answer.answer = 3;
  EXPECT_EQ(one<ev::GuildAllianceResult>(ally_answer, kPacketVer).answer, 3);
  pk::PacketZcAckReqHostileGuild hostile;
  hostile.result = 1;
  EXPECT_EQ(one<ev::GuildAntagonistResult>(hostile, kPacketVer).result, 1);
  pk::PacketZcAckReqJoinGuild join_answer;
  join_answer.answer = 4;
  EXPECT_EQ(one<ev::GuildInviteResult>(join_answer, kPacketVer).answer, 4);
}

}  // namespace
}  // namespace kelvanor::network::handler::guild_membership_test
