#include <kelvanor/effects/random.hpp>

#include <gtest/gtest.h>

#include <cstdint>

namespace random_test {
namespace {

using kelvanor::effects::frame_hash;
using kelvanor::effects::kDegreesToRadians;
using kelvanor::effects::lcg_step;
using kelvanor::effects::lcg_unit;
using kelvanor::effects::lcg_unit_full;
using kelvanor::effects::position_seed;
using kelvanor::effects::xorshift32;

// Vectors worked by hand from the definitions, not from the code.
TEST(EffectRandom, GeneratorStepsMatchHandWorkedValues) {
  // 1 -> 1 ^ (1 << 13) = 8193; >> 17 adds nothing; 8193 ^ (8193 << 5) = 270369.
  EXPECT_EQ(xorshift32(1), 270369U);
  EXPECT_EQ(lcg_step(0), 1013904223U);
  EXPECT_EQ(lcg_step(1013904223U), 1196435762U);  // wraps past 2^32
  // 1013904223 >> 8 = 3960563, over 2^24.
  EXPECT_FLOAT_EQ(lcg_unit(1013904223U), 3960563.0F / 16777216.0F);
  EXPECT_FLOAT_EQ(lcg_unit(0xFFFFFFFFU), 16777215.0F / 16777216.0F);
  EXPECT_LT(lcg_unit(0xFFFFFFFFU), 1.0F);
  EXPECT_FLOAT_EQ(lcg_unit_full(0x80000000U), 0.5F);
}

TEST(EffectRandom, PositionSeedAndFrameHashMatchHandWorkedValues) {
  // z = 2.0 is 0x40000000: bit 30 turned left by 13 lands on bit 11 (0x800);
  // x = 1.0 is 0x3F800000. 0x3F800800 ^ 0x9E3779B9 = 0xA1B771B9.
  EXPECT_EQ(position_seed(1.0F, 2.0F, 0x9E3779B9U), 0xA1B771B9U);
  EXPECT_EQ(position_seed(0.0F, 0.0F, 7U), 7U);
  // v = 0x9E3779B9; v >> 15 = 81006 = 0x13C6E; v ^ that = 2654356951,
  // whose remainder by 100000 is 56951.
  EXPECT_FLOAT_EQ(frame_hash(0, 0), 0.56951F);
  // v = 12345 + 0x9E3779B9 + 7 * 0x9E37 (computed apart): remainder 50628.
  EXPECT_FLOAT_EQ(frame_hash(12345, 7), 0.50628F);
  EXPECT_FLOAT_EQ(kDegreesToRadians * 180.0F, 3.1415925F);
}

}  // namespace
}  // namespace random_test
