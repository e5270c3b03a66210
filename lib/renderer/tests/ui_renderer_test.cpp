#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/font_atlas.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::renderer::ui_renderer_test {
namespace {

using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::UiDrawCommand;
using kelvanor::renderer::UiRenderer;
using kelvanor::renderer::UiTextureSources;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::PassRecorder;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiVertex;
namespace gpu = kelvanor::renderer::gpu;
namespace ui_renderer = kelvanor::renderer::ui_renderer;
namespace texture_ref = kelvanor::ui_core::texture_ref;
namespace draw = kelvanor::ui_core::draw;
namespace texture = kelvanor::renderer::texture;

// A bind group told apart by its label alone; needs no GL.
gpu::BindGroup labelled(const std::string& label) {
  return gpu::BindGroup(gpu::BindGroupLayout{label, {}}, label, {}, {});
}

UiDrawCall call_of(std::size_t vertices, std::size_t indices, kelvanor::ui_core::UiTextureRef ref) {
  UiDrawCall call;
  call.vertices.resize(vertices);
  for (std::size_t i = 0; i < indices; ++i)
    call.indices.push_back(static_cast<std::uint32_t>(i % 4));
  call.texture = std::move(ref);
  return call;
}

std::vector<UiDrawCommand> commands_of(std::span<const UiDrawCall> calls,
                                       const UiTextureSources& sources) {
  std::vector<UiDrawCommand> out;
  ui_renderer::to_draw_commands(calls, sources, out);
  return out;
}

// Without a texture cache every name is uncached.
struct Textures {
  gpu::BindGroup atlas = labelled("font_atlas");
  gpu::BindGroup white = labelled("ui_white");
  std::vector<gpu::BindGroup> frame{labelled("frame0"), labelled("frame1")};

  UiTextureSources set() const { return {&atlas, &white, nullptr, frame}; }
};

TEST(UiPass, BuffersGrowToThePowerOfTwoAndNeverShrink) {
  struct Case {
    std::size_t capacity, needed, expected;
  };
  for (const auto& c : std::vector<Case>{{4096, 5000, 8192},
                                         {8192, 100, 8192},
                                         {4096, 4096, 4096},
                                         {8192, 8193, 16384},
                                         {8192, 0, 8192}}) {
    EXPECT_EQ(ui_renderer::grown_capacity(c.capacity, c.needed), c.expected)
        << c.capacity << " for " << c.needed;
  }
}

TEST(UiPass, ConcatenationMovesIndicesPastEarlierVertices) {
  const Textures t;
  const std::vector<UiDrawCall> calls{call_of(4, 6, texture_ref::FontAtlas{}),
                                      call_of(0, 0, texture_ref::White{}),
                                      call_of(4, 6, texture_ref::White{})};
  const auto commands = commands_of(calls, t.set());
  ui_renderer::Concatenated batch;
  ui_renderer::concatenate(commands, batch);
  EXPECT_EQ(batch.vertices.size(), 8U);
  EXPECT_EQ(batch.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 1, 4, 5, 6, 7, 4, 5}));
  ASSERT_EQ(batch.ranges.size(), 3U);
  EXPECT_EQ(batch.ranges[0].first_index, 0U);
  EXPECT_EQ(batch.ranges[0].index_count, 6U);
  EXPECT_EQ(batch.ranges[2].first_index, 6U);
  EXPECT_EQ(batch.ranges[2].index_count, 6U);
  // Text then a fill: two different textures, in call order.
  EXPECT_EQ(batch.ranges[0].texture->label(), "font_atlas");
  EXPECT_EQ(batch.ranges[2].texture->label(), "ui_white");

  // A record kept from an earlier frame holds only the new frame's lists.
  auto reused = batch;
  ui_renderer::concatenate(std::span(commands).subspan(2), reused);
  EXPECT_EQ(reused.vertices.size(), 4U);
  EXPECT_EQ(reused.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 1}));
  ASSERT_EQ(reused.ranges.size(), 1U);
  EXPECT_EQ(reused.ranges[0].first_index, 0U);
}

