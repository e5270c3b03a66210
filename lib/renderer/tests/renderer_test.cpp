#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "embedded_fonts.hpp"
#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kelvanor::renderer::renderer_test {
namespace {

using kelvanor::renderer::CameraUniform;
using kelvanor::renderer::DrawRecord;
using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::SpriteBatch;
using kelvanor::renderer::SpriteUniforms;
using kelvanor::renderer::WorldMode;
using kelvanor::renderer::testing::Bytes;
using kelvanor::renderer::testing::keep_video_loaded;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::PassRecorder;
using kelvanor::renderer::testing::read_as;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::frame_is_uniform;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace device = kelvanor::renderer::device;
namespace embedded_fonts = kelvanor::renderer::embedded_fonts;
namespace gpu = kelvanor::renderer::gpu;
namespace ui_core = kelvanor::ui_core;
namespace water = kelvanor::renderer::water;

constexpr Rgba kClearColor{100, 149, 237, 255};

// Draws one frame into the window without presenting it, so that its
// pixels can be read back.
void draw(Renderer& renderer, FrameInputs inputs) {
  const auto& config = renderer.device().config();
  renderer.render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                       config.width, config.height, renderer.clear_color(), std::move(inputs));
}

ui_core::UiDrawCall quad_call() {
  ui_core::UiDrawCall call;
  call.vertices.resize(4);
  call.indices = {0, 1, 2, 2, 1, 3};
  return call;
}

SpriteBatch quad_batch() {
  SpriteBatch batch;
  batch.vertices.resize(4);
  batch.indices = {0, 1, 2, 2, 1, 3};
  return batch;
}

// A sprite particle's record, drawn with the front effects.
DrawRecord particle_record() {
  DrawRecord particle;
  particle.vertices = quad_batch().vertices;
  particle.indices = quad_batch().indices;
  particle.kind = kelvanor::renderer::kBillboardKind;
  return particle;
}

TEST(WaterPhase, WrapsIntoHalfOpenRange) {
  struct Case {
    float time;
    float speed;
    float expected;
  };
  const Case cases[] = {
      {1.0F, 2.0F, -120.0F},                          // 240 wraps below zero
      {0.0F, 2.0F, 0.0F},    {0.75F, 2.0F, 180.0F},   // 180 itself stays
      {0.5F, 2.0F, 120.0F},  {-0.5F, 2.0F, -120.0F},  // 240 from a negative remainder
      {3.0F, 1.0F, 0.0F},                             // whole turns
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(water::wave_phase(c.time, c.speed), c.expected, 1e-3)
        << c.time << " s at " << c.speed;
  }
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    renderer->device().set_pass_observer(&recorder);
  }
  void TearDown() override {
    if (renderer) renderer->device().set_pass_observer(nullptr);
  }
  std::unique_ptr<Renderer> renderer = open_renderer(64, 48);
  PassRecorder recorder;
};

