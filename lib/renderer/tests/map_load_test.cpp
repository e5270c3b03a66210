#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kelvanor::renderer::map_load_test {
namespace {

using kelvanor::formats::FogEntry;
using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::rsw::RswFile;
using kelvanor::renderer::FogUniforms;
using kelvanor::renderer::LightUniforms;
using kelvanor::renderer::PointLightGpu;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::SpriteUniforms;
using kelvanor::renderer::WorldMode;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::Files;
using kelvanor::renderer::testing::lit_world;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::parse_test_gnd;
using kelvanor::renderer::testing::parse_test_rsw;
using kelvanor::renderer::testing::read_as;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::LogCapture;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::pixel_is;
using kelvanor::test_support::Rgba;
using kelvanor::test_support::map_files::GndCellLayout;
using kelvanor::test_support::map_files::GndLayout;
using kelvanor::test_support::map_files::GndSurfaceLayout;
using kelvanor::test_support::map_files::RswLayout;
using kelvanor::test_support::map_files::RswLightLayout;
namespace device = kelvanor::renderer::device;
namespace gpu = kelvanor::renderer::gpu;
namespace debug = kelvanor::profiling::debug;

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr Rgba kClearColor{100, 149, 237, 255};
constexpr std::array<std::uint8_t, 4> kGroundColor{200, 100, 50, 255};

// The plain test ground whose cell (1, 1) uses a second, colour-keyed
// texture.
GndLayout flat_ground() {
  auto g = kelvanor::renderer::testing::plain_test_ground();
  g.textures.push_back("void.bmp");
  g.surfaces.push_back(GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 1, 0, {255, 255, 255, 255}});
  g.cells[1 * 4 + 1].top = 1;
  return g;
}

Files ground_files() {
  auto keyed = solid_image(32, 32, {255, 0, 255, 255});
  return {{"data/texture/ground.bmp", encode(solid_image(32, 32, kGroundColor), Encoding::Bmp, 3)},
          {"data/texture/void.bmp", encode(keyed, Encoding::Bmp, 3)},
          {"data/texture/effect/ring.bmp",
           encode(solid_image(4, 4, {10, 200, 10, 255}), Encoding::Bmp, 3)},
          {"data/texture/effect/magic_target.tga",
           encode(solid_image(4, 4, {10, 200, 10, 255}), Encoding::Tga)},
          {"data/texture/login.bmp", encode(solid_image(4, 4, {1, 2, 3, 255}), Encoding::Bmp, 3)}};
}

class MapLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(archive.ok());
  }

  void draw() {
    renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                          kWidth, kHeight, renderer->clear_color(), {});
  }

  // The pixel under a world point.
  std::pair<int, int> pixel_of(float x, float y, float z) const {
    const auto p = renderer->camera().world_to_screen(x, y, z, kWidth, kHeight);
    EXPECT_TRUE(p.has_value());
    return p ? std::pair{static_cast<int>(p->x), static_cast<int>(p->y)} : std::pair{0, 0};
  }

  LightUniforms uploaded_light() const {
    return read_as<LightUniforms>(renderer->global_uniforms().light_buffer());
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kWidth, kHeight);
  TestArchive archive{ground_files()};
};

TEST_F(MapLoadTest, FirstMapOnScreen) {
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  EXPECT_EQ(renderer->world_mode(), WorldMode::Map);
  draw();
  const auto pixels = renderer->device().read_pixels();
  // Light straight down, diffuse 1 and ambient 0.3 clamp to 1 under a full
  // lightmap: the ground shows its texture's colour.
  const auto [cx, cy] = pixel_of(25, 0, 25);
  const Rgba ground{kGroundColor[0], kGroundColor[1], kGroundColor[2], 255};
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, cx, cy, ground));
  // The colour-keyed cell lets the clear colour through.
  const auto [vx, vy] = pixel_of(15, 0, 15);
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, vx, vy, kClearColor));
  // The ground is 40 units wide; the screen's corners lie beyond it.
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, 0, 0, kClearColor));
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, kWidth - 1, kHeight - 1, kClearColor));
}

TEST_F(MapLoadTest, NextMapDrawsItsOwnGroundAfterTheFirstIsGone) {
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  draw();
  renderer->unload_map();
  // A smaller ground of the colour-keyed texture only: nothing of the first
  // map's mesh may show through the pipelines both maps draw with.
  auto g = flat_ground();
  g.width = g.height = 2;
  g.cells.assign(4, GndCellLayout{{0, 0, 0, 0}, 1, -1, -1});
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(g), parse_test_rsw(lit_world()), *archive, {}));
  draw();
  EXPECT_TRUE(kelvanor::test_support::frame_is_uniform(renderer->device().read_pixels(), kWidth,
                                                       kHeight, kClearColor));
}

