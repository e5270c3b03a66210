#include <kelvanor/game/minimap_mark.hpp>

#include <gtest/gtest.h>

namespace minimap_mark_test {
namespace {

using kelvanor::game::minimap_mark::MinimapMarks;

TEST(MinimapMarks, KindsAndExpiry) {
  MinimapMarks marks;
  marks.apply(1, 0, 10, 20, 0xFF0000, 100.0f);
  marks.apply(2, 1, 30, 40, 0x00FF00, 100.0f);
  ASSERT_EQ(marks.iter().size(), 2u);
  EXPECT_EQ(marks.iter().at(1).expires_at, 115.0f);
  EXPECT_EQ(marks.iter().at(2).expires_at, std::nullopt);
  EXPECT_EQ(marks.iter().at(2).colour, 0x00FF00u);

  marks.prune(114.9f);
  EXPECT_EQ(marks.iter().size(), 2u);
  marks.prune(115.0f);
  EXPECT_EQ(marks.iter().count(1), 0u);
  marks.prune(1.0e9f);
  EXPECT_EQ(marks.iter().count(2), 1u);  // kind 1 never expires

  marks.apply(2, 0, 31, 41, 7, 200.0f);  // replaced, now timed
  EXPECT_EQ(marks.iter().at(2).x, 31);
  EXPECT_EQ(marks.iter().at(2).expires_at, 215.0f);
  marks.apply(2, 2, 0, 0, 0, 200.0f);  // any other kind removes
  marks.apply(9, 255, 0, 0, 0, 200.0f);
  EXPECT_TRUE(marks.iter().empty());

  marks.apply(3, 1, 1, 1, 1, 0.0f);
  marks.clear();
  EXPECT_TRUE(marks.iter().empty());
}

}  // namespace
}  // namespace minimap_mark_test
