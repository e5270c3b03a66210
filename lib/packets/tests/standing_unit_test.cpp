// The standing unit messages: every layout band against its table (a second
// table, written apart from the declarations), identity, writing, the display
// and debug forms, the JSON form and reading back from JSON.

#include <kelvanor/packets/messages/standing_unit.hpp>

#include <algorithm>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::standing_unit_test {
namespace {

using testing::bool_at;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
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
const LayoutCase kStandentry =
    testing::single_band_layout(PacketZcNotifyStandentry::type_desc(), 55,
                                {u8_at("objecttype", 2),
                                 u32_at("gid", 3),
                                 i16_at("speed", 7),
                                 i16_at("body_state", 9),
                                 i16_at("health_state", 11),
                                 i16_at("effect_state", 13),
                                 i16_at("job", 15),
                                 i16_at("head", 17),
                                 i16_at("weapon", 19),
                                 i16_at("accessory", 21),
                                 i16_at("shield", 23),
                                 i16_at("accessory2", 25),
                                 i16_at("accessory3", 27),
                                 i16_at("headpalette", 29),
                                 i16_at("bodypalette", 31),
                                 i16_at("head_dir", 33),
                                 u32_at("guid", 35),
                                 i16_at("gemblem_ver", 39),
                                 i16_at("honor", 41),
                                 i16_at("virtue", 43),
                                 bool_at("is_pkmode_on", 45),
                                 u8_at("sex", 46),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {47}},
                                 u8_at("x_size", 50),
                                 u8_at("y_size", 51),
                                 u8_at("state", 52),
                                 i16_at("clevel", 53)});

const LayoutCase kStandentryNpc =
    testing::single_band_layout(PacketZcNotifyStandentryNpc::type_desc(), 42,
                                {u8_at("objecttype", 2),
                                 u32_at("gid", 3),
                                 i16_at("speed", 7),
                                 i16_at("body_state", 9),
                                 i16_at("health_state", 11),
                                 i16_at("effect_state", 13),
                                 i16_at("head", 15),
                                 i16_at("weapon", 17),
                                 i16_at("accessory", 19),
                                 i16_at("job", 21),
                                 i16_at("shield", 23),
                                 i16_at("accessory2", 25),
                                 i16_at("accessory3", 27),
                                 i16_at("headpalette", 29),
                                 i16_at("bodypalette", 31),
                                 i16_at("head_dir", 33),
                                 bool_at("is_pkmode_on", 35),
                                 u8_at("sex", 36),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {37}},
                                 u8_at("x_size", 40),
                                 u8_at("y_size", 41)});

const LayoutCase kStandentry2 =
    testing::single_band_layout(PacketZcNotifyStandentry2::type_desc(), 54,
                                {u32_at("gid", 2),
                                 i16_at("speed", 6),
                                 i16_at("body_state", 8),
                                 i16_at("health_state", 10),
                                 i16_at("effect_state", 12),
                                 i16_at("job", 14),
                                 i16_at("head", 16),
                                 i32_at("weapon", 18),
                                 i16_at("accessory", 22),
                                 i16_at("accessory2", 24),
                                 i16_at("accessory3", 26),
                                 i16_at("headpalette", 28),
                                 i16_at("bodypalette", 30),
                                 i16_at("head_dir", 32),
                                 u32_at("guid", 34),
                                 i16_at("gemblem_ver", 38),
                                 i16_at("honor", 40),
                                 i16_at("virtue", 42),
                                 bool_at("is_pkmode_on", 44),
                                 u8_at("sex", 45),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {46}},
                                 u8_at("x_size", 49),
                                 u8_at("y_size", 50),
                                 u8_at("state", 51),
                                 i16_at("clevel", 52)});