TEST_F(MapLoadTest, FogMovesAFarPixelTowardTheFogColour) {
  // Fog from 10 units to twice the distance of the point minus 10, so the
  // point lies half-way into it.
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  renderer->camera().aspect = static_cast<float>(kWidth) / kHeight;
  const auto eye = renderer->camera().eye();
  const float dx = 25 - eye.x;
  const float dy = 0 - eye.y;
  const float dz = 25 - eye.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float far = 2 * distance - 10;
  renderer->set_fog(FogEntry{0.0F, (far - 10) / 1490, {0.0F, 0.0F, 1.0F}, 0.5F});
  draw();
  const auto pixels = renderer->device().read_pixels();
  const auto [x, y] = pixel_of(25, 0, 25);
  const auto half = [](float a, float b) {
    return static_cast<std::uint8_t>(std::lround((a + b) / 2));
  };
  const Rgba expected{half(kGroundColor[0], 0), half(kGroundColor[1], 0),
                      half(kGroundColor[2], 255), 255};
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, x, y, expected, 2));
}

TEST_F(MapLoadTest, FogDistancesAndScale) {
  const FogEntry fog{0.1F, 0.9F, {0.25F, 0.5F, 0.75F}, 3.0F};
  renderer->set_fog(fog);
  auto uniform = read_as<FogUniforms>(renderer->global_uniforms().fog_buffer());
  EXPECT_NEAR(uniform.near, 159.0F, 1e-3);
  EXPECT_NEAR(uniform.far, 1351.0F, 1e-3);
  EXPECT_EQ(uniform.enabled, 1.0F);
  EXPECT_EQ(uniform.color[3], 1.0F);
  const auto sprites = read_as<SpriteUniforms>(renderer->actor_sprites().uniform_buffer());
  EXPECT_NEAR(sprites.fog_near, 159.0F, 1e-3);
  EXPECT_EQ(sprites.fog_color[2], 0.75F);
  EXPECT_EQ(sprites.clip_near, renderer->camera().near);
  EXPECT_EQ(sprites.clip_far, renderer->camera().far);
  // The other sprite renderers keep their own fog fields.
  EXPECT_EQ(renderer->overlay_sprites().uniforms().fog_enabled, 0.0F);

  renderer->set_fog_scale(2.0F);
  uniform = read_as<FogUniforms>(renderer->global_uniforms().fog_buffer());
  EXPECT_NEAR(uniform.near, 318.0F, 1e-3);
  EXPECT_NEAR(uniform.far, 2702.0F, 1e-3);

  renderer->set_fog_scale(0.0F);
  EXPECT_EQ(renderer->fog_scale(), 1.1920929e-7F);

  renderer->set_fog(std::nullopt);
  EXPECT_EQ(read_as<FogUniforms>(renderer->global_uniforms().fog_buffer()), FogUniforms{});
}

TEST_F(MapLoadTest, SunDirectionFromTheWorldFile) {
  struct Case {
    std::optional<std::pair<int, int>> angles;  // longitude, latitude
    std::array<float, 3> expected;
  };
  const Case cases[] = {
      {std::nullopt, {0, -1, 0}},
      {std::pair{0, 0}, {0, -1, 0}},
      {std::pair{90, 45}, {0, -0.7071068F, -0.7071068F}},
      {std::pair{180, 90}, {1, 0, 0}},
  };
  const auto gnd = parse_test_gnd(flat_ground());
  for (const auto& c : cases) {
    auto layout = lit_world();
    if (c.angles) {
      layout.light->longitude = c.angles->first;
      layout.light->latitude = c.angles->second;
    } else {
      // Too old to carry the light: names and the water level only.
      layout.major = 1;
      layout.minor = 4;
      layout.light.reset();
      layout.opacity.reset();
      layout.ground.reset();
      layout.waves.reset();
      layout.water_animation.reset();
    }
    ASSERT_TRUE(renderer->load_map(gnd, parse_test_rsw(layout), *archive, {}));
    const auto light = uploaded_light();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(light.light_dir[i], c.expected[i], 1e-5) << i;
    EXPECT_EQ(light.light_dir[3], 0.0F);
    EXPECT_EQ(light.shadow_strength, 1.0F);
  }
}

