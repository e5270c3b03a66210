#include <gtest/gtest.h>

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>

#include "skill_records.hpp"
#include "translate.hpp"

namespace kelvanor::network::handler::guild_info_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using models::enums::SkillTargetType;
using test_support::chars;
using testing::kinds;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

pk::GuildRegPositionInfo reg_position(std::int32_t id, std::int32_t right,
                                      std::u32string_view name) {
  pk::GuildRegPositionInfo record;
  record.position_id = id;
  record.right = right;
  record.ranking = id + 10;
  record.pay_rate = 5;
  record.pos_name = chars<24>(name);
  return record;
}

TEST(GuildInfoTranslation, ChangedPositionsGiveTheTableThenItsNames) {
  pk::PacketZcAckChangeGuildPositioninfo changed;
  changed.member_list = {reg_position(0, 0x111, U"Mestre"), reg_position(3, 0x1, U"Recruta")};
  const Events events = translate(changed, kPacketVer);
  ASSERT_EQ(kinds(events), (std::vector<int>{304, 305}));
  const auto& positions = events[0].get_if<ev::GuildPositionsReceived>()->positions;
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ((std::tuple{positions[1].name, positions[1].position_id, positions[1].rights,
                        positions[1].ranking, positions[1].pay_rate}),
            (std::tuple{std::string(), 3, 0x1u, 13u, 5}));
  const auto& names = events[1].get_if<ev::GuildPositionNamesReceived>()->names;
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ((std::tuple{names[0].position_id, names[0].name, names[1].position_id, names[1].name}),
            (std::tuple{0, std::string("Mestre"), 3, std::string("Recruta")}));
}

TEST(GuildInfoTranslation, MemberStatusWithAndWithoutLook) {
  pk::PacketZcUpdateCharstat plain;
  plain.aid = 1;
  plain.gid = 2;
  plain.status = 0;
  const auto offline = one<ev::GuildMemberStatusChanged>(plain, kPacketVer);
  EXPECT_FALSE(offline.look.has_value());
  EXPECT_EQ((std::tuple{offline.aid, offline.gid, offline.online}), (std::tuple{1u, 2u, false}));

  pk::PacketZcUpdateCharstat2 looked;
  looked.aid = 1;
  looked.gid = 2;
  looked.status = -7;
  looked.sex = 1;
  looked.head = 5;
  looked.head_palette = -1;
  const auto online = one<ev::GuildMemberStatusChanged>(looked, kPacketVer);
  ASSERT_TRUE(online.look.has_value());
  EXPECT_EQ((std::tuple{online.look->sex, online.look->head, online.look->head_palette}),
            (std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>{1, 5, 65535}));
  EXPECT_TRUE(online.online);
}

TEST(GuildInfoTranslation, MemberList) {
  pk::GuildMembermgrInfo record;
  record.aid = 2000001;
  record.gid = 150001;
  record.job = 4008;
  record.level = -1;
  record.current_state = 2;
  record.gposition_id = 3;
  record.member_exp = 99;
  record.memo = chars<50>(U"olá");
  record.char_name = chars<24>(U"abcdefghijklmnopqrstuvwx");
  pk::PacketZcMembermgrInfo list;
  list.member_info = {record};
  const auto members = one<ev::GuildMembersReceived>(list, kPacketVer).members;
  ASSERT_EQ(members.size(), 1u);
  const auto& m = members[0];
  EXPECT_EQ(
      (std::tuple{m.name, m.position_name, m.memo, m.account_id, m.char_id, m.position_id, m.exp,
                  m.class_, m.level, m.online}),
      (std::tuple{std::string("abcdefghijklmnopqrstuvwx"), std::string(), std::string("olá"),
                  2000001u, 150001u, 3, 99, std::uint16_t{4008}, std::uint16_t{65535}, true}));

  EXPECT_TRUE(
      one<ev::GuildMembersReceived>(pk::PacketZcMembermgrInfo{}, kPacketVer).members.empty());
}

template <class M>
M guild_info_message() {
  M m;
  m.gdid = 7;
  m.level = 2;
  m.user_num = 3;
  m.max_user_num = 16;
  m.user_average_level = 50;
  m.exp = 100;
  m.max_exp = 200;
  m.point = 1;
  m.honor = -2;
  m.virtue = 4;
  m.emblem_version = -1;
  m.guildname = chars<24>(U"Guilda");
  m.master_name = chars<24>(U"Ana");
  m.manage_land = chars<16>(U"prtg_cas01");
  return m;
}

auto info_fields(const ev::GuildInfoReceived& e) {
  return std::tuple{
      e.guild_name, e.master_name, e.manage_land, e.gdid,          e.level,
      e.exp,        e.max_exp,     e.user_num,    e.max_user_num,  e.user_average_level,
      e.point,      e.honor,       e.virtue,      e.emblem_version};
}