const LayoutCase kStandentry3 =
    testing::single_band_layout(PacketZcNotifyStandentry3::type_desc(), 58,
                                {u32_at("gid", 2),
                                 i16_at("speed", 6),
                                 i16_at("body_state", 8),
                                 i16_at("health_state", 10),
                                 i32_at("effect_state", 12),
                                 i16_at("job", 16),
                                 i16_at("head", 18),
                                 i32_at("weapon", 20),
                                 i16_at("accessory", 24),
                                 i16_at("accessory2", 26),
                                 i16_at("accessory3", 28),
                                 i16_at("headpalette", 30),
                                 i16_at("bodypalette", 32),
                                 i16_at("head_dir", 34),
                                 u32_at("guid", 36),
                                 i16_at("gemblem_ver", 40),
                                 i16_at("honor", 42),
                                 i32_at("virtue", 44),
                                 bool_at("is_pkmode_on", 48),
                                 u8_at("sex", 49),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {50}},
                                 u8_at("x_size", 53),
                                 u8_at("y_size", 54),
                                 u8_at("state", 55),
                                 i16_at("clevel", 56)});

const LayoutCase kStandentry4 =
    testing::single_band_layout(PacketZcNotifyStandentry4::type_desc(), 60,
                                {u32_at("gid", 2),
                                 i16_at("speed", 6),
                                 i16_at("body_state", 8),
                                 i16_at("health_state", 10),
                                 i32_at("effect_state", 12),
                                 i16_at("job", 16),
                                 i16_at("head", 18),
                                 i32_at("weapon", 20),
                                 i16_at("accessory", 24),
                                 i16_at("accessory2", 26),
                                 i16_at("accessory3", 28),
                                 i16_at("headpalette", 30),
                                 i16_at("bodypalette", 32),
                                 i16_at("head_dir", 34),
                                 u32_at("guid", 36),
                                 i16_at("gemblem_ver", 40),
                                 i16_at("honor", 42),
                                 i32_at("virtue", 44),
                                 bool_at("is_pkmode_on", 48),
                                 u8_at("sex", 49),
                                 {"pos_dir", "unsigned char[] as u8[]", 3, {50}},
                                 u8_at("x_size", 53),
                                 u8_at("y_size", 54),
                                 u8_at("state", 55),
                                 i16_at("clevel", 56),
                                 i16_at("font", 58)});

const LayoutCase kStandentry5{&PacketZcNotifyStandentry5::type_desc(),
                              {
                                  {0u, 20101123u, 63},
                                  {20101124u, 4294967295u, 65},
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
                                  {"state", "unsigned char as u8", 1, {58, 60}},
                                  {"clevel", "short as i16", 2, {59, 61}},
                                  {"font", "short as i16", 2, {61, 63}},
                              }};

const LayoutCase kStandentry6 = testing::single_band_layout(
    PacketZcNotifyStandentry6::type_desc(), 108,
    {i16_at("packet_length", 2), u8_at("objecttype", 4),
     u32_at("aid", 5),           u32_at("gid", 9),
     i16_at("speed", 13),        i16_at("body_state", 15),
     i16_at("health_state", 17), i32_at("effect_state", 19),
     i16_at("job", 23),          i16_at("head", 25),
     u32_at("weapon", 27),       u16_at("accessory", 31),
     u32_at("shield", 33),       u16_at("accessory2", 37),
     u16_at("accessory3", 39),   u16_at("headpalette", 41),
     u16_at("bodypalette", 43),  u16_at("head_dir", 45),
     u16_at("robe", 47),         u32_at("guid", 49),
     i16_at("gemblem_ver", 53),  i16_at("honor", 55),
     i32_at("virtue", 57),       bool_at("is_pkmode_on", 61),
     u8_at("sex", 62),           {"pos_dir", "unsigned char[] as u8[]", 3, {63}},
     u8_at("x_size", 66),        u8_at("y_size", 67),
     u8_at("state", 68),         i16_at("clevel", 69),
     i16_at("font", 71),         u32_at("max_hp", 73),
     u32_at("hp", 77),           bool_at("is_boss", 81),
     i16_at("body", 82),         name_at("name", 84)});

