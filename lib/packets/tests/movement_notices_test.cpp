// The movement and action notices: every layout against its table, the
// identity of each type, the common message shape on the stop notice, and
// the cases of each notice.

#include <kelvanor/packets/messages/movement.hpp>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::movement_notices_test {
namespace {

using testing::bytes_of;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// The wire layouts: offset of each field.
const LayoutCase kZcNotifyMove{&PacketZcNotifyMove::type_desc(),
                               {
                                   {0u, 4294967295u, 16},
                               },
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                                   {"gid", "unsigned long as u32", 4, {2}},
                                   {"move_data", "unsigned char[] as u8[]", 6, {6}},
                                   {"move_start_time", "unsigned long as u32", 4, {12}},
                               }};

const LayoutCase kZcNotifyPlayermove{&PacketZcNotifyPlayermove::type_desc(),
                                     {
                                         {0u, 4294967295u, 12},
                                     },
                                     {
                                         {"packet_id", "short as i16", 2, {0}},
                                         {"move_start_time", "unsigned long as u32", 4, {2}},
                                         {"move_data", "unsigned char[] as u8[]", 6, {6}},
                                     }};

const LayoutCase kZcStopmove{&PacketZcStopmove::type_desc(),
                             {
                                 {0u, 4294967295u, 10},
                             },
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"aid", "unsigned long as u32", 4, {2}},
                                 {"x_pos", "short as i16", 2, {6}},
                                 {"y_pos", "short as i16", 2, {8}},
                             }};

const LayoutCase kZcFastmove{&PacketZcFastmove::type_desc(),
                             {
                                 {0u, 4294967295u, 10},
                             },
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"aid", "unsigned long as u32", 4, {2}},
                                 {"x_pos", "short as i16", 2, {6}},
                                 {"y_pos", "short as i16", 2, {8}},
                             }};

const LayoutCase kZcHighjump{&PacketZcHighjump::type_desc(),
                             {
                                 {0u, 4294967295u, 10},
                             },
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"aid", "unsigned long as u32", 4, {2}},
                                 {"x_pos", "short as i16", 2, {6}},
                                 {"y_pos", "short as i16", 2, {8}},
                             }};

const LayoutCase kZcChangeDirection{&PacketZcChangeDirection::type_desc(),
                                    {
                                        {0u, 4294967295u, 9},
                                    },
                                    {
                                        {"packet_id", "short as i16", 2, {0}},
                                        {"aid", "unsigned long as u32", 4, {2}},
                                        {"head_dir", "short as i16", 2, {6}},
                                        {"dir", "unsigned char as u8", 1, {8}},
                                    }};

const LayoutCase kZcNotifyAct{&PacketZcNotifyAct::type_desc(),
                              {
                                  {0u, 4294967295u, 29},
                              },
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"gid", "unsigned long as u32", 4, {2}},
                                  {"target_gid", "unsigned long as u32", 4, {6}},
                                  {"start_time", "unsigned long as u32", 4, {10}},
                                  {"attack_mt", "int as i32", 4, {14}},
                                  {"attacked_mt", "int as i32", 4, {18}},
                                  {"damage", "short as i16", 2, {22}},
                                  {"count", "short as i16", 2, {24}},
                                  {"action", "unsigned char as u8", 1, {26}},
                                  {"left_damage", "short as i16", 2, {27}},
                              }};

const LayoutCase kZcNotifyActPosition{&PacketZcNotifyActPosition::type_desc(),
                                      {
                                          {0u, 4294967295u, 23},
                                      },
                                      {
                                          {"packet_id", "short as i16", 2, {0}},
                                          {"gid", "unsigned long as u32", 4, {2}},
                                          {"target_gid", "unsigned long as u32", 4, {6}},
                                          {"start_time", "unsigned long as u32", 4, {10}},
                                          {"x_pos", "short as i16", 2, {14}},
                                          {"y_pos", "short as i16", 2, {16}},
                                          {"damage", "short as i16", 2, {18}},
                                          {"count", "short as i16", 2, {20}},
                                          {"action", "unsigned char as u8", 1, {22}},
                                      }};

