#include <kelvanor/renderer/damage_number.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelvanor::renderer::sprite_renderer_test {
namespace {

using kelvanor::formats::spr::RgbaImageData;
using kelvanor::game::damage_number::DamageNumberQuad;
using kelvanor::renderer::Float2;
using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::SpriteAtlas;
using kelvanor::renderer::SpriteBatch;
using kelvanor::renderer::SpriteRenderer;
using kelvanor::renderer::SpriteTextures;
using kelvanor::renderer::SpriteUniforms;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::PassRecorder;
using kelvanor::renderer::testing::read_as;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace damage_number = kelvanor::renderer::damage_number;
namespace gpu = kelvanor::renderer::gpu;
namespace sprite = kelvanor::renderer::sprite;
namespace ui_core = kelvanor::ui_core;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::array<double, 4> kBlack{0.0, 0.0, 0.0, 1.0};

SpriteBatch quad(float x, float y, float w, float h, float z, const gpu::BindGroup* texture,
                 std::array<float, 4> color = {1, 1, 1, 1}) {
  SpriteBatch b;
  b.vertices = kelvanor::renderer::testing::rect_vertices(x, y, w, h, z, color);
  b.indices = {0, 1, 2, 0, 2, 3};
  b.texture = texture;
  return b;
}

bool same_bytes(const SpriteUniforms& a, const SpriteUniforms& b) {
  return std::memcmp(&a, &b, sizeof(SpriteUniforms)) == 0;
}

class SpriteRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.device);
    renderer.emplace(*gl.device, gl.device->view_format(), layout, float{kWidth}, float{kHeight});
  }
  void TearDown() override {
    if (gl.device) gl.device->set_pass_observer(nullptr);
  }

  // One texture of `w` × `h` texels given row by row.
  SpriteTextures texture(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> rgba,
                         bool linear = true) {
    RgbaImageData image{std::move(rgba), w, h};
    return sprite::upload_sprite_textures_filtered(std::span(&image, 1), 1, *gl.device, layout,
                                                   linear);
  }
  SpriteTextures white() { return texture(1, 1, {255, 255, 255, 255}); }

  // Clears to `clear` (colour, and depth to 1), then draws.
  std::vector<std::uint8_t> draw(std::span<const SpriteBatch> batches,
                                 std::span<const SpriteBatch> silhouettes = {},
                                 std::span<const SpriteBatch> after = {},
                                 std::array<double, 4> clear = kBlack) {
    {
      gpu::CommandEncoder encoder(*gl.device, "test");
      // An empty list begins no pass, so the clear comes from a pass of its own.
      {
        const auto cleared =
            encoder.begin_render_pass({"clear",
                                       {gpu::View::surface(), clear},
                                       gpu::DepthAttachment{RenderDevice::depth_view(), 1.0F}});
      }
      renderer->render(encoder, gpu::View::surface(), RenderDevice::depth_view(), batches);
      if (!silhouettes.empty()) {
        kelvanor::renderer::SpriteList list;
        for (const auto& batch : silhouettes) list.append(batch);
        const kelvanor::renderer::SpriteList* lists[] = {&list};
        renderer->render_silhouette(encoder, gpu::View::surface(), RenderDevice::depth_view(),
                                    lists);
      }
      renderer->render(encoder, gpu::View::surface(), RenderDevice::depth_view(), after);
    }
    return gl.device->read_pixels();
  }
  static Rgba at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return pixel_at(pixels, kWidth, x, y);
  }

  GlWindow gl = GlWindow::open(kWidth, kHeight);
  gpu::BindGroupLayout layout{"sprite_texture", {{0, gpu::BindingKind::Texture}}};
  std::optional<SpriteRenderer> renderer;
};

TEST_F(SpriteRendererTest, QuadCoversExactlyItsLogicalRectangle) {
  const auto w = white();
  const std::vector batches{quad(10, 20, 40, 30, 0.5F, &w.bind_groups[0])};
  const auto pixels = draw(batches);
  const Rgba white_px{255, 255, 255, 255};
  const Rgba black_px{0, 0, 0, 255};
  for (const auto& [x, y] : {std::pair{10, 20}, {49, 20}, {10, 47}, {49, 47}, {30, 30}}) {
    EXPECT_EQ(at(pixels, x, y), white_px) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{9, 20}, {50, 20}, {10, 19}, {50, 47}}) {
    EXPECT_EQ(at(pixels, x, y), black_px) << x << ", " << y;
  }
}

