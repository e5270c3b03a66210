#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gnd_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::gnd::GndCell;
using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::gnd::GndSurface;
using kelvanor::formats::gnd::Lightmap;
using kelvanor::test_support::map_files::GndCellLayout;
using kelvanor::test_support::map_files::GndLayout;
using kelvanor::test_support::map_files::GndSurfaceLayout;
using kelvanor::test_support::map_files::write_gnd;
using kelvanor::test_support::map_files::write_gnd_header;

// The parsed form of what the layout wrote.
std::vector<GndSurface> surfaces_of(const GndLayout& g) {
  std::vector<GndSurface> out;
  for (const auto& s : g.surfaces) out.push_back({s.u, s.v, s.texture_id, s.lightmap_id, s.color});
  return out;
}

std::vector<GndCell> cells_of(const GndLayout& g) {
  std::vector<GndCell> out;
  for (const auto& c : g.cells) out.push_back({c.heights, c.top, c.front, c.right});
  return out;
}

// Two 8 × 8 lightmap records whose every byte differs.
std::vector<std::uint8_t> two_lightmap_records() {
  std::vector<std::uint8_t> bytes(512);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

Lightmap lightmap_from(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  Lightmap lm;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 64, lm.brightness.begin());
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 64), 192, lm.color.begin());
  return lm;
}

GndLayout sample_layout(std::uint8_t major, std::uint8_t minor, bool wide_cubes) {
  GndLayout g;
  g.major = major;
  g.minor = minor;
  g.width = 2;
  g.height = 1;
  g.zoom = 12.5f;
  g.textures = {"ground\\grass.bmp", "ground\\rock.bmp"};
  g.lightmap_count = 2;
  g.lightmap_bytes = two_lightmap_records();
  g.surfaces = {GndSurfaceLayout{{0, 1, 0, 1}, {0, 0, 1, 1}, 1, 1, {10, 20, 30, 255}}};
  g.cells = {GndCellLayout{{1, 2, 3, 4}, 0, -1, 0}, GndCellLayout{{-5, -6, -7, -8}, -1, 3, -1}};
  g.wide_cells = wide_cubes;
  return g;
}

TEST(GndFile, ReadsEachSideOfTheLightmapAndCubeGate) {
  struct Case {
    std::uint8_t major, minor;
    bool stored_lightmaps;  // lightmaps as stored and 28-byte cubes
  };
  const Case cases[] = {{0, 9, false}, {1, 6, false}, {1, 7, true}, {2, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.major} << "." << int{c.minor});
    auto layout = sample_layout(c.major, c.minor, c.stored_lightmaps);
    auto bytes = write_gnd(layout);
    bytes.insert(bytes.end(), {1, 2, 3});  // ignored

    const auto gnd = GndFile::parse(bytes);
    ASSERT_TRUE(gnd.has_value()) << gnd.error().to_string();
    EXPECT_EQ(gnd->version_major, c.major);
    EXPECT_EQ(gnd->version_minor, c.minor);
    EXPECT_EQ(gnd->width, 2);
    EXPECT_EQ(gnd->height, 1);
    EXPECT_EQ(gnd->zoom, 12.5f);
    EXPECT_EQ(gnd->texture_names, layout.textures);
    ASSERT_EQ(gnd->lightmaps.size(), 2u);
    if (c.stored_lightmaps) {
      EXPECT_EQ(gnd->lightmaps[0], lightmap_from(layout.lightmap_bytes, 0));
      EXPECT_EQ(gnd->lightmaps[1], lightmap_from(layout.lightmap_bytes, 256));
    } else {
      EXPECT_EQ(gnd->lightmaps[0], Lightmap{});
      EXPECT_EQ(gnd->lightmaps[1], Lightmap{});
    }
    EXPECT_EQ(gnd->surfaces, surfaces_of(layout));
    EXPECT_EQ(gnd->cubes, cells_of(layout));
  }
}

TEST(GndFile, NarrowCubeIdsWidenWithTheirSign) {
  GndLayout g;
  g.major = 1;
  g.minor = 6;
  g.width = 1;
  g.height = 1;
  g.wide_cells = false;
  g.cells = {GndCellLayout{{0, 0, 0, 0}, 0xFFFF, 0x0003, 0xFFFF}};
  const auto gnd = GndFile::parse(write_gnd(g));
  ASSERT_TRUE(gnd.has_value());
  ASSERT_EQ(gnd->cubes.size(), 1u);
  EXPECT_EQ(gnd->cubes[0].top_surface_id, -1);
  EXPECT_EQ(gnd->cubes[0].front_surface_id, 3);
  EXPECT_EQ(gnd->cubes[0].right_surface_id, -1);
}

TEST(GndFile, EmptyListsStillReadTheirHeaders) {
  // No lightmaps (the 16-byte header is still there), no surfaces, and a
  // zero-width grid: the parse ends after the surfaces.
  GndLayout g;
  g.width = 0;
  g.height = 9;
  g.textures = {"a.bmp"};
  g.surfaces = {GndSurfaceLayout{{1, 2, 3, 4}, {5, 6, 7, 8}, 0, -1, {1, 2, 3, 4}}};
  const auto gnd = GndFile::parse(write_gnd(g));
  ASSERT_TRUE(gnd.has_value()) << gnd.error().to_string();
  EXPECT_TRUE(gnd->lightmaps.empty());
  EXPECT_EQ(gnd->surfaces, surfaces_of(g));
  EXPECT_TRUE(gnd->cubes.empty());
}

