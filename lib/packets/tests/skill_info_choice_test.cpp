// The skill information messages of ground skill units, unit skill states,
// skill notices, warp points, star places and skill choices: every fixed
// layout against its table (a second table, written apart from the
// declarations), byte vectors worked out by hand, the arrow list, the open
// list of skill ids and the text and JSON forms.

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::skill_info_choice_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::kNewest;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

const LayoutCase kGroundskill{&PacketZcNotifyGroundskill::type_desc(),
                              {{0u, kNewest, 18}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"skid", "unsigned short as u16", 2, {2}},
                                  {"aid", "unsigned long as u32", 4, {4}},
                                  {"level", "short as i16", 2, {8}},
                                  {"x_pos", "short as i16", 2, {10}},
                                  {"y_pos", "short as i16", 2, {12}},
                                  {"start_time", "unsigned long as u32", 4, {14}},
                              }};

const LayoutCase kSkillEntry{&PacketZcSkillEntry::type_desc(),
                             {{0u, kNewest, 16}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"aid", "unsigned long as u32", 4, {2}},
                                 {"creator_aid", "unsigned long as u32", 4, {6}},
                                 {"x_pos", "short as i16", 2, {10}},
                                 {"y_pos", "short as i16", 2, {12}},
                                 {"job", "unsigned char as u8", 1, {14}},
                                 {"is_visible", "bool as bool", 1, {15}},
                             }};

const LayoutCase kSkillEntry2{&PacketZcSkillEntry2::type_desc(),
                              {{0u, kNewest, 97}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"aid", "unsigned long as u32", 4, {2}},
                                  {"creator_aid", "unsigned long as u32", 4, {6}},
                                  {"x_pos", "short as i16", 2, {10}},
                                  {"y_pos", "short as i16", 2, {12}},
                                  {"job", "unsigned char as u8", 1, {14}},
                                  {"is_visible", "bool as bool", 1, {15}},
                                  {"is_contens", "bool as bool", 1, {16}},
                                  {"msg", "char[] as char[]", 80, {17}},
                              }};

const LayoutCase kDisappear{&PacketZcSkillDisappear::type_desc(),
                            {{0u, kNewest, 6}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"aid", "unsigned long as u32", 4, {2}},
                            }};

const LayoutCase kSpirits{&PacketZcSpirits::type_desc(),
                          {{0u, kNewest, 8}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"aid", "unsigned long as u32", 4, {2}},
                              {"num", "short as i16", 2, {6}},
                          }};

const LayoutCase kSpirits2{&PacketZcSpirits2::type_desc(),
                           {{0u, kNewest, 8}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"aid", "unsigned long as u32", 4, {2}},
                               {"num", "short as i16", 2, {6}},
                           }};

const LayoutCase kShield{&PacketZcMillenniumshield::type_desc(),
                         {{0u, kNewest, 10}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"aid", "unsigned long as u32", 4, {2}},
                             {"num", "short as i16", 2, {6}},
                             {"state", "short as i16", 2, {8}},
                         }};

const LayoutCase kDevotion{&PacketZcDevotionlist::type_desc(),
                           {{0u, kNewest, 28}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"my_aid", "unsigned long as u32", 4, {2}},
                               {"aid", "unsigned long[] as u32[]", 20, {6}},
                               {"range", "short as i16", 2, {26}},
                           }};

const LayoutCase kBladestop{&PacketZcBladestop::type_desc(),
                            {{0u, kNewest, 14}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"src_aid", "unsigned long as u32", 4, {2}},
                                {"dest_aid", "unsigned long as u32", 4, {6}},
                                {"flag", "int as i32", 4, {10}},
                            }};

const LayoutCase kSkillUpdate{&PacketZcSkillUpdate::type_desc(),
                              {{0u, kNewest, 6}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"aid", "unsigned long as u32", 4, {2}},
                              }};

const LayoutCase kDispel{&PacketZcDispel::type_desc(),
                         {{0u, kNewest, 6}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"aid", "unsigned long as u32", 4, {2}},
                         }};

const LayoutCase kSkillmsg{&PacketZcSkillmsg::type_desc(),
                           {{0u, kNewest, 6}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"msg_no", "int as i32", 4, {2}},
                           }};

const LayoutCase kMsgSkill{&PacketZcMsgSkill::type_desc(),
                           {{0u, kNewest, 8}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"skid", "unsigned short as u16", 2, {2}},
                               {"msgid", "int as i32", 4, {4}},
                           }};