const LayoutCase kZcNotifyAct2{&PacketZcNotifyAct2::type_desc(),
                               {
                                   {0u, 4294967295u, 33},
                               },
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                                   {"gid", "unsigned long as u32", 4, {2}},
                                   {"target_gid", "unsigned long as u32", 4, {6}},
                                   {"start_time", "unsigned long as u32", 4, {10}},
                                   {"attack_mt", "int as i32", 4, {14}},
                                   {"attacked_mt", "int as i32", 4, {18}},
                                   {"damage", "int as i32", 4, {22}},
                                   {"count", "short as i16", 2, {26}},
                                   {"action", "unsigned char as u8", 1, {28}},
                                   {"left_damage", "int as i32", 4, {29}},
                               }};

const LayoutCase kZcNotifyAct3{&PacketZcNotifyAct3::type_desc(),
                               {
                                   {0u, 4294967295u, 34},
                               },
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                                   {"gid", "unsigned long as u32", 4, {2}},
                                   {"target_gid", "unsigned long as u32", 4, {6}},
                                   {"start_time", "unsigned long as u32", 4, {10}},
                                   {"attack_mt", "int as i32", 4, {14}},
                                   {"attacked_mt", "int as i32", 4, {18}},
                                   {"damage", "int as i32", 4, {22}},
                                   {"is_sp_damaged", "bool as bool", 1, {26}},
                                   {"count", "short as i16", 2, {27}},
                                   {"action", "unsigned char as u8", 1, {29}},
                                   {"left_damage", "int as i32", 4, {30}},
                               }};

const LayoutCase kZcAttackFailureForDistance{&PacketZcAttackFailureForDistance::type_desc(),
                                             {
                                                 {0u, 4294967295u, 16},
                                             },
                                             {
                                                 {"packet_id", "short as i16", 2, {0}},
                                                 {"target_aid", "unsigned long as u32", 4, {2}},
                                                 {"target_xpos", "short as i16", 2, {6}},
                                                 {"target_ypos", "short as i16", 2, {8}},
                                                 {"x_pos", "short as i16", 2, {10}},
                                                 {"y_pos", "short as i16", 2, {12}},
                                                 {"current_att_range", "short as i16", 2, {14}},
                                             }};

const LayoutCase kZcAttackRange{&PacketZcAttackRange::type_desc(),
                                {
                                    {0u, 4294967295u, 4},
                                },
                                {
                                    {"packet_id", "short as i16", 2, {0}},
                                    {"current_att_range", "short as i16", 2, {2}},
                                }};

const LayoutCase kZcActionFailure{&PacketZcActionFailure::type_desc(),
                                  {
                                      {0u, 4294967295u, 4},
                                  },
                                  {
                                      {"packet_id", "short as i16", 2, {0}},
                                      {"error_code", "short as i16", 2, {2}},
                                  }};

const LayoutCase kCzRequestMove2{&PacketCzRequestMove2::type_desc(),
                                 {
                                     {0u, 4294967295u, 8},
                                 },
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"dest", "unsigned short[] as u16[]", 6, {2}},
                                 }};

TEST(MovementNotices, EveryLayoutReadsItsSlices) {
  for (const LayoutCase* layout :
       {&kZcNotifyMove, &kZcNotifyPlayermove, &kZcStopmove, &kZcFastmove, &kZcHighjump,
        &kZcChangeDirection, &kZcNotifyAct, &kZcNotifyActPosition, &kZcNotifyAct2, &kZcNotifyAct3,
        &kZcAttackFailureForDistance, &kZcAttackRange, &kZcActionFailure, &kCzRequestMove2}) {
    testing::expect_layout(*layout);
  }
}

