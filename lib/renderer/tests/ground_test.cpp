#include <kelvanor/renderer/ground.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace kelvanor::renderer::ground_test {
namespace {

using kelvanor::formats::gnd::GndFile;
using kelvanor::renderer::DrawBatch;
using kelvanor::renderer::FaceNormals;
using kelvanor::renderer::GroundVertex;
using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::Vec3;
using kelvanor::test_support::map_files::GndCellLayout;
using kelvanor::test_support::map_files::GndLayout;
using kelvanor::test_support::map_files::GndSurfaceLayout;
using kelvanor::test_support::map_files::write_gnd;
namespace ground = kelvanor::renderer::ground;

constexpr float kTolerance = 1e-4F;

// Lightmap records as the file stores them: 64 brightness bytes, then 64
// red-green-blue triples.
std::vector<std::uint8_t> lightmap_record(std::uint8_t brightness,
                                          std::array<std::uint8_t, 3> rgb) {
  std::vector<std::uint8_t> out(64, brightness);
  for (int i = 0; i < 64; ++i) out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

// Brightness i and colour (i, 2i, 3i) at texel i: every texel differs.
std::vector<std::uint8_t> ramp_record() {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 64; ++i) out.push_back(static_cast<std::uint8_t>(i));
  for (int i = 0; i < 64; ++i) {
    for (int k = 1; k <= 3; ++k) out.push_back(static_cast<std::uint8_t>(i * k));
  }
  return out;
}

GndFile parse(const GndLayout& layout) {
  auto gnd = GndFile::parse(write_gnd(layout));
  EXPECT_TRUE(gnd.has_value()) << gnd.error().to_string();
  return gnd ? *gnd : GndFile{};
}

// A 2 × 2 ground, cell size 10:
//   (0, 0) flat at 0, top surface 0, front wall surface 2 down to row 1;
//   (1, 0) flat at 0, top surface 1;
//   (0, 1) flat at -5, top surface 0;
//   (1, 1) no top surface.
// Lightmap 0 is uniform (10, 20, 30) at brightness 255, lightmap 1 a ramp.
GndLayout two_by_two() {
  GndLayout g;
  g.width = 2;
  g.height = 2;
  g.zoom = 10;
  g.textures = {"a.bmp", "b.bmp"};
  g.lightmap_count = 2;
  g.lightmap_bytes = lightmap_record(255, {10, 20, 30});
  const auto ramp = ramp_record();
  g.lightmap_bytes.insert(g.lightmap_bytes.end(), ramp.begin(), ramp.end());
  g.surfaces = {
      GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {30, 60, 90, 255}},
      GndSurfaceLayout{{0.5F, 1, 0.5F, 1}, {0, 0, 0.5F, 0.5F}, 1, 1, {255, 0, 0, 255}},
      GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 1, {0, 255, 0, 255}},
  };
  g.cells = {
      GndCellLayout{{0, 0, 0, 0}, 0, 2, -1},
      GndCellLayout{{0, 0, 0, 0}, 1, -1, -1},
      GndCellLayout{{-5, -5, -5, -5}, 0, -1, -1},
      GndCellLayout{{-5, -5, -5, -5}, -1, -1, -1},
  };
  return g;
}

void expect_near(const std::array<float, 3>& got, Vec3 expected, const char* what) {
  EXPECT_NEAR(got[0], expected.x, kTolerance) << what;
  EXPECT_NEAR(got[1], expected.y, kTolerance) << what;
  EXPECT_NEAR(got[2], expected.z, kTolerance) << what;
}

std::array<std::uint8_t, 4> texel(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
  const auto at = (std::size_t{y} * image.width + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

TEST(GroundMesh, BatchesInFirstAppearanceOrderWithLocalIndicesRaised) {
  const auto mesh = ground::build_ground_mesh(parse(two_by_two()));
  const std::vector<DrawBatch> expected{
      {"data/texture/a.bmp", 0, 12, true},   // cells (0, 0) and (0, 1)
      {"data/texture/a.bmp", 12, 6, false},  // the front wall of (0, 0)
      {"data/texture/b.bmp", 18, 6, true},   // cell (1, 0)
  };
  EXPECT_EQ(mesh.batches, expected);
  ASSERT_EQ(mesh.vertices.size(), 16u);
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1,  2,  2, 1,  3,  4,  5,  6,  6,  5, 7, 8,
                                                      9, 10, 10, 9, 11, 12, 13, 14, 14, 13, 15}));
  EXPECT_EQ(mesh.missing_surfaces, 0u);
}

