// Whisper settings and the refused-name list, and the message scheme the
// chat messages share: the default value, the JSON reader's number rules and
// first-entry rule, and record lists.

#include <kelvanor/packets/messages/chat.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::chat_whisper_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;
using testing::kChars;
using testing::kU8;

TEST(WhisperSettings, LayoutsAndCatalogue) {
  using testing::fixed_layout;
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzSettingWhisperPc::type_desc(), 27,
                   {{"name", kChars, 24}, {"atype", kU8, 1}}),
      fixed_layout(PacketCzSettingWhisperState::type_desc(), 3, {{"atype", kU8, 1}}),
      fixed_layout(PacketZcSettingWhisperPc::type_desc(), 4,
                   {{"atype", kU8, 1}, {"result", kU8, 1}}),
      fixed_layout(PacketZcSettingWhisperState::type_desc(), 4,
                   {{"atype", kU8, 1}, {"result", kU8, 1}}),
      fixed_layout(PacketCzReqWhisperList::type_desc(), 2, {}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::ReadField fields[] = {
      {"PacketCzSettingWhisperPc", "name", "char[]", 2, 26},
      {"PacketCzSettingWhisperPc", "atype", "u8", 26, 27},
      {"PacketCzSettingWhisperState", "atype", "u8", 2, 3},
      {"PacketZcWhisperList", "packet_length", "i16", 2, 4},
  };
  testing::expect_read_fields(fields);
  const testing::CatalogueLine catalogue[] = {
      {"PacketCzSettingWhisperPc", 0x00cf, 27, 27},
      {"PacketCzSettingWhisperState", 0x00d0, 3, 3},
      {"PacketZcSettingWhisperPc", 0x00d1, 4, 4},
      {"PacketZcSettingWhisperState", 0x00d2, 4, 4},
      {"PacketCzReqWhisperList", 0x00d3, 2, 2},
      {"PacketZcWhisperList", 0x00d4, std::nullopt, 4},
  };
  const PacketVer versions[] = {0u, 20120410u, 4294967295u};
  testing::expect_catalogue(catalogue, versions);

  const TypeDesc& item = WhisperItem::type_desc();
  ASSERT_EQ(item.fields.size(), 1u);
  EXPECT_EQ(item.fields[0].name, "name");
  EXPECT_EQ(item.fields[0].descriptor, kChars);
  EXPECT_EQ(item.fields[0].label, "0, 24");
  const FieldDesc& list = PacketZcWhisperList::type_desc().fields[2];
  EXPECT_EQ(list.name, "wisper_list");
  EXPECT_EQ(list.descriptor, "[] as Vec");
  EXPECT_EQ(list.label, "4, 28");
}

Bytes whisper_list(std::int16_t length, std::initializer_list<std::string_view> names,
                   std::size_t extra = 0) {
  FixtureWriter w;
  w.u16(0x00d4).i16(length);
  for (std::string_view name : names) w.fixed_text(name, 24);
  w.zeros(extra);
  return w.take();
}

TEST(PacketZcWhisperList, RecordsFollowTheBytesGiven) {
  EXPECT_FALSE(PacketZcWhisperList::from(bytes_of({0xD4, 0x00, 4})));
  for (std::size_t extra = 0; extra < 24; ++extra) {
    const auto none = PacketZcWhisperList::from(whisper_list(4, {}, extra));
    ASSERT_TRUE(none) << extra;
    EXPECT_TRUE(none->wisper_list.empty());
    EXPECT_EQ(none->raw().size(), 4u);
  }
  const auto three = PacketZcWhisperList::from(whisper_list(76, {"Ann", "Bo", "Cy"}, 5));
  ASSERT_TRUE(three);
  ASSERT_EQ(three->wisper_list.size(), 3u);
  EXPECT_EQ(three->wisper_list[1].name, (chars_of<24>(U"Bo")));
  EXPECT_EQ(three->wisper_list_raw.size(), 3u);
  EXPECT_EQ(three->raw().size(), 76u);

  // The scheme's example: two records and 52 raw bytes of 4 + 2 x 24 + 10.
  const auto two = PacketZcWhisperList::from(whisper_list(100, {"Ann", "Bo"}, 10));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->wisper_list.size(), 2u);
  EXPECT_EQ(two->raw().size(), 52u);
  EXPECT_EQ(two->packet_length, 100);
  const auto one = PacketZcWhisperList::from(whisper_list(28, {"Ann"}, 2));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->raw().size(), 28u);

  // Written back: the records' bytes behind the fixed part, twice the same.
  auto again = *two;
  again.fill_raw();
  EXPECT_EQ(again.raw(), whisper_list(100, {"Ann", "Bo"}));
  EXPECT_EQ(again.wisper_list_raw[0], Bytes(again.raw().begin() + 4, again.raw().begin() + 28));
  again.fill_raw();
  EXPECT_EQ(again.raw(), whisper_list(100, {"Ann", "Bo"}));
}

