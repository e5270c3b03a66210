#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/water.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::renderer::water_test {
namespace {

using kelvanor::formats::gnd::GndCell;
using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::rsw::RswFile;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::WaterUniforms;
using kelvanor::renderer::WaterVertex;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::read_as;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::pixel_is;
using kelvanor::test_support::Rgba;
using kelvanor::test_support::map_files::GndCellLayout;
using kelvanor::test_support::map_files::GndLayout;
using kelvanor::test_support::map_files::GndSurfaceLayout;
namespace water = kelvanor::renderer::water;
namespace gpu = kelvanor::renderer::gpu;

constexpr float kOpacity = 144.0F / 255.0F;

RswFile water_settings(std::int32_t type) {
  RswFile rsw;
  rsw.water_level = 0.0F;
  rsw.water_type = type;
  return rsw;
}

TEST(WaterParams, SettingsDefaultsAndDerivedValues) {
  struct Case {
    const char* what;
    RswFile rsw;
    float time;
    std::uint32_t frame;
    float offset;
  };
  auto speed0 = water_settings(0);
  speed0.water_animation_speed = 0;
  auto fast = water_settings(0);
  fast.wave_speed = 400.0F;
  auto forty = water_settings(0);
  forty.wave_speed = 40.0F;
  const Case cases[] = {
      // 120 ticks / 3 = frame 40 → 8; 2 × 120 = 240° → -120°.
      {"defaults at one second", water_settings(0), 1.0F, 8, -120.0F},
      {"animation speed 0 stays on frame 0", speed0, 1.0F, 0, -120.0F},
      // 400 is kept as 40: 40 × 120 × 0.01 = 48°.
      {"wave speed 400", fast, 0.01F, 0, 48.0F},
      {"wave speed 40", forty, 0.01F, 0, 48.0F},
      // 0.5 s: 60 ticks / 3 = frame 20.
      {"half a second", water_settings(0), 0.5F, 20, 120.0F},
  };
  for (const auto& c : cases) {
    const auto p = water::params_from_settings(c.rsw, 10.0F);
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(water::texture_frame(c.time, p->animation_speed), c.frame) << c.what;
    EXPECT_NEAR(water::uniforms_at(*p, c.time).wave_offset, c.offset, 1e-2) << c.what;
  }

  const auto p = water::params_from_settings(water_settings(0), 10.0F);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wave_height, 1.0F);
  EXPECT_EQ(p->wave_speed, 2.0F);
  EXPECT_EQ(p->animation_speed, 3.0F);
  EXPECT_FLOAT_EQ(p->wave_pitch_per_unit, 5.0F);  // 50 / zoom 10
  EXPECT_EQ(water::uniforms_at(*p, 1.0F),
            (WaterUniforms{1.0F, 5.0F, -120.0F, kOpacity, 0.0F, 0.0F, 0.0F, 0.0F}));

  // Lava is opaque and tinted by the ambient light.
  const auto lava = water::params_from_settings(water_settings(4), 10.0F);
  ASSERT_TRUE(lava);
  EXPECT_EQ(lava->opacity, 1.0F);
  EXPECT_EQ(lava->ambient_tint, 1.0F);

  EXPECT_FALSE(water::params_from_settings(water_settings(-1), 10.0F));
  EXPECT_FALSE(water::params_from_settings(RswFile{}, 10.0F));
}

TEST(WaterParams, TextureFrameEdges) {
  EXPECT_EQ(water::texture_frame(0.0F, 3.0F), 0U);
  EXPECT_EQ(water::texture_frame(-1.0F / 120.0F, 3.0F), 31U);  // e = 95 → 31
  EXPECT_EQ(water::texture_frame(1.0F, -2.0F), 0U);
  EXPECT_EQ(water::texture_frame(std::numeric_limits<float>::quiet_NaN(), 3.0F), 31U);
}

TEST(WaterTextureNames, NamesAndFallbacks) {
  const std::string prefix = "data/texture/워터/water";
  EXPECT_EQ(water::water_texture_name(0, 3), prefix + "003.jpg");
  EXPECT_EQ(water::water_texture_name(12, 31), prefix + "1231.jpg");
  EXPECT_EQ(water::water_texture_name(1, 0), prefix + "100.jpg");

  EXPECT_TRUE(water::water_texture_candidates(-1).empty());
  const auto own = water::water_texture_candidates(3);
  ASSERT_EQ(own.size(), 32U);
  EXPECT_EQ(own[31], prefix + "331.jpg");
  const auto seven = water::water_texture_candidates(7);
  ASSERT_EQ(seven.size(), 64U);
  EXPECT_EQ(seven[0], prefix + "700.jpg");
  EXPECT_EQ(seven[1], prefix + "100.jpg");
  EXPECT_EQ(seven[63], prefix + "131.jpg");
}

// A ground of `width` × 1 cells of size 10 whose cells have the given
// corner heights and a top surface.
GndFile strip(std::vector<std::array<float, 4>> heights) {
  GndFile gnd;
  gnd.width = static_cast<std::int32_t>(heights.size());
  gnd.height = 1;
  gnd.zoom = 10.0F;
  for (const auto& h : heights) gnd.cubes.push_back(GndCell{h, 0, -1, -1});
  return gnd;
}

