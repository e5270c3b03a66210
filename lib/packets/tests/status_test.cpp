// The status points, parameter changes and unit states: every layout against
// its table, the catalogue and the fields the network session reads (two
// more tables written apart), the message forms on the parameter update, and
// the cases of each type.

#include <kelvanor/packets/messages/status.hpp>

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::status_test {
namespace {

using testing::bytes_of;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;
using testing::kBool;
using testing::kI16;
using testing::kI32;
using testing::kNewest;
using testing::kU16;
using testing::kU32;
using testing::kU8;

LayoutCase fixed(const TypeDesc& type, std::size_t length,
                 std::initializer_list<testing::FixedField> fields) {
  return testing::fixed_layout(type, length, fields);
}

TEST(StatusMessages, EveryLayoutReadsItsTable) {
  std::vector<testing::FixedField> status_fields = {{"point", kI16, 2}};
  const auto statistics = testing::statistics_fields();
  status_fields.insert(status_fields.end(), statistics.begin(), statistics.end());
  std::vector<LayoutCase> layouts = {
      fixed(PacketCzReqStatus::type_desc(), 2, {}),
      fixed(PacketCzStatusChange::type_desc(), 5,
            {{"status_id", kU16, 2}, {"change_amount", kU8, 1}}),
      fixed(PacketZcStatusChangeAck::type_desc(), 6,
            {{"status_id", kU16, 2}, {"result", kBool, 1}, {"value", kU8, 1}}),
      testing::fixed_layout(PacketZcStatus::type_desc(), 44, status_fields),
      fixed(PacketZcStatusChange::type_desc(), 5, {{"status_id", kU16, 2}, {"value", kU8, 1}}),
      fixed(PacketZcStatusValues::type_desc(), 14,
            {{"status_type", kU32, 4}, {"default_status", kI32, 4}, {"plus_status", kI32, 4}}),
      fixed(PacketZcParChange::type_desc(), 8, {{"var_id", kU16, 2}, {"count", kI32, 4}}),
      fixed(PacketZcLongparChange::type_desc(), 8, {{"var_id", kU16, 2}, {"amount", kI32, 4}}),
      fixed(PacketZcParChangeUser::type_desc(), 12,
            {{"aid", kU32, 4}, {"var_id", kU16, 2}, {"count", kI32, 4}}),
      fixed(PacketZcNotifyExp::type_desc(), 14,
            {{"aid", kU32, 4}, {"amount", kI32, 4}, {"var_id", kU16, 2}, {"exp_type", kI16, 2}}),
      fixed(PacketZcRecovery::type_desc(), 6, {{"var_id", kI16, 2}, {"amount", kI16, 2}}),
      fixed(PacketZcStateChange::type_desc(), 13,
            {{"aid", kU32, 4},
             {"body_state", kI16, 2},
             {"health_state", kI16, 2},
             {"effect_state", kI16, 2},
             {"is_pkmode_on", kBool, 1}}),
      fixed(PacketZcStateChange3::type_desc(), 15,
            {{"aid", kU32, 4},
             {"body_state", kI16, 2},
             {"health_state", kI16, 2},
             {"effect_state", kI32, 4},
             {"is_pkmode_on", kBool, 1}}),
      fixed(PacketZcMsgStateChange::type_desc(), 9,
            {{"index", kI16, 2}, {"aid", kU32, 4}, {"state", kBool, 1}}),
      fixed(PacketZcNotifyCrazykiller::type_desc(), 10,
            {{"aid", kU32, 4}, {"is_crazy_killer", kI32, 4}}),
  };
  // `val` prints its start and element count, not its end.
  LayoutCase states = fixed(PacketZcMsgStateChange2::type_desc(), 25,
                            {{"index", kI16, 2},
                             {"aid", kU32, 4},
                             {"state", kBool, 1},
                             {"remain_ms", kU32, 4},
                             {"val", "int[] as i32[]", 12}});
  states.labels_from_newest_band = false;
  layouts.push_back(states);
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);
  EXPECT_EQ(PacketZcMsgStateChange2::type_desc().fields[5].label, "13, 16");
  EXPECT_EQ(PacketZcMsgStateChange2::type_desc().fields[4].label, "9, 13");
}

const testing::CatalogueLine kCatalogue[] = {
    {"PacketZcParChange", 0x00b0, 8, 8},
    {"PacketZcLongparChange", 0x00b1, 8, 8},
    {"PacketCzReqStatus", 0x00ba, 2, 2},
    {"PacketCzStatusChange", 0x00bb, 5, 5},
    {"PacketZcStatusChangeAck", 0x00bc, 6, 6},
    {"PacketZcStatus", 0x00bd, 44, 44},
    {"PacketZcStatusChange", 0x00be, 5, 5},
    {"PacketZcStateChange", 0x0119, 13, 13},
    {"PacketZcRecovery", 0x013d, 6, 6},
    {"PacketZcStatusValues", 0x0141, 14, 14},
    {"PacketZcMsgStateChange", 0x0196, 9, 9},
    {"PacketZcParChangeUser", 0x01ab, 12, 12},
    {"PacketZcNotifyCrazykiller", 0x0220, 10, 10},
    {"PacketZcStateChange3", 0x0229, 15, 15},
    {"PacketZcMsgStateChange2", 0x043f, 25, 25},
    {"PacketZcNotifyExp", 0x07f6, 14, 14},
};

const testing::ReadField kReadFields[] = {
    {"PacketZcRecovery", "var_id", "i16", 2, 4},
    {"PacketZcRecovery", "amount", "i16", 4, 6},
    {"PacketZcParChange", "var_id", "u16", 2, 4},
    {"PacketZcParChange", "count", "i32", 4, 8},
    {"PacketZcLongparChange", "var_id", "u16", 2, 4},
    {"PacketZcLongparChange", "amount", "i32", 4, 8},
    {"PacketZcNotifyExp", "aid", "u32", 2, 6},
    {"PacketZcNotifyExp", "amount", "i32", 6, 10},
    {"PacketZcNotifyExp", "var_id", "u16", 10, 12},
    {"PacketZcNotifyExp", "exp_type", "i16", 12, 14},
    {"PacketZcStatusValues", "status_type", "u32", 2, 6},
    {"PacketZcStatusValues", "default_status", "i32", 6, 10},
    {"PacketZcStatusValues", "plus_status", "i32", 10, 14},
    {"PacketZcStatus", "point", "i16", 2, 4},
    {"PacketZcStatus", "standard_str", "u8", 5, 6},
    {"PacketZcStatus", "standard_agi", "u8", 7, 8},
    {"PacketZcStatus", "standard_vit", "u8", 9, 10},
    {"PacketZcStatus", "standard_int", "u8", 11, 12},
    {"PacketZcStatus", "standard_dex", "u8", 13, 14},
    {"PacketZcStatus", "standard_luk", "u8", 15, 16},
    {"PacketZcStatusChange", "status_id", "u16", 2, 4},
    {"PacketZcStatusChange", "value", "u8", 4, 5},
    {"PacketZcStatusChangeAck", "status_id", "u16", 2, 4},
    {"PacketZcStatusChangeAck", "result", "bool", 4, 5},
    {"PacketZcStatusChangeAck", "value", "u8", 5, 6},
    {"PacketZcMsgStateChange2", "index", "i16", 2, 4},
    {"PacketZcMsgStateChange2", "aid", "u32", 4, 8},
    {"PacketZcMsgStateChange2", "state", "bool", 8, 9},
    {"PacketZcMsgStateChange2", "remain_ms", "u32", 9, 13},
    {"PacketZcMsgStateChange2", "val", "i32[]", 13, 25},
    {"PacketZcMsgStateChange", "index", "i16", 2, 4},
    {"PacketZcMsgStateChange", "aid", "u32", 4, 8},
    {"PacketZcMsgStateChange", "state", "bool", 8, 9},
    {"PacketZcStateChange3", "aid", "u32", 2, 6},
    {"PacketZcStateChange3", "body_state", "i16", 6, 8},
    {"PacketZcStateChange3", "health_state", "i16", 8, 10},
    {"PacketZcStateChange3", "effect_state", "i32", 10, 14},
    {"PacketZcStateChange", "aid", "u32", 2, 6},
    {"PacketZcStateChange", "body_state", "i16", 6, 8},
    {"PacketZcStateChange", "health_state", "i16", 8, 10},
    {"PacketZcStateChange", "effect_state", "i16", 10, 12},
    {"PacketCzStatusChange", "status_id", "u16", 2, 4},
    {"PacketCzStatusChange", "change_amount", "u8", 4, 5},
};

TEST(StatusMessages, CatalogueAndReadFields) {
  const PacketVer versions[] = {0u, 20050110u, 20120410u, kNewest};
  testing::expect_catalogue(kCatalogue, versions);
  testing::expect_read_fields(kReadFields);
}

TEST(PacketZcParChange, TextDebugAndJsonForms) {
  PacketZcParChange change;
  change.var_id = 5;
  change.count = 100;
  change.fill_raw();
  EXPECT_EQ(display_text(change),
            "PacketZcParChange\n packet_id(short as i16)[0, 2]: 0XB000,\n var_id(unsigned short "
            "as u16)[2, 4]: 5,\n count(int as i32)[4, 8]: 100");
  EXPECT_EQ(debug_text(change),
            "PacketZcParChange { packet_id[0, 2]: \"[B0, 00]\", var_id[2, 4]: \"[05, 00]\", "
            "count[4, 8]: \"[64, 00, 00, 00]\" }");
  EXPECT_EQ(change.to_json(0), "{\n\"packet_id\": \"0xb000\",\n\"var_id\": 5,\n\"count\": 100\n}");
  EXPECT_EQ(change.id(kNewest), "0xb000");
  EXPECT_EQ(PacketZcNotifyExp().id(0), "0xf607");

  struct Case {
    std::string_view text;
    std::string_view error;
    std::uint16_t var_id;
  };
  for (const Case c :
       {Case{"+5", "", 5}, Case{"007", "", 7}, Case{"-5", "Invalid value -5 for var_id", 0},
        Case{"-1", "Invalid value -1 for var_id", 0},
        Case{"70000", "Invalid value 70000 for var_id", 0},
        Case{"", "Invalid value  for var_id", 0}}) {
    const auto read = read_json<PacketZcParChange>(std::string(R"({"var_id": ")") +
                                                   std::string(c.text) + R"(", "count": "x"})");
    if (c.error.empty()) {
      // `count` comes after `var_id`, so its bad text is reported once var_id reads.
      EXPECT_EQ(read.error(), "Invalid value x for count") << c.text;
      EXPECT_EQ(
          read_json<PacketZcParChange>(std::string(R"({"var_id": ")") + std::string(c.text) + "\"}")
              ->var_id,
          c.var_id);
    } else {
      EXPECT_EQ(read.error(), c.error) << c.text;
    }
  }
}

