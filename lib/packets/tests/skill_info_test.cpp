// The skill information messages of the skill list, its updates, the cast
// notices, cast starts and delays: every fixed layout against its table (a
// second table, written apart from the declarations), the skill record, the
// two record lists, byte vectors worked out by hand and the text and JSON
// forms.

#include <kelvanor/packets/messages/skill_info.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::skill_info_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::kNewest;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

constexpr PacketVer kEvery[] = {0u, 20120307u, kNewest};

const LayoutCase kUpdate{&PacketZcSkillinfoUpdate::type_desc(),
                         {{0u, kNewest, 11}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"skid", "unsigned short as u16", 2, {2}},
                             {"level", "short as i16", 2, {4}},
                             {"spcost", "short as i16", 2, {6}},
                             {"attack_range", "short as i16", 2, {8}},
                             {"upgradable", "bool as bool", 1, {10}},
                         }};

const LayoutCase kUpdate2{&PacketZcSkillinfoUpdate2::type_desc(),
                          {{0u, kNewest, 15}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"skid", "unsigned short as u16", 2, {2}},
                              {"atype", "int as i32", 4, {4}},
                              {"level", "short as i16", 2, {8}},
                              {"spcost", "short as i16", 2, {10}},
                              {"attack_range", "short as i16", 2, {12}},
                              {"upgradable", "bool as bool", 1, {14}},
                          }};

const LayoutCase kDelete{&PacketZcSkillinfoDelete::type_desc(),
                         {{0u, kNewest, 4}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"skid", "unsigned short as u16", 2, {2}},
                         }};

const LayoutCase kUpgrade{&PacketCzUpgradeSkilllevel::type_desc(),
                          {{0u, kNewest, 4}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"skid", "unsigned short as u16", 2, {2}},
                          }};

const LayoutCase kNotify{&PacketZcNotifySkill::type_desc(),
                         {{0u, kNewest, 31}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"skid", "unsigned short as u16", 2, {2}},
                             {"aid", "unsigned long as u32", 4, {4}},
                             {"target_id", "unsigned long as u32", 4, {8}},
                             {"start_time", "unsigned long as u32", 4, {12}},
                             {"attack_mt", "int as i32", 4, {16}},
                             {"attacked_mt", "int as i32", 4, {20}},
                             {"damage", "short as i16", 2, {24}},
                             {"level", "short as i16", 2, {26}},
                             {"count", "short as i16", 2, {28}},
                             {"action", "unsigned char as u8", 1, {30}},
                         }};

const LayoutCase kNotify2{&PacketZcNotifySkill2::type_desc(),
                          {{0u, kNewest, 33}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"skid", "unsigned short as u16", 2, {2}},
                              {"aid", "unsigned long as u32", 4, {4}},
                              {"target_id", "unsigned long as u32", 4, {8}},
                              {"start_time", "unsigned long as u32", 4, {12}},
                              {"attack_mt", "int as i32", 4, {16}},
                              {"attacked_mt", "int as i32", 4, {20}},
                              {"damage", "int as i32", 4, {24}},
                              {"level", "short as i16", 2, {28}},
                              {"count", "short as i16", 2, {30}},
                              {"action", "unsigned char as u8", 1, {32}},
                          }};

const LayoutCase kNotifyPosition{&PacketZcNotifySkillPosition::type_desc(),
                                 {{0u, kNewest, 35}},
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"skid", "unsigned short as u16", 2, {2}},
                                     {"aid", "unsigned long as u32", 4, {4}},
                                     {"target_id", "unsigned long as u32", 4, {8}},
                                     {"start_time", "unsigned long as u32", 4, {12}},
                                     {"attack_mt", "int as i32", 4, {16}},
                                     {"attacked_mt", "int as i32", 4, {20}},
                                     {"x_pos", "short as i16", 2, {24}},
                                     {"y_pos", "short as i16", 2, {26}},
                                     {"damage", "short as i16", 2, {28}},
                                     {"level", "short as i16", 2, {30}},
                                     {"count", "short as i16", 2, {32}},
                                     {"action", "unsigned char as u8", 1, {34}},
                                 }};

const LayoutCase kUseskillAck{&PacketZcUseskillAck::type_desc(),
                              {{0u, kNewest, 24}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"aid", "unsigned long as u32", 4, {2}},
                                  {"target_id", "unsigned long as u32", 4, {6}},
                                  {"x_pos", "short as i16", 2, {10}},
                                  {"y_pos", "short as i16", 2, {12}},
                                  {"skid", "unsigned short as u16", 2, {14}},
                                  {"property", "unsigned long as u32", 4, {16}},
                                  {"delay_time", "unsigned long as u32", 4, {20}},
                              }};