TEST(UiPass, NeighbouringRangesOfOneTextureDrawTogether) {
  const Textures t;
  const gpu::BindGroup* a = &t.atlas;
  const gpu::BindGroup* w = &t.white;
  using Ranges = std::vector<ui_renderer::DrawRange>;
  struct Case {
    const char* name;
    Ranges ranges;
    Ranges want;
  };
  const Case cases[] = {
      {"one texture", {{a, 0, 6}, {a, 6, 12}, {a, 18, 6}}, {{a, 0, 24}}},
      {"texture changes keep their order",
       {{a, 0, 6}, {w, 6, 6}, {a, 12, 6}},
       {{a, 0, 6}, {w, 6, 6}, {a, 12, 6}}},
      {"empty ranges vanish and join their neighbours",
       {{a, 0, 0}, {a, 0, 6}, {w, 6, 0}, {a, 6, 6}, {w, 12, 0}},
       {{a, 0, 12}}},
      {"a gap keeps the ranges apart", {{a, 0, 6}, {a, 12, 6}}, {{a, 0, 6}, {a, 12, 6}}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = c.ranges;
    ui_renderer::merge_ranges(got);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].texture, c.want[i].texture) << i;
      EXPECT_EQ(got[i].first_index, c.want[i].first_index) << i;
      EXPECT_EQ(got[i].index_count, c.want[i].index_count) << i;
    }
  }
}

TEST(UiPass, TextureReferencesResolveWithWhiteAsTheFallback) {
  const Textures t;
  struct Case {
    kelvanor::ui_core::UiTextureRef ref;
    std::string label;
  };
  const std::vector<Case> cases{
      {texture_ref::FontAtlas{}, "font_atlas"},
      {texture_ref::White{}, "ui_white"},
      {texture_ref::Path{"never loaded.bmp"}, "ui_white"},
      {texture_ref::FrameTexture{1}, "frame1"},
      // Outside the frame's list: logged, drawn flat.
      {texture_ref::FrameTexture{2}, "ui_white"},
  };
  for (const auto& c : cases) {
    const auto* group = ui_renderer::resolve_texture(c.ref, t.set());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->label(), c.label);
  }
}

TEST(UiPass, TopCallsBecomeFlatDefaultSpriteBatches) {
  const Textures t;
  UiDrawCall call;
  call.vertices.push_back({{3.0F, 4.0F}, {0.25F, 0.75F}, {0.1F, 0.2F, 0.3F, 0.4F}});
  call.vertices.push_back({{5.0F, 6.0F}, {1.0F, 0.0F}, {1.0F, 1.0F, 1.0F, 1.0F}});
  call.indices = {1, 0, 1};
  call.texture = texture_ref::White{};
  // A call without indices draws nothing and is left out.
  const std::vector<UiDrawCall> calls{call, call_of(1, 0, texture_ref::White{}),
                                      call_of(4, 6, texture_ref::FrameTexture{0})};
  kelvanor::renderer::SpriteList list;
  ui_renderer::append_as_sprites(calls, t.set(), list);
  const auto batches = kelvanor::renderer::batches_of(list);
  ASSERT_EQ(batches.size(), 2U);
  const auto& b = batches[0];
  ASSERT_EQ(b.vertices.size(), 2U);
  EXPECT_EQ(b.vertices[0].position[0], 3.0F);
  EXPECT_EQ(b.vertices[0].position[1], 4.0F);
  EXPECT_EQ(b.vertices[0].position[2], 0.0F);
  EXPECT_EQ(b.vertices[0].tex_coord[1], 0.75F);
  EXPECT_EQ(b.vertices[0].color[3], 0.4F);
  EXPECT_EQ(b.indices, call.indices);
  EXPECT_FALSE(b.additive);
  EXPECT_FALSE(b.on_top);
  ASSERT_NE(b.texture, nullptr);
  EXPECT_EQ(b.texture->label(), "ui_white");
  ASSERT_NE(batches[1].texture, nullptr);
  EXPECT_EQ(batches[1].texture->label(), "frame0");
}

