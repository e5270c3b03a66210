#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/map_writers.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelvanor::renderer::model_test {
namespace {

using kelvanor::formats::rsm::RsmFile;
using kelvanor::renderer::LightUniforms;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::flat_triangle_model;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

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

  std::unique_ptr<Renderer> renderer = open_renderer(kWidth, kHeight);
  TestArchive archive{{
      {"data\\texture\\opaque.bmp", kelvanor::renderer::testing::encode(
                                        solid_image(4, 4, {200, 100, 50, 255}), Encoding::Bmp, 3)},
      {"data\\texture\\faint.png",
       kelvanor::renderer::testing::encode(solid_image(4, 4, {200, 100, 50, 200}), Encoding::Png)},
  }};
};

TEST_F(ModelFrameTest, TexelLitAsTheShaderComputes) {
  place(7, flat_triangle_model("opaque.bmp"));
  ASSERT_TRUE(renderer->has_skill_unit_model(7));
  const auto frame = draw_frame(*renderer);
  // (0.4 × 1 + 0.2) × lit scale 0.5 = 0.3 of the texel colour.
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), {60, 30, 15, 255}))
      << pixel_at(frame, kWidth, kWidth / 2, kHeight / 2);
}

TEST_F(ModelFrameTest, AFaceWithIndicesOutsideItsNodeCostsOnlyThatFace) {
  // Before the good face: one naming a vertex the node lacks, and one
  // naming texture coordinates and a texture the file lacks (kept, with
  // the empty texture name, which the cache holds no texture for).
  RsmFile model = flat_triangle_model("opaque.bmp");
  auto& node = model.nodes[0];
  const auto good = node.faces[0];
  node.faces.insert(node.faces.begin(),
                    {kelvanor::formats::rsm::RsmFace{{0, 1, 7}, {0, 0, 0}, 0, 0, 0, 0, {}},
                     kelvanor::formats::rsm::RsmFace{{0, 1, 2}, {9, 9, 9}, 1, 0, 0, 0, {}}});
  node.texture_ids.push_back(3);
  node.faces.push_back(good);
  place(7, model);
  ASSERT_TRUE(renderer->has_skill_unit_model(7));
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), {60, 30, 15, 255}))
      << pixel_at(frame, kWidth, kWidth / 2, kHeight / 2);
}

TEST_F(ModelFrameTest, UnlitModelIgnoresTheSun) {
  RsmFile model = flat_triangle_model("opaque.bmp");
  model.shade_type = 0;
  place(1, model);
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), {200, 100, 50, 255}))
      << pixel_at(frame, kWidth, kWidth / 2, kHeight / 2);
}

TEST_F(ModelFrameTest, FaintTexelsAndMissingTexturesDrawNothing) {
  place(1, flat_triangle_model("faint.png"));    // alpha 200/255 is below the cut
  place(2, flat_triangle_model("missing.bmp"));  // never loaded: the batch is skipped
  ASSERT_TRUE(renderer->has_skill_unit_model(1));
  ASSERT_TRUE(renderer->has_skill_unit_model(2));
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(
      colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), clear_pixel(*renderer)));
}

TEST_F(ModelFrameTest, SkillUnitModelsByKey) {
  place(1, flat_triangle_model("opaque.bmp"));
  place(2, flat_triangle_model("opaque.bmp"));
  place(3, flat_triangle_model("opaque.bmp"));
  // A model that cannot be built is not stored and leaves the old one.
  place(3, RsmFile{});
  EXPECT_TRUE(renderer->has_skill_unit_model(3));
  // A model whose only face names a vertex it lacks draws nothing.
  RsmFile broken = flat_triangle_model("opaque.bmp");
  broken.nodes[0].faces[0].vertex_ids[1] = 3;
  place(4, broken);
  EXPECT_FALSE(renderer->has_skill_unit_model(4));

  renderer->remove_skill_unit_model(2);
  renderer->remove_skill_unit_model(99);
  EXPECT_FALSE(renderer->has_skill_unit_model(2));
  renderer->retain_skill_unit_models([](std::uint32_t key) { return key == 3 || key == 5; });
  EXPECT_FALSE(renderer->has_skill_unit_model(1));
  EXPECT_TRUE(renderer->has_skill_unit_model(3));
  renderer->retain_skill_unit_models([](std::uint32_t) { return false; });
  EXPECT_FALSE(renderer->has_skill_unit_model(3));
  const auto frame = draw_frame(*renderer);
  EXPECT_TRUE(
      colors_close(pixel_at(frame, kWidth, kWidth / 2, kHeight / 2), clear_pixel(*renderer)));
}