TEST(MovementNotices, IdAndLengthAtEveryVersion) {
  struct Case {
    const TypeDesc* type;
    std::string_view id;
    std::size_t length;
  };
  const Case cases[] = {
      {&PacketZcNotifyMove::type_desc(), "0x8600", 16},
      {&PacketZcNotifyPlayermove::type_desc(), "0x8700", 12},
      {&PacketZcStopmove::type_desc(), "0x8800", 10},
      {&PacketZcNotifyAct::type_desc(), "0x8a00", 29},
      {&PacketZcNotifyActPosition::type_desc(), "0x8b00", 23},
      {&PacketZcChangeDirection::type_desc(), "0x9c00", 9},
      {&PacketZcAttackFailureForDistance::type_desc(), "0x3901", 16},
      {&PacketZcAttackRange::type_desc(), "0x3a01", 4},
      {&PacketZcActionFailure::type_desc(), "0x3b01", 4},
      {&PacketZcHighjump::type_desc(), "0xff01", 10},
      {&PacketZcNotifyAct2::type_desc(), "0xe102", 33},
      {&PacketCzRequestMove2::type_desc(), "0x5f03", 8},
      {&PacketZcFastmove::type_desc(), "0xd208", 10},
      {&PacketZcNotifyAct3::type_desc(), "0xc808", 34},
  };
  std::vector<testing::IdentityCase> at_every_version;
  for (const Case& c : cases) {
    for (PacketVer pv : {0u, 20040725u, 20101124u, 20120307u, 4294967295u}) {
      at_every_version.push_back({c.type, pv, c.id, c.length});
    }
  }
  testing::expect_identity(at_every_version);
}

// The stop notice read from 88 00 07 00 00 00 0A 00 14 00: every form of the
// common message shape.
TEST(MovementNotices, StopNoticeShowsTheCommonForms) {
  const Bytes wire = bytes_of({0x88, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x00});
  const auto stop = PacketZcStopmove::from(wire);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->aid, 7u);
  EXPECT_EQ(stop->x_pos, 10);
  EXPECT_EQ(stop->y_pos, 20);
  EXPECT_EQ(display_text(*stop),
            "PacketZcStopmove\n"
            " packet_id(short as i16)[0, 2]: 0X8800,\n"
            " aid(unsigned long as u32)[2, 6]: 7,\n"
            " x_pos(short as i16)[6, 8]: 10,\n"
            " y_pos(short as i16)[8, 10]: 20");
  EXPECT_EQ(debug_text(*stop),
            "PacketZcStopmove { packet_id[0, 2]: \"[88, 00]\", aid[2, 6]: \"[07, 00, 00, 00]\", "
            "x_pos[6, 8]: \"[0A, 00]\", y_pos[8, 10]: \"[14, 00]\" }");
  EXPECT_EQ(pretty_debug_text(*stop),
            "PacketZcStopmove {\n"
            "    packet_id[0, 2]: \"[88, 00]\",\n"
            "    aid[2, 6]: \"[07, 00, 00, 00]\",\n"
            "    x_pos[6, 8]: \"[0A, 00]\",\n"
            "    y_pos[8, 10]: \"[14, 00]\",\n"
            "}");
  EXPECT_EQ(stop->to_json(0),
            "{\n\"packet_id\": \"0x8800\",\n\"aid\": 7,\n\"x_pos\": 10,\n\"y_pos\": 20\n}");

  auto from_text = read_json<PacketZcStopmove>(R"({"aid": "7", "x_pos": "10", "y_pos": "20"})");
  ASSERT_TRUE(from_text) << from_text.error();
  EXPECT_EQ(from_text->packet_id, 0x0088);
  EXPECT_EQ(from_text->packet_id_raw, (std::array<std::uint8_t, 2>{0x88, 0x00}));
  EXPECT_TRUE(from_text->raw().empty());
  EXPECT_EQ(debug_text(*from_text),
            "PacketZcStopmove { packet_id[0, 2]: \"[88, 00]\", aid[2, 6]: \"[00, 00, 00, 00]\", "
            "x_pos[6, 8]: \"[00, 00]\", y_pos[8, 10]: \"[00, 00]\" }");
  from_text->fill_raw();
  EXPECT_EQ(from_text->raw(), wire);

  // Input longer than the message keeps the message; shorter fails by index.
  Bytes longer = wire;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_EQ(PacketZcStopmove::from(longer)->raw(), wire);
  EXPECT_EQ(PacketZcStopmove::from(Bytes{}).error(), (DecodeError{0, std::nullopt, 0}));
  EXPECT_EQ(PacketZcStopmove::from(std::span(wire).first(9)).error(),
            (DecodeError{9, std::nullopt, 9}));

  // A negative number: minus sign in the text forms, two's complement bytes.
  auto negative = *stop;
  negative.x_pos = -2;
  negative.fill_raw();
  EXPECT_NE(display_text(negative).find(" x_pos(short as i16)[6, 8]: -2,\n"), std::string::npos);
  EXPECT_NE(debug_text(negative).find("x_pos[6, 8]: \"[FE, FF]\""), std::string::npos);
  EXPECT_NE(negative.to_json(0).find("\"x_pos\": -2,"), std::string::npos);
}

