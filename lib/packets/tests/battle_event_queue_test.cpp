// The battleground, battlefield, memorial dungeon and entry queue messages:
// every layout against a table typed apart, the framing of their ids, the
// battlefield chat text, names as one character per byte, the battleground
// list and the numbers of each kind.

#include <kelvanor/packets/messages/battle_event.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::battle_event_queue_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::LayoutCase;
using testing::LayoutField;
using testing::read_json;
using testing::single_band_layout;
using Bytes = std::vector<std::uint8_t>;

const LayoutField kBfno{"bfno", "unsigned long as u32", 4, {2}};
const LayoutField kAccount{"account_id", "unsigned long as u32", 4, {2}};
const LayoutField kName{"name", "char[] as char[]", 24, {6}};
const LayoutField kEsNo{"es_no", "short as i16", 2, {2}};

TEST(BattleEventQueue, EveryFixedLayoutReadsItsSlices) {
  const LayoutCase layouts[] = {
      single_band_layout(PacketZcMemorialdungeonSubscriptionInfo::type_desc(), 65,
                         {{"memorial_dungeon_name", "char[] as char[]", 61, {2}},
                          {"priority_order_num", "short as i16", 2, {63}}}),
      single_band_layout(PacketZcMemorialdungeonSubscriptionNotify::type_desc(), 4,
                         {{"priority_order_num", "short as i16", 2, {2}}}),
      single_band_layout(PacketZcMemorialdungeonInfo::type_desc(), 71,
                         {{"memorial_dungeon_name", "char[] as char[]", 61, {2}},
                          {"destroy_date", "unsigned long as u32", 4, {63}},
                          {"enter_time_out_date", "unsigned long as u32", 4, {67}}}),
      single_band_layout(
          PacketZcMemorialdungeonNotify::type_desc(), 10,
          {{"atype", "long as i32", 4, {2}}, {"enter_limit_date", "unsigned long as u32", 4, {6}}}),
      single_band_layout(PacketCzMemorialdungeonCommand::type_desc(), 6,
                         {{"command", "long as i32", 4, {2}}}),
      single_band_layout(PacketZcBattlefieldNotifyCampinfo::type_desc(), 32,
                         {kAccount, kName, {"camp", "short as i16", 2, {30}}}),
      single_band_layout(
          PacketZcBattlefieldNotifyPoint::type_desc(), 6,
          {{"point_camp_a", "short as i16", 2, {2}}, {"point_camp_b", "short as i16", 2, {4}}}),
      single_band_layout(PacketZcBattlefieldNotifyPosition::type_desc(), 36,
                         {kAccount,
                          kName,
                          {"job", "unsigned short as u16", 2, {30}},
                          {"x", "short as i16", 2, {32}},
                          {"y", "short as i16", 2, {34}}}),
      single_band_layout(
          PacketZcBattlefieldNotifyHp::type_desc(), 34,
          {kAccount, kName, {"hp", "short as i16", 2, {30}}, {"max_hp", "short as i16", 2, {32}}}),
      single_band_layout(PacketZcEsResult::type_desc(), 6,
                         {kEsNo, {"es_msg", "short as i16", 2, {4}}}),
      single_band_layout(PacketCzEsGetList::type_desc(), 2, {}),
      single_band_layout(
          PacketZcEsList::type_desc(), 6,
          {{"packet_length", "short as i16", 2, {2}}, {"count", "short as i16", 2, {4}}}),
      single_band_layout(PacketCzEsChoose::type_desc(), 4, {kEsNo}),
      single_band_layout(PacketCzEsCancel::type_desc(), 4, {kEsNo}),
      single_band_layout(PacketZcEsReady::type_desc(), 4, {kEsNo}),
      single_band_layout(PacketZcEsGoto::type_desc(), 4, {kEsNo}),
      single_band_layout(PacketZcEsNotiMyinfo::type_desc(), 58,
                         {kEsNo, {"esname", "char[] as char[]", 54, {4}}}),
      single_band_layout(PacketCzBattleFieldList::type_desc(), 2, {}),
      single_band_layout(PacketCzJoinBattleField::type_desc(), 8,
                         {kBfno, {"join_team", "short as i16", 2, {6}}}),
      single_band_layout(
          PacketZcJoinBattleField::type_desc(), 10,
          {kBfno, {"join_team", "short as i16", 2, {6}}, {"result", "short as i16", 2, {8}}}),
      single_band_layout(PacketCzCancelBattleField::type_desc(), 6, {kBfno}),
      single_band_layout(PacketZcCancelBattleField::type_desc(), 8,
                         {kBfno, {"result", "short as i16", 2, {6}}}),
      single_band_layout(PacketCzReqBattleStateMonitor::type_desc(), 8,
                         {kBfno, {"power_switch", "short as i16", 2, {6}}}),
      single_band_layout(PacketZcAckBattleStateMonitor::type_desc(), 18,
                         {kBfno,
                          {"play_count", "short as i16", 2, {6}},
                          {"battle_state", "short as i16", 2, {8}},
                          {"team_count_a", "short as i16", 2, {10}},
                          {"team_count_b", "short as i16", 2, {12}},
                          {"my_count", "short as i16", 2, {14}},
                          {"join_team", "short as i16", 2, {16}}}),
      single_band_layout(PacketZcBattleNotiStartStep::type_desc(), 8,
                         {kBfno, {"result", "short as i16", 2, {6}}}),
      single_band_layout(PacketZcBattleJoinNotiDefer::type_desc(), 6, {kBfno}),
      single_band_layout(PacketZcBattleJoinDisableState::type_desc(), 3,
                         {{"enable", "bool as bool", 1, {2}}}),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);

  // The variable messages: their fixed parts and printed ranges.
  const testing::DeclaredType variables[] = {
      {&PacketCzBattlefieldChat::type_desc(),
       4,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"msg", "char[] as String", "4, ?"}}},
      {&PacketZcBattlefieldChat::type_desc(),
       32,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"account_id", "unsigned long as u32", "4, 8"},
        {"name", "char[] as char[]", "8, 32"},
        {"msg", "char[] as String", "32, ?"}}},
      {&PacketZcBattleFieldList::type_desc(),
       8,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"count", "short as i16", "4, 6"},
        {"ack_type", "short as i16", "6, 8"},
        {"info_list", "[] as Vec", "8, 70"}}},
      {&BattleFieldInfo::type_desc(),
       62,
       {{"bfno", "unsigned long as u32", "0, 4"},
        {"battle_field_name", "char[] as char[]", "4, 60"},
        {"join_team", "short as i16", "60, 62"}}},
  };
  testing::expect_declared(variables);
}