TEST(GndFile, LightmapRecordsOfOtherSizes) {
  // A 4 × 4 record (64 bytes) fills the brightness only; the colour stays
  // zero and the next record is not borrowed from. A 16 × 16 record (1024
  // bytes) keeps its first 256 bytes and skips the rest.
  struct Case {
    std::int32_t texels;
    std::size_t record_bytes;
  };
  for (const auto& c : {Case{4, 64}, Case{16, 1024}}) {
    SCOPED_TRACE(c.texels);
    GndLayout g;
    g.lightmap_count = 2;
    g.lightmap_width = c.texels;
    g.lightmap_height = c.texels;
    g.lightmap_bytes.resize(2 * c.record_bytes);
    for (std::size_t i = 0; i < g.lightmap_bytes.size(); ++i) {
      g.lightmap_bytes[i] = static_cast<std::uint8_t>(i / c.record_bytes + 1);
    }
    g.surfaces = {GndSurfaceLayout{}};
    // Enough data after the lightmaps for the memory they take.
    g.width = 1;
    g.height = 20;
    g.cells.assign(20, GndCellLayout{{9, 9, 9, 9}, 0, 0, 0});

    const auto gnd = GndFile::parse(write_gnd(g));
    ASSERT_TRUE(gnd.has_value()) << gnd.error().to_string();
    ASSERT_EQ(gnd->lightmaps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      Lightmap expected;
      const auto fill = static_cast<std::uint8_t>(i + 1);
      expected.brightness.fill(fill);
      if (c.record_bytes >= 256) expected.color.fill(fill);
      EXPECT_EQ(gnd->lightmaps[i], expected) << i;
    }
    EXPECT_EQ(gnd->cubes, cells_of(g));
  }
}

TEST(GndFile, RefusesDamagedHeadersAndCounts) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    FormatError::Kind expected = FormatError::Kind::UnexpectedEof;
  };
  const auto with = [](auto change) {
    auto g = sample_layout(1, 7, true);
    change(g);
    return write_gnd(g);
  };
  // The header says more than the layout writes: `write_gnd_header` alone.
  const auto header_only = [](auto change, std::int32_t texture_count) {
    GndLayout g;
    change(g);
    return write_gnd_header(g, texture_count).take();
  };

  std::vector<std::uint8_t> bad_magic = with([](GndLayout&) {});
  bad_magic[0] = 'X';
  std::vector<std::uint8_t> short_header = with([](GndLayout&) {});
  short_header.resize(25);
  std::vector<std::uint8_t> cut_last_cube = with([](GndLayout&) {});
  cut_last_cube.pop_back();
  // An EUC-KR lead byte with no valid trail byte.
  auto bad_name = with([](GndLayout& g) { g.textures = {"\x81\x20"}; });

  const Case cases[] = {
      {"3 bytes", {'G', 'R', 'G'}},
      {"wrong magic", bad_magic, FormatError::Kind::InvalidMagic},
      {"25 bytes", short_header},
      {"last cube short", cut_last_cube},
      {"texture name undecodable", bad_name, FormatError::Kind::InvalidString},
      {"negative width", with([](GndLayout& g) { g.width = -2; })},
      {"negative height", with([](GndLayout& g) { g.height = -1; })},
      // The product alone would be 2, which the two cubes written could fill.
      {"negative width and height", with([](GndLayout& g) { g.width = g.height = -1; })},
      {"huge grid", with([](GndLayout& g) { g.width = g.height = 0x7FFFFFFF; })},
      {"negative texture count", header_only([](GndLayout&) {}, -1)},
      {"negative name length", with([](GndLayout& g) { g.name_length = -80; })},
      {"negative name length, no names", with([](GndLayout& g) {
         g.textures.clear();
         g.name_length = -1;
       })},
      {"texture count beyond the data", header_only([](GndLayout&) {}, 0x7FFFFFFF)},
      {"empty names beyond the data",
       header_only([](GndLayout& g) { g.name_length = 0; }, 0x7FFFFFFF)},
      {"negative lightmap count", with([](GndLayout& g) { g.lightmap_count = -1; })},
      {"lightmap count beyond the data", with([](GndLayout& g) { g.lightmap_count = 0x7FFFFFFF; })},
      {"negative lightmap sizes", with([](GndLayout& g) {
         g.lightmap_width = -8;
         g.lightmap_height = -8;
       })},
      // 65536 × 65536 × 4 wraps to 0 in 32 bits.
      {"lightmap size that wraps", with([](GndLayout& g) {
         g.lightmap_width = 65536;
         g.lightmap_height = 65536;
       })},
      {"largest lightmap size", with([](GndLayout& g) {
         g.lightmap_width = 0x7FFFFFFF;
         g.lightmap_height = 0x7FFFFFFF;
       })},
      // Zero-byte records cost 256 bytes each in memory and nothing in input.
      {"many empty lightmaps, old version", with([](GndLayout& g) {
         g.major = 1;
         g.minor = 6;
         g.lightmap_count = 1000000;
         g.lightmap_width = g.lightmap_height = 0;
         g.lightmap_bytes.clear();
       })},
      {"many empty lightmaps", with([](GndLayout& g) {
         g.lightmap_count = 1000000;
         g.lightmap_width = g.lightmap_height = 0;
         g.lightmap_bytes.clear();
       })},
      {"negative surface count",
       [&] {
         auto g = sample_layout(1, 7, true);
         g.surfaces.clear();
         g.cells.clear();
         g.width = 0;
         auto bytes = write_gnd(g);
         bytes[bytes.size() - 1] = 0xFF;  // the surface count, now 0xFF000000
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    const auto gnd = GndFile::parse(c.bytes);
    ASSERT_FALSE(gnd.has_value()) << c.what;
    EXPECT_EQ(gnd.error().kind(), c.expected) << c.what << ": " << gnd.error().to_string();
  }
}

}  // namespace
}  // namespace gnd_test