const LayoutCase kUseskillAck2{&PacketZcUseskillAck2::type_desc(),
                               {{0u, kNewest, 25}},
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                                   {"aid", "unsigned long as u32", 4, {2}},
                                   {"target_id", "unsigned long as u32", 4, {6}},
                                   {"x_pos", "short as i16", 2, {10}},
                                   {"y_pos", "short as i16", 2, {12}},
                                   {"skid", "unsigned short as u16", 2, {14}},
                                   {"property", "unsigned long as u32", 4, {16}},
                                   {"delay_time", "unsigned long as u32", 4, {20}},
                                   {"is_disposable", "bool as bool", 1, {24}},
                               }};

const LayoutCase kPostdelay{&PacketZcSkillPostdelay::type_desc(),
                            {{0u, kNewest, 8}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"skid", "unsigned short as u16", 2, {2}},
                                {"delay_tm", "unsigned long as u32", 4, {4}},
                            }};

const LayoutCase kCombodelay{&PacketZcCombodelay::type_desc(),
                             {{0u, kNewest, 10}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"aid", "unsigned long as u32", 4, {2}},
                                 {"delay_time", "unsigned long as u32", 4, {6}},
                             }};

// A skill record laid out byte by byte.
FixtureWriter& skill_record(FixtureWriter& out, std::int16_t skid, std::string_view name,
                            std::int8_t upgradable = 0) {
  return out.i16(skid).i32(16).i16(10).i16(0).i16(1).fixed_text(name, 24).i8(upgradable);
}

Bytes skill_record_bytes(std::int16_t skid, std::string_view name, std::int8_t upgradable = 0) {
  FixtureWriter out;
  return skill_record(out, skid, name, upgradable).take();
}

// The 0x0114 notice of skill 28 by unit 1000 on 10000.
Bytes notify_skill_bytes() {
  return bytes_of({0x14, 0x01, 0x1C, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x10, 0x27, 0x00,
                   0x00, 0x40, 0xE2, 0x01, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x2C, 0x01,
                   0x00, 0x00, 0xDC, 0x05, 0x0A, 0x00, 0x03, 0x00, 0x08});
}

TEST(SkillInfo, EveryFixedLayoutReadsItsSlices) {
  for (const LayoutCase* layout :
       {&kUpdate, &kUpdate2, &kDelete, &kUpgrade, &kNotify, &kNotify2, &kNotifyPosition,
        &kUseskillAck, &kUseskillAck2, &kPostdelay, &kCombodelay}) {
    testing::expect_layout(*layout);
  }
}