// Identity and framing, typed apart: id, id text, length (none: variable).
TEST(BattleEventQueue, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketZcMemorialdungeonSubscriptionInfo::type_desc(), 0x02cb, "0xcb02", 65, false},
      {&PacketZcMemorialdungeonSubscriptionNotify::type_desc(), 0x02cc, "0xcc02", 4, false},
      {&PacketZcMemorialdungeonInfo::type_desc(), 0x02cd, "0xcd02", 71, false},
      {&PacketZcMemorialdungeonNotify::type_desc(), 0x02ce, "0xce02", 10, false},
      {&PacketCzMemorialdungeonCommand::type_desc(), 0x02cf, "0xcf02", 6, false},
      {&PacketCzBattlefieldChat::type_desc(), 0x02db, "0xdb02", 4, true},
      {&PacketZcBattlefieldChat::type_desc(), 0x02dc, "0xdc02", 32, true},
      {&PacketZcBattlefieldNotifyCampinfo::type_desc(), 0x02dd, "0xdd02", 32, false},
      {&PacketZcBattlefieldNotifyPoint::type_desc(), 0x02de, "0xde02", 6, false},
      {&PacketZcBattlefieldNotifyPosition::type_desc(), 0x02df, "0xdf02", 36, false},
      {&PacketZcBattlefieldNotifyHp::type_desc(), 0x02e0, "0xe002", 34, false},
      {&PacketZcEsResult::type_desc(), 0x07d0, "0xd007", 6, false},
      {&PacketCzEsGetList::type_desc(), 0x07d1, "0xd107", 2, false},
      {&PacketZcEsList::type_desc(), 0x07d2, "0xd207", 6, false},
      {&PacketCzEsChoose::type_desc(), 0x07d3, "0xd307", 4, false},
      {&PacketCzEsCancel::type_desc(), 0x07d4, "0xd407", 4, false},
      {&PacketZcEsReady::type_desc(), 0x07d5, "0xd507", 4, false},
      {&PacketZcEsGoto::type_desc(), 0x07d6, "0xd607", 4, false},
      {&PacketZcEsNotiMyinfo::type_desc(), 0x07e0, "0xe007", 58, false},
      {&PacketCzBattleFieldList::type_desc(), 0x07ea, "0xea07", 2, false},
      {&PacketZcBattleFieldList::type_desc(), 0x07eb, "0xeb07", 8, true},
      {&PacketCzJoinBattleField::type_desc(), 0x07ec, "0xec07", 8, false},
      {&PacketZcJoinBattleField::type_desc(), 0x07ed, "0xed07", 10, false},
      {&PacketCzCancelBattleField::type_desc(), 0x07ee, "0xee07", 6, false},
      {&PacketZcCancelBattleField::type_desc(), 0x07ef, "0xef07", 8, false},
      {&PacketCzReqBattleStateMonitor::type_desc(), 0x07f0, "0xf007", 8, false},
      {&PacketZcAckBattleStateMonitor::type_desc(), 0x07f1, "0xf107", 18, false},
      {&PacketZcBattleNotiStartStep::type_desc(), 0x07f2, "0xf207", 8, false},
      {&PacketZcBattleJoinNotiDefer::type_desc(), 0x07f3, "0xf307", 6, false},
      {&PacketZcBattleJoinDisableState::type_desc(), 0x07f4, "0xf407", 3, false},
  };
  const PacketVer versions[] = {0u, 20120307u, 4294967295u};
  testing::expect_framing(identities, versions);

  // The queue list is cut at 6 bytes whatever its length field says.
  const Bytes list = bytes_of({0xD2, 0x07, 0x0A, 0x00, 0x03, 0x00, 9, 9, 9, 9});
  const auto es_list = packets_parser::parse(list, 20120307);
  ASSERT_TRUE(es_list);
  EXPECT_EQ((*es_list)->raw(), Bytes(list.begin(), list.begin() + 6));
  const auto* typed = (*es_list)->as_any().get<PacketZcEsList>();
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->packet_length, 10);
  EXPECT_EQ(typed->count, 3);
  EXPECT_FALSE(PacketZcEsList::from(std::span(list).first(5)));
}

