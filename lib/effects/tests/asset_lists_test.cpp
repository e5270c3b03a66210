#include <kelvanor/effects/asset_lists.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace asset_lists_test {
namespace {

using kelvanor::effects::custom_effect_sprite_paths;
using kelvanor::effects::effect_spr_paths;
using kelvanor::effects::effect_str_names;
using kelvanor::effects::effect_texture_path;
using kelvanor::effects::effect_texture_paths;
using kelvanor::effects::texture_wraps;

template <typename List>
bool assets_sorted_unique(const List& list) {
  return std::adjacent_find(list.begin(), list.end(),
                            [](const auto& a, const auto& b) { return !(a < b); }) == list.end();
}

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

TEST(EffectTexturePaths, EveryNameOnceUnderItsFolder) {
  const auto paths = effect_texture_paths();
  EXPECT_TRUE(assets_sorted_unique(paths));
  // The distinct names the kinds draw, with the wings' texture.
  EXPECT_EQ(paths.size(), 278U);
  const std::set<std::string> set(paths.begin(), paths.end());
  for (const char* expected : {
           "data/texture/effect/wind.tga",  // "wind.tga|270바람.tga" is two names
           "data/texture/effect/270바람.tga",
           "data/texture/유저인터페이스/item/돌.bmp",
           "data/texture/effect/wing003.bmp",
           "data/texture/effect/Magic_Green.tga",
           "data/texture/effect/magic_green.tga",
           "data/texture/effect/magic_target.tga",
       }) {
    EXPECT_TRUE(set.contains(expected)) << expected;
  }
  for (const auto& path : paths) {
    EXPECT_EQ(path.find('|'), std::string::npos) << path;
    EXPECT_TRUE(path.starts_with("data/texture/")) << path;
    // Folder names never go below the effect folder.
    if (path.starts_with("data/texture/effect/")) {
      EXPECT_EQ(path.find('/', 20), std::string::npos) << path;
    }
  }
}

TEST(EffectSpritePaths, CustomAndEntryLists) {
  const auto custom = custom_effect_sprite_paths();
  EXPECT_TRUE(assets_sorted_unique(custom));
  ASSERT_EQ(custom.size(), 31U);
  EXPECT_EQ(custom.front(), "data/sprite/shadow");

  const auto entries = effect_spr_paths();
  EXPECT_TRUE(assets_sorted_unique(entries));
  for (const std::string_view expected : {
           std::string_view{"data/sprite/이팩트/torch_01"},  // a sprite entry
           std::string_view{"data/sprite/아이템/블라인드스피어"},
       }) {
    EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << expected;
  }
}

TEST(EffectStrNames, OneListPerFirstNameByIdentifierValue) {
  const auto lists = effect_str_names();
  ASSERT_FALSE(lists.empty());
  std::set<std::string_view> firsts;
  std::vector<std::vector<std::string_view>> as_vectors;
  for (const auto& list : lists) {
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(firsts.insert(list.front()).second) << list.front();
    as_vectors.emplace_back(list.begin(), list.end());
  }
  // The two identifiers whose entry names a file of their own give their
  // alias lists, the wall before the trap (values 25 and 111).
  const std::vector<std::string_view> wall = {"newfirewall", "firewall1", "firewall2"};
  const std::vector<std::string_view> trap = {"Spring"};
  const auto wall_at = std::find(as_vectors.begin(), as_vectors.end(), wall);
  const auto trap_at = std::find(as_vectors.begin(), as_vectors.end(), trap);
  ASSERT_NE(wall_at, as_vectors.end());
  ASSERT_NE(trap_at, as_vectors.end());
  EXPECT_LT(wall_at, trap_at);
}

}  // namespace
}  // namespace asset_lists_test
