// The ranking, point, MVP, PvP, player-kill, monster and boss messages: every
// layout against its table, the identities against a table typed apart and
// the framing lengths, and the cases of each message and nested record.

#include <kelvanor/packets/messages/battle_event.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::battle_event_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::escaped_nuls;
using testing::LayoutCase;
using testing::LayoutField;
using testing::line_count;
using testing::read_json;
using testing::single_band_layout;
using Bytes = std::vector<std::uint8_t>;

constexpr PacketVer kEveryVersion[] = {0, 20111101, 20111102, 4294967295u};

std::vector<LayoutField> rank_fields() {
  return {{"name", "char[] as char[]", 240, {2}}, {"point", "int[] as i32[]", 40, {242}}};
}

std::vector<LayoutField> point_fields() {
  return {{"point", "int as i32", 4, {2}}, {"total_point", "int as i32", 4, {6}}};
}

TEST(BattleEvent, EveryLayoutReadsItsSlices) {
  const LayoutCase layouts[] = {
      single_band_layout(PacketCzBlacksmithRank::type_desc(), 2, {}),
      single_band_layout(PacketCzAlchemistRank::type_desc(), 2, {}),
      single_band_layout(PacketCzTaekwonRank::type_desc(), 2, {}),
      single_band_layout(PacketZcBlacksmithRank::type_desc(), 282, rank_fields()),
      single_band_layout(PacketZcAlchemistRank::type_desc(), 282, rank_fields()),
      single_band_layout(PacketZcTaekwonRank::type_desc(), 282, rank_fields()),
      single_band_layout(PacketZcBlacksmithPoint::type_desc(), 10, point_fields()),
      single_band_layout(PacketZcAlchemistPoint::type_desc(), 10, point_fields()),
      single_band_layout(PacketZcTaekwonPoint::type_desc(), 10, point_fields()),
      single_band_layout(PacketZcGangsiPoint::type_desc(), 12,
                         {{"point", "int as i32", 4, {2}},
                          {"total_point", "int as i32", 4, {6}},
                          {"packet_switch", "short as i16", 2, {10}}}),
      single_band_layout(PacketCzGangsiRank::type_desc(), 4,
                         {{"packet_switch", "short as i16", 2, {2}}}),
      single_band_layout(PacketZcGangsiRank::type_desc(), 284,
                         {{"name", "char[] as char[]", 240, {2}},
                          {"point", "int[] as i32[]", 40, {242}},
                          {"packet_switch", "short as i16", 2, {282}}}),
      single_band_layout(PacketZcNotifyRanking::type_desc(), 14,
                         {{"aid", "unsigned long as u32", 4, {2}},
                          {"ranking", "int as i32", 4, {6}},
                          {"total", "int as i32", 4, {10}}}),
      single_band_layout(PacketZcMvpGettingItem::type_desc(), 4,
                         {{"itid", "unsigned short as u16", 2, {2}}}),
      single_band_layout(PacketZcMvpGettingSpecialExp::type_desc(), 6,
                         {{"exp", "unsigned long as u32", 4, {2}}}),
      single_band_layout(PacketZcMvp::type_desc(), 6, {{"aid", "unsigned long as u32", 4, {2}}}),
      single_band_layout(PacketZcThrowMvpitem::type_desc(), 2, {}),
      single_band_layout(
          PacketCzReqPvppoint::type_desc(), 10,
          {{"aid", "unsigned long as u32", 4, {2}}, {"gid", "unsigned long as u32", 4, {6}}}),
      single_band_layout(PacketZcAckPvppoint::type_desc(), 22,
                         {{"aid", "unsigned long as u32", 4, {2}},
                          {"gid", "unsigned long as u32", 4, {6}},
                          {"pvp", "struct as Struct", 12, {10}, "10, ?"}}),
      single_band_layout(PacketZcNotifyPkinfo::type_desc(), 66,
                         {{"win_point", "int as i32", 4, {2}},
                          {"lose_point", "int as i32", 4, {6}},
                          {"kill_name", "char[] as char[]", 24, {10}},
                          {"killed_name", "char[] as char[]", 24, {34}},
                          {"expire_time", "struct as Struct", 8, {58}, "58, ?"}}),
      single_band_layout(PacketZcMonsterInfo::type_desc(), 29,
                         {{"job", "short as i16", 2, {2}},
                          {"level", "short as i16", 2, {4}},
                          {"size", "short as i16", 2, {6}},
                          {"hp", "int as i32", 4, {8}},
                          {"def", "short as i16", 2, {12}},
                          {"race_type", "short as i16", 2, {14}},
                          {"mdef_power", "short as i16", 2, {16}},
                          {"property", "short as i16", 2, {18}},
                          {"property_table", "struct as Struct", 9, {20}, "20, ?"}}),
      single_band_layout(PacketZcBossInfo::type_desc(), 70,
                         {{"info_type", "unsigned char as u8", 1, {2}},
                          {"x_pos", "int as i32", 4, {3}},
                          {"y_pos", "int as i32", 4, {7}},
                          {"min_hour", "unsigned short as u16", 2, {11}},
                          {"min_minute", "unsigned short as u16", 2, {13}},
                          {"max_hour", "unsigned short as u16", 2, {15}},
                          {"max_minute", "unsigned short as u16", 2, {17}},
                          {"name", "char[] as char[]", 51, {19}}}),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);
}

