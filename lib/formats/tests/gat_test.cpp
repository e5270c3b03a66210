#include <kelvanor/formats/gat.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace gat_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;
using kelvanor::test_support::FixtureWriter;

using kelvanor::test_support::map_files::write_gat_cell;
using kelvanor::test_support::map_files::write_gat_header;
using CellSpec = kelvanor::test_support::map_files::GatCellLayout;

TEST(GatFile, ReadsCellsRowByRowAndKeepsVersion) {
  // 2 columns, 2 rows; heights carry their cell's index so that a mix-up of
  // rows and columns shows.
  auto w = write_gat_header(2, 2, 0xFF, 0x07);
  const CellSpec cells[] = {{{1, 2, 3, 4}, 0},
                            {{-10, -11, -12, -13}, 3},
                            {{20.5f, 21, 22, 23}, 5},
                            {{30, 31, 32, 33}, 1}};
  for (const auto& c : cells) write_gat_cell(w, c);
  w.fill(0xEE, 7);  // trailing bytes are ignored

  const auto gat = GatFile::parse(w.data());
  ASSERT_TRUE(gat.has_value()) << gat.error().to_string();
  EXPECT_EQ(gat->version_major, 0xFF);
  EXPECT_EQ(gat->version_minor, 0x07);
  EXPECT_EQ(gat->width, 2);
  EXPECT_EQ(gat->height, 2);
  ASSERT_EQ(gat->cells.size(), 4u);
  // Heights keep the sign the file gives.
  EXPECT_EQ(gat->cells[1], (GatCell{{-10, -11, -12, -13}, 7}));
  EXPECT_EQ(gat->cells[2], (GatCell{{20.5f, 21, 22, 23}, 2}));
  EXPECT_EQ(gat->cells[3].flags, 0);
  EXPECT_EQ(gat->cells[0].flags, 3);
}

TEST(GatFile, EmptyGridsSucceed) {
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{7, 0}}) {
    const auto gat = GatFile::parse(write_gat_header(width, height).data());
    ASSERT_TRUE(gat.has_value());
    EXPECT_TRUE(gat->cells.empty());
    EXPECT_EQ(gat->width, width);
  }
}

TEST(GatFile, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    FormatError::Kind expected;
  };
  auto truncated = write_gat_header(1, 2);
  write_gat_cell(truncated, {{0, 0, 0, 0}, 0});
  truncated.zeros(19);  // one byte short of the second cell

  auto negatives = write_gat_header(-1, -1);  // the product alone would be 1
  write_gat_cell(negatives, {{0, 0, 0, 0}, 0});

  const Case cases[] = {
      {"3 bytes", {'G', 'R', 'A'}, FormatError::Kind::UnexpectedEof},
      {"wrong magic", write_gat_header(0, 0).data(), FormatError::Kind::InvalidMagic},
      {"13 bytes",
       {'G', 'R', 'A', 'T', 1, 2, 0, 0, 0, 0, 0, 0, 0},
       FormatError::Kind::UnexpectedEof},
      {"last cell short", truncated.data(), FormatError::Kind::UnexpectedEof},
      {"negative width and height", negatives.data(), FormatError::Kind::UnexpectedEof},
      {"negative width, zero height", write_gat_header(-3, 0).data(),
       FormatError::Kind::UnexpectedEof},
      {"huge grid", write_gat_header(0x7FFFFFFF, 0x7FFFFFFF).data(),
       FormatError::Kind::UnexpectedEof},
  };
  for (const auto& c : cases) {
    auto bytes = c.bytes;
    if (c.expected == FormatError::Kind::InvalidMagic) bytes[3] = 'X';
    const auto gat = GatFile::parse(bytes);
    ASSERT_FALSE(gat.has_value()) << c.what;
    EXPECT_EQ(gat.error().kind(), c.expected) << c.what;
  }
}

TEST(GatCell, FlagsForType) {
  const std::pair<std::uint32_t, std::uint16_t> cases[] = {
      {0, 3}, {1, 0}, {2, 3}, {3, 7}, {4, 3}, {5, 2}, {6, 3}, {7, 0}, {4294967295u, 0}};
  for (const auto& [type, flags] : cases) {
    EXPECT_EQ(GatCell::flags_for_type(type), flags) << type;
  }
}

GatFile grid_2x1() {
  GatFile gat;
  gat.width = 2;
  gat.height = 1;
  gat.cells = {GatCell{{10, 20, 30, 40}, 3}, GatCell{{-4, -8, -12, -16}, 3}};
  return gat;
}

TEST(GatFile, HeightIsBilinearInsideTheCell) {
  const auto gat = grid_2x1();
  EXPECT_FLOAT_EQ(gat.get_height(0, 0), 10);
  EXPECT_FLOAT_EQ(gat.get_height(1, 0), -4);
  EXPECT_FLOAT_EQ(gat.get_height(0.5f, 0.5f), 25);
  EXPECT_FLOAT_EQ(gat.get_height(1.5f, 0.5f), -10);
  EXPECT_FLOAT_EQ(gat.get_height(0.25f, 0), 12.5f);
  EXPECT_FLOAT_EQ(gat.get_height(0, 0.75f), 25);
  // Truncation toward zero: -0.5 still names column 0, whose corners are
  // extrapolated with fx = -0.5.
  EXPECT_FLOAT_EQ(gat.get_height(-0.5f, 0), 5);
}

TEST(GatFile, HeightOutsideTheGridIsZero) {
  const auto gat = grid_2x1();
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, float> outside[] = {{2, 0},     {-1.5f, 0},  {0, 1},      {0, -1},
                                             {3e9f, 0},  {-3e9f, 0},  {inf, 0.5f}, {-inf, 0},
                                             {0, 1e38f}, {0.5f, -inf}};
  for (const auto& [x, y] : outside) EXPECT_EQ(gat.get_height(x, y), 0.0f) << x << "," << y;

  // A record whose cell list is shorter than its sizes (not from the parser)
  // answers 0 instead of reading past the list.
  auto short_list = grid_2x1();
  short_list.height = 3;
  EXPECT_EQ(short_list.get_height(1.5f, 2.5f), 0.0f);
}

}  // namespace
}  // namespace gat_test
