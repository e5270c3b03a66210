#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "embedded_fonts.hpp"
#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kelvanor::renderer::FontAtlas;
using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::testing::Bytes;
using kelvanor::renderer::testing::keep_video_loaded;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::LogCapture;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace device = kelvanor::renderer::device;
namespace embedded_fonts = kelvanor::renderer::embedded_fonts;
namespace gpu = kelvanor::renderer::gpu;
namespace ui_core = kelvanor::ui_core;

std::unique_ptr<Renderer> open_renderer(int width, int height, float scale) {
  keep_video_loaded();
  auto window = device::create_window({"kelvanor test", width, height, true, true});
  if (!window) {
    ADD_FAILURE() << window.error().message;
    return nullptr;
  }
  auto renderer = Renderer::create(*window, 15.0F, scale);
  if (!renderer) {
    ADD_FAILURE() << renderer.error().message;
    return nullptr;
  }
  return std::move(*renderer);
}

// The "font_atlas" bind group holds the current atlas's picture.
void expect_uploaded(const Renderer& renderer) {
  const auto& group = renderer.font_atlas_bind_group();
  EXPECT_EQ(group.label(), "font_atlas");
  const auto* texture = group.texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), renderer.font_atlas().image().width);
  EXPECT_EQ(texture->format(), gpu::TextureFormat::Rgba8Unorm);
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
  const auto direct = FontAtlas::build(embedded_fonts::regular(), 15.0F, 1.0F);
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
  const auto pixels = renderer->font_atlas_bind_group().texture()->read_rgba(0);
  EXPECT_EQ(pixels, renderer->font_atlas().image().pixels);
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
  const Rgba clear{100, 149, 237, 255};
  const Rgba white{255, 255, 255, 255};
  // Logical (10, 5) to (30, 15) at interface scale 2.
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 20, 10), white));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 59, 29), white));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 19, 10), clear));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 60, 29), clear));
  EXPECT_TRUE(colors_close(pixel_at(frame, 96, 20, 30), clear));
}

}  // namespace