TEST(GroundMesh, TopFaceVerticesOfOneCell) {
  const auto mesh = ground::build_ground_mesh(parse(two_by_two()));
  ASSERT_EQ(mesh.vertices.size(), 16u);
  // Cell (1, 0), the last batch.
  const GroundVertex* v = &mesh.vertices[12];
  const std::array<std::array<float, 3>, 4> positions{
      {{10, 0, 0}, {20, 0, 0}, {10, 0, 10}, {20, 0, 10}}};
  // The cell lightmap is 15 × 15 texels; the patch of column 1, row 0.
  const std::array<std::array<float, 2>, 4> lightmap{{{7.5F / 15, 0.5F / 15},
                                                      {14.5F / 15, 0.5F / 15},
                                                      {7.5F / 15, 7.5F / 15},
                                                      {14.5F / 15, 7.5F / 15}}};
  const std::array<std::array<float, 2>, 4> tex{{{0.5F, 0}, {1, 0}, {0.5F, 0.5F}, {1, 0.5F}}};
  // Grid point (1, 0) takes surface 1's colour (stored blue first); the
  // others lie on cells without a top surface or outside the map.
  const std::array<std::array<float, 4>, 4> colors{
      {{0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(v[k].position, positions[k]);
    EXPECT_NEAR(v[k].lightmap_coord[0], lightmap[k][0], kTolerance);
    EXPECT_NEAR(v[k].lightmap_coord[1], lightmap[k][1], kTolerance);
    EXPECT_EQ(v[k].tex_coord, tex[k]);
    EXPECT_EQ(v[k].color, colors[k]);
    expect_near(v[k].normal, {0, -1, 0}, "flat");
  }
  // Cell (0, 0): grid point (0, 0) is surface 0's colour (R 90, G 60, B 30).
  EXPECT_NEAR(mesh.vertices[0].color[0], 90.0F / 255, kTolerance);
  EXPECT_NEAR(mesh.vertices[0].color[1], 60.0F / 255, kTolerance);
  EXPECT_NEAR(mesh.vertices[0].color[2], 30.0F / 255, kTolerance);
  EXPECT_EQ(mesh.vertices[0].color[3], 1.0F);
}

TEST(GroundMesh, FrontWallBetweenRows) {
  const auto mesh = ground::build_ground_mesh(parse(two_by_two()));
  ASSERT_EQ(mesh.vertices.size(), 16u);
  const GroundVertex* v = &mesh.vertices[8];
  // From the lower edge of (0, 0) at height 0 down to the upper edge of
  // (0, 1) at -5, on the grid line z = 10.
  const std::array<std::array<float, 3>, 4> positions{
      {{0, 0, 10}, {10, 0, 10}, {0, -5, 10}, {10, -5, 10}}};
  // Lightmap 1 in a 2-per-row atlas of 20 × 20 texels: tile column 1.
  const std::array<std::array<float, 2>, 4> lightmap{{{11.5F / 20, 1.5F / 20},
                                                      {18.5F / 20, 1.5F / 20},
                                                      {11.5F / 20, 8.5F / 20},
                                                      {18.5F / 20, 8.5F / 20}}};
  // V0 and V2 on grid point (0, 1) (surface 0), V1 and V3 on (1, 1) (none).
  const std::array<float, 4> surface0{90.0F / 255, 60.0F / 255, 30.0F / 255, 1};
  const std::array<std::array<float, 4>, 4> colors{
      {surface0, {0, 0, 0, 1}, surface0, {0, 0, 0, 1}}};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(v[k].position, positions[k]);
    EXPECT_NEAR(v[k].lightmap_coord[0], lightmap[k][0], kTolerance);
    EXPECT_NEAR(v[k].lightmap_coord[1], lightmap[k][1], kTolerance);
    for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(v[k].color[c], colors[k][c], kTolerance);
    // cross(V1 - V0, V2 - V0) = cross((10, 0, 0), (0, -5, 0)) = (0, 0, -50).
    expect_near(v[k].normal, {0, 0, -1}, "wall");
  }
}

TEST(GroundMesh, SmoothingJoinsOnlyCornersAtTheSameHeight) {
  // Cell A rises along x (0 to 5); cell B to its right is flat at 5, so the
  // edge they share meets at 5 and is smoothed; nothing else is.
  GndLayout g;
  g.width = 2;
  g.height = 1;
  g.zoom = 10;
  g.textures = {"a.bmp"};
  g.surfaces = {GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, -1, {255, 255, 255, 255}}};
  g.cells = {GndCellLayout{{0, 5, 0, 5}, 0, -1, -1}, GndCellLayout{{5, 5, 5, 5}, 0, -1, -1}};
  const auto gnd = parse(g);

  const auto faces = ground::build_face_normals(gnd);
  ASSERT_EQ(faces.size(), 2u);
  // (g (h1 - h0), -g², g (h2 - h0)) = (50, -100, 0), normalised.
  const Vec3 slope{0.4472136F, -0.8944272F, 0};
  for (const auto& n : {faces[0].n0, faces[0].n1}) {
    expect_near({n.x, n.y, n.z}, slope, "slope");
  }
  EXPECT_EQ(faces[1], (FaceNormals{{0, -1, 0}, {0, -1, 0}}));

  const auto smooth = ground::smooth_vertex_normals(gnd, faces);
  ASSERT_EQ(smooth.size(), 2u);
  // A.n0 + A.n1 + B.n0 and A.n1 + B.n0 + B.n1, normalised by hand.
  const Vec3 three_with_two_slopes{0.3053614F, -0.9522337F, 0};
  const Vec3 three_with_one_slope{0.1526807F, -0.9882758F, 0};
  const auto as_array = [](Vec3 v) { return std::array<float, 3>{v.x, v.y, v.z}; };
  expect_near(as_array(smooth[0][0]), slope, "A V0");
  expect_near(as_array(smooth[0][1]), three_with_two_slopes, "A V1");
  expect_near(as_array(smooth[0][2]), slope, "A V2");
  expect_near(as_array(smooth[0][3]), three_with_one_slope, "A V3");
  expect_near(as_array(smooth[1][0]), three_with_two_slopes, "B V0");
  expect_near(as_array(smooth[1][1]), {0, -1, 0}, "B V1");
  expect_near(as_array(smooth[1][2]), three_with_one_slope, "B V2");
  expect_near(as_array(smooth[1][3]), {0, -1, 0}, "B V3");
}