TEST(PacketZcWhisperList, Forms) {
  const auto none = PacketZcWhisperList::from(whisper_list(4, {}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(display_text(*none).ends_with("wisper_list([] as Vec)[4, 28]: "));
  EXPECT_EQ(none->to_json(0), "{\n\"packet_id\": \"0xd400\",\n\"packet_length\": 4\n}");
  const auto one = PacketZcWhisperList::from(whisper_list(28, {"Ann"}));
  ASSERT_TRUE(one);
  EXPECT_TRUE(display_text(*one).ends_with(
      "wisper_list([] as Vec)[4, 28]: \n  >WhisperItem\n name(char[] as "
      "char[])[0, 24]: Ann"))
      << display_text(*one);
  EXPECT_TRUE(
      debug_text(*one).ends_with("wisper_list[4, 28]: \"[[41, 6E, 6E, 00, 00, 00, 00, 00, "
                                 "00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
                                 "00, 00]]\" }"))
      << debug_text(*one);
}

TEST(MessageScheme, DefaultsAndJsonNumbers) {
  const auto fresh = read_json<PacketZcWhisper>("{}");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->packet_id, 0x0097);
  EXPECT_EQ(fresh->packet_id_raw, (std::array<std::uint8_t, 2>{0x97, 0x00}));
  EXPECT_TRUE(fresh->raw().empty());
  EXPECT_TRUE(fresh->msg.empty());

  EXPECT_EQ(read_json<PacketZcWhisper>(R"({"packet_length": "-1"})")->packet_length, -1);
  EXPECT_EQ(read_json<PacketZcWhisper>(R"({"packet_length": "+12"})")->packet_length, 12);
  for (const char* bad : {"65535", "", "1 2", "12a"}) {
    EXPECT_EQ(
        read_json<PacketZcWhisper>(std::string(R"({"packet_length": ")") + bad + "\"}").error(),
        std::string("Invalid value ") + bad + " for packet_length");
  }
  // Only the first entry of a path counts, even one without a value.
  EXPECT_EQ(
      read_json<PacketZcWhisper>(R"({"packet_length": null, "packet_length": "9"})")->packet_length,
      0);
  EXPECT_EQ(
      read_json<PacketZcWhisper>(R"({"packet_length": "3", "packet_length": "x"})")->packet_length,
      3);

  const auto list = read_json<PacketCzReqWhisperList>(R"({"packet_id": "0x0000", "a": "1"})");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->packet_id, 0x00d3);
  EXPECT_TRUE(list->raw().empty());
  const auto setting = PacketZcSettingWhisperPc::from(bytes_of({0xD1, 0x00, 5, 0}));
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->atype, 5);
  EXPECT_EQ(read_json<PacketZcSettingWhisperState>(R"({"result": "x"})").error(),
            "Invalid value x for result");
  EXPECT_EQ(read_json<PacketCzSettingWhisperState>(R"({"atype": "-1"})").error(),
            "Invalid value -1 for atype");
  const auto item = read_json<WhisperItem>(R"({"name": "Ann"})");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->name, (chars_of<24>(U"Ann")));
  const auto list_json =
      read_json<PacketZcWhisperList>(R"({"wisper_list": [1], "packet_length": 4})");
  ASSERT_TRUE(list_json);
  EXPECT_TRUE(list_json->wisper_list.empty());
}

TEST(WhisperSettings, BuiltAsTheClientSendsThem) {
  PacketCzSettingWhisperPc refuse;
  refuse.name_ = chars_of<24>(U"Ann");
  refuse.atype = 0;
  refuse.fill_raw();
  Bytes want = bytes_of({0xCF, 0x00, 0x41, 0x6E, 0x6E});
  want.resize(26, 0);
  want.push_back(0);
  EXPECT_EQ(refuse.raw(), want);
  PacketCzSettingWhisperState all;
  all.atype = 1;
  all.fill_raw();
  EXPECT_EQ(all.raw(), bytes_of({0xD0, 0x00, 0x01}));
}

}  // namespace
}  // namespace kelvanor::packets::chat_whisper_test