TEST(MovementNotices, NumberTextsFollowTheReadingRule) {
  struct Case {
    std::string_view doc;
    std::string_view error;  // empty: reads
    std::uint32_t aid;
    std::int16_t x_pos;
  };
  for (const Case c : {
           Case{R"({"aid": "+7"})", "", 7, 0},
           Case{R"({"aid": "007"})", "", 7, 0},
           Case{R"({"aid": " 7"})", "Invalid value  7 for aid", 0, 0},
           Case{R"({"aid": -1})", "Invalid value -1 for aid", 0, 0},
           Case{R"({"aid": 4294967296})", "Invalid value 4294967296 for aid", 0, 0},
           Case{R"({"aid": "-"})", "Invalid value - for aid", 0, 0},
           Case{R"({"aid": ""})", "Invalid value  for aid", 0, 0},
           Case{R"({"x_pos": -32768})", "", 0, -32768},
           Case{R"({"x_pos": 32768})", "Invalid value 32768 for x_pos", 0, 0},
           Case{R"({"aid": 5, "aid": 6})", "", 5, 0},
           Case{R"({"aid": null, "aid": 6})", "", 0, 0},
           Case{R"({"y_pos": "x", "aid": "y"})", "Invalid value y for aid", 0, 0},
           Case{R"({"packet_id": "bad", "x_pos": "+3"})", "", 0, 3},
       }) {
    const auto stop = read_json<PacketZcStopmove>(c.doc);
    if (c.error.empty()) {
      ASSERT_TRUE(stop) << c.doc << ": " << stop.error();
      EXPECT_EQ(stop->aid, c.aid) << c.doc;
      EXPECT_EQ(stop->x_pos, c.x_pos) << c.doc;
      EXPECT_EQ(stop->packet_id, 0x0088);
    } else {
      ASSERT_FALSE(stop) << c.doc;
      EXPECT_EQ(stop.error(), c.error);
    }
  }
}

