#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace map_coordinates_test {
namespace {

using kelvanor::formats::MapCoordinates;
using kelvanor::formats::Vec3;
using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;

// The usual shape: a cell grid twice as fine as the ground, zoom 10.
constexpr MapCoordinates kUsual{10, 400, 300, 200, 150};

TEST(MapCoordinates, CellToWorldScalesAndClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y, world_x, world_z;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 2.5f, 2.5f},
      {12.5f, 3, 62.5f, 15},
      {400, 300, 2000, 1500},
      {1000, 1e9f, 2000, 1500},  // beyond the map: the far edge
      {-3, -0.1f, 0, 0},         // before it: 0
      {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0, 1500},
  };
  for (const auto& c : cases) {
    const Vec3 p = kUsual.cell_to_world(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.world_x) << c.x;
    EXPECT_FLOAT_EQ(p.z, c.world_z) << c.y;
    EXPECT_EQ(p.y, 0.0f);
  }
  const Vec3 p = kUsual.cell_to_world(nan, 7);
  EXPECT_TRUE(std::isnan(p.x));
  EXPECT_FLOAT_EQ(p.z, 35);
}

TEST(MapCoordinates, DamagedSizesGiveValuesNotAStop) {
  // Negative or NaN bounds and empty cell grids: any value is acceptable as
  // long as the call returns and Y stays 0 (the sanitizers watch the rest).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const MapCoordinates damaged[] = {
      {-10, 400, 300, 200, 150},  {nan, 400, 300, 200, 150}, {10, 0, 0, 200, 150},
      {10, 400, 300, -200, -150}, {10, -1, -1, 0, 0},
  };
  for (const auto& m : damaged) {
    for (const float x : {0.0f, 5.0f, -5.0f, nan}) EXPECT_EQ(m.cell_to_world(x, x).y, 0.0f);
  }
  // A negative bound: positions past 0 end at the bound, which is below 0.
  EXPECT_EQ(damaged[0].cell_to_world(5, 5).x, 0.0f);
  // An empty cell grid makes the ratio infinite; positive positions reach the
  // far edge.
  EXPECT_EQ(damaged[2].cell_to_world(5, 5).x, 2000.0f);
}

TEST(MapCoordinates, CellCornersSitJustBelowTheGround) {
  // The usual proportions: two cells to a ground cube each way, zoom 10.
  GatFile gat;
  gat.width = 2;
  gat.height = 2;
  gat.cells = {GatCell{{1, 2, 3, 4}, 3}, GatCell{{-10, -20, -30, -40}, 3}, GatCell{},
               GatCell{{50, 60, 70, 80}, 0}};
  const MapCoordinates m{10, 2, 2, 1, 1};

  const auto c0 = m.cell_corners_world(gat, 0, 0);
  EXPECT_EQ(c0[0], (Vec3{0, 1 - 0.2f, 0}));
  EXPECT_EQ(c0[1], (Vec3{5, 2 - 0.2f, 0}));
  EXPECT_EQ(c0[2], (Vec3{0, 3 - 0.2f, 5}));
  EXPECT_EQ(c0[3], (Vec3{5, 4 - 0.2f, 5}));

  const auto c1 = m.cell_corners_world(gat, 1, 0);
  EXPECT_EQ(c1[0], (Vec3{5, -10 - 0.2f, 0}));
  EXPECT_EQ(c1[3], (Vec3{10, -40 - 0.2f, 5}));

  const auto c3 = m.cell_corners_world(gat, 1, 1);
  EXPECT_EQ(c3[0], (Vec3{5, 50 - 0.2f, 5}));
  EXPECT_EQ(c3[3], (Vec3{10, 80 - 0.2f, 10}));
}

TEST(MapCoordinates, CellCornersOutsideTheGridTakeZeroHeights) {
  GatFile gat;
  gat.width = 2;
  gat.height = 1;
  gat.cells = {GatCell{{1, 2, 3, 4}, 3}, GatCell{{5, 6, 7, 8}, 3}};
  const MapCoordinates m{10, 2, 1, 1, 1};
  const int max = std::numeric_limits<int>::max();
  const int min = std::numeric_limits<int>::min();
  for (const auto& [c, r] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0},
                             std::pair{max, max}, std::pair{min, min}}) {
    for (const auto& corner : m.cell_corners_world(gat, c, r)) {
      EXPECT_EQ(corner.y, -0.2f) << c << "," << r;
    }
  }
  // A record whose list is shorter than its sizes answers the same way.
  gat.height = 2;
  EXPECT_EQ(m.cell_corners_world(gat, 1, 1)[0].y, -0.2f);
}

}  // namespace
}  // namespace map_coordinates_test
