// The moving unit messages: every layout band against its table (a second
// table, written apart from the declarations), identity, writing, the
// display, debug and JSON forms and reading back from JSON.

#include <kelvanor/packets/messages/moving_unit.hpp>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::moving_unit_test {
namespace {

using testing::bool_at;
using testing::bytes_of;
using testing::i16_at;
using testing::i32_at;
using testing::kNewest;
using testing::LayoutCase;
using testing::name_at;
using testing::read_json;
using testing::u16_at;
using testing::u32_at;
using testing::u8_at;
using Bytes = std::vector<std::uint8_t>;

// The wire layouts, band by band: offsets of each field, -1 where the band
// lacks it.
const LayoutCase kActentry = testing::single_band_layout(
    PacketZcNotifyActentry::type_desc(), 58,
    {u32_at("gid", 2),           i16_at("speed", 6),
     i16_at("body_state", 8),    i16_at("health_state", 10),
     i16_at("effect_state", 12), i16_at("job", 14),
     i16_at("head", 16),         i16_at("weapon", 18),
     i16_at("accessory", 20),    i16_at("shield", 22),
     i16_at("accessory2", 24),   i16_at("accessory3", 26),
     i16_at("headpalette", 28),  i16_at("bodypalette", 30),
     i16_at("head_dir", 32),     u32_at("guid", 34),
     i16_at("gemblem_ver", 38),  i16_at("honor", 40),
     i16_at("virtue", 42),       bool_at("is_pkmode_on", 44),
     u8_at("sex", 45),           {"pos_dir", "unsigned char[] as u8[]", 3, {46}},
     u8_at("x_size", 49),        u8_at("y_size", 50),
     u8_at("action", 51),        u32_at("act_start_time", 52),
     i16_at("clevel", 56)});

const LayoutCase kMoveentry =
    testing::single_band_layout(PacketZcNotifyMoveentry::type_desc(), 60,
                                {u32_at("gid", 2),
                                 i16_at("speed", 6),
                                 i16_at("body_state", 8),
                                 i16_at("health_state", 10),
                                 i16_at("effect_state", 12),
                                 i16_at("job", 14),
                                 i16_at("head", 16),
                                 i16_at("weapon", 18),
                                 i16_at("accessory", 20),
                                 u32_at("move_start_time", 22),
                                 i16_at("shield", 26),
                                 i16_at("accessory2", 28),
                                 i16_at("accessory3", 30),
                                 i16_at("headpalette", 32),
                                 i16_at("bodypalette", 34),
                                 i16_at("head_dir", 36),
                                 u32_at("guid", 38),
                                 i16_at("gemblem_ver", 42),
                                 i16_at("honor", 44),
                                 i16_at("virtue", 46),
                                 bool_at("is_pkmode_on", 48),
                                 u8_at("sex", 49),
                                 {"move_data", "unsigned char[] as u8[]", 6, {50}},
                                 u8_at("x_size", 56),
                                 u8_at("y_size", 57),
                                 i16_at("clevel", 58)});

const LayoutCase kMoveentry2 = testing::single_band_layout(
    PacketZcNotifyMoveentry2::type_desc(), 60,
    {u32_at("gid", 2),           i16_at("speed", 6),
     i16_at("body_state", 8),    i16_at("health_state", 10),
     i16_at("effect_state", 12), i16_at("job", 14),
     i16_at("head", 16),         i32_at("weapon", 18),
     i16_at("accessory", 22),    u32_at("move_start_time", 24),
     i16_at("accessory2", 28),   i16_at("accessory3", 30),
     i16_at("headpalette", 32),  i16_at("bodypalette", 34),
     i16_at("head_dir", 36),     u32_at("guid", 38),
     i16_at("gemblem_ver", 42),  i16_at("honor", 44),
     i16_at("virtue", 46),       bool_at("is_pkmode_on", 48),
     u8_at("sex", 49),           {"move_data", "unsigned char[] as u8[]", 6, {50}},
     u8_at("x_size", 56),        u8_at("y_size", 57),
     i16_at("clevel", 58)});

const LayoutCase kMoveentry3{&PacketZcNotifyMoveentry3::type_desc(),
                             {
                                 {0u, 20071105u, 64},
                                 {20071106u, 4294967295u, 65},
                             },
                             {
                                 {"packet_id", "short as i16", 2, {0, 0}},
                                 {"objecttype", "unsigned char as u8", 1, {-1, 2}},
                                 {"gid", "unsigned long as u32", 4, {2, 3}},
                                 {"speed", "short as i16", 2, {6, 7}},
                                 {"body_state", "short as i16", 2, {8, 9}},
                                 {"health_state", "short as i16", 2, {10, 11}},
                                 {"effect_state", "int as i32", 4, {12, 13}},
                                 {"job", "short as i16", 2, {16, 17}},
                                 {"head", "short as i16", 2, {18, 19}},
                                 {"weapon", "int as i32", 4, {20, 21}},
                                 {"accessory", "short as i16", 2, {24, 25}},
                                 {"move_start_time", "unsigned long as u32", 4, {26, 27}},
                                 {"accessory2", "short as i16", 2, {30, 31}},
                                 {"accessory3", "short as i16", 2, {32, 33}},
                                 {"headpalette", "short as i16", 2, {34, 35}},
                                 {"bodypalette", "short as i16", 2, {36, 37}},
                                 {"head_dir", "short as i16", 2, {38, 39}},
                                 {"guid", "unsigned long as u32", 4, {40, 41}},
                                 {"gemblem_ver", "short as i16", 2, {44, 45}},
                                 {"honor", "short as i16", 2, {46, 47}},
                                 {"virtue", "int as i32", 4, {48, 49}},
                                 {"is_pkmode_on", "bool as bool", 1, {52, 53}},
                                 {"sex", "unsigned char as u8", 1, {53, 54}},
                                 {"move_data", "unsigned char[] as u8[]", 6, {54, 55}},
                                 {"x_size", "unsigned char as u8", 1, {60, 61}},
                                 {"y_size", "unsigned char as u8", 1, {61, 62}},
                                 {"clevel", "short as i16", 2, {62, 63}},
                             }};

const LayoutCase kMoveentry4 =
    testing::single_band_layout(PacketZcNotifyMoveentry4::type_desc(), 67,
                                {u8_at("objecttype", 2),
                                 u32_at("gid", 3),
                                 i16_at("speed", 7),
                                 i16_at("body_state", 9),
                                 i16_at("health_state", 11),
                                 i32_at("effect_state", 13),
                                 i16_at("job", 17),
                                 i16_at("head", 19),
                                 i32_at("weapon", 21),
                                 i16_at("accessory", 25),
                                 u32_at("move_start_time", 27),
                                 i16_at("accessory2", 31),
                                 i16_at("accessory3", 33),
                                 i16_at("headpalette", 35),
                                 i16_at("bodypalette", 37),
                                 i16_at("head_dir", 39),
                                 u32_at("guid", 41),
                                 i16_at("gemblem_ver", 45),
                                 i16_at("honor", 47),
                                 i32_at("virtue", 49),
                                 bool_at("is_pkmode_on", 53),
                                 u8_at("sex", 54),
                                 {"move_data", "unsigned char[] as u8[]", 6, {55}},
                                 u8_at("x_size", 61),
                                 u8_at("y_size", 62),
                                 i16_at("clevel", 63),
                                 i16_at("font", 65)});

const LayoutCase kMoveentry7{&PacketZcNotifyMoveentry7::type_desc(),
                             {
                                 {0u, 20101123u, 69},
                                 {20101124u, 4294967295u, 71},
                             },
                             {
                                 {"packet_id", "short as i16", 2, {0, 0}},
                                 {"packet_length", "short as i16", 2, {2, 2}},
                                 {"objecttype", "unsigned char as u8", 1, {4, 4}},
                                 {"gid", "unsigned long as u32", 4, {5, 5}},
                                 {"speed", "short as i16", 2, {9, 9}},
                                 {"body_state", "short as i16", 2, {11, 11}},
                                 {"health_state", "short as i16", 2, {13, 13}},
                                 {"effect_state", "int as i32", 4, {15, 15}},
                                 {"job", "short as i16", 2, {19, 19}},
                                 {"head", "short as i16", 2, {21, 21}},
                                 {"weapon", "int as i32", 4, {23, 23}},
                                 {"accessory", "short as i16", 2, {27, 27}},
                                 {"move_start_time", "unsigned long as u32", 4, {29, 29}},
                                 {"accessory2", "short as i16", 2, {33, 33}},
                                 {"accessory3", "short as i16", 2, {35, 35}},
                                 {"headpalette", "short as i16", 2, {37, 37}},
                                 {"bodypalette", "short as i16", 2, {39, 39}},
                                 {"head_dir", "short as i16", 2, {41, 41}},
                                 {"robe", "unsigned short as u16", 2, {-1, 43}},
                                 {"guid", "unsigned long as u32", 4, {43, 45}},
                                 {"gemblem_ver", "short as i16", 2, {47, 49}},
                                 {"honor", "short as i16", 2, {49, 51}},
                                 {"virtue", "int as i32", 4, {51, 53}},
                                 {"is_pkmode_on", "bool as bool", 1, {55, 57}},
                                 {"sex", "unsigned char as u8", 1, {56, 58}},
                                 {"move_data", "unsigned char[] as u8[]", 6, {57, 59}},
                                 {"x_size", "unsigned char as u8", 1, {63, 65}},
                                 {"y_size", "unsigned char as u8", 1, {64, 66}},
                                 {"clevel", "short as i16", 2, {65, 67}},
                                 {"font", "short as i16", 2, {67, 69}},
                             }};

const LayoutCase kMoveentry8 =
    testing::single_band_layout(PacketZcNotifyMoveentry8::type_desc(), 111,
                                {i16_at("packet_length", 2),
                                 u8_at("objecttype", 4),
                                 u32_at("aid", 5),
                                 u32_at("gid", 9),
                                 i16_at("speed", 13),
                                 i16_at("body_state", 15),
                                 i16_at("health_state", 17),
                                 i32_at("effect_state", 19),
                                 i16_at("job", 23),
                                 i16_at("head", 25),
                                 u32_at("weapon", 27),
                                 u16_at("accessory", 31),
                                 {"move_start_time", "unsigned int as u32", 4, {33}},
                                 u32_at("shield", 37),
                                 u16_at("accessory2", 41),
                                 u16_at("accessory3", 43),
                                 u16_at("headpalette", 45),
                                 u16_at("bodypalette", 47),
                                 u16_at("head_dir", 49),
                                 u16_at("robe", 51),
                                 u32_at("guid", 53),
                                 i16_at("gemblem_ver", 57),
                                 i16_at("honor", 59),
                                 i32_at("virtue", 61),
                                 bool_at("is_pkmode_on", 65),
                                 u8_at("sex", 66),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {67}},
                                 u8_at("x_size", 70),
                                 u8_at("y_size", 71),
                                 i16_at("clevel", 72),
                                 i16_at("font", 74),
                                 u32_at("max_hp", 76),
                                 u32_at("hp", 80),
                                 bool_at("is_boss", 84),
                                 i16_at("body", 85),
                                 name_at("name", 87)});