const LayoutCase kStandentry7{
    &PacketZcNotifyStandentry7::type_desc(),
    {
        {0u, 20080101u, 58},
        {20080102u, 20091102u, 60},
        {20091103u, 20101123u, 63},
        {20101124u, 20120220u, 65},
        {20120221u, 20131222u, 74},
        {20131223u, 20150512u, 78},
        {20150513u, 20181120u, 80},
        {20181121u, 4294967295u, 84},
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
        {"state", "unsigned char as u8", 1, {55, 55, 58, 60, 60, 64, 64, 68}},
        {"clevel", "short as i16", 2, {56, 56, 59, 61, 61, 65, 65, 69}},
        {"font", "short as i16", 2, {-1, 58, 61, 63, 63, 67, 67, 71}},
        {"max_hp", "unsigned long as u32", 4, {-1, -1, -1, -1, 65, 69, 69, 73}},
        {"hp", "unsigned long as u32", 4, {-1, -1, -1, -1, 69, 73, 73, 77}},
        {"is_boss", "bool as bool", 1, {-1, -1, -1, -1, 73, 77, 77, 81}},
        {"body", "short as i16", 2, {-1, -1, -1, -1, -1, -1, 78, 82}},
    }};

TEST(StandingUnit, EveryLayoutBandReadsItsSlices) {
  for (const LayoutCase* layout : {&kStandentry, &kStandentryNpc, &kStandentry2, &kStandentry3,
                                   &kStandentry4, &kStandentry5, &kStandentry6, &kStandentry7}) {
    testing::expect_layout(*layout);
  }
}

TEST(StandingUnit, IdentityByPacketVersion) {
  const testing::IdentityCase cases[] = {
      {&PacketZcNotifyStandentry::type_desc(), 0, "0x7800", 55},
      {&PacketZcNotifyStandentry::type_desc(), kNewest, "0x7800", 55},
      {&PacketZcNotifyStandentryNpc::type_desc(), 0, "0x7c00", 42},
      {&PacketZcNotifyStandentry2::type_desc(), 20101124, "0xd801", 54},
      {&PacketZcNotifyStandentry3::type_desc(), kNewest, "0x2a02", 58},
      {&PacketZcNotifyStandentry4::type_desc(), 0, "0xee02", 60},
      {&PacketZcNotifyStandentry5::type_desc(), 0, "0xf907", 63},
      {&PacketZcNotifyStandentry5::type_desc(), 20101123, "0xf907", 63},
      {&PacketZcNotifyStandentry5::type_desc(), 20101124, "0x5708", 65},
      {&PacketZcNotifyStandentry5::type_desc(), kNewest, "0x5708", 65},
      {&PacketZcNotifyStandentry6::type_desc(), 0, "0xff09", 108},
      {&PacketZcNotifyStandentry6::type_desc(), kNewest, "0xff09", 108},
      {&PacketZcNotifyStandentry7::type_desc(), 0, "0x1509", 58},
      {&PacketZcNotifyStandentry7::type_desc(), 20120220, "0x1509", 65},
      {&PacketZcNotifyStandentry7::type_desc(), 20120221, "0x1509", 74},
      {&PacketZcNotifyStandentry7::type_desc(), kNewest, "0x1509", 84},
  };
  testing::expect_identity(cases);
  EXPECT_EQ(PacketZcNotifyStandentry7::base_len_for(20181120), 80u);
  EXPECT_EQ(PacketZcNotifyStandentry7::base_len_for(20181121), 84u);
  EXPECT_EQ(PacketZcNotifyStandentry5(20101123).packet_id, 0x07f9);
  EXPECT_EQ(PacketZcNotifyStandentry5(20101124).packet_id, 0x0857);
}

