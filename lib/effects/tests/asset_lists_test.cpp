#include <kelvanor/effects/asset_lists.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::effects::texture_wraps;

TEST(TextureWraps, OnlyTheTargetTextureIsClamped) {
  EXPECT_FALSE(texture_wraps("data/texture/effect/magic_target.tga"));
  EXPECT_FALSE(texture_wraps("magic_target.tga"));
  EXPECT_TRUE(texture_wraps("data/texture/effect/Magic_Target.tga"));  // case counts
  EXPECT_TRUE(texture_wraps("data/texture/effect/magic_target.bmp"));
  EXPECT_TRUE(texture_wraps("agic_target.tga"));  // shorter than the name
  EXPECT_TRUE(texture_wraps(""));
}

}  // namespace