TEST_F(MapLoadTest, LightmapSwitchRaisesTheAmbientAndBack) {
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(flat_ground()),
                                 parse_test_rsw(lit_world({0.8F, 0.5F, 0.3F})), *archive, {}));
  EXPECT_FALSE(renderer->toggle_lightmap());
  auto light = uploaded_light();
  EXPECT_NEAR(light.ambient_color[0], 1.0F, 1e-6);
  EXPECT_NEAR(light.ambient_color[1], 0.75F, 1e-6);
  EXPECT_NEAR(light.ambient_color[2], 0.45F, 1e-6);
  EXPECT_EQ(light.ambient_color[3], 1.0F);
  EXPECT_FALSE(renderer->ground()->lightmaps_enabled());
  EXPECT_EQ(renderer->light().ambient_color[0], 0.8F);  // the record is untouched
  renderer->set_lightmap_enabled(true);
  light = uploaded_light();
  EXPECT_EQ(light.ambient_color[0], 0.8F);
  EXPECT_EQ(light.ambient_color[1], 0.5F);
  EXPECT_EQ(light.ambient_color[2], 0.3F);
  EXPECT_TRUE(renderer->ground()->lightmaps_enabled());

  // A map loaded while lightmaps are off starts with them off.
  renderer->set_lightmap_enabled(false);
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(flat_ground()),
                                 parse_test_rsw(lit_world({0.8F, 0.5F, 0.3F})), *archive, {}));
  EXPECT_FALSE(renderer->ground()->lightmaps_enabled());
  EXPECT_NEAR(uploaded_light().ambient_color[1], 0.75F, 1e-6);
}

TEST_F(MapLoadTest, DayNightColourStaysUntilTheNextMap) {
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  renderer->set_day_night({0.5F, 0.4F, 0.3F}, {0.7F, 0.6F, 0.5F});
  auto light = uploaded_light();
  EXPECT_EQ(light.diffuse_color[0], 0.5F);
  EXPECT_EQ(light.diffuse_color[2], 0.3F);
  EXPECT_EQ(light.diffuse_color[3], 1.0F);
  for (const auto* sprites : {&renderer->actor_sprites(), &renderer->interface_sprites()}) {
    const auto u = read_as<SpriteUniforms>(sprites->uniform_buffer());
    EXPECT_EQ(u.world_light[1], 0.6F);
    EXPECT_EQ(u.world_light[3], 1.0F);
  }
  EXPECT_EQ(renderer->overlay_sprites().uniforms().world_light[1], 1.0F);
  // A lightmap toggle keeps the evening.
  renderer->toggle_lightmap();
  EXPECT_EQ(uploaded_light().diffuse_color[1], 0.4F);
  // A map load brings the map's own light.
  renderer->set_lightmap_enabled(true);
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  EXPECT_EQ(uploaded_light().diffuse_color[1], 1.0F);

  renderer->set_sprite_upscale(true);
  EXPECT_EQ(read_as<SpriteUniforms>(renderer->actor_sprites().uniform_buffer()).sharpen, 1.0F);
  renderer->set_sprite_upscale(false);
  EXPECT_EQ(read_as<SpriteUniforms>(renderer->actor_sprites().uniform_buffer()).sharpen, 0.0F);
}

TEST_F(MapLoadTest, CellLightPictureOnlyFromVersion17WithLightmaps) {
  struct Case {
    std::uint8_t major, minor;
    bool lightmaps;
    bool picture;
  };
  const Case cases[] = {
      {1, 7, true, true}, {2, 0, true, true}, {1, 6, true, false}, {1, 7, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.major} << "." << int{c.minor} << " " << c.lightmaps);
    auto g = flat_ground();
    g.major = c.major;
    g.minor = c.minor;
    g.wide_cells = c.major > 1 || c.minor >= 7;
    if (!c.lightmaps) {
      g.lightmap_count = 0;
      g.lightmap_bytes.clear();
    }
    ASSERT_TRUE(renderer->load_map(parse_test_gnd(g), parse_test_rsw(lit_world()), *archive, {}));
    const auto& globals = renderer->global_uniforms();
    EXPECT_EQ(globals.has_cell_light_picture(), c.picture);
    EXPECT_EQ(globals.cell_light_texture().width(), c.picture ? 29u : 1u);
    // The switch is on, yet without a picture the shaders see it off.
    const auto enabled = read_as<std::array<float, 5>>(globals.cell_light_buffer())[4];
    EXPECT_EQ(enabled, c.picture ? 1.0F : 0.0F);
  }
}