TEST(SkillInfo, IdentityAndDecoderReachEveryType) {
  const testing::IdentityCase cases[] = {
      {&PacketZcSkillinfoList::type_desc(), 0, "0x0f01", 4},
      {&PacketZcAddSkill::type_desc(), kNewest, "0x1101", 39},
      {&PacketZcAutorunSkill::type_desc(), 0, "0x4701", 39},
      {&PacketZcSkillinfoUpdate::type_desc(), 0, "0x0e01", 11},
      {&PacketZcSkillinfoUpdate2::type_desc(), 0, "0xe107", 15},
      {&PacketZcSkillinfoDelete::type_desc(), 0, "0x4104", 4},
      {&PacketCzUpgradeSkilllevel::type_desc(), 0, "0x1201", 4},
      {&PacketZcNotifySkill::type_desc(), 0, "0x1401", 31},
      {&PacketZcNotifySkill2::type_desc(), 0, "0xde01", 33},
      {&PacketZcNotifySkillPosition::type_desc(), 0, "0x1501", 35},
      {&PacketZcUseskillAck::type_desc(), 0, "0x3e01", 24},
      {&PacketZcUseskillAck2::type_desc(), 0, "0xfb07", 25},
      {&PacketZcSkillPostdelay::type_desc(), 0, "0x3d04", 8},
      {&PacketZcSkillPostdelayList::type_desc(), 0, "0x3e04", 4},
      {&PacketZcCombodelay::type_desc(), 20120307, "0xd201", 10},
  };
  testing::expect_identity(cases);

  // The decoder hands each id to its type, and frames it, in every band.
  struct Framing {
    std::uint16_t id;
    const TypeDesc* type;
    std::optional<std::size_t> length;  // nullopt: carries its own length
  };
  const Framing framings[] = {
      {0x010F, &PacketZcSkillinfoList::type_desc(), std::nullopt},
      {0x0111, &PacketZcAddSkill::type_desc(), 39},
      {0x0147, &PacketZcAutorunSkill::type_desc(), 39},
      {0x010E, &PacketZcSkillinfoUpdate::type_desc(), 11},
      {0x07E1, &PacketZcSkillinfoUpdate2::type_desc(), 15},
      {0x0441, &PacketZcSkillinfoDelete::type_desc(), 4},
      {0x0112, &PacketCzUpgradeSkilllevel::type_desc(), 4},
      {0x0114, &PacketZcNotifySkill::type_desc(), 31},
      {0x01DE, &PacketZcNotifySkill2::type_desc(), 33},
      {0x0115, &PacketZcNotifySkillPosition::type_desc(), 35},
      {0x013E, &PacketZcUseskillAck::type_desc(), 24},
      {0x07FB, &PacketZcUseskillAck2::type_desc(), 25},
      {0x043D, &PacketZcSkillPostdelay::type_desc(), 8},
      {0x043E, &PacketZcSkillPostdelayList::type_desc(), std::nullopt},
      {0x01D2, &PacketZcCombodelay::type_desc(), 10},
  };
  for (const Framing& f : framings) {
    for (PacketVer pv : {20080102u, 20120307u, 20181121u}) {
      EXPECT_EQ(packets_parser::decoded_type(f.id, pv), f.type) << f.type->name << " at " << pv;
      EXPECT_EQ(packets_parser::is_variable_length(f.id, pv), !f.length) << f.type->name;
      if (f.length) {
        EXPECT_EQ(packets_parser::packet_len(f.id, pv), f.length) << f.type->name;
      }
    }
  }
  auto parsed = packets_parser::parse(notify_skill_bytes(), 20120307);
  ASSERT_TRUE(parsed);
  ASSERT_NE((*parsed)->as_any().get<PacketZcNotifySkill>(), nullptr);
  EXPECT_EQ((*parsed)->as_any().get<PacketZcNotifySkill>()->damage, 1500);
}

TEST(SkillRecord, ReadsItsThirtySevenBytes) {
  auto bytes = skill_record_bytes(28, "AL_HEAL", -1);
  ASSERT_EQ(bytes.size(), 37u);
  bytes.push_back(0xAA);
  auto record = SKILLINFO::from(bytes);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->skid, 28);
  EXPECT_EQ(record->atype, 16);
  EXPECT_EQ(record->level, 10);
  EXPECT_EQ(record->attack_range, 1);
  EXPECT_EQ(record->skill_name, chars_of<24>(U"AL_HEAL"));
  EXPECT_EQ(record->upgradable, -1);
  EXPECT_EQ(record->raw(), Bytes(bytes.begin(), bytes.begin() + 37));
  for (std::size_t n : {0u, 1u, 12u, 36u}) {
    EXPECT_FALSE(SKILLINFO::from(std::span(bytes).first(n))) << n;
  }
  // `upgradable` is a signed byte, written back as read.
  record->fill_raw();
  EXPECT_EQ(record->raw().back(), 0xFF);
  EXPECT_EQ(record->upgradable_raw[0], 0xFF);
}

TEST(SkillRecord, DisplayAndDebugTextOfTheName) {
  Bytes bytes = skill_record_bytes(28, "");
  bytes[12] = 0x41;
  bytes[14] = 0x42;
  bytes[15] = 0xC8;
  bytes[36] = 0xFF;
  auto record = SKILLINFO::from(bytes);
  ASSERT_TRUE(record);
  EXPECT_EQ(display_text(*record),
            "SKILLINFO\n"
            " skid(short as i16)[0, 2]: 28,\n"
            " atype(int as i32)[2, 6]: 16,\n"
            " level(short as i16)[6, 8]: 10,\n"
            " spcost(short as i16)[8, 10]: 0,\n"
            " attack_range(short as i16)[10, 12]: 1,\n"
            " skill_name(char[] as char[])[12, 36]: AB\xC3\x88,\n"
            " upgradable(char as i8)[36, 37]: -1");
  EXPECT_NE(debug_text(*record).find(
                "skill_name[12, 36]: \"[41, 00, 42, C8, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
                "00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00]\", upgradable[36, 37]: \"[FF]\" }"),
            std::string::npos)
      << debug_text(*record);
}