TEST(GroundLightmaps, CellPatchesOverlapInVisitingOrder) {
  const auto gnd = parse(two_by_two());
  EXPECT_EQ(ground::cell_lightmap_size(gnd), (ground::PictureSize{15, 15}));
  const auto cells = ground::pack_cell_lightmap(gnd);
  ASSERT_EQ(cells.pixels.size(), 15u * 15u * 4u);
  using T = std::array<std::uint8_t, 4>;
  EXPECT_EQ(texel(cells, 6, 0), (T{10, 20, 30, 255}));  // lightmap 0 of cell (0, 0)
  EXPECT_EQ(texel(cells, 7, 0), (T{0, 0, 0, 0}));       // overwritten by cell (1, 0)
  EXPECT_EQ(texel(cells, 8, 1), (T{9, 18, 27, 9}));     // ramp texel (1, 1)
  EXPECT_EQ(texel(cells, 7, 6), (T{48, 96, 144, 48}));  // ramp texel (6, 0)
  EXPECT_EQ(texel(cells, 7, 7), (T{10, 20, 30, 255}));  // last written by cell (0, 1)
  EXPECT_EQ(texel(cells, 8, 8), (T{0, 0, 0, 255}));     // cell (1, 1) has no top
  EXPECT_EQ(texel(cells, 14, 14), (T{0, 0, 0, 255}));
}