TEST_F(SpriteRendererTest, ColourLightAlphaAndFog) {
  const auto grey = texture(1, 1, {200, 200, 200, 255});
  const auto w = white();
  const auto half = texture(1, 1, {255, 255, 255, 128});
  // The sRGB texture decodes on sampling and the shader encodes again, so
  // vertex colour 0.5 halves the stored value.
  auto pixels =
      draw(std::vector{quad(0, 0, 8, 8, 0.5F, &grey.bind_groups[0], {0.5F, 0.5F, 0.5F, 1})});
  EXPECT_TRUE(colors_close(at(pixels, 4, 4), {100, 100, 100, 255})) << at(pixels, 4, 4);

  renderer->set_world_light(0.5F, 1, 1);
  pixels = draw(std::vector{quad(0, 0, 8, 8, 0.5F, &w.bind_groups[0])});
  EXPECT_TRUE(colors_close(at(pixels, 4, 4), {128, 255, 255, 255})) << at(pixels, 4, 4);
  renderer->set_world_light(1, 1, 1);

  // Alpha 128 over blue: 255 × 128/255 red and green, blue stays full.
  pixels =
      draw(std::vector{quad(0, 0, 8, 8, 0.5F, &half.bind_groups[0])}, {}, {}, {0.0, 0.0, 1.0, 1.0});
  const auto blended = at(pixels, 4, 4);
  EXPECT_TRUE(colors_close({blended.r, blended.g, blended.b, 255}, {128, 128, 255, 255}))
      << blended;

  // An eye distance of 150 between fog near 100 and far 200 mixes half the
  // black fog in: z = (far − far·near/150) / (far − near).
  const float clip_near = 10;
  const float clip_far = 1000;
  const float z = (clip_far - clip_far * clip_near / 150.0F) / (clip_far - clip_near);
  renderer->set_fog({0, 0, 0, 1}, 100, 200, true, clip_near, clip_far);
  pixels = draw(std::vector{quad(0, 0, 8, 8, z, &w.bind_groups[0])});
  EXPECT_TRUE(colors_close(at(pixels, 4, 4), {128, 128, 128, 255})) << at(pixels, 4, 4);
}

TEST_F(SpriteRendererTest, SilhouetteWritesDepthOfOpaqueTexelsOnly) {
  const auto opaque = white();
  const auto faint = texture(1, 1, {255, 255, 255, 1});  // alpha 1/255, below 0.01
  const auto red = texture(1, 1, {255, 0, 0, 255});
  const std::vector silhouettes{
      quad(0, 0, 10, 10, 0.3F, &opaque.bind_groups[0]),
      quad(10, 0, 10, 10, 0.3F, &faint.bind_groups[0]),
      quad(20, 0, 10, 10, 0.3F, &opaque.bind_groups[0], {1, 1, 1, 0}),
  };
  const std::vector later{quad(0, 0, 30, 10, 0.5F, &red.bind_groups[0])};
  const auto pixels = draw({}, silhouettes, later);
  EXPECT_EQ(at(pixels, 5, 5), (Rgba{0, 0, 0, 255}));  // colour unchanged, later batch hidden
  EXPECT_EQ(at(pixels, 15, 5), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 25, 5), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 35, 5), (Rgba{0, 0, 0, 255}));
}

TEST_F(SpriteRendererTest, SharpeningAndFilteringOfAStretchedTexture) {
  // Black | white over 64 pixels: how many pixels of a row lie between.
  const auto between = [&](const SpriteTextures& t) {
    const auto pixels = draw(std::vector{quad(0, 0, 64, 4, 0.5F, &t.bind_groups[0])});
    std::vector<int> xs;
    for (int x = 0; x < kWidth; ++x) {
      const auto r = at(pixels, x, 2).r;
      if (r > 3 && r < 252) xs.push_back(x);
    }
    return xs;
  };
  const std::vector<std::uint8_t> texels{0, 0, 0, 255, 255, 255, 255, 255};
  const auto linear = texture(2, 1, texels, true);
  EXPECT_GT(between(linear).size(), 20U);  // a gradient
  renderer->set_sharpen(true);
  const auto sharp = between(linear);
  EXPECT_LE(sharp.size(), 2U);
  for (const int x : sharp) EXPECT_NEAR(x, 31.5, 1.5);
  renderer->set_sharpen(false);
  EXPECT_TRUE(between(texture(2, 1, texels, false)).empty());  // nearest: a hard edge
}

