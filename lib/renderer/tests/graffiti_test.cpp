#include <kelvanor/renderer/graffiti.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string_view>

namespace kelvanor::renderer::graffiti_test {
namespace {

using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::graffiti::compose;
using kelvanor::renderer::graffiti::texture_key;

// A sheet of 8 × 8 cells whose texels carry (cell, column in the cell, row
// in the cell, 255).
RgbaImage numbered_sheet() {
  RgbaImage sheet{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
  for (std::uint32_t y = 0; y < 256; ++y) {
    for (std::uint32_t x = 0; x < 256; ++x) {
      auto* p = &sheet.pixels[(y * 256 + x) * 4];
      p[0] = static_cast<std::uint8_t>(y / 32 * 8 + x / 32);
      p[1] = static_cast<std::uint8_t>(x % 32);
      p[2] = static_cast<std::uint8_t>(y % 32);
      p[3] = 255;
    }
  }
  return sheet;
}

RgbaImage draw(std::string_view text) {
  static const RgbaImage sheet = numbered_sheet();
  return compose(sheet, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::array<int, 4> texel(const RgbaImage& picture, std::uint32_t x, std::uint32_t y) {
  const auto* p = &picture.pixels[(y * picture.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The cell drawn with its top-left corner at (x, y), or -1 when nothing is.
int cell_at(const RgbaImage& picture, std::uint32_t x, std::uint32_t y) {
  const auto t = texel(picture, x, y);
  if (t[3] == 0) return -1;
  EXPECT_EQ(t[1], 0) << "not a cell's first column at " << x << ", " << y;
  EXPECT_EQ(t[2], 0) << "not a cell's first row at " << x << ", " << y;
  return t[0];
}

TEST(Graffiti, Key) { EXPECT_EQ(texture_key(4021), "graffiti/4021"); }

TEST(Graffiti, LettersAndTheSpaceRule) {
  // Six characters start at ((144 - 6) div 24) × 36 = 180.
  const auto p = draw("Hi you");
  EXPECT_EQ(p.width, 384U);
  EXPECT_EQ(p.height, 384U);
  EXPECT_EQ(cell_at(p, 0, 180), 7);     // H
  EXPECT_EQ(cell_at(p, 32, 180), 34);   // i
  EXPECT_EQ(cell_at(p, 80, 180), 50);   // y, after a space of 16
  EXPECT_EQ(cell_at(p, 112, 180), 40);  // o
  EXPECT_EQ(cell_at(p, 144, 180), 46);  // u
  EXPECT_EQ(cell_at(p, 64, 180), -1);   // the space draws nothing
  EXPECT_EQ(texel(p, 175, 211), (std::array<int, 4>{46, 31, 31, 255}));
  EXPECT_EQ(cell_at(p, 0, 179), -1);
  EXPECT_EQ(cell_at(p, 0, 212), -1);
  EXPECT_EQ(cell_at(draw("09"), 32, 180), 63);
}

TEST(Graffiti, StartingLine) {
  EXPECT_EQ(cell_at(draw(std::string(144, 'A')), 0, 0), 0);
  EXPECT_EQ(cell_at(draw(std::string(145, 'A')), 0, 0), 0);
  EXPECT_EQ(cell_at(draw("A"), 0, 180), 0);
  EXPECT_EQ(cell_at(draw("A"), 0, 144), -1);
  const auto nothing = draw("");
  EXPECT_TRUE(std::all_of(nothing.pixels.begin(), nothing.pixels.end(),
                          [](std::uint8_t b) { return b == 0; }));
}

TEST(Graffiti, LineBreaks) {
  // Fourteen letters bring the pen to 448; a two-letter word needs 64 more,
  // reaching 512: it starts one line lower at x 16.
  const auto word = draw("AAAAAAAAAAAAAA BB");
  EXPECT_EQ(cell_at(word, 16, 216), 1);
  EXPECT_EQ(cell_at(word, 0, 216), -1);
  // The sixteenth letter would end at 512: it alone moves to x 0.
  const auto lone = draw(std::string(15, 'A') + "B");
  EXPECT_EQ(cell_at(lone, 0, 216), 1);
  EXPECT_EQ(cell_at(lone, 32, 216), -1);
  // Other characters advance 16 and wrap from 496 (33 characters start at
  // 144).
  const auto others = draw(std::string(31, '#') + "#C");
  EXPECT_EQ(cell_at(others, 16, 180), 2);
}

TEST(Graffiti, CountsCharactersNotBytes) {
  // "ç" (two bytes) is one character of no cell: it advances 16, and 24
  // characters (25 bytes) still start at ((144 - 24) div 24) × 36 = 180.
  const auto p = draw("A\u00e7" + std::string(22, 'B'));
  EXPECT_EQ(cell_at(p, 0, 180), 0);
  EXPECT_EQ(cell_at(p, 48, 180), 1);
  EXPECT_EQ(cell_at(p, 80, 180), 1);
  EXPECT_EQ(cell_at(p, 0, 144), -1);
  // The space measures the next word in characters: "çç" and "C" (three,
  // 96 px from 256) stay on the line.
  EXPECT_EQ(cell_at(draw("AAAAAAAA \u00e7\u00e7C"), 304, 180), 2);
  // An invalid byte counts as one character too.
  EXPECT_EQ(cell_at(draw("\xff"
                         "A"),
                    16, 180),
            0);
}

TEST(Graffiti, NarrowCellsTakeEverySecondColumn) {
  // "!" shows the squeezed cell of "0"; both advance 16.
  const auto p = draw("!?A");
  EXPECT_EQ(texel(p, 0, 180), (std::array<int, 4>{54, 0, 0, 255}));
  EXPECT_EQ(texel(p, 15, 180), (std::array<int, 4>{54, 30, 0, 255}));
  EXPECT_EQ(texel(p, 16, 180), (std::array<int, 4>{53, 0, 0, 255}));
  EXPECT_EQ(cell_at(p, 32, 180), 0);
}

TEST(Graffiti, TransparentSheetTexelsLeaveThePictureAlone) {
  RgbaImage sheet = numbered_sheet();
  sheet.pixels[3] = 0;  // the top-left texel of "A"
  const std::string_view text = "A";
  const auto p = compose(sheet, {reinterpret_cast<const std::uint8_t*>(text.data()), 1});
  EXPECT_EQ(texel(p, 0, 180), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(texel(p, 0, 181), (std::array<int, 4>{0, 0, 1, 255}));
}

TEST(GraffitiTexture, BuiltFromTheArchiveSheet) {
  using kelvanor::renderer::testing::Encoding;
  using kelvanor::renderer::testing::TestArchive;
  auto renderer = kelvanor::renderer::testing::open_renderer(64, 48);
  ASSERT_TRUE(renderer);
  const TestArchive with_sheet(
      {{"data/texture/effect/alpabet.bmp",
        kelvanor::renderer::testing::encode(numbered_sheet(), Encoding::Bmp, 3)}});
  const TestArchive without_sheet(
      {{"data/texture/other.bmp",
        kelvanor::renderer::testing::encode(numbered_sheet(), Encoding::Bmp, 3)}});
  ASSERT_TRUE(with_sheet.ok() && without_sheet.ok());
  const std::uint8_t text[] = {'H', 'i'};
  const auto key = texture_key(7);
  EXPECT_FALSE(renderer->build_graffiti_texture(key, text, without_sheet.shared()));
  EXPECT_EQ(renderer->texture_cache().get(key), nullptr);
  EXPECT_TRUE(renderer->build_graffiti_texture(key, text, with_sheet.shared()));
  ASSERT_NE(renderer->texture_cache().get(key), nullptr);
  const auto size = renderer->texture_cache().texture_size(key);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 384U);
  EXPECT_EQ(size->height, 384U);
  const auto* texture = renderer->texture_cache().get(key)->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format(), kelvanor::renderer::gpu::TextureFormat::Rgba8Unorm);
  // "H" (cell 7) at (0, 180): ((144 - 2) div 24) × 36.
  const auto texels = texture->read_rgba(0);
  EXPECT_EQ(texels[(180 * 384) * 4], 7);
  EXPECT_EQ(texels[(180 * 384) * 4 + 3], 255);
  // A text that cannot be drawn again leaves no earlier picture behind.
  EXPECT_FALSE(renderer->build_graffiti_texture(key, text, without_sheet.shared()));
  EXPECT_EQ(renderer->texture_cache().get(key), nullptr);
  EXPECT_FALSE(renderer->texture_cache().texture_size(key));
}

// The sheet is read once for its archive: removed from the loose-file
// folder afterwards, it still draws every later text of that archive. An
// archive whose sheet is damaged warns once and reads it no more, even once
// the file is mended; the first archive, asked again, reads its own anew.
TEST(GraffitiTexture, TheLetterSheetIsReadOncePerArchive) {
  using kelvanor::renderer::testing::Encoding;
  using kelvanor::renderer::testing::TestArchive;
  auto renderer = kelvanor::renderer::testing::open_renderer(64, 48);
  ASSERT_TRUE(renderer);
  const test_support::TempDir loose;
  const auto sheet_bytes = kelvanor::renderer::testing::encode(numbered_sheet(), Encoding::Bmp, 3);
  const auto sheet_file = loose.write("texture/effect/alpabet.bmp", sheet_bytes);
  const std::uint8_t text[] = {'H', 'i'};
  const auto build = [&](const TestArchive& archive, std::uint32_t id) {
    return renderer->build_graffiti_texture(texture_key(id), text, archive.shared());
  };
  test_support::LogCapture log;

  const TestArchive first({}, loose.path());
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(build(first, 1));
  std::filesystem::remove(sheet_file);
  ASSERT_FALSE(first->read_file(graffiti::kLetterSheet));
  for (std::uint32_t id = 2; id <= 4; ++id) EXPECT_TRUE(build(first, id)) << id;
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());

  const std::uint8_t damaged[] = {'B', 'M', 1, 2, 3};
  (void)loose.write("texture/effect/alpabet.bmp", damaged);
  const TestArchive second({}, loose.path());
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(build(second, 5));
  (void)loose.write("texture/effect/alpabet.bmp", sheet_bytes);
  EXPECT_FALSE(build(second, 6));
  EXPECT_EQ(renderer->texture_cache().get(texture_key(6)), nullptr);
  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1U) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(warnings[0].starts_with("Failed to decode texture data/texture/effect/alpabet.bmp"))
      << warnings[0];

  EXPECT_TRUE(build(first, 7));
  EXPECT_FALSE(renderer->build_graffiti_texture(texture_key(8), text, nullptr));
}

}  // namespace
}  // namespace kelvanor::renderer::graffiti_test
