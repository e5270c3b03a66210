#include <kelvanor/renderer/gr2_model.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvanor::renderer::gr2_model_test {
namespace {

using kelvanor::renderer::Gr2ModelAsset;
using kelvanor::renderer::Gr2ModelDraw;
using kelvanor::renderer::LightUniforms;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::translation;
using kelvanor::renderer::gr2_model::Gr2Geometry;
using kelvanor::renderer::gr2_model::Gr2ModelVertex;
using kelvanor::renderer::gr2_model::Gr2TextureData;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::read_as;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;
namespace gr2_model = kelvanor::renderer::gr2_model;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

Gr2TextureData solid(Rgba c) { return {{c.r, c.g, c.b, c.a}, 1, 1}; }

// Two flat squares of half-size 8 about the origin: the first bound to bone
// 0 and drawn with texture 0, the second bound to bone 1 with texture 1.
Gr2Geometry two_bone_squares() {
  Gr2Geometry g;
  for (std::uint8_t bone = 0; bone < 2; ++bone) {
    for (const auto& [x, z] :
         {std::pair{-8.0F, -8.0F}, {8.0F, -8.0F}, {-8.0F, 8.0F}, {8.0F, 8.0F}}) {
      Gr2ModelVertex v{{x, 0, z}, {0, -1, 0}, {0.5F, 0.5F}, {bone, 0, 0, 0}, {255, 0, 0, 0}};
      g.vertices.push_back(v);
    }
    const std::uint32_t b = 4U * bone;
    g.indices.insert(g.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    g.batches.push_back({bone, 6U * bone, 6});
  }
  g.bone_count = 2;
  g.bounds_size = {16, 0, 16};
  return g;
}

class Gr2ModelFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    auto& camera = renderer->camera();
    camera.target = camera.goal_target = {0, 0, 0};
    camera.distance = camera.goal_distance = 400.0F;
    // Ambient light alone: texels come out as they are.
    LightUniforms light;
    light.diffuse_color[0] = light.diffuse_color[1] = light.diffuse_color[2] = 0.0F;
    light.ambient_color[0] = light.ambient_color[1] = light.ambient_color[2] = 1.0F;
    renderer->global_uniforms().update_light(light);
  }

  std::shared_ptr<Gr2ModelAsset> asset(std::vector<Gr2TextureData> pictures,
                                       std::optional<std::size_t> emblem = std::nullopt) {
    return Gr2ModelAsset::from_parts(renderer->device(), renderer->texture_cache(),
                                     two_bone_squares(), pictures, emblem);
  }
  Gr2ModelDraw& spawn(std::uint32_t id, std::shared_ptr<Gr2ModelAsset> a) {
    auto [it, inserted] = renderer->skinned_instances().insert_or_assign(
        id, Gr2ModelDraw(renderer->device(), renderer->skinned_pipeline(), std::move(a)));
    return it->second;
  }
  std::vector<std::uint8_t> frame() {
    const auto& config = renderer->device().config();
    renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                          config.width, config.height, renderer->clear_color(), {});
    return renderer->device().read_pixels();
  }
  Rgba at(const std::vector<std::uint8_t>& pixels, float x, float z) {
    const auto p = renderer->camera().world_to_screen(x, 0, z, kWidth, kHeight);
    EXPECT_TRUE(p);
    if (!p) return {};
    return pixel_at(pixels, kWidth, static_cast<int>(p->x), static_cast<int>(p->y));
  }
  Rgba clear() const {
    const auto& c = renderer->clear_color();
    const auto byte = [](double v) { return static_cast<std::uint8_t>(v * 255.0 + 0.5); };
    return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kWidth, kHeight);
};

constexpr Rgba kSkin{200, 100, 50, 255};
constexpr Rgba kCape{50, 100, 200, 255};
constexpr Rgba kEmblem{20, 220, 20, 255};

TEST_F(Gr2ModelFrameTest, DrawsWhereItsPaletteMovesIt) {
  auto& draw = spawn(1, asset({solid(kSkin), solid(kCape)}));
  // Bind pose: both squares at the origin.
  auto pixels = frame();
  EXPECT_FALSE(colors_close(at(pixels, 0, 0), clear()));
  EXPECT_TRUE(colors_close(at(pixels, -30, 0), clear()));

  const std::vector<Mat4> palette = {translation({-30, 0, 0}), translation({30, 0, 0})};
  draw.set_palette(palette);
  draw.set_transform(translation({0, 0, 5}));
  pixels = frame();
  EXPECT_TRUE(colors_close(at(pixels, 0, 5), clear())) << at(pixels, 0, 5);
  EXPECT_TRUE(colors_close(at(pixels, -30, 5), kSkin)) << at(pixels, -30, 5);
  EXPECT_TRUE(colors_close(at(pixels, 30, 5), kCape)) << at(pixels, 30, 5);
}