TEST_F(SpriteRendererTest, FlagsSelectPipelinesAndSwitchOnlyOnChange) {
  const auto w = white();
  auto batches = std::vector{
      quad(0, 0, 4, 4, 0.5F, &w.bind_groups[0]), quad(4, 0, 4, 4, 0.5F, &w.bind_groups[0]),
      quad(8, 0, 4, 4, 0.5F, &w.bind_groups[0]), quad(12, 0, 4, 4, 0.5F, &w.bind_groups[0])};
  batches[1].additive = batches[2].additive = true;
  batches[3].on_top = true;
  PassRecorder recorder;
  gl.device->set_pass_observer(&recorder);
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    renderer->render(encoder, gpu::View::surface(), RenderDevice::depth_view(), batches);
    renderer->render(encoder, gpu::View::surface(), std::nullopt, batches);
    renderer->render(encoder, gpu::View::surface(), RenderDevice::depth_view(), {});
  }
  EXPECT_EQ(recorder.passes, (std::vector<std::string>{"sprite", "sprite"}));
  EXPECT_EQ(recorder.pipelines,
            (std::vector<std::string>{"sprite_slot_0", "sprite_slot_2", "sprite_slot_4",
                                      "sprite_slot_1", "sprite_slot_3", "sprite_slot_1"}));
  // Without depth the on-top flag changes nothing.
  EXPECT_EQ(SpriteRenderer::slot_for(false, true, false),
            SpriteRenderer::slot_for(false, false, false));
  EXPECT_EQ(SpriteRenderer::slot_for(true, true, false), 3U);
  EXPECT_EQ(SpriteRenderer::slot_for(true, true, true), 5U);
}

TEST_F(SpriteRendererTest, BuffersGrowToPowersOfTwoAndABadBatchIsDropped) {
  const auto w = white();
  EXPECT_EQ(renderer->vertex_capacity(), 1024U);
  EXPECT_EQ(renderer->index_capacity(), 2048U);
  EXPECT_EQ(renderer->silhouette_vertex_capacity(), 1024U);
  EXPECT_EQ(renderer->silhouette_index_capacity(), 2048U);
  SpriteBatch big;
  big.vertices.resize(1025);
  big.indices = {0, 1, 2};
  big.texture = &w.bind_groups[0];
  draw(std::vector{big});
  EXPECT_EQ(renderer->vertex_capacity(), 2048U);
  EXPECT_EQ(renderer->index_capacity(), 2048U);
  draw(std::vector{quad(0, 0, 4, 4, 0.5F, &w.bind_groups[0])});
  EXPECT_EQ(renderer->vertex_capacity(), 2048U);

  // An index past its batch's vertices drops that batch alone.
  auto bad = quad(0, 0, 32, 32, 0.5F, &w.bind_groups[0]);
  bad.indices[2] = 4;
  const auto pixels = draw(std::vector{bad, quad(40, 0, 8, 8, 0.5F, &w.bind_groups[0])});
  EXPECT_EQ(at(pixels, 10, 10), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 44, 4), (Rgba{255, 255, 255, 255}));
}

// A resize to the size the block has sends nothing, unless the buffer
// holds another block (one sent for effect billboards) or the CPU copy was
// edited since.
TEST_F(SpriteRendererTest, AResizeToTheSameSizeRestoresTheBlockTheBufferLost) {
  SpriteUniforms expected;
  expected.screen_size[0] = kWidth;
  expected.screen_size[1] = kHeight;
  SpriteUniforms billboard = expected;
  billboard.zoom = 3;
  renderer->update_uniforms(billboard);
  renderer->resize(kWidth, kHeight);
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), expected));

  renderer->uniforms().fog_near = 7;
  renderer->resize(kWidth, kHeight);
  expected.fog_near = 7;
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), expected));
}

