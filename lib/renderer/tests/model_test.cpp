#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::TexVertex;
using kelvanor::renderer::LightUniforms;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::keep_video_loaded;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace device = kelvanor::renderer::device;
namespace gpu = kelvanor::renderer::gpu;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

std::unique_ptr<Renderer> open_model_renderer() {
  keep_video_loaded();
  auto window = device::create_window({"kelvanor test", kWidth, kHeight, true, true});
  if (!window) {
    ADD_FAILURE() << window.error().message;
    return nullptr;
  }
  auto renderer = Renderer::create(*window, 15.0F, 1.0F);
  if (!renderer) {
    ADD_FAILURE() << renderer.error().message;
    return nullptr;
  }
  return std::move(*renderer);
}

std::vector<std::uint8_t> draw_frame(Renderer& renderer) {
  const auto& config = renderer.device().config();
  renderer.render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                       config.width, config.height, renderer.clear_color(), {});
  return renderer.device().read_pixels();
}

Rgba clear_pixel(const Renderer& renderer) {
  const auto& c = renderer.clear_color();
  const auto byte = [](double v) { return static_cast<std::uint8_t>(v * 255.0 + 0.5); };
  return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

// One flat triangle facing up, every corner lit at half (colour word not 0).
RsmFile triangle(const std::string& texture) {
  RsmFile f;
  f.version_major = 1;
  f.version_minor = 5;
  f.shade_type = 1;
  f.alpha = 255;
  f.textures = {texture};
  f.root_node_names = {"tri"};
  RsmNode n;
  n.name = "tri";
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.texture_ids = {0};
  n.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
  n.texture_vertices = {TexVertex{0xFFFFFFFFU, 0.5F, 0.5F}};
  n.faces = {RsmFace{{0, 1, 2}, {0, 0, 0}, 0, 0, 0, 0, {}}};
  f.nodes = {n};
  return f;
}

class ModelFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(archive.ok());
    auto& camera = renderer->camera();
    camera.target = camera.goal_target = {0, 0, 0};
    // Sun straight down onto the triangle's upper side.
    LightUniforms light;
    light.diffuse_color[0] = light.diffuse_color[1] = light.diffuse_color[2] = 0.4F;
    light.ambient_color[0] = light.ambient_color[1] = light.ambient_color[2] = 0.2F;
    renderer->global_uniforms().update_light(light);
  }
  // Scaled to 400 world units with its centre at (50, 0, 50): the camera's
  // target (0, 0, 0) lies well inside.
  void place(std::uint32_t key, const RsmFile& model) {
    renderer->add_skill_unit_model(key, model, *archive, {50, 0, 50}, 200.0F);
  }

  std::unique_ptr<Renderer> renderer = open_model_renderer();
  TestArchive archive{{
      {"data\\texture\\opaque.bmp", kelvanor::renderer::testing::encode(
                                        solid_image(4, 4, {200, 100, 50, 255}), Encoding::Bmp, 3)},
      {"data\\texture\\faint.png",
       kelvanor::renderer::testing::encode(solid_image(4, 4, {200, 100, 50, 200}), Encoding::Png)},
  }};
};

TEST_F(ModelFrameTest, TexelLitAsTheShaderComputes) {
  place(7, triangle("opaque.bmp"));
  ASSERT_TRUE(renderer->has_skill_unit_model(7));
  const auto frame = draw_frame(*renderer);
  // (0.4 × 1 + 0.2) × lit scale 0.5 = 0.3 of the texel colour.
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), {60, 30, 15, 255}))
      << pixel_at(frame, kWidth, kWidth / 2, kHeight / 2);
}

TEST_F(ModelFrameTest, UnlitModelIgnoresTheSun) {
  RsmFile model = triangle("opaque.bmp");
  model.shade_type = 0;
  place(1, model);
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), {200, 100, 50, 255}))
      << pixel_at(frame, kWidth, kWidth / 2, kHeight / 2);
}

TEST_F(ModelFrameTest, FaintTexelsAndMissingTexturesDrawNothing) {
  place(1, triangle("faint.png"));    // alpha 200/255 is below the cut
  place(2, triangle("missing.bmp"));  // never loaded: the batch is skipped
  ASSERT_TRUE(renderer->has_skill_unit_model(1));
  ASSERT_TRUE(renderer->has_skill_unit_model(2));
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(
      colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), clear_pixel(*renderer)));
}

TEST_F(ModelFrameTest, SkillUnitModelsByKey) {
  place(1, triangle("opaque.bmp"));
  place(2, triangle("opaque.bmp"));
  place(3, triangle("opaque.bmp"));
  // A model that cannot be built is not stored and leaves the old one.
  place(3, RsmFile{});
  EXPECT_TRUE(renderer->has_skill_unit_model(3));
  RsmFile broken = triangle("opaque.bmp");
  broken.nodes[0].faces[0].vertex_ids[1] = 3;
  place(4, broken);
  EXPECT_FALSE(renderer->has_skill_unit_model(4));

  renderer->remove_skill_unit_model(2);
  renderer->remove_skill_unit_model(99);
  EXPECT_FALSE(renderer->has_skill_unit_model(2));
  renderer->retain_skill_unit_models({3, 5});
  EXPECT_FALSE(renderer->has_skill_unit_model(1));
  EXPECT_TRUE(renderer->has_skill_unit_model(3));
  renderer->retain_skill_unit_models({});
  EXPECT_FALSE(renderer->has_skill_unit_model(3));
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(
      colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), clear_pixel(*renderer)));
}

}  // namespace