TEST(MovementNotices, WalkNoticesCarryTheSixBytesAsTheyCame) {
  PacketZcNotifyMove move;
  move.gid = 1;
  move.move_data = {1, 2, 3, 4, 5, 6};
  move.move_start_time = 2;
  move.fill_raw();
  EXPECT_EQ(move.raw(), bytes_of({0x86, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 2, 0, 0, 0}));
  EXPECT_EQ(move.to_json(0),
            "{\n\"packet_id\": \"0x8600\",\n\"gid\": 1,\n\"move_data\": [1,2,3,4,5,6],\n"
            "\"move_start_time\": 2\n}");
  EXPECT_NE(display_text(move).find(" move_data(unsigned char[] as u8[])[6, 12]: [123456],\n"),
            std::string::npos);
  PacketZcNotifyMove zeros;
  EXPECT_NE(display_text(zeros).find("[6, 12]: [000000],"), std::string::npos);
  EXPECT_NE(zeros.to_json(0).find("\"move_data\": [0,0,0,0,0,0],"), std::string::npos);

  // A short buffer ending inside move_data names its range.
  const Bytes wire = move.raw();
  for (std::size_t n = 6; n < 12; ++n) {
    EXPECT_EQ(PacketZcNotifyMove::from(std::span(wire).first(n)).error(), (DecodeError{6, 12, n}));
  }
  EXPECT_EQ(PacketZcNotifyMove::from(std::span(wire).first(5)).error(),
            (DecodeError{5, std::nullopt, 5}));
  EXPECT_EQ(PacketZcNotifyMove::from(std::span(wire).first(13)).error(),
            (DecodeError{13, std::nullopt, 13}));
  const Bytes player = bytes_of({0x87, 0, 9, 0, 0, 0, 0x19, 0x0C, 0x81, 0x9C, 0xCD, 0, 0xEE, 0xEE});
  const auto walk = PacketZcNotifyPlayermove::from(player);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->raw(), Bytes(player.begin(), player.begin() + 12));
  EXPECT_EQ(walk->move_data, (std::array<std::uint8_t, 6>{0x19, 0x0C, 0x81, 0x9C, 0xCD, 0x00}));

  // The JSON reader takes the numbers and never the six bytes.
  const auto read =
      read_json<PacketZcNotifyMove>(R"({"gid": 4294967295, "move_data": [1,2,3,4,5,6]})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->gid, 4294967295u);
  EXPECT_EQ(read->move_data, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(read_json<PacketZcNotifyMove>(R"({"gid": 4294967296, "move_start_time": "x"})").error(),
            "Invalid value 4294967296 for gid");
  EXPECT_EQ(read_json<PacketZcNotifyPlayermove>(R"({"move_start_time": "x"})").error(),
            "Invalid value x for move_start_time");
}

TEST(MovementNotices, FastMoveAndJumpAreStopNoticesByAnotherName) {
  const Bytes fast_wire = bytes_of({0xD2, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x00});
  const auto fast = PacketZcFastmove::from(fast_wire);
  ASSERT_TRUE(fast);
  EXPECT_EQ(display_text(*fast),
            "PacketZcFastmove\n"
            " packet_id(short as i16)[0, 2]: 0XD208,\n"
            " aid(unsigned long as u32)[2, 6]: 7,\n"
            " x_pos(short as i16)[6, 8]: 10,\n"
            " y_pos(short as i16)[8, 10]: 20");
  EXPECT_TRUE(fast->to_json(0).starts_with("{\n\"packet_id\": \"0xd208\",\n"));
  EXPECT_TRUE(debug_text(*fast).starts_with("PacketZcFastmove { packet_id[0, 2]: \"[D2, 08]\", "));

  // Read as a stop notice, the record keeps the id it came with.
  const auto stop = PacketZcStopmove::from(fast_wire);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->packet_id, 0x08d2);
  EXPECT_NE(display_text(*stop).find(": 0XD208,"), std::string::npos);
  EXPECT_TRUE(stop->to_json(0).starts_with("{\n\"packet_id\": \"0x8800\",\n"));

  auto none = read_json<PacketZcFastmove>("{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->aid, 0u);
  EXPECT_EQ(none->packet_id, 0x08d2);
  auto minus = read_json<PacketZcFastmove>(R"({"x_pos": "-5"})");
  ASSERT_TRUE(minus);
  minus->fill_raw();
  EXPECT_EQ(minus->x_pos_raw, (std::array<std::uint8_t, 2>{0xFB, 0xFF}));
  EXPECT_EQ(read_json<PacketZcStopmove>(R"({"y_pos": "40000"})").error(),
            "Invalid value 40000 for y_pos");

  auto jump = read_json<PacketZcHighjump>(R"({"x_pos": -4})");
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->packet_id_raw, (std::array<std::uint8_t, 2>{0xFF, 0x01}));
  EXPECT_NE(display_text(*jump).find(" x_pos(short as i16)[6, 8]: -4,\n"), std::string::npos);
  EXPECT_NE(jump->to_json(0).find("\"x_pos\": -4,"), std::string::npos);
  jump->fill_raw_with_packetver(20120307);
  EXPECT_EQ(jump->raw(), bytes_of({0xFF, 0x01, 0, 0, 0, 0, 0xFC, 0xFF, 0, 0}));
}

TEST(MovementNotices, DirectionNotice) {
  const auto turn = PacketZcChangeDirection::from(
      bytes_of({0x9C, 0x00, 0x01, 0x02, 0x00, 0x00, 0x02, 0x00, 0x05}));
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->aid, 513u);
  EXPECT_EQ(turn->head_dir, 2);
  EXPECT_EQ(turn->dir, 5);
  EXPECT_EQ(turn->to_json(0),
            "{\n\"packet_id\": \"0x9c00\",\n\"aid\": 513,\n\"head_dir\": 2,\n\"dir\": 5\n}");
  EXPECT_EQ(read_json<PacketZcChangeDirection>(R"({"dir": 256})").error(),
            "Invalid value 256 for dir");
  EXPECT_EQ(read_json<PacketZcChangeDirection>(R"({"dir": -1, "head_dir": "h"})").error(),
            "Invalid value h for head_dir");
}