TEST_F(SpriteRendererTest, EveryWriterSendsTheWholeBlock) {
  SpriteUniforms expected;
  expected.screen_size[0] = kWidth;
  expected.screen_size[1] = kHeight;
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), expected));

  renderer->uniforms().zoom = 2;
  renderer->uniforms().pan[0] = 5;
  renderer->resize(100, 50);
  expected.screen_size[0] = 100;
  expected.screen_size[1] = 50;
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), expected));

  renderer->set_fog({0.1F, 0.2F, 0.3F, 0.4F}, 100, 200, true, 10, 1000);
  expected.fog_color[0] = 0.1F;
  expected.fog_color[1] = 0.2F;
  expected.fog_color[2] = 0.3F;
  expected.fog_color[3] = 0.4F;
  expected.fog_near = 100;
  expected.fog_far = 200;
  expected.fog_enabled = 1;
  expected.clip_near = 10;
  expected.clip_far = 1000;
  renderer->set_world_light(0.5F, 0.25F, 2);
  expected.world_light[0] = 0.5F;
  expected.world_light[1] = 0.25F;
  expected.world_light[2] = 2;
  renderer->set_sharpen(true);
  expected.sharpen = 1;
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), expected));
  EXPECT_TRUE(same_bytes(renderer->uniforms(), expected));

  // A whole block sent as it is, the CPU copy untouched.
  SpriteUniforms other;
  other.zoom = 3;
  renderer->update_uniforms(other);
  EXPECT_TRUE(same_bytes(read_as<SpriteUniforms>(renderer->uniform_buffer()), other));
  EXPECT_TRUE(same_bytes(renderer->uniforms(), expected));
}

// ---- damage numbers

DamageNumberQuad number_quad(std::uint64_t image, bool message = false) {
  DamageNumberQuad q;
  q.x = 10;
  q.y = 20;
  q.width = 8;
  q.height = 12;
  q.colour = {1, 0.5F, 0.25F, 0.75F};
  q.sheet = message ? DamageNumberQuad::kMessageSheet : DamageNumberQuad::kDigitSheet;
  q.image = image;
  return q;
}

// The same images packed on one page and with textures of their own.
class PackedSpriteDraws : public SpriteRendererTest {
 protected:
  SpriteTextures packed(std::span<const RgbaImageData> images, bool linear) {
    return atlas.pack(images, images.size(), *gl.device, layout,
                      linear ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest);
  }
  SpriteTextures own(std::span<const RgbaImageData> images, bool linear) {
    return sprite::upload_sprite_textures_filtered(images, images.size(), *gl.device, layout,
                                                   linear);
  }
  // Draws the batches, counting the draws GL is asked for.
  std::vector<std::uint8_t> draw_counting(std::span<const SpriteBatch> batches,
                                          std::size_t& draws) {
    PassRecorder recorder;
    gl.device->set_pass_observer(&recorder);
    auto pixels = draw(batches);
    gl.device->set_pass_observer(nullptr);
    draws = recorder.draws;
    return pixels;
  }
  // Pixels further apart than 1 per byte.
  static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) n += colors_close(at(a, x, y), at(b, x, y)) ? 0 : 1;
    }
    return n;
  }

  SpriteAtlas atlas{256};
};

// A layer of image `index` at `offset` from the anchor.
SpriteBatch layer_batch(const SpriteTextures& textures, std::int32_t index, Float2 anchor,
                        float scale, bool mirror) {
  auto layer = kelvanor::renderer::testing::image_layer(index);
  layer.scale_x = layer.scale_y = scale;
  layer.mirror = mirror ? 1 : 0;
  const auto clip = sprite::build_clip_quad(layer, textures, anchor, 0.5F, {0.0F, 0.0F});
  return clip ? sprite::clip_to_batch(*clip, textures) : SpriteBatch{};
}