Bytes cz_chat(std::int16_t length, std::string_view text) {
  return FixtureWriter().u16(0x02DB).i16(length).text(text).take();
}

TEST(BattleEventQueue, ChatTextRunsToTheEnd) {
  const Bytes wire = cz_chat(10, std::string_view("hello\0", 6));
  const auto chat = PacketCzBattlefieldChat::from(wire);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->packet_length, 10);
  EXPECT_EQ(chat->msg, "hello");
  EXPECT_EQ(chat->raw(), wire);
  EXPECT_EQ(debug_text(*chat),
            "PacketCzBattlefieldChat { packet_id[0, 2]: \"[DB, 02]\", packet_length[2, 4]: "
            "\"[0A, 00]\", msg[4, ?]: \"[68, 65, 6C, 6C, 6F, 00]\" }");
  EXPECT_EQ(display_text(*chat),
            "PacketCzBattlefieldChat\n"
            " packet_id(short as i16)[0, 2]: 0XDB02,\n"
            " packet_length(short as i16)[2, 4]: 10,\n"
            " msg(char[] as String)[4, ?]: hello");
  EXPECT_EQ(chat->to_json(0),
            "{\n\"packet_id\": \"0xdb02\",\n\"packet_length\": 10,\n\"msg\": \"hello\"\n}");
  // Written back: no terminator, the length as held.
  auto written = *chat;
  written.fill_raw();
  EXPECT_EQ(written.raw(), Bytes(wire.begin(), wire.end() - 1));
  EXPECT_EQ(written.packet_length, 10);

  // The last byte is dropped whatever it holds; the length field is not read.
  EXPECT_EQ(PacketCzBattlefieldChat::from(cz_chat(99, "hello"))->msg, "hell");
  const auto alone = PacketCzBattlefieldChat::from(cz_chat(5, std::string_view("\0", 1)));
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->msg, "");
  EXPECT_EQ(alone->msg_raw, Bytes{0});
  auto alone_written = *alone;
  alone_written.fill_raw();
  EXPECT_EQ(alone_written.raw().size(), 4u);
  EXPECT_FALSE(PacketCzBattlefieldChat::from(cz_chat(4, "")));

  // Invalid UTF-8: the replacement character in the text, the byte in the copy.
  const auto invalid = PacketCzBattlefieldChat::from(cz_chat(6, std::string_view("\xB0\0", 2)));
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->msg, "\xEF\xBF\xBD");
  EXPECT_EQ(invalid->msg_raw, bytes_of({0xB0, 0x00}));
  auto replaced = *invalid;
  replaced.fill_raw();
  EXPECT_EQ(replaced.raw(), bytes_of({0xDB, 0x02, 0x06, 0x00, 0xEF, 0xBF, 0xBD}));

  // The server's chat: the text after a 32-byte head; inner NULs stay.
  FixtureWriter zc;
  zc.u16(0x02DC).i16(36).u32(7).fixed_text("Ana", 24).text(std::string_view("a\0b\0", 4));
  const Bytes zc_wire = zc.take();
  const auto from_server = PacketZcBattlefieldChat::from(zc_wire);
  ASSERT_TRUE(from_server);
  EXPECT_EQ(from_server->account_id, 7u);
  EXPECT_EQ(from_server->msg, std::string("a\0b", 3));
  EXPECT_FALSE(PacketZcBattlefieldChat::from(std::span(zc_wire).first(32)));
  const auto empty = PacketZcBattlefieldChat::from(std::span(zc_wire).first(33));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg, "");
  auto empty_written = *empty;
  empty_written.fill_raw();
  EXPECT_EQ(empty_written.raw().size(), 32u);

  // From JSON: the text as given, no copy until written.
  auto read = read_json<PacketZcBattlefieldChat>(
      R"({"msg": "hi\u0000", "name": "Bo", "account_id": 4294967295, "packet_length": 37})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->msg, std::string("hi\0", 3));
  EXPECT_TRUE(read->msg_raw.empty());
  read->fill_raw();
  EXPECT_EQ(read->raw().size(), 35u);
  EXPECT_EQ(read->to_json(0),
            "{\n\"packet_id\": \"0xdc02\",\n\"packet_length\": 37,\n"
            "\"account_id\": 4294967295,\n\"name\": \"Bo" +
                escaped_nuls(22) + "\",\n\"msg\": \"hi\\u0000\"\n}");
  EXPECT_EQ(read_json<PacketZcBattlefieldChat>(R"({"account_id": -1})").error(),
            "Invalid value -1 for account_id");
}

