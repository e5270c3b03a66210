#include <kelvanor/formats/imf.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace imf_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::imf::ImfFile;
using kelvanor::formats::imf::ImfLayerOrder;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

// Priorities per layer, per action, per frame; x and y are the frame's
// position in the file so that they can be checked too.
using Layers = std::vector<std::vector<std::vector<std::int32_t>>>;

Bytes write_imf(const Layers& layers, float version = 1.0f) {
  FixtureWriter w;
  w.f32(version).i32(0x7777).i32(static_cast<std::int32_t>(layers.size()) - 1);
  for (const auto& actions : layers) {
    w.i32(static_cast<std::int32_t>(actions.size()));
    for (std::size_t a = 0; a < actions.size(); ++a) {
      w.i32(static_cast<std::int32_t>(actions[a].size()));
      for (std::size_t k = 0; k < actions[a].size(); ++k) {
        w.i32(actions[a][k]).i32(static_cast<std::int32_t>(a)).i32(static_cast<std::int32_t>(k));
      }
    }
  }
  return w.take();
}

TEST(ImfFile, ParsesLayersActionsAndFrames) {
  const auto bytes = write_imf({{{5, 6}, {}}, {{7}}}, 2.5f);
  const auto file = ImfFile::parse(bytes);
  ASSERT_TRUE(file) << file.error().to_string();
  EXPECT_EQ(file->version, 2.5f);
  ASSERT_EQ(file->layers.size(), 2u);
  ASSERT_EQ(file->layers[0].actions.size(), 2u);
  const auto& motion = file->layers[0].actions[0].frames.at(1);
  EXPECT_EQ(motion.priority, 6);
  EXPECT_EQ(motion.x, 0);
  EXPECT_EQ(motion.y, 1);
  EXPECT_TRUE(file->layers[0].actions[1].frames.empty());
  EXPECT_EQ(file->layers[1].actions[0].frames.at(0).priority, 7);

  // Trailing bytes are ignored; one byte fewer fails.
  Bytes longer = bytes;
  longer.push_back(0xCC);
  EXPECT_TRUE(ImfFile::parse(longer));
  EXPECT_FALSE(ImfFile::parse(Bytes(bytes.begin(), bytes.end() - 1)));
}

TEST(ImfFile, EmptyFilesAndAnyVersion) {
  const auto none = ImfFile::parse(write_imf({}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->layers.empty());
  EXPECT_FALSE(ImfLayerOrder::from_file(*none));

  const auto nan = ImfFile::parse(write_imf({{}}, std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->version));
  EXPECT_EQ(nan->layers.size(), 1u);  // last layer index 0: exactly one layer
}

TEST(ImfFile, RejectsShortDataAndBadCounts) {
  const auto header = [](std::int32_t last_layer) {
    FixtureWriter w;
    w.f32(1.0f).i32(0).i32(last_layer);
    return w;
  };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"eleven bytes", Bytes(11, 0)},
      {"last layer index below -1", header(-2).zeros(16).take()},
      {"layer count beyond the data", header(1000000).zeros(16).take()},
      {"negative action count", header(0).i32(-1).zeros(16).take()},
      {"action count beyond the data", header(0).i32(0x7FFFFFFF).zeros(16).take()},
      {"negative frame count", header(0).i32(1).i32(-3).zeros(36).take()},
      {"frame count beyond the data", header(0).i32(1).i32(4).zeros(36).take()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = ImfFile::parse(c.bytes);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), FormatError::Kind::UnexpectedEof);
  }
}

TEST(ImfLayerOrder, MarksFramesWithPriorityZeroThatTheSecondLayerHas) {
  const auto file = ImfFile::parse(write_imf({{{0, 1, 0}, {0, 0, 0}}, {{5, 5}}, {{0, 0, 0}}}));
  ASSERT_TRUE(file);
  const auto order = ImfLayerOrder::from_file(*file);
  ASSERT_TRUE(order);
  const std::vector<std::vector<bool>> expected{{true, false, false}, {false, false, false}};
  EXPECT_EQ(order->table, expected);

  const auto one_layer = ImfFile::parse(write_imf({{{0, 0}}}));
  ASSERT_TRUE(one_layer);
  EXPECT_FALSE(ImfLayerOrder::from_file(*one_layer));
}

}  // namespace
}  // namespace imf_test
