// The unit spawn and vanish messages: every layout band against its table,
// identity by packet version, writing, the text forms, the JSON form and its
// reading rule, and printing when standard output cannot be written.

#include <kelvanor/packets/messages/unit_spawn.hpp>

#include <cstdio>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::unit_spawn_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::kNewest;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// The wire layouts, band by band: offsets of each field, -1 where the band
// lacks it.
const LayoutCase kNewentry{&PacketZcNotifyNewentry::type_desc(),
                           {
                               {0u, 4294967295u, 53},
                           },
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"gid", "unsigned long as u32", 4, {2}},
                               {"speed", "short as i16", 2, {6}},
                               {"body_state", "short as i16", 2, {8}},
                               {"health_state", "short as i16", 2, {10}},
                               {"effect_state", "short as i16", 2, {12}},
                               {"job", "short as i16", 2, {14}},
                               {"head", "short as i16", 2, {16}},
                               {"weapon", "short as i16", 2, {18}},
                               {"accessory", "short as i16", 2, {20}},
                               {"shield", "short as i16", 2, {22}},
                               {"accessory2", "short as i16", 2, {24}},
                               {"accessory3", "short as i16", 2, {26}},
                               {"headpalette", "short as i16", 2, {28}},
                               {"bodypalette", "short as i16", 2, {30}},
                               {"head_dir", "short as i16", 2, {32}},
                               {"guid", "unsigned long as u32", 4, {34}},
                               {"gemblem_ver", "short as i16", 2, {38}},
                               {"honor", "short as i16", 2, {40}},
                               {"virtue", "short as i16", 2, {42}},
                               {"is_pkmode_on", "bool as bool", 1, {44}},
                               {"sex", "unsigned char as u8", 1, {45}},
                               {"pos_dir", "unsigned char[] as u8[]", 3, {46}},
                               {"x_size", "unsigned char as u8", 1, {49}},
                               {"y_size", "unsigned char as u8", 1, {50}},
                               {"clevel", "short as i16", 2, {51}},
                           }};

const LayoutCase kNewentry2{
    &PacketZcNotifyNewentry2::type_desc(),
    {
        {0u, 4294967295u, 53},
    },
    {
        {"packet_id", "short as i16", 2, {0}},      {"gid", "unsigned long as u32", 4, {2}},
        {"speed", "short as i16", 2, {6}},          {"body_state", "short as i16", 2, {8}},
        {"health_state", "short as i16", 2, {10}},  {"effect_state", "short as i16", 2, {12}},
        {"job", "short as i16", 2, {14}},           {"head", "short as i16", 2, {16}},
        {"weapon", "int as i32", 4, {18}},          {"accessory", "short as i16", 2, {22}},
        {"accessory2", "short as i16", 2, {24}},    {"accessory3", "short as i16", 2, {26}},
        {"headpalette", "short as i16", 2, {28}},   {"bodypalette", "short as i16", 2, {30}},
        {"head_dir", "short as i16", 2, {32}},      {"guid", "unsigned long as u32", 4, {34}},
        {"gemblem_ver", "short as i16", 2, {38}},   {"honor", "short as i16", 2, {40}},
        {"virtue", "short as i16", 2, {42}},        {"is_pkmode_on", "bool as bool", 1, {44}},
        {"sex", "unsigned char as u8", 1, {45}},    {"pos_dir", "unsigned char[] as u8[]", 3, {46}},
        {"x_size", "unsigned char as u8", 1, {49}}, {"y_size", "unsigned char as u8", 1, {50}},
        {"clevel", "short as i16", 2, {51}},
    }};

const LayoutCase kNewentry3{
    &PacketZcNotifyNewentry3::type_desc(),
    {
        {0u, 4294967295u, 57},
    },
    {
        {"packet_id", "short as i16", 2, {0}},      {"gid", "unsigned long as u32", 4, {2}},
        {"speed", "short as i16", 2, {6}},          {"body_state", "short as i16", 2, {8}},
        {"health_state", "short as i16", 2, {10}},  {"effect_state", "int as i32", 4, {12}},
        {"job", "short as i16", 2, {16}},           {"head", "short as i16", 2, {18}},
        {"weapon", "int as i32", 4, {20}},          {"accessory", "short as i16", 2, {24}},
        {"accessory2", "short as i16", 2, {26}},    {"accessory3", "short as i16", 2, {28}},
        {"headpalette", "short as i16", 2, {30}},   {"bodypalette", "short as i16", 2, {32}},
        {"head_dir", "short as i16", 2, {34}},      {"guid", "unsigned long as u32", 4, {36}},
        {"gemblem_ver", "short as i16", 2, {40}},   {"honor", "short as i16", 2, {42}},
        {"virtue", "int as i32", 4, {44}},          {"is_pkmode_on", "bool as bool", 1, {48}},
        {"sex", "unsigned char as u8", 1, {49}},    {"pos_dir", "unsigned char[] as u8[]", 3, {50}},
        {"x_size", "unsigned char as u8", 1, {53}}, {"y_size", "unsigned char as u8", 1, {54}},
        {"clevel", "short as i16", 2, {55}},
    }};

