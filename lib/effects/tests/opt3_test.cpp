#include <kelvanor/effects/opt3.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace opt3_test {
namespace {

using kelvanor::effects::opt3::opt3_bits;
using Opt3Bits = std::vector<std::int32_t>;

TEST(Opt3Bits, SetBitsWithOneOfTheSharedLook) {
  const struct {
    std::int32_t flags;
    Opt3Bits bits;
  } rows[] = {
      {0, {}},
      {0x4007, {0x1}},
      {0x4008, {0x8, 0x4000}},
      {0x4006, {0x2}},
      {0x4004, {0x4}},
      {0x20018, {0x8, 0x10, 0x20000}},
      // Bits past the 18 of the table and the sign bit are not effects.
      {static_cast<std::int32_t>(0x80040001U), {0x1}},
      {-1,
       {0x1, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x8000,
        0x10000, 0x20000}},
  };
  for (const auto& row : rows) EXPECT_EQ(opt3_bits(row.flags), row.bits) << row.flags;
}

}  // namespace
}  // namespace opt3_test