TEST(MovementNotices, ActionNoticesReadTheirWidths) {
  Bytes act(29, 0);
  act[0] = 0x8A;
  act[22] = act[23] = 0xFF;  // damage
  act[26] = 200;             // action
  act[28] = 0x80;            // left_damage 00 80
  Bytes longer = act;
  longer.resize(40, 0xAB);
  const auto first = PacketZcNotifyAct::from(longer);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->raw(), act);
  EXPECT_EQ(first->damage, -1);
  EXPECT_EQ(first->action, 200);
  EXPECT_EQ(first->left_damage, -32768);

  Bytes act2(33, 0xFF);
  const auto second = PacketZcNotifyAct2::from(act2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->damage, -1);
  EXPECT_EQ(second->start_time, 4294967295u);

  Bytes act3(34, 0);
  for (const auto& [byte, flag] :
       {std::pair<std::uint8_t, bool>{1, true}, {0, false}, {2, false}}) {
    act3[26] = byte;
    const auto third = PacketZcNotifyAct3::from(act3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->is_sp_damaged, flag) << int{byte};
    EXPECT_EQ(third->is_sp_damaged_raw[0], byte);
  }
  const auto zero_id = PacketZcNotifyAct::from(Bytes(29, 0));
  ASSERT_TRUE(zero_id);
  EXPECT_EQ(zero_id->packet_id, 0);
  EXPECT_EQ(zero_id->name(), "PacketZcNotifyAct");
}

TEST(MovementNotices, ActionNoticeForms) {
  PacketZcNotifyAct act;
  act.damage = -1;
  act.fill_raw();
  ASSERT_EQ(act.raw().size(), 29u);
  EXPECT_EQ(act.raw()[22], 0xFF);
  EXPECT_EQ(act.raw()[23], 0xFF);
  const std::string text = display_text(act);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_TRUE(text.starts_with("PacketZcNotifyAct\n packet_id(short as i16)[0, 2]: 0X8A00,\n"));
  EXPECT_NE(text.find(" damage(short as i16)[22, 24]: -1,\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n left_damage(short as i16)[27, 29]: 0"));
  EXPECT_TRUE(act.to_json(0).ends_with("\"action\": 0,\n\"left_damage\": 0\n}"));
  EXPECT_NE(act.to_json(0).find("\"damage\": -1,"), std::string::npos);

  // A changed id shows in the text form only once written.
  act.packet_id = 0x1234;
  EXPECT_NE(display_text(act).find(": 0X8A00,"), std::string::npos);
  EXPECT_TRUE(act.to_json(0).starts_with("{\n\"packet_id\": \"0x8a00\","));
  act.fill_raw_with_packetver(20120307);
  EXPECT_EQ(act.raw()[0], 0x34);
  EXPECT_NE(display_text(act).find(": 0X3412,"), std::string::npos);

  PacketZcNotifyAct3 third;
  third.is_sp_damaged = true;
  third.fill_raw_with_packetver(0);
  const Bytes third_bytes = third.raw();
  EXPECT_EQ(third_bytes[26], 1);
  EXPECT_NE(display_text(third).find(" is_sp_damaged(bool as bool)[26, 27]: true,\n"),
            std::string::npos);
  EXPECT_NE(debug_text(third).find("is_sp_damaged[26, 27]: \"[01]\""), std::string::npos);
  third.fill_raw();
  EXPECT_EQ(third.raw(), third_bytes);
  third.fill_raw_with_packetver(4294967295u);
  EXPECT_EQ(third.raw(), third_bytes);

  const std::string pretty = pretty_debug_text(PacketZcNotifyActPosition());
  EXPECT_EQ(std::count(pretty.begin(), pretty.end(), '\n'), 10);
  EXPECT_TRUE(pretty.ends_with("    action[22, 23]: \"[00]\",\n}"));
}