const LayoutCase kWarplist{&PacketZcWarplist::type_desc(),
                           {{0u, kNewest, 68}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"skid", "unsigned short as u16", 2, {2}},
                               {"map_name", "char[] as char[]", 64, {4}},
                           }};

const LayoutCase kSelectWarppoint{&PacketCzSelectWarppoint::type_desc(),
                                  {{0u, kNewest, 20}},
                                  {
                                      {"packet_id", "short as i16", 2, {0}},
                                      {"skid", "unsigned short as u16", 2, {2}},
                                      {"map_name", "char[] as char[]", 16, {4}},
                                  }};

const LayoutCase kRemember{&PacketCzRememberWarppoint::type_desc(),
                           {{0u, kNewest, 2}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                           }};

const LayoutCase kAckRemember{&PacketZcAckRememberWarppoint::type_desc(),
                              {{0u, kNewest, 3}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"error_code", "unsigned char as u8", 1, {2}},
                              }};

const LayoutCase kCancelLockon{&PacketCzCancelLockon::type_desc(),
                               {{0u, kNewest, 2}},
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                               }};

const LayoutCase kStarskill{&PacketZcStarskill::type_desc(),
                            {{0u, kNewest, 32}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"map_name", "char[] as char[]", 24, {2}},
                                {"monster_id", "int as i32", 4, {26}},
                                {"star", "unsigned char as u8", 1, {30}},
                                {"result", "unsigned char as u8", 1, {31}},
                            }};

const LayoutCase kStarplace{&PacketZcStarplace::type_desc(),
                            {{0u, kNewest, 3}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"which", "char as i8", 1, {2}},
                            }};

const LayoutCase kAgreeStarplace{&PacketCzAgreeStarplace::type_desc(),
                                 {{0u, kNewest, 3}},
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"which", "char as i8", 1, {2}},
                                 }};

const LayoutCase kReqMakingarrow{&PacketCzReqMakingarrow::type_desc(),
                                 {{0u, kNewest, 4}},
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"id", "unsigned short as u16", 2, {2}},
                                 }};

const LayoutCase kAutospelllist{&PacketZcAutospelllist::type_desc(),
                                {{0u, kNewest, 30}},
                                {
                                    {"packet_id", "short as i16", 2, {0}},
                                    {"skid", "int[] as i32[]", 28, {2}},
                                }};

const LayoutCase kSelectautospell{&PacketCzSelectautospell::type_desc(),
                                  {{0u, kNewest, 6}},
                                  {
                                      {"packet_id", "short as i16", 2, {0}},
                                      {"skid", "int as i32", 4, {2}},
                                  }};

const LayoutCase kSelectResponse{&PacketCzSkillSelectResponse::type_desc(),
                                 {{0u, kNewest, 8}},
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"why", "long as i32", 4, {2}},
                                     {"skid", "unsigned short as u16", 2, {6}},
                                 }};

template <class T>
T read(const Bytes& bytes) {
  auto value = T::from(bytes);
  EXPECT_TRUE(value) << T::type_name();
  return value ? std::move(*value) : T{};
}

template <class T>
Bytes written(T value) {
  value.fill_raw();
  return value.raw();
}

TEST(SkillChoiceLayouts, EveryFixedLayoutReadsItsSlices) {
  for (const LayoutCase* layout :
       {&kGroundskill,    &kSkillEntry,     &kSkillEntry2,   &kDisappear,       &kSpirits,
        &kSpirits2,       &kShield,         &kDevotion,      &kBladestop,       &kSkillUpdate,
        &kDispel,         &kSkillmsg,       &kMsgSkill,      &kWarplist,        &kSelectWarppoint,
        &kRemember,       &kAckRemember,    &kCancelLockon,  &kStarskill,       &kStarplace,
        &kAgreeStarplace, &kReqMakingarrow, &kAutospelllist, &kSelectautospell, &kSelectResponse}) {
    testing::expect_layout(*layout);
  }
  // A short text names the missing range of the text, a shorter head its byte.
  const Bytes entry(97, 0);
  for (std::size_t n : {17u, 50u, 96u}) {
    auto failed = PacketZcSkillEntry2::from(std::span(entry).first(n));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (DecodeError{17, 97, n}));
  }
  EXPECT_EQ(PacketZcSkillEntry2::from(std::span(entry).first(16)).error(),
            (DecodeError{16, std::nullopt, 16}));
}

