// Reading messages back from their JSON form, field by field.
#include <kelvanor/packets/json_form.hpp>

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/packet_unknown.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::json_form_test {
namespace {

using testing::bytes_of;
using testing::chars_of;
using namespace std::string_view_literals;

JsonEntries entries_of(const std::string& text) {
  auto entries = read_flat_json(text);
  EXPECT_TRUE(entries.has_value()) << text;
  return entries ? std::move(*entries) : JsonEntries{};
}

using testing::read_json;

TEST(FromJson, ReadsNumbersAndLeavesTheRestAtDefaults) {
  for (PacketVer pv : {0u, 20120307u, 4294967295u}) {
    const auto login =
        read_json<PacketCaLogin>(R"({"packet_id": "0x6400", "version": 20, "client_type": 1})", pv);
    ASSERT_TRUE(login.has_value()) << login.error();
    EXPECT_EQ(login->version, 20u);
    EXPECT_EQ(login->client_type, 1);
    EXPECT_EQ(login->id_, (std::array<char32_t, 24>{}));
    EXPECT_EQ(login->passwd, (std::array<char32_t, 24>{}));
    EXPECT_TRUE(login->raw().empty());
    EXPECT_EQ(login->packet_id, 0x0064);
    EXPECT_EQ(login->packet_id_raw, (std::array<std::uint8_t, 2>{0x64, 0x00}));
    EXPECT_EQ(login->version_raw, (std::array<std::uint8_t, 4>{}));
  }
}

TEST(FromJson, TheFirstEntryOfAFieldCountsAndNullKeepsTheDefault) {
  const auto login = read_json<PacketCaLogin>(
      R"({"version": "+7", "version": 9, "client_type": null, "x": {"version": 5}})");
  ASSERT_TRUE(login.has_value()) << login.error();
  EXPECT_EQ(login->version, 7u);
  EXPECT_EQ(login->client_type, 0);
}

TEST(FromJson, AValueThatDoesNotConvertNamesItselfAndItsField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"version": -1})", "Invalid value -1 for version"},
      {R"({"version": ""})", "Invalid value  for version"},
      {R"({"version": 1.5})", "Invalid value 1.5 for version"},
      {R"({"version": true})", "Invalid value true for version"},
      {R"({"version": 4294967296})", "Invalid value 4294967296 for version"},
      {R"({"client_type": 256})", "Invalid value 256 for client_type"},
      // The first failing field in layout order is the one reported.
      {R"({"client_type": 256, "version": "x"})", "Invalid value x for version"},
  };
  for (const auto& [text, error] : cases) {
    const auto login = read_json<PacketCaLogin>(text);
    ASSERT_FALSE(login.has_value()) << text;
    EXPECT_EQ(login.error(), error);
  }
}

TEST(FromJson, CharacterArraysAndTextsTakeTheDecodedStrings) {
  const auto whisper = read_json<PacketCzWhisper>(
      R"({"packet_length": 33, "receiver": "Bo\"b\\\u0000é)"
      R"(012345678901234567890123456789", "msg": "say \"hi\"\n\u00e9"})");
  ASSERT_TRUE(whisper.has_value()) << whisper.error();
  EXPECT_EQ(whisper->packet_length, 33);
  EXPECT_EQ(whisper->receiver, chars_of<24>(U"Bo\"b\\\0é01234567890123456"sv));
  EXPECT_EQ(whisper->msg, "say \"hi\"\n\xC3\xA9");

  // A backslash that starts no standard escape stays in the text.
  const auto odd = read_json<PacketCzWhisper>(R"({"msg": "C:\dir"})");
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->msg, "C:\\dir");
}