TEST(StandingUnit, WritingFollowsTheVersionAndKeepsWhatIsStored) {
  PacketZcNotifyStandentry7 seventh;
  seventh.aid = 0x01020304;
  seventh.gid = 0x0A0B0C0D;
  seventh.packet_length = 1000;
  seventh.objecttype = 6;
  seventh.robe = 0xBEEF;
  seventh.fill_raw();
  const Bytes newest = seventh.raw();
  ASSERT_EQ(newest.size(), 84u);
  seventh.fill_raw_with_packetver(20181121);
  EXPECT_EQ(seventh.raw(), newest);
  seventh.fill_raw_with_packetver(0);
  ASSERT_EQ(seventh.raw().size(), 58u);
  EXPECT_EQ(Bytes(seventh.raw().begin() + 2, seventh.raw().begin() + 6),
            bytes_of({0x0D, 0x0C, 0x0B, 0x0A}));
  // Fields the version leaves out still get their bytes rebuilt.
  EXPECT_EQ(seventh.robe_raw, (std::array<std::uint8_t, 2>{0xEF, 0xBE}));
  EXPECT_EQ(seventh.aid_raw, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
  seventh.fill_raw_with_packetver(20091103);
  ASSERT_EQ(seventh.raw().size(), 63u);
  EXPECT_EQ(Bytes(seventh.raw().begin() + 2, seventh.raw().begin() + 5), bytes_of({0xE8, 0x03, 6}));
  seventh.fill_raw_with_packetver(20131223);
  ASSERT_EQ(seventh.raw().size(), 78u);
  EXPECT_EQ(Bytes(seventh.raw().begin() + 5, seventh.raw().begin() + 9), bytes_of({4, 3, 2, 1}));

  // The stored id is written whatever the version, and stale raw bytes do not
  // matter.
  PacketZcNotifyStandentry5 fifth(20101124);
  fifth.gid_raw = {9, 9, 9, 9};
  fifth.raw_mut().assign(3, 7);
  fifth.fill_raw_with_packetver(20101123);
  ASSERT_EQ(fifth.raw().size(), 63u);
  EXPECT_EQ(Bytes(fifth.raw().begin(), fifth.raw().begin() + 2), bytes_of({0x57, 0x08}));
  EXPECT_EQ(fifth.gid_raw, (std::array<std::uint8_t, 4>{}));
  fifth.fill_raw();
  EXPECT_EQ(fifth.raw().size(), 65u);

  // Each name character is written as its low 8 bits, NULs included.
  PacketZcNotifyStandentry6 sixth;
  sixth.name_ = chars_of<24>(U"\u0141b\u00E9");
  sixth.fill_raw_with_packetver(20120221);
  ASSERT_EQ(sixth.raw().size(), 108u);
  Bytes name(24, 0);
  name[0] = 0x41;
  name[1] = 'b';
  name[2] = 0xE9;
  EXPECT_EQ(Bytes(sixth.raw().begin() + 84, sixth.raw().end()), name);

  // A flag byte 2 reads false and is written back as 0; other bytes come back.
  Bytes wire(55);
  for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(k + 2);
  wire[45] = 2;  // is_pkmode_on
  auto first = PacketZcNotifyStandentry::from(wire);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->is_pkmode_on);
  first->fill_raw_with_packetver(kNewest);
  wire[45] = 0;
  EXPECT_EQ(first->raw(), wire);
}

TEST(StandingUnit, DisplayTextOfTheShortForm) {
  PacketZcNotifyStandentryNpc npc;
  npc.objecttype = 6;
  npc.gid = 110;
  npc.speed = 200;
  npc.job = 45;
  npc.pos_dir = {3, 8, 2};
  npc.x_size = 5;
  npc.y_size = 5;
  EXPECT_EQ(display_text(npc),
            "PacketZcNotifyStandentryNpc\n"
            " packet_id(short as i16)[0, 2]: 0X7C00,\n"
            " objecttype(unsigned char as u8)[2, 3]: 6,\n"
            " gid(unsigned long as u32)[3, 7]: 110,\n"
            " speed(short as i16)[7, 9]: 200,\n"
            " body_state(short as i16)[9, 11]: 0,\n"
            " health_state(short as i16)[11, 13]: 0,\n"
            " effect_state(short as i16)[13, 15]: 0,\n"
            " head(short as i16)[15, 17]: 0,\n"
            " weapon(short as i16)[17, 19]: 0,\n"
            " accessory(short as i16)[19, 21]: 0,\n"
            " job(short as i16)[21, 23]: 45,\n"
            " shield(short as i16)[23, 25]: 0,\n"
            " accessory2(short as i16)[25, 27]: 0,\n"
            " accessory3(short as i16)[27, 29]: 0,\n"
            " headpalette(short as i16)[29, 31]: 0,\n"
            " bodypalette(short as i16)[31, 33]: 0,\n"
            " head_dir(short as i16)[33, 35]: 0,\n"
            " is_pkmode_on(bool as bool)[35, 36]: false,\n"
            " sex(unsigned char as u8)[36, 37]: 0,\n"
            " pos_dir(unsigned char[] as u8[])[37, 40]: [382],\n"
            " x_size(unsigned char as u8)[40, 41]: 5,\n"
            " y_size(unsigned char as u8)[41, 42]: 5");

  // The name prints its characters without the NULs, in UTF-8.
  PacketZcNotifyStandentry6 sixth;
  sixth.name_ = chars_of<24>(std::u32string_view(U"Ab\0c\u00E9", 5));
  EXPECT_TRUE(display_text(sixth).ends_with("\n name(char[] as char[])[84, 108]: Abc\xC3\xA9"));
}

