#include <kelvanor/effects/effect.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::effects::EffectDrawList;
using kelvanor::effects::EffectPrimitiveDraw;

TEST(EffectDrawList, BehindAsListMovesTheBehindDrawsToTheFront) {
  EffectDrawList list;
  list.push(EffectPrimitiveDraw{});
  list.push_behind(EffectPrimitiveDraw{});
  list.push_behind(EffectPrimitiveDraw{});

  const auto behind = list.behind_as_list();
  EXPECT_EQ(behind.front.size(), 2u);
  EXPECT_TRUE(behind.behind.empty());
  // The source keeps both of its lists.
  EXPECT_EQ(list.front.size(), 1u);
  EXPECT_EQ(list.behind.size(), 2u);
}

}  // namespace
