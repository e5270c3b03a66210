// The guild membership messages: every fixed layout against its table, the
// catalogue of ids and lengths, the expulsion list in both record layouts,
// the other-guild list, the related-guild record, guild chat texts, short
// inputs and the number rules of the JSON reader.

#include <kelvanor/packets/messages/guild_membership.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/packets/parse_json.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::guild_membership_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::fixed_layout;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

TEST(GuildMembership, EveryFixedLayoutReadsItsSlices) {
  const std::initializer_list<testing::FixedField> leave_request = {
      {"gdid", kU32, 4}, {"aid", kI32, 4}, {"gid", kI32, 4}, {"reason_desc", kChars, 40}};
  const std::initializer_list<testing::FixedField> leave_notice = {{"char_name", kChars, 24},
                                                                   {"reason_desc", kChars, 40}};
  const std::initializer_list<testing::FixedField> three_ids = {
      {"aid", kU32, 4}, {"my_aid", kU32, 4}, {"my_gid", kU32, 4}};
  const std::initializer_list<testing::FixedField> relation = {{"opponent_gdid", kU32, 4},
                                                               {"relation", kI32, 4}};
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzReqMakeGuild::type_desc(), 30,
                   {{"gid", kU32, 4}, {"gname", kChars, 24}}),
      fixed_layout(PacketZcResultMakeGuild::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketCzReqDisorganizeGuild::type_desc(), 42, {{"key", kChars, 40}}),
      fixed_layout(PacketZcAckDisorganizeGuildResult::type_desc(), 6, {{"reason", kI32, 4}}),
      fixed_layout(PacketZcAckDisorganizeGuild::type_desc(), 42, {{"reason_desc", kChars, 40}}),
      fixed_layout(PacketCzReqJoinGuild::type_desc(), 14, three_ids),
      fixed_layout(PacketZcAckReqJoinGuild::type_desc(), 3, {{"answer", kU8, 1}}),
      fixed_layout(PacketZcReqJoinGuild::type_desc(), 30,
                   {{"gdid", kU32, 4}, {"guild_name", kChars, 24}}),
      fixed_layout(PacketCzJoinGuild::type_desc(), 10, {{"gdid", kU32, 4}, {"answer", kI32, 4}}),
      fixed_layout(PacketCzReqLeaveGuild::type_desc(), 54, leave_request),
      fixed_layout(PacketCzReqBanGuild::type_desc(), 54, leave_request),
      fixed_layout(PacketZcAckLeaveGuild::type_desc(), 66, leave_notice),
      fixed_layout(PacketZcAckBanGuildSso::type_desc(), 66, leave_notice),
      fixed_layout(
          PacketZcAckBanGuild::type_desc(), 90,
          {{"char_name", kChars, 24}, {"reason_desc", kChars, 40}, {"account", kChars, 24}}),
      fixed_layout(PacketCzReqAllyGuild::type_desc(), 14, three_ids),
      fixed_layout(PacketZcReqAllyGuild::type_desc(), 30,
                   {{"other_aid", kU32, 4}, {"guild_name", kChars, 24}}),
      fixed_layout(PacketCzAllyGuild::type_desc(), 10,
                   {{"other_aid", kU32, 4}, {"answer", kI32, 4}}),
      fixed_layout(PacketZcAckReqAllyGuild::type_desc(), 3, {{"answer", kU8, 1}}),
      fixed_layout(PacketCzReqHostileGuild::type_desc(), 6, {{"aid", kU32, 4}}),
      fixed_layout(PacketZcAckReqHostileGuild::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketCzReqDeleteRelatedGuild::type_desc(), 10, relation),
      fixed_layout(PacketZcDeleteRelatedGuild::type_desc(), 10, relation),
      testing::single_band_layout(PacketZcAddRelatedGuild::type_desc(), 34,
                                  {{"info", "struct as Struct", 32, {2}, "2, ?"}}),
      fixed_layout(PacketCzGuildNotice::type_desc(), 186,
                   {{"gdid", kU32, 4}, {"subject", kChars, 60}, {"notice", kChars, 120}}),
      fixed_layout(PacketZcGuildNotice::type_desc(), 182,
                   {{"subject", kChars, 60}, {"notice", kChars, 120}}),
      fixed_layout(PacketCzGuildZeny::type_desc(), 6, {{"zeny", kI32, 4}}),
      fixed_layout(PacketZcGuildZenyAck::type_desc(), 3, {{"ret", kU8, 1}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const std::vector<testing::DeclaredField> list_head = {{"packet_id", kI16, "0, 2"},
                                                         {"packet_length", kI16, "2, 4"}};
  auto with = [](std::vector<testing::DeclaredField> fields, testing::DeclaredField last) {
    fields.push_back(last);
    return fields;
  };
  const testing::DeclaredType declared[] = {
      {&PacketZcBanList::type_desc(), 4, with(list_head, {"ban_list", "[] as Vec", "4, 68"})},
      {&PacketZcOtherGuildList::type_desc(), 4,
       with(list_head, {"guild_list", "[] as Vec", "4, 40"})},
      {&PacketCzGuildChat::type_desc(), 4, with(list_head, {"msg", "char[] as String", "4, ?"})},
      {&PacketZcGuildChat::type_desc(), 4, with(list_head, {"msg", "char[] as String", "4, ?"})},
      // The account text's range is printed at every version.
      {&GuildBanInfo::type_desc(),
       88,
       {{"charname", kChars, "0, 24"},
        {"account", kChars, "24, 48"},
        {"reason", kChars, "48, 88"}}},
      {&OtherGuildInfo::type_desc(),
       36,
       {{"guildname", kChars, "0, 24"},
        {"guild_level", kI32, "24, 28"},
        {"guild_member_size", kI32, "28, 32"},
        {"guild_ranking", kI32, "32, 36"}}},
      {&RelatedGuildInfo::type_desc(),
       32,
       {{"relation", kI32, "0, 4"}, {"gdid", kI32, "4, 8"}, {"guildname", kChars, "8, 32"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them, written apart
// from the declarations; and which JSON readers cannot fail.
TEST(GuildMembership, CatalogueAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzAllyGuild", 0x0172, 10, 10},
      {"PacketCzGuildChat", 0x017e, std::nullopt, 5},
      {"PacketCzGuildNotice", 0x016e, 186, 186},
      {"PacketCzGuildZeny", 0x01b7, 6, 6},
      {"PacketCzJoinGuild", 0x016b, 10, 10},
      {"PacketCzReqAllyGuild", 0x0170, 14, 14},
      {"PacketCzReqBanGuild", 0x015b, 54, 54},
      {"PacketCzReqDeleteRelatedGuild", 0x0183, 10, 10},
      {"PacketCzReqDisorganizeGuild", 0x015d, 42, 42},
      {"PacketCzReqHostileGuild", 0x0180, 6, 6},
      {"PacketCzReqJoinGuild", 0x0168, 14, 14},
      {"PacketCzReqLeaveGuild", 0x0159, 54, 54},
      {"PacketCzReqMakeGuild", 0x0165, 30, 30},
      {"PacketZcAckBanGuild", 0x015c, 90, 90},
      {"PacketZcAckBanGuildSso", 0x0839, 66, 66},
      {"PacketZcAckDisorganizeGuild", 0x015f, 42, 42},
      {"PacketZcAckDisorganizeGuildResult", 0x015e, 6, 6},
      {"PacketZcAckLeaveGuild", 0x015a, 66, 66},
      {"PacketZcAckReqAllyGuild", 0x0173, 3, 3},
      {"PacketZcAckReqHostileGuild", 0x0181, 3, 3},
      {"PacketZcAckReqJoinGuild", 0x0169, 3, 3},
      {"PacketZcAddRelatedGuild", 0x0185, 34, 34},
      {"PacketZcBanList", 0x0163, std::nullopt, 4},
      {"PacketZcDeleteRelatedGuild", 0x0184, 10, 10},
      {"PacketZcGuildChat", 0x017f, std::nullopt, 5},
      {"PacketZcGuildNotice", 0x016f, 182, 182},
      {"PacketZcGuildZenyAck", 0x01b8, 3, 3},
      {"PacketZcOtherGuildList", 0x0164, std::nullopt, 4},
      {"PacketZcReqAllyGuild", 0x0171, 30, 30},
      {"PacketZcReqJoinGuild", 0x016a, 30, 30},
      {"PacketZcResultMakeGuild", 0x0167, 3, 3},
  };
  const PacketVer versions[] = {20100803u, 0u, 20100802u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(
      lines, {"PacketCzReqDisorganizeGuild", "PacketZcAckBanGuild", "PacketZcAckBanGuildSso",
              "PacketZcAckDisorganizeGuild", "PacketZcAckLeaveGuild", "PacketZcAddRelatedGuild",
              "PacketZcGuildNotice"});

  const testing::FramedIdentity identities[] = {
      {&PacketCzReqMakeGuild::type_desc(), 0x0165, "0x6501", 30},
      {&PacketZcResultMakeGuild::type_desc(), 0x0167, "0x6701", 3},
      {&PacketCzReqDisorganizeGuild::type_desc(), 0x015d, "0x5d01", 42},
      {&PacketZcAckDisorganizeGuildResult::type_desc(), 0x015e, "0x5e01", 6},
      {&PacketZcAckDisorganizeGuild::type_desc(), 0x015f, "0x5f01", 42},
      {&PacketCzReqJoinGuild::type_desc(), 0x0168, "0x6801", 14},
      {&PacketZcAckReqJoinGuild::type_desc(), 0x0169, "0x6901", 3},
      {&PacketZcReqJoinGuild::type_desc(), 0x016a, "0x6a01", 30},
      {&PacketCzJoinGuild::type_desc(), 0x016b, "0x6b01", 10},
      {&PacketCzReqLeaveGuild::type_desc(), 0x0159, "0x5901", 54},
      {&PacketZcAckLeaveGuild::type_desc(), 0x015a, "0x5a01", 66},
      {&PacketCzReqBanGuild::type_desc(), 0x015b, "0x5b01", 54},
      {&PacketZcAckBanGuild::type_desc(), 0x015c, "0x5c01", 90},
      {&PacketZcAckBanGuildSso::type_desc(), 0x0839, "0x3908", 66},
      {&PacketZcBanList::type_desc(), 0x0163, "0x6301", 4, true},
      {&PacketZcOtherGuildList::type_desc(), 0x0164, "0x6401", 4, true},
      {&PacketCzReqAllyGuild::type_desc(), 0x0170, "0x7001", 14},
      {&PacketZcReqAllyGuild::type_desc(), 0x0171, "0x7101", 30},
      {&PacketCzAllyGuild::type_desc(), 0x0172, "0x7201", 10},
      {&PacketZcAckReqAllyGuild::type_desc(), 0x0173, "0x7301", 3},
      {&PacketCzReqHostileGuild::type_desc(), 0x0180, "0x8001", 6},
      {&PacketZcAckReqHostileGuild::type_desc(), 0x0181, "0x8101", 3},
      {&PacketCzReqDeleteRelatedGuild::type_desc(), 0x0183, "0x8301", 10},
      {&PacketZcDeleteRelatedGuild::type_desc(), 0x0184, "0x8401", 10},
      {&PacketZcAddRelatedGuild::type_desc(), 0x0185, "0x8501", 34},
      {&PacketCzGuildNotice::type_desc(), 0x016e, "0x6e01", 186},
      {&PacketZcGuildNotice::type_desc(), 0x016f, "0x6f01", 182},
      {&PacketCzGuildChat::type_desc(), 0x017e, "0x7e01", 4, true},
      {&PacketZcGuildChat::type_desc(), 0x017f, "0x7f01", 4, true},
      {&PacketCzGuildZeny::type_desc(), 0x01b7, "0xb701", 6},
      {&PacketZcGuildZenyAck::type_desc(), 0x01b8, "0xb801", 3},
  };
  testing::expect_framing(identities, versions);
}

// An expulsion list: `count` records of the layout of `pv` (with the account
// text before 20100803), then `extra` bytes that make no whole record.
Bytes ban_list(std::int16_t length, int count, PacketVer pv, std::size_t extra = 0) {
  FixtureWriter w;
  w.u16(0x0163).i16(length);
  for (int k = 0; k < count; ++k) {
    w.fixed_text("Grim" + std::to_string(k), 24);
    if (pv < 20100803) w.fixed_text("acct", 24);
    w.fixed_text("Theft", 40);
  }
  return w.fill(0xAB, extra).take();
}

TEST(GuildMembership, BanListRecordsFollowThePacketVersion) {
  struct Case {
    const char* what;
    Bytes wire;
    PacketVer pv;
    std::size_t records;
    std::size_t kept;
  };
  const Case cases[] = {
      {"fixed part alone", ban_list(4, 0, 20100803), 20100803, 0, 4},
      {"one new record and 10 bytes", ban_list(78, 1, 20100803, 10), 20100803, 1, 68},
      {"the same bytes as old records", ban_list(78, 1, 20100803, 10), 20100802, 0, 4},
      {"two old records", ban_list(180, 2, 20100802), 20100802, 2, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = PacketZcBanList::from(c.wire, c.pv);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->ban_list.size(), c.records);
    ASSERT_EQ(list->ban_list_raw.size(), c.records);
    EXPECT_EQ(list->raw(), Bytes(c.wire.begin(), c.wire.begin() + c.kept));
    const std::size_t size = c.pv < 20100803 ? 88 : 64;
    for (std::size_t k = 0; k < c.records; ++k) {
      const auto from = c.wire.begin() + static_cast<std::ptrdiff_t>(4 + k * size);
      EXPECT_EQ(list->ban_list_raw[k], Bytes(from, from + static_cast<std::ptrdiff_t>(size)));
      EXPECT_EQ(list->ban_list[k].raw(), list->ban_list_raw[k]);
      EXPECT_EQ(list->ban_list[k].reason, chars_of<40>(U"Theft"));
    }
    if (c.records == 0) {
      EXPECT_TRUE(display_text(*list).ends_with("ban_list([] as Vec)[4, 68]: "));
    }
  }
  EXPECT_FALSE(PacketZcBanList::from(bytes_of({0x63, 0x01, 0x04}), 20100803));
  EXPECT_EQ(PacketZcBanList::from(ban_list(180, 2, 20100802), 20100802)->ban_list[1].account,
            chars_of<24>(U"acct"));
  // The parser hands the connection's packet version to the reader.
  const auto parsed = packets_parser::parse(ban_list(68, 1, 20100803), 20100803);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(dynamic_cast<const PacketZcBanList&>(**parsed).ban_list.size(), 1u);

  // A length above 32767 is kept as the signed value sent.
  Bytes big = ban_list(0, 0, 20100803, 39996);
  big[2] = 0x40;
  big[3] = 0x9C;
  EXPECT_EQ(PacketZcBanList::from(big, 20100803)->packet_length, -25536);
}

TEST(GuildMembership, BanRecordWithoutAccountIsWrittenInEitherLayout) {
  const Bytes wire = ban_list(68, 1, 20100803);
  auto list = *PacketZcBanList::from(wire, 20100803);
  GuildBanInfo record = list.ban_list[0];
  EXPECT_EQ(record.account, (std::array<char32_t, 24>{}));
  EXPECT_EQ(record.account_raw, (std::array<std::uint8_t, 24>{}));

  record.fill_raw_with_packetver(20100803);
  EXPECT_EQ(record.raw(), Bytes(wire.begin() + 4, wire.end()));
  record.fill_raw();
  Bytes old_layout(wire.begin() + 4, wire.begin() + 28);
  old_layout.resize(48, 0);
  old_layout.insert(old_layout.end(), wire.begin() + 28, wire.end());
  EXPECT_EQ(record.raw(), old_layout);

  // The message written without a version takes the old records under the
  // length it was read with.
  list.fill_raw();
  ASSERT_EQ(list.raw().size(), 92u);
  EXPECT_EQ(Bytes(list.raw().begin(), list.raw().begin() + 4), bytes_of({0x63, 0x01, 68, 0}));
  EXPECT_EQ(list.ban_list_raw[0], old_layout);
  list.fill_raw_with_packetver(20100803);
  EXPECT_EQ(list.raw(), wire);

  // Eight lines, with the labels of the old layout whatever the version.
  EXPECT_EQ(display_text(list),
            "PacketZcBanList\n"
            " packet_id(short as i16)[0, 2]: 0X6301,\n"
            " packet_length(short as i16)[2, 4]: 68,\n"
            " ban_list([] as Vec)[4, 68]: \n"
            "  >GuildBanInfo\n"
            " charname(char[] as char[])[0, 24]: Grim0,\n"
            " account(char[] as char[])[24, 48]: ,\n"
            " reason(char[] as char[])[48, 88]: Theft");
  EXPECT_EQ(list.to_json(0), "{\n\"packet_id\": \"0x6301\",\n\"packet_length\": 68\n}");

  const auto from_json = read_json<GuildBanInfo>(R"({"charname": "Ann", "reason": 5})");
  ASSERT_TRUE(from_json);
  EXPECT_EQ(from_json->charname, chars_of<24>(U"Ann"));
  EXPECT_EQ(from_json->reason, chars_of<40>(U"5"));
  EXPECT_TRUE(from_json->raw().empty());
}

TEST(GuildMembership, OtherGuildListHoldsWholeRecords) {
  FixtureWriter w;
  w.u16(0x0164).i16(40).fixed_text("Ravens", 24).i32(-1).i32(12).i32(3).fill(0xAB, 35);
  const Bytes wire = w.take();
  ASSERT_EQ(wire.size(), 75u);
  const auto list = PacketZcOtherGuildList::from(wire);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->guild_list.size(), 1u);
  EXPECT_EQ(list->raw(), Bytes(wire.begin(), wire.begin() + 40));
  EXPECT_EQ(list->guild_list[0].guild_level, -1);
  EXPECT_TRUE(
      display_text(*list).ends_with("  >OtherGuildInfo\n"
                                    " guildname(char[] as char[])[0, 24]: Ravens,\n"
                                    " guild_level(int as i32)[24, 28]: -1,\n"
                                    " guild_member_size(int as i32)[28, 32]: 12,\n"
                                    " guild_ranking(int as i32)[32, 36]: 3"));
  testing::expect_json_error<OtherGuildInfo>(R"({"guild_level": 1, "guild_ranking": "x"})",
                                             "Invalid value x for guild_ranking");
}

TEST(GuildMembership, RelatedGuildRecordAndSignedness) {
  const Bytes foes = FixtureWriter().u16(0x0185).i32(1).i32(10).fixed_text("Foes", 24).take();
  const auto added = PacketZcAddRelatedGuild::from(foes);
  ASSERT_TRUE(added);
  EXPECT_EQ(display_text(*added),
            "PacketZcAddRelatedGuild\n"
            " packet_id(short as i16)[0, 2]: 0X8501,\n"
            " info(struct as Struct)[2, ?]: RelatedGuildInfo\n"
            " relation(int as i32)[0, 4]: 1,\n"
            " gdid(int as i32)[4, 8]: 10,\n"
            " guildname(char[] as char[])[8, 32]: Foes");
  EXPECT_NE(debug_text(*added).find("info[2, ?]: \"[01, 00, 00, 00, 0A, 00, 00, 00, 46, 6F,"),
            std::string::npos);
  EXPECT_EQ(added->info_raw, Bytes(foes.begin() + 2, foes.end()));

  // The record has no JSON form: read back, it is all zero.
  const auto json = read_json<PacketZcAddRelatedGuild>(added->to_json(0));
  ASSERT_TRUE(json);
  EXPECT_TRUE(json->info_raw.empty());
  auto written = *json;
  written.fill_raw();
  Bytes zeros = bytes_of({0x85, 0x01});
  zeros.resize(34, 0);
  EXPECT_EQ(written.raw(), zeros);

  // The same four bytes: a signed guild id in the record, an unsigned one in
  // the removal notice.
  const Bytes top_bit = FixtureWriter().u16(0x0185).i32(0).u32(0x80000000u).zeros(24).take();
  const auto related = PacketZcAddRelatedGuild::from(top_bit);
  EXPECT_NE(display_text(*related).find("gdid(int as i32)[4, 8]: -2147483648,"), std::string::npos);
  const Bytes removed = FixtureWriter().u16(0x0184).u32(0x80000000u).i32(2).take();
  auto removal = *PacketZcDeleteRelatedGuild::from(removed);
  EXPECT_NE(display_text(removal).find("opponent_gdid(unsigned long as u32)[2, 6]: 2147483648,"),
            std::string::npos);
  EXPECT_NE(removal.to_json(0).find("\"opponent_gdid\": 2147483648,"), std::string::npos);
  removal.fill_raw();
  EXPECT_EQ(removal.raw(), removed);
}

TEST(GuildMembership, ChatTextRunsToTheLastByte) {
  struct Case {
    const char* what;
    Bytes text_bytes;  // after the 4-byte fixed part
    std::string msg;
  };
  const Case cases[] = {
      {"the terminator alone", bytes_of({0x00}), ""},
      {"a terminating NUL", bytes_of({'h', 'i', 0x00}), "hi"},
      {"any last byte", bytes_of({'h', 'i', 'x'}), "hi"},
      {"a NUL inside", bytes_of({'a', 0x00, 'b', 0x00}), std::string("a\0b", 3)},
      {"a lone continuation byte", bytes_of({'a', 0xB0, 'b', 0x00}),
       "a\xEF\xBF\xBD"
       "b"},
      {"a two-byte letter", bytes_of({0xC3, 0xA9, 0x00}), "\xC3\xA9"},
      {"nine bytes under a length of 20", bytes_of({'h', 'e', 'y', '!', 0x00}), "hey!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes wire = FixtureWriter().u16(0x017f).i16(20).bytes(c.text_bytes).take();
    const auto chat = PacketZcGuildChat::from(wire);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->msg, c.msg);
    EXPECT_EQ(chat->msg_raw, c.text_bytes);
    EXPECT_EQ(chat->packet_length, 20);
    EXPECT_EQ(chat->raw(), wire);
    EXPECT_TRUE(display_text(*chat).ends_with("msg(char[] as String)[4, ?]: " + c.msg));
  }
  const auto four = PacketZcGuildChat::from(bytes_of({0x7f, 0x01, 0x05, 0x00}));
  ASSERT_FALSE(four);
  EXPECT_EQ(four.error(), (DecodeError{4, std::nullopt, 4}));

  // Built from JSON, the text is written as it stands: no terminator.
  auto sent = read_json<PacketCzGuildChat>(R"({"msg": "hi"})");
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->msg_raw.empty());
  sent->fill_raw();
  EXPECT_EQ(sent->raw(), bytes_of({0x7E, 0x01, 0x00, 0x00, 'h', 'i'}));
  sent->set_msg("a : hi");
  sent->packet_length = 11;
  sent->msg.push_back('\0');
  sent->fill_raw();
  EXPECT_EQ(sent->raw(), bytes_of({0x7E, 0x01, 0x0B, 0x00, 'a', ' ', ':', ' ', 'h', 'i', 0x00}));
  EXPECT_EQ(PacketCzGuildChat::from(sent->raw())->msg, "a : hi");
}

TEST(GuildMembership, TextsAreOneCharacterPerByte) {
  const Bytes make =
      FixtureWriter().u16(0x0165).u32(7).bytes({'A', 'b', 0x00, 'c', 0xE9}).zeros(19).take();
  auto request = *PacketCzReqMakeGuild::from(make);
  EXPECT_TRUE(display_text(request).ends_with("gname(char[] as char[])[6, 30]: Abc\xC3\xA9"));
  request.fill_raw();
  EXPECT_EQ(request.raw(), make);

  // From JSON: a longer text is cut, a character above U+00FF keeps its low byte.
  auto key = read_json<PacketCzReqDisorganizeGuild>("{\"key\": \"\xEA\xB0\x80" +
                                                    std::string(49, 'k') + "\"}");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key[0], U'\uAC00');
  EXPECT_EQ(key->key[39], U'k');
  key->fill_raw();
  EXPECT_EQ(key->raw()[2], 0x00);
  EXPECT_EQ(key->raw()[3], 'k');

  // The JSON form escapes the NULs after a short reason.
  const Bytes leave = FixtureWriter().u16(0x0159).u32(1).i32(2).i32(3).fixed_text("bye", 40).take();
  EXPECT_NE(PacketCzReqLeaveGuild::from(leave)->to_json(0).find("\"reason_desc\": \"bye" +
                                                                escaped_nuls(37) + "\""),
            std::string::npos);
  EXPECT_EQ(display_text(*PacketZcAckReqAllyGuild::from(bytes_of({0x73, 0x01, 0x02}))),
            "PacketZcAckReqAllyGuild\n"
            " packet_id(short as i16)[0, 2]: 0X7301,\n"
            " answer(unsigned char as u8)[2, 3]: 2");
}

TEST(GuildMembership, ShortInputsNameWhatIsMissing) {
  const Bytes make = FixtureWriter().u16(0x0165).u32(7).fixed_text("Ab", 24).take();
  EXPECT_EQ(PacketCzReqMakeGuild::from(std::span(make).first(29)).error(),
            (DecodeError{6, 30, 29}));
  const Bytes join = FixtureWriter().u16(0x0168).u32(5).u32(9).u32(9).fill(0xAB, 6).take();
  EXPECT_EQ(PacketCzReqJoinGuild::from(std::span(join).first(13)).error(),
            (DecodeError{13, std::nullopt, 13}));
  EXPECT_EQ(PacketCzReqJoinGuild::from(join)->raw(), Bytes(join.begin(), join.begin() + 14));
  const Bytes leave = FixtureWriter().u16(0x0159).u32(1).i32(2).i32(3).fixed_text("x", 40).take();
  EXPECT_EQ(PacketCzReqLeaveGuild::from(std::span(leave).first(53)).error(),
            (DecodeError{14, 54, 53}));
  const Bytes notice =
      FixtureWriter().u16(0x0839).fixed_text("Ann", 24).fixed_text("spam", 40).take();
  EXPECT_EQ(PacketZcAckBanGuild::from(notice).error(), (DecodeError{66, 90, 66}));
  EXPECT_TRUE(PacketZcAckBanGuildSso::from(notice));
}

TEST(GuildMembership, JsonNumbersFollowTheFieldType) {
  struct Case {
    std::string_view json;
    std::string_view expect;  // a line of the message's JSON form, or the error text
    bool fails;
  };
  const Case cases[] = {
      {R"({"packet_id": "0x5e01", "reason": "+17"})", "\"reason\": 17", false},
      {R"({"packet_id": "0x5e01", "reason": "-1"})", "\"reason\": -1", false},
      {R"({"packet_id": "0x6501", "gid": "+17"})", "\"gid\": 17", false},
      {R"({"packet_id": "0x6501", "gid": "4294967295"})", "\"gid\": 4294967295", false},
      {R"({"packet_id": "0x6501", "gid": "4294967296"})", "Invalid value 4294967296 for gid", true},
      {R"({"packet_id": "0x6501", "gid": ""})", "Invalid value  for gid", true},
      {R"({"packet_id": "0x6501", "gid": "-1"})", "Invalid value -1 for gid", true},
      {R"({"packet_id": "0x6701", "result": "256"})", "Invalid value 256 for result", true},
      {R"({"packet_id": "0x6b01", "answer": "-1"})", "\"answer\": -1", false},
      {R"({"packet_id": "0x6901", "answer": "-1"})", "Invalid value -1 for answer", true},
      // The first bad field in wire order is reported.
      {R"({"packet_id": "0x6801", "my_gid": "x", "aid": "y"})", "Invalid value y for aid", true},
      {R"({"packet_id": "0x5901", "gdid": "-1"})", "Invalid value -1 for gdid", true},
      {R"({"packet_id": "0x5901", "aid": "-1"})", "\"aid\": -1", false},
      {R"({"packet_id": "0x6301", "packet_length": "+68"})", "\"packet_length\": 68", false},
      {R"({"packet_id": "0x8301", "opponent_gdid": "-5"})", "Invalid value -5 for opponent_gdid",
       true},
      {R"({"packet_id": "0x8301", "relation": "-5"})", "\"relation\": -5", false},
      {R"({"packet_id": "0x7e01", "packet_length": "32768"})",
       "Invalid value 32768 for packet_length", true},
      {R"({"packet_id": "0xb801", "ret": "255"})", "\"ret\": 255", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto read = packets_parser::parse_json(c.json, 0);
    if (c.fails) {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error(), c.expect);
    } else {
      ASSERT_TRUE(read) << read.error();
      EXPECT_NE((*read)->to_json(0).find(c.expect), std::string::npos) << (*read)->to_json(0);
    }
  }
}

}  // namespace
}  // namespace kelvanor::packets::guild_membership_test