// ---- drawn frames

constexpr std::array<double, 4> kClear{0.392, 0.584, 0.929, 1.0};
const Rgba kClearBytes{100, 149, 237, 255};

class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = GlWindow::open(kWidth, kHeight);
    ASSERT_TRUE(gl.device);
    cache = std::make_unique<kelvanor::renderer::TextureCache>(*gl.device);
    const std::vector<std::uint8_t> white_texel{255, 255, 255, 255};
    white = texture::create_texture_bind_group_from_rgba(
        *gl.device, white_texel, 1, 1, cache->layout(), "ui_white", gpu::FilterMode::Linear,
        gpu::TextureFormat::Rgba8Unorm, gpu::AddressMode::ClampToEdge);
  }

  UiRenderer make_renderer(float scale) {
    return UiRenderer(*gl.device, gl.device->view_format(), cache->layout(),
                      static_cast<float>(kWidth) / scale, static_cast<float>(kHeight) / scale);
  }

  // Clears the surface, then draws the calls; returns the frame.
  std::vector<std::uint8_t> draw_frame(UiRenderer& renderer, const std::vector<UiDrawCall>& calls,
                                       const gpu::BindGroup* atlas = nullptr) {
    gpu::CommandEncoder encoder(*gl.device, "test");
    { auto clear = encoder.begin_render_pass({"main", {gpu::View::surface(), kClear}, {}}); }
    const UiTextureSources set{atlas, &white, {}, {}};
    const auto commands = commands_of(calls, set);
    renderer.render(encoder, gpu::View::surface(), commands);
    return gl.device->read_pixels();
  }

  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;
  GlWindow gl;
  std::unique_ptr<kelvanor::renderer::TextureCache> cache;
  gpu::BindGroup white;
};

// Pixels inside [x0, x1) × [y0, y1) have `inside`, all others the clear colour.
void expect_rect(const std::vector<std::uint8_t>& frame, int x0, int y0, int x1, int y1,
                 Rgba inside) {
  int wrong = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (!colors_close(pixel_at(frame, 160, x, y), in ? inside : kClearBytes)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  if (wrong != 0) kelvanor::test_support::save_frame(frame, 160, 120);
}

TEST_F(UiRendererTest, FlatQuadCoversItsLogicalPixelsAtEachScale) {
  const kelvanor::ui_core::Color white_color{1.0F, 1.0F, 1.0F, 1.0F};
  const std::vector<UiDrawCall> calls{
      draw::to_draw_call(draw::flat_quad(10, 20, 40, 30, white_color), texture_ref::White{})};
  auto at_one = make_renderer(1.0F);
  expect_rect(draw_frame(at_one, calls), 10, 20, 50, 50, Rgba{255, 255, 255, 255});
  auto at_two = make_renderer(2.0F);
  expect_rect(draw_frame(at_two, calls), 20, 40, 100, 100, Rgba{255, 255, 255, 255});
}

TEST_F(UiRendererTest, TranslucentFillBlendsOverTheClearColour) {
  const std::vector<UiDrawCall> calls{draw::to_draw_call(
      draw::flat_quad(0, 0, 30, 30, {0.055F, 0.075F, 0.12F, 0.96F}), texture_ref::White{})};
  auto renderer = make_renderer(1.0F);
  const auto frame = draw_frame(renderer, calls);
  // 0.055 × 0.96 + 0.392 × 0.04 = 0.0685 → 17; likewise 24 and 39. Alpha:
  // 0.96 + 1 × 0.04 = 1.
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, 5, 5), Rgba{17, 24, 39, 255}))
      << pixel_at(frame, kWidth, 5, 5);
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, 40, 5), kClearBytes));
}