TEST(WaterMesh, QuadsOnlyWhereTheCrestReaches) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Level 0, wave height 1: the crest reaches y = -1.
  auto gnd = strip({
      {-2, -2, -2, -2},  // wholly above the crest: no quad
      {-2, -1, -2, -2},  // one corner at the crest: a quad
      {5, 5, 5, 5},      // no top surface below
      {-3, nan, 4, -2},  // the NaN corner is ignored for the floor
  });
  gnd.cubes[2].top_surface_id = -1;
  const auto mesh = water::build_water_mesh(gnd, 0.0F, 1.0F);
  ASSERT_EQ(mesh.vertices.size(), 8U);
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));

  const WaterVertex& v3 = mesh.vertices[3];  // cell 1, corner (x + 1, y + 1)
  EXPECT_EQ(v3.position, (std::array<float, 3>{20, 0, 10}));
  EXPECT_EQ(v3.tex_coord, (std::array<float, 2>{0.5F, 0.25F}));
  EXPECT_EQ(v3.floor_y, -1.0F);
  EXPECT_EQ(v3.phase_pos, 20.0F);            // (1 + 0 + 1) × 10
  const WaterVertex& v4 = mesh.vertices[4];  // cell 3, corner (x, y)
  EXPECT_EQ(v4.position, (std::array<float, 3>{30, 0, 0}));
  EXPECT_EQ(v4.floor_y, 4.0F);
  EXPECT_EQ(v4.phase_pos, 40.0F);

  // A cube list shorter than the grid builds nothing.
  gnd.cubes.pop_back();
  EXPECT_TRUE(water::build_water_mesh(gnd, 0.0F, 1.0F).vertices.empty());
}

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr std::array<std::uint8_t, 4> kGroundColor{200, 100, 50, 255};
constexpr std::array<std::uint8_t, 4> kWaterColor{0, 0, 255, 255};

// The flat 4 × 4 ground of cell size 10 at y = 0 with one texture.
GndFile flat_ground() {
  return kelvanor::renderer::testing::parse_test_gnd(
      kelvanor::renderer::testing::plain_test_ground());
}

// A world with the sun straight down, white light and the given water.
RswFile world(std::optional<std::int32_t> water_type) {
  RswFile rsw;
  rsw.light_longitude = 0;
  rsw.light_latitude = 0;
  rsw.diffuse_color = {1, 1, 1};
  rsw.ambient_color = {0.3F, 0.3F, 0.3F};
  if (water_type) {
    // A calm sheet one unit above the ground.
    rsw.water_level = -1.0F;
    rsw.water_type = *water_type;
    rsw.wave_height = 0.0F;
  }
  return rsw;
}

// Every frame of type 1, one colour, under its ".jpg" name (the decoder
// recognises the content).
kelvanor::renderer::testing::Files water_files() {
  kelvanor::renderer::testing::Files files{
      {"data/texture/ground.bmp", encode(solid_image(32, 32, kGroundColor), Encoding::Bmp, 3)}};
  for (std::uint32_t k = 0; k < water::kFrameCount; ++k) {
    files.emplace_back(water::water_texture_name(1, k),
                       encode(solid_image(8, 8, kWaterColor), Encoding::Png));
  }
  return files;
}

class WaterRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(archive.ok());
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kWidth, kHeight);
  TestArchive archive{water_files()};
};

TEST_F(WaterRendererTest, MissingOwnTexturesFallBackAndTheSheetBlendsOverTheGround) {
  ASSERT_TRUE(renderer->load_map(flat_ground(), world(7), *archive, {}));
  const auto& water_renderer = renderer->water();
  ASSERT_TRUE(water_renderer);
  for (std::uint32_t k = 0; k < water::kFrameCount; ++k) {
    EXPECT_EQ(water_renderer->texture_names()[k], water::water_texture_name(1, k));
  }
  EXPECT_EQ(water_renderer->index_count(), 16U * 6U);
  EXPECT_EQ(read_as<WaterUniforms>(*water_renderer->uniform_buffer()).opacity, kOpacity);

  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                        kWidth, kHeight, renderer->clear_color(), {});
  const auto pixels = renderer->device().read_pixels();
  const auto p = renderer->camera().world_to_screen(25, -1, 25, kWidth, kHeight);
  ASSERT_TRUE(p);
  // water × 144/255 + ground × 111/255.
  const auto blend = [](std::uint8_t w, std::uint8_t g) {
    return static_cast<std::uint8_t>(std::lround((w * 144.0 + g * 111.0) / 255.0));
  };
  const Rgba expected{blend(kWaterColor[0], kGroundColor[0]),
                      blend(kWaterColor[1], kGroundColor[1]),
                      blend(kWaterColor[2], kGroundColor[2]), 255};
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, static_cast<int>(p->x), static_cast<int>(p->y),
                       expected, 1));
}

TEST_F(WaterRendererTest, NoWaterWithoutSettingsOrReachableCells) {
  ASSERT_TRUE(renderer->load_map(flat_ground(), world(1), *archive, {}));
  EXPECT_TRUE(renderer->water());
  ASSERT_TRUE(renderer->load_map(flat_ground(), world(std::nullopt), *archive, {}));
  EXPECT_FALSE(renderer->water());
  auto high = world(1);
  high.water_level = 5.0F;  // the sheet lies below the whole ground
  high.wave_height = 1.0F;
  ASSERT_TRUE(renderer->load_map(flat_ground(), high, *archive, {}));
  EXPECT_FALSE(renderer->water());
}

}  // namespace
}  // namespace kelvanor::renderer::water_test
