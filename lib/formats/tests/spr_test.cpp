#include <kelvanor/formats/spr.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace spr_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::spr::Palette;
using kelvanor::formats::spr::SprFile;
using kelvanor::formats::spr::SprImage;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

FixtureWriter spr_header(std::uint8_t major, std::uint8_t minor, std::uint16_t indexed,
                         std::uint16_t rgba = 0) {
  FixtureWriter w;
  w.text("SP").u8(minor).u8(major).u16(indexed);
  if (major > 1 || (major == 1 && minor >= 2)) w.u16(rgba);
  return w;
}

// A palette whose entry i is (i, i, i) except for the entries given.
Palette grey_palette() {
  Palette p{};
  for (std::size_t i = 0; i < 256; ++i) {
    p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = static_cast<std::uint8_t>(i);
    p[i * 4 + 3] = 0x77;  // never used
  }
  return p;
}

void set_entry(Palette& p, std::size_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  p[i * 4] = r;
  p[i * 4 + 1] = g;
  p[i * 4 + 2] = b;
}

FormatError::Kind error_kind(const Bytes& bytes) {
  auto parsed = SprFile::parse(bytes);
  EXPECT_FALSE(parsed.has_value());
  return parsed ? FormatError::Kind::ReadOnly : parsed.error().kind();
}

TEST(SprFile, RejectsDamagedHeaders) {
  using K = FormatError::Kind;
  const struct {
    const char* what;
    Bytes bytes;
    K kind;
  } cases[] = {
      {"one byte", {'S'}, K::UnexpectedEof},
      {"wrong magic", {'X', 'P'}, K::InvalidMagic},
      {"magic and three bytes", {'S', 'P', 0, 1, 0}, K::UnexpectedEof},
      {"1.2 with seven bytes", {'S', 'P', 2, 1, 0, 0, 0}, K::UnexpectedEof},
      {"1.1 palette one byte short", spr_header(1, 1, 0).zeros(1023).take(), K::UnexpectedEof},
      {"image count beyond the data", spr_header(2, 1, 0xFFFF).zeros(40).take(), K::UnexpectedEof},
      {"raw pixels cut short", spr_header(1, 0, 1).u16(3).u16(2).zeros(5).take(), K::UnexpectedEof},
      {"run-length size cut short", spr_header(2, 1, 1).u16(3).u16(2).u8(6).take(),
       K::UnexpectedEof},
      {"run-length data cut short", spr_header(2, 1, 1).u16(3).u16(2).u16(6).zeros(5).take(),
       K::UnexpectedEof},
      // 65535 x 65535 x 4 bytes would overflow 32 bits; the data holds 8.
      {"huge true-colour image", spr_header(2, 1, 0, 1).u16(0xFFFF).u16(0xFFFF).zeros(8).take(),
       K::UnexpectedEof},
      {"palette cut short after images",
       spr_header(2, 1, 1).u16(1).u16(1).u16(1).u8(3).zeros(1000).take(), K::UnexpectedEof},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error_kind(c.bytes), c.kind);
  }
}

TEST(SprFile, VersionGatesDecideHeaderAndPalette) {
  auto v10 = SprFile::parse(spr_header(1, 0, 0).take());
  ASSERT_TRUE(v10);
  EXPECT_TRUE(v10->indexed_images.empty());
  EXPECT_FALSE(v10->palette.has_value());

  auto v11 = SprFile::parse(spr_header(1, 1, 0).fill(9, 1024).take());
  ASSERT_TRUE(v11);
  ASSERT_TRUE(v11->palette.has_value());
  EXPECT_EQ((*v11->palette)[1023], 9);

  auto v12 = SprFile::parse(spr_header(1, 2, 0, 0).zeros(1024).take());
  ASSERT_TRUE(v12);
  EXPECT_EQ(v12->version_major, 1);
  EXPECT_EQ(v12->version_minor, 2);
}

TEST(SprFile, ConvertingWithoutAnyPaletteFailsAndGivenPaletteWorks) {
  auto file = SprFile::parse(spr_header(1, 0, 0).take());
  ASSERT_TRUE(file);
  const auto none = file->to_rgba_images();
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), FormatError::unsupported_version(1, 0));

  const Palette given = grey_palette();
  const auto converted = file->to_rgba_images_with_palette(given);
  ASSERT_TRUE(converted);
  EXPECT_TRUE(converted->images.empty());
  EXPECT_EQ(converted->indexed_image_count, 0u);

  auto with_image = SprFile::parse(spr_header(1, 0, 1).u16(1).u16(1).u8(5).take());
  ASSERT_TRUE(with_image);
  EXPECT_FALSE(with_image->to_rgba_images());
}

TEST(SprFile, RawIndexedImagesAndPaletteRightAfterThem) {
  Palette palette = grey_palette();
  // Trailing bytes after the palette must be ignored, not taken as palette.
  auto bytes =
      spr_header(1, 1, 1).u16(2).u16(2).bytes({1, 2, 3, 4}).bytes(palette).fill(0xEE, 2000).take();
  auto file = SprFile::parse(bytes);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->indexed_images.size(), 1u);
  EXPECT_EQ(file->indexed_images[0].data, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(*file->palette, palette);
}

TEST(SprFile, DecodesRunLengthImages) {
  const struct {
    Bytes encoded;
    std::uint16_t width;
    Bytes expected;
  } cases[] = {
      {{0x05, 0x00, 0x03, 0x07}, 6, {5, 0, 0, 0, 7, 0}},
      {{0x00, 0x00, 0x05}, 3, {0, 5, 0}},  // a run of 0 counts as 1
      {{0x04, 0x00}, 3, {4, 0, 0}},        // a final 0 without a length is a run of 1
      {{0x09, 0x09, 0x09, 0x09}, 2, {9, 9}},
      {{0x00, 0xFF, 0x03}, 4, {0, 0, 0, 0}},  // a run past the end stops there
      {{}, 2, {0, 0}},
  };
  for (const auto& c : cases) {
    auto w = spr_header(2, 1, 1).u16(c.width).u16(1);
    w.u16(static_cast<std::uint16_t>(c.encoded.size())).bytes(c.encoded).zeros(1024);
    auto file = SprFile::parse(w.take());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->indexed_images.at(0).data, c.expected);
  }
}