const LayoutCase kNewentry4{
    &PacketZcNotifyNewentry4::type_desc(),
    {
        {0u, 4294967295u, 59},
    },
    {
        {"packet_id", "short as i16", 2, {0}},      {"gid", "unsigned long as u32", 4, {2}},
        {"speed", "short as i16", 2, {6}},          {"body_state", "short as i16", 2, {8}},
        {"health_state", "short as i16", 2, {10}},  {"effect_state", "int as i32", 4, {12}},
        {"job", "short as i16", 2, {16}},           {"head", "short as i16", 2, {18}},
        {"weapon", "int as i32", 4, {20}},          {"accessory", "short as i16", 2, {24}},
        {"accessory2", "short as i16", 2, {26}},    {"accessory3", "short as i16", 2, {28}},
        {"headpalette", "short as i16", 2, {30}},   {"bodypalette", "short as i16", 2, {32}},
        {"head_dir", "short as i16", 2, {34}},      {"guid", "unsigned long as u32", 4, {36}},
        {"gemblem_ver", "short as i16", 2, {40}},   {"honor", "short as i16", 2, {42}},
        {"virtue", "int as i32", 4, {44}},          {"is_pkmode_on", "bool as bool", 1, {48}},
        {"sex", "unsigned char as u8", 1, {49}},    {"pos_dir", "unsigned char[] as u8[]", 3, {50}},
        {"x_size", "unsigned char as u8", 1, {53}}, {"y_size", "unsigned char as u8", 1, {54}},
        {"clevel", "short as i16", 2, {55}},        {"font", "short as i16", 2, {57}},
    }};

const LayoutCase kNewentry5{&PacketZcNotifyNewentry5::type_desc(),
                            {
                                {0u, 20101123u, 62},
                                {20101124u, 4294967295u, 64},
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
                                {"accessory2", "short as i16", 2, {29, 29}},
                                {"accessory3", "short as i16", 2, {31, 31}},
                                {"headpalette", "short as i16", 2, {33, 33}},
                                {"bodypalette", "short as i16", 2, {35, 35}},
                                {"head_dir", "short as i16", 2, {37, 37}},
                                {"robe", "unsigned short as u16", 2, {-1, 39}},
                                {"guid", "unsigned long as u32", 4, {39, 41}},
                                {"gemblem_ver", "short as i16", 2, {43, 45}},
                                {"honor", "short as i16", 2, {45, 47}},
                                {"virtue", "int as i32", 4, {47, 49}},
                                {"is_pkmode_on", "bool as bool", 1, {51, 53}},
                                {"sex", "unsigned char as u8", 1, {52, 54}},
                                {"pos_dir", "unsigned char[] as u8[]", 3, {53, 55}},
                                {"x_size", "unsigned char as u8", 1, {56, 58}},
                                {"y_size", "unsigned char as u8", 1, {57, 59}},
                                {"clevel", "short as i16", 2, {58, 60}},
                                {"font", "short as i16", 2, {60, 62}},
                            }};

const LayoutCase kNewentry7{
    &PacketZcNotifyNewentry7::type_desc(),
    {
        {0u, 20080101u, 57},
        {20080102u, 20091102u, 59},
        {20091103u, 20101123u, 62},
        {20101124u, 20120220u, 64},
        {20120221u, 20131222u, 73},
        {20131223u, 20150512u, 77},
        {20150513u, 20181120u, 79},
        {20181121u, 4294967295u, 83},
    },
    {
        {"packet_id", "short as i16", 2, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"packet_length", "short as i16", 2, {-1, -1, 2, 2, 2, 2, 2, 2}},
        {"objecttype", "unsigned char as u8", 1, {-1, -1, 4, 4, 4, 4, 4, 4}},
        {"aid", "unsigned long as u32", 4, {-1, -1, -1, -1, -1, 5, 5, 5}},
        {"gid", "unsigned long as u32", 4, {2, 2, 5, 5, 5, 9, 9, 9}},
        {"speed", "short as i16", 2, {6, 6, 9, 9, 9, 13, 13, 13}},
        {"body_state", "short as i16", 2, {8, 8, 11, 11, 11, 15, 15, 15}},
        {"health_state", "short as i16", 2, {10, 10, 13, 13, 13, 17, 17, 17}},
        {"effect_state", "int as i32", 4, {12, 12, 15, 15, 15, 19, 19, 19}},
        {"job", "short as i16", 2, {16, 16, 19, 19, 19, 23, 23, 23}},
        {"head", "short as i16", 2, {18, 18, 21, 21, 21, 25, 25, 25}},
        {"weapon", "unsigned long as u32", 4, {20, 20, 23, 23, 23, 27, 27, 27}},
        {"accessory", "unsigned short as u16", 2, {24, 24, 27, 27, 27, 31, 31, 31}},
        {"shield", "unsigned long as u32", 4, {-1, -1, -1, -1, -1, -1, -1, 33}},
        {"accessory2", "unsigned short as u16", 2, {26, 26, 29, 29, 29, 33, 33, 37}},
        {"accessory3", "unsigned short as u16", 2, {28, 28, 31, 31, 31, 35, 35, 39}},
        {"headpalette", "unsigned short as u16", 2, {30, 30, 33, 33, 33, 37, 37, 41}},
        {"bodypalette", "unsigned short as u16", 2, {32, 32, 35, 35, 35, 39, 39, 43}},
        {"head_dir", "unsigned short as u16", 2, {34, 34, 37, 37, 37, 41, 41, 45}},
        {"robe", "unsigned short as u16", 2, {-1, -1, -1, 39, 39, 43, 43, 47}},
        {"guid", "unsigned long as u32", 4, {36, 36, 39, 41, 41, 45, 45, 49}},
        {"gemblem_ver", "short as i16", 2, {40, 40, 43, 45, 45, 49, 49, 53}},
        {"honor", "short as i16", 2, {42, 42, 45, 47, 47, 51, 51, 55}},
        {"virtue", "int as i32", 4, {44, 44, 47, 49, 49, 53, 53, 57}},
        {"is_pkmode_on", "bool as bool", 1, {48, 48, 51, 53, 53, 57, 57, 61}},
        {"sex", "unsigned char as u8", 1, {49, 49, 52, 54, 54, 58, 58, 62}},
        {"pos_dir", "unsigned char[] as u8[]", 3, {50, 50, 53, 55, 55, 59, 59, 63}},
        {"x_size", "unsigned char as u8", 1, {53, 53, 56, 58, 58, 62, 62, 66}},
        {"y_size", "unsigned char as u8", 1, {54, 54, 57, 59, 59, 63, 63, 67}},
        {"clevel", "short as i16", 2, {55, 55, 58, 60, 60, 64, 64, 68}},
        {"font", "short as i16", 2, {-1, 57, 60, 62, 62, 66, 66, 70}},
        {"max_hp", "unsigned long as u32", 4, {-1, -1, -1, -1, 64, 68, 68, 72}},
        {"hp", "unsigned long as u32", 4, {-1, -1, -1, -1, 68, 72, 72, 76}},
        {"is_boss", "bool as bool", 1, {-1, -1, -1, -1, 72, 76, 76, 80}},
        {"body", "short as i16", 2, {-1, -1, -1, -1, -1, -1, 77, 81}},
    }};