TEST(SkillRecord, ReadsFromJsonNamingTheBadField) {
  auto record = read_json<SKILLINFO>(
      R"({"skid": -5, "atype": -1, "level": 3, "spcost": 12, "attack_range": 9,)"
      R"( "skill_name": "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "upgradable": -128})");
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->skid, -5);
  EXPECT_EQ(record->atype, -1);
  EXPECT_EQ(record->skill_name, chars_of<24>(U"ABCDEFGHIJKLMNOPQRSTUVWX"));
  EXPECT_EQ(record->upgradable, -128);
  EXPECT_TRUE(record->raw().empty());

  auto wide = read_json<SKILLINFO>(R"({"skill_name": "\u0141\u00c8a"})");
  ASSERT_TRUE(wide);
  wide->fill_raw();
  ASSERT_EQ(wide->raw().size(), 37u);
  EXPECT_EQ(Bytes(wide->raw().begin() + 12, wide->raw().begin() + 16),
            bytes_of({0x41, 0xC8, 0x61, 0x00}));

  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"skid": "32768", "atype": "x"})", "Invalid value 32768 for skid"},
      {R"({"atype": 2147483648})", "Invalid value 2147483648 for atype"},
      {R"({"level": "1 2"})", "Invalid value 1 2 for level"},
      {R"({"spcost": "-"})", "Invalid value - for spcost"},
      {R"({"attack_range": "0x10"})", "Invalid value 0x10 for attack_range"},
      {R"({"upgradable": 128})", "Invalid value 128 for upgradable"},
      {R"({"upgradable": true})", "Invalid value true for upgradable"},
  };
  for (const auto& [json, error] : bad) testing::expect_json_error<SKILLINFO>(json, error);
}

TEST(SkillRecordMessages, AddedSkillPrintsItsRecordAtTheSameIndent) {
  FixtureWriter out;
  out.u16(0x0111);
  skill_record(out, 28, "AL_HEAL");
  const Bytes bytes = out.take();
  Bytes longer = bytes;
  longer.resize(50, 0xEE);
  auto added = PacketZcAddSkill::from(longer);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->raw(), bytes);
  EXPECT_EQ(added->data_raw, Bytes(bytes.begin() + 2, bytes.end()));
  EXPECT_EQ(added->data.raw(), added->data_raw);
  EXPECT_EQ(display_text(*added),
            "PacketZcAddSkill\n"
            " packet_id(short as i16)[0, 2]: 0X1101,\n"
            " data(struct as Struct)[2, 39]: SKILLINFO\n"
            " skid(short as i16)[0, 2]: 28,\n"
            " atype(int as i32)[2, 6]: 16,\n"
            " level(short as i16)[6, 8]: 10,\n"
            " spcost(short as i16)[8, 10]: 0,\n"
            " attack_range(short as i16)[10, 12]: 1,\n"
            " skill_name(char[] as char[])[12, 36]: AL_HEAL,\n"
            " upgradable(char as i8)[36, 37]: 0");
  EXPECT_TRUE(debug_text(*added).starts_with(
      "PacketZcAddSkill { packet_id[0, 2]: \"[11, 01]\", data[2, 39]: \"[1C, 00, 10, 00, "));
  EXPECT_EQ(added->to_json(0), "{\n\"packet_id\": \"0x1101\"\n}");
  EXPECT_FALSE(PacketZcAddSkill::from(std::span(bytes).first(38)));

  // Read all the same under a foreign id, which the text shows as read.
  Bytes foreign = bytes;
  foreign[0] = 0x47;
  auto other = PacketZcAddSkill::from(foreign);
  ASSERT_TRUE(other);
  EXPECT_NE(display_text(*other).find("packet_id(short as i16)[0, 2]: 0X4701,"), std::string::npos);

  // Writing leaves the record its own bytes.
  added->data.skid = 29;
  added->fill_raw();
  EXPECT_EQ(added->raw()[2], 29);
  EXPECT_EQ(added->data.raw().size(), 37u);
  EXPECT_EQ(added->data_raw, added->data.raw());
}

