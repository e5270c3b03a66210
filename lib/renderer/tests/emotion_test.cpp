#include <kelvanor/renderer/emotion.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kelvanor::renderer::emotion_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::spr::RgbaImageData;
using kelvanor::formats::spr::SprFile;
using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::emotion::compose_emotion_pictures;
using kelvanor::renderer::emotion::composite_emote_frame;
using kelvanor::renderer::emotion::PlacedLayer;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

// A version 2.0 sprite: indexed picture 0 is 2 × 2 of palette colour 1
// (10, 20, 30), indexed picture 1 is 0 × 3; true-colour pictures 0 and 1
// are 2 × 2 of (200, 0, 0) and (0, 0, 200), both at alpha 128.
Bytes emotion_spr() {
  FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(2).u16(2);
  w.u16(2).u16(2).bytes({1, 1, 1, 1});
  w.u16(0).u16(3);
  for (const auto& [r, b] : {std::pair<std::uint8_t, std::uint8_t>{200, 0}, {0, 200}}) {
    w.u16(2).u16(2);
    for (int i = 0; i < 4; ++i) w.bytes({128, b, 0, r});  // alpha, blue, green, red
  }
  w.zeros(4).bytes({10, 20, 30, 0}).zeros(1024 - 8);
  return w.take();
}

struct Layer {
  std::int32_t x, y, sprite, type;
};

// A version 2.0 animation: one frame list per action, one layer list per
// frame.
Bytes emotion_act(const std::vector<std::vector<std::vector<Layer>>>& actions) {
  FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(static_cast<std::uint16_t>(actions.size())).zeros(10);
  for (const auto& frames : actions) {
    w.u32(static_cast<std::uint32_t>(frames.size()));
    for (const auto& layers : frames) {
      w.zeros(32).u32(static_cast<std::uint32_t>(layers.size()));
      for (const auto& l : layers) {
        w.i32(l.x).i32(l.y).i32(l.sprite).i32(0).bytes({255, 255, 255, 255}).f32(1.0F);
        w.i32(0).i32(l.type);
      }
      w.i32(-1);
    }
  }
  return w.take();
}

constexpr Layer kIndexed{0, 0, 0, 0};
constexpr Layer kRed{0, 0, 0, 1};

std::vector<std::vector<std::vector<Layer>>> emotion_actions() {
  std::vector<std::vector<std::vector<Layer>>> actions(8);
  actions[0] = {{kIndexed}};
  // Red at (-1, -1), a missing picture, a zero-sized one, blue at (0, -1):
  // they overlap in one column.
  actions[1] = {{{0, 0, 0, 1}, {0, 0, 9, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}}};
  actions[2] = {};                               // no frames
  actions[3] = {{{0, 0, -1, 0}, {0, 0, 5, 1}}};  // nothing placed
  // Eleven frames: frame 2 alone shows the indexed picture.
  actions[7] = std::vector<std::vector<Layer>>(11, {kRed});
  actions[7][2] = {{3, 4, 0, 0}};
  return actions;
}

std::array<int, 4> texel(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
  const auto* p = &image.pixels[(y * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(Emotion, PicturesFromTheSpriteAndItsActions) {
  const auto sprite = SprFile::parse(emotion_spr());
  const auto act = ActFile::parse(emotion_act(emotion_actions()));
  ASSERT_TRUE(sprite && act);
  const auto pictures = compose_emotion_pictures(*sprite, *act);
  ASSERT_EQ(pictures.size(), 3U);
  EXPECT_EQ(pictures[0].action, 0U);
  EXPECT_EQ(pictures[0].image.width, 2U);
  EXPECT_EQ(texel(pictures[0].image, 1, 1), (std::array<int, 4>{10, 20, 30, 255}));

  // Red alone over transparent: trunc(200 × 128/255) = 100, alpha 128;
  // blue over that red: red trunc(100 × 127/255) = 49, blue 100, alpha
  // trunc((128/255 + 127/255 × 128/255) × 255) = 191.
  EXPECT_EQ(pictures[1].action, 1U);
  const auto& both = pictures[1].image;
  ASSERT_EQ(both.width, 3U);
  ASSERT_EQ(both.height, 2U);
  EXPECT_EQ(texel(both, 0, 0), (std::array<int, 4>{100, 0, 0, 128}));
  EXPECT_EQ(texel(both, 1, 1), (std::array<int, 4>{49, 0, 100, 191}));
  EXPECT_EQ(texel(both, 2, 0), (std::array<int, 4>{0, 0, 100, 128}));

  // Frame 11 div 5 = 2: the indexed picture.
  EXPECT_EQ(pictures[2].action, 7U);
  EXPECT_EQ(texel(pictures[2].image, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
}

TEST(Emotion, CompositeBounds) {
  const RgbaImageData square{std::vector<std::uint8_t>(3 * 3 * 4, 255), 3, 3};
  const RgbaImageData clear{std::vector<std::uint8_t>(4, 0), 1, 1};
  const std::vector<PlacedLayer> layers = {{&square, -2, 5}, {&clear, 4, 0}};
  const auto canvas = composite_emote_frame(layers);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->width, 7U);   // -2 .. 5
  EXPECT_EQ(canvas->height, 8U);  // 0 .. 8
  EXPECT_EQ(texel(*canvas, 0, 5), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(texel(*canvas, 6, 0), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(composite_emote_frame({}));
  // Layers far apart would need a canvas past the image cap.
  const std::vector<PlacedLayer> apart = {{&square, -2000000000, 0}, {&square, 2000000000, 0}};
  EXPECT_FALSE(composite_emote_frame(apart));
}

TEST(EmotionIcons, LoadedThroughTheTextureCache) {
  using kelvanor::renderer::testing::TestArchive;
  auto renderer = kelvanor::renderer::testing::open_renderer(64, 48);
  ASSERT_TRUE(renderer);
  const TestArchive archive({{"data/sprite/이팩트/emotion.spr", emotion_spr()},
                             {"data/sprite/이팩트/emotion.act", emotion_act(emotion_actions())}});
  ASSERT_TRUE(archive.ok());
  auto& cache = renderer->texture_cache();
  const auto* seven = cache.get_or_load("@emo/7", *archive, true);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(cache.texture_size("@emo/1")->width, 3U);
  const auto* texture = seven->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format(), kelvanor::renderer::gpu::TextureFormat::Rgba8UnormSrgb);
  EXPECT_EQ(texture->mip_levels(), 1U);
  EXPECT_EQ(seven->textures().front().sampler->desc().mag_filter,
            kelvanor::renderer::gpu::FilterMode::Nearest);
  EXPECT_EQ(cache.get_or_load("@emo/3", *archive, true), nullptr);

  // Without the files nothing is found, silently.
  const TestArchive empty({{"data/other.txt", {1}}});
  kelvanor::test_support::LogCapture capture;
  EXPECT_EQ(cache.get_or_load("@emo/9", *empty, true), nullptr);
  for (const auto& line : capture.lines()) {
    // The archive notes its own set-up on first use.
    if (line.target.rfind("kelvanor_renderer", 0) == 0) ADD_FAILURE() << line.text;
  }
}

}  // namespace
}  // namespace kelvanor::renderer::emotion_test