TEST(GuildInfoTranslation, BothInformationFormsAreEqual) {
  auto second = guild_info_message<pk::PacketZcGuildInfo2>();
  second.zeny = 123456;
  const auto first =
      one<ev::GuildInfoReceived>(guild_info_message<pk::PacketZcGuildInfo>(), kPacketVer);
  EXPECT_EQ(info_fields(first), info_fields(one<ev::GuildInfoReceived>(second, kPacketVer)));
  EXPECT_EQ(info_fields(first),
            (std::tuple{std::string("Guilda"), std::string("Ana"), std::string("prtg_cas01"), 7, 2,
                        100, 200, 3, 16, 50, 1, -2, 4, -1}));
}

using testing::skill_record;

TEST(GuildInfoTranslation, GuildSkillsKeepTheirTargetType) {
  pk::PacketZcGuildSkillinfo skills;
  skills.skill_point = -2;
  skills.skill_list = {skill_record(10000, 0, 2), skill_record(-5, 1, 0),
                       skill_record(10001, 1, 0)};
  const auto got = one<ev::GuildSkillsReceived>(skills, kPacketVer);
  EXPECT_EQ(got.skill_point, 65534);
  ASSERT_EQ(got.skills.size(), 2u);  // the unknown skill id is left out
  EXPECT_EQ(got.skills[0].skill.id(), 10000);
  EXPECT_EQ(got.skills[0].target_type, SkillTargetType::Passive);
  EXPECT_TRUE(got.skills[0].upgradable);
  EXPECT_EQ(got.skills[1].skill.id(), 10001);
  EXPECT_EQ(got.skills[1].target_type, SkillTargetType::Target);
}

TEST(GuildInfoTranslation, BanListNamesAreReadFromTheirBytes) {
  pk::GuildBanInfo record;
  record.charname_raw[0] = 0xB0;
  record.charname_raw[1] = 0xA1;
  const std::string reason(40, 'r');
  std::copy(reason.begin(), reason.end(), record.reason_raw.begin());
  record.account = chars<24>(U"conta");
  // The test-side encoder writes the characters: give them the same bytes.
  for (std::size_t i = 0; i < 24; ++i) record.charname[i] = record.charname_raw[i];
  for (std::size_t i = 0; i < 40; ++i) record.reason[i] = record.reason_raw[i];
  pk::PacketZcBanList list;
  list.ban_list = {record};
  const auto entries = one<ev::GuildBanListReceived>(list, kPacketVer).entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(entries[0].reason, reason);
  EXPECT_EQ(entries[0].account, "");
}

TEST(GuildInfoTranslation, OtherMessages) {
  pk::PacketZcAckGuildMenuinterface menu;
  menu.guild_memu_flag = -1;
  EXPECT_EQ(one<ev::GuildMenuInterfaceReceived>(menu, kPacketVer).menu_flags, -1);

  pk::PacketZcNotifyPositionToGuildm moved;
  moved.aid = 5;
  moved.x_pos = 150;
  moved.y_pos = -1;
  const auto place = one<ev::GuildMemberMoved>(moved, kPacketVer);
  EXPECT_EQ((std::tuple{place.aid, place.x, place.y}),
            (std::tuple{5u, std::uint16_t{150}, std::uint16_t{65535}}));

  pk::PacketZcGuildNotice notice;
  notice.subject = chars<60>(U"Aviso");
  notice.notice = chars<120>(U"Reunião às 20h");
  const auto shown = one<ev::GuildNoticeReceived>(notice, kPacketVer);
  EXPECT_EQ((std::tuple{shown.subject, shown.notice}),
            (std::tuple{std::string("Aviso"), std::string("Reunião às 20h")}));

  pk::MemberPositionInfo change;
  change.aid = -1;
  change.gid = 150001;
  change.position_id = 2;
  pk::PacketZcAckReqChangeMembers changes;
  changes.member_info = {change};
  const auto changed = one<ev::GuildMemberPositionsChanged>(changes, kPacketVer).changes;
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ((std::tuple{changed[0].aid, changed[0].gid, changed[0].position_id}),
            (std::tuple{0xFFFFFFFFu, 150001u, 2}));

  pk::OtherGuildInfo other;
  other.guildname = chars<24>(U"Rivais");
  other.guild_level = 3;
  other.guild_member_size = 12;
  other.guild_ranking = 1;
  pk::PacketZcOtherGuildList others;
  others.guild_list = {other};
  const auto guilds = one<ev::OtherGuildsReceived>(others, kPacketVer).guilds;
  ASSERT_EQ(guilds.size(), 1u);
  EXPECT_EQ(
      (std::tuple{guilds[0].name, guilds[0].level, guilds[0].member_count, guilds[0].ranking}),
      (std::tuple{std::string("Rivais"), 3, 12, 1}));

  pk::PacketZcGuildEmblemImg emblem;
  emblem.gdid = 7;
  emblem.emblem_version = -1;
  emblem.img = std::string("\x78\x9C\x00\xFF\x00", 5);  // the bytes the server sends
  const auto image = one<ev::GuildEmblemReceived>(emblem, kPacketVer);
  EXPECT_EQ((std::tuple{image.gdid, image.emblem_version}), (std::tuple{7, -1}));
  EXPECT_EQ(image.image, (std::vector<std::uint8_t>{0x78, 0x9C, 0x00, 0xFF, 0x00}));
}

}  // namespace
}  // namespace kelvanor::network::handler::guild_info_test
