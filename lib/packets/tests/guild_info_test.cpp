// The guild information messages: every fixed layout against its table, the
// catalogue of ids and lengths, the two guild summaries, guild ids of either
// sign, record lists counted by the input's length, emblem pictures as
// trailing bytes, single members and the member position request.

#include <kelvanor/packets/messages/guild_info.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::guild_info_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kU32;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// The fields the two guild summaries share, in wire order.
std::vector<testing::FixedField> summary_fields() {
  std::vector<testing::FixedField> fields;
  for (std::string_view name : {"gdid", "level", "user_num", "max_user_num", "user_average_level",
                                "exp", "max_exp", "point", "honor", "virtue", "emblem_version"}) {
    fields.push_back({name, kI32, 4});
  }
  fields.push_back({"guildname", kChars, 24});
  fields.push_back({"master_name", kChars, 24});
  fields.push_back({"manage_land", kChars, 16});
  return fields;
}

testing::LayoutCase summary_layout(const TypeDesc& type, std::size_t length, bool with_zeny) {
  std::vector<testing::FixedField> fields = summary_fields();
  if (with_zeny) fields.push_back({"zeny", kI32, 4});
  return fixed_layout(type, length, fields);
}

TEST(GuildInfo, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutField member_record = {"info", "struct as Struct", 104, {2}, "2, ?"};
  const testing::LayoutCase layouts[] = {
      summary_layout(PacketZcGuildInfo::type_desc(), 110, false),
      summary_layout(PacketZcGuildInfo2::type_desc(), 114, true),
      // Byte 14 is a flag: the sweep's byte there is neither 0 nor 1.
      fixed_layout(PacketZcUpdateGdid::type_desc(), 43,
                   {{"gdid", kU32, 4},
                    {"emblem_version", kI32, 4},
                    {"right", kI32, 4},
                    {"is_master", kBool, 1},
                    {"inter_sid", kI32, 4},
                    {"gname", kChars, 24}}),
      fixed_layout(PacketZcChangeGuild::type_desc(), 12,
                   {{"aid", kU32, 4}, {"gdid", kU32, 4}, {"emblem_version", kI16, 2}}),
      fixed_layout(PacketCzReqGuildMenuinterface::type_desc(), 2, {}),
      fixed_layout(PacketZcAckGuildMenuinterface::type_desc(), 6, {{"guild_memu_flag", kI32, 4}}),
      fixed_layout(PacketCzReqGuildMenu::type_desc(), 6, {{"atype", kI32, 4}}),
      fixed_layout(PacketCzReqGuildEmblemImg::type_desc(), 6, {{"gdid", kI32, 4}}),
      fixed_layout(PacketZcNotifyPositionToGuildm::type_desc(), 10,
                   {{"aid", kU32, 4}, {"x_pos", kI16, 2}, {"y_pos", kI16, 2}}),
      fixed_layout(PacketZcGuildMemberMapChange::type_desc(), 26,
                   {{"gdid", kU32, 4}, {"aid", kU32, 4}, {"map_name", kChars, 16}}),
      fixed_layout(PacketCzReqGuildMemberInfo::type_desc(), 6, {{"gid", kI32, 4}}),
      testing::single_band_layout(PacketZcAckGuildMemberInfo::type_desc(), 106, {member_record}),
      testing::single_band_layout(PacketZcMemberAdd::type_desc(), 106, {member_record}),
      fixed_layout(PacketCzReqOpenMemberInfo::type_desc(), 6, {{"aid", kI32, 4}}),
      fixed_layout(PacketZcAckOpenMemberInfo::type_desc(), 2, {}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);
}

// The fixed parts of the variable messages and the records, as printed.
TEST(GuildInfo, VariableMessagesAndRecordsAsDeclared) {
  auto list_message = [](const TypeDesc& type, std::string_view list, std::string_view span) {
    return testing::DeclaredType{
        &type,
        4,
        {{"packet_id", kI16, "0, 2"}, {"packet_length", kI16, "2, 4"}, {list, "[] as Vec", span}}};
  };
  const std::vector<testing::DeclaredField> member_fields_mgr = {{"aid", kU32, "0, 4"},
                                                                 {"gid", kU32, "4, 8"},
                                                                 {"head_type", kI16, "8, 10"},
                                                                 {"head_palette", kI16, "10, 12"},
                                                                 {"sex", kI16, "12, 14"},
                                                                 {"job", kI16, "14, 16"},
                                                                 {"level", kI16, "16, 18"},
                                                                 {"member_exp", kI32, "18, 22"},
                                                                 {"current_state", kI32, "22, 26"},
                                                                 {"gposition_id", kI32, "26, 30"},
                                                                 {"memo", kChars, "30, 80"},
                                                                 {"char_name", kChars, "80, 104"}};
  const std::vector<testing::DeclaredField> member_fields = {{"aid", kI32, "0, 4"},
                                                             {"gid", kI32, "4, 8"},
                                                             {"head", kI16, "8, 10"},
                                                             {"head_palette", kI16, "10, 12"},
                                                             {"sex", kI16, "12, 14"},
                                                             {"job", kI16, "14, 16"},
                                                             {"level", kI16, "16, 18"},
                                                             {"contribution_exp", kI32, "18, 22"},
                                                             {"current_state", kI32, "22, 26"},
                                                             {"position_id", kI32, "26, 30"},
                                                             {"intro", kChars, "30, 80"},
                                                             {"charname", kChars, "80, 104"}};
  const std::vector<testing::DeclaredField> position_fields = {{"position_id", kI32, "0, 4"},
                                                               {"right", kI32, "4, 8"},
                                                               {"ranking", kI32, "8, 12"},
                                                               {"pay_rate", kI32, "12, 16"}};
  std::vector<testing::DeclaredField> named_position_fields = position_fields;
  named_position_fields.push_back({"pos_name", kChars, "16, 40"});
  const testing::DeclaredType declared[] = {
      list_message(PacketZcMyguildBasicInfo::type_desc(), "related_guild_list", "4, 36"),
      list_message(PacketZcMembermgrInfo::type_desc(), "member_info", "4, 108"),
      list_message(PacketCzReqChangeMemberpos::type_desc(), "member_info", "4, 16"),
      list_message(PacketZcAckReqChangeMembers::type_desc(), "member_info", "4, 16"),
      list_message(PacketZcPositionIdNameInfo::type_desc(), "member_list", "4, 32"),
      list_message(PacketZcPositionInfo::type_desc(), "member_info", "4, 20"),
      list_message(PacketCzRegChangeGuildPositioninfo::type_desc(), "member_list", "4, 44"),
      list_message(PacketZcAckChangeGuildPositioninfo::type_desc(), "member_list", "4, 44"),
      {&PacketZcGuildSkillinfo::type_desc(),
       6,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"skill_point", kI16, "4, 6"},
        {"skill_list", "[] as Vec", "6, 43"}}},
      {&PacketZcGuildEmblemImg::type_desc(),
       12,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"gdid", kI32, "4, 8"},
        {"emblem_version", kI32, "8, 12"},
        {"img", "char[] as String", "12, ?"}}},
      {&PacketCzRegisterGuildEmblemImg::type_desc(),
       4,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"img", "char[] as String", "4, ?"}}},
      {&RelatedGuild::type_desc(),
       32,
       {{"gdid", kI32, "0, 4"}, {"relation", kI32, "4, 8"}, {"guild_name", kChars, "8, 32"}}},
      {&GuildMembermgrInfo::type_desc(), 104, member_fields_mgr},
      {&GuildMemberInfo::type_desc(), 104, member_fields},
      {&MemberPositionInfo::type_desc(),
       12,
       {{"aid", kI32, "0, 4"}, {"gid", kI32, "4, 8"}, {"position_id", kI32, "8, 12"}}},
      {&MemberPositionIdNameInfo::type_desc(),
       28,
       {{"position_id", kI32, "0, 4"}, {"pos_name", kChars, "4, 28"}}},
      {&GuildMemberPositionInfo::type_desc(), 16, position_fields},
      {&GuildRegPositionInfo::type_desc(), 40, named_position_fields},
      // The skill record the guild skill list shares with the other skill lists.
      {&SKILLINFO::type_desc(),
       37,
       {{"skid", kI16, "0, 2"},
        {"atype", kI32, "2, 6"},
        {"level", kI16, "6, 8"},
        {"spcost", kI16, "8, 10"},
        {"attack_range", kI16, "10, 12"},
        {"skill_name", kChars, "12, 36"},
        {"upgradable", "char as i8", "36, 37"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them, written apart
// from the declarations; and which JSON readers cannot fail.
TEST(GuildInfo, CatalogueAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzRegChangeGuildPositioninfo", 0x0161, std::nullopt, 4},
      {"PacketCzRegisterGuildEmblemImg", 0x0153, std::nullopt, 5},
      {"PacketCzReqChangeMemberpos", 0x0155, std::nullopt, 4},
      {"PacketCzReqGuildEmblemImg", 0x0151, 6, 6},
      {"PacketCzReqGuildMemberInfo", 0x0175, 6, 6},
      {"PacketCzReqGuildMenu", 0x014f, 6, 6},
      {"PacketCzReqGuildMenuinterface", 0x014d, 2, 2},
      {"PacketCzReqOpenMemberInfo", 0x0157, 6, 6},
      {"PacketZcAckChangeGuildPositioninfo", 0x0174, std::nullopt, 4},
      {"PacketZcAckGuildMemberInfo", 0x0176, 106, 106},
      {"PacketZcAckGuildMenuinterface", 0x014e, 6, 6},
      {"PacketZcAckOpenMemberInfo", 0x0158, 2, 2},
      {"PacketZcAckReqChangeMembers", 0x0156, std::nullopt, 4},
      {"PacketZcChangeGuild", 0x01b4, 12, 12},
      {"PacketZcGuildEmblemImg", 0x0152, std::nullopt, 13},
      {"PacketZcGuildInfo", 0x0150, 110, 110},
      {"PacketZcGuildInfo2", 0x01b6, 114, 114},
      {"PacketZcGuildMemberMapChange", 0x01ec, 26, 26},
      {"PacketZcGuildSkillinfo", 0x0162, std::nullopt, 6},
      {"PacketZcMemberAdd", 0x0182, 106, 106},
      {"PacketZcMembermgrInfo", 0x0154, std::nullopt, 4},
      {"PacketZcMyguildBasicInfo", 0x014c, std::nullopt, 4},
      {"PacketZcNotifyPositionToGuildm", 0x01eb, 10, 10},
      {"PacketZcPositionIdNameInfo", 0x0166, std::nullopt, 4},
      {"PacketZcPositionInfo", 0x0160, std::nullopt, 4},
      {"PacketZcUpdateGdid", 0x016c, 43, 43},
  };
  const PacketVer versions[] = {0u, 20081126u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(lines,
                               {"PacketCzReqGuildMenuinterface", "PacketZcAckGuildMemberInfo",
                                "PacketZcAckOpenMemberInfo", "PacketZcMemberAdd"});

  const testing::FramedIdentity identities[] = {
      {&PacketZcGuildInfo::type_desc(), 0x0150, "0x5001", 110},
      {&PacketZcGuildInfo2::type_desc(), 0x01b6, "0xb601", 114},
      {&PacketZcUpdateGdid::type_desc(), 0x016c, "0x6c01", 43},
      {&PacketZcChangeGuild::type_desc(), 0x01b4, "0xb401", 12},
      {&PacketZcMyguildBasicInfo::type_desc(), 0x014c, "0x4c01", 4, true},
      {&PacketCzReqGuildMenuinterface::type_desc(), 0x014d, "0x4d01", 2},
      {&PacketZcAckGuildMenuinterface::type_desc(), 0x014e, "0x4e01", 6},
      {&PacketCzReqGuildMenu::type_desc(), 0x014f, "0x4f01", 6},
      {&PacketCzReqGuildEmblemImg::type_desc(), 0x0151, "0x5101", 6},
      {&PacketZcGuildEmblemImg::type_desc(), 0x0152, "0x5201", 12, true},
      {&PacketCzRegisterGuildEmblemImg::type_desc(), 0x0153, "0x5301", 4, true},
      {&PacketZcGuildSkillinfo::type_desc(), 0x0162, "0x6201", 6, true},
      {&PacketZcNotifyPositionToGuildm::type_desc(), 0x01eb, "0xeb01", 10},
      {&PacketZcGuildMemberMapChange::type_desc(), 0x01ec, "0xec01", 26},
      {&PacketZcMembermgrInfo::type_desc(), 0x0154, "0x5401", 4, true},
      {&PacketCzReqGuildMemberInfo::type_desc(), 0x0175, "0x7501", 6},
      {&PacketZcAckGuildMemberInfo::type_desc(), 0x0176, "0x7601", 106},
      {&PacketZcMemberAdd::type_desc(), 0x0182, "0x8201", 106},
      {&PacketCzReqChangeMemberpos::type_desc(), 0x0155, "0x5501", 4, true},
      {&PacketZcAckReqChangeMembers::type_desc(), 0x0156, "0x5601", 4, true},
      {&PacketZcPositionIdNameInfo::type_desc(), 0x0166, "0x6601", 4, true},
      {&PacketCzReqOpenMemberInfo::type_desc(), 0x0157, "0x5701", 6},
      {&PacketZcAckOpenMemberInfo::type_desc(), 0x0158, "0x5801", 2},
      {&PacketZcPositionInfo::type_desc(), 0x0160, "0x6001", 4, true},
      {&PacketCzRegChangeGuildPositioninfo::type_desc(), 0x0161, "0x6101", 4, true},
      {&PacketZcAckChangeGuildPositioninfo::type_desc(), 0x0174, "0x7401", 4, true},
  };
  testing::expect_framing(identities, versions);
}

FixtureWriter summary(std::uint16_t id) {
  FixtureWriter w;
  w.u16(id);
  for (std::int32_t v = 1; v <= 11; ++v) w.i32(v == 1 ? -7 : v * 1000);
  w.bytes({'O', 'w', 0x00, 'l', 's'}).zeros(19).fixed_text("Mira", 24).fixed_text("prt", 16);
  return w;
}

TEST(GuildInfo, SummariesAndGenericOperations) {
  const Bytes short_form = summary(0x0150).take();
  ASSERT_EQ(short_form.size(), 110u);
  const auto info = PacketZcGuildInfo::from(short_form);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id(0), "0x5001");
  const std::string text = display_text(*info);
  EXPECT_TRUE(
      text.starts_with("PacketZcGuildInfo\n packet_id(short as i16)[0, 2]: 0X5001,\n"
                       " gdid(int as i32)[2, 6]: -7,\n"));
  EXPECT_NE(text.find(" guildname(char[] as char[])[46, 70]: Owls,\n"), std::string::npos);
  EXPECT_EQ(PacketZcGuildInfo2::from(short_form).error(), (DecodeError{110, std::nullopt, 110}));

  // The longer layout read, written and read again keeps every value.
  const Bytes long_form = summary(0x01b6).i32(123456).take();
  auto info2 = *PacketZcGuildInfo2::from(long_form);
  EXPECT_EQ(info2.zeny, 123456);
  info2.fill_raw();
  EXPECT_EQ(info2.raw(), long_form);
  const auto again = PacketZcGuildInfo2::from(info2.raw());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->to_json(0), info2.to_json(0));
  EXPECT_TRUE(display_text(*again).ends_with(" zeny(int as i32)[110, 114]: 123456"));

  // From no entries: the id and zeros, written at the fixed length.
  auto empty = read_json<PacketZcGuildInfo2>("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->raw().empty());
  empty->fill_raw();
  Bytes zeros = bytes_of({0xB6, 0x01});
  zeros.resize(114, 0);
  EXPECT_EQ(empty->raw(), zeros);
  testing::expect_json_error<PacketZcGuildInfo>(R"({"level": "1", "gdid": "12a"})",
                                                "Invalid value 12a for gdid");
  testing::expect_json_error<PacketZcGuildInfo2>(R"({"zeny": "2147483648"})",
                                                 "Invalid value 2147483648 for zeny");

  // The menu requests, byte for byte.
  PacketCzReqGuildMenu menu;
  menu.atype = -1;
  menu.fill_raw();
  EXPECT_EQ(menu.raw(), bytes_of({0x4F, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
  auto menu_interface = read_json<PacketCzReqGuildMenuinterface>(R"({"packet_id": "0x0000"})");
  ASSERT_TRUE(menu_interface);
  menu_interface->fill_raw();
  EXPECT_EQ(menu_interface->raw(), bytes_of({0x4D, 0x01}));
}

TEST(GuildInfo, GuildIdsTakeTheSignOfTheirLayout) {
  const Bytes own = FixtureWriter()
                        .u16(0x016c)
                        .u32(0xFFFFFFFFu)
                        .i32(3)
                        .i32(0x11)
                        .u8(1)
                        .i32(0)
                        .fixed_text("Owls", 24)
                        .take();
  const auto update = PacketZcUpdateGdid::from(own);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->gdid, 4294967295u);
  EXPECT_TRUE(update->is_master);
  EXPECT_EQ(update->gname, testing::chars_of<24>(U"Owls"));
  EXPECT_EQ(PacketZcUpdateGdid::from(std::span(own).first(42)).error(), (DecodeError{19, 43, 42}));
  // The flag is true for 1 alone; any other byte reads false and is written as 0.
  Bytes flag_two = own;
  flag_two[14] = 2;
  auto not_master = *PacketZcUpdateGdid::from(flag_two);
  EXPECT_FALSE(not_master.is_master);
  EXPECT_EQ(not_master.is_master_raw[0], 2);
  not_master.fill_raw();
  EXPECT_EQ(not_master.raw()[14], 0);

  const Bytes related =
      FixtureWriter().u16(0x014c).i16(36).u32(0xFFFFFFFFu).i32(1).fixed_text("Foes", 24).take();
  const auto basic = PacketZcMyguildBasicInfo::from(related);
  ASSERT_TRUE(basic);
  ASSERT_EQ(basic->related_guild_list.size(), 1u);
  EXPECT_EQ(basic->related_guild_list[0].gdid, -1);
  EXPECT_NE(display_text(*basic).find("  >RelatedGuild\n gdid(int as i32)[0, 4]: -1,"),
            std::string::npos);

  const auto change =
      PacketZcChangeGuild::from(FixtureWriter().u16(0x01b4).u32(1).u32(2).i16(-1).take());
  ASSERT_TRUE(change);
  EXPECT_EQ(change->emblem_version, -1);
  const auto moved = PacketZcGuildMemberMapChange::from(
      FixtureWriter().u16(0x01ec).u32(0x80000000u).u32(5).fixed_text("prontera", 16).take());
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->to_json(0).find("\"gdid\": 2147483648,"), std::string::npos);
}

TEST(GuildInfo, ListsHoldWholeRecords) {
  const testing::ListCountCase cases[] = {
      {&PacketZcMyguildBasicInfo::type_desc(), 35, 0},
      {&PacketZcMyguildBasicInfo::type_desc(), 36, 1},
      {&PacketZcGuildSkillinfo::type_desc(), 6, 0},
      {&PacketZcGuildSkillinfo::type_desc(), 42, 0},
      {&PacketZcGuildSkillinfo::type_desc(), 43, 1},
      {&PacketZcGuildSkillinfo::type_desc(), 6 + 37 * 2 + 36, 2},
      {&PacketZcMembermgrInfo::type_desc(), 4, 0},
      {&PacketZcMembermgrInfo::type_desc(), 4 + 104 * 2 + 50, 2},
      {&PacketZcPositionIdNameInfo::type_desc(), 31, 0},
      {&PacketZcPositionIdNameInfo::type_desc(), 32, 1},
      {&PacketZcPositionIdNameInfo::type_desc(), 59, 1},
      {&PacketZcPositionIdNameInfo::type_desc(), 60, 2},
      {&PacketZcPositionInfo::type_desc(), 27, 1},
      {&PacketZcAckChangeGuildPositioninfo::type_desc(), 43, 0},
      {&PacketZcAckChangeGuildPositioninfo::type_desc(), 44, 1},
      {&PacketCzRegChangeGuildPositioninfo::type_desc(), 84, 2},
      {&PacketZcAckReqChangeMembers::type_desc(), 4, 0},
      {&PacketZcAckReqChangeMembers::type_desc(), 27, 1},
      {&PacketCzReqChangeMemberpos::type_desc(), 39, 2},
      {&PacketCzReqChangeMemberpos::type_desc(), 40, 3},
  };
  testing::expect_list_counts(cases);
  EXPECT_FALSE(PacketZcGuildSkillinfo::from(bytes_of({0x62, 0x01, 0x06, 0x00, 0x01})));

  // A skill record read from its place after the skill points.
  FixtureWriter skills;
  skills.u16(0x0162).i16(99).i16(5).i16(10000).i32(4).i16(1).i16(-2).i16(3);
  skills.fixed_text("GD_APPROVAL", 24).i8(1).u8(0xAB);
  const auto list = PacketZcGuildSkillinfo::from(skills.take());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->skill_list.size(), 1u);
  EXPECT_EQ(list->packet_length, 99);
  EXPECT_EQ(list->skill_point, 5);
  EXPECT_EQ(list->skill_list[0].skid, 10000);
  EXPECT_EQ(list->skill_list[0].spcost, -2);
  EXPECT_EQ(list->to_json(0),
            "{\n\"packet_id\": \"0x6201\",\n\"packet_length\": 99,\n\"skill_point\": 5\n}");

  // The position request as the guild window sends it: one record, the
  // length set by the caller.
  MemberPositionInfo member;
  member.aid = 1;
  member.gid = 2;
  member.position_id = 3;
  PacketCzReqChangeMemberpos request;
  request.packet_length = 16;
  request.set_member_info({member});
  request.fill_raw();
  EXPECT_EQ(request.raw(), bytes_of({0x55, 0x01, 0x10, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(request.member_info_raw[0], bytes_of({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(GuildInfo, EmblemPictureBytesStayInTheRawCopy) {
  EXPECT_EQ(PacketZcGuildEmblemImg::from(FixtureWriter().u16(0x0152).i16(12).i32(1).i32(2).take())
                .error()
                .length,
            12u);
  const auto empty = PacketZcGuildEmblemImg::from(
      FixtureWriter().u16(0x0152).i16(13).i32(1).i32(2).u8(0x78).take());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->img, "");
  EXPECT_EQ(empty->img_raw, bytes_of({0x78}));

  // A compressed picture: bytes above 0x7F, invalid UTF-8, and a last byte
  // that is no terminator. The length field disagrees and is kept.
  const Bytes picture = bytes_of({'a', 'b', 0x78, 0x9C, 0xC3, 0xFF, 'c', 0xE9});
  const Bytes wire = FixtureWriter().u16(0x0152).i16(500).i32(7).i32(3).bytes(picture).take();
  auto emblem = *PacketZcGuildEmblemImg::from(wire);
  EXPECT_EQ(emblem.img_raw, picture);
  EXPECT_EQ(emblem.raw(), wire);
  EXPECT_EQ(emblem.packet_length, 500);
  EXPECT_EQ(emblem.img,
            "abx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "c");
  EXPECT_NE(debug_text(emblem).find("img[12, ?]: \"[61, 62, 78, 9C, C3, FF, 63, E9]\""),
            std::string::npos);
  // Written back from the text: the last byte is gone and each invalid
  // sequence became U+FFFD; only the raw copy read before is the picture.
  emblem.fill_raw();
  EXPECT_EQ(emblem.img_raw,
            bytes_of({'a', 'b', 0x78, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 'c'}));

  PacketCzRegisterGuildEmblemImg upload;
  upload.packet_length = 104;
  upload.fill_raw();
  EXPECT_EQ(upload.raw(), bytes_of({0x53, 0x01, 0x68, 0x00}));
  EXPECT_FALSE(PacketCzRegisterGuildEmblemImg::from(upload.raw()));
}

TEST(GuildInfo, SingleMemberRecords) {
  FixtureWriter member;
  member.u16(0x0176).u32(0xFFFFFFFFu).i32(150000).i16(4).i16(1).i16(0).i16(7).i16(99);
  member.i32(5000).i32(1).i32(2).fixed_text("hello", 50).fixed_text("Ann", 24).fill(0xAB, 14);
  const Bytes wire = member.take();
  ASSERT_EQ(wire.size(), 120u);
  // The failure names the record field that does not fit, by its place in the message.
  EXPECT_EQ(PacketZcAckGuildMemberInfo::from(std::span(wire).first(105)).error(),
            (DecodeError{82, 106, 105}));
  auto info = *PacketZcAckGuildMemberInfo::from(wire);
  EXPECT_EQ(info.raw(), Bytes(wire.begin(), wire.begin() + 106));
  EXPECT_EQ(info.info.aid, -1);
  EXPECT_TRUE(
      debug_text(info).starts_with("PacketZcAckGuildMemberInfo { packet_id[0, 2]: \"[76, 01]\", "
                                   "info[2, ?]: \"[FF, FF, FF, FF,"));
  EXPECT_NE(display_text(info).find(" info(struct as Struct)[2, ?]: GuildMemberInfo\n"
                                    " aid(int as i32)[0, 4]: -1,\n"),
            std::string::npos);
  info.fill_raw();
  EXPECT_EQ(info.raw(), Bytes(wire.begin(), wire.begin() + 106));
  EXPECT_EQ(info.info.raw(), Bytes(wire.begin() + 2, wire.begin() + 106));

  // The member list holds the same bytes with unsigned ids.
  Bytes listed = bytes_of({0x54, 0x01, 108, 0});
  listed.insert(listed.end(), wire.begin() + 2, wire.begin() + 106);
  const auto list = PacketZcMembermgrInfo::from(listed);
  ASSERT_TRUE(list);
  EXPECT_NE(display_text(*list).find("  >GuildMembermgrInfo\n aid(unsigned long as u32)[0, 4]: "
                                     "4294967295,"),
            std::string::npos);

  const auto signed_aid = read_json<GuildMemberInfo>(R"({"aid": "-5"})");
  ASSERT_TRUE(signed_aid);
  EXPECT_EQ(signed_aid->aid, -5);
  testing::expect_json_error<GuildMembermgrInfo>(R"({"aid": "-5"})", "Invalid value -5 for aid");
  const auto added = read_json<PacketZcMemberAdd>(R"({"info": {"aid": "9"}, "aid": "9"})");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->info.aid, 0);
  EXPECT_TRUE(added->info_raw.empty());
}

}  // namespace
}  // namespace kelvanor::packets::guild_info_test