TEST_F(UiRendererTest, TextInksOnlyInsideItsGlyphQuads) {
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  const auto atlas_group = texture::create_font_atlas_bind_group(*gl.device, atlas.picture(),
                                                                 cache->layout(), "font_atlas");
  const auto mesh = draw::text_vertices("Hg!", 20.0F, 40.0F, {1.0F, 1.0F, 1.0F, 1.0F}, atlas);
  ASSERT_FALSE(mesh.vertices.empty());
  auto renderer = make_renderer(1.0F);
  const auto frame = draw_frame(
      renderer, {draw::to_draw_call(draw::Mesh(mesh), texture_ref::FontAtlas{})}, &atlas_group);
  // The glyph rectangles as the atlas reports them, from the pen at (20, 40)
  // on the baseline; a pixel of slack for the rounding to whole pixels.
  std::vector<std::array<float, 4>> quads;
  float pen = 20.0F;
  for (const char32_t c : std::u32string(U"Hg!")) {
    const auto g = atlas.glyph(c);
    const float x = pen + g.offset[0];
    const float y = 40.0F + g.offset[1];
    quads.push_back({x - 1.0F, y - 1.0F, x + g.size[0] + 1.0F, y + g.size[1] + 1.0F});
    pen += g.advance;
  }
  int inked_inside = 0;
  int inked_outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inked = !colors_close(pixel_at(frame, kWidth, x, y), kClearBytes);
      bool inside = false;
      for (const auto& q : quads) {
        const float cx = static_cast<float>(x) + 0.5F;
        const float cy = static_cast<float>(y) + 0.5F;
        inside = inside || (cx > q[0] && cx < q[2] && cy > q[1] && cy < q[3]);
      }
      if (inked) (inside ? inked_inside : inked_outside) += 1;
    }
  }
  EXPECT_GT(inked_inside, 20);
  EXPECT_EQ(inked_outside, 0);
  if (inked_outside != 0) kelvanor::test_support::save_frame(frame, kWidth, kHeight);
}

// The font's picture of one byte a texel draws exactly what the RGBA
// picture of the same texels drew, also between texels (text at a
// fractional pen position, magnified by the interface scale) and where a
// glyph's rectangle meets the transparent texels around it; tooltips,
// drawn through the interface sprites, likewise.
TEST_F(UiRendererTest, OneChannelPictureDrawsAsItsRgbaPicture) {
  const auto atlas = FontAtlas::from_embedded(15.0F, 1.0F);
  const auto& picture = atlas.picture();
  std::vector<std::uint8_t> rgba;
  rgba.reserve(picture.texels.size() * 4);
  for (const auto byte : picture.texels) {
    const auto t = kelvanor::renderer::GlyphPicture::rgba(byte);
    rgba.insert(rgba.end(), t.begin(), t.end());
  }
  const auto one_channel =
      texture::create_font_atlas_bind_group(*gl.device, picture, cache->layout(), "font_atlas");
  const auto four_channels = texture::create_texture_bind_group_from_rgba(
      *gl.device, rgba, picture.side, picture.side, cache->layout(), "font_atlas_rgba",
      gpu::FilterMode::Linear, gpu::TextureFormat::Rgba8Unorm, gpu::AddressMode::ClampToEdge);
  ASSERT_TRUE(ui_renderer::samples_glyph_picture(&one_channel));
  ASSERT_FALSE(ui_renderer::samples_glyph_picture(&four_channels));
  const auto text = [&](float scale) {
    return std::vector<UiDrawCall>{
        draw::to_draw_call(draw::Mesh(draw::text_vertices("Wag, QR!", 12.37F / scale, 40.6F / scale,
                                                          {0.9F, 0.7F, 0.3F, 0.8F}, atlas)),
                           texture_ref::FontAtlas{})};
  };
  for (const float scale : {1.0F, 1.5F}) {
    SCOPED_TRACE(scale);
    auto renderer = make_renderer(scale);
    const auto calls = text(scale);
    const auto drawn = draw_frame(renderer, calls, &one_channel);
    EXPECT_EQ(drawn, draw_frame(renderer, calls, &four_channels));
    EXPECT_NE(drawn, draw_frame(renderer, {}, &one_channel));  // some text was drawn
  }

  kelvanor::renderer::SpriteRenderer sprites(*gl.device, gl.device->view_format(), cache->layout(),
                                             kWidth, kHeight);
  const auto tooltip = [&](const gpu::BindGroup& group) {
    gpu::CommandEncoder encoder(*gl.device, "test");
    { auto clear = encoder.begin_render_pass({"main", {gpu::View::surface(), kClear}, {}}); }
    const UiTextureSources set{&group, &white, {}, {}};
    kelvanor::renderer::SpriteList list;
    ui_renderer::append_as_sprites(text(1.0F), set, list);
    const kelvanor::renderer::SpriteList* lists[] = {&list};
    sprites.render(encoder, gpu::View::surface(), std::nullopt, std::nullopt, lists);
    return gl.device->read_pixels();
  };
  const auto drawn = tooltip(one_channel);
  const auto expected = tooltip(four_channels);
  ASSERT_EQ(drawn.size(), expected.size());
  int inked = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      inked += colors_close(pixel_at(drawn, kWidth, x, y), kClearBytes) ? 0 : 1;
  }
  EXPECT_GT(inked, 20);
  int most = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    most = std::max(most, std::abs(drawn[i] - expected[i]));
  EXPECT_EQ(most, 0);
}

