// Properties every declared message type must have, checked over the whole
// generated catalogue so that a new family is covered as soon as it exists.

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/chat.hpp>

#include <set>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>

namespace kelvanor::packets::all_types_test {
namespace {

constexpr PacketVer kVersions[] = {0,        20040705, 20040713, 20040726, 20050718,
                                   20091103, 20091104, 20101124, 20130320, 4294967295u};

TEST(AllTypes, FamiliesListEveryMessageOnce) {
  std::set<std::string_view> names;
  std::size_t count = 0;
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      EXPECT_FALSE(type->is_record);
      names.insert(type->name);
      ++count;
    }
  }
  EXPECT_EQ(names.size(), count);
  EXPECT_TRUE(names.contains("PacketCaLogin"));
  EXPECT_TRUE(names.contains("PacketCzRequestMove"));
  EXPECT_TRUE(names.contains("PacketServerEntryAck"));
}

// Zero bytes of each version's layout (plus one closing byte) decode, write
// back to the same bytes, and a byte less fails.
TEST(AllTypes, ZeroMessageRoundTripsAndOneByteLessFails) {
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      for (PacketVer pv : kVersions) {
        SCOPED_TRACE(fmt::format("{} at {}", type->name, pv));
        std::size_t length = codec::base_len(*type, pv);
        const bool text_tail = !type->fields.empty() && type->fields.back().kind == FieldKind::Text;
        if (text_tail) ++length;
        std::vector<std::uint8_t> bytes(length, 0);
        auto decoded = type->decode(bytes, pv);
        ASSERT_TRUE(decoded);
        EXPECT_EQ((*decoded)->raw(), bytes);
        EXPECT_EQ((*decoded)->name(), type->name);
        EXPECT_EQ((*decoded)->base_len(pv), codec::base_len(*type, pv));
        (*decoded)->fill_raw_with_packetver(pv);
        // A text loses its closing byte when written back.
        EXPECT_EQ((*decoded)->raw().size(), bytes.size() - (text_tail ? 1 : 0));
        if (length > 0) {
          bytes.pop_back();
          EXPECT_FALSE(type->decode(bytes, pv));
        }
        const std::string json = (*decoded)->to_json(pv);
        EXPECT_TRUE(json.starts_with("{\n\"") && json.ends_with("\n}")) << json;
      }
    }
  }
}

TEST(AllTypes, IdTextsAreSixCharactersAndLowerCaseButOne) {
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      for (const IdBand& band : type->ids) {
        ASSERT_EQ(band.text.size(), 6u) << type->name;
        const bool upper = band.text.find_first_of("ABCDEF") != std::string_view::npos;
        EXPECT_EQ(upper, type->name == "PacketZcLoadConfirm") << type->name << " " << band.text;
      }
    }
  }
}

TEST(AsAny, RecoversTheConcreteTypeAfterACheck) {
  std::unique_ptr<Packet> packet = std::make_unique<PacketCzWhisper>();
  EXPECT_NE(packet->as_any().get<PacketCzWhisper>(), nullptr);
  EXPECT_EQ(packet->as_any().get<PacketCaLogin>(), nullptr);
  PacketCzWhisper* whisper = packet->as_any_mut().get<PacketCzWhisper>();
  ASSERT_NE(whisper, nullptr);
  whisper->packet_length = 29;
  EXPECT_EQ(static_cast<PacketCzWhisper&>(*packet).packet_length, 29);
  EXPECT_EQ(packet->as_any().type().name, "PacketCzWhisper");
}

}  // namespace
}  // namespace kelvanor::packets::all_types_test