TEST_F(PackedSpriteDraws, ACrowdFromOnePageIsOneDrawOfTheSamePixels) {
  // Small images of varied sizes, texels and alpha (some cut), overlapping
  // each other, scaled and some mirrored.
  std::vector<RgbaImageData> images;
  for (std::uint32_t i = 0; i < 24; ++i) {
    RgbaImageData image{{}, 3 + i % 4, 2 + i % 3};
    for (std::uint32_t t = 0; t < image.width * image.height; ++t) {
      image.pixels.insert(image.pixels.end(),
                          {static_cast<std::uint8_t>(40 + i * 9), static_cast<std::uint8_t>(t * 37),
                           static_cast<std::uint8_t>(255 - i * 7),
                           static_cast<std::uint8_t>(t % 5 == 4 ? 0 : 255 - t * 9)});
    }
    images.push_back(std::move(image));
  }
  const auto batches_of = [&](const SpriteTextures& textures) {
    std::vector<SpriteBatch> out;
    for (std::int32_t i = 0; i < 24; ++i) {
      const Float2 anchor{static_cast<float>(i % 6) * 10.3F + 4.0F,
                          static_cast<float>(i / 6) * 11.6F + 5.0F};
      out.push_back(
          layer_batch(textures, i, anchor, 1.5F + 0.5F * static_cast<float>(i % 5), i % 3 == 0));
    }
    return out;
  };
  const auto own_textures = own(images, true);
  const auto packed_textures = packed(images, true);
  std::size_t own_draws = 0;
  std::size_t packed_draws = 0;
  const auto expected = draw_counting(batches_of(own_textures), own_draws);
  const auto pixels = draw_counting(batches_of(packed_textures), packed_draws);
  EXPECT_EQ(own_draws, 24U);
  EXPECT_EQ(packed_draws, 1U);
  EXPECT_EQ(differing(pixels, expected), 0);
  for (const auto& [x, y] : {std::pair{5, 6}, {15, 17}, {36, 30}, {58, 40}}) {
    EXPECT_TRUE(colors_close(at(pixels, x, y), at(expected, x, y)))
        << x << ", " << y << ": " << at(pixels, x, y) << " against " << at(expected, x, y);
  }
  EXPECT_NE(at(pixels, 5, 6), (Rgba{0, 0, 0, 255}));  // something was drawn there

  // A switch of flags, or an image of a texture of its own between them,
  // still splits the run.
  auto mixed = batches_of(packed_textures);
  mixed[10].additive = true;
  mixed[16] = layer_batch(own_textures, 16, {40.0F, 20.0F}, 2.0F, false);
  draw_counting(mixed, packed_draws);
  EXPECT_EQ(packed_draws, 5U);
}

struct BleedCase {
  const char* name;
  bool linear;
  bool sharpen;
  float scale;
  bool mirror;
};

void PrintTo(const BleedCase& c, std::ostream* out) { *out << c.name; }

class PackedSpriteEdges : public PackedSpriteDraws,
                          public ::testing::WithParamInterface<BleedCase> {};

