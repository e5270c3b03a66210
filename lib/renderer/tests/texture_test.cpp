#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::renderer::texture_test {
namespace {

using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::testing::encode;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::set_texel;
using kelvanor::renderer::testing::solid_image;
using kelvanor::test_support::FixtureWriter;
namespace texture = kelvanor::renderer::texture;
using texture::ImageFormat;

RgbaImage two_by_two() {
  RgbaImage image = solid_image(2, 2, {10, 20, 30, 255});
  set_texel(image, 1, 0, {200, 100, 50, 128});
  set_texel(image, 0, 1, {0, 255, 0, 0});
  return image;
}

TEST(DecodeImage, EachFormatByContentOrExtension) {
  const RgbaImage image = two_by_two();
  struct Case {
    const char* name;
    Encoding encoding;
    int channels;
    bool exact;  // lossless
    bool opaque;
  };
  const Case cases[] = {
      {"a.png", Encoding::Png, 4, true, false},
      {"a.png", Encoding::Png, 3, true, true},
      {"a.bmp", Encoding::Bmp, 3, true, true},
      {"a.bmp", Encoding::Bmp, 4, true, false},
      {"a.tga", Encoding::Tga, 4, true, false},
      {"A.TGA", Encoding::Tga, 3, true, true},
      {"a.jpg", Encoding::Jpeg, 3, false, true},
      // Content decides over a wrong extension.
      {"wrong.tga", Encoding::Png, 4, true, false},
      // A name without a dot is compared whole against the extension table.
      {"tga", Encoding::Tga, 4, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " channels " << c.channels);
    const auto decoded = texture::decode_image(encode(image, c.encoding, c.channels), c.name);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->image.width, 2u);
    EXPECT_EQ(decoded->image.height, 2u);
    EXPECT_EQ(decoded->opaque_source, c.opaque);
    if (c.exact) {
      RgbaImage expected = image;
      if (c.channels == 3) {
        for (std::size_t i = 3; i < expected.pixels.size(); i += 4) expected.pixels[i] = 255;
      }
      EXPECT_EQ(decoded->image, expected);
    }
  }
}

TEST(DecodeImage, Failures) {
  const auto tga = encode(two_by_two(), Encoding::Tga);
  // A BMP header for 20000 × 20000 texels: 1.6 GB once decoded.
  FixtureWriter huge;
  huge.text("BM").u32(54).u32(0).u32(54).u32(40).i32(20000).i32(20000).u16(1).u16(24);
  huge.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"a.dat", tga, "unknown format"},
      {"noextension", tga, "unknown format"},
      // No content claims these bytes, and the extension's decoder cannot.
      {"a.png", tga, "not a PNG image"},
      {"a.tga", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a TGA image"},
      {"a.bmp", huge.take(), "image too large (20000 × 20000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = texture::decode_image(c.bytes, c.name);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error(), c.reason);
  }
  // A damaged PNG fails with the decoder's own text.
  auto png = encode(two_by_two(), Encoding::Png);
  png.resize(40);
  const auto damaged = texture::decode_image(png, "a.png");
  ASSERT_FALSE(damaged.has_value());
  EXPECT_FALSE(damaged.error().empty());
}

TEST(FormatFromExtension, LowerCasedTextAfterTheLastDot) {
  const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
      {"a.tga", ImageFormat::Tga},    {"a.b.BMP", ImageFormat::Bmp},
      {"png", ImageFormat::Png},      {"x.Jpg", ImageFormat::Jpeg},
      {"x.jpeg", ImageFormat::Jpeg},  {"x.gif", std::nullopt},
      {"x.", std::nullopt},           {"", std::nullopt},
      {"dir.png/file", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(texture::format_from_extension(name), expected) << name;
  }
}