TEST(SkillChoiceLayouts, IdentityAndDecoderReachEveryType) {
  struct Case {
    const TypeDesc* type;
    std::uint16_t id;
    std::string_view text;
    std::size_t length;
    bool variable;
  };
  const Case cases[] = {
      {&PacketZcNotifyGroundskill::type_desc(), 0x0117, "0x1701", 18, false},
      {&PacketZcSkillEntry::type_desc(), 0x011F, "0x1f01", 16, false},
      {&PacketZcSkillEntry2::type_desc(), 0x01C9, "0xc901", 97, false},
      {&PacketZcSkillDisappear::type_desc(), 0x0120, "0x2001", 6, false},
      {&PacketZcSpirits::type_desc(), 0x01D0, "0xd001", 8, false},
      {&PacketZcSpirits2::type_desc(), 0x01E1, "0xe101", 8, false},
      {&PacketZcMillenniumshield::type_desc(), 0x0440, "0x4004", 10, false},
      {&PacketZcDevotionlist::type_desc(), 0x01CF, "0xcf01", 28, false},
      {&PacketZcBladestop::type_desc(), 0x01D1, "0xd101", 14, false},
      {&PacketZcSkillUpdate::type_desc(), 0x01AC, "0xac01", 6, false},
      {&PacketZcDispel::type_desc(), 0x01B9, "0xb901", 6, false},
      {&PacketZcSkillmsg::type_desc(), 0x0215, "0x1502", 6, false},
      {&PacketZcMsgSkill::type_desc(), 0x07E6, "0xe607", 8, false},
      {&PacketZcWarplist::type_desc(), 0x011C, "0x1c01", 68, false},
      {&PacketCzSelectWarppoint::type_desc(), 0x011B, "0x1b01", 20, false},
      {&PacketCzRememberWarppoint::type_desc(), 0x011D, "0x1d01", 2, false},
      {&PacketZcAckRememberWarppoint::type_desc(), 0x011E, "0x1e01", 3, false},
      {&PacketCzCancelLockon::type_desc(), 0x0118, "0x1801", 2, false},
      {&PacketZcStarskill::type_desc(), 0x020E, "0x0e02", 32, false},
      {&PacketZcStarplace::type_desc(), 0x0253, "0x5302", 3, false},
      {&PacketCzAgreeStarplace::type_desc(), 0x0254, "0x5402", 3, false},
      {&PacketZcMakingarrowList::type_desc(), 0x01AD, "0xad01", 4, true},
      {&PacketCzReqMakingarrow::type_desc(), 0x01AE, "0xae01", 4, false},
      {&PacketZcAutospelllist::type_desc(), 0x01CD, "0xcd01", 30, false},
      {&PacketCzSelectautospell::type_desc(), 0x01CE, "0xce01", 6, false},
      {&PacketZcSkillSelectRequest::type_desc(), 0x0442, "0x4204", 8, true},
      {&PacketCzSkillSelectResponse::type_desc(), 0x0443, "0x4304", 8, false},
  };
  std::vector<testing::IdentityCase> identities;
  for (const Case& c : cases) identities.push_back({c.type, 20120307, c.text, c.length});
  testing::expect_identity(identities);
  for (const Case& c : cases) {
    for (PacketVer pv : {20080102u, 20120307u, 20181121u}) {
      EXPECT_EQ(packets_parser::decoded_type(c.id, pv), c.type) << c.type->name << " at " << pv;
      EXPECT_EQ(packets_parser::is_variable_length(c.id, pv), c.variable) << c.type->name;
      if (!c.variable) {
        EXPECT_EQ(packets_parser::packet_len(c.id, pv), c.length) << c.type->name;
      }
    }
  }
}