const LayoutCase kMoveentry9 =
    testing::single_band_layout(PacketZcNotifyMoveentry9::type_desc(), 80,
                                {i16_at("packet_length", 2),
                                 u8_at("objecttype", 4),
                                 u32_at("gid", 5),
                                 i16_at("speed", 9),
                                 i16_at("body_state", 11),
                                 i16_at("health_state", 13),
                                 i32_at("effect_state", 15),
                                 i16_at("job", 19),
                                 i16_at("head", 21),
                                 u32_at("weapon", 23),
                                 i16_at("accessory", 27),
                                 u32_at("move_start_time", 29),
                                 i16_at("accessory2", 33),
                                 i16_at("accessory3", 35),
                                 i16_at("headpalette", 37),
                                 i16_at("bodypalette", 39),
                                 i16_at("head_dir", 41),
                                 i16_at("robe", 43),
                                 u32_at("guid", 45),
                                 i16_at("gemblem_ver", 49),
                                 i16_at("honor", 51),
                                 i32_at("virtue", 53),
                                 bool_at("is_pkmode_on", 57),
                                 u8_at("sex", 58),
                                 {"move_data", "unsigned char[] as u8[]", 6, {59}},
                                 u8_at("x_size", 65),
                                 u8_at("y_size", 66),
                                 i16_at("clevel", 67),
                                 i16_at("font", 69),
                                 u32_at("hp", 71),
                                 u32_at("max_hp", 75),
                                 bool_at("is_boss", 79)});