const LayoutCase kVanish{&PacketZcNotifyVanish::type_desc(),
                         {{0u, 4294967295u, 7}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"gid", "unsigned long as u32", 4, {2}},
                             {"atype", "unsigned char as u8", 1, {6}},
                         }};

TEST(UnitSpawn, EveryLayoutBandReadsItsSlices) {
  for (const LayoutCase* layout :
       {&kNewentry, &kNewentry2, &kNewentry3, &kNewentry4, &kNewentry5, &kNewentry7, &kVanish}) {
    testing::expect_layout(*layout);
  }
}

TEST(UnitSpawn, IdentityByPacketVersion) {
  const testing::IdentityCase cases[] = {
      {&PacketZcNotifyNewentry::type_desc(), 0, "0x7900", 53},
      {&PacketZcNotifyNewentry::type_desc(), kNewest, "0x7900", 53},
      {&PacketZcNotifyNewentry2::type_desc(), 20101124, "0xd901", 53},
      {&PacketZcNotifyNewentry3::type_desc(), 0, "0x2b02", 57},
      {&PacketZcNotifyNewentry4::type_desc(), kNewest, "0xed02", 59},
      {&PacketZcNotifyNewentry5::type_desc(), 0, "0xf807", 62},
      {&PacketZcNotifyNewentry5::type_desc(), 20101123, "0xf807", 62},
      {&PacketZcNotifyNewentry5::type_desc(), 20101124, "0x5808", 64},
      {&PacketZcNotifyNewentry5::type_desc(), kNewest, "0x5808", 64},
      {&PacketZcNotifyNewentry7::type_desc(), 0, "0x0f09", 57},
      {&PacketZcNotifyNewentry7::type_desc(), kNewest, "0x0f09", 83},
      {&PacketZcNotifyVanish::type_desc(), 0, "0x8000", 7},
      {&PacketZcNotifyVanish::type_desc(), 20120221, "0x8000", 7},
      {&PacketZcNotifyVanish::type_desc(), kNewest, "0x8000", 7},
  };
  testing::expect_identity(cases);
  EXPECT_EQ(PacketZcNotifyNewentry5(20101123).packet_id, 0x07f8);
  EXPECT_EQ(PacketZcNotifyNewentry5(20101124).packet_id, 0x0858);
  EXPECT_EQ(PacketZcNotifyNewentry5(20101124).packet_id_raw,
            (std::array<std::uint8_t, 2>{0x58, 0x08}));
  EXPECT_EQ(PacketZcNotifyNewentry7::base_len_for(20120220), 64u);
  EXPECT_EQ(PacketZcNotifyNewentry7::base_len_for(20120221), 73u);
}

TEST(UnitSpawn, Newentry7WritesTheFieldsOfTheVersion) {
  PacketZcNotifyNewentry7 entry;
  entry.aid = 0x0A0B0C0D;
  entry.gid = 0x01020304;
  entry.robe = 0x1234;
  entry.raw_mut().assign(100, 0xAA);
  struct Case {
    PacketVer pv;
    std::size_t length;
  };
  for (const Case c :
       {Case{0, 57}, Case{20080101, 57}, Case{20080102, 59}, Case{20091102, 59}, Case{20091103, 62},
        Case{20101123, 62}, Case{20101124, 64}, Case{20120220, 64}, Case{20120221, 73},
        Case{20131222, 73}, Case{20131223, 77}, Case{20150512, 77}, Case{20150513, 79},
        Case{20181120, 79}, Case{20181121, 83}, Case{kNewest, 83}}) {
    entry.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(entry.raw().size(), c.length) << c.pv;
  }
  entry.fill_raw();
  EXPECT_EQ(entry.raw().size(), 83u);

  // A field the version leaves out still has its bytes rebuilt.
  entry.robe_raw = {};
  entry.fill_raw_with_packetver(20080101);
  EXPECT_EQ(entry.robe_raw, (std::array<std::uint8_t, 2>{0x34, 0x12}));
  EXPECT_EQ(Bytes(entry.raw().begin() + 2, entry.raw().begin() + 6), bytes_of({4, 3, 2, 1}));
  entry.fill_raw_with_packetver(20131223);
  EXPECT_EQ(Bytes(entry.raw().begin() + 5, entry.raw().begin() + 13),
            bytes_of({0x0D, 0x0C, 0x0B, 0x0A, 4, 3, 2, 1}));
}

