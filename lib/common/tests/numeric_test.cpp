#include <kelvanor/common/numeric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace numeric_test {
namespace {

using kelvanor::common::saturating_cast;

template <class T>
constexpr T lo() {
  return std::numeric_limits<T>::min();
}
template <class T>
constexpr T hi() {
  return std::numeric_limits<T>::max();
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCast, NanAndInfinities) {
  EXPECT_EQ(saturating_cast<std::int32_t>(kNan), 0);
  EXPECT_EQ(saturating_cast<std::uint16_t>(kNan), 0u);
  EXPECT_EQ(saturating_cast<std::int64_t>(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(saturating_cast<std::int32_t>(kInf), hi<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(-kInf), lo<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::uint32_t>(-kInf), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(kInf), hi<std::uint64_t>());
  EXPECT_EQ(saturating_cast<std::int8_t>(std::numeric_limits<float>::infinity()), 127);
}

TEST(SaturatingCast, BoundsOfEachWidth) {
  // Exactly at, just inside and just outside each bound.
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483647.0), hi<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483647.9), hi<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483648.0), hi<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483646.5), 2147483646);
  EXPECT_EQ(saturating_cast<std::int32_t>(-2147483648.0), lo<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(-2147483648.9), lo<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(-2147483647.5), -2147483647);
  EXPECT_EQ(saturating_cast<std::uint16_t>(65535.0), 65535u);
  EXPECT_EQ(saturating_cast<std::uint16_t>(65536.0), 65535u);
  EXPECT_EQ(saturating_cast<std::uint16_t>(-0.5), 0u);
  EXPECT_EQ(saturating_cast<std::uint16_t>(-1.0), 0u);
  EXPECT_EQ(saturating_cast<std::int64_t>(9.3e18), hi<std::int64_t>());
  EXPECT_EQ(saturating_cast<std::int64_t>(-9.3e18), lo<std::int64_t>());
  EXPECT_EQ(saturating_cast<std::uint64_t>(1.8e19), 18000000000000000000ull);
  EXPECT_EQ(saturating_cast<std::uint64_t>(1.9e19), hi<std::uint64_t>());
  // A float cannot hold 2^31 - 1; its nearest values around the bound.
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483648.0f), hi<std::int32_t>());
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483520.0f), 2147483520);
}

TEST(SaturatingCast, TruncatesTowardZeroInRange) {
  EXPECT_EQ(saturating_cast<std::int32_t>(2.9), 2);
  EXPECT_EQ(saturating_cast<std::int32_t>(-2.9), -2);
  EXPECT_EQ(saturating_cast<std::int32_t>(-0.0), 0);
  EXPECT_EQ(saturating_cast<std::uint8_t>(255.99f), 255u);
  static_assert(saturating_cast<std::int16_t>(-40000.0) == -32768);
}

}  // namespace
}  // namespace numeric_test