TEST(GroundSkillUnits, ReadHandWorkedBytes) {
  const auto ground = read<PacketZcNotifyGroundskill>(bytes_of(
      {0x17, 0x01, 0x1A, 0x00, 0xE8, 0x03, 0, 0, 0x05, 0x00, 0x0A, 0x00, 0x14, 0x00, 0, 0, 0, 0}));
  EXPECT_EQ(ground.skid, 26);
  EXPECT_EQ(ground.aid, 1000u);
  EXPECT_EQ(ground.level, 5);
  EXPECT_EQ(ground.x_pos, 10);
  EXPECT_EQ(ground.y_pos, 20);
  EXPECT_EQ(ground.start_time, 0u);

  Bytes entry_bytes =
      bytes_of({0x1F, 0x01, 0x10, 0x27, 0, 0, 0x96, 0, 0, 0, 0x0A, 0x00, 0x14, 0x00, 0x7E, 0x01});
  const auto entry = read<PacketZcSkillEntry>(entry_bytes);
  EXPECT_EQ(entry.aid, 10000u);
  EXPECT_EQ(entry.creator_aid, 150u);
  EXPECT_EQ(entry.x_pos, 10);
  EXPECT_EQ(entry.y_pos, 20);
  EXPECT_EQ(entry.job, 126);
  EXPECT_TRUE(entry.is_visible);
  EXPECT_EQ(entry.to_json(0),
            "{\n"
            "\"packet_id\": \"0x1f01\",\n"
            "\"aid\": 10000,\n"
            "\"creator_aid\": 150,\n"
            "\"x_pos\": 10,\n"
            "\"y_pos\": 20,\n"
            "\"job\": 126,\n"
            "\"is_visible\": true\n"
            "}");
  entry_bytes.back() = 0x02;
  const auto hidden = read<PacketZcSkillEntry>(entry_bytes);
  EXPECT_FALSE(hidden.is_visible);
  EXPECT_TRUE(debug_text(hidden).ends_with(", is_visible[15, 16]: \"[02]\" }"));
  EXPECT_EQ(written(hidden).back(), 0x00);

  EXPECT_EQ(read<PacketZcSkillDisappear>(bytes_of({0x20, 0x01, 0x39, 0x30, 0, 0})).aid, 12345u);
}

TEST(GroundSkillUnits, GroundTextKeepsEveryCharacter) {
  FixtureWriter out;
  out.u16(0x01C9).u32(10000).u32(150).i16(10).i16(20).u8(126).u8(1).u8(1);
  const Bytes hello = Bytes(out.take());
  Bytes bytes = hello;
  for (char c : std::string_view("HELLO")) bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.resize(97, 0);
  const auto entry = read<PacketZcSkillEntry2>(bytes);
  EXPECT_EQ(display_text(entry),
            "PacketZcSkillEntry2\n"
            " packet_id(short as i16)[0, 2]: 0XC901,\n"
            " aid(unsigned long as u32)[2, 6]: 10000,\n"
            " creator_aid(unsigned long as u32)[6, 10]: 150,\n"
            " x_pos(short as i16)[10, 12]: 10,\n"
            " y_pos(short as i16)[12, 14]: 20,\n"
            " job(unsigned char as u8)[14, 15]: 126,\n"
            " is_visible(bool as bool)[15, 16]: true,\n"
            " is_contens(bool as bool)[16, 17]: true,\n"
            " msg(char[] as char[])[17, 97]: HELLO");
  EXPECT_EQ(entry.to_json(0),
            "{\n"
            "\"packet_id\": \"0xc901\",\n"
            "\"aid\": 10000,\n"
            "\"creator_aid\": 150,\n"
            "\"x_pos\": 10,\n"
            "\"y_pos\": 20,\n"
            "\"job\": 126,\n"
            "\"is_visible\": true,\n"
            "\"is_contens\": true,\n"
            "\"msg\": \"HELLO" +
                escaped_nuls(75) +
                "\"\n"
                "}");
  // The JSON form reads back to the same bytes.
  auto back = read_json<PacketZcSkillEntry2>(entry.to_json(0));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(written(*back), bytes);

  // A NUL inside the text is skipped in the display but kept on the wire.
  Bytes split = hello;
  for (int b : {0x41, 0x42, 0x00, 0x43, 0x44, 0xE9}) split.push_back(static_cast<std::uint8_t>(b));
  split.resize(97, 0);
  const auto text = read<PacketZcSkillEntry2>(split);
  EXPECT_TRUE(display_text(text).ends_with("msg(char[] as char[])[17, 97]: ABCD\xC3\xA9"));
  EXPECT_EQ(text.msg[5], U'\u00E9');
  EXPECT_EQ(written(text), split);

  auto long_text = read_json<PacketZcSkillEntry2>("{\"msg\": \"\\u0141" + std::string(99, 'x') +
                                                  "\", \"is_contens\": true}");
  ASSERT_TRUE(long_text);
  EXPECT_TRUE(long_text->is_contens);
  const Bytes out_bytes = written(*long_text);
  ASSERT_EQ(out_bytes.size(), 97u);
  EXPECT_EQ(out_bytes[17], 0x41);
  EXPECT_EQ(out_bytes[96], 'x');
  auto no_text = read_json<PacketZcSkillEntry2>(R"({"msg": null})");
  ASSERT_TRUE(no_text);
  Bytes zeros(97, 0);
  zeros[0] = 0xC9;
  zeros[1] = 0x01;
  EXPECT_EQ(written(*no_text), zeros);

  auto signed_cell = read_json<PacketZcSkillEntry2>(R"({"x_pos": -32768})");
  ASSERT_TRUE(signed_cell);
  EXPECT_EQ(signed_cell->x_pos, -32768);
  auto level = read_json<PacketZcNotifyGroundskill>(R"({"level": -1, "start_time": 4294967295})");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->level, -1);
  EXPECT_EQ(level->start_time, 4294967295u);
  testing::expect_json_error<PacketZcNotifyGroundskill>(R"({"start_time": 4294967296})",
                                                        "Invalid value 4294967296 for start_time");
  testing::expect_json_error<PacketZcNotifyGroundskill>(R"({"skid": -1, "level": "x"})",
                                                        "Invalid value -1 for skid");
  testing::expect_json_error<PacketZcSkillEntry2>(R"({"is_contens": 1})",
                                                  "Invalid value 1 for is_contens");
  testing::expect_json_error<PacketZcSkillEntry2>(R"({"job": 256})", "Invalid value 256 for job");
}