// The identities, typed apart from the declarations: wire id, id text, name
// and length; the framing length of each id, which differs only for 0x0281
// from 20111102 on, when that id decodes as another type.
TEST(BattleEvent, IdentitiesAndFramingAtEveryVersion) {
  struct Identity {
    const TypeDesc* type;
    std::uint16_t id;
    std::string_view id_text;
    std::string_view name;
    std::size_t length;
  };
  const Identity identities[] = {
      {&PacketZcMvpGettingItem::type_desc(), 0x010A, "0x0a01", "PacketZcMvpGettingItem", 4},
      {&PacketZcMvpGettingSpecialExp::type_desc(), 0x010B, "0x0b01", "PacketZcMvpGettingSpecialExp",
       6},
      {&PacketZcMvp::type_desc(), 0x010C, "0x0c01", "PacketZcMvp", 6},
      {&PacketZcThrowMvpitem::type_desc(), 0x010D, "0x0d01", "PacketZcThrowMvpitem", 2},
      {&PacketZcMonsterInfo::type_desc(), 0x018C, "0x8c01", "PacketZcMonsterInfo", 29},
      {&PacketZcNotifyRanking::type_desc(), 0x019A, "0x9a01", "PacketZcNotifyRanking", 14},
      {&PacketCzReqPvppoint::type_desc(), 0x020F, "0x0f02", "PacketCzReqPvppoint", 10},
      {&PacketZcAckPvppoint::type_desc(), 0x0210, "0x1002", "PacketZcAckPvppoint", 22},
      {&PacketCzBlacksmithRank::type_desc(), 0x0217, "0x1702", "PacketCzBlacksmithRank", 2},
      {&PacketCzAlchemistRank::type_desc(), 0x0218, "0x1802", "PacketCzAlchemistRank", 2},
      {&PacketZcBlacksmithRank::type_desc(), 0x0219, "0x1902", "PacketZcBlacksmithRank", 282},
      {&PacketZcAlchemistRank::type_desc(), 0x021A, "0x1a02", "PacketZcAlchemistRank", 282},
      {&PacketZcBlacksmithPoint::type_desc(), 0x021B, "0x1b02", "PacketZcBlacksmithPoint", 10},
      {&PacketZcAlchemistPoint::type_desc(), 0x021C, "0x1c02", "PacketZcAlchemistPoint", 10},
      {&PacketZcNotifyPkinfo::type_desc(), 0x021F, "0x1f02", "PacketZcNotifyPkinfo", 66},
      {&PacketZcTaekwonPoint::type_desc(), 0x0224, "0x2402", "PacketZcTaekwonPoint", 10},
      {&PacketCzTaekwonRank::type_desc(), 0x0225, "0x2502", "PacketCzTaekwonRank", 2},
      {&PacketZcTaekwonRank::type_desc(), 0x0226, "0x2602", "PacketZcTaekwonRank", 282},
      {&PacketZcGangsiPoint::type_desc(), 0x0280, "0x8002", "PacketZcGangsiPoint", 12},
      {&PacketCzGangsiRank::type_desc(), 0x0281, "0x8102", "PacketCzGangsiRank", 4},
      {&PacketZcGangsiRank::type_desc(), 0x0282, "0x8202", "PacketZcGangsiRank", 284},
      {&PacketZcBossInfo::type_desc(), 0x0293, "0x9302", "PacketZcBossInfo", 70},
  };
  std::vector<testing::IdentityCase> cases;
  for (const Identity& c : identities) {
    EXPECT_EQ(c.type->name, c.name);
    for (PacketVer pv : kEveryVersion) {
      cases.push_back({c.type, pv, c.id_text, c.length});
      EXPECT_FALSE(packets_parser::is_variable_length(c.id, pv)) << c.name;
      const bool other_type = c.id == 0x0281 && pv >= 20111102;
      EXPECT_EQ(packets_parser::packet_len(c.id, pv), other_type ? 36 : c.length)
          << c.name << " at " << pv;
      EXPECT_EQ(packets_parser::decoded_type(c.id, pv) == c.type, !other_type)
          << c.name << " at " << pv;
      // Every type decodes at its length whatever the version.
      const Bytes zeros(c.length, 0);
      auto decoded = c.type->decode(zeros, pv);
      ASSERT_TRUE(decoded) << c.name;
      EXPECT_EQ((*decoded)->raw(), zeros);
    }
  }
  testing::expect_identity(cases);
  EXPECT_EQ(packets_parser::decoded_type(0x0281, 20111101)->name, "PacketCzGangsiRank");
  EXPECT_EQ(PacketCzGangsiRank(20111102).id(20111102), "0x8102");
}