TEST(MovingUnit, EveryLayoutBandReadsItsSlices) {
  for (const LayoutCase* layout :
       {&kActentry, &kMoveentry, &kMoveentry2, &kMoveentry3, &kMoveentry4}) {
    testing::expect_layout(*layout);
  }
}

TEST(MovingUnit, IdentityByPacketVersion) {
  const testing::IdentityCase cases[] = {
      {&PacketZcNotifyActentry::type_desc(), 0, "0x7a00", 58},
      {&PacketZcNotifyActentry::type_desc(), kNewest, "0x7a00", 58},
      {&PacketZcNotifyMoveentry::type_desc(), 20101124, "0x7b00", 60},
      {&PacketZcNotifyMoveentry2::type_desc(), 0, "0xda01", 60},
      {&PacketZcNotifyMoveentry3::type_desc(), 0, "0x2c02", 64},
      {&PacketZcNotifyMoveentry3::type_desc(), 20071105, "0x2c02", 64},
      {&PacketZcNotifyMoveentry3::type_desc(), 20071106, "0x2c02", 65},
      {&PacketZcNotifyMoveentry3::type_desc(), kNewest, "0x2c02", 65},
      {&PacketZcNotifyMoveentry4::type_desc(), 20080102, "0xec02", 67},
      {&PacketZcNotifyMoveentry4::type_desc(), kNewest, "0xec02", 67},
  };
  testing::expect_identity(cases);
}