TEST(UnitSkillStates, DevotionLinksPrintAsAnArray) {
  FixtureWriter out;
  out.u16(0x01CF).u32(1);
  for (std::uint32_t id = 2; id <= 6; ++id) out.u32(id);
  out.i16(7);
  const Bytes bytes = out.take();
  const auto links = read<PacketZcDevotionlist>(bytes);
  EXPECT_EQ(links.my_aid, 1u);
  EXPECT_EQ(links.aid, (std::array<std::uint32_t, 5>{2, 3, 4, 5, 6}));
  EXPECT_EQ(links.range, 7);
  EXPECT_NE(display_text(links).find("aid(unsigned long[] as u32[])[6, 26]: [23456],"),
            std::string::npos);
  EXPECT_EQ(written(links), bytes);

  PacketZcDevotionlist built;
  built.my_aid = 10;
  built.aid = {11, 12, 0, 0, 0};
  built.range = 7;
  EXPECT_EQ(display_text(built),
            "PacketZcDevotionlist\n"
            " packet_id(short as i16)[0, 2]: 0XCF01,\n"
            " my_aid(unsigned long as u32)[2, 6]: 10,\n"
            " aid(unsigned long[] as u32[])[6, 26]: [1112000],\n"
            " range(short as i16)[26, 28]: 7");
  const std::string json = built.to_json(0);
  EXPECT_EQ(json,
            "{\n"
            "\"packet_id\": \"0xcf01\",\n"
            "\"my_aid\": 10,\n"
            "\"aid\": [11,12,0,0,0],\n"
            "\"range\": 7\n"
            "}");
  // Number arrays are not read from JSON: the ids stay zero.
  auto back = read_json<PacketZcDevotionlist>(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->my_aid, 10u);
  EXPECT_EQ(back->aid, (std::array<std::uint32_t, 5>{}));
  auto range = read_json<PacketZcDevotionlist>(R"({"range": -3})");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->range, -3);
  testing::expect_json_error<PacketZcDevotionlist>(R"({"range": 40000})",
                                                   "Invalid value 40000 for range");
}

TEST(UnitSkillStates, NumbersKeepTheirSign) {
  Bytes blade = bytes_of({0xD1, 0x01, 1, 0, 0, 0, 2, 0, 0, 0, 0x02, 0, 0, 0});
  EXPECT_EQ(read<PacketZcBladestop>(blade).flag, 2);
  std::fill(blade.begin() + 10, blade.end(), 0xFF);
  const auto released = read<PacketZcBladestop>(blade);
  EXPECT_EQ(released.flag, -1);
  EXPECT_TRUE(display_text(released).ends_with("flag(int as i32)[10, 14]: -1"));
  EXPECT_EQ(written(released), blade);

  const Bytes tail = bytes_of({0x39, 0x30, 0, 0, 0xFF, 0xFF});
  Bytes first = bytes_of({0xD0, 0x01});
  Bytes second = bytes_of({0xE1, 0x01});
  first.insert(first.end(), tail.begin(), tail.end());
  second.insert(second.end(), tail.begin(), tail.end());
  const auto spheres = read<PacketZcSpirits>(first);
  const auto spheres2 = read<PacketZcSpirits2>(second);
  EXPECT_EQ(spheres.aid, 12345u);
  EXPECT_EQ(spheres.num, -1);
  EXPECT_EQ(spheres2.aid, spheres.aid);
  EXPECT_EQ(spheres2.num, spheres.num);
  const std::string text = display_text(spheres);
  const std::string text2 = display_text(spheres2);
  EXPECT_EQ(text.substr(text.find(",\n aid")), text2.substr(text2.find(",\n aid")));
  EXPECT_TRUE(text2.starts_with("PacketZcSpirits2\n packet_id(short as i16)[0, 2]: 0XE101,\n"));

  EXPECT_EQ(
      read<PacketZcMillenniumshield>(bytes_of({0x40, 0x04, 1, 0, 0, 0, 3, 0, 0x00, 0x80})).state,
      -32768);
  EXPECT_EQ(read<PacketZcDispel>(bytes_of({0xB9, 0x01, 0, 0, 0, 0})).aid, 0u);
}