// A ranking answer: ten names in 24-byte slots and ten points.
Bytes rank_answer(std::uint16_t id) {
  FixtureWriter out;
  out.u16(id).fixed_text("Ann", 24).fixed_text("Bob", 24);
  for (int slot = 2; slot < 9; ++slot) out.zeros(24);
  for (int b = 0x80; b < 0x98; ++b) out.u8(static_cast<std::uint8_t>(b));  // a full slot
  out.i32(-1).i32(5);
  for (int k = 2; k < 10; ++k) out.i32(0);
  return out.take();
}

TEST(BattleEvent, RankingAnswersKeepEveryByte) {
  const Bytes wire = rank_answer(0x0219);
  ASSERT_EQ(wire.size(), 282u);
  const auto rank = PacketZcBlacksmithRank::from(wire);
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->name_[0], U'A');
  EXPECT_EQ(rank->name_[216], U'\u0080');
  EXPECT_EQ(rank->name_[239], U'\u0097');
  EXPECT_EQ(rank->point[0], -1);

  const std::string text = display_text(*rank);
  std::string high;
  for (char32_t c = 0x80; c < 0x98; ++c) {
    high += static_cast<char>(0xC2);
    high += static_cast<char>(c);
  }
  EXPECT_EQ(text,
            "PacketZcBlacksmithRank\n"
            " packet_id(short as i16)[0, 2]: 0X1902,\n"
            " name(char[] as char[])[2, 242]: AnnBob" +
                high +
                ",\n"
                " point(int[] as i32[])[242, 282]: [-1500000000]");
  const std::string json = rank->to_json(0);
  EXPECT_TRUE(json.starts_with("{\n\"packet_id\": \"0x1902\",\n\"name\": \"Ann" + escaped_nuls(21) +
                               "Bob" + escaped_nuls(21 + 7 * 24) + "\xC2\x80"));
  EXPECT_TRUE(json.ends_with("\",\n\"point\": [-1,5,0,0,0,0,0,0,0,0]\n}"));

  // Read then written: the same 282 bytes, the high bytes single again.
  auto copy = *rank;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);

  // Longer input keeps 282 bytes; one byte less fails.
  Bytes longer = rank_answer(0x021a);
  longer.resize(300, 0xEE);
  const auto alchemist = PacketZcAlchemistRank::from(longer);
  ASSERT_TRUE(alchemist);
  EXPECT_EQ(alchemist->raw(), Bytes(longer.begin(), longer.begin() + 282));
  EXPECT_FALSE(PacketZcTaekwonRank::from(std::span(wire).first(281)));
  // The id is taken as found.
  EXPECT_EQ(PacketZcTaekwonRank::from(wire)->packet_id, 0x0219);
}

