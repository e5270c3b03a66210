#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/game/lightmap.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kelvanor::game::lightmap::lightmap_test {
namespace {

using formats::gat::GatCell;
using formats::gat::GatFile;
using formats::gnd::GndCell;
using formats::gnd::GndFile;
using formats::gnd::GndSurface;
using formats::gnd::Lightmap;

Lightmap uniform(std::uint8_t brightness, std::array<std::uint8_t, 3> rgb = {0, 0, 0}) {
  Lightmap m;
  m.brightness.fill(brightness);
  for (std::size_t i = 0; i < 64; ++i) {
    for (std::size_t c = 0; c < 3; ++c) m.color[i * 3 + c] = rgb[c];
  }
  return m;
}

// A flat ground of w × h cubes at height 0, each with surface 0 on top (the
// surface showing lightmap 0), and its flat walkability grid.
struct Map {
  GndFile gnd;
  GatFile gat;

  Map(std::int32_t w, std::int32_t h) {
    gnd.version_major = 1;
    gnd.version_minor = 7;
    gnd.width = w;
    gnd.height = h;
    gnd.zoom = 10;
    gnd.lightmaps = {uniform(0)};
    GndSurface surface;
    surface.lightmap_id = 0;
    gnd.surfaces = {surface};
    GndCell cube;
    cube.top_surface_id = 0;
    gnd.cubes.assign(static_cast<std::size_t>(w * h), cube);
    gat.width = 2 * w;
    gat.height = 2 * h;
    gat.cells.assign(static_cast<std::size_t>(4 * w * h), GatCell{});
  }
  [[nodiscard]] ActorLightmap build() const {
    auto built = ActorLightmap::build(gnd, gat);
    EXPECT_TRUE(built);
    return built ? std::move(*built) : ActorLightmap{};
  }
};

void expect_light(const LightFactors& got, const LightFactors& want, const char* what) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << what << " " << c;
}

constexpr LightFactors kNeutral{1, 1, 1};

TEST(ActorLightmap, BuildsOnlyForLitGroundVersionsWithLightmaps) {
  struct Case {
    std::uint8_t major, minor;
    bool with_lightmaps;
    bool built;
  };
  for (const auto& c : {Case{1, 6, true, false}, Case{1, 5, true, false}, Case{1, 7, false, false},
                        Case{1, 7, true, true}, Case{2, 0, true, true}}) {
    Map map(2, 2);
    map.gnd.version_major = c.major;
    map.gnd.version_minor = c.minor;
    if (!c.with_lightmaps) map.gnd.lightmaps.clear();
    EXPECT_EQ(ActorLightmap::build(map.gnd, map.gat).has_value(), c.built)
        << int(c.major) << "." << int(c.minor) << " " << c.with_lightmaps;
  }
}