TEST(UnitSpawn, WritingKeepsTheStoredIdAndLength) {
  PacketZcNotifyNewentry5 entry(20101124);
  entry.packet_length = 64;
  entry.fill_raw_with_packetver(20101123);
  ASSERT_EQ(entry.raw().size(), 62u);
  EXPECT_EQ(Bytes(entry.raw().begin(), entry.raw().begin() + 4), bytes_of({0x58, 0x08, 64, 0}));
  entry.fill_raw_with_packetver(20101124);
  EXPECT_EQ(entry.raw().size(), 64u);
  entry.fill_raw();
  EXPECT_EQ(entry.raw().size(), 64u);

  // Values written as they stand.
  PacketZcNotifyNewentry first;
  first.speed = -1;
  first.gid = 258;
  first.is_pkmode_on = true;
  first.pos_dir = {0x12, 0x34, 0x56};
  first.fill_raw();
  const Bytes written = first.raw();
  ASSERT_EQ(written.size(), 53u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 8),
            bytes_of({0x79, 0, 2, 1, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(written[44], 1);
  EXPECT_EQ(Bytes(written.begin() + 46, written.begin() + 49), bytes_of({0x12, 0x34, 0x56}));
  // The single-layout types ignore the version.
  for (PacketVer pv : {0u, 20101124u, kNewest}) {
    first.fill_raw_with_packetver(pv);
    EXPECT_EQ(first.raw(), written) << pv;
  }
  PacketZcNotifyNewentry4 fourth;
  fourth.font = 3;
  fourth.fill_raw();
  const Bytes fourth_bytes = fourth.raw();
  EXPECT_EQ(fourth_bytes.size(), 59u);
  fourth.fill_raw_with_packetver(0);
  EXPECT_EQ(fourth.raw(), fourth_bytes);

  // A record read from JSON without a length writes 0 there.
  auto from_text = read_json<PacketZcNotifyNewentry7>(R"({"pos_dir": {"x": 1, "y": 2, "dir": 3}})");
  ASSERT_TRUE(from_text) << from_text.error();
  from_text->fill_raw_with_packetver(20091103);
  EXPECT_EQ(Bytes(from_text->raw().begin(), from_text->raw().begin() + 4),
            bytes_of({0x0F, 0x09, 0, 0}));
}

TEST(UnitSpawn, ReadThenWriteGivesTheBytesReadWithBooleansOfZeroOrOne) {
  Bytes wire(73);
  for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(k * 3 + 5);
  wire[53] = 1;  // is_pkmode_on
  wire[72] = 0;  // is_boss
  auto entry = PacketZcNotifyNewentry7::from(wire, 20120221);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->is_pkmode_on);
  entry->fill_raw_with_packetver(20120221);
  EXPECT_EQ(entry->raw(), wire);

  // A boolean byte 2 reads false, keeps its byte until written, then 0.
  wire[72] = 2;
  entry = PacketZcNotifyNewentry7::from(wire, 20120221);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->is_boss);
  EXPECT_EQ(entry->is_boss_raw[0], 2);
  entry->fill_raw_with_packetver(20120221);
  EXPECT_EQ(entry->is_boss_raw[0], 0);
  EXPECT_EQ(entry->raw()[72], 0);
}

// A first-version spawn message with a value in most fields.
Bytes newentry_bytes() {
  return FixtureWriter()
      .u16(0x0079)
      .u32(110000123)
      .i16(150)
      .i16(0)
      .i16(0)
      .i16(-1)
      .i16(1002)
      .i16(5)
      .i16(1201)
      .i16(0)
      .i16(2101)
      .i16(0)
      .i16(0)
      .i16(3)
      .i16(0)
      .i16(-1)
      .zeros(10)
      .u8(1)
      .u8(1)
      .bytes({1, 2, 3})
      .u8(5)
      .u8(10)
      .i16(99)
      .take();
}

TEST(UnitSpawn, TextFormsOfTheFirstVersion) {
  const auto entry = PacketZcNotifyNewentry::from(newentry_bytes());
  ASSERT_TRUE(entry);
  EXPECT_EQ(display_text(*entry),
            "PacketZcNotifyNewentry\n"
            " packet_id(short as i16)[0, 2]: 0X7900,\n"
            " gid(unsigned long as u32)[2, 6]: 110000123,\n"
            " speed(short as i16)[6, 8]: 150,\n"
            " body_state(short as i16)[8, 10]: 0,\n"
            " health_state(short as i16)[10, 12]: 0,\n"
            " effect_state(short as i16)[12, 14]: -1,\n"
            " job(short as i16)[14, 16]: 1002,\n"
            " head(short as i16)[16, 18]: 5,\n"
            " weapon(short as i16)[18, 20]: 1201,\n"
            " accessory(short as i16)[20, 22]: 0,\n"
            " shield(short as i16)[22, 24]: 2101,\n"
            " accessory2(short as i16)[24, 26]: 0,\n"
            " accessory3(short as i16)[26, 28]: 0,\n"
            " headpalette(short as i16)[28, 30]: 3,\n"
            " bodypalette(short as i16)[30, 32]: 0,\n"
            " head_dir(short as i16)[32, 34]: -1,\n"
            " guid(unsigned long as u32)[34, 38]: 0,\n"
            " gemblem_ver(short as i16)[38, 40]: 0,\n"
            " honor(short as i16)[40, 42]: 0,\n"
            " virtue(short as i16)[42, 44]: 0,\n"
            " is_pkmode_on(bool as bool)[44, 45]: true,\n"
            " sex(unsigned char as u8)[45, 46]: 1,\n"
            " pos_dir(unsigned char[] as u8[])[46, 49]: [123],\n"
            " x_size(unsigned char as u8)[49, 50]: 5,\n"
            " y_size(unsigned char as u8)[50, 51]: 10,\n"
            " clevel(short as i16)[51, 53]: 99");
  const std::string debug = debug_text(*entry);
  EXPECT_TRUE(
      debug.starts_with("PacketZcNotifyNewentry { packet_id[0, 2]: \"[79, 00]\", "
                        "gid[2, 6]: \"[FB, 77, 8E, 06]\", speed[6, 8]: \"[96, 00]\", "))
      << debug;
  EXPECT_NE(debug.find(", head_dir[32, 34]: \"[FF, FF]\", "), std::string::npos);
  EXPECT_NE(debug.find(", is_pkmode_on[44, 45]: \"[01]\", "), std::string::npos);
  EXPECT_NE(debug.find(", pos_dir[46, 49]: \"[01, 02, 03]\", "), std::string::npos);
  EXPECT_NE(debug.find(", y_size[50, 51]: \"[0A]\", "), std::string::npos);
  EXPECT_TRUE(debug.ends_with(", clevel[51, 53]: \"[63, 00]\" }")) << debug;
  EXPECT_EQ(testing::line_count(debug), 1u);
  const std::string pretty = pretty_debug_text(*entry);
  EXPECT_TRUE(pretty.starts_with("PacketZcNotifyNewentry {\n    packet_id[0, 2]: \"[79, 00]\",\n"));
  EXPECT_TRUE(pretty.ends_with("\n    clevel[51, 53]: \"[63, 00]\",\n}")) << pretty;
  EXPECT_EQ(testing::line_count(pretty), 28u);
}