TEST(BattleEvent, RankingAnswersFromJson) {
  const std::string long_name(300, 'x');
  auto read = read_json<PacketZcTaekwonRank>(R"({"name": ")" + long_name +
                                             R"(", "name": "other", "point": [1, 2]})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->name_, testing::chars_of<240>(std::u32string(240, U'x')));
  EXPECT_EQ(read->point, (std::array<std::int32_t, 10>{}));
  EXPECT_TRUE(read->raw().empty());

  auto accented = read_json<PacketZcBlacksmithRank>("{\"name\": \"Z\u00e9\"}");
  ASSERT_TRUE(accented);
  accented->fill_raw();
  Bytes expected = bytes_of({0x19, 0x02, 0x5A, 0xE9});
  expected.resize(282, 0);
  EXPECT_EQ(accented->raw(), expected);

  auto empty = read_json<PacketZcAlchemistRank>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(display_text(*empty),
            "PacketZcAlchemistRank\n"
            " packet_id(short as i16)[0, 2]: 0X1A02,\n"
            " name(char[] as char[])[2, 242]: ,\n"
            " point(int[] as i32[])[242, 282]: [0000000000]");

  // A gangsi ranking: the switch after the points; a character above U+00FF
  // is written as its low byte.
  auto gangsi =
      read_json<PacketZcGangsiRank>("{\"name\": \"AB\u20ac\", \"packet_switch\": -32768}");
  ASSERT_TRUE(gangsi) << gangsi.error();
  gangsi->fill_raw();
  ASSERT_EQ(gangsi->raw().size(), 284u);
  EXPECT_EQ(gangsi->raw()[4], 0xAC);
  EXPECT_EQ(gangsi->raw()[282], 0x00);
  EXPECT_EQ(gangsi->raw()[283], 0x80);
  EXPECT_EQ(read_json<PacketZcGangsiRank>(R"({"packet_switch": 32768})").error(),
            "Invalid value 32768 for packet_switch");
}

TEST(BattleEvent, RequestsCarryTheirIdAlone) {
  PacketCzBlacksmithRank request;
  request.fill_raw();
  EXPECT_EQ(request.raw(), bytes_of({0x17, 0x02}));
  EXPECT_EQ(request.to_json(0), "{\n\"packet_id\": \"0x1702\"\n}");
  EXPECT_EQ(display_text(request),
            "PacketCzBlacksmithRank\n packet_id(short as i16)[0, 2]: 0X1702");
  EXPECT_EQ(debug_text(request), "PacketCzBlacksmithRank { packet_id[0, 2]: \"[17, 02]\" }");
  EXPECT_FALSE(PacketCzAlchemistRank::from(bytes_of({0x18})));
  EXPECT_EQ(PacketCzTaekwonRank::from(bytes_of({0x25, 0x02, 1, 2, 3}))->raw(),
            bytes_of({0x25, 0x02}));
  auto thrown = read_json<PacketZcThrowMvpitem>(R"({"aid": "x", "itid": 3})");
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->packet_id_raw, (std::array<std::uint8_t, 2>{0x0D, 0x01}));
  EXPECT_TRUE(thrown->raw().empty());

  const auto gangsi = PacketCzGangsiRank::from(bytes_of({0x81, 0x02, 0xFF, 0xFF}));
  ASSERT_TRUE(gangsi);
  EXPECT_EQ(gangsi->packet_switch, -1);
  EXPECT_FALSE(PacketCzGangsiRank::from(bytes_of({0x81, 0x02, 0xFF})));
}

TEST(BattleEvent, PointsAndNumberTexts) {
  const auto point =
      PacketZcBlacksmithPoint::from(bytes_of({0x1B, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 9}));
  ASSERT_TRUE(point);
  EXPECT_EQ(point->point, -1);
  EXPECT_EQ(point->raw().size(), 10u);
  EXPECT_EQ(point->to_json(0),
            "{\n\"packet_id\": \"0x1b02\",\n\"point\": -1,\n\"total_point\": 7\n}");
  EXPECT_NE(debug_text(*point).find("point[2, 6]: \"[FF, FF, FF, FF]\""), std::string::npos);

  struct Case {
    std::string doc;
    std::string error;  // empty: reads
  };
  const Case cases[] = {
      {R"({"point": "-2147483648", "total_point": "+5"})", ""},
      {R"({"point": 2147483648})", "Invalid value 2147483648 for point"},
      {R"({"point": "-"})", "Invalid value - for point"},
      {R"({"point": ""})", "Invalid value  for point"},
      {R"({"point": "1.5"})", "Invalid value 1.5 for point"},
      {R"({"total_point": "12a", "point": "x"})", "Invalid value x for point"},
      {R"({"total_point": "12a"})", "Invalid value 12a for total_point"},
  };
  for (const Case& c : cases) {
    const auto read = read_json<PacketZcTaekwonPoint>(c.doc);
    if (c.error.empty()) {
      ASSERT_TRUE(read) << c.doc;
      EXPECT_EQ(read->point, -2147483647 - 1);
      EXPECT_EQ(read->total_point, 5);
    } else {
      ASSERT_FALSE(read) << c.doc;
      EXPECT_EQ(read.error(), c.error);
    }
  }
  auto written = read_json<PacketZcAlchemistPoint>(R"({"point": 3})");
  ASSERT_TRUE(written);
  written->fill_raw();
  EXPECT_EQ(written->raw(), bytes_of({0x1C, 0x02, 3, 0, 0, 0, 0, 0, 0, 0}));

  const auto ranking = read_json<PacketZcNotifyRanking>(R"({"ranking": "-5", "total": 9})");
  ASSERT_TRUE(ranking);
  EXPECT_EQ(ranking->ranking, -5);
  EXPECT_EQ(read_json<PacketZcNotifyRanking>(R"({"aid": "-5"})").error(),
            "Invalid value -5 for aid");
  EXPECT_EQ(read_json<PacketZcGangsiPoint>(R"({"packet_switch": "-32768"})")->packet_switch,
            -32768);
}