TEST_F(RendererTest, StartValues) {
  EXPECT_EQ(renderer->clear_color(), (std::array<double, 4>{0.392, 0.584, 0.929, 1.0}));
  EXPECT_EQ(renderer->light(), kelvanor::renderer::LightUniforms{});
  EXPECT_FLOAT_EQ(renderer->fog_scale(), 1.0F);
  EXPECT_TRUE(renderer->lightmap_enabled());
  EXPECT_TRUE(renderer->effect_filtering());
  EXPECT_EQ(renderer->world_mode(), WorldMode::Map);
  EXPECT_FALSE(renderer->fog());
  EXPECT_FALSE(renderer->grid_selector());
  EXPECT_FALSE(renderer->screen_distortion().active());
  EXPECT_FLOAT_EQ(renderer->camera().aspect, 64.0F / 48.0F);
  // The white texture is one opaque white texel.
  const auto* white = renderer->white_bind_group().texture();
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(renderer->white_bind_group().label(), "ui_white");
  EXPECT_EQ(white->read_rgba(0), (std::vector<std::uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(renderer->font_atlas_bind_group().label(), "font_atlas");
  // Sprite renderers start with the logical screen.
  EXPECT_FLOAT_EQ(renderer->actor_sprites().uniforms().screen_size[0], 64.0F);
  EXPECT_FLOAT_EQ(renderer->interface_sprites().uniforms().screen_size[1], 48.0F);
  // The start-up atlas: the built-in Latin face at the font size, no Korean.
  EXPECT_GT(renderer->font_atlas().glyph(U'A').size[0], 0.0F);
  EXPECT_FLOAT_EQ(renderer->font_atlas().text_height(), 15.0F);
  EXPECT_FALSE(renderer->font_atlas().contains(U'가'));
}

TEST_F(RendererTest, EmptyFrameRecordsOnlyTheMainPassAndShowsTheClearColour) {
  draw(*renderer, {});
  EXPECT_EQ(recorder.passes, std::vector<std::string>{"main"});
  const auto pixels = renderer->device().read_pixels();
  EXPECT_TRUE(frame_is_uniform(pixels, 64, 48, kClearColor));
}

TEST_F(RendererTest, PassOrderWithEveryList) {
  kelvanor::renderer::SpriteList actors;
  actors.append(quad_batch());
  const auto& silhouettes = actors;
  const std::vector<SpriteBatch> overlay{quad_batch()};
  const std::vector<ui_core::UiDrawCall> calls{quad_call()};
  const std::vector<ui_core::UiDrawCall> top{quad_call()};
  kelvanor::effects::EffectDrawList effects;
  effects.push_behind(kelvanor::effects::SpriteParticle{});
  FrameInputs inputs;
  inputs.actor_sprites = {nullptr, &actors};
  inputs.silhouettes = &silhouettes;
  inputs.overlay_sprite_batches = overlay;
  inputs.interface_calls = calls;
  inputs.top_interface_calls = top;
  inputs.effect_draw_list = &effects;
  inputs.extra_draw_records.push_back(particle_record());
  draw(*renderer, std::move(inputs));
  // No map: no water pass; behind effects that build no record draw no pass.
  EXPECT_EQ(recorder.passes,
            (std::vector<std::string>{"main", "sprite", "sprite_silhouette", "sprite",
                                      "effect_unified", "ui-core", "sprite"}));
}

TEST_F(RendererTest, EachListAloneAddsOnlyItsPass) {
  const std::vector<SpriteBatch> batches{quad_batch()};
  kelvanor::renderer::SpriteList list;
  list.append(quad_batch());
  const std::vector<ui_core::UiDrawCall> calls{quad_call()};
  const std::vector<ui_core::UiDrawCall> empty_call{ui_core::UiDrawCall{}};
  struct Case {
    const char* name;
    void (*fill)(FrameInputs&, const std::vector<SpriteBatch>&,
                 const std::vector<ui_core::UiDrawCall>&, const kelvanor::renderer::SpriteList&);
    std::vector<std::string> passes;
  };
  const Case cases[] = {
      {"actors",
       [](FrameInputs& in, const auto&, const auto&, const auto& l) { in.actor_sprites = {&l}; },
       {"main", "sprite"}},
      // Silhouettes write depth alone: with nothing drawn after them that
      // tests it, they record no pass.
      {"silhouettes",
       [](FrameInputs& in, const auto&, const auto&, const auto& l) { in.silhouettes = &l; },
       {"main"}},
      {"silhouettes under overlay sprites",
       [](FrameInputs& in, const auto& b, const auto&, const auto& l) {
         in.silhouettes = &l;
         in.overlay_sprite_batches = b;
       },
       {"main", "sprite_silhouette", "sprite"}},
      {"silhouettes under front effects",
       [](FrameInputs& in, const auto&, const auto&, const auto& l) {
         in.silhouettes = &l;
         in.extra_draw_records.push_back(particle_record());
       },
       {"main", "sprite_silhouette", "effect_unified"}},
      {"overlay",
       [](FrameInputs& in, const auto& b, const auto&, const auto&) {
         in.overlay_sprite_batches = b;
       },
       {"main", "sprite"}},
      {"interface",
       [](FrameInputs& in, const auto&, const auto& c, const auto&) { in.interface_calls = c; },
       {"main", "ui-core"}},
      {"top interface",
       [](FrameInputs& in, const auto&, const auto& c, const auto&) { in.top_interface_calls = c; },
       {"main", "sprite"}},
      {"interface batches",
       [](FrameInputs& in, const auto& b, const auto&, const auto&) {
         in.interface_sprite_batches = b;
       },
       {"main", "sprite"}},
  };
  for (const auto& c : cases) {
    recorder.passes.clear();
    FrameInputs inputs;
    c.fill(inputs, batches, calls, list);
    draw(*renderer, std::move(inputs));
    EXPECT_EQ(recorder.passes, c.passes) << c.name;
  }
  // Interface calls without a vertex record no pass.
  recorder.passes.clear();
  FrameInputs inputs;
  inputs.interface_calls = empty_call;
  draw(*renderer, std::move(inputs));
  EXPECT_EQ(recorder.passes, std::vector<std::string>{"main"});
}

TEST_F(RendererTest, SilhouettesAreLaidOutOnlyForAFrameThatReadsTheirDepth) {
  const std::vector<SpriteBatch> overlay{quad_batch()};
  for (const bool overlaid : {false, true}) {
    recorder.passes.clear();
    kelvanor::renderer::SpriteList silhouettes;
    int completions = 0;
    FrameInputs inputs;
    inputs.silhouettes = &silhouettes;
    inputs.complete_silhouettes = [&] {
      ++completions;
      silhouettes.append(quad_batch());
    };
    if (overlaid) inputs.overlay_sprite_batches = overlay;
    draw(*renderer, std::move(inputs));
    EXPECT_EQ(completions, overlaid ? 1 : 0);
    // Laid out when asked for, the silhouettes are drawn in the same frame.
    EXPECT_EQ(recorder.passes,
              overlaid ? (std::vector<std::string>{"main", "sprite_silhouette", "sprite"})
                       : std::vector<std::string>{"main"});
  }
}

TEST_F(RendererTest, WorldModesWithoutMapRenderersClearOnly) {
  for (const auto mode : {WorldMode::Nothing, WorldMode::GroundProxy, WorldMode::Map}) {
    renderer->set_world_mode(mode);
    recorder.passes.clear();
    draw(*renderer, {});
    EXPECT_EQ(recorder.passes, std::vector<std::string>{"main"});
    const auto pixels = renderer->device().read_pixels();
    EXPECT_TRUE(frame_is_uniform(pixels, 64, 48, kClearColor)) << static_cast<int>(mode);
  }
}

TEST_F(RendererTest, ZeroSizedFrameDrawsNothing) {
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(), 0,
                        48, renderer->clear_color(), {});
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(), 64,
                        0, renderer->clear_color(), {});
  EXPECT_TRUE(recorder.passes.empty());
  // A resize to zero keeps the surface, the camera and the sprite screens.
  renderer->resize(0, 0);
  EXPECT_EQ(renderer->device().config().width, 64u);
  EXPECT_FLOAT_EQ(renderer->camera().aspect, 64.0F / 48.0F);
  EXPECT_FLOAT_EQ(renderer->actor_sprites().uniforms().screen_size[0], 64.0F);
  renderer->render({});
  EXPECT_EQ(recorder.passes, std::vector<std::string>{"main"});
}