TEST(SprFile, EmptyRunLengthImageHasNoSizeField) {
  // 0 x 5, then a 1 x 1 image whose width follows the first height directly.
  auto bytes = spr_header(2, 1, 2).u16(0).u16(5).u16(1).u16(1).u16(1).u8(8).zeros(1024).take();
  auto file = SprFile::parse(bytes);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->indexed_images.size(), 2u);
  EXPECT_TRUE(file->indexed_images[0].data.empty());
  EXPECT_EQ(file->indexed_images[0].height, 5);
  EXPECT_EQ(file->indexed_images[1].data, (Bytes{8}));
}

TEST(SprFile, RefusesOversizedImagesBeforeDecoding) {
  // Three bytes of run-length data claiming 65535 x 65535 pixels.
  auto huge = SprFile::parse(
      spr_header(2, 1, 1).u16(0xFFFF).u16(0xFFFF).u16(3).bytes({0, 0, 0}).zeros(1024).take());
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().kind(), FormatError::Kind::DecompressionFailed);
  EXPECT_EQ(huge.error().text(), "spr: image of 65535 x 65535 pixels exceeds 4096 x 4096");

  auto just_over =
      SprFile::parse(spr_header(2, 1, 1).u16(4097).u16(4096).u16(1).u8(1).zeros(1024).take());
  ASSERT_FALSE(just_over);
  EXPECT_EQ(just_over.error().kind(), FormatError::Kind::DecompressionFailed);

  // Many pictures that each pass still may not claim unbounded memory
  // together: eight full-size pictures are the most one file may hold.
  const auto full_size_pictures = [](std::uint16_t count) {
    auto w = spr_header(2, 1, count);
    for (std::uint16_t i = 0; i < count; ++i) w.u16(4096).u16(4096).u16(0);
    return w.zeros(1024).take();
  };
  auto too_many = SprFile::parse(full_size_pictures(9));
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error().text(), "spr: images exceed 134217728 pixels in total");
  EXPECT_TRUE(SprFile::parse(full_size_pictures(8)));

  auto at_limit =
      SprFile::parse(spr_header(2, 1, 1).u16(4096).u16(4096).u16(1).u8(1).zeros(1024).take());
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->indexed_images[0].data.size(), 4096u * 4096u);
}

TEST(SprImage, AppliesPaletteWithItsOwnColourKey) {
  Palette palette = grey_palette();
  set_entry(palette, 0, 10, 20, 30);  // index 0 is transparent whatever it holds
  set_entry(palette, 7, 255, 0, 255);
  set_entry(palette, 8, 254, 1, 254);
  set_entry(palette, 9, 253, 0, 255);
  set_entry(palette, 10, 255, 2, 255);
  set_entry(palette, 11, 255, 0, 253);
  const SprImage image{{0, 7, 8, 9, 10, 11}, 6, 1};
  const auto rgba = image.apply_palette(palette);
  EXPECT_EQ(rgba.width, 6u);
  EXPECT_EQ(rgba.height, 1u);
  const Bytes expected{0,   0, 0,   0,   0,   0, 0,   0,   0,   0, 0,   0,
                       253, 0, 255, 255, 255, 2, 255, 255, 255, 0, 253, 255};
  EXPECT_EQ(rgba.pixels, expected);
}

TEST(SprImage, SwizzlesTrueColourBytesAndFlipsRows) {
  const SprImage image{{0x80, 0x10, 0x20, 0x30, 0x01, 0x02, 0x03, 0x04}, 1, 2};
  const auto rgba = image.swizzle_pixel_bytes();
  EXPECT_EQ(rgba.pixels, (Bytes{0x04, 0x03, 0x02, 0x01, 0x30, 0x20, 0x10, 0x80}));
}

TEST(SprFile, ConvertsIndexedThenTrueColourWithGivenPaletteWinning) {
  Palette own = grey_palette();
  auto w = spr_header(2, 1, 2, 3);
  w.u16(1).u16(1).u16(1).u8(3);  // indexed 0: index 3
  w.u16(1).u16(1).u16(1).u8(4);  // indexed 1: index 4
  for (std::uint8_t i = 0; i < 3; ++i) w.u16(1).u16(1).bytes({0xFF, 0, 0, i});
  w.bytes(own);
  auto file = SprFile::parse(w.take());
  ASSERT_TRUE(file);

  Palette given = grey_palette();
  set_entry(given, 3, 200, 100, 50);
  const auto converted = file->to_rgba_images_with_palette(given);
  ASSERT_TRUE(converted);
  ASSERT_EQ(converted->images.size(), 5u);
  EXPECT_EQ(converted->indexed_image_count, 2u);
  EXPECT_EQ(converted->images[0].pixels, (Bytes{200, 100, 50, 255}));
  EXPECT_EQ(converted->images[1].pixels, (Bytes{4, 4, 4, 255}));
  for (std::uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(converted->images[2 + i].pixels, (Bytes{i, 0, 0, 0xFF}));
  }

  const auto own_converted = file->to_rgba_images();
  ASSERT_TRUE(own_converted);
  EXPECT_EQ(own_converted->images[0].pixels, (Bytes{3, 3, 3, 255}));
}

}  // namespace
}  // namespace spr_test
