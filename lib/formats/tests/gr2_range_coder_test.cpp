#include <kelvanor/formats/gr2/range_coder.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kelvanor::formats::gr2::range_coder {

// Sets up model states that only long streams would reach otherwise.
struct WindowTestAccess {
  static void set_slots(Window& w, std::vector<std::pair<std::uint16_t, std::uint16_t>> slots) {
    w.slots_.clear();
    std::uint32_t total = 0;
    for (auto [symbol, count] : slots) {
      w.slots_.push_back(Window::Slot{symbol, count});
      total += count;
    }
    w.used_ = static_cast<std::uint16_t>(slots.size() - 1);
    w.total_ = static_cast<std::uint16_t>(total);
  }
  static void rescale(Window& w) { w.rescale(); }
};

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kZeros(64, 0x00);
const Bytes kOnes(64, 0xFF);

TEST(Gr2Reservoir, PullsLeastSignificantBitsFirstAndZerosPastTheEnd) {
  const Bytes bytes = {0xAA, 0x78, 0x56, 0x34, 0x12, 0xF0};
  Reservoir first_word(bytes, 1);
  EXPECT_EQ(first_word.pull(32), 0x12345678U);
  EXPECT_EQ(first_word.position(), 5U);

  Reservoir r(bytes, 1);
  EXPECT_EQ(r.pull(4), 0x8U);
  EXPECT_EQ(r.pull(8), 0x67U);
  EXPECT_EQ(r.pull(24), 0x012345U);  // spans into the next (partial) word
  EXPECT_EQ(r.pull(4), 0xFU);
  EXPECT_EQ(r.pull(32), 0U);  // past the end: zero bits for ever

  Reservoir beyond(bytes, 100);
  EXPECT_EQ(beyond.pull(17), 0U);
}

TEST(Gr2Decoder, StartsWithTheFirst31BitsMostSignificantFirst) {
  struct Case {
    Bytes bytes;
    std::uint64_t start;
    std::uint32_t value;
  };
  const Case cases[] = {
      {{0x01, 0x80}, 0, 0x40008000},     // bits 0 and 15 of the stream
      {{0xFF, 0x01}, 1, 0x40000000},     // stream starts at byte 1
      {{0x00, 0x00, 0x00, 0x80}, 0, 0},  // bit 31 stays buffered
      {{0xFF, 0xFF, 0xFF, 0x7F}, 0, 0x7FFFFFFF},
      {{}, 0, 0},
      {{0x12}, 5, 0},
  };
  for (const auto& c : cases) {
    Decoder d(c.bytes, c.start);
    EXPECT_EQ(d.value(), c.value);
    EXPECT_EQ(d.low(), 0U);
    EXPECT_EQ(d.high(), 0x7FFFFFFFU);
  }
}

TEST(Gr2Decoder, CommitNarrowsAndRenormalises) {
  // value = 2^30: the target for 2 is 1; the upper half keeps high, and the
  // shared top bit is shifted out, taking stream bit 31 (0) into value.
  const Bytes bytes = {0x01, 0x00, 0x00, 0x00};
  Decoder d(bytes, 0);
  EXPECT_EQ(d.target(2), 1U);
  ASSERT_TRUE(d.commit(2, 1, 1));
  EXPECT_EQ(d.low(), 0U);
  EXPECT_EQ(d.high(), 0x7FFFFFFFU);
  EXPECT_EQ(d.value(), 0U);

  // The second case: low and high straddle the middle closely.
  Decoder s(kZeros, 0);
  // [0x30000000, 0x4FFFFFFF]: bit 30 differs, low bit 29 set, high bit 29
  // clear; two such steps widen it to the whole range, flipping value's bit 30.
  ASSERT_TRUE(s.commit(0x10000, 0x6000, 0x4000));
  EXPECT_EQ(s.low(), 0U);
  EXPECT_EQ(s.high(), 0x7FFFFFFFU);
  EXPECT_EQ(s.value(), 0x40000000U);
}

TEST(Gr2Decoder, UniformValuesFollowTheStreamAndEmptyRangesFail) {
  for (std::uint32_t total : {1U, 2U, 65U, 65536U, 1U << 20}) {
    Decoder zeros(kZeros, 0);
    Decoder ones(kOnes, 0);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(zeros.decode_commit(total), 0U);
      EXPECT_EQ(ones.decode_commit(std::min(total, 65536U)), std::min(total, 65536U) - 1);
    }
  }
  Decoder d(kOnes, 0);
  auto empty = d.decode_commit(0);
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), FormatError::Kind::DecompressionFailed);
  EXPECT_EQ(empty.error().text().rfind("gr2: ", 0), 0U);
  EXPECT_FALSE(d.commit(0, 0, 1));
}

