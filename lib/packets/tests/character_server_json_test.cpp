// Reading character server messages and the character record back from
// JSON: the number rule naming the field, character arrays cut to their
// size, the first entry of a path counting, lists and nested records left
// empty, and the ping twin coming back as the type its id decodes to.

#include <kelvanor/packets/json_form.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/parse_json.hpp>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_server_json_test {
namespace {

using testing::read_json;

TEST(CharacterServerJson, RecordReadsNumbersAndTextsByTheirRules) {
  const auto record =
      read_json<CharacterInfoNeoUnion>(R"({"gid": "+12", "gid": 99, "char_num": -1, "str": 200,
                                      "name": "abcdefghijklmnopqrstuvwxyz1234"})");
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->gid, 12u);  // the first "/gid" counts
  EXPECT_EQ(record->char_num, -1);
  EXPECT_EQ(record->str, 200);
  std::u32string name(record->name.begin(), record->name.end());
  EXPECT_EQ(name, U"abcdefghijklmnopqrstuvwx");  // 30 characters keep the first 24
  EXPECT_TRUE(record->raw().empty());
  EXPECT_EQ(record->gid_raw, (std::array<std::uint8_t, 4>{}));

  const std::pair<const char*, const char*> failures[] = {
      {R"({"gid": -1})", "Invalid value -1 for gid"},
      {R"({"gid": ""})", "Invalid value  for gid"},
      {R"({"str": 300})", "Invalid value 300 for str"},
      // The first field that does not parse ends the call.
      {R"({"gid": "x", "str": 300})", "Invalid value x for gid"},
  };
  for (const auto& [text, error] : failures) {
    const auto failed = read_json<CharacterInfoNeoUnion>(text);
    ASSERT_FALSE(failed) << text;
    EXPECT_EQ(failed.error(), error);
  }
}

TEST(CharacterServerJson, ListsAreLookedUpButNotRead) {
  const auto accept = read_json<PacketHcAcceptEnterNeoUnion>(
      R"({"packet_id": "0x0000", "packet_length": 51, "char_info": [{"gid": 7}]})", 20100413);
  ASSERT_TRUE(accept) << accept.error();
  EXPECT_EQ(accept->packet_id, 0x006B);  // never taken from the text
  EXPECT_EQ(accept->packet_length, 51);
  EXPECT_TRUE(accept->char_info.empty());

  const auto bad = read_json<PacketHcAcceptEnterNeoUnion>(R"({"packet_length": "4x"})");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "Invalid value 4x for packet_length");
}

TEST(CharacterServerJson, PingTwinComesBackAsTheDecodedType) {
  PacketCzPing ping;
  ping.aid = 258;
  ping.fill_raw();
  const auto text = ping.to_json(0);
  EXPECT_NE(text.find(R"("packet_id": "0x8701")"), std::string::npos) << text;

  const auto parsed = packets_parser::parse_json(text, 20120307);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ((*parsed)->name(), "PacketPing");
  const auto* back = (*parsed)->as_any().get<PacketPing>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->aid, 258u);

  const auto direct = read_json<PacketCzPing>(R"({"aid": 5})");
  ASSERT_TRUE(direct) << direct.error();
  EXPECT_EQ(direct->packet_id, 0x0187);
}

}  // namespace
}  // namespace kelvanor::packets::character_server_json_test
