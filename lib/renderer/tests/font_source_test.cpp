#include <kelvanor/renderer/font_source.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include "embedded_fonts.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::renderer::font_source_test {
namespace {

using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::FontSource;
using kelvanor::renderer::testing::Bytes;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::LogCapture;
namespace embedded_fonts = kelvanor::renderer::embedded_fonts;

// What the facade's font choice logged at info level.
std::vector<std::string> font_lines(LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.target == "kelvanor_renderer" && line.level == spdlog::level::info) {
      out.push_back(line.text);
    }
  }
  return out;
}

Bytes copy_of(std::span<const std::uint8_t> font) { return {font.begin(), font.end()}; }

// Two atlases drew 'A' the same way.
void expect_same_a(const FontAtlas& a, const FontAtlas& b) {
  const auto ga = a.glyph(U'A');
  const auto gb = b.glyph(U'A');
  EXPECT_EQ(ga.advance, gb.advance);
  EXPECT_EQ(ga.size[0], gb.size[0]);
  EXPECT_EQ(ga.size[1], gb.size[1]);
}

TEST(FontSource, ArchiveFontsAreTriedBoldFirst) {
  const auto korean = kelvanor::renderer::font_atlas::euc_kr_charset();
  struct Case {
    const char* name;
    kelvanor::renderer::testing::Files files;
    std::string path;
    std::span<const std::uint8_t> font;
  };
  const std::vector<Case> cases{
      {"only the regular name",
       {{"data/Font/NanumBarunGothic.ttf", copy_of(embedded_fonts::regular())}},
       "data/Font/NanumBarunGothic.ttf",
       embedded_fonts::regular()},
      {"both names",
       {{"data/Font/NanumBarunGothic.ttf", copy_of(embedded_fonts::regular())},
        {"data/Font/NanumBarunGothicBold.ttf", copy_of(embedded_fonts::bold())}},
       "data/Font/NanumBarunGothicBold.ttf",
       embedded_fonts::bold()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TestArchive archive(c.files);
    ASSERT_TRUE(archive.ok());
    LogCapture log;
    auto [source, atlas] = FontSource::load_from_archive(*archive, 15.0F, 1.0F);
    EXPECT_EQ(source.archive_path(), c.path);
    EXPECT_TRUE(source.korean());
    EXPECT_EQ(font_lines(log), std::vector<std::string>{"Loaded GRF font: " + c.path});
    const auto direct = FontAtlas::build_with_extra_chars(c.font, 15.0F, 1.0F, korean);
    ASSERT_TRUE(direct.has_value());
    expect_same_a(atlas, *direct);
    EXPECT_TRUE(atlas.contains(U'가'));
    // A new scale rebuilds from the same archive font with the same set.
    const auto rebuilt = source.build(15.0F, 2.0F);
    EXPECT_TRUE(rebuilt.contains(U'가'));
    expect_same_a(rebuilt, *FontAtlas::build_with_extra_chars(c.font, 15.0F, 2.0F, {}));
  }
}

TEST(FontSource, WithoutAnArchiveFontTheBuiltInKoreanFaceServes) {
  const TestArchive archive({{"data/other.txt", Bytes{'x'}}});
  ASSERT_TRUE(archive.ok());
  LogCapture log;
  auto [source, atlas] = FontSource::load_from_archive(*archive, 15.0F, 1.0F);
  EXPECT_TRUE(source.archive_path().empty());
  EXPECT_TRUE(source.korean());
  EXPECT_EQ(font_lines(log),
            std::vector<std::string>{"No GRF font found, using embedded CJK font for Korean text"});
  EXPECT_GT(atlas.glyph(U'한').size[0], 0.0F);
  // The interface's own dash survives the switch to the Korean set.
  EXPECT_TRUE(atlas.contains(U'\u2014'));
}

TEST(FontSource, DamagedArchiveFontFallsBackAndRebuildsKeepTheChoice) {
  const TestArchive archive({{"data/Font/NanumBarunGothicBold.ttf",
                              Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}}});
  ASSERT_TRUE(archive.ok());
  LogCapture log;
  auto [source, atlas] = FontSource::load_from_archive(*archive, 15.0F, 1.0F);
  EXPECT_TRUE(source.korean());
  EXPECT_TRUE(source.archive_path().empty());
  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_NE(warnings[0].find("data/Font/NanumBarunGothicBold.ttf"), std::string::npos);
  EXPECT_NE(warnings[0].find("invalid font data"), std::string::npos);
  EXPECT_GT(atlas.glyph(U'한').size[0], 0.0F);
  // A new scale keeps the Korean face and its characters.
  const auto rebuilt = source.build(15.0F, 2.0F);
  EXPECT_FLOAT_EQ(rebuilt.scale(), 2.0F);
  EXPECT_GT(rebuilt.glyph(U'한').size[0], 0.0F);
}

TEST(FontSource, StartUpSourceIsTheRegularFaceAlone) {
  const auto source = FontSource::embedded();
  EXPECT_FALSE(source.korean());
  const auto atlas = source.build(15.0F, 1.5F);
  EXPECT_FALSE(atlas.contains(U'가'));
  expect_same_a(atlas, FontAtlas::from_embedded(15.0F, 1.5F));
}

}  // namespace
}  // namespace kelvanor::renderer::font_source_test