TEST(SkillRecordMessages, AutorunSkillNamesAnOpenEndAndIgnoresJson) {
  FixtureWriter out;
  out.u16(0x0147);
  skill_record(out, 5, "SM_BASH", 1);
  const Bytes bytes = out.take();
  auto autorun = PacketZcAutorunSkill::from(bytes);
  ASSERT_TRUE(autorun);
  EXPECT_EQ(autorun->data.upgradable, 1);
  const std::string text = display_text(*autorun);
  EXPECT_NE(text.find("\n data(struct as Struct)[2, ?]: SKILLINFO\n skid(short as i16)[0, 2]: 5,"),
            std::string::npos)
      << text;
  EXPECT_NE(debug_text(*autorun).find(", data[2, ?]: \"[05, 00, "), std::string::npos);
  EXPECT_EQ(autorun->to_json(0), "{\n\"packet_id\": \"0x4701\"\n}");
  EXPECT_FALSE(PacketZcAutorunSkill::from(std::span(bytes).first(38)));

  // Records are neither written to nor read from JSON.
  for (std::string_view json :
       {std::string_view(R"({"data": {"skid": 5}, "/data/skid": 7})"), std::string_view("{}")}) {
    auto from_json_autorun = read_json<PacketZcAutorunSkill>(json);
    ASSERT_TRUE(from_json_autorun);
    EXPECT_EQ(from_json_autorun->packet_id, 0x0147);
    EXPECT_EQ(from_json_autorun->data.skid, 0);
    EXPECT_TRUE(from_json_autorun->data.raw().empty());
    auto from_json_added = read_json<PacketZcAddSkill>(json);
    ASSERT_TRUE(from_json_added);
    EXPECT_EQ(from_json_added->data.skill_name, chars_of<24>(U""));
    EXPECT_EQ(from_json_added->packet_id_raw, (std::array<std::uint8_t, 2>{0x11, 0x01}));
  }
}