// A map: a flat 4 × 4 ground of cell size 10 whose cell (1, 1) is a
// plateau 30 units up, and one model object, a triangle 30 units wide lying
// 1 unit above the ground over most of the map, lit by a sun straight down.
TEST(ModelMap, StaticModelOnTheGroundBehindARaisedCell) {
  namespace map_files = kelvanor::test_support::map_files;
  constexpr int kMapWidth = 128;
  constexpr int kMapHeight = 96;
  auto g = kelvanor::renderer::testing::plain_test_ground();
  g.cells[1 * 4 + 1].heights = {-30, -30, -30, -30};

  map_files::RswLayout w;
  w.fourth = "map.src";
  w.water_level = 0;
  w.waves = map_files::RswLayout::Waves{-1, 0, 0, 0};
  w.water_animation = 3;
  w.light = map_files::RswLayout::Light{0, 0, {1, 1, 1}, {0.3F, 0.3F, 0.3F}};
  w.opacity = 1;
  w.ground = std::array<std::int32_t, 4>{0, 0, 0, 0};
  map_files::RswModelLayout placed;
  placed.details = map_files::RswModelLayout::Details{"tri", 0, 1.0F, 0};
  placed.file_name = "tri.rsm";
  placed.position = {0, -1, 0};  // the ground's middle, 1 unit up
  placed.scale = {15, 15, 15};
  w.objects = {placed};

  const TestArchive archive({
      {"data/texture/ground.bmp", kelvanor::renderer::testing::encode(
                                      solid_image(8, 8, {200, 100, 50, 255}), Encoding::Bmp, 3)},
      {"data/texture/model.bmp", kelvanor::renderer::testing::encode(
                                     solid_image(8, 8, {60, 200, 120, 255}), Encoding::Bmp, 3)},
      {"data\\model\\tri.rsm", kelvanor::test_support::write_rsm(kelvanor::test_support::kRsmV15,
                                                                 flat_triangle_model("model.bmp"))},
  });
  ASSERT_TRUE(archive.ok());
  auto gnd = kelvanor::formats::gnd::GndFile::parse(map_files::write_gnd(g));
  auto rsw = kelvanor::formats::rsw::RswFile::parse(map_files::write_rsw(w).bytes);
  ASSERT_TRUE(gnd && rsw);
  auto renderer = open_renderer(kMapWidth, kMapHeight);
  ASSERT_TRUE(renderer);
  ASSERT_TRUE(renderer->load_map(*gnd, *rsw, *archive, {}));
  ASSERT_TRUE(renderer->static_models());
  EXPECT_EQ(renderer->static_models()->vertex_count(), 3U);

  const auto& config = renderer->device().config();
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                        config.width, config.height, renderer->clear_color(), {});
  const auto frame = renderer->device().read_pixels();
  const auto pixel_of = [&](float x, float y, float z) {
    const auto p = renderer->camera().world_to_screen(x, y, z, kMapWidth, kMapHeight);
    EXPECT_TRUE(p.has_value());
    return p ? std::pair{static_cast<int>(p->x), static_cast<int>(p->y)} : std::pair{0, 0};
  };
  // The triangle spans x and z from 5 to 35 (its long side on x + z = 40).
  // Sun straight down: diffuse 1 + ambient 0.3 clamps to 1, times the
  // corner's light factor 0.5.
  const auto [mx, my] = pixel_of(30, -1, 7);
  EXPECT_TRUE(
      kelvanor::test_support::pixel_is(frame, kMapWidth, kMapHeight, mx, my, {30, 100, 60, 255}));
  // The plateau hides the model lying under it.
  const auto [px, py] = pixel_of(15, -30, 15);
  EXPECT_TRUE(
      kelvanor::test_support::pixel_is(frame, kMapWidth, kMapHeight, px, py, {200, 100, 50, 255}));
}

}  // namespace
}  // namespace kelvanor::renderer::model_test
