// Reading map session messages back from JSON: ids by packet version, the
// number rule with its error texts, fillers, lists and nested records left at
// their defaults, and the packed position.

#include <kelvanor/packets/json_form.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_json_test {
namespace {

using testing::bytes_of;
using Bytes = std::vector<std::uint8_t>;

using testing::read_json;

TEST(MapSessionJson, RestartRequestFollowsTheNumberRule) {
  const auto none = read_json<PacketCzRestart>("{}");
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(none->packet_id, 0x00B2);
  EXPECT_EQ(none->packet_id_raw, (std::array<std::uint8_t, 2>{0xB2, 0x00}));
  EXPECT_EQ(none->atype, 0);
  EXPECT_TRUE(none->raw().empty());
  auto written = *none;
  written.fill_raw();
  EXPECT_EQ(written.raw(), bytes_of({0xB2, 0x00, 0x00}));

  // An unsigned 8-bit field.
  for (const char* text : {R"("+7")", R"("007")", "7"}) {
    const auto ok = read_json<PacketCzRestart>(std::string(R"({"atype": )") + text + "}");
    ASSERT_TRUE(ok) << text;
    EXPECT_EQ(ok->atype, 7) << text;
  }
  EXPECT_EQ(read_json<PacketCzRestart>(R"({"atype": 255})")->atype, 255);
  const std::pair<const char*, const char*> failures[] = {
      {"256", "Invalid value 256 for atype"},    {R"("-0")", "Invalid value -0 for atype"},
      {"-1", "Invalid value -1 for atype"},      {R"("+")", "Invalid value + for atype"},
      {R"(" 7")", "Invalid value  7 for atype"}, {"7.0", "Invalid value 7.0 for atype"},
      {R"("")", "Invalid value  for atype"},     {"300", "Invalid value 300 for atype"},
  };
  for (const auto& [text, error] : failures) {
    const auto failed = read_json<PacketCzRestart>(std::string(R"({"atype": )") + text + "}");
    ASSERT_FALSE(failed) << text;
    EXPECT_EQ(failed.error(), error);
  }
  // The first entry of a path counts, even when it has no value.
  EXPECT_EQ(read_json<PacketCzRestart>(R"({"atype": null, "atype": 5})")->atype, 0);

  // A signed 16-bit field.
  EXPECT_EQ(read_json<PacketZcAckReqDisconnect>(R"({"result": -32768})")->result, -32768);
  EXPECT_EQ(read_json<PacketZcAckReqDisconnect>(R"({"result": "-0"})")->result, 0);
  EXPECT_EQ(read_json<PacketZcAckReqDisconnect>(R"({"result": 32768})").error(),
            "Invalid value 32768 for result");
  auto minus = read_json<PacketZcAckReqDisconnect>(R"({"result": -1})");
  ASSERT_TRUE(minus);
  EXPECT_EQ(minus->to_json(0), "{\n\"packet_id\": \"0x8b01\",\n\"result\": -1\n}");
  minus->fill_raw();
  EXPECT_EQ(minus->raw(), bytes_of({0x8B, 0x01, 0xFF, 0xFF}));
}

TEST(MapSessionJson, ZoneEntryRequestTakesTheBandsIdAndNoFiller) {
  struct Band {
    PacketVer pv;
    std::int16_t id;
  };
  for (const Band band : {Band{0, 0x0072}, Band{20040725, 0x0072}, Band{20040726, 0x007E},
                          Band{20080910, 0x0436}, Band{20120306, 0x083C}, Band{20120307, 0x086A}}) {
    const auto enter = read_json<PacketCzEnter2>(R"({"packet_id": "0x1234"})", band.pv);
    ASSERT_TRUE(enter) << band.pv;
    EXPECT_EQ(enter->packet_id, band.id) << band.pv;
    EXPECT_TRUE(enter->raw().empty());
  }
  EXPECT_TRUE(display_text(*read_json<PacketCzEnter2>("{}", 20120307))
                  .starts_with("PacketCzEnter2\n packet_id(short as i16)[0, 2]: 0X6A08,\n"));

  const auto enter = read_json<PacketCzEnter2>(
      R"({"aid": "+7", "gid": 9, "gid": "bad", "auth_code": -2147483648, "client_time": 4294967295,)"
      R"( "sex": 255, "a1": [1, 2], "b3": "x", "c15": 12})",
      20120307);
  ASSERT_TRUE(enter) << enter.error();
  EXPECT_EQ(enter->aid, 7u);
  EXPECT_EQ(enter->gid, 9u);
  EXPECT_EQ(enter->auth_code, -2147483647 - 1);
  EXPECT_EQ(enter->client_time, 4294967295u);
  EXPECT_EQ(enter->sex, 255);
  EXPECT_EQ(enter->a1, (std::array<std::uint8_t, 10>{}));
  EXPECT_EQ(enter->c15, (std::array<std::uint8_t, 6>{}));

  // Until written, the debug text shows zero bytes while the others show the
  // values read.
  EXPECT_NE(debug_text(*enter).find("aid[78, 82]: \"[00, 00, 00, 00]\""), std::string::npos);
  EXPECT_NE(display_text(*enter).find("aid(unsigned long as u32)[78, 82]: 7,"), std::string::npos);
  EXPECT_NE(enter->to_json(20120307).find("\"aid\": 7,"), std::string::npos);
  auto written = *enter;
  written.fill_raw_with_packetver(20120307);
  EXPECT_NE(debug_text(written).find("aid[78, 82]: \"[07, 00, 00, 00]\""), std::string::npos);
  EXPECT_EQ(written.raw().size(), 19u);

  const std::pair<const char*, const char*> failures[] = {
      {R"({"aid": -7})", "Invalid value -7 for aid"},
      {R"({"aid": ""})", "Invalid value  for aid"},
      {R"({"aid": "abc"})", "Invalid value abc for aid"},
      {R"({"aid": 4294967296})", "Invalid value 4294967296 for aid"},
      {R"({"auth_code": 2147483648})", "Invalid value 2147483648 for auth_code"},
      {R"({"client_time": -1})", "Invalid value -1 for client_time"},
      {R"({"sex": 256})", "Invalid value 256 for sex"},
      {R"({"gid": "x", "aid": "y"})", "Invalid value y for aid"},
  };
  for (const auto& [text, error] : failures) {
    const auto failed = read_json<PacketCzEnter2>(text, 20120307);
    ASSERT_FALSE(failed) << text;
    EXPECT_EQ(failed.error(), error);
  }

  const auto fixed = read_json<PacketCzEnter>("{}", 20120307);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->packet_id, 0x0072);
  EXPECT_EQ(read_json<PacketCzEnter>(R"({"gid": "abc"})").error(), "Invalid value abc for gid");
}

