#include <kelvanor/packets/messages/chat.hpp>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::chat_test {
namespace {

using test_support::FixtureWriter;
using testing::chars_of;

std::vector<std::uint8_t> whisper(std::string_view text) {
  FixtureWriter w;
  w.u16(0x0096).i16(static_cast<std::int16_t>(28 + text.size())).fixed_text("Ana", 24).text(text);
  return w.take();
}

TEST(PacketCzWhisper, TrailingTextDropsTheLastByteAndKeepsItInRaw) {
  EXPECT_EQ(PacketCzWhisper::from(whisper("")).error(), (DecodeError{28, std::nullopt, 28}));

  auto empty = PacketCzWhisper::from(whisper(std::string_view("\0", 1)));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg, "");
  EXPECT_EQ(empty->msg_raw, std::vector<std::uint8_t>{0});

  auto hey = PacketCzWhisper::from(whisper(std::string_view("hey\0", 4)));
  ASSERT_TRUE(hey);
  EXPECT_EQ(hey->msg, "hey");
  EXPECT_EQ(hey->msg_raw.size(), 4u);
  EXPECT_EQ(hey->raw().size(), 32u);
  // Whatever the last byte holds, it is dropped; inner NULs stay.
  auto no_nul = PacketCzWhisper::from(whisper(std::string_view("a\0bc", 4)));
  ASSERT_TRUE(no_nul);
  EXPECT_EQ(no_nul->msg, std::string("a\0b", 3));
}

TEST(PacketCzWhisper, InvalidUtf8BecomesReplacementInTheValueOnly) {
  auto w =
      PacketCzWhisper::from(whisper(std::string_view("a\xFF"
                                                     "b\0",
                                                     4)));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->msg,
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(w->msg_raw[1], 0xFF);
  w->fill_raw();
  // Written back: the replacement's three bytes and no closing byte.
  EXPECT_EQ(w->raw().size(), 28u + 5u);
  EXPECT_EQ(w->packet_length, 32) << "packet_length is never recomputed";
}

TEST(PacketCzWhisper, FormsOfTheText) {
  PacketCzWhisper w;
  w.receiver = chars_of<24>(U"Bo\"b");
  w.set_msg(std::string("say \"hi\"\\\n\0", 11));
  w.packet_length = 39;
  w.fill_raw();
  EXPECT_EQ(w.raw().size(), 39u);
  EXPECT_TRUE(display_text(w).ends_with(" msg(char[] as String)[28, ?]: say \"hi\"\\\n" +
                                        std::string(1, '\0')));
  EXPECT_NE(debug_text(w).find("msg[28, ?]: \"[73, 61,"), std::string::npos);
  const std::string json = w.to_json(0);
  EXPECT_NE(json.find("\"receiver\": \"Bo\\\"b\\u0000"), std::string::npos) << json;
  EXPECT_NE(json.find("\"msg\": \"say \\\"hi\\\"\\\\\\u000a\\u0000\"\n}"), std::string::npos)
      << json;
}

TEST(PacketZcWhisper, FieldFromADateMovesTheText) {
  FixtureWriter w;
  w.u16(0x0097).i16(40).fixed_text("Ana", 24).bytes({1, 0, 0, 0}).text("hello wo");
  const auto bytes = w.take();
  ASSERT_EQ(bytes.size(), 40u);

  auto old = PacketZcWhisper::from(bytes, 20091103);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->is_admin, 0u);
  EXPECT_EQ(old->is_admin_raw, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(old->msg, std::string("\x01\0\0\0hello w", 11));

  auto recent = PacketZcWhisper::from(bytes, 20091104);
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->is_admin, 1u);
  EXPECT_EQ(recent->msg, "hello w");

  // Printed ranges are the newest layout's whatever the version read.
  EXPECT_NE(display_text(*old).find(" is_admin(unsigned int as u32)[28, 32]: 0,\n msg(char[] as "
                                    "String)[32, ?]: "),
            std::string::npos);

  std::vector<std::uint8_t> short_bytes(bytes.begin(), bytes.begin() + 32);
  EXPECT_EQ(PacketZcWhisper::from(short_bytes, 20091104).error(),
            (DecodeError{32, std::nullopt, 32}));
  EXPECT_TRUE(PacketZcWhisper::from(short_bytes, 20091103));
  short_bytes.resize(30);
  EXPECT_EQ(PacketZcWhisper::from(short_bytes, 20091104).error(),
            (DecodeError{30, std::nullopt, 30}));

  recent->fill_raw_with_packetver(20091103);
  EXPECT_EQ(recent->raw().size(), 28u + 7u);
  recent->fill_raw_with_packetver(20091104);
  EXPECT_EQ(recent->raw().size(), 32u + 7u);
  recent->fill_raw();
  EXPECT_EQ(recent->raw().size(), 32u + 7u);
  EXPECT_EQ(PacketZcWhisper::base_len_for(20091103), 28u);
  EXPECT_EQ(PacketZcWhisper::base_len_for(20091104), 32u);
}

TEST(PacketZcBroadcast, ShortestInputsNeedOneTextByte) {
  EXPECT_FALSE(PacketZcBroadcast::from(std::vector<std::uint8_t>{0x9A, 0, 4, 0}));
  EXPECT_TRUE(PacketZcBroadcast::from(std::vector<std::uint8_t>{0x9A, 0, 5, 0, 0}));
  std::vector<std::uint8_t> b2(16, 0);
  EXPECT_FALSE(PacketZcBroadcast2::from(b2));
  b2.push_back(0);
  auto broadcast = PacketZcBroadcast2::from(b2);
  ASSERT_TRUE(broadcast);
  EXPECT_EQ(broadcast->msg, "");
}

TEST(PacketZcBroadcast4, IdBytesAreAnOrdinaryNumberField) {
  FixtureWriter w;
  w.u16(0x081F).i16(12).u8(3).u32(0xFF8000).text(std::string_view("ok\0", 3));
  auto broadcast = PacketZcBroadcast4::from(w.take());
  ASSERT_TRUE(broadcast);
  EXPECT_EQ(broadcast->pakcet_type, 2079);
  EXPECT_EQ(broadcast->id(0), "0x1f08");
  EXPECT_TRUE(
      display_text(*broadcast)
          .starts_with(
              "PacketZcBroadcast4\n pakcet_type(short as i16)[0, 2]: 2079,\n"
              " packet_length(short as i16)[2, 4]: 12,\n msgtype(unsigned char as u8)[4, 5]: 3,\n"
              " color_rgb(unsigned long as u32)[5, 9]: 16744448,\n"));
  EXPECT_TRUE(broadcast->to_json(0).starts_with("{\n\"pakcet_type\": 2079,\n"));
  EXPECT_EQ(broadcast->to_json(0).find("packet_id"), std::string::npos);
  // A default value has 0 there, not the id, and writes it as held.
  PacketZcBroadcast4 made;
  EXPECT_EQ(made.pakcet_type, 0);
  made.fill_raw();
  EXPECT_EQ(made.raw()[0], 0);
}

TEST(PacketZcAckWhisper, FixedLengthKeepsItsOwnBytes) {
  auto ack = PacketZcAckWhisper::from(std::vector<std::uint8_t>{0x98, 0, 7, 9, 9});
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->result, 7);
  EXPECT_EQ(ack->raw().size(), 3u);
}

}  // namespace
}  // namespace kelvanor::packets::chat_test