TEST(FromJson, NumberArraysRecordsAndListsAreNotRead) {
  const auto move = read_json<PacketCzRequestMove>(
      R"({"pad0": [1,2,3], "pad15": [1,2,3,4], "dest": {"x": 100, "y": 200, "dir": 0}})", 20111005);
  ASSERT_TRUE(move.has_value()) << move.error();
  EXPECT_EQ(move->pad0, (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(move->pad15, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(move->dest, (std::array<std::uint8_t, 3>{0x19, 0x0C, 0x80}));
  EXPECT_EQ(move->dest_raw, (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(move->packet_id, 0x0364);

  const auto accept = read_json<PacketAcAcceptLogin>(
      R"({"server_list": [{"ip": 1, "port": 2}], "ip": 5, "port": 6})");
  ASSERT_TRUE(accept.has_value()) << accept.error();
  EXPECT_TRUE(accept->server_list.empty());
}

TEST(FromJson, PackedPositionsComeFromTheirThreeMembers) {
  auto enter = read_json<PacketZcAcceptEnter>(
      R"({"start_time": 9, "pos_dir": {"x": 150, "y": 180, "dir": 4}, "x_size": 5})");
  ASSERT_TRUE(enter.has_value()) << enter.error();
  EXPECT_EQ(enter->pos_dir, (std::array<std::uint8_t, 3>{0x25, 0x8B, 0x44}));
  enter->fill_raw();
  EXPECT_EQ(enter->raw(), bytes_of({0x73, 0x00, 9, 0, 0, 0, 0x25, 0x8B, 0x44, 5, 0}));

  const std::pair<const char*, const char*> failures[] = {
      {R"({"pos_dir": {"x": 65536, "y": 1, "dir": 1}})", "Invalid value x for pos_dir"},
      {R"({"pos_dir": {"x": 1, "y": 1}})", "Invalid value dir for pos_dir"},
      {R"({})", "Invalid value x for pos_dir"},
      {R"({"start_time": "s"})", "Invalid value s for start_time"},
  };
  for (const auto& [text, error] : failures) {
    const auto bad = read_json<PacketZcAcceptEnter>(text);
    ASSERT_FALSE(bad.has_value()) << text;
    EXPECT_EQ(bad.error(), error);
  }
}

TEST(FromJson, TheWidePositionKeepsSixteenBitElements) {
  const std::pair<const char*, std::array<std::uint16_t, 3>> cases[] = {
      {R"({"dest": {"x": 100, "y": 200, "dir": 0}})", {25, 6412, 3200}},
      {R"({"dest": {"x": 1023, "y": 1023, "dir": 15}})", {255, 65535, 16383}},
  };
  for (const auto& [text, dest] : cases) {
    const auto move = read_json<PacketCzRequestMove2>(text);
    ASSERT_TRUE(move.has_value()) << move.error();
    EXPECT_EQ(move->dest, dest);
    EXPECT_EQ(move->dest_raw, (std::array<std::uint8_t, 6>{}));
  }
  const auto bad = read_json<PacketCzRequestMove2>(R"({"dest": {"x": 1, "y": 65536, "dir": 0}})");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "Invalid value y for dest");
}

TEST(FromJson, RecordsReadTheirOwnFieldNames) {
  const auto addr = from_json<ServerAddr>(
      entries_of(R"({"ip": 16777343, "port": -1, "name": "Ash", "state": "x"})"));
  ASSERT_FALSE(addr.has_value());
  EXPECT_EQ(addr.error(), "Invalid value x for state");
  const auto good = from_json<ServerAddr>(entries_of(R"({"ip": 16777343, "name": "Ash"})"));
  ASSERT_TRUE(good.has_value()) << good.error();
  EXPECT_EQ(good->ip, 16777343u);
  EXPECT_EQ(good->name, chars_of<20>(U"Ash"));
  EXPECT_TRUE(good->raw().empty());
}

TEST(FromJson, AnUnknownMessageReadsNothing) {
  const PacketUnknown unknown =
      PacketUnknown::from_json(entries_of(R"({"packet_id": "0x6400"})"), 20120307);
  EXPECT_EQ(unknown.id(0), "0x??");
  EXPECT_TRUE(unknown.raw().empty());
  EXPECT_EQ(unknown.to_json(0), "");
}

TEST(FromJson, TheIdIsTheTypesOwnAndAnIdLikeFirstFieldIsAnOrdinaryNumber) {
  const auto confirm = read_json<PacketZcLoadConfirm>(R"({"packet_id": "0x6400"})");
  ASSERT_TRUE(confirm.has_value());
  EXPECT_EQ(confirm->packet_id, 0x0B1B);

  const auto ack =
      read_json<PacketServerEntryAck>(R"({"packet_id": "0x8f00", "header": -2, "aid": 7})");
  ASSERT_TRUE(ack.has_value()) << ack.error();
  EXPECT_EQ(ack->header, -2);
  EXPECT_EQ(ack->aid, 7);
  const auto missing = read_json<PacketServerEntryAck>(R"({"packet_id": "0x8f00"})");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->header, 0);

  const auto broadcast = read_json<PacketZcBroadcast4>(R"({"pakcet_type": 2079, "msg": "hi"})");
  ASSERT_TRUE(broadcast.has_value()) << broadcast.error();
  EXPECT_EQ(broadcast->pakcet_type, 2079);
  EXPECT_EQ(broadcast->msg, "hi");
  EXPECT_EQ(read_json<PacketZcBroadcast4>(R"({"pakcet_type": "0x1f08"})").error(),
            "Invalid value 0x1f08 for pakcet_type");
}

}  // namespace
}  // namespace kelvanor::packets::json_form_test
