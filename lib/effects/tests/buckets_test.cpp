#include <kelvanor/effects/buckets.hpp>

#include <gtest/gtest.h>

#include <cstdint>

namespace buckets_test {
namespace {

using kelvanor::effects::DrawBlend;

TEST(EffectBuckets, EveryBlendWithAndWithoutTheDepthFlag) {
  struct Row {
    DrawBlend blend;
    std::uint32_t plain;
    std::uint32_t flagged;
  };
  const Row rows[] = {
      {DrawBlend::Alpha{}, 0, 1},
      {DrawBlend::AlphaPlain{}, 0, 1},
      {DrawBlend::Additive{}, 2, 3},
      {DrawBlend::AdditiveLast{}, 4, 4},  // one pipeline only
      {DrawBlend::Factors{5, 6}, 0, 1},   // inverse source alpha: blends by alpha
      {DrawBlend::Factors{5, 2}, 2, 3},
      {DrawBlend::Factors{6, 1}, 2, 3},  // the source factor is not read
  };
  for (const auto& row : rows) {
    EXPECT_EQ(kelvanor::effects::buckets(row.blend, 0), row.plain) << row.blend.mode();
    EXPECT_EQ(kelvanor::effects::buckets(row.blend, 1), row.flagged) << row.blend.mode();
  }
  // Any set flag is the second pipeline, never a bucket of another blend.
  EXPECT_EQ(kelvanor::effects::buckets(DrawBlend::Additive{}, 2), 3u);
}

}  // namespace
}  // namespace buckets_test