TEST(SkillRecordMessages, SkillListCountsWholeRecords) {
  struct Case {
    std::size_t length;
    std::size_t records;
    std::size_t raw;
  };
  const Case cases[] = {
      {4, 0, 4}, {40, 0, 4}, {41, 1, 41}, {4 + 37 * 2 + 10, 2, 78}, {4 + 37 * 3 + 36, 3, 115}};
  FixtureWriter out;
  out.u16(0x010F).i16(999);
  for (int i = 0; i < 4; ++i) skill_record(out, static_cast<std::int16_t>(i + 1), "SKILL");
  const Bytes all = out.take();
  for (const Case& c : cases) {
    auto list = PacketZcSkillinfoList::from(std::span(all).first(c.length));
    ASSERT_TRUE(list) << c.length;
    EXPECT_EQ(list->packet_length, 999) << c.length;
    ASSERT_EQ(list->skill_list.size(), c.records) << c.length;
    ASSERT_EQ(list->skill_list_raw.size(), c.records);
    EXPECT_EQ(list->raw(), Bytes(all.begin(), all.begin() + c.raw)) << c.length;
    for (std::size_t i = 0; i < c.records; ++i) {
      EXPECT_EQ(list->skill_list[i].skid, static_cast<std::int16_t>(i + 1));
      EXPECT_EQ(list->skill_list_raw[i],
                Bytes(all.begin() + 4 + 37 * i, all.begin() + 4 + 37 * (i + 1)));
    }
  }
  EXPECT_FALSE(PacketZcSkillinfoList::from(std::span(all).first(3)));

  auto three = PacketZcSkillinfoList::from(std::span(all).first(4 + 37 * 3 + 36));
  ASSERT_TRUE(three);
  three->packet_length = 200;
  three->fill_raw();
  ASSERT_EQ(three->raw().size(), 115u);
  EXPECT_EQ(three->raw()[2], 200);
  EXPECT_EQ(three->raw()[3], 0);
  EXPECT_EQ(three->to_json(0), "{\n\"packet_id\": \"0x0f01\",\n\"packet_length\": 200\n}");
  const std::string text = display_text(*three);
  EXPECT_NE(text.find(" skill_list([] as Vec)[4, 41]: \n  >SKILLINFO\n skid(short as i16)[0, 2]: "
                      "1,"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  >SKILLINFO\n skid(short as i16)[0, 2]: 3,"), std::string::npos);
}

TEST(SkillRecordMessages, EmptyAndBuiltSkillLists) {
  auto empty = PacketZcSkillinfoList::from(bytes_of({0x0F, 0x01, 0x04, 0x00}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(display_text(*empty).ends_with("\n skill_list([] as Vec)[4, 41]: "));
  EXPECT_TRUE(debug_text(*empty).ends_with(", skill_list[4, 41]: \"[]\" }")) << debug_text(*empty);

  auto built = read_json<PacketZcSkillinfoList>(R"({"skill_list": [1, 2]})");
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->skill_list.empty());
  std::vector<SKILLINFO> records(2);
  records[0].skid = 28;
  records[1].skid = 29;
  records[1].skill_name = chars_of<24>(U"MG_SRECOVERY");
  built->set_skill_list(records);
  EXPECT_TRUE(built->raw().empty()) << "the setter touches nothing else";
  built->fill_raw();
  const Bytes written = built->raw();
  ASSERT_EQ(written.size(), 78u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), bytes_of({0x0F, 0x01, 0x00, 0x00}));
  Bytes second(37, 0);
  second[0] = 29;
  for (std::size_t i = 0; i < 12; ++i)
    second[12 + i] = static_cast<std::uint8_t>("MG_SRECOVERY"[i]);
  EXPECT_EQ(Bytes(written.begin() + 41, written.end()), second);
  ASSERT_EQ(built->skill_list_raw.size(), 2u);
  EXPECT_EQ(built->skill_list_raw[0], Bytes(written.begin() + 4, written.begin() + 41));
  // Records keep their own bytes after writing, so writing twice agrees.
  EXPECT_EQ(built->skill_list[1].raw(), built->skill_list_raw[1]);
  built->fill_raw();
  EXPECT_EQ(built->raw(), written);

  testing::expect_json_error<PacketZcSkillinfoList>(R"({"packet_length": 40000})",
                                                    "Invalid value 40000 for packet_length");
}

TEST(SkillListUpdates, ReadHandWorkedBytes) {
  Bytes bytes = bytes_of({0x0E, 0x01, 0x05, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x01, 0x00, 0x01});
  auto update = PacketZcSkillinfoUpdate::from(bytes);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->skid, 5);
  EXPECT_EQ(update->level, 10);
  EXPECT_EQ(update->spcost, 20);
  EXPECT_EQ(update->attack_range, 1);
  EXPECT_TRUE(update->upgradable);
  bytes.back() = 0x02;
  update = PacketZcSkillinfoUpdate::from(bytes);
  ASSERT_TRUE(update);
  EXPECT_FALSE(update->upgradable);
  EXPECT_TRUE(debug_text(*update).ends_with("upgradable[10, 11]: \"[02]\" }"));
  update->fill_raw();
  EXPECT_EQ(update->raw().back(), 0x00);

  const Bytes wide =
      bytes_of({0xE1, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x01});
  auto update2 = PacketZcSkillinfoUpdate2::from(wide);
  ASSERT_TRUE(update2);
  EXPECT_EQ(update2->skid, 65535);
  EXPECT_EQ(update2->atype, -1);
  EXPECT_EQ(update2->level, -1);
  EXPECT_NE(display_text(*update2).find("\n atype(int as i32)[4, 8]: -1,\n"), std::string::npos);

  PacketCzUpgradeSkilllevel upgrade;
  upgrade.skid = 5;
  upgrade.fill_raw();
  EXPECT_EQ(upgrade.raw(), bytes_of({0x12, 0x01, 0x05, 0x00}));
}

TEST(SkillListUpdates, JsonNamesTheFirstBadField) {
  auto update2 = read_json<PacketZcSkillinfoUpdate2>(R"({"atype": -1, "upgradable": true})");
  ASSERT_TRUE(update2);
  EXPECT_EQ(update2->atype, -1);
  EXPECT_TRUE(update2->upgradable);
  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"skid": -1})", "Invalid value -1 for skid"},
      {R"({"level": "x", "skid": "y"})", "Invalid value y for skid"},
      {R"({"atype": "1.5", "level": "x"})", "Invalid value 1.5 for atype"},
      {R"({"upgradable": 1})", "Invalid value 1 for upgradable"},
  };
  for (const auto& [json, error] : bad)
    testing::expect_json_error<PacketZcSkillinfoUpdate2>(json, error);
}