TEST_P(PackedSpriteEdges, NoNeighbourShowsAtTheFilterEdge) {
  const auto& c = GetParam();
  // A red and blue checker beside a green image on the same shelf of the
  // page, and a white one beside that.
  RgbaImageData checker{{}, 3, 3};
  for (int t = 0; t < 9; ++t) {
    checker.pixels.insert(checker.pixels.end(),
                          t % 2 == 0 ? std::initializer_list<std::uint8_t>{255, 0, 0, 255}
                                     : std::initializer_list<std::uint8_t>{0, 0, 255, 255});
  }
  const RgbaImageData green{std::vector<std::uint8_t>(4 * 4 * 4, 0), 4, 4};
  std::vector images{green, checker, green};
  for (auto& image : {&images[0], &images[2]}) {
    for (std::size_t t = 0; t < image->pixels.size(); t += 4) {
      image->pixels[t + 1] = 255;
      image->pixels[t + 3] = 255;
    }
  }
  const auto own_textures = own(images, c.linear);
  const auto packed_textures = packed(images, c.linear);
  renderer->set_sharpen(c.sharpen);
  const Float2 anchor{31.37F, 23.61F};
  std::size_t draws = 0;
  const auto expected =
      draw_counting(std::vector{layer_batch(own_textures, 1, anchor, c.scale, c.mirror)}, draws);
  const auto pixels =
      draw_counting(std::vector{layer_batch(packed_textures, 1, anchor, c.scale, c.mirror)}, draws);
  renderer->set_sharpen(false);
  EXPECT_EQ(differing(pixels, expected), 0);
  int drawn = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto p = at(pixels, x, y);
      EXPECT_LE(p.g, 1) << x << ", " << y;
      drawn += p.r > 0 || p.b > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(FiltersAndScales, PackedSpriteEdges,
                         ::testing::Values(BleedCase{"LinearMagnified", true, false, 9.3F, false},
                                           BleedCase{"LinearMirrored", true, false, 7.7F, true},
                                           BleedCase{"LinearSharpened", true, true, 9.3F, false},
                                           BleedCase{"LinearMinified", true, false, 0.7F, false},
                                           BleedCase{"NearestMagnified", false, false, 9.3F, true},
                                           BleedCase{"NearestSharpened", false, true, 5.5F, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamageNumberQuads, CallsReferenceTheAppendedSheetImages) {
  const auto digits = kelvanor::test_support::textures_of_sizes({{8, 12}, {8, 12}}, 2);
  std::vector<ui_core::UiDrawCall> calls;
  std::vector<gpu::BindGroup> extra(3);  // n = 3 before the call
  const std::vector quads{number_quad(1), number_quad(0, true), number_quad(0)};
  damage_number::render_damage_number_quads(quads, digits, nullptr, calls, extra);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(extra.size(), 5U);
  EXPECT_EQ(calls[0].texture, ui_core::UiTextureRef{ui_core::texture_ref::FrameTexture{3}});
  EXPECT_EQ(calls[1].texture, ui_core::UiTextureRef{ui_core::texture_ref::FrameTexture{4}});
  EXPECT_EQ(calls[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  const float expected[4][4] = {{10, 20, 0, 0}, {18, 20, 1, 0}, {18, 32, 1, 1}, {10, 32, 0, 1}};
  ASSERT_EQ(calls[0].vertices.size(), 4U);
  for (int i = 0; i < 4; ++i) {
    const auto& v = calls[0].vertices[i];
    EXPECT_EQ(v.position[0], expected[i][0]);
    EXPECT_EQ(v.position[1], expected[i][1]);
    EXPECT_EQ(v.tex_coord[0], expected[i][2]);
    EXPECT_EQ(v.tex_coord[1], expected[i][3]);
    EXPECT_EQ(v.color[3], 0.75F);
    EXPECT_EQ(v.color[1], 0.5F);
  }

  // An image number equal to the sheet's count draws nothing; the message
  // sheet serves message quads when there is one.
  calls.clear();
  extra.clear();
  const auto message = kelvanor::test_support::textures_of_sizes({{20, 10}}, 1);
  const std::vector more{number_quad(2), number_quad(1, true), number_quad(0, true)};
  damage_number::render_damage_number_quads(more, digits, &message, calls, extra);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(extra.size(), 1U);
}

TEST(DamageNumberQuads, InterfacePassShowsTheSheetTexel) {
  auto renderer = open_renderer(kWidth, kHeight);
  ASSERT_TRUE(renderer);
  gpu::BindGroupLayout layout{"sprite_texture", {{0, gpu::BindingKind::Texture}}};
  RgbaImageData image{{200, 100, 50, 255}, 1, 1};
  const auto sheet =
      sprite::upload_glyph_textures(std::span(&image, 1), 1, renderer->device(), layout);
  std::vector<ui_core::UiDrawCall> calls;
  std::vector<gpu::BindGroup> extra;
  auto q = number_quad(0);
  q.colour = {1, 1, 1, 1};
  damage_number::render_damage_number_quads(std::vector{q}, sheet, nullptr, calls, extra);
  FrameInputs inputs;
  inputs.interface_calls = calls;
  inputs.frame_bind_groups = extra;
  const auto& config = renderer->device().config();
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                        config.width, config.height, renderer->clear_color(), std::move(inputs));
  const auto pixels = renderer->device().read_pixels();
  EXPECT_TRUE(colors_close(pixel_at(pixels, kWidth, 14, 26), {200, 100, 50, 255}))
      << pixel_at(pixels, kWidth, 14, 26);
  EXPECT_FALSE(colors_close(pixel_at(pixels, kWidth, 30, 26), {200, 100, 50, 255}));
}

}  // namespace
}  // namespace kelvanor::renderer::sprite_renderer_test