TEST_F(RendererTest, FrameWritesCameraAndScreenSizes) {
  // A frame of another size than the surface: the aspect and every logical
  // screen follow the frame.
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(), 100,
                        50, renderer->clear_color(), {});
  EXPECT_FLOAT_EQ(renderer->camera().aspect, 2.0F);
  const auto uploaded = read_as<CameraUniform>(renderer->global_uniforms().camera_buffer());
  const auto expected = CameraUniform::from_camera(renderer->camera());
  EXPECT_EQ(uploaded.view_proj, expected.view_proj);
  EXPECT_EQ(uploaded.proj, expected.proj);
  EXPECT_EQ(uploaded.eye_pos, expected.eye_pos);
  for (const auto* sprites :
       {&renderer->actor_sprites(), &renderer->overlay_sprites(), &renderer->interface_sprites()}) {
    const auto u = read_as<SpriteUniforms>(sprites->uniform_buffer());
    EXPECT_FLOAT_EQ(u.screen_size[0], 100.0F);
    EXPECT_FLOAT_EQ(u.screen_size[1], 50.0F);
    EXPECT_FLOAT_EQ(u.zoom, 1.0F);
  }
  const auto ui_screen = read_as<std::array<float, 4>>(renderer->ui_renderer().uniform_buffer());
  EXPECT_FLOAT_EQ(ui_screen[0], 100.0F);
  EXPECT_FLOAT_EQ(ui_screen[1], 50.0F);
  EXPECT_FLOAT_EQ(ui_screen[2], 0.0F);
}

TEST(RendererScale, LogicalScreenIsPhysicalOverInterfaceScale) {
  auto renderer = open_renderer(64, 48, 2.0F);
  ASSERT_TRUE(renderer);
  EXPECT_FLOAT_EQ(renderer->actor_sprites().uniforms().screen_size[0], 32.0F);
  renderer->resize(80, 40);
  EXPECT_FLOAT_EQ(renderer->camera().aspect, 2.0F);
  EXPECT_FLOAT_EQ(renderer->overlay_sprites().uniforms().screen_size[0], 40.0F);
  EXPECT_FLOAT_EQ(renderer->overlay_sprites().uniforms().screen_size[1], 20.0F);
  // The interface sprites wait for the next frame.
  EXPECT_FLOAT_EQ(renderer->interface_sprites().uniforms().screen_size[0], 32.0F);
}

// ---- the interface font and the interface pass