TEST(SkillCastNotices, DisplayTextAndWritingBack) {
  const Bytes bytes = notify_skill_bytes();
  auto notice = PacketZcNotifySkill::from(bytes);
  ASSERT_TRUE(notice);
  EXPECT_EQ(display_text(*notice),
            "PacketZcNotifySkill\n"
            " packet_id(short as i16)[0, 2]: 0X1401,\n"
            " skid(unsigned short as u16)[2, 4]: 28,\n"
            " aid(unsigned long as u32)[4, 8]: 1000,\n"
            " target_id(unsigned long as u32)[8, 12]: 10000,\n"
            " start_time(unsigned long as u32)[12, 16]: 123456,\n"
            " attack_mt(int as i32)[16, 20]: 500,\n"
            " attacked_mt(int as i32)[20, 24]: 300,\n"
            " damage(short as i16)[24, 26]: 1500,\n"
            " level(short as i16)[26, 28]: 10,\n"
            " count(short as i16)[28, 30]: 3,\n"
            " action(unsigned char as u8)[30, 31]: 8");
  notice->fill_raw();
  EXPECT_EQ(notice->raw(), bytes);

  // Damage keeps its sign; the action is any byte.
  Bytes odd = bytes;
  odd[24] = 0x18;
  odd[25] = 0xFC;
  odd[30] = 0xFF;
  notice = PacketZcNotifySkill::from(odd);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->damage, -1000);
  EXPECT_EQ(notice->action, 255);
  odd[24] = 0xFF;
  odd[25] = 0xFF;
  notice = PacketZcNotifySkill::from(odd);
  ASSERT_TRUE(notice);
  EXPECT_NE(display_text(*notice).find("damage(short as i16)[24, 26]: -1,"), std::string::npos);
  notice->fill_raw();
  EXPECT_EQ(notice->raw(), odd);

  Bytes wide = bytes;
  wide[0] = 0xDE;
  wide.insert(wide.begin() + 24, {0xA0, 0x86, 0x01, 0x00});
  wide.erase(wide.begin() + 28, wide.begin() + 30);
  auto notice2 = PacketZcNotifySkill2::from(wide);
  ASSERT_TRUE(notice2);
  EXPECT_EQ(notice2->damage, 100000);
  EXPECT_EQ(notice2->level, 10);
  EXPECT_EQ(notice2->action, 8);
}

TEST(SkillCastNotices, JsonOfTheCellFormAndTheDamageWidths) {
  Bytes bytes = notify_skill_bytes();
  bytes[0] = 0x15;
  bytes.insert(bytes.begin() + 24, {0x64, 0x00, 0xC8, 0x00});
  auto position = PacketZcNotifySkillPosition::from(bytes);
  ASSERT_TRUE(position);
  const std::string json =
      "{\n"
      "\"packet_id\": \"0x1501\",\n"
      "\"skid\": 28,\n"
      "\"aid\": 1000,\n"
      "\"target_id\": 10000,\n"
      "\"start_time\": 123456,\n"
      "\"attack_mt\": 500,\n"
      "\"attacked_mt\": 300,\n"
      "\"x_pos\": 100,\n"
      "\"y_pos\": 200,\n"
      "\"damage\": 1500,\n"
      "\"level\": 10,\n"
      "\"count\": 3,\n"
      "\"action\": 8\n"
      "}";
  for (PacketVer pv : kEvery) EXPECT_EQ(position->to_json(pv), json);
  auto back = read_json<PacketZcNotifySkillPosition>(json);
  ASSERT_TRUE(back) << back.error();
  back->fill_raw();
  EXPECT_EQ(back->raw(), bytes);

  testing::expect_json_error<PacketZcNotifySkill>(R"({"damage": 100000})",
                                                  "Invalid value 100000 for damage");
  auto wide = read_json<PacketZcNotifySkill2>(R"({"damage": 100000, "attack_mt": -20})");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->damage, 100000);
  EXPECT_EQ(wide->attack_mt, -20);
  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"action": 256, "damage": 40000})", "Invalid value 40000 for damage"},
      {R"({"skid": 65536})", "Invalid value 65536 for skid"},
      {R"({"action": 256})", "Invalid value 256 for action"},
  };
  for (const auto& [text, error] : bad)
    testing::expect_json_error<PacketZcNotifySkill>(text, error);
  auto start = read_json<PacketZcNotifySkill2>("{}");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->packet_id_raw, (std::array<std::uint8_t, 2>{0xDE, 0x01}));
}