TEST(GroundLightmaps, EdgeCases) {
  using T = std::array<std::uint8_t, 4>;
  {
    // 1 × 1: an 8 × 8 cell lightmap and no walls, though the cell names them.
    GndLayout g;
    g.width = g.height = 1;
    g.textures = {"a.bmp"};
    g.lightmap_count = 1;
    g.lightmap_bytes = lightmap_record(200, {1, 2, 3});
    g.surfaces = {GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {0, 0, 0, 255}}};
    g.cells = {GndCellLayout{{0, 0, 0, 0}, 0, 0, 0}};
    const auto gnd = parse(g);
    const auto cells = ground::pack_cell_lightmap(gnd);
    EXPECT_EQ(cells.width, 8u);
    EXPECT_EQ(cells.height, 8u);
    EXPECT_EQ(texel(cells, 7, 7), (T{1, 2, 3, 200}));
    const auto mesh = ground::build_ground_mesh(gnd);
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_TRUE(mesh.batches[0].top);
    EXPECT_EQ(mesh.indices.size(), 6u);
  }
  {
    // No lightmaps: a 10 × 10 white atlas; the top patch stays unlit black.
    auto g = two_by_two();
    g.lightmap_count = 0;
    g.lightmap_bytes.clear();
    const auto gnd = parse(g);
    const auto atlas = ground::build_lightmap_atlas(gnd);
    EXPECT_EQ(atlas.width, 10u);
    EXPECT_EQ(atlas.height, 10u);
    EXPECT_EQ(atlas.pixels, std::vector<std::uint8_t>(400, 255));
    const auto cells = ground::pack_cell_lightmap(gnd);
    for (std::uint32_t i = 0; i < 15 * 15; ++i) {
      ASSERT_EQ(texel(cells, i % 15, i / 15), (T{0, 0, 0, 255})) << i;
    }
  }
  {
    // Five lightmaps: three per row in a 30 × 30 atlas; lightmap 4 in the
    // middle tile with its border repeated; tiles 5 to 8 white.
    GndLayout g;
    g.lightmap_count = 5;
    for (std::uint8_t k = 0; k < 4; ++k) {
      const auto record = lightmap_record(k, {k, k, k});
      g.lightmap_bytes.insert(g.lightmap_bytes.end(), record.begin(), record.end());
    }
    const auto ramp = ramp_record();
    g.lightmap_bytes.insert(g.lightmap_bytes.end(), ramp.begin(), ramp.end());
    const auto atlas = ground::build_lightmap_atlas(parse(g));
    EXPECT_EQ(ground::atlas_tiles_per_row(5), 3u);
    ASSERT_EQ(atlas.width, 30u);
    EXPECT_EQ(texel(atlas, 11, 11), (T{0, 0, 0, 0}));        // ramp texel (0, 0)
    EXPECT_EQ(texel(atlas, 10, 10), (T{0, 0, 0, 0}));        // its border copy
    EXPECT_EQ(texel(atlas, 12, 11), (T{1, 2, 3, 1}));        // ramp texel (0, 1)
    EXPECT_EQ(texel(atlas, 19, 19), (T{63, 126, 189, 63}));  // border of texel (7, 7)
    EXPECT_EQ(texel(atlas, 0, 0), (T{0, 0, 0, 0}));          // lightmap 0
    EXPECT_EQ(texel(atlas, 25, 5), (T{2, 2, 2, 2}));         // lightmap 2
    for (const auto& [x, y] : {std::pair{25u, 15u}, {5u, 25u}, {15u, 25u}, {25u, 25u}}) {
      EXPECT_EQ(texel(atlas, x, y), (T{255, 255, 255, 255})) << x << ", " << y;
    }
  }
  for (const auto& [count, per_row] :
       {std::pair{0u, 1u}, {1u, 1u}, {4u, 2u}, {10u, 4u}, {16u, 4u}}) {
    EXPECT_EQ(ground::atlas_tiles_per_row(count), per_row) << count;
  }
}

TEST(GroundMesh, FlatGroundAndDegenerateWalls) {
  GndLayout g;
  g.width = g.height = 2;
  g.textures = {"a.bmp"};
  g.surfaces = {GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, -1, {255, 255, 255, 255}}};
  g.cells.assign(4, GndCellLayout{{0, 0, 0, 0}, 0, -1, -1});
  {
    // Four flat cells at one height: every shared vertex faces straight up.
    const auto mesh = ground::build_ground_mesh(parse(g));
    ASSERT_EQ(mesh.vertices.size(), 16u);
    for (const auto& v : mesh.vertices) expect_near(v.normal, {0, -1, 0}, "flat");
  }
  // The right wall of (0, 0) has V0 and V2 at the same height while V1 and
  // V3 differ: its normal is zero.
  g.cells[0].right = 0;
  g.cells[1].heights = {-3, 0, 0, 0};
  const auto mesh = ground::build_ground_mesh(parse(g));
  ASSERT_EQ(mesh.batches.size(), 2u);
  const auto& wall = mesh.batches[1];
  EXPECT_FALSE(wall.top);
  const std::uint32_t wall_vertex = mesh.indices[wall.first_index];
  EXPECT_EQ(mesh.vertices[wall_vertex + 1].position, (std::array<float, 3>{10, 0, 0}));
  EXPECT_EQ(mesh.vertices[wall_vertex + 3].position, (std::array<float, 3>{10, -3, 0}));
  for (std::uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(mesh.vertices[wall_vertex + k].normal, (std::array<float, 3>{0, 0, 0})) << k;
  }
  // Wall lightmap index -1: no atlas coordinates.
  EXPECT_EQ(mesh.vertices[wall_vertex].lightmap_coord, (std::array<float, 2>{0, 0}));
}