TEST(UnitSpawn, TextFormsUseTheNewestLayoutsRangesAtEveryVersion) {
  // The 62-byte layout has no robe and guid at 39; the labels stay the newest.
  Bytes wire(62, 0);
  wire[0] = 0xF8;
  wire[1] = 0x07;
  wire[39] = 7;
  const auto fifth = PacketZcNotifyNewentry5::from(wire, 20101123);
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->guid, 7u);
  const std::string text = display_text(*fifth);
  EXPECT_NE(
      text.find(
          "\n robe(unsigned short as u16)[39, 41]: 0,\n guid(unsigned long as u32)[41, 45]: 7,\n"),
      std::string::npos)
      << text;
  EXPECT_TRUE(
      text.starts_with("PacketZcNotifyNewentry5\n packet_id(short as i16)[0, 2]: 0XF807,\n"));
  EXPECT_NE(
      debug_text(*fifth).find(", robe[39, 41]: \"[00, 00]\", guid[41, 45]: \"[07, 00, 00, 00]\", "),
      std::string::npos);

  // 0xFFFF prints by the field's signedness; the debug form shows the bytes.
  Bytes seventh_wire(57, 0);
  seventh_wire[34] = 0xFF;  // head_dir in the first band
  seventh_wire[35] = 0xFF;
  const auto seventh = PacketZcNotifyNewentry7::from(seventh_wire, 20080101);
  ASSERT_TRUE(seventh);
  const std::string seventh_text = display_text(*seventh);
  EXPECT_EQ(testing::line_count(seventh_text), 36u);
  EXPECT_NE(seventh_text.find("\n head_dir(unsigned short as u16)[45, 47]: 65535,\n"),
            std::string::npos);
  EXPECT_NE(seventh_text.find("\n gid(unsigned long as u32)[9, 13]: 0,\n"), std::string::npos);
  EXPECT_TRUE(seventh_text.ends_with("\n body(short as i16)[81, 83]: 0"));
  EXPECT_NE(debug_text(*seventh).find(", head_dir[45, 47]: \"[FF, FF]\", "), std::string::npos);
  EXPECT_NE(debug_text(*seventh).find(", is_boss[80, 81]: \"[00]\", "), std::string::npos);
}

TEST(UnitSpawn, DebugFormShowsRawBytesAndTheTextFormValues) {
  // A boolean byte 2 prints false but keeps its byte in the debug form.
  Bytes wire = newentry_bytes();
  wire[44] = 2;
  wire[46] = 0;
  wire[47] = 0;
  wire[48] = 10;
  const auto entry = PacketZcNotifyNewentry::from(wire);
  ASSERT_TRUE(entry);
  EXPECT_NE(display_text(*entry).find(" is_pkmode_on(bool as bool)[44, 45]: false,\n"),
            std::string::npos);
  EXPECT_NE(display_text(*entry).find(" pos_dir(unsigned char[] as u8[])[46, 49]: [0010],\n"),
            std::string::npos);
  EXPECT_NE(debug_text(*entry).find("is_pkmode_on[44, 45]: \"[02]\""), std::string::npos);
  EXPECT_NE(debug_text(*entry).find("pos_dir[46, 49]: \"[00, 00, 0A]\""), std::string::npos);

  // A record from JSON shows its values but no bytes until it is written.
  auto from_text = read_json<PacketZcNotifyNewentry>(
      R"({"gid": 9, "clevel": 99, "pos_dir": {"x": 4, "y": 16, "dir": 2}})");
  ASSERT_TRUE(from_text) << from_text.error();
  EXPECT_TRUE(from_text->raw().empty());
  EXPECT_NE(display_text(*from_text).find(" gid(unsigned long as u32)[2, 6]: 9,\n"),
            std::string::npos);
  EXPECT_NE(display_text(*from_text).find(" pos_dir(unsigned char[] as u8[])[46, 49]: [112],\n"),
            std::string::npos);
  std::string debug = debug_text(*from_text);
  EXPECT_TRUE(
      debug.starts_with("PacketZcNotifyNewentry { packet_id[0, 2]: \"[79, 00]\", "
                        "gid[2, 6]: \"[00, 00, 00, 00]\", "));
  EXPECT_TRUE(
      debug.ends_with("pos_dir[46, 49]: \"[00, 00, 00]\", x_size[49, 50]: \"[00]\", "
                      "y_size[50, 51]: \"[00]\", clevel[51, 53]: \"[00, 00]\" }"));
  from_text->fill_raw();
  debug = debug_text(*from_text);
  EXPECT_NE(debug.find("gid[2, 6]: \"[09, 00, 00, 00]\""), std::string::npos);
  EXPECT_NE(debug.find("pos_dir[46, 49]: \"[01, 01, 02]\""), std::string::npos);
  EXPECT_TRUE(debug.ends_with("clevel[51, 53]: \"[63, 00]\" }"));
}