TEST(StandingUnit, DebugFormOfTheSeventhVersion) {
  Bytes wire(84, 0);
  wire[0] = 0x15;
  wire[1] = 0x09;
  wire[2] = 0x54;
  wire[63] = 0x25;
  wire[64] = 0x86;
  wire[65] = 0x04;
  const auto seventh = PacketZcNotifyStandentry7::from(wire, 20181121);
  ASSERT_TRUE(seventh);
  EXPECT_EQ(debug_text(*seventh),
            "PacketZcNotifyStandentry7 { "
            "packet_id[0, 2]: \"[15, 09]\", "
            "packet_length[2, 4]: \"[54, 00]\", "
            "objecttype[4, 5]: \"[00]\", "
            "aid[5, 9]: \"[00, 00, 00, 00]\", "
            "gid[9, 13]: \"[00, 00, 00, 00]\", "
            "speed[13, 15]: \"[00, 00]\", "
            "body_state[15, 17]: \"[00, 00]\", "
            "health_state[17, 19]: \"[00, 00]\", "
            "effect_state[19, 23]: \"[00, 00, 00, 00]\", "
            "job[23, 25]: \"[00, 00]\", "
            "head[25, 27]: \"[00, 00]\", "
            "weapon[27, 31]: \"[00, 00, 00, 00]\", "
            "accessory[31, 33]: \"[00, 00]\", "
            "shield[33, 37]: \"[00, 00, 00, 00]\", "
            "accessory2[37, 39]: \"[00, 00]\", "
            "accessory3[39, 41]: \"[00, 00]\", "
            "headpalette[41, 43]: \"[00, 00]\", "
            "bodypalette[43, 45]: \"[00, 00]\", "
            "head_dir[45, 47]: \"[00, 00]\", "
            "robe[47, 49]: \"[00, 00]\", "
            "guid[49, 53]: \"[00, 00, 00, 00]\", "
            "gemblem_ver[53, 55]: \"[00, 00]\", "
            "honor[55, 57]: \"[00, 00]\", "
            "virtue[57, 61]: \"[00, 00, 00, 00]\", "
            "is_pkmode_on[61, 62]: \"[00]\", "
            "sex[62, 63]: \"[00]\", "
            "pos_dir[63, 66]: \"[25, 86, 04]\", "
            "x_size[66, 67]: \"[00]\", "
            "y_size[67, 68]: \"[00]\", "
            "state[68, 69]: \"[00]\", "
            "clevel[69, 71]: \"[00, 00]\", "
            "font[71, 73]: \"[00, 00]\", "
            "max_hp[73, 77]: \"[00, 00, 00, 00]\", "
            "hp[77, 81]: \"[00, 00, 00, 00]\", "
            "is_boss[81, 82]: \"[00]\", "
            "body[82, 84]: \"[00, 00]\" }");
  const std::string pretty = pretty_debug_text(*seventh);
  EXPECT_EQ(std::count(pretty.begin(), pretty.end(), '\n'), 37);
  EXPECT_TRUE(
      pretty.starts_with("PacketZcNotifyStandentry7 {\n    packet_id[0, 2]: \"[15, 09]\",\n"));
  EXPECT_TRUE(pretty.ends_with("\n    body[82, 84]: \"[00, 00]\",\n}"));
}