TEST(SkillNotices, ReadWriteAndJson) {
  EXPECT_EQ(read<PacketZcSkillmsg>(bytes_of({0x15, 0x02, 0x15, 0, 0, 0})).msg_no, 21);
  EXPECT_EQ(read<PacketZcSkillmsg>(bytes_of({0x15, 0x02, 0xFF, 0xFF, 0xFF, 0xFF})).msg_no, -1);
  EXPECT_EQ(read<PacketZcMsgSkill>(bytes_of({0xE6, 0x07, 5, 0, 0, 0, 0, 0x80})).msgid, -2147483648);
  PacketZcMsgSkill notice;
  notice.skid = 5;
  notice.msgid = 1;
  EXPECT_EQ(written(notice), bytes_of({0xE6, 0x07, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00}));

  auto negative = read_json<PacketZcSkillmsg>(R"({"msg_no": -5})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->msg_no, -5);
  testing::expect_json_error<PacketZcSkillmsg>(R"({"msg_no": "2147483648"})",
                                               "Invalid value 2147483648 for msg_no");
  testing::expect_json_error<PacketZcMsgSkill>(R"({"skid": -1})", "Invalid value -1 for skid");
  auto missing = read_json<PacketZcMsgSkill>(R"({"skid": 3})");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->msgid, 0);
}

TEST(WarpPoints, NamesAreCharacterArrays) {
  PacketCzSelectWarppoint cancel;
  cancel.skid = 27;
  cancel.map_name = chars_of<16>(U"cancel");
  EXPECT_EQ(written(cancel), bytes_of({0x1B, 0x01, 0x1B, 0x00, 0x63, 0x61, 0x6E, 0x63, 0x65, 0x6C,
                                       0,    0,    0,    0,    0,    0,    0,    0,    0,    0}));
  PacketCzSelectWarppoint full;
  full.map_name = chars_of<16>(U"abcdefghijklmnop");
  const Bytes full_bytes = written(full);
  EXPECT_EQ(
      Bytes(full_bytes.begin() + 4, full_bytes.end()),
      Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}));

  FixtureWriter out;
  out.u16(0x011C).u16(26).fixed_text("prontera.gat", 16).fixed_text("geffen.gat", 16).zeros(32);
  Bytes list_bytes = out.take();
  list_bytes[4 + 16 + 11] = 0xE9;
  const auto list = read<PacketZcWarplist>(list_bytes);
  EXPECT_TRUE(display_text(list).ends_with(
      "map_name(char[] as char[])[4, 68]: prontera.gatgeffen.gat\xC3\xA9"));
  EXPECT_EQ(list.map_name[16 + 11], U'\u00E9');
  EXPECT_EQ(written(list), list_bytes);
  EXPECT_NE(debug_text(list).find("map_name[4, 68]: \"[70, 72, 6F, "), std::string::npos);

  auto from_json = read_json<PacketZcWarplist>("{\"map_name\": \"" + std::string(70, 'm') + "\"}");
  ASSERT_TRUE(from_json);
  const Bytes json_bytes = written(*from_json);
  EXPECT_EQ(json_bytes.size(), 68u);
  EXPECT_EQ(std::count(json_bytes.begin(), json_bytes.end(), 'm'), 64);
  testing::expect_json_error<PacketZcWarplist>(R"({"skid": -1})", "Invalid value -1 for skid");

  const auto ack = read<PacketZcAckRememberWarppoint>(bytes_of({0x1E, 0x01, 0xFF}));
  EXPECT_EQ(ack.error_code, 255);
  testing::expect_json_error<PacketZcAckRememberWarppoint>(R"({"error_code": 256})",
                                                           "Invalid value 256 for error_code");
}

