#include <kelvanor/network/sender/social_requests.hpp>

#include <gtest/gtest.h>

#include <kelvanor/packets/packet.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "byte_cases.hpp"
#include "log_capture.hpp"

namespace kelvanor::network::sender::social_requests_test {
namespace {

using packets::PacketVer;
using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

// U+AC00, three UTF-8 bytes, beyond what a one-byte name field holds.
constexpr std::string_view kHangulA = "\xEA\xB0\x80";

using testing::ByteCase;

// Each builder against its bytes laid out by hand from the message layouts.
TEST(SocialRequests, EncodeTheirLayouts) {
  const std::string name24(24, 'm');
  const ByteCase cases[] = {
      {"public chat", build_chat_packet("Hello", 20050110),
       FixtureWriter().bytes({0xF3, 0x00, 0x0A, 0x00}).text("Hello").u8(0).take()},
      {"public chat, older id", build_chat_packet("Hello", 20041129),
       FixtureWriter().bytes({0x85, 0x00, 0x0A, 0x00}).text("Hello").u8(0).take()},
      {"empty public chat", build_chat_packet("", 20120307), {0xF3, 0x00, 0x05, 0x00, 0x00}},
      {"chat lines keep their UTF-8", build_chat_packet(kHangulA, 20120307),
       FixtureWriter().u16(0xF3).u16(8).text(kHangulA).u8(0).take()},
      {"whisper to a 30-character name", build_whisper_packet(std::string(30, 'w'), "oi"),
       FixtureWriter().u16(0x96).u16(31).fill('w', 23).u8(0).text("oi").u8(0).take()},
      {"whisper to a name beyond one byte", build_whisper_packet(kHangulA, ""),
       FixtureWriter().u16(0x96).u16(29).u8('?').zeros(23).u8(0).take()},
      {"whispers from a name accepted", build_setting_whisper_pc_packet("Ana", false),
       FixtureWriter().u16(0xCF).fixed_text("Ana", 24).u8(1).take()},
      {"whispers from a name refused", build_setting_whisper_pc_packet("Ana", true),
       FixtureWriter().u16(0xCF).fixed_text("Ana", 24).u8(0).take()},
      {"a 30-character name refused keeps 23 and a NUL",
       build_setting_whisper_pc_packet(std::string(30, 'n'), true),
       FixtureWriter().u16(0xCF).fill('n', 23).u8(0).u8(0).take()},
      {"every whisper refused", build_setting_whisper_state_packet(true), {0xD0, 0x00, 0x00}},
      {"every whisper accepted", build_setting_whisper_state_packet(false), {0xD0, 0x00, 0x01}},
      {"chat room with an eight-character password",
       build_create_chatroom_packet("Sala", 20, 1, "abcdefgh"),
       FixtureWriter().u16(0xD5).u16(19).i16(20).u8(1).text("abcdefgh").text("Sala").take()},
      {"chat room password cut to eight", build_change_chatroom_packet("", -1, 0, "abcdefghij"),
       FixtureWriter().u16(0xDE).u16(15).i16(-1).u8(0).text("abcdefgh").take()},
      {"chat room title keeps its bytes", build_create_chatroom_packet(kHangulA, 2, 0, "pw"),
       FixtureWriter().u16(0xD5).u16(18).i16(2).u8(0).fixed_text("pw", 8).text(kHangulA).take()},
      {"enter room", build_req_enter_room_packet(0x01020304, 20120307),
       FixtureWriter().u16(0xD9).u32(0x01020304).zeros(8).take()},
      {"exit room", build_exit_room_packet(), {0xE3, 0x00}},
      {"chat room owner change, full width", build_change_chat_owner_packet(name24),
       FixtureWriter().u16(0xE0).u32(0).text(name24).take()},
      {"chat room expel, full width", build_expel_chat_member_packet(name24 + "xyz"),
       FixtureWriter().u16(0xE2).text(name24).take()},
      {"full-width name beyond one byte", build_expel_chat_member_packet(kHangulA),
       FixtureWriter().u16(0xE2).u8('?').zeros(23).take()},
      {"make party", build_make_party_packet("Grupo"),
       FixtureWriter().u16(0xF9).fixed_text("Grupo", 24).take()},
      {"make party with rules", build_make_party2_packet("Grupo", 1, 0),
       FixtureWriter().u16(0x1E8).fixed_text("Grupo", 24).u8(1).u8(0).take()},
      {"invite to party", build_req_join_party_packet(2000001),
       FixtureWriter().u16(0xFC).u32(2000001).take()},
      {"party invitation answered", build_join_party_reply_packet(77, 1),
       FixtureWriter().u16(0xFF).u32(77).u32(1).take()},
      {"leave party", build_leave_party_packet(), {0x00, 0x01}},
      {"party experience option", build_change_party_exp_option_packet(1),
       FixtureWriter().u16(0x102).u32(1).take()},
      {"expel party member", build_expel_party_member_packet(5, "Bo"),
       FixtureWriter().u16(0x103).u32(5).fixed_text("Bo", 24).take()},
      {"party chat", build_party_chat_packet("Bo : vamos"),
       FixtureWriter().u16(0x108).u16(15).text("Bo : vamos").u8(0).take()},
      {"party leader", build_change_party_leader_packet(6),
       FixtureWriter().u16(0x7DA).u32(6).take()},
      {"friend answer", build_ack_add_friend_packet(1, 2, 1),
       FixtureWriter().u16(0x208).u32(1).u32(2).u32(1).take()},
      {"delete friend", build_delete_friend_packet(1, 2),
       FixtureWriter().u16(0x203).u32(1).u32(2).take()},
      {"marriage request", build_marry_request_packet(2000001, 20120307),
       FixtureWriter().bytes({0xE5, 0x01}).u32(2000001).take()},
      {"marriage answer", build_marry_reply_packet(1, 2, 0),
       FixtureWriter().u16(0x1E3).u32(1).u32(2).u32(0).take()},
      {"adoption request", build_adopt_request_packet(9), FixtureWriter().u16(0x1F9).u32(9).take()},
      {"adoption answer", build_adopt_reply_packet(1, 2, 1),
       FixtureWriter().u16(0x1F7).u32(1).u32(2).u32(1).take()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

std::uint16_t id_of(const Bytes& bytes) {
  return bytes.size() < 2 ? 0 : static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

TEST(SocialRequests, IdsByPacketVersion) {
  const std::pair<PacketVer, std::uint16_t> invitations[] = {
      {20111101, 0x088D}, {20111102, 0x088D}, {20120409, 0x0929},
      {20120410, 0x091C}, {20130319, 0x0802}, {20130320, 0x086D}};
  for (const auto& [pv, id] : invitations) {
    const Bytes bytes = build_party_invite_by_name_packet("Ana", pv);
    EXPECT_EQ(id_of(bytes), id) << pv;
    EXPECT_EQ(bytes.size(), 26u) << pv;
  }
  // The friend request is 0x0436 up to 20120306, but from 20080910 to
  // 20111101 the server reads 0x0436 as the zone entry: not sent there.
  const std::pair<PacketVer, std::uint16_t> friends[] = {
      {20030101, 0x0436}, {20080909, 0x0436}, {20080910, 0},      {20101124, 0},
      {20111101, 0},      {20111102, 0x0436}, {20120306, 0x0436}, {20120307, 0x0369}};
  LogCapture capture(PacketTrace::None, "kelvanor_network::sender");
  for (const auto& [pv, id] : friends) {
    const Bytes bytes = build_add_friend_packet("Ana", pv);
    EXPECT_EQ(id_of(bytes), id) << pv;
    if (id != 0) {
      EXPECT_EQ(bytes, FixtureWriter().u16(id).fixed_text("Ana", 24).take()) << pv;
    }
  }
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("build_add_friend_packet"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("20080910"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("PacketCzEnter2"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("Ana"), std::string::npos) << lines[0];
}

TEST(SocialRequests, OverlongTextsAreCutAtACharacterToFitTheLength) {
  // 'a' then two-byte characters: the message would end inside one.
  std::string message = "a";
  while (message.size() < 70000) message += "\xC3\xA9";
  const Bytes whisper = build_whisper_packet("Ana", message);
  ASSERT_LE(whisper.size(), 65535u);
  ASSERT_GE(whisper.size(), 65534u);
  EXPECT_EQ(whisper[2] | whisper[3] << 8, whisper.size());
  EXPECT_EQ(whisper.back(), 0);
  const std::string_view sent(reinterpret_cast<const char*>(whisper.data()) + 28,
                              whisper.size() - 29);
  EXPECT_EQ(sent, std::string_view(message).substr(0, sent.size()));
  EXPECT_EQ(sent.size() % 2, 1u);  // never half a character

  const Bytes room = build_create_chatroom_packet(message, 2, 0, "");
  EXPECT_EQ(room[2] | room[3] << 8, room.size());
  EXPECT_LE(room.size(), 65535u);
}

}  // namespace
}  // namespace kelvanor::network::sender::social_requests_test