TEST(BattleEventQueue, NamesAreOneCharacterPerByte) {
  FixtureWriter w;
  w.u16(0x02DD).u32(1).u8(0xB0).fixed_text("Anna", 23).i16(2);
  const Bytes wire = w.take();
  const auto camp = PacketZcBattlefieldNotifyCampinfo::from(wire);
  ASSERT_TRUE(camp);
  EXPECT_EQ(camp->name_[0], U'\u00B0');
  EXPECT_NE(display_text(*camp).find(" name(char[] as char[])[6, 30]: \xC2\xB0"
                                     "Anna,\n"),
            std::string::npos);
  auto copy = *camp;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);

  // A full slot has no terminator; five letters and NULs show the letters.
  FixtureWriter full;
  full.u16(0x02E0).u32(1).fill('z', 24).bytes({0x00, 0x80, 0xFF, 0xFF});
  const auto hp = PacketZcBattlefieldNotifyHp::from(full.take());
  ASSERT_TRUE(hp);
  EXPECT_EQ(hp->hp, -32768);
  EXPECT_EQ(hp->max_hp, -1);
  EXPECT_NE(display_text(*hp).find(": " + std::string(24, 'z') + ",\n"), std::string::npos);
  EXPECT_EQ(hp->to_json(0), "{\n\"packet_id\": \"0xe002\",\n\"account_id\": 1,\n\"name\": \"" +
                                std::string(24, 'z') + "\",\n\"hp\": -32768,\n\"max_hp\": -1\n}");

  FixtureWriter position;
  position.u16(0x02DF).u32(2).fixed_text("Bruno", 24).u16(0xFFFF).i16(-32768).i16(7);
  const auto pos = PacketZcBattlefieldNotifyPosition::from(position.take());
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->job, 65535);
  EXPECT_TRUE(display_text(*pos).find(" name(char[] as char[])[6, 30]: Bruno,\n") !=
              std::string::npos);

  const auto named = read_json<PacketZcBattlefieldNotifyPosition>(
      R"({"name": ")" + std::string(30, 'n') + R"(", "x": "-32768"})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name_, chars_of<24>(std::u32string(24, U'n')));
  EXPECT_EQ(named->x, -32768);
  EXPECT_EQ(read_json<PacketZcBattlefieldNotifyPosition>(R"({"job": "-1"})").error(),
            "Invalid value -1 for job");

  // The memorial dungeon's 61-character name and the queue entry's 54.
  FixtureWriter info;
  info.u16(0x02CD).fixed_text("Crypt", 61).u32(100).u32(200);
  const Bytes info_wire = info.take();
  Bytes longer = info_wire;
  longer.resize(100, 0xEE);
  const auto dungeon = PacketZcMemorialdungeonInfo::from(longer);
  ASSERT_TRUE(dungeon);
  EXPECT_EQ(dungeon->raw(), info_wire);
  EXPECT_EQ(dungeon->destroy_date, 100u);
  EXPECT_EQ(dungeon->enter_time_out_date, 200u);
  EXPECT_EQ(display_text(*dungeon),
            "PacketZcMemorialdungeonInfo\n"
            " packet_id(short as i16)[0, 2]: 0XCD02,\n"
            " memorial_dungeon_name(char[] as char[])[2, 63]: Crypt,\n"
            " destroy_date(unsigned long as u32)[63, 67]: 100,\n"
            " enter_time_out_date(unsigned long as u32)[67, 71]: 200");
  EXPECT_NE(
      dungeon->to_json(0).find("\"memorial_dungeon_name\": \"Crypt" + escaped_nuls(56) + "\",\n"),
      std::string::npos);
  EXPECT_FALSE(PacketZcMemorialdungeonInfo::from(std::span(info_wire).first(70)));
  EXPECT_EQ(display_text(PacketZcMemorialdungeonSubscriptionInfo()),
            "PacketZcMemorialdungeonSubscriptionInfo\n"
            " packet_id(short as i16)[0, 2]: 0XCB02,\n"
            " memorial_dungeon_name(char[] as char[])[2, 63]: ,\n"
            " priority_order_num(short as i16)[63, 65]: 0");

  auto short_name =
      read_json<PacketZcMemorialdungeonSubscriptionInfo>(R"({"memorial_dungeon_name": "abc"})");
  ASSERT_TRUE(short_name);
  short_name->fill_raw();
  Bytes expected = bytes_of({0xCB, 0x02, 'a', 'b', 'c'});
  expected.resize(65, 0);
  EXPECT_EQ(short_name->raw(), expected);
  EXPECT_EQ(read_json<PacketZcMemorialdungeonInfo>(R"({"memorial_dungeon_name": ")" +
                                                   std::string(70, 'm') + R"("})")
                ->memorial_dungeon_name,
            chars_of<61>(std::u32string(61, U'm')));

  FixtureWriter mine;
  mine.u16(0x07E0).i16(3).u8(0xE9).zeros(53);
  const Bytes mine_wire = mine.take();
  const auto myinfo = PacketZcEsNotiMyinfo::from(mine_wire);
  ASSERT_TRUE(myinfo);
  EXPECT_EQ(myinfo->esname[0], U'\u00E9');
  auto mine_copy = *myinfo;
  mine_copy.fill_raw();
  EXPECT_EQ(mine_copy.raw(), mine_wire);
  EXPECT_FALSE(PacketZcEsNotiMyinfo::from(std::span(mine_wire).first(57)));
  EXPECT_EQ(
      read_json<PacketZcEsNotiMyinfo>(R"({"esname": ")" + std::string(60, 'e') + R"("})")->esname,
      chars_of<54>(std::u32string(54, U'e')));
}