TEST(WarpPoints, IdOnlyRequests) {
  auto remember = read_json<PacketCzRememberWarppoint>(R"({"packet_id": "0x1801", "x": "bad"})");
  ASSERT_TRUE(remember);
  EXPECT_EQ(written(*remember), bytes_of({0x1D, 0x01}));
  EXPECT_EQ(display_text(*remember),
            "PacketCzRememberWarppoint\n packet_id(short as i16)[0, 2]: 0X1D01");
  EXPECT_EQ(remember->to_json(0), "{\n\"packet_id\": \"0x1d01\"\n}");
  auto lockon = read_json<PacketCzCancelLockon>(R"({"skid": -1})");
  ASSERT_TRUE(lockon);
  EXPECT_EQ(written(*lockon), bytes_of({0x18, 0x01}));
  EXPECT_EQ(display_text(*lockon), "PacketCzCancelLockon\n packet_id(short as i16)[0, 2]: 0X1801");
  EXPECT_EQ(testing::line_count(lockon->to_json(0)), 3u);
}

TEST(StarPlaces, WhichIsASignedByte) {
  const auto place = read<PacketZcStarplace>(bytes_of({0x53, 0x02, 0x02}));
  EXPECT_EQ(place.which, 2);
  EXPECT_TRUE(display_text(place).ends_with("which(char as i8)[2, 3]: 2"));
  EXPECT_EQ(place.to_json(0), "{\n\"packet_id\": \"0x5302\",\n\"which\": 2\n}");
  PacketCzAgreeStarplace agree;
  agree.which = place.which;
  EXPECT_EQ(written(agree), bytes_of({0x54, 0x02, 0x02}));

  auto negative = read_json<PacketZcStarplace>(R"({"which": -1})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(written(*negative), bytes_of({0x53, 0x02, 0xFF}));
  EXPECT_EQ(read<PacketZcStarplace>(bytes_of({0x53, 0x02, 0xFF})).which, -1);
  testing::expect_json_error<PacketCzAgreeStarplace>(R"({"which": 128})",
                                                     "Invalid value 128 for which");

  FixtureWriter out;
  out.u16(0x020E).fixed_text("", 24).i32(-1).u8(1).u8(40);
  const auto notice = read<PacketZcStarskill>(out.take());
  EXPECT_EQ(notice.monster_id, -1);
  EXPECT_EQ(notice.result, 40);
  auto long_name = read_json<PacketZcStarskill>("{\"map_name\": \"" + std::string(30, 'n') + "\"}");
  ASSERT_TRUE(long_name);
  EXPECT_EQ(long_name->map_name, chars_of<24>(std::u32string(24, U'n')));
  testing::expect_json_error<PacketZcStarskill>(R"({"star": 256})", "Invalid value 256 for star");
  testing::expect_json_error<PacketZcStarskill>(
      R"({"result": -1, "star": 256, "monster_id": "2147483648"})",
      "Invalid value 2147483648 for monster_id");
}

TEST(SkillChoices, ArrowListCountsWholeRecords) {
  const Bytes bytes = bytes_of({0xAD, 0x01, 0x64, 0x00, 0x40, 0x9C, 0xD2, 0x04, 0x99});
  struct Case {
    std::size_t length;
    std::size_t records;
  };
  for (const Case c : {Case{4, 0}, Case{5, 0}, Case{8, 2}, Case{9, 2}}) {
    auto list = PacketZcMakingarrowList::from(std::span(bytes).first(c.length));
    ASSERT_TRUE(list) << c.length;
    EXPECT_EQ(list->packet_length, 100);
    ASSERT_EQ(list->arrow_list.size(), c.records) << c.length;
    EXPECT_EQ(list->raw(), Bytes(bytes.begin(), bytes.begin() + 4 + 2 * c.records));
  }
  EXPECT_FALSE(PacketZcMakingarrowList::from(std::span(bytes).first(3)));

  auto list = PacketZcMakingarrowList::from(bytes);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->arrow_list[0].index, -25536);
  EXPECT_EQ(list->arrow_list_raw[1], bytes_of({0xD2, 0x04}));
  EXPECT_TRUE(
      display_text(*list).ends_with("\n arrow_list([] as Vec)[4, 6]: \n  >ArrowitemInfo\n "
                                    "index(short as i16)[0, 2]: -25536\n  "
                                    ">ArrowitemInfo\n index(short as i16)[0, 2]: 1234"))
      << display_text(*list);
  EXPECT_EQ(list->to_json(0), "{\n\"packet_id\": \"0xad01\",\n\"packet_length\": 100\n}");

  auto empty = read_json<PacketZcMakingarrowList>(R"({"arrow_list": [1]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->arrow_list.empty());
  EXPECT_TRUE(display_text(*empty).ends_with("arrow_list([] as Vec)[4, 6]: "));
  empty->set_arrow_list(list->arrow_list);
  empty->packet_length = 8;
  EXPECT_EQ(written(*empty), bytes_of({0xAD, 0x01, 0x08, 0x00, 0x40, 0x9C, 0xD2, 0x04}));

  testing::expect_json_error<ArrowitemInfo>(R"({"index": 40000})", "Invalid value 40000 for index");
}

TEST(SkillChoices, AutoSpellAndAnswers) {
  Bytes bytes(30, 0);
  bytes[0] = 0xCD;
  bytes[1] = 0x01;
  bytes[2] = 5;
  const auto offer = read<PacketZcAutospelllist>(bytes);
  EXPECT_EQ(offer.skid, (std::array<std::int32_t, 7>{5, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(display_text(offer).ends_with("skid(int[] as i32[])[2, 30]: [5000000]"));
  EXPECT_EQ(offer.to_json(0), "{\n\"packet_id\": \"0xcd01\",\n\"skid\": [5,0,0,0,0,0,0]\n}");

  auto negative = read_json<PacketCzSelectautospell>(R"({"skid": -1})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->skid, -1);
  testing::expect_json_error<PacketCzReqMakingarrow>(R"({"id": -1})", "Invalid value -1 for id");
  // Cancelled choices.
  EXPECT_EQ(written(PacketCzReqMakingarrow{}), bytes_of({0xAE, 0x01, 0x00, 0x00}));
  EXPECT_EQ(written(PacketCzSelectautospell{}), bytes_of({0xCE, 0x01, 0, 0, 0, 0}));
  PacketCzReqMakingarrow chosen;
  chosen.id_ = 1750;
  EXPECT_EQ(written(chosen), bytes_of({0xAE, 0x01, 0xD6, 0x06}));
  EXPECT_NE(display_text(chosen).find("\n id(unsigned short as u16)[2, 4]: 1750"),
            std::string::npos);

  testing::expect_json_error<PacketCzSkillSelectResponse>(R"({"skid": -1, "why": "x"})",
                                                          "Invalid value x for why");
}

TEST(SkillChoices, SkillSelectionKeepsAnOddLastByte) {
  const Bytes bytes = bytes_of({0x42, 0x04, 0x0C, 0x00, 0x01, 0, 0, 0, 0x05, 0, 0x06, 0, 0x07});
  EXPECT_FALSE(PacketZcSkillSelectRequest::from(std::span(bytes).first(7)));
  auto none = PacketZcSkillSelectRequest::from(std::span(bytes).first(9));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->skidlist.empty());
  EXPECT_EQ(none->skidlist_raw.size(), 1u);
  EXPECT_EQ(none->raw().size(), 9u);
  EXPECT_TRUE(display_text(*none).ends_with("skidlist(unsigned short[] as u16[])[8, ?]: []"));

  auto two = PacketZcSkillSelectRequest::from(bytes);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->why, 1);
  EXPECT_EQ(two->skidlist, (std::vector<std::uint16_t>{5, 6}));
  EXPECT_EQ(two->skidlist_raw.size(), 5u);
  EXPECT_EQ(two->raw(), bytes);
  EXPECT_TRUE(display_text(*two).ends_with("skidlist(unsigned short[] as u16[])[8, ?]: [56]"));
  EXPECT_TRUE(debug_text(*two).ends_with("skidlist[8, ?]: \"[05, 00, 06, 00, 07]\" }"));
  const std::string json = two->to_json(0);
  EXPECT_EQ(json,
            "{\n\"packet_id\": \"0x4204\",\n\"packet_length\": 12,\n\"why\": 1,\n"
            "\"skidlist\": [5,6]\n}");
  EXPECT_EQ(written(*two), Bytes(bytes.begin(), bytes.end() - 1));

  // The list is not read from JSON.
  auto back = read_json<PacketZcSkillSelectRequest>(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->why, 1);
  EXPECT_TRUE(back->skidlist.empty());
  testing::expect_json_error<PacketZcSkillSelectRequest>(R"({"why": 2147483648})",
                                                         "Invalid value 2147483648 for why");
}

}  // namespace
}  // namespace kelvanor::packets::skill_info_choice_test