TEST_F(Gr2ModelFrameTest, EmblemReplacesOnlyItsSlot) {
  const auto emblem = [&] {
    const std::vector<std::uint8_t> green = {kEmblem.r, kEmblem.g, kEmblem.b, kEmblem.a};
    return gr2_model::create_emblem_bind_group(renderer->device(), green, 1, 1,
                                               renderer->texture_cache(), "emblem");
  };
  auto& plain = spawn(1, asset({solid(kSkin), solid(kCape)}));
  EXPECT_FALSE(plain.set_emblem_texture(emblem()));
  renderer->skinned_instances().clear();

  auto& draw = spawn(2, asset({solid(kSkin), solid(kCape)}, 1));
  EXPECT_TRUE(draw.set_emblem_texture(emblem()));
  const std::vector<Mat4> palette = {translation({-30, 0, 0}), translation({30, 0, 0})};
  draw.set_palette(palette);
  const auto pixels = frame();
  EXPECT_TRUE(colors_close(at(pixels, -30, 0), kSkin)) << at(pixels, -30, 0);
  EXPECT_TRUE(colors_close(at(pixels, 30, 0), kEmblem)) << at(pixels, 30, 0);
}

TEST_F(Gr2ModelFrameTest, SoftEdgesBlendAndOnlyTheFaintestAreCut) {
  // Alpha 2/255 is below 0.01 and cut; 128/255 is blended over the clear
  // colour.
  auto& draw = spawn(1, asset({solid({200, 100, 50, 128}), solid({200, 100, 50, 2})}));
  const std::vector<Mat4> palette = {translation({-30, 0, 0}), translation({30, 0, 0})};
  draw.set_palette(palette);
  const auto pixels = frame();
  const Rgba c = clear();
  const auto mix = [](int src, int dst) {
    return static_cast<std::uint8_t>((src * 128 + dst * 127 + 127) / 255);
  };
  const Rgba blended{mix(200, c.r), mix(100, c.g), mix(50, c.b), at(pixels, -30, 0).a};
  EXPECT_TRUE(colors_close(at(pixels, -30, 0), blended, 2)) << at(pixels, -30, 0);
  EXPECT_TRUE(colors_close(at(pixels, 30, 0), c)) << at(pixels, 30, 0);
}

TEST_F(Gr2ModelFrameTest, PaletteWritesStayInsideTheBoneBuffer) {
  EXPECT_FALSE(asset({}));  // no textures, no asset
  auto& draw = spawn(1, asset({solid(kSkin)}));
  EXPECT_EQ(draw.bone_buffer().size(), 2 * sizeof(Mat4));
  EXPECT_EQ(read_as<Mat4>(draw.instance_buffer()), Mat4::identity());
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), sizeof(Mat4)), Mat4::identity());

  const std::vector<Mat4> longer = {translation({1, 0, 0}), translation({2, 0, 0}),
                                    translation({3, 0, 0})};
  draw.set_palette(longer);
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), 0), longer[0]);
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), sizeof(Mat4)), longer[1]);
  const std::vector<Mat4> shorter = {translation({7, 0, 0})};
  draw.set_palette(shorter);
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), 0), shorter[0]);
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), sizeof(Mat4)), longer[1]);
  draw.set_palette({});
  EXPECT_EQ(read_as<Mat4>(draw.bone_buffer(), 0), shorter[0]);
}

TEST_F(Gr2ModelFrameTest, ScreenBoundsOfThePosedInstance) {
  const auto a = asset({solid(kSkin)});
  ASSERT_TRUE(a);
  const auto& camera = renderer->camera();
  const std::vector<Mat4> palette = {translation({-30, 0, 0}), translation({30, 0, 0})};
  const auto rect =
      a->project_screen_bounds(translation({0, 0, 5}), palette, camera, kWidth, kHeight);
  ASSERT_TRUE(rect);
  // The extreme corners: (-38, 0, -3) and (38, 0, 13) in world space.
  float min_x = 1e9F, min_y = 1e9F, max_x = -1e9F, max_y = -1e9F;
  for (const float x : {-38.0F, 38.0F}) {
    for (const float z : {-3.0F, 13.0F}) {
      const auto p = camera.world_to_screen(x, 0, z, kWidth, kHeight);
      ASSERT_TRUE(p);
      min_x = std::min(min_x, p->x);
      max_x = std::max(max_x, p->x);
      min_y = std::min(min_y, p->y);
      max_y = std::max(max_y, p->y);
    }
  }
  EXPECT_NEAR((*rect)[0], min_x, 1e-3);
  EXPECT_NEAR((*rect)[1], min_y, 1e-3);
  EXPECT_NEAR((*rect)[2], max_x, 1e-3);
  EXPECT_NEAR((*rect)[3], max_y, 1e-3);

  // Bones past the palette are left out: with one bone the second square
  // skins to nothing and sits at the instance's origin.
  const auto one =
      a->project_screen_bounds(Mat4::identity(), {palette.data(), 1}, camera, kWidth, kHeight);
  ASSERT_TRUE(one);
  const auto origin = camera.world_to_screen(0, 0, 0, kWidth, kHeight);
  EXPECT_NEAR((*one)[2], origin->x, 1e-3);

  // Nothing projects from behind the eye.
  const auto eye = camera.eye();
  const auto behind = translation({eye.x - 2 * (camera.target.x - eye.x), eye.y - 2 * (0 - eye.y),
                                   eye.z - 2 * (camera.target.z - eye.z)});
  EXPECT_FALSE(a->project_screen_bounds(behind, palette, camera, kWidth, kHeight));
}

}  // namespace
}  // namespace kelvanor::renderer::gr2_model_test