TEST(BattleEvent, MvpNotices) {
  const auto mvp = PacketZcMvp::from(bytes_of({0x0C, 0x01, 7, 0, 0, 0, 0xAA, 0xBB}));
  ASSERT_TRUE(mvp);
  EXPECT_EQ(mvp->raw().size(), 6u);
  EXPECT_EQ(debug_text(*mvp),
            "PacketZcMvp { packet_id[0, 2]: \"[0C, 01]\", aid[2, 6]: \"[07, 00, 00, 00]\" }");
  EXPECT_EQ(display_text(*mvp),
            "PacketZcMvp\n packet_id(short as i16)[0, 2]: 0X0C01,\n aid(unsigned long as u32)[2, "
            "6]: 7");
  EXPECT_FALSE(PacketZcMvp::from(bytes_of({0x0C, 0x01, 7, 0, 0})));

  const auto exp =
      PacketZcMvpGettingSpecialExp::from(bytes_of({0x0B, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(exp);
  EXPECT_EQ(exp->exp, 4294967295u);
  const auto item = PacketZcMvpGettingItem::from(bytes_of({0x0A, 0x01, 0x34, 0x12, 0x99}));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->itid, 0x1234);
  EXPECT_EQ(item->raw().size(), 4u);
  EXPECT_FALSE(PacketZcMvpGettingItem::from(bytes_of({0x0A, 0x01, 0x34})));
  EXPECT_FALSE(PacketZcThrowMvpitem::from(bytes_of({0x0D})));

  EXPECT_EQ(read_json<PacketZcMvpGettingSpecialExp>(R"({"exp": "4294967295"})")->exp, 4294967295u);
  EXPECT_EQ(read_json<PacketZcMvpGettingSpecialExp>(R"({"exp": "4294967296"})").error(),
            "Invalid value 4294967296 for exp");
  EXPECT_EQ(read_json<PacketZcMvpGettingItem>(R"({"itid": "+7"})")->itid, 7);
  EXPECT_EQ(read_json<PacketZcMvpGettingItem>(R"({"itid": "-1"})").error(),
            "Invalid value -1 for itid");
}

Bytes pvp_answer() {
  return FixtureWriter().u16(0x0210).u32(1).u32(2).i32(3).i32(-1).i32(5).take();
}

TEST(BattleEvent, PvpAnswerHoldsItsRecordTwice) {
  const Bytes wire = pvp_answer();
  Bytes longer = wire;
  longer.resize(30, 0xEE);
  const auto pvp = PacketZcAckPvppoint::from(longer);
  ASSERT_TRUE(pvp);
  EXPECT_EQ(pvp->raw(), wire);
  EXPECT_EQ(pvp->pvp_raw, Bytes(wire.begin() + 10, wire.end()));
  EXPECT_EQ(pvp->pvp.raw(), pvp->pvp_raw);
  EXPECT_EQ(pvp->pvp.win_point, 3);
  EXPECT_EQ(pvp->pvp.lose_point, -1);
  EXPECT_EQ(pvp->pvp.point, 5);
  EXPECT_FALSE(PacketZcAckPvppoint::from(std::span(wire).first(21)));

  const std::string text = display_text(*pvp);
  EXPECT_EQ(text,
            "PacketZcAckPvppoint\n"
            " packet_id(short as i16)[0, 2]: 0X1002,\n"
            " aid(unsigned long as u32)[2, 6]: 1,\n"
            " gid(unsigned long as u32)[6, 10]: 2,\n"
            " pvp(struct as Struct)[10, ?]: PVPINFO\n"
            " win_point(int as i32)[0, 4]: 3,\n"
            " lose_point(int as i32)[4, 8]: -1,\n"
            " point(int as i32)[8, 12]: 5");
  EXPECT_EQ(line_count(text), 8u);
  EXPECT_EQ(debug_text(*pvp),
            "PacketZcAckPvppoint { packet_id[0, 2]: \"[10, 02]\", aid[2, 6]: \"[01, 00, 00, 00]\", "
            "gid[6, 10]: \"[02, 00, 00, 00]\", pvp[10, ?]: \"[03, 00, 00, 00, FF, FF, FF, FF, 05, "
            "00, 00, 00]\" }");
  EXPECT_EQ(pvp->to_json(0), "{\n\"packet_id\": \"0x1002\",\n\"aid\": 1,\n\"gid\": 2\n}");
  EXPECT_EQ(debug_text(pvp->pvp),
            "PVPINFO { win_point[0, 4]: \"[03, 00, 00, 00]\", lose_point[4, 8]: \"[FF, FF, FF, "
            "FF]\", point[8, 12]: \"[05, 00, 00, 00]\" }");

  // A new record shows in the bytes only once written.
  auto changed = *pvp;
  PVPINFO record;
  record.win_point = 9;
  changed.set_pvp(record);
  EXPECT_EQ(changed.raw(), wire);
  EXPECT_EQ(changed.pvp_raw, Bytes(wire.begin() + 10, wire.end()));
  changed.set_pvp_raw({1, 2});
  EXPECT_EQ(changed.raw(), wire);
  changed.fill_raw();
  ASSERT_EQ(changed.raw().size(), 22u);
  EXPECT_EQ(Bytes(changed.raw().begin() + 10, changed.raw().end()),
            bytes_of({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(changed.pvp_raw, changed.pvp.raw());

  const auto request = PacketCzReqPvppoint::from(bytes_of({0x0F, 0x02, 1, 0, 0, 0, 2, 0, 0, 0}));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->gid, 2u);
  EXPECT_EQ(read_json<PacketCzReqPvppoint>(R"({"aid": 4294967295})")->aid, 4294967295u);
  EXPECT_EQ(read_json<PacketCzReqPvppoint>(R"({"aid": 4294967296})").error(),
            "Invalid value 4294967296 for aid");
  EXPECT_EQ(read_json<PacketCzReqPvppoint>(R"({"gid": -1})").error(), "Invalid value -1 for gid");
}

// Nested records are never read from JSON, whatever entries name them; the
// writer then writes zero records.
TEST(BattleEvent, NestedRecordsStayEmptyFromJson) {
  auto pvp = read_json<PacketZcAckPvppoint>(
      R"({"aid": 7, "pvp": {"win_point": 4, "point": 5}, "win_point": 6})");
  ASSERT_TRUE(pvp) << pvp.error();
  EXPECT_EQ(pvp->aid, 7u);
  EXPECT_EQ(pvp->pvp.win_point, 0);
  EXPECT_TRUE(pvp->pvp_raw.empty());
  EXPECT_TRUE(pvp->pvp.raw().empty());
  EXPECT_NE(debug_text(*pvp).find("pvp[10, ?]: \"[]\""), std::string::npos);
  pvp->fill_raw();
  EXPECT_EQ(pvp->raw(),
            bytes_of({0x10, 0x02, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  auto monster = read_json<PacketZcMonsterInfo>(R"({"property_table": {"water": 3}, "job": 1})");
  ASSERT_TRUE(monster);
  EXPECT_EQ(monster->property_table.water, 0);
  EXPECT_TRUE(monster->property_table_raw.empty());
  monster->fill_raw();
  ASSERT_EQ(monster->raw().size(), 29u);
  EXPECT_EQ(Bytes(monster->raw().begin() + 20, monster->raw().end()), Bytes(9, 0));

  auto kill = read_json<PacketZcNotifyPkinfo>(R"({"expire_time": {"dw_low_date_time": 1}})");
  ASSERT_TRUE(kill);
  EXPECT_TRUE(kill->expire_time_raw.empty());
  kill->fill_raw();
  EXPECT_EQ(kill->raw().size(), 66u);

  // The records read their own top-level entries.
  const auto record = read_json<PVPINFO>(R"({"win_point": "-2147483648", "point": 2})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->win_point, -2147483647 - 1);
  EXPECT_EQ(record->point, 2);
  EXPECT_EQ(read_json<PVPINFO>(R"({"lose_point": 2147483648})").error(),
            "Invalid value 2147483648 for lose_point");
  EXPECT_EQ(read_json<Filetime>(R"({"dw_low_date_time": 4294967295})")->dw_low_date_time,
            4294967295u);
  EXPECT_EQ(read_json<Filetime>(R"({"dw_low_date_time": -1})").error(),
            "Invalid value -1 for dw_low_date_time");
  EXPECT_EQ(read_json<MonsterInfoElement>(R"({"undead": 256})").error(),
            "Invalid value 256 for undead");
}

TEST(BattleEvent, KillNotice) {
  const Bytes wire = FixtureWriter()
                         .u16(0x021F)
                         .i32(-1)
                         .i32(2)
                         .fixed_text("Abe", 24)
                         .fill('x', 24)
                         .u32(0x01020304)
                         .u32(4294967295u)
                         .take();
  const auto kill = PacketZcNotifyPkinfo::from(wire);
  ASSERT_TRUE(kill);
  EXPECT_EQ(kill->expire_time.dw_low_date_time, 0x01020304u);
  EXPECT_EQ(kill->expire_time.dw_high_date_time, 4294967295u);
  EXPECT_EQ(kill->expire_time_raw, Bytes(wire.begin() + 58, wire.end()));
  EXPECT_FALSE(PacketZcNotifyPkinfo::from(std::span(wire).first(65)));
  const std::string text = display_text(*kill);
  // A full name slot has no terminator.
  EXPECT_NE(text.find(" kill_name(char[] as char[])[10, 34]: Abe,\n"
                      " killed_name(char[] as char[])[34, 58]: " +
                      std::string(24, 'x') + ",\n"),
            std::string::npos);
  EXPECT_TRUE(
      text.ends_with(" expire_time(struct as Struct)[58, ?]: Filetime\n"
                     " dw_low_date_time(unsigned long as u32)[0, 4]: 16909060,\n"
                     " dw_high_date_time(unsigned long as u32)[4, 8]: 4294967295"));
  EXPECT_EQ(kill->to_json(0),
            "{\n\"packet_id\": \"0x1f02\",\n\"win_point\": -1,\n"
            "\"lose_point\": 2,\n\"kill_name\": \"Abe" +
                escaped_nuls(21) + "\",\n\"killed_name\": \"" + std::string(24, 'x') + "\"\n}");
  auto copy = *kill;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);

  auto named = read_json<PacketZcNotifyPkinfo>(R"({"kill_name": ")" + std::string(30, 'k') +
                                               R"(", "win_point": "x"})");
  EXPECT_EQ(named.error(), "Invalid value x for win_point");
  named = read_json<PacketZcNotifyPkinfo>(R"({"kill_name": ")" + std::string(30, 'k') + R"("})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->kill_name, testing::chars_of<24>(std::u32string(24, U'k')));

  Filetime time;
  time.dw_high_date_time = 4294967295u;
  time.fill_raw();
  EXPECT_EQ(display_text(time),
            "Filetime\n dw_low_date_time(unsigned long as u32)[0, 4]: 0,\n"
            " dw_high_date_time(unsigned long as u32)[4, 8]: 4294967295");
  EXPECT_EQ(pretty_debug_text(time),
            "Filetime {\n    dw_low_date_time[0, 4]: \"[00, 00, 00, 00]\",\n"
            "    dw_high_date_time[4, 8]: \"[FF, FF, FF, FF]\",\n}");
}

TEST(BattleEvent, MonsterInformation) {
  Bytes wire = FixtureWriter()
                   .u16(0x018C)
                   .i16(1002)
                   .i16(32767)
                   .i16(-32768)
                   .i32(-1)
                   .i16(4)
                   .i16(5)
                   .i16(6)
                   .i16(7)
                   .bytes({10, 11, 12, 13, 14, 15, 16, 17, 255})
                   .take();
  Bytes longer = wire;
  longer.resize(40, 0xEE);
  const auto monster = PacketZcMonsterInfo::from(longer);
  ASSERT_TRUE(monster);
  EXPECT_EQ(monster->raw(), wire);
  EXPECT_EQ(monster->property_table_raw, Bytes(wire.begin() + 20, wire.end()));
  EXPECT_EQ(monster->property_table.water, 10);
  EXPECT_EQ(monster->property_table.undead, 255);
  EXPECT_FALSE(PacketZcMonsterInfo::from(std::span(wire).first(28)));

  const std::string text = display_text(*monster);
  EXPECT_EQ(line_count(text), 20u);
  EXPECT_NE(text.find(" property(short as i16)[18, 20]: 7,\n"
                      " property_table(struct as Struct)[20, ?]: MonsterInfoElement\n"
                      " water(unsigned char as u8)[0, 1]: 10,\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(",\n undead(unsigned char as u8)[8, 9]: 255"));
  EXPECT_TRUE(debug_text(*monster).ends_with(
      "property_table[20, ?]: \"[0A, 0B, 0C, 0D, 0E, 0F, 10, 11, FF]\" }"));
  EXPECT_EQ(monster->to_json(0),
            "{\n\"packet_id\": \"0x8c01\",\n\"job\": 1002,\n\"level\": 32767,\n\"size\": -32768,\n"
            "\"hp\": -1,\n\"def\": 4,\n\"race_type\": 5,\n\"mdef_power\": 6,\n\"property\": 7\n}");

  auto changed = *monster;
  MonsterInfoElement element;
  element.fire = 3;
  changed.set_property_table(element);
  EXPECT_EQ(changed.raw(), wire);
  changed.fill_raw();
  EXPECT_EQ(Bytes(changed.raw().begin() + 20, changed.raw().end()),
            bytes_of({0, 0, 3, 0, 0, 0, 0, 0, 0}));

  for (const auto& [doc, error] : std::initializer_list<std::pair<std::string, std::string>>{
           {R"({"job": 32767, "level": -32768})", ""},
           {R"({"job": 32768})", "Invalid value 32768 for job"},
           {R"({"hp": "h", "property": "p"})", "Invalid value h for hp"},
       }) {
    const auto read = read_json<PacketZcMonsterInfo>(doc);
    EXPECT_EQ(read ? "" : read.error(), error) << doc;
  }
}

TEST(BattleEvent, BossInformation) {
  const Bytes wire = FixtureWriter()
                         .u16(0x0293)
                         .u8(2)
                         .i32(-3)
                         .i32(0x10000)
                         .u16(1)
                         .u16(2)
                         .u16(65535)
                         .u16(4)
                         .fixed_text("Orcus", 51)
                         .take();
  const auto boss = PacketZcBossInfo::from(wire);
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->x_pos, -3);
  EXPECT_EQ(boss->y_pos, 0x10000);
  EXPECT_EQ(boss->max_hour, 65535);
  EXPECT_TRUE(
      display_text(*boss).ends_with(" max_minute(unsigned short as u16)[17, 19]: 4,\n"
                                    " name(char[] as char[])[19, 70]: Orcus"));
  EXPECT_TRUE(boss->to_json(0).ends_with("\"max_minute\": 4,\n\"name\": \"Orcus" +
                                         escaped_nuls(46) + "\"\n}"));
  EXPECT_EQ(std::vector(boss->name_raw.begin(), boss->name_raw.end()),
            Bytes(wire.begin() + 19, wire.end()));
  auto copy = *boss;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);
  EXPECT_FALSE(PacketZcBossInfo::from(std::span(wire).first(69)));

  auto named = read_json<PacketZcBossInfo>(R"({"name": ")" + std::string(60, 'n') +
                                           R"(", "info_type": "+7"})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->info_type, 7);
  EXPECT_EQ(named->name_, testing::chars_of<51>(std::u32string(51, U'n')));
  EXPECT_EQ(read_json<PacketZcBossInfo>(R"({"info_type": "-1"})").error(),
            "Invalid value -1 for info_type");
  EXPECT_EQ(read_json<PacketZcBossInfo>(R"({"info_type": "256"})").error(),
            "Invalid value 256 for info_type");
  EXPECT_EQ(read_json<PacketZcBossInfo>(R"({"x_pos": "-2147483648", "min_hour": 65536})").error(),
            "Invalid value 65536 for min_hour");
}

}  // namespace
}  // namespace kelvanor::packets::battle_event_test