TEST(StandingUnit, OldVersionsPrintWithTheNewestRanges) {
  Bytes wire(63, 0);
  wire[61] = 0x2A;  // font in the 63-byte layout
  const auto seventh = PacketZcNotifyStandentry7::from(wire, 20091103);
  ASSERT_TRUE(seventh);
  // The name line and 36 field lines.
  const std::string text = display_text(*seventh);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
  EXPECT_NE(text.find("\n font(short as i16)[71, 73]: 42,\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n aid(unsigned long as u32)[5, 9]: 0,\n"), std::string::npos);
  EXPECT_NE(text.find("\n is_boss(bool as bool)[81, 82]: false,\n"), std::string::npos);

  Bytes fifth_wire(63, 0);
  fifth_wire[0] = 0xF9;
  fifth_wire[1] = 0x07;
  const auto fifth = PacketZcNotifyStandentry5::from(fifth_wire, 20101123);
  ASSERT_TRUE(fifth);
  const std::string debug = debug_text(*fifth);
  EXPECT_TRUE(debug.starts_with("PacketZcNotifyStandentry5 { packet_id[0, 2]: \"[F9, 07]\", "));
  EXPECT_NE(debug.find(", robe[39, 41]: \"[00, 00]\", guid[41, 45]: \"[00, 00, 00, 00]\", "),
            std::string::npos);
  EXPECT_TRUE(debug.ends_with(", font[63, 65]: \"[00, 00]\" }"));
}

TEST(StandingUnitJson, WritesEveryMemberWithTheNameEscaped) {
  PacketZcNotifyStandentry7 seventh;
  seventh.packet_length = 84;
  seventh.objecttype = 5;
  seventh.aid = 700;
  seventh.gid = 700;
  seventh.speed = 200;
  seventh.job = 120;
  seventh.honor = -5;
  seventh.pos_dir = {0x25, 0x8B, 0x44};
  seventh.clevel = 12;
  seventh.max_hp = 500;
  seventh.hp = 480;
  EXPECT_EQ(seventh.to_json(0),
            "{\n"
            "\"packet_id\": \"0x1509\",\n"
            "\"packet_length\": 84,\n"
            "\"objecttype\": 5,\n"
            "\"aid\": 700,\n"
            "\"gid\": 700,\n"
            "\"speed\": 200,\n"
            "\"body_state\": 0,\n"
            "\"health_state\": 0,\n"
            "\"effect_state\": 0,\n"
            "\"job\": 120,\n"
            "\"head\": 0,\n"
            "\"weapon\": 0,\n"
            "\"accessory\": 0,\n"
            "\"shield\": 0,\n"
            "\"accessory2\": 0,\n"
            "\"accessory3\": 0,\n"
            "\"headpalette\": 0,\n"
            "\"bodypalette\": 0,\n"
            "\"head_dir\": 0,\n"
            "\"robe\": 0,\n"
            "\"guid\": 0,\n"
            "\"gemblem_ver\": 0,\n"
            "\"honor\": -5,\n"
            "\"virtue\": 0,\n"
            "\"is_pkmode_on\": false,\n"
            "\"sex\": 0,\n"
            "\"pos_dir\": {\"x\": 150, \"y\": 180, \"dir\": 4},\n"
            "\"x_size\": 0,\n"
            "\"y_size\": 0,\n"
            "\"state\": 0,\n"
            "\"clevel\": 12,\n"
            "\"font\": 0,\n"
            "\"max_hp\": 500,\n"
            "\"hp\": 480,\n"
            "\"is_boss\": false,\n"
            "\"body\": 0\n"
            "}");

  // The name is escaped where a raw NUL, quote or backslash would break the
  // document.
  PacketZcNotifyStandentry6 sixth;
  sixth.name_ = chars_of<24>(U"Diruru");
  EXPECT_TRUE(
      sixth.to_json(0).ends_with("\"body\": 0,\n\"name\": \"Diruru" + escaped_nuls(18) + "\"\n}"));
  sixth.name_ = chars_of<24>(U"a\"b\\\u00E9");
  EXPECT_TRUE(
      sixth.to_json(0).ends_with("\"name\": \"a\\\"b\\\\\xC3\xA9" + escaped_nuls(19) + "\"\n}"));
  const auto back = read_json<PacketZcNotifyStandentry6>(sixth.to_json(0));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->name_, sixth.name_);

  PacketZcNotifyStandentry5 fifth;
  EXPECT_TRUE(fifth.to_json(20101123).starts_with("{\n\"packet_id\": \"0xf907\",\n"));
  EXPECT_TRUE(fifth.to_json(20101124).starts_with("{\n\"packet_id\": \"0x5708\",\n"));
  EXPECT_TRUE(PacketZcNotifyStandentryNpc().to_json(0).ends_with("\n\"y_size\": 0\n}"));
}