TEST(MovementNotices, ActionNoticesFromJson) {
  const auto none = read_json<PacketZcNotifyAct3>("{}");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->is_sp_damaged);
  EXPECT_EQ(none->packet_id_raw, (std::array<std::uint8_t, 2>{0xC8, 0x08}));
  EXPECT_TRUE(none->raw().empty());

  const auto good = read_json<PacketZcNotifyAct>(
      R"({"packet_id": "0x1234", "damage": "-5", "count": "+7", "action": "255", "gid": 9, "gid": 10})");
  ASSERT_TRUE(good) << good.error();
  EXPECT_EQ(good->damage, -5);
  EXPECT_EQ(good->count, 7);
  EXPECT_EQ(good->action, 255);
  EXPECT_EQ(good->gid, 9u);
  EXPECT_EQ(good->packet_id, 0x008a);
  EXPECT_EQ(read_json<PacketZcNotifyAct2>(R"({"damage": 40000})")->damage, 40000);

  struct Bad {
    std::string_view doc;
    std::string_view error;
  };
  for (const Bad c : {
           Bad{R"({"gid": "-5"})", "Invalid value -5 for gid"},
           Bad{R"({"damage": 40000})", "Invalid value 40000 for damage"},
           Bad{R"({"action": 256})", "Invalid value 256 for action"},
           Bad{R"({"start_time": ""})", "Invalid value  for start_time"},
           Bad{R"({"damage": "d", "gid": "g"})", "Invalid value g for gid"},
       }) {
    const auto act = read_json<PacketZcNotifyAct>(c.doc);
    ASSERT_FALSE(act) << c.doc;
    EXPECT_EQ(act.error(), c.error);
  }
  EXPECT_EQ(read_json<PacketZcNotifyAct>(R"({"gid": null, "gid": 5})")->gid, 0u);
  for (const char* flag : {R"("1")", R"("TRUE")"}) {
    EXPECT_EQ(
        read_json<PacketZcNotifyAct3>(std::string(R"({"is_sp_damaged": )") + flag + "}").error(),
        "Invalid value " + std::string(flag).substr(1, std::string(flag).size() - 2) +
            " for is_sp_damaged");
  }
}

TEST(MovementNotices, AttackRangeAndFailureNotices) {
  const auto range = PacketZcAttackRange::from(bytes_of({0x3A, 0x01, 0x05, 0x00}));
  ASSERT_TRUE(range);
  EXPECT_EQ(display_text(*range),
            "PacketZcAttackRange\n"
            " packet_id(short as i16)[0, 2]: 0X3A01,\n"
            " current_att_range(short as i16)[2, 4]: 5");
  const auto failure =
      PacketZcActionFailure::from(bytes_of({0x3B, 0x01, 0x03, 0x00, 9, 9, 9, 9, 9, 9}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error_code, 3);
  EXPECT_EQ(failure->raw(), bytes_of({0x3B, 0x01, 0x03, 0x00}));
  EXPECT_EQ(PacketZcActionFailure::from(bytes_of({0x3B, 0x01, 0x00, 0x80}))->error_code, -32768);
  EXPECT_EQ(PacketZcActionFailure::from(bytes_of({0x3B})).error(),
            (DecodeError{1, std::nullopt, 1}));

  Bytes distance(16, 0);
  distance[2] = distance[3] = distance[4] = distance[5] = 0xFF;
  distance[6] = distance[7] = 0xFF;
  const auto far = PacketZcAttackFailureForDistance::from(distance);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->target_aid, 4294967295u);
  EXPECT_EQ(far->target_xpos, -1);

  const auto none = read_json<PacketZcAttackFailureForDistance>("{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->packet_id_raw, (std::array<std::uint8_t, 2>{0x39, 0x01}));
  EXPECT_EQ(read_json<PacketZcAttackRange>(R"({"current_att_range": "-2"})")->current_att_range,
            -2);
  EXPECT_EQ(read_json<PacketZcAttackRange>(R"({"current_att_range": "+9"})")->current_att_range, 9);
  EXPECT_EQ(read_json<PacketZcAttackRange>(R"({"current_att_range": 32768})").error(),
            "Invalid value 32768 for current_att_range");
  EXPECT_EQ(
      read_json<PacketZcAttackFailureForDistance>(R"({"y_pos": "y", "target_aid": -1})").error(),
      "Invalid value -1 for target_aid");
  EXPECT_EQ(read_json<PacketZcActionFailure>(R"({"error_code": 4, "error_code": 5})")->error_code,
            4);
}

}  // namespace
}  // namespace kelvanor::packets::movement_notices_test