TEST(UnitSpawnJson, WritesEveryFieldOnItsLine) {
  auto entry = PacketZcNotifyNewentry::from(newentry_bytes());
  ASSERT_TRUE(entry);
  const std::string json =
      "{\n"
      "\"packet_id\": \"0x7900\",\n"
      "\"gid\": 110000123,\n"
      "\"speed\": 150,\n"
      "\"body_state\": 0,\n"
      "\"health_state\": 0,\n"
      "\"effect_state\": -1,\n"
      "\"job\": 1002,\n"
      "\"head\": 5,\n"
      "\"weapon\": 1201,\n"
      "\"accessory\": 0,\n"
      "\"shield\": 2101,\n"
      "\"accessory2\": 0,\n"
      "\"accessory3\": 0,\n"
      "\"headpalette\": 3,\n"
      "\"bodypalette\": 0,\n"
      "\"head_dir\": -1,\n"
      "\"guid\": 0,\n"
      "\"gemblem_ver\": 0,\n"
      "\"honor\": 0,\n"
      "\"virtue\": 0,\n"
      "\"is_pkmode_on\": true,\n"
      "\"sex\": 1,\n"
      "\"pos_dir\": {\"x\": 4, \"y\": 32, \"dir\": 3},\n"
      "\"x_size\": 5,\n"
      "\"y_size\": 10,\n"
      "\"clevel\": 99\n"
      "}";
  EXPECT_EQ(entry->to_json(0), json);
  // The id text is the type's, whatever the record holds.
  entry->packet_id = 0x1234;
  EXPECT_EQ(entry->to_json(kNewest), json);

  PacketZcNotifyNewentry5 fifth;
  EXPECT_TRUE(fifth.to_json(20101123).starts_with(
      "{\n\"packet_id\": \"0xf807\",\n\"packet_length\": 0,\n"));
  EXPECT_TRUE(fifth.to_json(20101124).starts_with("{\n\"packet_id\": \"0x5808\",\n"));
  EXPECT_EQ(testing::line_count(fifth.to_json(0)), 31u);
  PacketZcNotifyNewentry7 seventh;
  seventh.pos_dir = {0xFF, 0xFF, 0xFF};
  seventh.gid = 4294967295u;
  const std::string seventh_json = seventh.to_json(0);
  EXPECT_EQ(testing::line_count(seventh_json), 37u);
  EXPECT_NE(seventh_json.find("\n\"gid\": 4294967295,\n"), std::string::npos);
  EXPECT_NE(seventh_json.find("\n\"pos_dir\": {\"x\": 1023, \"y\": 1023, \"dir\": 15},\n"),
            std::string::npos);
  EXPECT_TRUE(seventh_json.ends_with("\n\"is_boss\": false,\n\"body\": 0\n}"));
}

TEST(UnitSpawnJson, ReadingBackGivesTheSameValues) {
  Bytes wire(83);
  for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(0xC7 * k + 3);
  wire[0] = 0x0F;  // the id, which the JSON form does not carry
  wire[1] = 0x09;
  wire[61] = 1;  // is_pkmode_on
  wire[80] = 0;  // is_boss
  const auto seventh = PacketZcNotifyNewentry7::from(wire, kNewest);
  ASSERT_TRUE(seventh);
  const auto back = read_json<PacketZcNotifyNewentry7>(seventh->to_json(0), 20080101);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->to_json(0), seventh->to_json(0));
  EXPECT_EQ(back->pos_dir, seventh->pos_dir);
  EXPECT_EQ(back->packet_id, 0x090f);
  EXPECT_EQ(back->gid_raw, (std::array<std::uint8_t, 4>{}));
  EXPECT_TRUE(back->raw().empty());
  auto written = *back;
  written.fill_raw_with_packetver(kNewest);
  EXPECT_EQ(written.raw(), wire);

  // Each version of the fifth takes the id of the version given.
  for (const auto& [pv, id] : {std::pair{20101123u, 0x07f8}, std::pair{20101124u, 0x0858}}) {
    const auto fifth = read_json<PacketZcNotifyNewentry5>(
        R"({"packet_id": "0x7900", "robe": 65535, "pos_dir": {"x": 0, "y": 0, "dir": 0}})", pv);
    ASSERT_TRUE(fifth) << fifth.error();
    EXPECT_EQ(fifth->packet_id, id);
    EXPECT_EQ(fifth->packet_id_raw[0], static_cast<std::uint8_t>(id));
    EXPECT_EQ(fifth->robe, 65535);
  }
}

// A first-version document with `members` in front of a valid position.
std::string newentry_doc(std::string_view members) {
  return "{" + std::string(members) + R"("pos_dir": {"x": 4, "y": 16, "dir": 2}})";
}

