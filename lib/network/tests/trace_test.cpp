#include <gtest/gtest.h>

#include <kelvanor/network/framing.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "account_messages.hpp"
#include "log_capture.hpp"
#include "trace.hpp"

namespace kelvanor::network::trace_test {
namespace {

using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

constexpr packets::PacketVer kPacketVer = 20120307;

Bytes login_request() {
  packets::PacketCaLogin login;
  login.version = 55;
  login.id_[0] = U'p';
  login.passwd[0] = U'h';
  login.fill_raw();
  return login.raw();
}

TEST(SendTrace, ShowsBytesOnlyOfMessagesWithoutSecrets) {
  struct Case {
    Bytes bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {login_request(), {"info send packet: PacketCaLogin (55 bytes)"}},
      {{0x66, 0x00, 0x01}, {"info send packet: PacketChSelectChar (3 bytes) [66 00 01]"}},
      {FixtureWriter().u16(0x0065).u32(1).i32(0x55aa55aa).u32(3).u16(0).u8(1).take(),
       {"info send packet: PacketChEnter (17 bytes)"}},
      // Only the first 16 bytes of a longer message.
      {FixtureWriter().u16(0x0200).fixed_text("abcdefghijklmnopqrstuvwx", 24).take(),
       {"info send packet: PacketCaConnectInfoChanged (26 bytes) [00 02 61 62 63 64 65 66 67 68 "
        "69 6a 6b 6c 6d 6e]"}},
      // Too short for its type at this version: the name is not known for sure.
      {{0x64, 0x00, 0x01}, {"info send packet: <parse panic> (3 bytes)"}},
      {FixtureWriter().u16(0x0187).u32(9).take(), {}},
  };
  for (const auto& c : cases) {
    LogCapture capture(PacketTrace::All);
    trace_send(c.bytes, kPacketVer);
    EXPECT_EQ(capture.lines(), c.lines);
  }
  for (auto mode : {PacketTrace::Unhandled, PacketTrace::None}) {
    LogCapture capture(mode);
    for (const auto& c : cases) trace_send(c.bytes, kPacketVer);
    EXPECT_TRUE(capture.lines().empty());
  }
}

Bytes accept_login(std::int32_t auth_code) {
  return testing::accept_login_bytes(auth_code, 2000001);
}

// The read line hides every byte of a message that may hold a secret, found
// by walking the buffer from its start, also across reads and after a
// preamble.
TEST(ReceiveTrace, HidesTheBytesOfSecretMessages) {
  {
    LogCapture capture(PacketTrace::All);
    Framing framing;
    Bytes read = FixtureWriter().u16(0x006c).u8(1).take();
    const auto accept = accept_login(0x11223344);
    read.insert(read.end(), accept.begin(), accept.begin() + 10);
    EXPECT_EQ(framing.receive(read, kPacketVer).size(), 1u);
    EXPECT_EQ(framing.receive(Bytes(accept.begin() + 10, accept.end()), kPacketVer).size(), 1u);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "info TCP read: 13 bytes, buffer_total=13, first_16=[6c, 00, 01, **, **, **, **, **, "
              "**, **, **, **, **]");
    EXPECT_EQ(lines[3],
              "info TCP read: 69 bytes, buffer_total=79, first_16=[**, **, **, **, **, **, **, **, "
              "**, **, **, **, **, **, **, **]");
  }
  {
    LogCapture capture(PacketTrace::All);
    Framing framing(true, 0x00000069);
    Bytes read = FixtureWriter().u32(0x00000069).take();
    const auto accept = accept_login(0x11223344);
    read.insert(read.end(), accept.begin(), accept.begin() + 8);
    EXPECT_TRUE(framing.receive(read, kPacketVer).empty());
    EXPECT_EQ(capture.lines().at(0),
              "info TCP read: 12 bytes, buffer_total=12, first_16=[69, 00, 00, 00, **, **, **, **, "
              "**, **, **, **]");
  }
}

}  // namespace
}  // namespace kelvanor::network::trace_test