TEST(MapSessionJson, TimeRequestTakesTheBandsIdAndNoFiller) {
  const auto none = read_json<PacketCzRequestTime>("{}", 20120307);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->packet_id, 0x0887);
  EXPECT_EQ(none->client_time, 0u);
  EXPECT_EQ(read_json<PacketCzRequestTime>("{}", 20040725)->packet_id, 0x007E);
  EXPECT_EQ(read_json<PacketCzRequestTime>("{}", 20101124)->packet_id, 0x0360);

  const auto time = read_json<PacketCzRequestTime>(R"({"client_time": "+7", "p3": [1]})", 20040920);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->client_time, 7u);
  EXPECT_EQ(time->p3, (std::array<std::uint8_t, 8>{}));
  for (const char* text : {"-7", "4294967296", R"("")"}) {
    const auto failed =
        read_json<PacketCzRequestTime>(std::string(R"({"client_time": )") + text + "}", 20120307);
    ASSERT_FALSE(failed) << text;
    EXPECT_TRUE(failed.error().ends_with(" for client_time")) << failed.error();
  }
  EXPECT_EQ(read_json<PacketCzRequestTime>(R"({"client_time": ""})").error(),
            "Invalid value  for client_time");
  EXPECT_EQ(read_json<PacketZcNotifyTime>(R"({"time": "abc"})").error(),
            "Invalid value abc for time");
  EXPECT_EQ(read_json<PacketCzRequestTime2>(R"({"client_time": 3})")->packet_id, 0x0360);
}

TEST(MapSessionJson, PackedPositionIsPackedFromItsThreeMembers) {
  struct Case {
    const char* text;
    std::array<std::uint8_t, 3> pos_dir;
  };
  for (const Case& c : {
           Case{R"({"pos_dir": {"x": 150, "y": 180, "dir": 4}})", {0x25, 0x8B, 0x44}},
           Case{R"({"pos_dir": {"x": 1024, "y": 5, "dir": 2}})", {0x00, 0x00, 0x52}},
           Case{R"({"pos_dir": {"x": 1023, "y": 1023, "dir": 15}})", {0xFF, 0xFF, 0xFF}},
       }) {
    const auto enter = read_json<PacketZcAcceptEnter>(c.text);
    ASSERT_TRUE(enter) << c.text;
    EXPECT_EQ(enter->pos_dir, c.pos_dir) << c.text;
    EXPECT_EQ(enter->pos_dir_raw, (std::array<std::uint8_t, 3>{}));
    auto written = *enter;
    written.fill_raw();
    EXPECT_EQ(Bytes(written.raw().begin() + 6, written.raw().begin() + 9),
              Bytes(c.pos_dir.begin(), c.pos_dir.end()));
  }
  EXPECT_EQ(
      read_json<PacketZcAcceptEnter>(R"({"pos_dir": {"x": 65536, "y": 1, "dir": 1}})").error(),
      "Invalid value x for pos_dir");
  EXPECT_EQ(read_json<PacketZcAcceptEnter2>(R"({"pos_dir": {"x": 1, "y": -1, "dir": 1}})").error(),
            "Invalid value y for pos_dir");
  EXPECT_EQ(read_json<PacketZcAcceptEnter2>(R"({"pos_dir": {"x": 1, "y": 1, "dir": "d"}})").error(),
            "Invalid value dir for pos_dir");

  const std::string cell = R"("pos_dir": {"x": 1, "y": 1, "dir": 1})";
  EXPECT_EQ(read_json<PacketZcAcceptEnter2>("{" + cell + R"(, "font": -32768})")->font, -32768);
  EXPECT_EQ(read_json<PacketZcAcceptEnter2>("{" + cell + "}")->font, 0);
  EXPECT_EQ(read_json<PacketZcAcceptEnter2>("{" + cell + R"(, "font": 32768})").error(),
            "Invalid value 32768 for font");
  EXPECT_EQ(read_json<PacketZcAid>(R"({"aid": -1})").error(), "Invalid value -1 for aid");
  EXPECT_EQ(read_json<PacketZcLoadConfirm>(R"({"x": "y"})")->packet_id, 0x0B1B);
}

