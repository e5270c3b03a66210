#include <kelvanor/formats/gr2/oodle.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gr2_oodle_test {
namespace {

namespace oodle = kelvanor::formats::gr2::oodle;
using kelvanor::formats::FormatError;
using Bytes = std::vector<std::uint8_t>;

struct Params {
  std::uint32_t literal_range = 0;                           // E
  std::uint32_t offset_limit = 0;                            // B
  std::uint32_t literal_limit = 0;                           // L
  std::uint32_t high_limit = 0;                              // D
  std::array<std::uint8_t, 4> length_limits = {0, 0, 0, 0};  // record bytes 8..11
};

void put_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes sector(const std::array<Params, 3>& blocks, const Bytes& stream) {
  Bytes out;
  for (const auto& p : blocks) {
    put_u32(out, (p.literal_range & 0x1FF) | (p.offset_limit << 9));
    put_u32(out, (p.literal_limit & 0x1FF) | (p.high_limit << 9));
    out.insert(out.end(), p.length_limits.begin(), p.length_limits.end());
  }
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// Packs a bit string (first bit first) into stream bytes, least significant bit first.
Bytes pack_bits(const std::vector<int>& bits) {
  Bytes out((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i]) out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (1U << (i % 8)));
  }
  return out;
}

std::string failure_text(const kelvanor::formats::FormatResult<void>& r) {
  if (r) return "success";
  EXPECT_EQ(r.error().kind(), FormatError::Kind::DecompressionFailed);
  return r.error().text();
}

TEST(Gr2Oodle, EmptyOutputNeedsNoInputAndShortHeadersFail) {
  Bytes out;
  EXPECT_TRUE(oodle::decompress({}, out, 0, 0));
  Bytes one(1);
  EXPECT_EQ(failure_text(oodle::decompress(Bytes(35), one, 0, 0)), "oodle: short header");
}

TEST(Gr2Oodle, ZeroStreamDecodesLiteralZerosUntilAModelRunsOut) {
  // The zero stream always takes the first slot with a count: every item is
  // an escaped literal 0. With all limits 0 each model has room for three
  // escapes, so a fourth item in the same block fails.
  Params p;
  p.literal_range = 1;
  const Bytes input = sector({p, p, p}, {});
  Bytes three(3, 0xEE);
  EXPECT_TRUE(oodle::decompress(input, three, 3, 3));
  EXPECT_EQ(three, Bytes(3, 0));

  Bytes four(4);
  EXPECT_EQ(failure_text(oodle::decompress(input, four, 4, 4)).rfind("gr2: ", 0), 0U);
}

TEST(Gr2Oodle, EachBlockStartsWithFreshModels) {
  // Block 0 and 2 can decode three items each; block 1 would fail on its
  // first literal (E = 0) but its end lies behind the position.
  Params good;
  good.literal_range = 1;
  Params failing;
  const Bytes input = sector({good, failing, good}, {});
  Bytes out(6, 0xEE);
  EXPECT_TRUE(oodle::decompress(input, out, 3, 2));
  EXPECT_EQ(out, Bytes(6, 0));

  // Reached, block 1's empty literal range fails.
  EXPECT_EQ(failure_text(oodle::decompress(input, out, 3, 4)).rfind("gr2: ", 0), 0U);
}

TEST(Gr2Oodle, FirstBlockEndBeyondTheOutputOverflows) {
  Params p;
  p.literal_range = 7;
  p.literal_limit = 1;
  p.length_limits = {1, 1, 1, 1};
  const Bytes input = sector({p, p, p}, {});
  Bytes out(5);
  EXPECT_EQ(failure_text(oodle::decompress(input, out, 9, 9)), "oodle output overflow");
  Bytes exact(5, 0xEE);
  EXPECT_TRUE(oodle::decompress(input, exact, 5, 5));
  EXPECT_EQ(exact, Bytes(5, 0));
}

TEST(Gr2Oodle, MatchAtTheStartFailsWithItsPositionOffsetAndLength) {
  // The ones stream takes the top of every range: length symbol 64 (512
  // bytes), low offset min(B, 4) - 1, high offset 0.
  Params p;
  p.offset_limit = 4;
  p.literal_range = 9;
  const Bytes input = sector({p, p, p}, Bytes(32, 0xFF));
  Bytes out(600);
  EXPECT_EQ(failure_text(oodle::decompress(input, out, 600, 600)),
            "oodle backref out of range: pos=0 off=4 size=512");
  p.offset_limit = 2;
  const Bytes nearer = sector({p, p, p}, Bytes(32, 0xFF));
  EXPECT_EQ(failure_text(oodle::decompress(nearer, out, 600, 600)),
            "oodle backref out of range: pos=0 off=2 size=512");
}

// Block 0 decodes one literal, block 1 a 512-byte match at offset 1. The
// stream: value 0x01F81F80 picks length symbol 0 (the largest value that
// does) and leaves value at the top of the narrowed range; from then on all
// ones take the top of every range: the literal E - 1, length symbol 64.
Bytes literal_then_long_match(std::uint32_t literal_range) {
  std::vector<int> bits;
  for (int i = 30; i >= 0; --i) bits.push_back((0x01F81F80 >> i) & 1);
  bits.insert(bits.end(), 200, 1);
  Params first;
  first.literal_range = literal_range;
  first.literal_limit = 2;
  Params second;
  second.offset_limit = 1;
  second.high_limit = 3;
  second.length_limits = {5, 5, 5, 5};
  return sector({first, second, second}, pack_bits(bits));
}

TEST(Gr2Oodle, LiteralThenOverlappingMatchRepeatsTheByte) {
  struct Case {
    std::uint32_t literal_range;
    std::uint8_t byte;  // literal models hold 16-bit values; the low 8 bits are written
  };
  for (const Case c : {Case{256, 0xFF}, Case{200, 0xC7}, Case{300, 0x2B}, Case{511, 0xFE}}) {
    const Bytes input = literal_then_long_match(c.literal_range);
    Bytes out(513, 0);
    ASSERT_TRUE(oodle::decompress(input, out, 1, 513)) << c.literal_range;
    EXPECT_EQ(out, Bytes(513, c.byte)) << c.literal_range;
  }
}

TEST(Gr2Oodle, MatchMustEndInsideTheOutput) {
  const Bytes input = literal_then_long_match(256);
  Bytes short_out(512);
  EXPECT_EQ(failure_text(oodle::decompress(input, short_out, 1, 512)),
            "oodle backref out of range: pos=1 off=1 size=512");
}

TEST(Gr2Oodle, ZeroOffsetLimitFailsOnlyWhenAMatchNeedsIt) {
  // B = 0 leaves the low-offset range empty; the literal-only zero stream
  // never asks for it.
  Params p;
  p.literal_range = 3;
  p.length_limits = {2, 2, 2, 2};
  p.literal_limit = 2;
  Bytes out(40, 0xEE);
  EXPECT_TRUE(oodle::decompress(sector({p, p, p}, {}), out, 10, 20));
  EXPECT_EQ(out, Bytes(40, 0));

  Bytes some(10);
  EXPECT_EQ(failure_text(oodle::decompress(sector({p, p, p}, Bytes(16, 0xFF)), some, 10, 10))
                .rfind("gr2: ", 0),
            0U);
}

}  // namespace
}  // namespace gr2_oodle_test