TEST(KeyEffectTexture, OpaqueSourceWidensAndCutsDarkTexels) {
  // 3 × 3: the border and the centre texel.
  RgbaImage image = solid_image(3, 3, {40, 40, 40, 255});
  set_texel(image, 0, 0, {39, 39, 39, 255});   // widens to 33: cut on the border
  set_texel(image, 2, 0, {255, 3, 250, 255});  // magenta
  set_texel(image, 1, 1, {7, 7, 7, 255});      // widens to 0: cut inside
  texture::key_effect_texture(image, true);
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    const auto* p = &image.pixels[(y * 3 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{33, 33, 33, 0}));
  EXPECT_EQ(at(1, 0), (std::vector<int>{41, 41, 41, 255}));
  EXPECT_EQ(at(2, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(at(1, 1), (std::vector<int>{0, 0, 0, 0}));

  RgbaImage inside = solid_image(3, 3, {200, 200, 200, 255});
  set_texel(inside, 1, 1, {8, 8, 8, 255});  // stays: interior limit is 0
  texture::key_effect_texture(inside, true);
  EXPECT_EQ(inside.pixels[4 * 4 + 3], 255);
  EXPECT_EQ(inside.pixels[4 * 4], 8);
  EXPECT_EQ(inside.pixels[0], 206);  // 200 widened
}

TEST(KeyEffectTexture, AlphaSourceCutsOnlyBlack) {
  RgbaImage image = solid_image(2, 1, {0, 0, 0, 200});
  set_texel(image, 1, 0, {1, 0, 0, 200});
  texture::key_effect_texture(image, false);
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 200}));
}

TEST(MipChain, LevelCountsAndSizes) {
  EXPECT_EQ(texture::mip_level_count(1, 1), 1u);
  EXPECT_EQ(texture::mip_level_count(0, 0), 1u);
  EXPECT_EQ(texture::mip_level_count(256, 64), 9u);
  EXPECT_EQ(texture::mip_level_count(3, 5), 3u);

  const auto levels = texture::build_mip_chain(solid_image(256, 64, {1, 2, 3, 255}));
  ASSERT_EQ(levels.size(), 9u);
  const std::uint32_t heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
  for (std::size_t k = 0; k < levels.size(); ++k) {
    EXPECT_EQ(levels[k].width, 256u >> k);
    EXPECT_EQ(levels[k].height, heights[k]);
    EXPECT_EQ(levels[k].pixels.size(), std::size_t{levels[k].width} * levels[k].height * 4);
  }
  EXPECT_EQ(levels.back().pixels, (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

TEST(MipChain, AlphaCoverage) {
  // No texel passes the cut: the levels keep the filtered alpha.
  const auto translucent = texture::build_mip_chain(solid_image(8, 8, {9, 9, 9, 100}));
  for (const auto& level : translucent) EXPECT_EQ(level.pixels[3], 100);

  // Half the texels pass; the 1 × 1 level averages to about 178, which no
  // longer does, so it is scaled just enough: 207, the first value past 206.
  RgbaImage half = solid_image(2, 2, {50, 60, 70, 255});
  set_texel(half, 0, 1, {50, 60, 70, 100});
  set_texel(half, 1, 1, {50, 60, 70, 100});
  const auto scaled = texture::build_mip_chain(half);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(scaled[1].pixels, (std::vector<std::uint8_t>{50, 60, 70, 207}));

  // One opaque texel among 256: three halvings later the level's alphas are
  // so small that even 64 times them stays below the cut, so they are
  // uploaded times 64.
  RgbaImage dot = solid_image(16, 16, {0, 0, 0, 0});
  set_texel(dot, 5, 5, {255, 255, 255, 255});
  const auto chain = texture::build_mip_chain(dot);
  ASSERT_EQ(chain.size(), 5u);
  int nonzero = 0;
  for (std::size_t i = 3; i < chain[3].pixels.size(); i += 4) {
    const int a = chain[3].pixels[i];
    EXPECT_TRUE(a % 64 == 0 || a == 255) << a;
    nonzero += a != 0;
  }
  EXPECT_GT(nonzero, 0);
}

}  // namespace
}  // namespace kelvanor::renderer::texture_test