// The registers after each commit must match a plain bit-at-a-time
// renormalisation, whatever the stream and the sub-ranges chosen.
TEST(Gr2Decoder, MultiBitRenormalisationMatchesBitSerialRule) {
  struct Serial {
    const Bytes& bytes;
    std::uint64_t bit = 0;
    std::uint32_t low = 0, high = 0x7FFFFFFF, value = 0;
    std::uint32_t next() {
      const std::uint64_t byte = bit / 8;
      const std::uint32_t b = byte < bytes.size() ? (bytes[byte] >> (bit % 8)) & 1U : 0U;
      ++bit;
      return b;
    }
    explicit Serial(const Bytes& b) : bytes(b) {
      for (int i = 0; i < 31; ++i) value = (value << 1) | next();
    }
    void commit(std::uint32_t total, std::uint32_t cum, std::uint32_t freq) {
      const std::uint64_t r = high - low + 1;
      const std::uint32_t old_low = low;
      high = old_low + static_cast<std::uint32_t>(r * (cum + freq) / total) - 1;
      low = old_low + static_cast<std::uint32_t>(r * cum / total);
      for (;;) {
        if (((low >> 30) & 1U) == ((high >> 30) & 1U)) {
          low = (2 * low) & 0x7FFFFFFF;
          high = (2 * high + 1) & 0x7FFFFFFF;
          value = (2 * value + next()) & 0x7FFFFFFF;
        } else if ((low & 0x20000000) && !(high & 0x20000000)) {
          low = (2 * low) & 0x3FFFFFFF;
          high = (2 * high + 1 + 0x40000000) & 0x7FFFFFFF;
          value = ((2 * value + next()) & 0x7FFFFFFF) ^ 0x40000000;
        } else {
          break;
        }
      }
    }
  };

  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    Bytes bytes(4096);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    Decoder d(bytes, 0);
    Serial s(bytes);
    for (int step = 0; step < 2000; ++step) {
      // Skewed totals and sub-ranges make both long and short shifts.
      const std::uint32_t total = 1 + rng() % (step % 3 == 0 ? 65535 : 40);
      const std::uint64_t t = d.target(total);
      ASSERT_LT(t, total);
      const auto cum = static_cast<std::uint32_t>(t - rng() % (t + 1));
      const std::uint32_t room = total - cum;
      const std::uint32_t freq = std::min<std::uint32_t>(
          std::max<std::uint32_t>(static_cast<std::uint32_t>(t) - cum + 1, 1 + rng() % room),
          65535);
      ASSERT_TRUE(
          d.commit(total, static_cast<std::uint16_t>(cum), static_cast<std::uint16_t>(freq)));
      s.commit(total, cum, freq);
      ASSERT_EQ(d.low(), s.low);
      ASSERT_EQ(d.high(), s.high);
      ASSERT_EQ(d.value(), s.value);
    }
  }
}

TEST(Gr2Window, ParametersFollowTheLimit) {
  struct Case {
    std::uint16_t limit;
    std::size_t capacity;
    std::uint8_t shift;
    std::uint16_t step;
    std::uint16_t threshold;
  };
  const Case cases[] = {
      {0, 4, 15, 0, 0}, {2, 4, 15, 0, 0},   {3, 8, 15, 0, 0},       {4, 8, 15, 0, 0},
      {6, 8, 0, 1, 15}, {64, 68, 2, 4, 60}, {255, 260, 4, 16, 240}, {65535, 65540, 12, 4096, 61440},
  };
  for (const auto& c : cases) {
    Window w(c.limit);
    EXPECT_EQ(w.capacity(), c.capacity) << c.limit;
    EXPECT_EQ(w.shift(), c.shift) << c.limit;
    EXPECT_EQ(w.step(), c.step) << c.limit;
    EXPECT_EQ(w.threshold(), c.threshold) << c.limit;
    EXPECT_EQ(w.total(), 3);
    EXPECT_EQ(w.count(0), 3);
    EXPECT_EQ(w.used(), 0);
  }
}

TEST(Gr2Window, GroupShiftRanges) {
  // Each range of n shares one shift; check both ends of every range.
  const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
      {5, 16},       {17, 33},       {34, 67},       {68, 135},    {136, 271},
      {272, 543},    {544, 1087},    {1088, 2175},   {2176, 4351}, {4352, 8703},
      {8704, 17407}, {17408, 34815}, {34816, 65535},
  };
  std::uint8_t expected = 0;
  for (auto [lo, hi] : ranges) {
    EXPECT_EQ(group_shift(lo), expected) << lo;
    EXPECT_EQ(group_shift(hi), expected) << hi;
    ++expected;
  }
}