TEST(StatusPoints, Cases) {
  const Bytes ack_bytes = bytes_of({0xBC, 0x00, 0x0D, 0x00, 0x02, 0x05});
  auto ack = PacketZcStatusChangeAck::from(ack_bytes);
  ASSERT_TRUE(ack);
  EXPECT_FALSE(ack->result);
  EXPECT_NE(display_text(*ack).find(" result(bool as bool)[4, 5]: false,\n"), std::string::npos);
  EXPECT_NE(debug_text(*ack).find("result[4, 5]: \"[02]\""), std::string::npos);
  EXPECT_NE(ack->to_json(0).find("\"result\": false,\n"), std::string::npos);
  ack->fill_raw();
  EXPECT_EQ(ack->raw(), bytes_of({0xBC, 0x00, 0x0D, 0x00, 0x00, 0x05}));
  EXPECT_EQ(read_json<PacketZcStatusChangeAck>(R"({"result": "1"})").error(),
            "Invalid value 1 for result");
  EXPECT_TRUE(read_json<PacketZcStatusChangeAck>(R"({"result": true})")->result);

  Bytes status(44, 0);
  status[0] = 0xBD;
  status[2] = 0xFF;
  status[3] = 0xFF;
  EXPECT_FALSE(PacketZcStatus::from(std::span(status).first(43)));
  const auto full = PacketZcStatus::from(status);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->point, -1);
  EXPECT_NE(display_text(*full).find(" int(unsigned char as u8)[10, 11]: 0,\n"), std::string::npos);
  EXPECT_NE(full->to_json(0).find("\"int\": 0,\n"), std::string::npos);

  const auto values = PacketZcStatusValues::from(
      bytes_of({0x41, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));
  ASSERT_TRUE(values);
  EXPECT_EQ(values->status_type, 4294967295u);
  EXPECT_EQ(values->default_status, -1);
  EXPECT_EQ(values->plus_status, 1);

  EXPECT_EQ(read_json<PacketZcStatus>(R"({"point": "+12"})")->point, 12);
  EXPECT_EQ(read_json<PacketZcStatus>(R"({"point": "-32768"})")->point, -32768);
  EXPECT_EQ(read_json<PacketZcStatus>(R"({"point": "32768"})").error(),
            "Invalid value 32768 for point");
  EXPECT_EQ(read_json<PacketZcStatus>(R"({"str": "-1"})").error(), "Invalid value -1 for str");
  EXPECT_EQ(read_json<PacketZcStatus>(R"({"int": "256"})").error(), "Invalid value 256 for int");
  EXPECT_EQ(read_json<PacketZcStatus>(R"({"plus_aspd": "-7"})")->plus_aspd, -7);
  EXPECT_EQ(read_json<PacketZcStatus>("{}")->aspd, 0);

  const auto bare = read_json<PacketCzReqStatus>(R"({"packet_id": "0x0000", "x": "y"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->packet_id, 0x00ba);
  EXPECT_TRUE(bare->raw().empty());
  EXPECT_EQ(bare->to_json(0), "{\n\"packet_id\": \"0xba00\"\n}");

  // The raise request as the status window and the chat commands build it.
  for (const auto& [id, amount, want] :
       {std::tuple{std::uint16_t{13}, std::uint8_t{1}, bytes_of({0xBB, 0x00, 0x0D, 0x00, 0x01})},
        std::tuple{std::uint16_t{18}, std::uint8_t{255},
                   bytes_of({0xBB, 0x00, 0x12, 0x00, 0xFF})}}) {
    PacketCzStatusChange raise;
    raise.status_id = id;
    raise.change_amount = amount;
    raise.fill_raw();
    EXPECT_EQ(raise.raw(), want);
  }
}

TEST(ParameterChanges, Cases) {
  const auto recovery = PacketZcRecovery::from(bytes_of({0x3D, 0x01, 0xFF, 0xFF, 0xFB, 0xFF}));
  ASSERT_TRUE(recovery);
  EXPECT_EQ(recovery->var_id, -1);
  EXPECT_EQ(recovery->amount, -5);
  EXPECT_NE(display_text(*recovery).find(" var_id(short as i16)[2, 4]: -1,\n"), std::string::npos);
  EXPECT_EQ(recovery->to_json(0),
            "{\n\"packet_id\": \"0x3d01\",\n\"var_id\": -1,\n\"amount\": -5\n}");
  EXPECT_EQ(read_json<PacketZcRecovery>(R"({"amount": "-32768"})")->amount, -32768);
  EXPECT_EQ(read_json<PacketZcRecovery>(R"({"amount": "32768"})").error(),
            "Invalid value 32768 for amount");

  const auto exp = PacketZcNotifyExp::from(
      bytes_of({0xF6, 0x07, 1, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF, 1, 0, 1, 1}));
  ASSERT_TRUE(exp);
  EXPECT_EQ(exp->aid, 1u);
  EXPECT_EQ(exp->amount, -10);
  EXPECT_EQ(exp->var_id, 1);
  EXPECT_EQ(exp->exp_type, 257);
  const auto json =
      read_json<PacketZcNotifyExp>(R"({"aid": "3", "amount": "-1", "exp_type": "-2"})");
  ASSERT_TRUE(json) << json.error();
  EXPECT_EQ(json->amount, -1);
  EXPECT_EQ(json->exp_type, -2);
  EXPECT_EQ(
      read_json<PacketZcParChangeUser>(R"({"aid": "1", "var_id": "1", "count": "2147483648"})")
          .error(),
      "Invalid value 2147483648 for count");
}

TEST(UnitStates, Cases) {
  Bytes state = bytes_of({0x19, 0x01, 1, 0, 0, 0, 2, 0, 3, 0, 0xFF, 0xFF, 2});
  auto change = PacketZcStateChange::from(state);
  ASSERT_TRUE(change);
  EXPECT_FALSE(change->is_pkmode_on);
  EXPECT_EQ(change->effect_state, -1);
  EXPECT_TRUE(display_text(*change).ends_with(" is_pkmode_on(bool as bool)[12, 13]: false"));
  EXPECT_TRUE(debug_text(*change).ends_with("is_pkmode_on[12, 13]: \"[02]\" }"));
  change->fill_raw();
  EXPECT_EQ(change->raw().back(), 0);
  state.back() = 1;
  EXPECT_TRUE(PacketZcStateChange::from(state)->is_pkmode_on);
  state.back() = 0xFF;
  EXPECT_FALSE(PacketZcStateChange::from(state)->is_pkmode_on);

  PacketZcMsgStateChange2 timed;
  timed.index = 46;
  timed.aid = 7;
  timed.state = true;
  timed.remain_ms = 60000;
  timed.val = {7, -1, 0};
  timed.fill_raw();
  ASSERT_EQ(timed.raw().size(), 25u);
  EXPECT_EQ(Bytes(timed.raw().begin() + 13, timed.raw().end()),
            bytes_of({7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_TRUE(display_text(timed).ends_with(" val(int[] as i32[])[13, 16]: [7-10]"));
  EXPECT_TRUE(debug_text(timed).ends_with(
      "val[13, 16]: \"[07, 00, 00, 00, FF, FF, FF, FF, 00, 00, 00, 00]\" }"));
  const std::string json = timed.to_json(0);
  EXPECT_TRUE(json.ends_with("\"remain_ms\": 60000,\n\"val\": [7,-1,0]\n}")) << json;
  const auto back = read_json<PacketZcMsgStateChange2>(json);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->val, (std::array<std::int32_t, 3>{}));
  EXPECT_EQ(back->val_raw, (std::array<std::uint8_t, 12>{}));
  EXPECT_EQ(back->index, 46);
  EXPECT_EQ(back->aid, 7u);
  EXPECT_TRUE(back->state);
  EXPECT_EQ(back->remain_ms, 60000u);

  // 12 and 3 print as 123.
  timed.val = {12, 3, 0};
  EXPECT_TRUE(display_text(timed).ends_with("[1230]"));

  EXPECT_EQ(read_json<PacketZcStateChange>(R"({"is_pkmode_on": "1"})").error(),
            "Invalid value 1 for is_pkmode_on");
  EXPECT_FALSE(read_json<PacketZcStateChange>("{}")->is_pkmode_on);
  EXPECT_EQ(read_json<PacketZcMsgStateChange>(R"({"state": "yes"})").error(),
            "Invalid value yes for state");
  EXPECT_EQ(read_json<PacketZcStateChange3>(R"({"effect_state": "-2147483648"})")->effect_state,
            -2147483648);
}

}  // namespace
}  // namespace kelvanor::packets::status_test
