#include <kelvanor/network/framing.hpp>

#include <gtest/gtest.h>

#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "log_capture.hpp"

namespace kelvanor::network::preamble_test {
namespace {

using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

constexpr packets::PacketVer kPacketVer = 20120307;

std::uint32_t zc_aid_of(const Messages& messages) {
  EXPECT_EQ(messages.size(), 1u);
  if (messages.size() != 1) return 0;
  const auto* aid = messages[0]->as_any().get<packets::PacketZcAid>();
  EXPECT_NE(aid, nullptr);
  return aid != nullptr ? aid->aid : 0;
}

// The rule without a known account id: any first 4 bytes but those
// beginning with the id 0x0283 are the account id.
TEST(BareAidPreamble, WithoutAKnownIdEveryFourBytesButTheExemptIdAreRemoved) {
  LogCapture capture(PacketTrace::All);
  Framing framing(true);
  EXPECT_TRUE(framing.receive(Bytes{0x01, 0x02, 0x03, 0x04}, kPacketVer).empty());
  EXPECT_FALSE(framing.expect_bare_aid());
  EXPECT_TRUE(framing.buffered().empty());
  EXPECT_EQ(
      capture.lines(),
      (std::vector<std::string>{"info TCP read: 4 bytes, buffer_total=4, first_16=[01, 02, 03, 04]",
                                "info consumed account_id preamble: 67305985"}));

  Framing exempt(true);
  EXPECT_EQ(zc_aid_of(exempt.receive(FixtureWriter().u16(0x0283).u32(77).take(), kPacketVer)), 77u);
  EXPECT_FALSE(exempt.expect_bare_aid());
}

TEST(BareAidPreamble, WithTheKnownIdOnlyThatIdIsRemoved) {
  constexpr std::uint32_t kKnown = 0x04030201;
  Framing framing(true, kKnown);
  EXPECT_TRUE(framing.receive(Bytes{0x01, 0x02, 0x03}, kPacketVer).empty());
  EXPECT_TRUE(framing.expect_bare_aid());  // fewer than 4 bytes: not looked at yet
  EXPECT_EQ(framing.buffered().size(), 3u);
  EXPECT_EQ(
      zc_aid_of(framing.receive(FixtureWriter().u8(0x04).u16(0x0283).u32(5).take(), kPacketVer)),
      5u);
  EXPECT_FALSE(framing.expect_bare_aid());

  // Looked for once: the same bytes later in the stream are data.
  const Bytes again = FixtureWriter().u32(kKnown).take();
  EXPECT_TRUE(framing.receive(again, kPacketVer).empty());
  // Kept as the start of a message with the id 0x0201, waiting for its rest.
  EXPECT_EQ(Bytes(framing.buffered().begin(), framing.buffered().end()), again);
}

TEST(BareAidPreamble, AnAccountIdThatLooksLikeTheExemptIdIsRemovedWhenKnown) {
  constexpr std::uint32_t kKnown = 0x12340283;
  const Bytes stream = FixtureWriter().u32(kKnown).u16(0x0283).u32(kKnown).take();
  Framing known(true, kKnown);
  EXPECT_EQ(zc_aid_of(known.receive(stream, kPacketVer)), kKnown);
  EXPECT_TRUE(known.buffered().empty());

  // Without the known id the stream is misread from its first byte: the
  // preamble is taken for a message.
  Framing unknown(true);
  const auto messages = unknown.receive(stream, kPacketVer);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0]->as_any().get<packets::PacketZcAid>()->aid, kKnown);
}

TEST(BareAidPreamble, AStreamWithoutOneLosesNothingWhenTheIdIsKnown) {
  const Bytes stream = FixtureWriter().u16(0x006c).u8(2).u16(0x006c).u8(3).take();
  Framing framing(true, 0x04030201);
  const auto messages = framing.receive(stream, kPacketVer);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]->as_any().get<packets::PacketHcRefuseEnter>()->error_code, 2);
  EXPECT_FALSE(framing.expect_bare_aid());
}

// A zone server that refuses the entry at once sends its 3-byte refusal in
// place of the account id. With the id known, the first byte that differs
// from it ends the wait for the preamble: the refusal is read at once. A
// refusal whose bytes equal the id's first three (or any 3-byte message,
// without a known id) stays undecided until a fourth byte makes it the
// preamble, or the owner's wait for one ends and it is read as the message.
TEST(BareAidPreamble, AShortAnswerInPlaceOfItIsReadAtOnceOrWhenTheWaitEnds) {
  constexpr std::uint32_t kKnown = 0x04030201;
  const Bytes refusal = FixtureWriter().u16(0x0074).u8(3).take();
  // An id whose first three bytes are the refusal's.
  constexpr std::uint32_t kLikeTheRefusal = 0x01030074;
  struct Case {
    const char* name;
    std::vector<Bytes> reads;
    std::optional<std::uint32_t> known;
    std::size_t refusals;  // after the last read
    bool still_expected;
    bool undecided;
    std::size_t refusals_after_wait;  // what ending the wait then adds
  };
  const Case cases[] = {
      {"the refusal in one read", {refusal}, kKnown, 1, false, false, 0},
      {"the refusal a byte at a time",
       {Bytes{refusal[0]}, Bytes{refusal[1]}, Bytes{refusal[2]}},
       kKnown,
       1,
       false,
       false,
       0},
      {"three bytes of the id that are no message wait for the fourth",
       {Bytes{0x01, 0x02, 0x03}},
       kKnown,
       0,
       true,
       false,
       0},
      {"the refusal equal to the id's start waits, then is read",
       {refusal},
       kLikeTheRefusal,
       0,
       true,
       true,
       1},
      {"the same bytes and the id's fourth are the preamble",
       {refusal, Bytes{0x01}},
       kLikeTheRefusal,
       0,
       false,
       false,
       0},
      {"without the known id three bytes wait, then are read",
       {refusal},
       std::nullopt,
       0,
       true,
       true,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Framing framing(true, c.known);
    const auto count_refusals = [](const Messages& messages) {
      std::size_t refusals = 0;
      for (const auto& message : messages) {
        const auto* refused = message->as_any().get<packets::PacketZcRefuseEnter>();
        EXPECT_NE(refused, nullptr) << message->name();
        if (refused == nullptr) continue;
        EXPECT_EQ(refused->error_code, 3);
        ++refusals;
      }
      return refusals;
    };
    std::size_t refusals = 0;
    for (const auto& read : c.reads) refusals += count_refusals(framing.receive(read, kPacketVer));
    EXPECT_EQ(refusals, c.refusals);
    EXPECT_EQ(framing.expect_bare_aid(), c.still_expected);
    EXPECT_EQ(framing.preamble_undecided(), c.undecided);
    EXPECT_EQ(count_refusals(framing.end_preamble_wait(kPacketVer)), c.refusals_after_wait);
    EXPECT_FALSE(framing.preamble_undecided());
    // Once the wait has ended the stream is read as messages from there on.
    if (c.undecided) {
      EXPECT_FALSE(framing.expect_bare_aid());
      EXPECT_EQ(count_refusals(framing.receive(refusal, kPacketVer)), 1U);
    }
  }
}

TEST(BareAidPreamble, TakeNeedsFourBytes) {
  Framing framing(true);
  EXPECT_EQ(framing.take_bare_aid_preamble(), std::nullopt);
}

}  // namespace
}  // namespace kelvanor::network::preamble_test