// A document with `members` in front of a valid position.
std::string doc(std::string_view members) {
  return "{" + std::string(members) + R"("pos_dir": {"x": 4, "y": 16, "dir": 2}})";
}

TEST(StandingUnitJson, ReadsByTheReadingRule) {
  const auto all = read_json<PacketZcNotifyStandentry>(doc(
      R"("objecttype": 1, "gid": 2, "speed": 3, "state": 2, "clevel": 99, "is_pkmode_on": true, )"));
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->packet_id, 0x0078);
  EXPECT_EQ(all->packet_id_raw, (std::array<std::uint8_t, 2>{0x78, 0x00}));
  EXPECT_EQ(all->gid_raw, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(all->pos_dir_raw, (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(all->pos_dir, (std::array<std::uint8_t, 3>{1, 1, 2}));
  EXPECT_EQ(all->state, 2);
  EXPECT_TRUE(all->raw().empty());

  struct Bad {
    std::string_view members;
    std::string_view error;
  };
  for (const Bad c : {
           Bad{R"("gid": -1, )", "Invalid value -1 for gid"},
           Bad{R"("gid": " 7", )", "Invalid value  7 for gid"},
           Bad{R"("gid": "7 ", )", "Invalid value 7  for gid"},
           Bad{R"("gid": 4294967296, )", "Invalid value 4294967296 for gid"},
           Bad{R"("speed": 32768, )", "Invalid value 32768 for speed"},
           Bad{R"("is_pkmode_on": "True", )", "Invalid value True for is_pkmode_on"},
           Bad{R"("is_pkmode_on": 1, )", "Invalid value 1 for is_pkmode_on"},
           Bad{R"("is_pkmode_on": "", )", "Invalid value  for is_pkmode_on"},
           Bad{R"("sex": "x", "gid": "y", )", "Invalid value y for gid"},
           Bad{R"("weapon": 2147483647, )", "Invalid value 2147483647 for weapon"},
           Bad{R"("accessory": 65535, )", "Invalid value 65535 for accessory"},
           Bad{R"("virtue": -32769, )", "Invalid value -32769 for virtue"},
       }) {
    const auto entry = read_json<PacketZcNotifyStandentry>(doc(c.members));
    ASSERT_FALSE(entry) << c.members;
    EXPECT_EQ(entry.error(), c.error);
  }
  for (const auto& [members, gid] :
       {std::pair<std::string_view, std::uint32_t>{R"("gid": "+7", )", 7},
        {R"("gid": "007", )", 7},
        {R"("gid": 5, "gid": 6, )", 5},
        {R"("gid": null, "gid": 7, )", 0},
        {R"("packet_id": "nonsense", "name": "x", "shield": 1, )", 0}}) {
    const auto entry = read_json<PacketZcNotifyStandentry2>(doc(members));
    ASSERT_TRUE(entry) << members << entry.error();
    EXPECT_EQ(entry->gid, gid) << members;
  }
  EXPECT_EQ(read_json<PacketZcNotifyStandentry>(doc(R"("speed": -32768, )"))->speed, -32768);
  EXPECT_FALSE(read_json<PacketZcNotifyStandentry7>(doc(""))->is_boss);

  // The short form reads `job` after `accessory`, as it lies on the wire.
  EXPECT_EQ(
      read_json<PacketZcNotifyStandentryNpc>(doc(R"("job": "j", "accessory": "a", )")).error(),
      "Invalid value a for accessory");
  // Keys before the position are read first.
  EXPECT_EQ(read_json<PacketZcNotifyStandentry3>(R"({"sex": "s"})").error(),
            "Invalid value s for sex");
  EXPECT_EQ(read_json<PacketZcNotifyStandentry3>("{}").error(), "Invalid value x for pos_dir");
}

TEST(StandingUnitJson, WidthsAndSignednessOfEachType) {
  struct Case {
    std::string_view members;
    bool standentry, npc, second, sixth, seventh;
  };
  // Which types read the member: the first two, the second, the sixth and
  // the seventh versions.
  for (const Case c : {
           Case{R"("weapon": 2147483647, )", false, false, true, true, true},
           Case{R"("weapon": -1, )", true, true, true, false, false},
           Case{R"("weapon": 4294967295, )", false, false, false, true, true},
           Case{R"("accessory": 65535, )", false, false, false, true, true},
           Case{R"("accessory": 65536, )", false, false, false, false, false},
           Case{R"("virtue": -2147483648, )", false, true, false, true, true},
           Case{R"("robe": 65535, )", true, true, true, true, true},
           Case{R"("robe": -1, )", true, true, true, false, false},
       }) {
    EXPECT_EQ(read_json<PacketZcNotifyStandentry>(doc(c.members)).has_value(), c.standentry)
        << c.members;
    EXPECT_EQ(read_json<PacketZcNotifyStandentryNpc>(doc(c.members)).has_value(), c.npc)
        << c.members;
    EXPECT_EQ(read_json<PacketZcNotifyStandentry2>(doc(c.members)).has_value(), c.second)
        << c.members;
    EXPECT_EQ(read_json<PacketZcNotifyStandentry6>(doc(c.members)).has_value(), c.sixth)
        << c.members;
    EXPECT_EQ(read_json<PacketZcNotifyStandentry7>(doc(c.members)).has_value(), c.seventh)
        << c.members;
  }
  EXPECT_EQ(read_json<PacketZcNotifyStandentry3>(doc(R"("virtue": -2147483648, )"))->virtue,
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(read_json<PacketZcNotifyStandentry5>(doc(R"("virtue": -2147483649, )")).error(),
            "Invalid value -2147483649 for virtue");
  EXPECT_EQ(read_json<PacketZcNotifyStandentry5>(doc(R"("robe": 65536, )")).error(),
            "Invalid value 65536 for robe");
  EXPECT_EQ(read_json<PacketZcNotifyStandentry2>(doc(R"("virtue": -32769, )")).error(),
            "Invalid value -32769 for virtue");
}

TEST(StandingUnitJson, VersionSetsOnlyTheIdAndTheNameReadsCodePoints) {
  for (const auto& [pv, id] : {std::pair{20101123u, 0x07f9}, std::pair{20101124u, 0x0857}}) {
    const auto fifth =
        read_json<PacketZcNotifyStandentry5>(doc(R"("packet_id": "0x7800", "robe": 65535, )"), pv);
    ASSERT_TRUE(fifth) << fifth.error();
    EXPECT_EQ(fifth->packet_id, id);
    EXPECT_EQ(fifth->packet_id_raw[1], static_cast<std::uint8_t>(id >> 8));
    EXPECT_EQ(fifth->robe, 65535);
  }
  for (PacketVer pv : {0u, 20080101u, kNewest}) {
    const auto seventh = read_json<PacketZcNotifyStandentry7>(doc(R"("body": 3, "aid": 4, )"), pv);
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh->packet_id, 0x0915);
    EXPECT_EQ(seventh->body, 3);
    EXPECT_EQ(seventh->aid, 4u);
  }
  struct Case {
    std::string_view members;
    std::u32string_view name;
  };
  for (const Case c : {
           Case{R"("name": "AB\u00e9", )", U"AB\u00E9"},
           Case{R"("name": "abcdefghijklmnopqrstuvwxyz0123", )", U"abcdefghijklmnopqrstuvwx"},
           Case{R"("name": "\u20ac", )", U"\u20AC"},
           Case{R"("name": "", )", U""},
           Case{R"("name": null, "name": "late", )", U""},
           Case{"", U""},
       }) {
    const auto sixth = read_json<PacketZcNotifyStandentry6>(doc(c.members));
    ASSERT_TRUE(sixth) << c.members << sixth.error();
    EXPECT_EQ(sixth->name_, chars_of<24>(c.name)) << c.members;
    EXPECT_EQ(sixth->name_raw, (std::array<std::uint8_t, 24>{}));
  }
}

}  // namespace
}  // namespace kelvanor::packets::standing_unit_test