TEST(SkillUseAcknowledgements, CastStartsReadHandWorkedBytes) {
  const Bytes bytes =
      bytes_of({0x3E, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,
                0x14, 0x00, 0x1C, 0x00, 0x03, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00});
  auto ack = PacketZcUseskillAck::from(bytes);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->aid, 1u);
  EXPECT_EQ(ack->target_id, 0u);
  EXPECT_EQ(ack->x_pos, 10);
  EXPECT_EQ(ack->y_pos, 20);
  EXPECT_EQ(ack->skid, 28);
  EXPECT_EQ(ack->property, 3u);
  EXPECT_EQ(ack->delay_time, 1000u);

  Bytes longer = bytes;
  longer[0] = 0xFB;
  longer[1] = 0x07;
  longer.push_back(0x02);
  auto ack2 = PacketZcUseskillAck2::from(longer);
  ASSERT_TRUE(ack2);
  EXPECT_FALSE(ack2->is_disposable);
  EXPECT_TRUE(debug_text(*ack2).ends_with("is_disposable[24, 25]: \"[02]\" }"));
  ack2->fill_raw();
  EXPECT_EQ(ack2->raw().back(), 0x00);
  longer.back() = 0x01;
  ack2 = PacketZcUseskillAck2::from(longer);
  ASSERT_TRUE(ack2);
  EXPECT_TRUE(ack2->is_disposable);

  auto from_json = read_json<PacketZcUseskillAck>(R"({"x_pos": -3})");
  ASSERT_TRUE(from_json);
  EXPECT_EQ(from_json->x_pos, -3);
  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"aid": -3})", "Invalid value -3 for aid"},
      {R"({"is_disposable": "1"})", "Invalid value 1 for is_disposable"},
  };
  for (const auto& [text, error] : bad)
    testing::expect_json_error<PacketZcUseskillAck2>(text, error);
}

TEST(SkillUseAcknowledgements, DelayListCountsWholeRecords) {
  const Bytes bytes = bytes_of({0x3E, 0x04, 0x10, 0x00, 0x05, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x06,
                                0x00, 0xD0, 0x07, 0x00, 0x00});
  auto list = PacketZcSkillPostdelayList::from(bytes);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->packet_length, 16);
  ASSERT_EQ(list->delay_list.size(), 2u);
  EXPECT_EQ(list->delay_list[0].skid, 5);
  EXPECT_EQ(list->delay_list[0].delay_tm, 1000u);
  EXPECT_EQ(list->delay_list[1].skid, 6);
  EXPECT_EQ(list->delay_list[1].delay_tm, 2000u);
  EXPECT_EQ(list->delay_list_raw[1], Bytes(bytes.begin() + 10, bytes.end()));
  EXPECT_EQ(list->to_json(0), "{\n\"packet_id\": \"0x3e04\",\n\"packet_length\": 16\n}");
  EXPECT_NE(display_text(*list).find(" delay_list([] as Vec)[4, 10]: \n  >SkillPostdelay\n "
                                     "skid(unsigned short as u16)[0, 2]: 5,\n delay_tm(unsigned "
                                     "long as u32)[2, 6]: 1000\n  >SkillPostdelay\n"),
            std::string::npos)
      << display_text(*list);

  for (std::size_t n = 4; n <= 9; ++n) {
    auto empty = PacketZcSkillPostdelayList::from(std::span(bytes).first(n));
    ASSERT_TRUE(empty) << n;
    EXPECT_TRUE(empty->delay_list.empty()) << n;
    EXPECT_EQ(empty->raw().size(), 4u) << n;
  }
  auto one = PacketZcSkillPostdelayList::from(std::span(bytes).first(13));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->delay_list.size(), 1u);
  EXPECT_EQ(one->raw().size(), 10u);
  EXPECT_FALSE(PacketZcSkillPostdelayList::from(std::span(bytes).first(3)));

  auto built = read_json<PacketZcSkillPostdelayList>("{}");
  ASSERT_TRUE(built);
  built->set_delay_list(list->delay_list);
  built->fill_raw();
  Bytes expected = bytes;
  expected[2] = 0;
  EXPECT_EQ(built->raw(), expected);

  auto from_entries =
      read_json<PacketZcSkillPostdelayList>(R"({"packet_length": 16, "delay_list": [5, 6]})");
  ASSERT_TRUE(from_entries);
  EXPECT_TRUE(from_entries->delay_list.empty());
  from_entries->fill_raw();
  EXPECT_EQ(from_entries->raw(), bytes_of({0x3E, 0x04, 0x10, 0x00}));
  testing::expect_json_error<PacketZcSkillPostdelayList>(R"({"packet_length": 40000})",
                                                         "Invalid value 40000 for packet_length");
}

}  // namespace
}  // namespace kelvanor::packets::skill_info_test
