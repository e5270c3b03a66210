#include <kelvanor/effects/asset_lists.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::effects::effect_texture_path;
using kelvanor::effects::texture_wraps;

TEST(TextureWraps, OnlyTheTargetTextureIsClamped) {
  EXPECT_FALSE(texture_wraps("data/texture/effect/magic_target.tga"));
  EXPECT_FALSE(texture_wraps("magic_target.tga"));
  EXPECT_TRUE(texture_wraps("data/texture/effect/Magic_Target.tga"));  // case counts
  EXPECT_TRUE(texture_wraps("data/texture/effect/magic_target.bmp"));
  EXPECT_TRUE(texture_wraps("agic_target.tga"));  // shorter than the name
  EXPECT_TRUE(texture_wraps(""));
}

TEST(EffectTexturePath, FoldersDecideTheRoot) {
  const struct {
    const char* name;
    const char* expected;
  } rows[] = {
      {"ring_blue.tga", "data/texture/effect/ring_blue.tga"},
      {"effect/ring_blue.tga", "data/texture/effect/ring_blue.tga"},
      {"work/cloud.bmp", "data/texture/work/cloud.bmp"},
      {"a\\b.tga", "data/texture/effect/a\\b.tga"},  // only "/" counts as a folder
      {"", "data/texture/effect/"},
  };
  for (const auto& row : rows) EXPECT_EQ(effect_texture_path(row.name), row.expected) << row.name;
}

}  // namespace