TEST(MapSessionJson, MapChangesLeaveTheAddressAndTheListEmpty) {
  const auto move = read_json<PacketZcNpcackServermove>(
      R"({"map_name": "a_map_name_longer_than_16", "x_pos": -5, "addr": {"ip": 1, "port": 2}})");
  ASSERT_TRUE(move) << move.error();
  EXPECT_EQ(move->map_name[15], U'e');  // the sixteenth character; the rest is dropped
  EXPECT_EQ(move->x_pos, -5);
  EXPECT_EQ(move->addr.ip, 0u);
  EXPECT_TRUE(move->addr_raw.empty());
  EXPECT_TRUE(debug_text(*move).ends_with("addr[22, ?]: \"[]\" }"));
  auto written = *move;
  written.fill_raw();
  ASSERT_EQ(written.raw().size(), 28u);
  EXPECT_EQ(Bytes(written.raw().end() - 6, written.raw().end()), Bytes(6, 0));

  EXPECT_EQ(read_json<PacketZcUpdateMapinfo>(R"({"x_pos": "abc", "atype": 1})").error(),
            "Invalid value abc for x_pos");
  const auto update = read_json<PacketZcUpdateMapinfo>(R"({"atype": -1})");
  ASSERT_TRUE(update);
  EXPECT_EQ(update->packet_id, 0x0192);
  EXPECT_EQ(update->atype, -1);
  EXPECT_EQ(update->map_name, (std::array<char32_t, 16>{}));

  const auto property =
      read_json<PacketZcMapproperty>(R"({"packet_length": 14, "map_info_table": [10, -1]})");
  ASSERT_TRUE(property);
  EXPECT_EQ(property->packet_length, 14);
  EXPECT_TRUE(property->map_info_table.empty());
  EXPECT_TRUE(property->map_info_table_raw.empty());
  EXPECT_EQ(read_json<PacketZcMapproperty>(R"({"packet_length": "x"})").error(),
            "Invalid value x for packet_length");

  EXPECT_EQ(read_json<PacketZcNotifyMapproperty2>(R"({"flags": -1})").error(),
            "Invalid value -1 for flags");
  EXPECT_EQ(read_json<PacketZcNotifyMapproperty2>("{}")->packet_id, 0x099B);
  EXPECT_EQ(read_json<PacketCzChangeMaptype>(R"({"x_pos": 1, "y_pos": "n"})").error(),
            "Invalid value n for y_pos");
}

TEST(MapSessionJson, SessionNotices) {
  const auto ack = read_json<PacketServerEntryAck>(R"({"header": -32768, "aid": -2147483648})");
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->header, -32768);
  EXPECT_EQ(read_json<PacketServerEntryAck>(R"({"header": 32768})").error(),
            "Invalid value 32768 for header");
  EXPECT_EQ(read_json<PacketServerEntryAck>(R"({"aid": 2147483648})").error(),
            "Invalid value 2147483648 for aid");
  EXPECT_EQ(read_json<PacketServerEntryAck>(R"({"header": "h", "aid": "a"})").error(),
            "Invalid value h for header");
  auto only_aid = read_json<PacketServerEntryAck>(R"({"aid": 7, "packet_id": "0x8f00"})");
  ASSERT_TRUE(only_aid);
  EXPECT_EQ(only_aid->header, 0);
  only_aid->fill_raw();
  EXPECT_EQ(only_aid->raw(), bytes_of({0, 0, 7, 0, 0, 0}));

  EXPECT_EQ(read_json<PacketCollectordead>(R"({"server_id": -1})").error(),
            "Invalid value -1 for server_id");
  EXPECT_EQ(read_json<PacketCollectordead>(R"({"server_id": 4294967295})")->server_id, 4294967295u);
  EXPECT_EQ(read_json<PacketCzClientVersion>(R"({"client_ver": -1})")->client_ver, -1);
  EXPECT_EQ(read_json<PacketZhMovePvpworld>(R"({"gid": 5})")->packet_id, 0x0211);
  EXPECT_EQ(read_json<PacketCzReqDisconnect2>(R"({"empty": "e"})").error(),
            "Invalid value e for empty");
}

}  // namespace
}  // namespace kelvanor::packets::map_session_json_test
