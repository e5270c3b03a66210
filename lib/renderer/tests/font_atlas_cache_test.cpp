#include <kelvanor/renderer/font_atlas_cache.hpp>
#include <kelvanor/renderer/font_source.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "embedded_fonts.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvanor::renderer::font_atlas_cache_test {
namespace {

using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::FontSource;
using kelvanor::renderer::GlyphPicture;
using kelvanor::renderer::RgbaImage;
using kelvanor::test_support::LogCapture;
using kelvanor::test_support::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace cache = kelvanor::renderer::font_atlas_cache;
namespace embedded_fonts = kelvanor::renderer::embedded_fonts;

constexpr std::array<char32_t, 3> kKorean{U'가', U'한', U'\u2014'};

cache::Key key_for(float scale) {
  return cache::key_of(embedded_fonts::regular(), 0, 15.0F, scale, kKorean);
}

FontAtlas small_atlas(float scale = 1.0F) {
  return *FontAtlas::build_with_extra_chars(embedded_fonts::regular(), 15.0F, scale, kKorean);
}

// Everything text is drawn from: the picture, every glyph and the metrics.
void expect_same_atlas(const FontAtlas& a, const FontAtlas& b) {
  EXPECT_TRUE(a.picture() == b.picture());
  ASSERT_EQ(a.glyphs().size(), b.glyphs().size());
  for (const auto& [c, g] : a.glyphs()) {
    ASSERT_TRUE(b.contains(c)) << static_cast<std::uint32_t>(c);
    const auto h = b.glyph(c);
    EXPECT_EQ(std::memcmp(&g, &h, sizeof g), 0) << static_cast<std::uint32_t>(c);
  }
  EXPECT_EQ(a.line_height(), b.line_height());
  EXPECT_EQ(a.ascent(), b.ascent());
  EXPECT_EQ(a.text_height(), b.text_height());
  EXPECT_EQ(a.scale(), b.scale());
}

Bytes read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontAtlasCache, RoundTripKeepsEveryTexelAndGlyph) {
  const auto atlas = small_atlas(1.5F);
  const auto bytes = cache::encode(atlas, key_for(1.5F));
  ASSERT_TRUE(bytes.has_value());
  // Only the texels inside glyphs are kept, not the whole picture.
  EXPECT_LT(bytes->size(), atlas.picture().texels.size() / 2);
  const auto decoded = cache::decode(*bytes, key_for(1.5F));
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
  expect_same_atlas(atlas, *decoded);
}

TEST(FontAtlasCache, KeyChangesWithEverythingTheBuildReads) {
  const auto base = key_for(1.0F);
  const std::array<char32_t, 2> fewer{U'가', U'한'};
  const std::vector<std::pair<const char*, cache::Key>> others{
      {"other font", cache::key_of(embedded_fonts::bold(), 0, 15.0F, 1.0F, kKorean)},
      {"other face", cache::key_of(embedded_fonts::regular(), 1, 15.0F, 1.0F, kKorean)},
      {"other size", cache::key_of(embedded_fonts::regular(), 0, 16.0F, 1.0F, kKorean)},
      {"other scale", key_for(2.0F)},
      {"other characters", cache::key_of(embedded_fonts::regular(), 0, 15.0F, 1.0F, fewer)},
  };
  for (const auto& [name, key] : others) EXPECT_NE(key, base) << name;
  EXPECT_EQ(key_for(1.0F), base);
}

// The built-in fonts are named in keys by the digests of their files.
TEST(FontAtlasCache, BuiltInFontsHaveDigestsOfTheirOwn) {
  const auto hex = [](std::span<const std::uint8_t> digest) {
    return std::string(digest.begin(), digest.end());
  };
  const std::vector<std::string> digests{hex(embedded_fonts::bold_digest()),
                                         hex(embedded_fonts::cjk_digest())};
  for (const auto& d : digests) {
    EXPECT_EQ(d.size(), 64U) << d;
    EXPECT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos) << d;
  }
  EXPECT_NE(digests[0], digests[1]);
  EXPECT_NE(cache::key_of(embedded_fonts::cjk_digest(), 1, 15.0F, 1.0F, kKorean),
            cache::key_of(embedded_fonts::bold_digest(), 1, 15.0F, 1.0F, kKorean));
}

TEST(FontAtlasCache, DamagedOrForeignFilesAreRefused) {
  const auto bytes = *cache::encode(small_atlas(), key_for(1.0F));
  struct Case {
    const char* name;
    Bytes file;
    cache::Key key;
    bool stale;
  };
  auto flipped = [&](std::size_t at) {
    Bytes b = bytes;
    b[at] ^= 0x01;
    return b;
  };
  const std::vector<Case> cases{
      {"another key", bytes, key_for(2.0F), true},
      {"another version", flipped(8), key_for(1.0F), true},
      {"bad magic", flipped(0), key_for(1.0F), false},
      {"a flipped texel", flipped(bytes.size() - 20), key_for(1.0F), false},
      {"truncated", Bytes(bytes.begin(), bytes.end() - 1), key_for(1.0F), false},
      {"header only", Bytes(bytes.begin(), bytes.begin() + 36), key_for(1.0F), false},
      {"empty", {}, key_for(1.0F), false},
  };
  for (const auto& c : cases) {
    const auto decoded = cache::decode(c.file, c.key);
    ASSERT_FALSE(decoded.has_value()) << c.name;
    EXPECT_EQ(decoded.error().stale, c.stale) << c.name << ": " << decoded.error().message;
  }
}