TEST(UnitSpawnJson, NumbersFollowTheReadingRule) {
  struct Good {
    std::string_view members;
    std::uint32_t gid;
  };
  for (const Good c :
       {Good{R"("gid": "+7", )", 7}, Good{R"("gid": "007", )", 7},
        Good{R"("gid": 4294967295, )", 4294967295u}, Good{R"("gid": 5, "gid": 6, )", 5},
        Good{R"("gid": null, "gid": 7, )", 0}, Good{R"("GID": 7, )", 0}, Good{"", 0}}) {
    const auto entry = read_json<PacketZcNotifyNewentry>(newentry_doc(c.members));
    ASSERT_TRUE(entry) << c.members << entry.error();
    EXPECT_EQ(entry->gid, c.gid) << c.members;
  }
  struct Bad {
    std::string_view members;
    std::string_view error;
  };
  for (const Bad c : {
           Bad{R"("gid": "-0", )", "Invalid value -0 for gid"},
           Bad{R"("gid": -1, )", "Invalid value -1 for gid"},
           Bad{R"("gid": " 7", )", "Invalid value  7 for gid"},
           Bad{R"("gid": "7 ", )", "Invalid value 7  for gid"},
           Bad{R"("gid": 7.0, )", "Invalid value 7.0 for gid"},
           Bad{R"("gid": 4294967296, )", "Invalid value 4294967296 for gid"},
           Bad{R"("gid": "", )", "Invalid value  for gid"},
           Bad{R"("speed": 32768, )", "Invalid value 32768 for speed"},
           Bad{R"("is_pkmode_on": "True", )", "Invalid value True for is_pkmode_on"},
           Bad{R"("is_pkmode_on": 1, )", "Invalid value 1 for is_pkmode_on"},
           Bad{R"("is_pkmode_on": "", )", "Invalid value  for is_pkmode_on"},
           // The first bad key in field order is the one reported.
           Bad{R"("sex": 256, "gid": "x", )", "Invalid value x for gid"},
           Bad{R"("weapon": 2147483647, )", "Invalid value 2147483647 for weapon"},
       }) {
    const auto entry = read_json<PacketZcNotifyNewentry>(newentry_doc(c.members));
    ASSERT_FALSE(entry) << c.members;
    EXPECT_EQ(entry.error(), c.error);
  }
  const auto low =
      read_json<PacketZcNotifyNewentry>(newentry_doc(R"("speed": -32768, "is_pkmode_on": true, )"));
  ASSERT_TRUE(low);
  EXPECT_EQ(low->speed, -32768);
  EXPECT_TRUE(low->is_pkmode_on);

  // Signedness by type: weapon and the headgear words.
  const auto second = read_json<PacketZcNotifyNewentry2>(
      newentry_doc(R"("weapon": -1, "accessory": -1, "shield": "not a number", )"));
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->weapon, -1);
  EXPECT_EQ(read_json<PacketZcNotifyNewentry5>(newentry_doc(R"("weapon": 2147483647, )"))->weapon,
            2147483647);
  EXPECT_EQ(read_json<PacketZcNotifyNewentry7>(newentry_doc(R"("weapon": 2147483647, )"))->weapon,
            2147483647u);
  for (std::string_view key : {"weapon", "accessory", "shield", "accessory2", "accessory3",
                               "headpalette", "bodypalette", "head_dir", "robe"}) {
    const auto seventh =
        read_json<PacketZcNotifyNewentry7>(newentry_doc("\"" + std::string(key) + "\": -1, "));
    ASSERT_FALSE(seventh) << key;
    EXPECT_EQ(seventh.error(), "Invalid value -1 for " + std::string(key));
  }
}

TEST(UnitSpawnJson, PackedPositionIsMaskedAndRequired) {
  struct Good {
    std::string_view pos;
    std::array<std::uint8_t, 3> bytes;
  };
  for (const Good c : {Good{R"({"x": 1023, "y": 1023, "dir": 15})", {0xFF, 0xFF, 0xFF}},
                       Good{R"({"x": 4, "y": 16, "dir": 2})", {0x01, 0x01, 0x02}},
                       Good{R"({"x": 100, "y": 200, "dir": 3})", {0x19, 0x0C, 0x83}},
                       Good{R"({"x": 1024, "y": 0, "dir": 0})", {0, 0, 0}},
                       Good{R"({"x": 0, "y": 1024, "dir": 0})", {0, 0, 0}},
                       Good{R"({"x": 0, "y": 0, "dir": 16})", {0, 0, 0}},
                       Good{R"({"x": "+5", "y": 0, "dir": 0})", {0x01, 0x40, 0}}}) {
    const auto entry =
        read_json<PacketZcNotifyNewentry>(R"({"pos_dir": )" + std::string(c.pos) + "}");
    ASSERT_TRUE(entry) << c.pos << entry.error();
    EXPECT_EQ(entry->pos_dir, c.bytes) << c.pos;
  }
  struct Bad {
    std::string_view doc;
    std::string_view error;
  };
  for (const Bad c : {
           Bad{R"({"pos_dir": {"x": -1, "y": 0, "dir": 0}})", "Invalid value x for pos_dir"},
           Bad{R"({"pos_dir": {"x": 65536, "y": 0, "dir": 0}})", "Invalid value x for pos_dir"},
           Bad{R"({"pos_dir": {"x": "", "y": 0, "dir": 0}})", "Invalid value x for pos_dir"},
           Bad{R"({"pos_dir": {"x": 0, "dir": 0}})", "Invalid value y for pos_dir"},
           Bad{R"({"pos_dir": {"x": 0, "y": 0, "dir": null}})", "Invalid value dir for pos_dir"},
           Bad{"{}", "Invalid value x for pos_dir"},
           Bad{R"({"packet_id": "0x7900"})", "Invalid value x for pos_dir"},
           // Keys before the position are read first.
           Bad{R"({"sex": "m"})", "Invalid value m for sex"},
       }) {
    const auto entry = read_json<PacketZcNotifyNewentry3>(c.doc);
    ASSERT_FALSE(entry) << c.doc;
    EXPECT_EQ(entry.error(), c.error);
  }
}