// The "font_atlas" bind group holds the current atlas's picture.
void expect_uploaded(const Renderer& renderer) {
  const auto& group = renderer.font_atlas_bind_group();
  EXPECT_EQ(group.label(), "font_atlas");
  const auto* texture = group.texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_GE(texture->width(), 64U);
  EXPECT_EQ(texture->width() & (texture->width() - 1), 0U);
  EXPECT_EQ(texture->format(), gpu::TextureFormat::R8Unorm);
  // The picture is given up once it is on the GPU; the glyphs stay.
  EXPECT_TRUE(renderer.font_atlas().picture().texels.empty());
  EXPECT_TRUE(renderer.font_atlas().contains(U'A'));
}

TEST(RendererFont, ArchiveFontReplacesTheStartUpAtlas) {
  auto renderer = open_renderer(96, 64, 1.0F);
  ASSERT_TRUE(renderer);
  EXPECT_FALSE(renderer->font_atlas().contains(U'가'));
  const TestArchive archive(
      {{"data/Font/NanumBarunGothic.ttf",
        Bytes(embedded_fonts::regular().begin(), embedded_fonts::regular().end())}});
  ASSERT_TRUE(archive.ok());
  renderer->try_load_grf_font(*archive);
  EXPECT_TRUE(renderer->font_atlas().contains(U'가'));
  const auto direct = FontAtlas::build_with_extra_chars(embedded_fonts::regular(), 15.0F, 1.0F, {});
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(renderer->font_atlas().glyph(U'A').advance, direct->glyph(U'A').advance);
  expect_uploaded(*renderer);
}

TEST(RendererFont, ScaleChangesRebuildOnlyForANewValidScaleAndKeepKorean) {
  auto renderer = open_renderer(96, 64, 1.0F);
  ASSERT_TRUE(renderer);
  const TestArchive archive({{"data/other.txt", Bytes{'x'}}});
  ASSERT_TRUE(archive.ok());
  renderer->try_load_grf_font(*archive);  // the built-in Korean face
  const auto* before = renderer->font_atlas_bind_group().texture();
  for (const float ignored : {0.0F, -1.0F, 1.0F, 1.0F + 1e-8F, std::nanf("")}) {
    renderer->set_dpi_scale(ignored);
    EXPECT_EQ(renderer->interface_scale(), 1.0F) << ignored;
    EXPECT_EQ(renderer->font_atlas_bind_group().texture(), before);
  }
  renderer->set_dpi_scale(1.25F);
  EXPECT_EQ(renderer->interface_scale(), 1.25F);
  EXPECT_EQ(renderer->font_atlas().scale(), 1.25F);
  EXPECT_GT(renderer->font_atlas().glyph(U'한').size[0], 0.0F);
  expect_uploaded(*renderer);
}

TEST(RendererFont, SetFontAtlasUploadsThePicture) {
  auto renderer = open_renderer(96, 64, 1.0F);
  ASSERT_TRUE(renderer);
  renderer->set_font_atlas(FontAtlas::from_embedded(40.0F, 1.0F));
  EXPECT_EQ(renderer->font_atlas().text_height(), 40.0F);
  expect_uploaded(*renderer);
  // The rows that hold glyphs are the picture's (a build gives the same
  // picture every time).
  const auto same = FontAtlas::from_embedded(40.0F, 1.0F);
  const auto& picture = same.picture();
  ASSERT_GT(picture.used_rows, 0U);
  const auto texels = renderer->font_atlas_bind_group().texture()->read_r8();
  ASSERT_EQ(texels.size(), picture.texels.size());
  const auto rows = std::size_t{picture.used_rows} * picture.side;
  EXPECT_TRUE(std::equal(texels.begin(), texels.begin() + static_cast<std::ptrdiff_t>(rows),
                         picture.texels.begin()));
}

TEST(RendererInterface, FrameDrawsTheInterfaceCallsOverTheWorld) {
  auto renderer = open_renderer(96, 64, 2.0F);
  ASSERT_TRUE(renderer);
  renderer->set_world_mode(kelvanor::renderer::WorldMode::Nothing);
  const std::vector<ui_core::UiDrawCall> calls{
      ui_core::draw::to_draw_call(ui_core::draw::flat_quad(10, 5, 20, 10, {1.0F, 1.0F, 1.0F, 1.0F}),
                                  ui_core::texture_ref::White{})};
  FrameInputs inputs;
  inputs.interface_calls = calls;
  const auto& config = renderer->device().config();
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                        config.width, config.height, renderer->clear_color(), std::move(inputs));
  const auto frame = renderer->device().read_pixels();
  const Rgba white{255, 255, 255, 255};
  // Logical (10, 5) to (30, 15) at interface scale 2.
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 20, 10), white));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 59, 29), white));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 19, 10), kClearColor));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 60, 29), kClearColor));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 20, 30), kClearColor));
}

}  // namespace
}  // namespace kelvanor::renderer::renderer_test
