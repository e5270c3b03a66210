#include <kelvanor/packets/parse_json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/packet_unknown.hpp>
#include <kelvanor/packets/packets_parser.hpp>

namespace kelvanor::packets::parse_json_test {
namespace {

using packets_parser::parse_json;

std::string name_of(const std::string& text, PacketVer pv) {
  auto parsed = parse_json(text, pv);
  if (!parsed) return "error: " + parsed.error();
  return std::string((*parsed)->name());
}

TEST(ParseJson, BuildsTheTypeOfTheIdText) {
  for (PacketVer pv : {0u, 20120307u, 4294967295u}) {
    auto parsed = parse_json(R"({"packet_id": "0x6400", "version": 20, "client_type": 1})", pv);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    const auto* login = (*parsed)->as_any().get<PacketCaLogin>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->version, 20u);
    EXPECT_EQ(login->client_type, 1);
    EXPECT_EQ(login->id_, (std::array<char32_t, 24>{}));
    EXPECT_TRUE(login->raw().empty());
  }
}

TEST(ParseJson, TheIdTableOfTheBandChoosesTheType) {
  const std::string move = R"(, "dest": {"x": 1, "y": 2, "dir": 3}})";
  const std::vector<std::tuple<std::string, PacketVer, std::string>> cases = {
      {"0x3704", 20080909, "PacketCzRequestMove"},
      {"0x3704", 20080910, "PacketCzRequestAct"},
      {"0x3704", 20120307, "PacketCzRequestMove"},
      {"0x8900", 20040704, "Unknown"},
      {"0x8900", 20041129, "PacketCzRequestTime"},
      {"0x1B0B", 0, "PacketZcLoadConfirm"},
      {"0x8701", 0, "PacketPing"},
      {"0x1b0b", 0, "Unknown"},
      {"0x6D08", 20130320, "Unknown"},
      {"0x6d08", 20130320, "PacketCzPartyJoinReq"},
      {"0x6d08", 20120307, "Unknown"},
      {"0x5f03", 20101123, "PacketCzRequestMove2"},
      {"0x5f03", 20101124, "PacketCzRequestMove"},
  };
  for (const auto& [id, pv, name] : cases) {
    EXPECT_EQ(name_of(R"({"packet_id": ")" + id + "\"" + move, pv), name) << id << " at " << pv;
  }
}

TEST(ParseJson, TheFirstTopLevelIdTextOfSixBytesCounts) {
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {R"({"packet_id": 6400, "version": 1})", "Unknown"},
      {R"({"packet_id": " 0x6400"})", "Unknown"},
      {R"({"packet_id": "0x640"})", "Unknown"},
      {R"({"packet_id": null, "version": 1})", "Unknown"},
      {R"({"packet_id": {"a": "0x6400"}})", "Unknown"},
      {R"({"packet_id": ["0x6400"]})", "Unknown"},
      {R"({"x": {"packet_id": "0x6400"}})", "Unknown"},
      {R"([{"packet_id": "0x6400"}])", "Unknown"},
      {R"({})", "Unknown"},
      {R"({"packet_id": "0x6400", "packet_id": "0x1B0B"})", "PacketCaLogin"},
      {R"({"packet_id": "0x1B0B", "packet_id": "0x6400"})", "PacketZcLoadConfirm"},
      {R"({"p\u0061cket_id": "0x\u0036400"})", "PacketCaLogin"},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(name_of(text, 0), name) << text;

  auto unknown = parse_json("{}", 0);
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ((*unknown)->id(0), "0x??");
  EXPECT_TRUE((*unknown)->raw().empty());
  EXPECT_EQ((*unknown)->to_json(0), "");
}

TEST(ParseJson, ErrorsComeBackUnchanged) {
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {"", "invalid JSON at byte 0: the text is empty"},
      {R"({"packet_id": "0x6400")", "invalid JSON at byte 22: unterminated object"},
      {R"({"packet_id": "0x6400", "version": -1})", "Invalid value -1 for version"},
      {R"({"packet_id": "0x6400", "client_type": 256})", "Invalid value 256 for client_type"},
      {R"({"packet_id": "0x3704"})", "Invalid value x for dest"},
      {R"({"packet_id": "0x3704", "dest": {"x": 1, "y": 2, "dir": 16000000}})",
       "Invalid value dir for dest"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(name_of(text, 20120307), "error: " + error);
}

TEST(ParseJson, AnEscapedNameCannotInjectMembers) {
  PacketCaLogin login;
  const std::u32string hostile = U"x\", \"version\": \"1";
  std::copy(hostile.begin(), hostile.end(), login.id_.begin());
  login.version = 55;
  auto parsed = parse_json(login.to_json(0), 0);
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  const auto* back = (*parsed)->as_any().get<PacketCaLogin>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->version, 55u);
  EXPECT_EQ(back->id_, login.id_);
}

}  // namespace
}  // namespace kelvanor::packets::parse_json_test