TEST_F(UiRendererTest, VertexBufferGrowsForABusyFrameAndKeepsItsSize) {
  auto renderer = make_renderer(1.0F);
  EXPECT_EQ(renderer.vertex_buffer().size(), 4096U * 32U);
  EXPECT_EQ(renderer.index_buffer().size(), 8192U * 4U);
  (void)draw_frame(renderer, {call_of(5000, 6, texture_ref::White{})});
  EXPECT_EQ(renderer.vertex_capacity(), 8192U);
  EXPECT_EQ(renderer.vertex_buffer().size(), 262144U);
  (void)draw_frame(renderer, {call_of(100, 6, texture_ref::White{})});
  EXPECT_EQ(renderer.vertex_buffer().size(), 262144U);
  EXPECT_EQ(renderer.index_capacity(), 8192U);
}

TEST_F(UiRendererTest, NothingToDrawRecordsNoPass) {
  auto renderer = make_renderer(1.0F);
  PassRecorder passes;
  gl.device->set_pass_observer(&passes);
  for (const auto& calls : {std::vector<UiDrawCall>{},
                            std::vector<UiDrawCall>{call_of(0, 0, texture_ref::White{}),
                                                    call_of(0, 6, texture_ref::FontAtlas{})}}) {
    gpu::CommandEncoder encoder(*gl.device, "test");
    const UiTextureSources set{&white, &white, {}, {}};
    renderer.render(encoder, gpu::View::surface(), commands_of(calls, set));
  }
  (void)draw_frame(renderer, {call_of(4, 6, texture_ref::White{})});
  gl.device->set_pass_observer(nullptr);
  EXPECT_EQ(passes.passes, (std::vector<std::string>{"main", "ui-core"}));
}

TEST_F(UiRendererTest, NamedTexturesComeFromTheCache) {
  cache->insert("button.bmp", labelled("button.bmp"), 8, 8);
  const UiTextureSources sources{&white, &white, cache.get(), {}};
  EXPECT_EQ(ui_renderer::resolve_texture(texture_ref::Path{"button.bmp"}, sources)->label(),
            "button.bmp");
  EXPECT_EQ(ui_renderer::resolve_texture(texture_ref::Path{"other.bmp"}, sources)->label(),
            "ui_white");
}

TEST_F(UiRendererTest, ResizeWritesTheLogicalSize) {
  auto renderer = make_renderer(1.0F);
  renderer.resize(640.0F, 360.0F);
  const auto bytes = renderer.uniform_buffer().read_back(0, 16);
  std::array<float, 4> block{};
  std::memcpy(block.data(), bytes.data(), 16);
  EXPECT_EQ(block, (std::array<float, 4>{640.0F, 360.0F, 0.0F, 0.0F}));
}

}  // namespace
}  // namespace kelvanor::renderer::ui_renderer_test