TEST_F(MapLoadTest, PointLightsAndCameraTarget) {
  LogCapture log;
  auto layout = lit_world();
  layout.objects = {RswLightLayout{"lamp", {10, -20, 30}, {0.25F, 0.5F, 1}, 50},
                    RswLightLayout{"torch", {-10, 0, 0}, {1, 0, 0}, 20}};
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(layout), *archive, {}));
  // Cell size 10: world units = file units × 1, shifted to the map's centre.
  const auto& buffer = renderer->global_uniforms().point_light_buffer();
  const auto bytes = buffer.read_back(0, 2 * sizeof(PointLightGpu));
  PointLightGpu lights[2];
  std::memcpy(lights, bytes.data(), sizeof(lights));
  EXPECT_EQ((std::array<float, 4>{lights[0].position[0], lights[0].position[1],
                                  lights[0].position[2], lights[0].position[3]}),
            (std::array<float, 4>{30, -20, 50, 0}));
  EXPECT_EQ(lights[0].color_range[3], 50.0F);
  EXPECT_EQ(lights[1].position[0], 10.0F);
  EXPECT_EQ(lights[1].color_range[0], 1.0F);
  const auto info = log.texts(spdlog::level::info);
  EXPECT_NE(std::find(info.begin(), info.end(), "Loaded 2 RSW point lights"), info.end());
  EXPECT_EQ(renderer->camera().target.x, 20.0F);
  EXPECT_EQ(renderer->camera().target.z, 20.0F);
}

TEST_F(MapLoadTest, DamagedGroundAfterAGoodMapDrawsNoPartOfEither) {
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(flat_ground()),
                                 parse_test_rsw(lit_world({0.8F, 0.5F, 0.3F})), *archive, {}));
  draw();
  const auto [cx, cy] = pixel_of(25, 0, 25);
  const Rgba ground{kGroundColor[0], kGroundColor[1], kGroundColor[2], 255};
  ASSERT_TRUE(pixel_is(renderer->device().read_pixels(), kWidth, kHeight, cx, cy, ground));
  ASSERT_TRUE(renderer->global_uniforms().has_cell_light_picture());

  GndFile damaged;
  damaged.width = 8;
  damaged.height = 8;
  damaged.zoom = 5;
  damaged.cubes.resize(10);
  LogCapture log;
  EXPECT_FALSE(
      renderer->load_map(damaged, parse_test_rsw(lit_world({0.9F, 0.9F, 0.9F})), *archive, {}));
  EXPECT_EQ(log.texts(spdlog::level::err).size(), 1u);
  EXPECT_FALSE(renderer->ground().has_value());
  EXPECT_FALSE(renderer->static_models().has_value());
  EXPECT_FALSE(renderer->animated_models().has_value());
  EXPECT_FALSE(renderer->water().has_value());
  EXPECT_FALSE(renderer->grid_selector().has_value());
  // Neither the old map's light nor the refused one's.
  EXPECT_EQ(renderer->light().ambient_color[0], 0.3F);
  EXPECT_EQ(uploaded_light().ambient_color[1], 0.3F);
  EXPECT_FALSE(renderer->global_uniforms().has_cell_light_picture());
  // The view stays where the player was.
  EXPECT_EQ(renderer->camera().target.x, 20.0F);
  EXPECT_EQ(renderer->world_mode(), WorldMode::Map);
  draw();
  EXPECT_TRUE(kelvanor::test_support::frame_is_uniform(renderer->device().read_pixels(), kWidth,
                                                       kHeight, kClearColor));

  // The next good map is drawn again.
  ASSERT_TRUE(
      renderer->load_map(parse_test_gnd(flat_ground()), parse_test_rsw(lit_world()), *archive, {}));
  draw();
  EXPECT_TRUE(pixel_is(renderer->device().read_pixels(), kWidth, kHeight, cx, cy, ground));
}

TEST_F(MapLoadTest, GroundWithoutFacesDrawsNothing) {
  auto g = flat_ground();
  for (auto& cell : g.cells) cell.top = -1;
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(g), parse_test_rsw(lit_world()), *archive, {}));
  EXPECT_FALSE(renderer->ground()->has_buffers());
  draw();
  EXPECT_TRUE(kelvanor::test_support::frame_is_uniform(renderer->device().read_pixels(), kWidth,
                                                       kHeight, kClearColor));
}