TEST(GroundMesh, DamagedGrounds) {
  {
    // Surface indices past the list are no surface, and counted.
    auto g = two_by_two();
    g.cells[1].top = 7;
    g.cells[0].front = 9;
    const auto gnd = parse(g);
    const auto mesh = ground::build_ground_mesh(gnd);
    EXPECT_EQ(mesh.missing_surfaces, 2u);
    ASSERT_EQ(mesh.batches.size(), 1u);  // only cells (0, 0) and (0, 1) are left
    EXPECT_EQ(mesh.batches[0].index_count, 12u);
    EXPECT_EQ(ground::build_face_normals(gnd)[1], FaceNormals{});
  }
  {
    // A texture index past the names: the face goes to the batch without a
    // texture.
    auto g = two_by_two();
    g.surfaces[1].texture_id = 5;
    const auto mesh = ground::build_ground_mesh(parse(g));
    ASSERT_EQ(mesh.batches.size(), 3u);
    EXPECT_EQ(mesh.batches[2].texture_path, "");
  }
  {
    // A wall's lightmap id below 0 or not below the lightmap count (2 here)
    // gives the wall no atlas coordinates, front and right alike; the last
    // id of the list still addresses its tile.
    struct Case {
      std::int16_t lightmap_id;
      bool lit;
    };
    for (const auto& c : {Case{-1, false}, Case{1, true}, Case{2, false}, Case{1000, false}}) {
      SCOPED_TRACE(c.lightmap_id);
      auto g = two_by_two();
      g.surfaces[2].lightmap_id = c.lightmap_id;
      g.cells[0].right = 2;
      const auto mesh = ground::build_ground_mesh(parse(g));
      std::size_t walls = 0;
      for (const auto& batch : mesh.batches) {
        if (batch.top) continue;
        for (std::uint32_t i = 0; i < batch.index_count; ++i) {
          const auto& v = mesh.vertices[mesh.indices[batch.first_index + i]];
          EXPECT_EQ(v.lightmap_coord == (std::array<float, 2>{0, 0}), !c.lit);
          ++walls;
        }
      }
      EXPECT_EQ(walls, 12u);  // two walls of two triangles
    }
  }
  {
    // A cell list shorter than width × height builds nothing.
    GndFile gnd;
    gnd.width = 2;
    gnd.height = 2;
    gnd.zoom = 10;
    gnd.cubes.resize(3);
    EXPECT_FALSE(ground::has_full_cell_list(gnd));
    const auto mesh = ground::build_ground_mesh(gnd);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.batches.empty());
    EXPECT_EQ(ground::cell_lightmap_size(gnd), (ground::PictureSize{8, 8}));
  }
  {
    // A ground without columns or rows has no cells: no faces and a small
    // picture, however many of the other it claims.
    for (const auto& [width, height] : {std::pair{1000000000, 0}, std::pair{0, 1000000000}}) {
      GndFile gnd;
      gnd.width = width;
      gnd.height = height;
      EXPECT_TRUE(ground::build_ground_mesh(gnd).indices.empty());
      EXPECT_EQ(ground::cell_lightmap_size(gnd), (ground::PictureSize{8, 8}));
      EXPECT_EQ(ground::pack_cell_lightmap(gnd).pixels.size(), 256u);
      EXPECT_TRUE(ground::smooth_vertex_normals(gnd, {}).empty());
      EXPECT_TRUE(ground::build_face_normals(gnd).empty());
    }
  }
}

// A 20 × 18 ground (four chunks, the right and bottom ones partial), cell
// size 10: textures alternate by column, heights rise with x + y, and every
// cell has a front and a right wall where a neighbour exists.
GndLayout chunked_ground() {
  GndLayout g;
  g.width = 20;
  g.height = 18;
  g.zoom = 10;
  g.textures = {"a.bmp", "b.bmp"};
  g.lightmap_count = 1;
  g.lightmap_bytes = lightmap_record(255, {0, 0, 0});
  g.surfaces = {GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}},
                GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 1, 0, {255, 255, 255, 255}}};
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const auto h = static_cast<float>(-(x + y));
      // Front walls of texture a, right walls of texture b.
      g.cells.push_back(GndCellLayout{{h, h, h, h}, x % 2, 0, 1});
    }
  }
  return g;
}

