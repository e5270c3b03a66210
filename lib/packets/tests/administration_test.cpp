// The administration and miscellaneous messages: every fixed layout against
// its table, the catalogue of ids and lengths, the check result cut at its
// fixed length whatever its length field says, the configuration request as
// the client sends it, the game-master status answer, the names kept as
// their bytes, the odd offsets of the manner messages, the 32-bit counters of
// the paid-time notices, and the JSON readers.

#include <kelvanor/packets/messages/administration.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::administration_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kLong;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

TEST(Administration, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzConfig::type_desc(), 10, {{"config", kLong, 4}, {"value", kI32, 4}}),
      fixed_layout(PacketZcConfig::type_desc(), 10, {{"config", kLong, 4}, {"value", kI32, 4}}),
      fixed_layout(PacketZcConfigNotify::type_desc(), 3, {{"b_open_equipment_win", kBool, 1}}),
      fixed_layout(PacketCzPkmodeChange::type_desc(), 3, {{"is_turn_on", kBool, 1}}),
      fixed_layout(PacketZcCongratulation::type_desc(), 6, {{"aid", kU32, 4}}),
      fixed_layout(PacketZcDeathQuestion::type_desc(), 6,
                   {{"qcategory", kI16, 2}, {"qnum", kI16, 2}}),
      fixed_layout(PacketCzDeathQuestion::type_desc(), 4, {{"qanswer", kI16, 2}}),
      fixed_layout(PacketCzKsyEvent::type_desc(), 8, {{"index", kI16, 2}, {"count", kI32, 4}}),
      fixed_layout(PacketCzBlockingPlayCancel::type_desc(), 2, {}),
      fixed_layout(PacketCzReqStatusGm::type_desc(), 26, {{"char_name", kChars, 24}}),
      fixed_layout(PacketZcAckStatusGm::type_desc(), 42, testing::statistics_fields()),
      fixed_layout(PacketCzReqAccountname::type_desc(), 6, {{"aid", kU32, 4}}),
      fixed_layout(PacketZcAckAccountname::type_desc(), 30,
                   {{"aid", kU32, 4}, {"name", kChars, 24}}),
      fixed_layout(PacketCzDisconnectCharacter::type_desc(), 6, {{"aid", kU32, 4}}),
      fixed_layout(PacketZcAckDisconnectCharacter::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketCzDisconnectAllCharacter::type_desc(), 2, {}),
      fixed_layout(PacketCzMovetoMap::type_desc(), 22,
                   {{"map_name", kChars, 16}, {"x_pos", kI16, 2}, {"y_pos", kI16, 2}}),
      fixed_layout(PacketCzRemoveAid::type_desc(), 26, {{"account_name", kChars, 24}}),
      fixed_layout(PacketCzShift::type_desc(), 26, {{"character_name", kChars, 24}}),
      fixed_layout(PacketCzRecall::type_desc(), 26, {{"account_name", kChars, 24}}),
      fixed_layout(PacketCzRecallGid::type_desc(), 26, {{"character_name", kChars, 24}}),
      fixed_layout(PacketCzGmFullstrip::type_desc(), 6, {{"target_aid", kU32, 4}}),
      fixed_layout(PacketCzReqUserCount::type_desc(), 2, {}),
      fixed_layout(PacketZcUserCount::type_desc(), 6, {{"count", kI32, 4}}),
      fixed_layout(PacketCzReqGiveMannerPoint::type_desc(), 9,
                   {{"other_aid", kU32, 4}, {"atype", kU8, 1}, {"point", kI16, 2}}),
      fixed_layout(PacketZcAckGiveMannerPoint::type_desc(), 6, {{"result", kU32, 4}}),
      fixed_layout(PacketZcNotifyMannerPointGiven::type_desc(), 27,
                   {{"atype", kU8, 1}, {"other_char_name", kChars, 24}}),
      fixed_layout(PacketCzReqGiveMannerByname::type_desc(), 26, {{"char_name", kChars, 24}}),
      fixed_layout(PacketCzReqRemaintime::type_desc(), 2, {}),
      fixed_layout(PacketZcReplyRemaintime::type_desc(), 14,
                   {{"result", kI32, 4}, {"expiration_date", kI32, 4}, {"remain_time", kI32, 4}}),
      fixed_layout(PacketZcInfoRemaintime::type_desc(), 10,
                   {{"atype", kI32, 4}, {"remain_time", kI32, 4}}),
      fixed_layout(PacketZcNotifyPcbang::type_desc(), 2, {}),
      fixed_layout(PacketZcPcbangEffect::type_desc(), 14,
                   {{"exp_factor", kI32, 4}, {"exp_factor2", kI32, 4}, {"drop_factor", kI32, 4}}),
      fixed_layout(PacketZcNotifyPcbangPlayingTime::type_desc(), 6, {{"time_minute", kI32, 4}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredType declared[] = {
      {&PacketZcDefineCheck::type_desc(),
       8,
       {{"packet_id", kI16, "0, 2"}, {"packet_length", kI16, "2, 4"}, {"result", kI32, "4, 8"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them, written apart
// from the declarations. The check result carries a length field but is cut
// at its fixed 8 bytes.
TEST(Administration, CatalogueAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzBlockingPlayCancel", 0x0447, 2, 2},
      {"PacketCzConfig", 0x02d8, 10, 10},
      {"PacketCzDeathQuestion", 0x0286, 4, 4},
      {"PacketCzDisconnectAllCharacter", 0x00ce, 2, 2},
      {"PacketCzDisconnectCharacter", 0x00cc, 6, 6},
      {"PacketCzGmFullstrip", 0x07f5, 6, 6},
      {"PacketCzKsyEvent", 0x02a5, 8, 8},
      {"PacketCzMovetoMap", 0x0140, 22, 22},
      {"PacketCzPkmodeChange", 0x0138, 3, 3},
      {"PacketCzRecall", 0x01bc, 26, 26},
      {"PacketCzRecallGid", 0x01bd, 26, 26},
      {"PacketCzRemoveAid", 0x01ba, 26, 26},
      {"PacketCzReqAccountname", 0x01df, 6, 6},
      {"PacketCzReqGiveMannerByname", 0x0212, 26, 26},
      {"PacketCzReqGiveMannerPoint", 0x0149, 9, 9},
      {"PacketCzReqRemaintime", 0x01c0, 2, 2},
      {"PacketCzReqStatusGm", 0x0213, 26, 26},
      {"PacketCzReqUserCount", 0x00c1, 2, 2},
      {"PacketCzShift", 0x01bb, 26, 26},
      {"PacketZcAckAccountname", 0x01e0, 30, 30},
      {"PacketZcAckDisconnectCharacter", 0x00cd, 3, 3},
      {"PacketZcAckGiveMannerPoint", 0x014a, 6, 6},
      {"PacketZcAckStatusGm", 0x0214, 42, 42},
      {"PacketZcConfig", 0x02d9, 10, 10},
      {"PacketZcConfigNotify", 0x02da, 3, 3},
      {"PacketZcCongratulation", 0x01ea, 6, 6},
      {"PacketZcDeathQuestion", 0x0285, 6, 6},
      {"PacketZcDefineCheck", 0x07ff, 8, 8},
      {"PacketZcInfoRemaintime", 0x01c2, 10, 10},
      {"PacketZcNotifyMannerPointGiven", 0x014b, 27, 27},
      {"PacketZcNotifyPcbang", 0x0278, 2, 2},
      {"PacketZcNotifyPcbangPlayingTime", 0x02bc, 6, 6},
      {"PacketZcPcbangEffect", 0x027b, 14, 14},
      {"PacketZcReplyRemaintime", 0x01c1, 14, 14},
      {"PacketZcUserCount", 0x00c2, 6, 6},
  };
  const PacketVer versions[] = {0u, 20080827u, 20120307u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(
      lines, {"PacketCzBlockingPlayCancel", "PacketCzDisconnectAllCharacter", "PacketCzRecall",
              "PacketCzRecallGid", "PacketCzRemoveAid", "PacketCzReqGiveMannerByname",
              "PacketCzReqRemaintime", "PacketCzReqStatusGm", "PacketCzReqUserCount",
              "PacketCzShift", "PacketZcNotifyPcbang"});

  const testing::FramedIdentity identities[] = {
      {&PacketZcDefineCheck::type_desc(), 0x07ff, "0xff07", 8},
      {&PacketCzReqUserCount::type_desc(), 0x00c1, "0xc100", 2},
      {&PacketZcAckGiveMannerPoint::type_desc(), 0x014a, "0x4a01", 6},
      {&PacketZcCongratulation::type_desc(), 0x01ea, "0xea01", 6},
  };
  testing::expect_framing(identities, versions);
}

TEST(Administration, CheckResultIsCutAtEightBytes) {
  const Bytes wire = bytes_of({0xFF, 0x07, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00});
  Bytes longer = wire;
  longer.insert(longer.end(), 12, 0xAA);
  for (const Bytes& input : {wire, longer}) {
    const auto check = PacketZcDefineCheck::from(input);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->packet_length, 20);
    EXPECT_EQ(check->result, 1);
    EXPECT_EQ(check->raw(), wire);
    auto again = *check;
    again.fill_raw();
    EXPECT_EQ(again.raw(), wire);
  }
  EXPECT_FALSE(PacketZcDefineCheck::from(std::span(wire).first(7)));
}

TEST(Administration, ConfigurationRequestAndAnswers) {
  // The open-equipment-window setting switched on, as the client sends it.
  auto request = *read_json<PacketCzConfig>(R"({"config": "0", "value": "1"})");
  EXPECT_EQ(request.to_json(0), "{\n\"packet_id\": \"0xd802\",\n\"config\": 0,\n\"value\": 1\n}");
  request.fill_raw();
  EXPECT_EQ(request.raw(), bytes_of({0xD8, 0x02, 0, 0, 0, 0, 1, 0, 0, 0}));

  const auto answer =
      PacketZcConfig::from(FixtureWriter().u16(0x02d9).i32(-1).i32(1).u16(0xBEEF).take());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->config, -1);
  EXPECT_EQ(answer->raw().size(), 10u);
  EXPECT_EQ(display_text(*answer),
            "PacketZcConfig\n packet_id(short as i16)[0, 2]: 0XD902,\n"
            " config(long as i32)[2, 6]: -1,\n value(int as i32)[6, 10]: 1");

  // A flag byte of 2 is not "on", and is shown as received until written.
  auto notice = *PacketZcConfigNotify::from(bytes_of({0xDA, 0x02, 0x02}));
  EXPECT_FALSE(notice.b_open_equipment_win);
  EXPECT_EQ(debug_text(notice),
            "PacketZcConfigNotify { packet_id[0, 2]: \"[DA, 02]\", "
            "b_open_equipment_win[2, 3]: \"[02]\" }");
  notice.fill_raw();
  EXPECT_EQ(notice.raw(), bytes_of({0xDA, 0x02, 0x00}));
  EXPECT_EQ(read_json<PacketZcConfigNotify>("{}")->to_json(0),
            "{\n\"packet_id\": \"0xda02\",\n\"b_open_equipment_win\": false\n}");
}

TEST(Administration, StatusAnswerHoldsTwentySixValues) {
  FixtureWriter w;
  w.u16(0x0214);
  for (std::uint8_t k = 0; k < 12; ++k) w.u8(static_cast<std::uint8_t>(250 + k % 6));
  for (std::int16_t k = 0; k < 14; ++k) w.i16(static_cast<std::int16_t>(-1000 * k - 1));
  w.u8(0x77);
  const Bytes wire = w.take();
  const auto status = PacketZcAckStatusGm::from(wire);
  ASSERT_TRUE(status);
  const int bytes_read[] = {status->str, status->standard_str, status->agi,  status->standard_agi,
                            status->vit, status->standard_vit, status->int_, status->standard_int,
                            status->dex, status->standard_dex, status->luk,  status->standard_luk};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(bytes_read[k], 250 + k % 6) << k;
  const int shorts_read[] = {status->att_power,
                             status->refining_power,
                             status->max_matt_power,
                             status->min_matt_power,
                             status->itemdef_power,
                             status->plusdef_power,
                             status->mdef_power,
                             status->plusmdef_power,
                             status->hit_success_value,
                             status->avoid_success_value,
                             status->plus_avoid_success_value,
                             status->critical_success_value,
                             status->aspd,
                             status->plus_aspd};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(shorts_read[k], -1000 * k - 1) << k;
  EXPECT_EQ(status->raw(), Bytes(wire.begin(), wire.end() - 1));
  const std::string json = status->to_json(0);
  EXPECT_NE(json.find("\"int\": 250,\n\"standard_int\": 251,\n"), std::string::npos);
  EXPECT_NE(json.find("\"att_power\": -1,\n"), std::string::npos);
  EXPECT_TRUE(json.ends_with("\"plus_aspd\": -13001\n}"));
  EXPECT_NE(display_text(*status).find(" int(unsigned char as u8)[8, 9]: 250,\n"),
            std::string::npos);

  // From JSON: the values print at once, the field bytes only once written.
  auto parsed =
      *read_json<PacketZcAckStatusGm>(R"({"str": "+12", "agi": "012", "aspd": "-32768"})");
  EXPECT_EQ(parsed.str, 12);
  EXPECT_EQ(parsed.agi, 12);
  EXPECT_NE(debug_text(parsed).find("aspd[38, 40]: \"[00, 00]\""), std::string::npos);
  parsed.fill_raw();
  ASSERT_EQ(parsed.raw().size(), 42u);
  EXPECT_EQ(Bytes(parsed.raw().begin() + 38, parsed.raw().begin() + 40), bytes_of({0x00, 0x80}));
}

// Names are one character per byte: all 24 without a terminator, NULs
// skipped in the readable form and kept in JSON, high bytes as U+0080..U+00FF.
TEST(Administration, NamesAreKeptAsTheirBytes) {
  const auto recall =
      PacketCzRecall::from(FixtureWriter().u16(0x01bc).fixed_text("Mira", 24).take());
  ASSERT_TRUE(recall);
  EXPECT_EQ(display_text(*recall),
            "PacketCzRecall\n packet_id(short as i16)[0, 2]: 0XBC01,\n"
            " account_name(char[] as char[])[2, 26]: Mira");

  const Bytes full = FixtureWriter().u16(0x0212).text("ABCDEFGHIJKLMNOPQRSTUVWX").take();
  auto byname = *PacketCzReqGiveMannerByname::from(full);
  EXPECT_TRUE(display_text(byname).ends_with("[2, 26]: ABCDEFGHIJKLMNOPQRSTUVWX"));
  byname.fill_raw();
  EXPECT_EQ(byname.raw(), full);

  FixtureWriter w;
  w.u16(0x014b).u8(1).bytes({'A', 'b', 0, 'c', 0xE9}).zeros(19);
  const Bytes given = w.take();
  auto notice = *PacketZcNotifyMannerPointGiven::from(given);
  EXPECT_TRUE(
      display_text(notice).ends_with(" atype(unsigned char as u8)[2, 3]: 1,\n"
                                     " other_char_name(char[] as char[])[3, 27]: Abc\xC3\xA9"));
  EXPECT_NE(notice.to_json(0).find("\"other_char_name\": \"Ab\\u0000c\xC3\xA9\\u0000"),
            std::string::npos);
  notice.fill_raw();
  EXPECT_EQ(notice.raw(), given);

  // From JSON: 24 characters at most, each written as its low 8 bits.
  auto moved = *read_json<PacketCzMovetoMap>(
      R"({"map_name": "abcdefghijklmnopqrst", "x_pos": "-32768", "y_pos": "+7"})");
  EXPECT_EQ(moved.map_name, testing::chars_of<16>(U"abcdefghijklmnop"));
  auto shift = *read_json<PacketCzShift>("{\"character_name\": \"\xC5\x81x\xE2\x82\xAC\"}");
  shift.fill_raw();
  EXPECT_EQ(Bytes(shift.raw().begin() + 2, shift.raw().begin() + 5), bytes_of({0x41, 'x', 0xAC}));
  moved.fill_raw();
  EXPECT_EQ(Bytes(moved.raw().end() - 4, moved.raw().end()), bytes_of({0x00, 0x80, 0x07, 0x00}));
}

TEST(Administration, MannerPointsAtOddOffsets) {
  const Bytes wire = FixtureWriter().u16(0x0149).u32(0x01020304).u8(1).i16(-5).take();
  const auto give = PacketCzReqGiveMannerPoint::from(wire);
  ASSERT_TRUE(give);
  EXPECT_EQ(give->other_aid, 0x01020304u);
  EXPECT_EQ(give->atype, 1);
  EXPECT_EQ(give->point, -5);
  EXPECT_EQ(display_text(*give),
            "PacketCzReqGiveMannerPoint\n packet_id(short as i16)[0, 2]: 0X4901,\n"
            " other_aid(unsigned long as u32)[2, 6]: 16909060,\n"
            " atype(unsigned char as u8)[6, 7]: 1,\n point(short as i16)[7, 9]: -5");
  EXPECT_EQ(debug_text(*give),
            "PacketCzReqGiveMannerPoint { packet_id[0, 2]: \"[49, 01]\", "
            "other_aid[2, 6]: \"[04, 03, 02, 01]\", atype[6, 7]: \"[01]\", "
            "point[7, 9]: \"[FB, FF]\" }");

  const auto parsed =
      read_json<PacketCzReqGiveMannerPoint>(R"({"other_aid": "4294967295", "point": "+7"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->other_aid, 4294967295u);
  EXPECT_EQ(parsed->point, 7);
}

// The paid-time and PC-cafe values, the user count and the congratulation's
// account id: all bits set reads as -1 (or the top unsigned value), printed
// so and written back unchanged.
TEST(Administration, CountersUseEveryBit) {
  const Bytes ones = FixtureWriter().u16(0x01c1).fill(0xFF, 12).take();
  auto reply = *PacketZcReplyRemaintime::from(ones);
  EXPECT_EQ(reply.remain_time, -1);
  EXPECT_TRUE(display_text(reply).ends_with(" remain_time(int as i32)[10, 14]: -1"));
  EXPECT_TRUE(reply.to_json(0).ends_with("\"remain_time\": -1\n}"));
  reply.fill_raw();
  EXPECT_EQ(reply.raw(), ones);

  EXPECT_EQ(PacketZcUserCount::from(bytes_of({0xC2, 0, 0, 0, 0, 0x80}))->count, -2147483648);
  const auto congratulation =
      PacketZcCongratulation::from(bytes_of({0xEA, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(display_text(*congratulation).ends_with(": 4294967295"));

  EXPECT_EQ(read_json<PacketZcInfoRemaintime>(R"({"remain_time": "-2147483648"})")->remain_time,
            -2147483648);
  // Keys match by their whole text.
  const auto effect = read_json<PacketZcPcbangEffect>(R"({"exp_factor2": "9"})");
  EXPECT_EQ(effect->exp_factor, 0);
  EXPECT_EQ(effect->exp_factor2, 9);

  auto count = *read_json<PacketZcUserCount>("{}");
  EXPECT_TRUE(count.raw().empty());
  count.fill_raw();
  EXPECT_EQ(count.raw(), bytes_of({0xC2, 0x00, 0, 0, 0, 0}));
}

TEST(Administration, JsonReadersNameTheFailingField) {
  using testing::expect_json_error;
  expect_json_error<PacketCzConfig>(R"({"config": "2147483648"})",
                                    "Invalid value 2147483648 for config");
  expect_json_error<PacketZcConfigNotify>(R"({"b_open_equipment_win": "1"})",
                                          "Invalid value 1 for b_open_equipment_win");
  expect_json_error<PacketCzPkmodeChange>(R"({"is_turn_on": "TRUE"})",
                                          "Invalid value TRUE for is_turn_on");
  expect_json_error<PacketZcCongratulation>(R"({"aid": "-1"})", "Invalid value -1 for aid");
  expect_json_error<PacketZcAckStatusGm>(R"({"str": "1.0", "aspd": "x"})",
                                         "Invalid value 1.0 for str");
  expect_json_error<PacketZcAckStatusGm>(R"({"str": "300"})", "Invalid value 300 for str");
  expect_json_error<PacketZcAckStatusGm>(R"({"att_power": "32768"})",
                                         "Invalid value 32768 for att_power");
  expect_json_error<PacketZcAckAccountname>(R"({"aid": "4294967296"})",
                                            "Invalid value 4294967296 for aid");
  expect_json_error<PacketCzMovetoMap>(R"({"y_pos": "x", "x_pos": "32768"})",
                                       "Invalid value 32768 for x_pos");
  expect_json_error<PacketZcAckDisconnectCharacter>(R"({"result": ""})",
                                                    "Invalid value  for result");
  expect_json_error<PacketCzGmFullstrip>(R"({"target_aid": "-1"})",
                                         "Invalid value -1 for target_aid");
  expect_json_error<PacketZcUserCount>(R"({"count": "1.5"})", "Invalid value 1.5 for count");
  expect_json_error<PacketZcNotifyMannerPointGiven>(R"({"atype": "256"})",
                                                    "Invalid value 256 for atype");
  expect_json_error<PacketCzReqGiveMannerPoint>(R"({"point": "32768"})",
                                                "Invalid value 32768 for point");
  expect_json_error<PacketZcInfoRemaintime>(R"({"remain_time": "2147483648"})",
                                            "Invalid value 2147483648 for remain_time");
  expect_json_error<PacketZcReplyRemaintime>(R"({"result": " 5"})", "Invalid value  5 for result");
  expect_json_error<PacketZcDefineCheck>(R"({"packet_length": "8", "result": "x"})",
                                         "Invalid value x for result");
}

}  // namespace
}  // namespace kelvanor::packets::administration_test