TEST_F(MapLoadTest, GroundChunkJustInsideTheViewIsDrawn) {
  // A 48 × 48 ground (chunks of 16 × 16 cells, 160 units): only the cells
  // of the chunk column x < 160 are solid, the rest colour-keyed. The
  // camera is moved until that column shows as a sliver of two units along
  // one side of the screen: a frame that culled it would show no ground.
  auto g = flat_ground();
  g.width = g.height = 48;
  g.cells.assign(48 * 48, GndCellLayout{{0, 0, 0, 0}, 1, -1, -1});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 16; ++x) g.cells[static_cast<std::size_t>(y * 48 + x)].top = 0;
  }
  ASSERT_TRUE(renderer->load_map(parse_test_gnd(g), parse_test_rsw(lit_world()), *archive, {}));
  auto& camera = renderer->camera();
  camera.aspect = static_cast<float>(kWidth) / kHeight;
  // The ground point under the middle of the screen's left and right edges.
  const auto ground_under = [&](float sx) {
    const auto ray = camera.screen_to_ray(sx, kHeight / 2.0F, kWidth, kHeight);
    const float t = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * t;
  };
  const bool left_is_west = ground_under(0.5F).x < ground_under(kWidth - 0.5F).x;
  const float edge_pixel = left_is_west ? 0.5F : kWidth - 0.5F;
  const float shift = 158.0F - ground_under(edge_pixel).x;
  camera.target.x += shift;
  camera.goal_target = camera.target;
  ASSERT_NEAR(ground_under(edge_pixel).x, 158.0F, 0.01F);
  draw();
  const auto pixels = renderer->device().read_pixels();
  const Rgba ground{kGroundColor[0], kGroundColor[1], kGroundColor[2], 255};
  const int column = left_is_west ? 0 : kWidth - 1;
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, column, kHeight / 2, ground));
  EXPECT_TRUE(pixel_is(pixels, kWidth, kHeight, kWidth / 2, kHeight / 2, kClearColor));
}

TEST_F(MapLoadTest, PreloadsCountWhatLoaded) {
  const std::vector<std::string> interface { "data/texture/login.bmp", "data/texture/none.bmp" };
  EXPECT_FALSE(renderer->preload_textures(interface, *archive));
  EXPECT_TRUE(renderer->preload_textures(std::span(interface).first(1), *archive));

  debug::init(debug::PacketTrace::None, false, false, true, false);
  LogCapture log;
  const std::vector<std::string> effects{"data/texture/effect/ring.bmp",
                                         "data/texture/effect/gone.tga",
                                         "data/texture/effect/magic_target.tga"};
  renderer->preload_effect_textures(effects, *archive);
  debug::init(debug::PacketTrace::None, false, false, false, false);
  EXPECT_EQ(renderer->effect_texture_names(), (std::vector<std::string>{effects[0], effects[2]}));
  const auto* ring = renderer->texture_cache().get(effects[0]);
  const auto* target = renderer->texture_cache().get(effects[2]);
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(ring->textures()[0].sampler->desc().address_u, gpu::AddressMode::Repeat);
  EXPECT_EQ(target->textures()[0].sampler->desc().address_u, gpu::AddressMode::ClampToEdge);
  EXPECT_EQ(ring->textures()[0].sampler->desc().mag_filter, gpu::FilterMode::Linear);
  EXPECT_EQ(
      log.texts(spdlog::level::info),
      (std::vector<std::string>{"[effect-preload] 2 loaded, 1 missing (of 3 requested)",
                                "[effect-preload]   ok    data/texture/effect/ring.bmp",
                                "[effect-preload]   ok    data/texture/effect/magic_target.tga",
                                "[effect-preload]   MISS  data/texture/effect/gone.tga"}));

  // A filtering change reloads what was loaded, with the new filter; the
  // same value again does nothing.
  renderer->set_effect_filtering(false, &*archive);
  ring = renderer->texture_cache().get(effects[0]);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->textures()[0].sampler->desc().mag_filter, gpu::FilterMode::Nearest);
  EXPECT_EQ(renderer->effect_texture_names().size(), 2u);
  renderer->set_effect_filtering(false, &*archive);
  EXPECT_EQ(renderer->texture_cache().get(effects[0]), ring);
  // Without an archive the setting is only stored.
  renderer->set_effect_filtering(true, nullptr);
  EXPECT_TRUE(renderer->effect_filtering());
  EXPECT_EQ(renderer->texture_cache().get(effects[0])->textures()[0].sampler->desc().mag_filter,
            gpu::FilterMode::Nearest);
}

}  // namespace
}  // namespace kelvanor::renderer::map_load_test
