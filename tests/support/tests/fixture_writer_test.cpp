#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

TEST(FixtureWriter, WritesIntegersLittleEndian) {
  FixtureWriter w;
  w.u8(0x01).u16(0x0203).u32(0x04050607).i16(-2).i32(-1).u64(0x1122334455667788ULL);
  EXPECT_EQ(w.data(), (Bytes{0x01, 0x03, 0x02, 0x07, 0x06, 0x05, 0x04, 0xFE, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
}

TEST(FixtureWriter, WritesFloatBitPatterns) {
  FixtureWriter w;
  w.f32(1.0f).f32(-0.0f);
  EXPECT_EQ(w.data(), (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x80}));
}

TEST(FixtureWriter, FixedTextPadsAndCuts) {
  FixtureWriter w;
  w.fixed_text("AB", 4).fixed_text("ABCDEF", 3).text("Z");
  EXPECT_EQ(w.data(), (Bytes{'A', 'B', 0, 0, 'A', 'B', 'C', 'Z'}));
}

TEST(FixtureWriter, PatchOverwritesInPlace) {
  FixtureWriter w;
  w.u16(0x0A00).u16(0).zeros(3);
  w.patch<std::uint16_t>(2, static_cast<std::uint16_t>(w.size()));
  EXPECT_EQ(w.data(), (Bytes{0x00, 0x0A, 0x07, 0x00, 0, 0, 0}));
  EXPECT_THROW(w.patch<std::uint32_t>(5, 1u), std::out_of_range);
}

}  // namespace