TEST(UnitSpawnVanish, ReadsWritesAndPrintsItsThreeFields) {
  const Bytes wire = bytes_of({0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x01});
  auto vanish = PacketZcNotifyVanish::from(wire);
  ASSERT_TRUE(vanish);
  EXPECT_EQ(vanish->packet_id, 0x0080);
  EXPECT_EQ(vanish->gid, 67305985u);
  EXPECT_EQ(vanish->atype, 1);
  EXPECT_EQ(vanish->raw(), wire);
  vanish->fill_raw();
  EXPECT_EQ(vanish->raw(), wire);
  EXPECT_EQ(display_text(*vanish),
            "PacketZcNotifyVanish\n"
            " packet_id(short as i16)[0, 2]: 0X8000,\n"
            " gid(unsigned long as u32)[2, 6]: 67305985,\n"
            " atype(unsigned char as u8)[6, 7]: 1");
  EXPECT_EQ(
      debug_text(*vanish),
      "PacketZcNotifyVanish { packet_id[0, 2]: \"[80, 00]\", gid[2, 6]: \"[01, 02, 03, 04]\", "
      "atype[6, 7]: \"[01]\" }");
  EXPECT_EQ(pretty_debug_text(*vanish),
            "PacketZcNotifyVanish {\n"
            "    packet_id[0, 2]: \"[80, 00]\",\n"
            "    gid[2, 6]: \"[01, 02, 03, 04]\",\n"
            "    atype[6, 7]: \"[01]\",\n"
            "}");
  EXPECT_EQ(vanish->to_json(20120221),
            "{\n\"packet_id\": \"0x8000\",\n\"gid\": 67305985,\n\"atype\": 1\n}");

  // Another id and any reason are kept as they came.
  auto other = PacketZcNotifyVanish::from(bytes_of({0x34, 0x12, 0, 0, 0, 0, 200}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->atype, 200);
  EXPECT_TRUE(display_text(*other).starts_with(
      "PacketZcNotifyVanish\n packet_id(short as i16)[0, 2]: 0X3412,"));
  EXPECT_TRUE(other->to_json(0).starts_with("{\n\"packet_id\": \"0x8000\",\n"));
  EXPECT_TRUE(other->to_json(0).ends_with("\"atype\": 200\n}"));
}

TEST(UnitSpawnVanish, ReadsFromJson) {
  const auto empty = read_json<PacketZcNotifyVanish>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->gid, 0u);
  EXPECT_EQ(empty->atype, 0);
  EXPECT_TRUE(empty->raw().empty());
  EXPECT_EQ(debug_text(*empty),
            "PacketZcNotifyVanish { packet_id[0, 2]: \"[80, 00]\", "
            "gid[2, 6]: \"[00, 00, 00, 00]\", atype[6, 7]: \"[00]\" }");
  auto plus = read_json<PacketZcNotifyVanish>(R"({"gid": "+5", "atype": 255})");
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->gid, 5u);
  EXPECT_EQ(plus->atype, 255);
  plus->fill_raw();
  EXPECT_EQ(plus->raw(), bytes_of({0x80, 0, 5, 0, 0, 0, 255}));
  struct Bad {
    std::string_view doc;
    std::string_view error;
  };
  for (const Bad c : {Bad{R"({"gid": 4294967296})", "Invalid value 4294967296 for gid"},
                      Bad{R"({"atype": 256})", "Invalid value 256 for atype"},
                      Bad{R"({"atype": -1})", "Invalid value -1 for atype"},
                      Bad{R"({"atype": -1, "gid": "-"})", "Invalid value - for gid"}}) {
    const auto vanish = read_json<PacketZcNotifyVanish>(c.doc);
    ASSERT_FALSE(vanish) << c.doc;
    EXPECT_EQ(vanish.error(), c.error);
  }
  auto original = PacketZcNotifyVanish::from(bytes_of({0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x03}));
  const auto back = read_json<PacketZcNotifyVanish>(original->to_json(0));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gid, original->gid);
  EXPECT_EQ(back->atype, 3);
}

// A diagnostic print must never end the program: with standard output closed,
// or on a full device, the print operations return and change nothing.
TEST(UnitSpawnPrinting, AFailedWriteIsIgnored) {
  auto vanish = PacketZcNotifyVanish::from(bytes_of({0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x01}));
  ASSERT_TRUE(vanish);
  const PacketZcNotifyVanish before = *vanish;
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  for (const bool full_device : {false, true}) {
    if (full_device) {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0) continue;
      dup2(full, STDOUT_FILENO);
      close(full);
    } else {
      close(STDOUT_FILENO);
    }
    vanish->display();
    vanish->debug();
    vanish->pretty_debug();
    std::fflush(stdout);
    clearerr(stdout);
    dup2(saved, STDOUT_FILENO);
  }
  close(saved);
  EXPECT_EQ(vanish->raw(), before.raw());
  EXPECT_EQ(vanish->gid_raw, before.gid_raw);
  EXPECT_EQ(vanish->to_json(0), before.to_json(0));
}

}  // namespace
}  // namespace kelvanor::packets::unit_spawn_test