TEST(Gr2Window, EscapeOpensASlotAndLimitOneDisablesIt) {
  for (const Bytes* stream : {&kZeros, &kOnes}) {
    Decoder d(*stream, 0);
    Window w(8);
    auto first = w.try_decode(d);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->escape);
    EXPECT_EQ(first->slot, 1U);
    EXPECT_EQ(w.total(), 6);
    EXPECT_EQ(w.count(0), 4);
    EXPECT_EQ(w.count(1), 2);
    EXPECT_EQ(w.used(), 1);
  }

  Decoder d(kOnes, 0);
  Window single(1);
  auto v = single.decode_symbol(d, UniformEscape{100});
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 99);  // the ones stream takes the top of every range
  EXPECT_EQ(single.count(0), 0);
  EXPECT_EQ(single.total(), 2);
  for (int i = 0; i < 40; ++i) {
    auto again = single.decode_symbol(d, UniformEscape{100});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 99);
  }
  EXPECT_EQ(single.used(), 1);
}

TEST(Gr2Window, RawEscapeLearnsTheLowBitsOfTheReader) {
  const Bytes raw = {0xAB, 0xCD};
  Reservoir reservoir(raw, 0);
  Decoder d(kZeros, 0);
  Window w(4);
  auto v = w.decode_symbol(d, RawEscape{reservoir, 6});
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, 0x2B);
  EXPECT_EQ(w.symbol(1), 0x2B);
}

TEST(Gr2Window, LimitZeroRunsOutOfSlotsOnTheFourthEscape) {
  // The zero stream always takes the first slot with a count: the escape.
  Decoder d(kZeros, 0);
  Window w(0);
  for (int i = 0; i < 3; ++i) {
    auto e = w.try_decode(d);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->escape);
  }
  auto fourth = w.try_decode(d);
  ASSERT_FALSE(fourth);
  EXPECT_EQ(fourth.error().kind(), FormatError::Kind::DecompressionFailed);
}

TEST(Gr2Window, RescaleHalvesCompactsAndMovesTheStrongestSymbolHome) {
  {
    // A count of 1 in the middle: the last live slot moves into its place.
    Window w(8);
    WindowTestAccess::set_slots(w, {{0, 9}, {10, 6}, {11, 1}, {12, 8}, {13, 40}});
    WindowTestAccess::rescale(w);
    // used 4 < 5: shift 15, threshold 0, so the home slot is 1.
    EXPECT_EQ(w.used(), 3);
    EXPECT_EQ(w.count(0), 4);
    // After halving: 10→3, 13→20 (moved into slot 2), 12→4; 13 is strongest
    // and swaps with slot 1.
    EXPECT_EQ(w.symbol(1), 13);
    EXPECT_EQ(w.count(1), 20);
    EXPECT_EQ(w.symbol(2), 10);
    EXPECT_EQ(w.count(2), 3);
    EXPECT_EQ(w.symbol(3), 12);
    EXPECT_EQ(w.count(3), 4);
    EXPECT_EQ(w.count(4), 0);
    EXPECT_EQ(w.total(), 4 + 20 + 3 + 4);
  }
  {
    // A count of 1 in the last position is dropped; the escape comes back
    // once the model is below its limit again.
    Window w(3);
    WindowTestAccess::set_slots(w, {{0, 0}, {5, 7}, {6, 9}, {7, 1}});
    WindowTestAccess::rescale(w);
    EXPECT_EQ(w.used(), 2);
    EXPECT_EQ(w.count(0), 2);
    EXPECT_EQ(w.symbol(1), 6);  // strongest (4) swapped home into slot 1
    EXPECT_EQ(w.count(1), 4);
    EXPECT_EQ(w.symbol(2), 5);
    EXPECT_EQ(w.count(2), 3);
    EXPECT_EQ(w.total(), 9);
  }
  {
    // With used ≥ 5 the home slot is the group start: used 6 gives shift 0
    // and threshold 15, so home = 6; the strongest (slot 1) swaps there.
    Window w(6);
    WindowTestAccess::set_slots(w, {{0, 0}, {1, 30}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}});
    WindowTestAccess::rescale(w);
    EXPECT_EQ(w.shift(), 0);
    EXPECT_EQ(w.threshold(), 15);
    EXPECT_EQ(w.symbol(6), 1);
    EXPECT_EQ(w.count(6), 15);
    EXPECT_EQ(w.symbol(1), 6);
    EXPECT_EQ(w.count(0), 0);  // at its limit: the escape stays off
    EXPECT_EQ(w.total(), 15 + 5 * 2);
  }
}

TEST(Gr2Window, RescalesBeforeDecodingOnceTheTotalIsLarge) {
  Window w(8);
  WindowTestAccess::set_slots(w, {{0, 4}, {21, 16000}, {22, 400}});
  Decoder d(kOnes, 0);
  auto s = w.try_decode(d);  // the ones stream takes the last slot
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->escape);
  EXPECT_EQ(s->symbol, 22);
  EXPECT_EQ(w.count(1), 8000);
  EXPECT_EQ(w.count(2), 201);
  EXPECT_EQ(w.total(), 2 + 8000 + 201);
}

}  // namespace
}  // namespace kelvanor::formats::gr2::range_coder