TEST(GroundMesh, FacesGroupedByChunkWithinEachBatch) {
  const auto gnd = parse(chunked_ground());
  const auto mesh = ground::build_ground_mesh(gnd);
  ASSERT_EQ(mesh.chunks.size(), 4u);
  // Every face: 360 tops, 20 × 17 front walls, 19 × 18 right walls.
  EXPECT_EQ(mesh.indices.size(), (360u + 340u + 342u) * 6u);
  ASSERT_EQ(mesh.batches.size(), 4u);  // a tops, a walls, b walls, b tops
  std::uint32_t expected_first = 0;
  std::size_t run = 0;
  for (std::uint32_t b = 0; b < mesh.batches.size(); ++b) {
    const auto& batch = mesh.batches[b];
    EXPECT_EQ(batch.first_index, expected_first);
    std::uint32_t next = batch.first_index;
    std::uint32_t last_chunk = 0;
    bool first_run = true;
    // The batch's runs tile its range in increasing chunk order.
    for (; run < mesh.runs.size() && mesh.runs[run].batch == b; ++run) {
      const auto& r = mesh.runs[run];
      EXPECT_EQ(r.first_index, next);
      EXPECT_TRUE(first_run || r.chunk > last_chunk);
      first_run = false;
      last_chunk = r.chunk;
      next += r.index_count;
      // Every vertex of the run lies in its chunk's cells and bounds.
      const float x0 = static_cast<float>(r.chunk % 2) * 160.0F;
      const float z0 = static_cast<float>(r.chunk / 2) * 160.0F;
      const auto& bounds = mesh.chunks[r.chunk];
      for (std::uint32_t i = r.first_index; i < r.first_index + r.index_count; ++i) {
        const auto& p = mesh.vertices[mesh.indices[i]].position;
        EXPECT_TRUE(p[0] >= x0 && p[0] <= x0 + 160.0F && p[2] >= z0 && p[2] <= z0 + 160.0F)
            << "run " << run << " index " << i;
        EXPECT_TRUE(p[0] >= bounds.min.x && p[0] <= bounds.max.x && p[1] >= bounds.min.y &&
                    p[1] <= bounds.max.y && p[2] >= bounds.min.z && p[2] <= bounds.max.z);
      }
    }
    EXPECT_EQ(next, batch.first_index + batch.index_count);
    expected_first = next;
  }
  EXPECT_EQ(run, mesh.runs.size());
  // The bottom-right chunk: cells 16..19 × 16..17, heights -32 to -36 on
  // their tops, the walls reaching no further.
  EXPECT_EQ(mesh.chunks[3], (ground::ChunkBounds{{160, -36, 160}, {200, -32, 180}}));
}

TEST(GroundMesh, VisibleRangesJoinNeighbouringChunks) {
  const auto mesh = ground::build_ground_mesh(parse(chunked_ground()));
  const auto& batch = mesh.batches[0];
  std::vector<ground::ChunkRun> runs;
  for (const auto& r : mesh.runs) {
    if (r.batch == 0) runs.push_back(r);
  }
  ASSERT_EQ(runs.size(), 4u);
  // A view round the whole ground: one range, the whole batch.
  kelvanor::renderer::Mat4 everything = kelvanor::renderer::Mat4::identity();
  everything.m[0] = everything.m[5] = 1.0F / 1000.0F;
  everything.m[10] = 1.0F / 1000.0F;
  everything.m[14] = 0.5F;
  std::vector<std::array<std::uint32_t, 2>> out{{7, 7}};  // kept: the call appends
  ground::visible_ranges(runs, mesh.chunks,
                         kelvanor::renderer::Frustum::from_view_projection(everything), out);
  EXPECT_EQ(out, (std::vector<std::array<std::uint32_t, 2>>{
                     {7, 7}, {batch.first_index, batch.index_count}}));
  // A view of x ≤ 100 only: the left chunks, which are not neighbours.
  kelvanor::renderer::Mat4 narrow = everything;
  narrow.m[0] = 1.0F / 100.0F;
  out.clear();
  ground::visible_ranges(runs, mesh.chunks,
                         kelvanor::renderer::Frustum::from_view_projection(narrow), out);
  EXPECT_EQ(
      out, (std::vector<std::array<std::uint32_t, 2>>{{runs[0].first_index, runs[0].index_count},
                                                      {runs[2].first_index, runs[2].index_count}}));
}

}  // namespace
}  // namespace kelvanor::renderer::ground_test