TEST(FontAtlasCache, PictureShorterThanItsSideIsNotCached) {
  GlyphPicture picture;
  picture.side = 64;
  picture.texels.assign(64 * 63, 0);
  const auto atlas = FontAtlas::from_parts(picture, {}, 18.0F, 14.0F, 15.0F, 1.0F);
  EXPECT_FALSE(cache::encode(atlas, key_for(1.0F)).has_value());
}

TEST(FontAtlasCache, LoadOrBuildWritesOnceAndRebuildsWhatItCannotTrust) {
  const TempDir dir;
  const auto path = dir.path() / cache::kFileName;
  int builds = 0;
  const auto build = [&]() -> tl::expected<FontAtlas, std::string> {
    ++builds;
    return small_atlas();
  };
  const auto first = cache::load_or_build(path, key_for(1.0F), build);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(builds, 1);
  ASSERT_TRUE(std::filesystem::exists(path));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const auto second = cache::load_or_build(path, key_for(1.0F), build);
  EXPECT_EQ(builds, 1);
  expect_same_atlas(*first, *second);

  // A damaged file is rebuilt with a warning and written whole again.
  auto damaged = read_all(path);
  damaged[damaged.size() / 2] ^= 0xFF;
  dir.write(cache::kFileName, damaged);
  LogCapture log;
  const auto third = cache::load_or_build(path, key_for(1.0F), build);
  EXPECT_EQ(builds, 2);
  expect_same_atlas(*first, *third);
  ASSERT_EQ(log.texts(spdlog::level::warn).size(), 1U);
  EXPECT_NE(log.texts(spdlog::level::warn)[0].find("damaged"), std::string::npos);
  EXPECT_TRUE(cache::decode(read_all(path), key_for(1.0F)).has_value());

  // Another scale replaces the file with its own atlas.
  const auto other = cache::load_or_build(path, key_for(2.0F), [&] {
    ++builds;
    return tl::expected<FontAtlas, std::string>(small_atlas(2.0F));
  });
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(other->scale(), 2.0F);
  EXPECT_TRUE(cache::decode(read_all(path), key_for(2.0F)).has_value());
}

// A file another version wrote (the picture of four bytes a texel) is
// rebuilt once, with the out-of-date line, and read from the next start on.
TEST(FontAtlasCache, FileOfAnotherVersionIsRebuiltOnce) {
  const TempDir dir;
  const auto path = dir.path() / cache::kFileName;
  auto older = *cache::encode(small_atlas(), key_for(1.0F));
  older[8] = 1;  // the version field, little-endian, after the 8-byte magic
  older[9] = older[10] = older[11] = 0;
  dir.write(cache::kFileName, older);
  int builds = 0;
  const auto build = [&]() -> tl::expected<FontAtlas, std::string> {
    ++builds;
    return small_atlas();
  };
  LogCapture log;
  const auto rebuilt = cache::load_or_build(path, key_for(1.0F), build);
  ASSERT_TRUE(rebuilt.has_value());
  EXPECT_EQ(builds, 1);
  const auto lines = log.texts(spdlog::level::info);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0], "Font atlas cache " + path.string() +
                          " is out of date (written by another version); building the atlas");
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
  const auto next = cache::load_or_build(path, key_for(1.0F), build);
  EXPECT_EQ(builds, 1);
  expect_same_atlas(*rebuilt, *next);
}

TEST(FontAtlasCache, FailedBuildsAndUnwritableFoldersLeaveNoFile) {
  const TempDir dir;
  const auto path = dir.path() / cache::kFileName;
  const auto failed = cache::load_or_build(path, key_for(1.0F), [] {
    return tl::expected<FontAtlas, std::string>(tl::make_unexpected(std::string("invalid")));
  });
  EXPECT_FALSE(failed.has_value());
  EXPECT_FALSE(std::filesystem::exists(path));

  // A folder where the file should be: the atlas is used all the same.
  std::filesystem::create_directories(path);
  LogCapture log;
  const auto built = cache::load_or_build(
      path, key_for(1.0F), [] { return tl::expected<FontAtlas, std::string>(small_atlas()); });
  ASSERT_TRUE(built.has_value());
  EXPECT_TRUE(built->contains(U'가'));
  EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);
}

TEST(FontAtlasCache, KoreanFallbackFromTheCacheMatchesABuild) {
  const kelvanor::renderer::testing::TestArchive archive({{"data/other.txt", Bytes{'x'}}});
  ASSERT_TRUE(archive.ok());
  const TempDir dir;
  const auto path = dir.path() / cache::kFileName;
  auto [built_source, built] = FontSource::load_from_archive(*archive, 15.0F, 1.0F, path);
  ASSERT_TRUE(std::filesystem::exists(path));
  auto [source, cached] = FontSource::load_from_archive(*archive, 15.0F, 1.0F, path);
  EXPECT_TRUE(source.korean());
  expect_same_atlas(built, cached);
}

}  // namespace
}  // namespace kelvanor::renderer::font_atlas_cache_test