// Blocks of 8 texels at a stride of 7: the later block (next column, then
// next row) owns the shared edge.
TEST(ActorLightmap, LaterBlocksWinTheSharedEdge) {
  Map map(2, 2);
  map.gnd.lightmaps = {uniform(10, {1, 2, 3}), uniform(20), uniform(30), uniform(40)};
  map.gnd.surfaces.resize(4);
  for (std::int16_t i = 0; i < 4; ++i) {
    map.gnd.surfaces[static_cast<std::size_t>(i)].lightmap_id = i;
    map.gnd.cubes[static_cast<std::size_t>(i)].top_surface_id = i;
  }
  const auto light = map.build();
  EXPECT_EQ(light.texel_width(), 15u);
  EXPECT_EQ(light.texel_height(), 15u);
  EXPECT_EQ(light.intensity(6, 6), 10);
  EXPECT_EQ(light.color(6, 6), (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(light.intensity(7, 0), 20);
  EXPECT_EQ(light.intensity(0, 7), 30);
  EXPECT_EQ(light.intensity(7, 7), 40);
  EXPECT_EQ(light.intensity(14, 14), 40);
}

TEST(ActorLightmap, TexelsNoLightmapWroteLightNeutrally) {
  Map map(2, 1);
  // Cube 1 has a top surface, so its cells count as ground, but the surface
  // points at no lightmap.
  map.gnd.surfaces.push_back(GndSurface{});
  map.gnd.surfaces[1].lightmap_id = -1;
  map.gnd.cubes[1].top_surface_id = 1;
  const auto light = map.build();
  EXPECT_EQ(light.intensity(12, 3), 255);
  EXPECT_EQ(light.color(12, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
  expect_light(light.intensity_at(3, 1), kNeutral, "unwritten");
  expect_light(light.intensity_at(0, 0), {0, 0, 0}, "written");
}

// A cell whose mean corner height lies more than 2.5 beyond the lowest
// corner of its cube is not on the ground (a bridge deck): no ground light.
TEST(ActorLightmap, CellsOffTheGroundSurfaceAreMasked) {
  Map map(1, 1);
  map.gnd.cubes[0].heights = {-1, 0, 0, 0};
  map.gat.cells[0].heights = {-3.5f, -3.5f, -3.5f, -3.5f};  // mean = lowest − 2.5: on the ground
  map.gat.cells[1].heights = {-3.6f, -3.6f, -3.6f, -3.6f};  // beyond it
  const auto light = map.build();
  EXPECT_TRUE(light.lit(0, 0));
  EXPECT_FALSE(light.lit(1, 0));
  expect_light(light.intensity_at(0, 0), {0, 0, 0}, "ground");
  expect_light(light.intensity_at(1, 0), kNeutral, "bridge");
  // A cube without top surface lights nothing either.
  map.gnd.cubes[0].top_surface_id = -1;
  EXPECT_FALSE(map.build().lit(0, 0));
}

TEST(ActorLightmap, SamplesBilinearlyAndAddsTheColour) {
  struct Case {
    const char* what;
    Lightmap block;
    float x, y;
    LightFactors want;
  };
  Lightmap edge = uniform(0);
  edge.brightness[1] = 255;  // texel (1, 0)
  edge.brightness[0] = 51;   // texel (0, 0)
  const std::vector<Case> cases{
      {"full intensity and colour 128 normalised", uniform(255, {128, 128, 128}), 0.5f, 0.5f,
       kNeutral},
      {"dark with a red colour", uniform(0, {64, 0, 0}), 0.5f, 0.5f, {0.5f, 0, 0}},
      {"origin takes texel (0, 0) alone", edge, 0, 0, {0.2f, 0.2f, 0.2f}},
      // Texel x 0.5 lies halfway between texels 0 and 1.
      {"between two texels", edge, 0.5f / 3.5f, 0, {0.6f, 0.6f, 0.6f}},
  };
  for (const auto& c : cases) {
    Map map(1, 1);
    map.gnd.lightmaps = {c.block};
    expect_light(map.build().intensity_at_pos(c.x, c.y), c.want, c.what);
  }
}

TEST(ActorLightmap, PositionsOffTheGridAreNeutral) {
  Map map(2, 2);  // 4 × 4 cells, all dark
  const auto light = map.build();
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{
           {-0.01f, 1}, {1, -0.01f}, {4, 1}, {1, 4}, {1e30f, 1}, {std::nanf(""), 1}}) {
    expect_light(light.intensity_at_pos(x, y), kNeutral, "off the grid");
  }
  expect_light(light.intensity_at_pos(3.99f, 3.99f), {0, 0, 0}, "last cell");
  expect_light(light.intensity_at(3, 3), light.intensity_at_pos(3.5f, 3.5f), "cell middle");
}

// A ground without cubes can claim a size whose texture would take
// gigabytes: it is refused with a warning.
TEST(ActorLightmap, RefusesATextureBeyondTheAllocationCap) {
  test_support::LogCapture log;
  Map map(1, 1);
  map.gnd.width = 0;
  map.gnd.height = std::numeric_limits<std::int32_t>::max();
  map.gnd.cubes.clear();
  EXPECT_FALSE(ActorLightmap::build(map.gnd, map.gat));
  EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1u);
  // A 512 × 512 ground (about 49 MiB) is still built.
  Map large(512, 512);
  EXPECT_TRUE(ActorLightmap::build(large.gnd, large.gat));
}

}  // namespace
}  // namespace kelvanor::game::lightmap::lightmap_test