TEST(MovingUnit, DisplayTextOfTheActingEntry) {
  PacketZcNotifyActentry act;
  act.gid = 110000;
  act.speed = 150;
  act.job = 7;
  act.head = 5;
  act.weapon = 1201;
  act.sex = 1;
  act.pos_dir = {18, 52, 86};
  act.x_size = 5;
  act.y_size = 5;
  act.action = 2;
  act.act_start_time = 4000;
  act.clevel = 99;
  EXPECT_EQ(display_text(act),
            "PacketZcNotifyActentry\n"
            " packet_id(short as i16)[0, 2]: 0X7A00,\n"
            " gid(unsigned long as u32)[2, 6]: 110000,\n"
            " speed(short as i16)[6, 8]: 150,\n"
            " body_state(short as i16)[8, 10]: 0,\n"
            " health_state(short as i16)[10, 12]: 0,\n"
            " effect_state(short as i16)[12, 14]: 0,\n"
            " job(short as i16)[14, 16]: 7,\n"
            " head(short as i16)[16, 18]: 5,\n"
            " weapon(short as i16)[18, 20]: 1201,\n"
            " accessory(short as i16)[20, 22]: 0,\n"
            " shield(short as i16)[22, 24]: 0,\n"
            " accessory2(short as i16)[24, 26]: 0,\n"
            " accessory3(short as i16)[26, 28]: 0,\n"
            " headpalette(short as i16)[28, 30]: 0,\n"
            " bodypalette(short as i16)[30, 32]: 0,\n"
            " head_dir(short as i16)[32, 34]: 0,\n"
            " guid(unsigned long as u32)[34, 38]: 0,\n"
            " gemblem_ver(short as i16)[38, 40]: 0,\n"
            " honor(short as i16)[40, 42]: 0,\n"
            " virtue(short as i16)[42, 44]: 0,\n"
            " is_pkmode_on(bool as bool)[44, 45]: false,\n"
            " sex(unsigned char as u8)[45, 46]: 1,\n"
            " pos_dir(unsigned char[] as u8[])[46, 49]: [185286],\n"
            " x_size(unsigned char as u8)[49, 50]: 5,\n"
            " y_size(unsigned char as u8)[50, 51]: 5,\n"
            " action(unsigned char as u8)[51, 52]: 2,\n"
            " act_start_time(unsigned long as u32)[52, 56]: 4000,\n"
            " clevel(short as i16)[56, 58]: 99");

  PacketZcNotifyMoveentry move;
  move.move_data = {10, 20, 30, 40, 50, 60};
  const std::string text = display_text(move);
  EXPECT_EQ(testing::line_count(text), 28u);
  EXPECT_TRUE(
      text.starts_with("PacketZcNotifyMoveentry\n packet_id(short as i16)[0, 2]: 0X7B00,\n"));
  EXPECT_NE(text.find("\n move_start_time(unsigned long as u32)[22, 26]: 0,\n shield(short as "
                      "i16)[26, 28]: 0,\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n move_data(unsigned char[] as u8[])[50, 56]: [102030405060],\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("\n clevel(short as i16)[58, 60]: 0"));
}

TEST(MovingUnit, DebugAndJsonFormsOfTheFirstTwo) {
  Bytes wire(58, 0);
  wire[0] = 0x7A;
  wire[2] = 0xBC;
  wire[3] = 0x02;
  wire[46] = 0x25;
  wire[47] = 0x8B;
  wire[48] = 0x44;
  wire[56] = 0x0C;
  const auto act = PacketZcNotifyActentry::from(wire);
  ASSERT_TRUE(act);
  const std::string debug = debug_text(*act);
  EXPECT_TRUE(
      debug.starts_with("PacketZcNotifyActentry { packet_id[0, 2]: \"[7A, 00]\", "
                        "gid[2, 6]: \"[BC, 02, 00, 00]\", speed[6, 8]: \"[00, 00]\", "))
      << debug;
  EXPECT_NE(debug.find(", pos_dir[46, 49]: \"[25, 8B, 44]\", x_size[49, 50]: \"[00]\", "),
            std::string::npos);
  EXPECT_TRUE(debug.ends_with(
      ", act_start_time[52, 56]: \"[00, 00, 00, 00]\", clevel[56, 58]: \"[0C, 00]\" }"));
  const std::string pretty = pretty_debug_text(*act);
  EXPECT_EQ(testing::line_count(pretty), 30u);
  EXPECT_TRUE(pretty.ends_with("\n    clevel[56, 58]: \"[0C, 00]\",\n}"));
  EXPECT_NE(act->to_json(0).find("\n\"pos_dir\": {\"x\": 150, \"y\": 180, \"dir\": 4},\n"),
            std::string::npos);

  PacketZcNotifyMoveentry move;
  move.gid = 700;
  move.speed = 150;
  move.job = 120;
  move.move_start_time = 300;
  move.honor = -5;
  move.sex = 1;
  move.move_data = {37, 139, 68, 38, 11, 136};
  move.clevel = 12;
  const std::string json =
      "{\n"
      "\"packet_id\": \"0x7b00\",\n"
      "\"gid\": 700,\n"
      "\"speed\": 150,\n"
      "\"body_state\": 0,\n"
      "\"health_state\": 0,\n"
      "\"effect_state\": 0,\n"
      "\"job\": 120,\n"
      "\"head\": 0,\n"
      "\"weapon\": 0,\n"
      "\"accessory\": 0,\n"
      "\"move_start_time\": 300,\n"
      "\"shield\": 0,\n"
      "\"accessory2\": 0,\n"
      "\"accessory3\": 0,\n"
      "\"headpalette\": 0,\n"
      "\"bodypalette\": 0,\n"
      "\"head_dir\": 0,\n"
      "\"guid\": 0,\n"
      "\"gemblem_ver\": 0,\n"
      "\"honor\": -5,\n"
      "\"virtue\": 0,\n"
      "\"is_pkmode_on\": false,\n"
      "\"sex\": 1,\n"
      "\"move_data\": [37,139,68,38,11,136],\n"
      "\"x_size\": 0,\n"
      "\"y_size\": 0,\n"
      "\"clevel\": 12\n"
      "}";
  for (PacketVer pv : {0u, 20101124u, kNewest}) EXPECT_EQ(move.to_json(pv), json);
  move.packet_id = 0x1234;
  EXPECT_EQ(move.to_json(0), json);
}

TEST(MovingUnit, WritingTheFirstTwo) {
  // The same bytes at every version; the stored id as it stands.
  PacketZcNotifyMoveentry move;
  move.speed = -1;
  move.gid = 4294967295u;
  move.move_data = {1, 2, 3, 4, 5, 6};
  move.fill_raw();
  const Bytes written = move.raw();
  ASSERT_EQ(written.size(), 60u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 8),
            bytes_of({0x7B, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(written.begin() + 50, written.begin() + 56), bytes_of({1, 2, 3, 4, 5, 6}));
  for (PacketVer pv : {0u, 20101124u, kNewest}) {
    move.fill_raw_with_packetver(pv);
    EXPECT_EQ(move.raw(), written) << pv;
  }
  move.packet_id = 0x1234;
  move.fill_raw();
  EXPECT_EQ(move.raw()[0], 0x34);
  EXPECT_EQ(move.raw()[1], 0x12);

  auto act = read_json<PacketZcNotifyActentry>(R"({"pos_dir": {"x": 0, "y": 0, "dir": 0}})");
  ASSERT_TRUE(act) << act.error();
  EXPECT_TRUE(act->raw().empty());
  act->fill_raw_with_packetver(20101124);
  ASSERT_EQ(act->raw().size(), 58u);
  EXPECT_EQ(act->raw()[0], 0x7A);
  auto from_text = read_json<PacketZcNotifyMoveentry>("{}");
  ASSERT_TRUE(from_text);
  from_text->fill_raw();
  ASSERT_EQ(from_text->raw().size(), 60u);
  EXPECT_EQ(from_text->raw()[0], 0x7B);

  // A flag byte 2 is written back as 0; stale bytes play no part.
  Bytes wire(58);
  for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(3 * k + 1);
  wire[44] = 2;
  auto read = PacketZcNotifyActentry::from(wire);
  ASSERT_TRUE(read);
  EXPECT_NE(debug_text(*read).find("is_pkmode_on[44, 45]: \"[02]\""), std::string::npos);
  read->gid_raw = {};
  read->raw_mut().clear();
  read->fill_raw();
  wire[44] = 0;
  EXPECT_EQ(read->raw(), wire);
  EXPECT_NE(debug_text(*read).find("is_pkmode_on[44, 45]: \"[00]\""), std::string::npos);
}

TEST(MovingUnit, SecondToFourthVersions) {
  PacketZcNotifyMoveentry2 second;
  EXPECT_NE(display_text(second).find(": 0XDA01,"), std::string::npos);
  second.packet_id = 0;
  second.fill_raw();
  EXPECT_EQ(second.raw(), Bytes(60, 0));
  EXPECT_NE(display_text(second).find(": 0X0000,"), std::string::npos);
  second.weapon = 65538;
  second.head_dir = -1;
  second.is_pkmode_on = true;
  second.move_data = {0x25, 0x8C, 0x82, 0x60, 0xCB, 0x00};
  second.fill_raw_with_packetver(20120307);
  EXPECT_EQ(Bytes(second.raw().begin() + 18, second.raw().begin() + 22), bytes_of({2, 0, 1, 0}));
  EXPECT_EQ(second.raw()[48], 1);
  const std::string text = display_text(second);
  EXPECT_NE(text.find(" weapon(int as i32)[18, 22]: 65538,\n"), std::string::npos);
  EXPECT_NE(text.find(" head_dir(short as i16)[36, 38]: -1,\n"), std::string::npos);
  EXPECT_NE(text.find(" move_data(unsigned char[] as u8[])[50, 56]: [37140130962030],\n"),
            std::string::npos);
  EXPECT_NE(debug_text(second).find("head_dir[36, 38]: \"[FF, FF]\""), std::string::npos);
  const std::string json = second.to_json(0);
  EXPECT_NE(json.find("\n\"move_data\": [37,140,130,96,203,0],\n"), std::string::npos);
  EXPECT_NE(json.find("\n\"is_pkmode_on\": true,\n"), std::string::npos);
  EXPECT_TRUE(json.ends_with("\n\"clevel\": 0\n}"));
  auto from_text = read_json<PacketZcNotifyMoveentry2>(R"({"move_data": [1,2,3,4,5,6]})");
  ASSERT_TRUE(from_text);
  from_text->fill_raw();
  EXPECT_EQ(from_text->raw()[0], 0xDA);
  EXPECT_EQ(Bytes(from_text->raw().begin() + 50, from_text->raw().begin() + 56), Bytes(6, 0));

  // The third version's objecttype is on the wire from 20071106; its bytes are
  // rebuilt at every version and the printed ranges are those of 65 bytes.
  PacketZcNotifyMoveentry3 third;
  third.objecttype = 9;
  third.gid = 0x01020304;
  third.effect_state = -2;
  third.fill_raw_with_packetver(20071105);
  ASSERT_EQ(third.raw().size(), 64u);
  EXPECT_EQ(Bytes(third.raw().begin() + 2, third.raw().begin() + 6), bytes_of({4, 3, 2, 1}));
  EXPECT_EQ(third.objecttype_raw[0], 9);
  EXPECT_EQ(Bytes(third.raw().begin() + 12, third.raw().begin() + 16),
            bytes_of({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_NE(debug_text(third).find("objecttype[2, 3]: \"[09]\""), std::string::npos);
  EXPECT_NE(debug_text(third).find("effect_state[13, 17]: \"[FE, FF, FF, FF]\""),
            std::string::npos);
  third.fill_raw_with_packetver(20071106);
  ASSERT_EQ(third.raw().size(), 65u);
  EXPECT_EQ(third.raw()[2], 9);
  third.fill_raw();
  EXPECT_EQ(third.raw().size(), 65u);
  EXPECT_EQ(third.to_json(20071105), third.to_json(20071106));
  EXPECT_NE(third.to_json(0).find("\n\"objecttype\": 9,\n"), std::string::npos);
  EXPECT_NE(third.to_json(0).find("\n\"effect_state\": -2,\n"), std::string::npos);
  const auto short_form = PacketZcNotifyMoveentry3::from(Bytes(64, 0), 20071105);
  ASSERT_TRUE(short_form);
  EXPECT_NE(display_text(*short_form).find("\n gid(unsigned long as u32)[3, 7]: 0,\n"),
            std::string::npos);

  PacketZcNotifyMoveentry4 fourth;
  fourth.fill_raw();
  Bytes zeros(67, 0);
  zeros[0] = 0xEC;
  zeros[1] = 0x02;
  EXPECT_EQ(fourth.raw(), zeros);
  fourth.objecttype = 5;
  fourth.gid = 4294967295u;
  fourth.font = -1;
  fourth.fill_raw_with_packetver(20080102);
  EXPECT_EQ(Bytes(fourth.raw().begin() + 2, fourth.raw().begin() + 7),
            bytes_of({5, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(fourth.raw().end() - 2, fourth.raw().end()), bytes_of({0xFF, 0xFF}));
  EXPECT_TRUE(fourth.to_json(0).ends_with("\n\"font\": -1\n}"));
  EXPECT_TRUE(display_text(fourth).ends_with("\n font(short as i16)[65, 67]: -1"));
}

TEST(MovingUnitJson, ReadsByTheReadingRule) {
  struct Bad {
    std::string_view doc;
    std::string_view error;
  };
  for (const Bad c : {
           Bad{R"({"sex": -7})", "Invalid value -7 for sex"},
           Bad{R"({"gid": "-0"})", "Invalid value -0 for gid"},
           Bad{R"({"gid": 4294967296})", "Invalid value 4294967296 for gid"},
           Bad{R"({"gid": ""})", "Invalid value  for gid"},
           Bad{R"({"gid": " 5"})", "Invalid value  5 for gid"},
           Bad{R"({"gid": 5.0})", "Invalid value 5.0 for gid"},
           Bad{R"({"gid": 1e3})", "Invalid value 1e3 for gid"},
           Bad{R"({"gid": "0x10"})", "Invalid value 0x10 for gid"},
           Bad{R"({"speed": 32768})", "Invalid value 32768 for speed"},
           Bad{R"({"is_pkmode_on": "True"})", "Invalid value True for is_pkmode_on"},
           Bad{R"({"is_pkmode_on": 1})", "Invalid value 1 for is_pkmode_on"},
           Bad{R"({"speed": "s", "gid": "g"})", "Invalid value g for gid"},
       }) {
    const auto move = read_json<PacketZcNotifyMoveentry>(c.doc);
    ASSERT_FALSE(move) << c.doc;
    EXPECT_EQ(move.error(), c.error);
  }
  const auto good = read_json<PacketZcNotifyMoveentry2>(
      R"({"speed": "-7", "head_dir": "-0", "gid": "007", "clevel": "+7", "GID": 1, "gid/0": 2,
          "move_data": "not a list", "virtue": -32768})");
  ASSERT_TRUE(good) << good.error();
  EXPECT_EQ(good->speed, -7);
  EXPECT_EQ(good->gid, 7u);
  EXPECT_EQ(good->clevel, 7);
  EXPECT_EQ(good->virtue, -32768);
  EXPECT_EQ(good->move_data, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry>(R"({"gid": null, "gid": 5})")->gid, 0u);

  const auto empty = read_json<PacketZcNotifyMoveentry3>("{}", 20071105);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->packet_id_raw, (std::array<std::uint8_t, 2>{0x2C, 0x02}));
  EXPECT_EQ(empty->objecttype, 0);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry3>(R"({"objecttype": 7})", 20071105)->objecttype, 7);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry3>(R"({"objecttype": 256})").error(),
            "Invalid value 256 for objecttype");
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry4>(R"({"font": "f", "speed": "s"})").error(),
            "Invalid value s for speed");

  // The acting entry's packed position.
  EXPECT_EQ(read_json<PacketZcNotifyActentry>(R"({"pos_dir": {"x": 1023, "y": 1023, "dir": 15}})")
                ->pos_dir,
            (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(
      read_json<PacketZcNotifyActentry>(R"({"pos_dir": {"x": 1024, "y": 0, "dir": 0}})")->pos_dir,
      (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(
      read_json<PacketZcNotifyActentry>(R"({"pos_dir": {"x": 70000, "y": 0, "dir": 0}})").error(),
      "Invalid value x for pos_dir");
  EXPECT_EQ(read_json<PacketZcNotifyActentry>("{}").error(), "Invalid value x for pos_dir");
  EXPECT_EQ(read_json<PacketZcNotifyActentry>(R"({"sex": "m"})").error(),
            "Invalid value m for sex");
}

TEST(MovingUnit, LaterVersionsReadTheirSlices) {
  for (const LayoutCase* layout : {&kMoveentry7, &kMoveentry8, &kMoveentry9}) {
    testing::expect_layout(*layout);
  }
  const testing::IdentityCase cases[] = {
      {&PacketZcNotifyMoveentry7::type_desc(), 0, "0xf707", 69},
      {&PacketZcNotifyMoveentry7::type_desc(), 20101123, "0xf707", 69},
      {&PacketZcNotifyMoveentry7::type_desc(), 20101124, "0x5608", 71},
      {&PacketZcNotifyMoveentry7::type_desc(), kNewest, "0x5608", 71},
      {&PacketZcNotifyMoveentry8::type_desc(), 20040726, "0xfd09", 111},
      {&PacketZcNotifyMoveentry8::type_desc(), 20181121, "0xfd09", 111},
      {&PacketZcNotifyMoveentry9::type_desc(), 20040726, "0x1409", 80},
      {&PacketZcNotifyMoveentry9::type_desc(), 20181121, "0x1409", 80},
  };
  testing::expect_identity(cases);
}

TEST(MovingUnit, SeventhVersionWritesTheStoredIdAndLength) {
  PacketZcNotifyMoveentry7 seventh(20101124);
  seventh.packet_length = 71;
  seventh.guid = 0x01020304;
  seventh.robe = 65535;
  seventh.head_dir = -1;
  seventh.font = 0x0506;
  seventh.fill_raw_with_packetver(20101123);
  const Bytes& raw = seventh.raw();
  ASSERT_EQ(raw.size(), 69u);
  EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 4), bytes_of({0x56, 0x08, 0x47, 0x00}));
  EXPECT_EQ(Bytes(raw.begin() + 43, raw.begin() + 47), bytes_of({4, 3, 2, 1}));
  EXPECT_EQ(Bytes(raw.begin() + 67, raw.end()), bytes_of({6, 5}));
  EXPECT_EQ(seventh.robe_raw, (std::array<std::uint8_t, 2>{0xFF, 0xFF}));
  EXPECT_NE(debug_text(seventh).find("robe[43, 45]: \"[FF, FF]\""), std::string::npos);
  EXPECT_TRUE(seventh.to_json(20101123).starts_with(
      "{\n\"packet_id\": \"0xf707\",\n\"packet_length\": 71,\n"));
  for (std::optional<PacketVer> pv :
       {std::optional<PacketVer>(20101124), std::optional<PacketVer>()}) {
    seventh.fill_raw_with_packetver(pv);
    ASSERT_EQ(seventh.raw().size(), 71u);
    EXPECT_EQ(Bytes(seventh.raw().begin() + 43, seventh.raw().begin() + 49),
              bytes_of({0xFF, 0xFF, 4, 3, 2, 1}));
  }
  const std::string text = display_text(seventh);
  EXPECT_EQ(testing::line_count(text), 31u);
  EXPECT_NE(
      text.find(
          "\n head_dir(short as i16)[41, 43]: -1,\n robe(unsigned short as u16)[43, 45]: 65535,\n"
          " guid(unsigned long as u32)[45, 49]: 16909060,\n"),
      std::string::npos);
  EXPECT_TRUE(text.ends_with("\n font(short as i16)[69, 71]: 1286"));
  EXPECT_NE(seventh.to_json(0).find("\n\"robe\": 65535,\n"), std::string::npos);
}

TEST(MovingUnit, EighthVersionCarriesAPositionAndAName) {
  PacketZcNotifyMoveentry8 eighth;
  eighth.pos_dir = {0x12, 0x34, 0x56};
  eighth.name_ = testing::chars_of<24>(U"\u0141b\u00E9");
  eighth.accessory = 65535;
  eighth.shield = 65538;
  eighth.fill_raw_with_packetver(20120307);
  const Bytes& raw = eighth.raw();
  ASSERT_EQ(raw.size(), 111u);
  EXPECT_EQ(Bytes(raw.begin() + 2, raw.begin() + 4), bytes_of({0, 0}));
  EXPECT_EQ(Bytes(raw.begin() + 37, raw.begin() + 41), bytes_of({2, 0, 1, 0}));
  EXPECT_EQ(Bytes(raw.begin() + 87, raw.begin() + 90), bytes_of({0x41, 'b', 0xE9}));
  EXPECT_EQ(Bytes(raw.begin() + 90, raw.end()), Bytes(21, 0));
  const std::string text = display_text(eighth);
  EXPECT_NE(text.find(" pos_dir(unsigned char[] as u8[])[67, 70]: [185286],\n"), std::string::npos);
  EXPECT_NE(text.find(" accessory(unsigned short as u16)[31, 33]: 65535,\n"), std::string::npos);
  EXPECT_NE(text.find(" move_start_time(unsigned int as u32)[33, 37]: 0,\n shield(unsigned long as "
                      "u32)[37, 41]: 65538,\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("\n name(char[] as char[])[87, 111]: \u0141b\xC3\xA9")) << text;
  const std::string json = eighth.to_json(0);
  EXPECT_NE(json.find("\n\"pos_dir\": {\"x\": 72, \"y\": 837, \"dir\": 6},\n"), std::string::npos);
  // The name is escaped where a raw NUL would break the document.
  EXPECT_TRUE(json.ends_with("\n\"name\": \"\u0141b\xC3\xA9" + testing::escaped_nuls(21) + "\"\n}"))
      << json;

  PacketZcNotifyMoveentry8 abc;
  abc.name_ = testing::chars_of<24>(U"Abc");
  abc.fill_raw();
  EXPECT_TRUE(display_text(abc).ends_with(": Abc"));
  std::string zeros;
  for (int i = 0; i < 21; ++i) zeros += ", 00";
  EXPECT_TRUE(debug_text(abc).ends_with("name[87, 111]: \"[41, 62, 63" + zeros + "]\" }"));
  abc.pos_dir = {0xFF, 0xFF, 0xFF};
  EXPECT_NE(abc.to_json(0).find("{\"x\": 1023, \"y\": 1023, \"dir\": 15}"), std::string::npos);
}

TEST(MovingUnit, NinthVersionOrdersItsHitPoints) {
  Bytes wire(80, 0);
  wire[0] = 0x14;
  wire[1] = 0x09;
  wire[43] = wire[44] = 0xFF;  // robe
  const Bytes walk = bytes_of({0x25, 0x8C, 0x82, 0x60, 0xCB, 0x00});
  std::copy(walk.begin(), walk.end(), wire.begin() + 59);
  wire[71] = 100;  // hp
  wire[75] = 250;  // max_hp
  wire[79] = 2;    // is_boss
  const auto ninth = PacketZcNotifyMoveentry9::from(wire);
  ASSERT_TRUE(ninth);
  EXPECT_EQ(ninth->robe, -1);
  EXPECT_EQ(ninth->hp, 100u);
  EXPECT_EQ(ninth->max_hp, 250u);
  EXPECT_FALSE(ninth->is_boss);
  const std::string text = display_text(*ninth);
  EXPECT_NE(text.find(" robe(short as i16)[43, 45]: -1,\n"), std::string::npos);
  EXPECT_NE(text.find(" move_data(unsigned char[] as u8[])[59, 65]: [37140130962030],\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("\n is_boss(bool as bool)[79, 80]: false"));
  EXPECT_NE(debug_text(*ninth).find("robe[43, 45]: \"[FF, FF]\""), std::string::npos);
  const std::string json = ninth->to_json(0);
  EXPECT_NE(json.find("\n\"robe\": -1,\n"), std::string::npos);
  EXPECT_NE(json.find("\n\"move_data\": [37,140,130,96,203,0],\n"), std::string::npos);
  EXPECT_TRUE(
      json.ends_with("\n\"font\": 0,\n\"hp\": 100,\n\"max_hp\": 250,\n\"is_boss\": false\n}"));
  auto again = *ninth;
  again.fill_raw_with_packetver(kNewest);
  wire[79] = 0;
  EXPECT_EQ(again.raw(), wire);
  again.packet_length = 0;
  again.fill_raw();
  ASSERT_EQ(again.raw().size(), 80u);
  EXPECT_EQ(again.raw()[2], 0);
}

TEST(MovingUnitJson, LaterVersionsReadByTheirOwnTypes) {
  // robe: unsigned in the seventh and eighth versions, signed in the ninth.
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry7>(R"({"robe": -1})").error(),
            "Invalid value -1 for robe");
  EXPECT_EQ(
      read_json<PacketZcNotifyMoveentry8>(R"({"robe": -1, "pos_dir": {"x": 0, "y": 0, "dir": 0}})")
          .error(),
      "Invalid value -1 for robe");
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry9>(R"({"robe": -1})")->robe, -1);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry7>(R"({"robe": 65535})")->robe, 65535);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry9>(R"({"robe": 65535})").error(),
            "Invalid value 65535 for robe");
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry9>(R"({"accessory": -1})")->accessory, -1);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry8>(
                R"({"accessory": -1, "pos_dir": {"x": 0, "y": 0, "dir": 0}})")
                .error(),
            "Invalid value -1 for accessory");
  EXPECT_EQ(
      read_json<PacketZcNotifyMoveentry9>(R"({"is_boss": "1", "packet_length": "p"})").error(),
      "Invalid value p for packet_length");
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry9>(R"({"is_boss": "True"})").error(),
            "Invalid value True for is_boss");
  EXPECT_TRUE(read_json<PacketZcNotifyMoveentry9>(R"({"is_boss": true})")->is_boss);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry7>(R"({"packet_length": "-1"})")->packet_length, -1);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry8>(
                R"({"body": "-0", "pos_dir": {"x": 0, "y": 0, "dir": 0}})")
                ->body,
            0);
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry8>(R"({"aid": "-0"})").error(),
            "Invalid value -0 for aid");

  // The seventh takes its id from the version and nothing else.
  for (const auto& [pv, id] : {std::pair{20101123u, 0x07f7}, std::pair{20101124u, 0x0856}}) {
    const auto seventh = read_json<PacketZcNotifyMoveentry7>(R"({"robe": 7, "gid": 9})", pv);
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh->packet_id, id);
    EXPECT_EQ(seventh->packet_id_raw[0], static_cast<std::uint8_t>(id));
    EXPECT_EQ(seventh->robe, 7);
    EXPECT_EQ(seventh->gid, 9u);
    EXPECT_TRUE(seventh->raw().empty());
  }

  // The eighth reads its position in field order and its name as code points.
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry8>(R"({"sex": "s"})").error(),
            "Invalid value s for sex");
  EXPECT_EQ(read_json<PacketZcNotifyMoveentry8>("{}").error(), "Invalid value x for pos_dir");
  const auto placed =
      read_json<PacketZcNotifyMoveentry8>(R"({"pos_dir": {"x": 123, "y": 45, "dir": 6}})");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->pos_dir, (std::array<std::uint8_t, 3>{0x1E, 0xC2, 0xD6}));
  struct Name {
    std::string_view members;
    std::u32string_view name;
  };
  for (const Name c : {
           Name{R"("name": "Diruru", )", U"Diruru"},
           Name{R"("name": "abcdefghijklmnopqrstuvwxyz0123", )", U"abcdefghijklmnopqrstuvwx"},
           Name{R"("name": "\u20ac", )", U"\u20AC"},
           Name{R"("name": null, "name": "late", )", U""},
       }) {
    const auto named = read_json<PacketZcNotifyMoveentry8>(
        "{" + std::string(c.members) + R"("pos_dir": {"x": 0, "y": 0, "dir": 0}})");
    ASSERT_TRUE(named) << c.members;
    EXPECT_EQ(named->name_, testing::chars_of<24>(c.name)) << c.members;
  }
}

}  // namespace
}  // namespace kelvanor::packets::moving_unit_test