TEST(BattleEventQueue, NumbersOfEachKind) {
  PacketZcBattlefieldNotifyPoint point;
  point.point_camp_a = 3;
  point.point_camp_b = 5;
  point.fill_raw();
  EXPECT_EQ(point.raw(), bytes_of({0xDE, 0x02, 0x03, 0x00, 0x05, 0x00}));
  EXPECT_EQ(point.to_json(0),
            "{\n\"packet_id\": \"0xde02\",\n\"point_camp_a\": 3,\n\"point_camp_b\": 5\n}");
  EXPECT_EQ(
      PacketZcBattlefieldNotifyPoint::from(bytes_of({0xDE, 0x02, 0xFF, 0xFF, 0, 0}))->point_camp_a,
      -1);

  PacketZcEsResult result;
  result.es_no = 2;
  result.es_msg = -1;
  result.fill_raw();
  EXPECT_EQ(result.raw(), bytes_of({0xD0, 0x07, 0x02, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(PacketCzEsGetList().to_json(0), "{\n\"packet_id\": \"0xd107\"\n}");
  EXPECT_FALSE(PacketCzEsGetList::from(bytes_of({0xD1})));

  const auto notify = PacketZcMemorialdungeonNotify::from(
      bytes_of({0xCE, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->atype, -1);
  EXPECT_EQ(notify->enter_limit_date, 4294967295u);
  EXPECT_NE(display_text(*notify).find(" atype(long as i32)[2, 6]: -1,\n"), std::string::npos);

  struct Case {
    std::string doc;
    std::string error;
  };
  const auto error_of = [](const auto& read) { return read ? std::string() : read.error(); };
  const Case cases[] = {
      {R"({"priority_order_num": "-32768"})", ""},
      {R"({"priority_order_num": "32768"})", "Invalid value 32768 for priority_order_num"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(read_json<PacketZcMemorialdungeonSubscriptionNotify>(c.doc)), c.error);
  }
  EXPECT_EQ(error_of(read_json<PacketZcMemorialdungeonInfo>(R"({"destroy_date": "-1"})")),
            "Invalid value -1 for destroy_date");
  EXPECT_EQ(read_json<PacketCzMemorialdungeonCommand>(R"({"command": "-1"})")->command, -1);
  EXPECT_EQ(error_of(read_json<PacketCzEsChoose>(R"({"es_no": 32768})")),
            "Invalid value 32768 for es_no");
  EXPECT_EQ(read_json<PacketZcEsGoto>(R"({"es_no": -32768})")->es_no, -32768);
  EXPECT_EQ(error_of(read_json<PacketCzJoinBattleField>(R"({"bfno": 4294967296})")),
            "Invalid value 4294967296 for bfno");
  EXPECT_EQ(read_json<PacketCzJoinBattleField>(R"({"join_team": -32768})")->join_team, -32768);
  EXPECT_EQ(
      error_of(read_json<PacketZcAckBattleStateMonitor>(R"({"my_count": "x", "play_count": "y"})")),
      "Invalid value y for play_count");

  // A flag is true only for the byte 1 and is written as 0 or 1.
  const auto disabled = PacketZcBattleJoinDisableState::from(bytes_of({0xF4, 0x07, 0x02}));
  ASSERT_TRUE(disabled);
  EXPECT_FALSE(disabled->enable);
  EXPECT_EQ(disabled->enable_raw[0], 2);
  auto rewritten = *disabled;
  rewritten.fill_raw();
  EXPECT_EQ(rewritten.raw(), bytes_of({0xF4, 0x07, 0x00}));
  EXPECT_TRUE(read_json<PacketZcBattleJoinDisableState>(R"({"enable": true})")->enable);
  EXPECT_EQ(error_of(read_json<PacketZcBattleJoinDisableState>(R"({"enable": "1"})")),
            "Invalid value 1 for enable");
}

// A battleground list of `records` entries, `extra` bytes of a partial one
// after them, with the length field `length`.
Bytes field_list(int records, std::size_t extra, std::int16_t length, std::int16_t count = 0) {
  FixtureWriter w;
  w.u16(0x07EB).i16(length).i16(count).i16(1);
  for (int k = 0; k < records; ++k) {
    w.u32(100 + k).fixed_text("Field " + std::to_string(k), 56).i16(static_cast<std::int16_t>(k));
  }
  w.fill(0xAB, extra);
  return w.take();
}

TEST(BattleEventQueue, BattlegroundListHoldsWholeRecords) {
  struct Case {
    int records;
    std::size_t extra;
    std::size_t entries;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{0, 61, 0}, Case{1, 0, 1}, Case{1, 61, 1}, Case{2, 0, 2}}) {
    const Bytes wire = field_list(c.records, c.extra, 0);
    SCOPED_TRACE(wire.size());
    const auto list = PacketZcBattleFieldList::from(wire);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->info_list.size(), c.entries);
    EXPECT_EQ(list->info_list_raw.size(), c.entries);
    EXPECT_EQ(list->raw(), Bytes(wire.begin(), wire.begin() + 8 + 62 * c.entries));
  }
  EXPECT_FALSE(PacketZcBattleFieldList::from(Bytes(7, 0)));

  // Cut at 100 bytes: one record; the length and count fields as sent.
  Bytes cut = field_list(2, 0, 132, 5);
  cut.resize(100);
  const auto list = PacketZcBattleFieldList::from(cut);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->info_list.size(), 1u);
  EXPECT_EQ(list->packet_length, 132);
  EXPECT_EQ(list->count, 5);
  EXPECT_EQ(list->info_list[0].bfno, 100u);
  EXPECT_EQ(list->info_list[0].battle_field_name, chars_of<56>(U"Field 0"));
  EXPECT_EQ(list->info_list_raw[0], Bytes(cut.begin() + 8, cut.begin() + 70));
  EXPECT_NE(list->to_json(0).find("\"packet_length\": 132,\n\"count\": 5,\n\"ack_type\": 1\n}"),
            std::string::npos);

  // Two records print as two blocks; the list is never in the JSON form.
  const auto two = PacketZcBattleFieldList::from(field_list(2, 0, 132, 5));
  ASSERT_TRUE(two);
  const std::string text = display_text(*two);
  EXPECT_TRUE(
      text.ends_with(" info_list([] as Vec)[8, 70]: \n  >BattleFieldInfo\n"
                     " bfno(unsigned long as u32)[0, 4]: 100,\n"
                     " battle_field_name(char[] as char[])[4, 60]: Field 0,\n"
                     " join_team(short as i16)[60, 62]: 0\n  >BattleFieldInfo\n"
                     " bfno(unsigned long as u32)[0, 4]: 101,\n"
                     " battle_field_name(char[] as char[])[4, 60]: Field 1,\n"
                     " join_team(short as i16)[60, 62]: 1"));
  EXPECT_EQ(two->to_json(0),
            "{\n\"packet_id\": \"0xeb07\",\n\"packet_length\": 132,\n"
            "\"count\": 5,\n\"ack_type\": 1\n}");

  // A new list is written whole; the length and count stay as held.
  auto changed = *list;
  changed.set_info_list(two->info_list);
  EXPECT_EQ(changed.raw().size(), 70u);
  changed.fill_raw();
  EXPECT_EQ(changed.raw(), field_list(2, 0, 132, 5));

  // From JSON: the head only, never the records.
  auto read = read_json<PacketZcBattleFieldList>(
      R"({"packet_length": 8, "count": "-1", "info_list": [{"bfno": 1}]})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->count, -1);
  EXPECT_TRUE(read->info_list.empty());
  EXPECT_EQ(read_json<PacketZcBattleFieldList>(R"({"ack_type": 32768})").error(),
            "Invalid value 32768 for ack_type");

  // The record alone: names byte for byte, 56 characters at most from JSON.
  auto record = read_json<BattleFieldInfo>(R"({"battle_field_name": ")" + std::string(60, 'b') +
                                           "\u00e9\", \"bfno\": 3}");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->battle_field_name, chars_of<56>(std::u32string(56, U'b')));
  record->battle_field_name[0] = U'\u00E9';
  record->fill_raw();
  ASSERT_EQ(record->raw().size(), 62u);
  EXPECT_EQ(record->raw()[4], 0xE9);
  EXPECT_FALSE(BattleFieldInfo::from(Bytes(61, 0)));
}

}  // namespace
}  // namespace kelvanor::packets::battle_event_queue_test
