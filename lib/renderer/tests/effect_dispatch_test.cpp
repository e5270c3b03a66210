#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelvanor::renderer::BlendBucket;
using kelvanor::renderer::DrawRecord;
using kelvanor::renderer::EffectDispatcher;
using kelvanor::renderer::kBillboardKind;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::testing::open_renderer;
using kelvanor::renderer::testing::PassRecorder;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;

constexpr int kDispatchWidth = 64;
constexpr int kDispatchHeight = 48;

DrawRecord dispatch_record(float z, std::uint32_t order, BlendBucket bucket) {
  DrawRecord record;
  record.view_z = z;
  record.order = order;
  record.bucket = bucket;
  return record;
}

// A screen rectangle in pixels drawn as a billboard record.
DrawRecord screen_quad(float x, float y, float w, float h, std::array<float, 4> color,
                       const gpu::BindGroup& texture,
                       BlendBucket bucket = BlendBucket::AlphaDepth) {
  DrawRecord record;
  record.vertices = kelvanor::renderer::testing::rect_vertices(x, y, w, h, 0.5F, color);
  record.indices = {0, 1, 2, 0, 2, 3};
  record.texture = texture;
  record.bucket = bucket;
  record.kind = kBillboardKind;
  return record;
}

TEST(EffectPartitionAndSort, BucketsThenFarToNearThenOrderThenRecordOrder) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<DrawRecord> records;
    std::vector<std::uint32_t> expected;  // buckets 0 to 4 in drawing order
  };
  const Case cases[] = {
      {"farther first",
       {dispatch_record(-10, 0, BlendBucket::AlphaDepth),
        dispatch_record(-20, 1, BlendBucket::AlphaDepth)},
       {1, 0}},
      {"equal z by order number",
       {dispatch_record(-5, 3, BlendBucket::AdditiveDepth),
        dispatch_record(-5, 1, BlendBucket::AdditiveDepth)},
       {1, 0}},
      {"equal z and order keep record order",
       {dispatch_record(-5, 2, BlendBucket::AlphaOnTop),
        dispatch_record(-5, 2, BlendBucket::AlphaOnTop),
        dispatch_record(-5, 2, BlendBucket::AlphaOnTop)},
       {0, 1, 2}},
      {"NaN falls back to order numbers",
       {dispatch_record(kNaN, 2, BlendBucket::AlphaDepth),
        dispatch_record(-1, 1, BlendBucket::AlphaDepth),
        dispatch_record(kNaN, 0, BlendBucket::AlphaDepth)},
       {2, 1, 0}},
      {"last bucket after a nearer first bucket",
       {dispatch_record(-50, 0, BlendBucket::AdditiveLast),
        dispatch_record(-1, 1, BlendBucket::AlphaDepth),
        dispatch_record(-3, 2, BlendBucket::AdditiveOnTop)},
       {1, 2, 0}},
  };
  for (const auto& c : cases) {
    const auto sorted = kelvanor::renderer::partition_and_sort(c.records);
    std::vector<std::uint32_t> flat;
    for (const auto& bucket : sorted) flat.insert(flat.end(), bucket.begin(), bucket.end());
    EXPECT_EQ(flat, c.expected) << c.name;
  }
}

TEST(EffectPackRecords, IndicesAreOffsetAndABadRecordIsLeftOut) {
  DrawRecord a;
  a.vertices.resize(3);
  a.indices = {0, 1, 2};
  DrawRecord bad;
  bad.vertices.resize(2);
  bad.indices = {0, 1, 2};  // 2 is past its own vertices
  DrawRecord b;
  b.vertices.resize(4);
  b.indices = {3, 2, 0};
  const auto packed = kelvanor::renderer::pack_records(std::vector{a, bad, b});
  EXPECT_EQ(packed.vertices.size(), 7U);
  EXPECT_EQ(packed.indices, (std::vector<std::uint32_t>{0, 1, 2, 6, 5, 3}));
  ASSERT_EQ(packed.ranges.size(), 3U);
  EXPECT_EQ(packed.ranges[1].index_count, 0U);
  EXPECT_EQ(packed.ranges[2].first_index, 3U);
  EXPECT_EQ(packed.ranges[2].index_count, 3U);
}

class EffectDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    dispatcher.emplace(renderer->device());
  }
  void TearDown() override {
    if (renderer) renderer->device().set_pass_observer(nullptr);
  }

  // Clears colour to black and depth to 1, then dispatches each list in turn
  // into one encoder.
  std::vector<std::uint8_t> dispatch(const std::vector<std::vector<DrawRecord>>& lists,
                                     PassRecorder* recorder = nullptr) {
    {
      gpu::CommandEncoder encoder(renderer->device(), "test");
      {
        const auto cleared = encoder.begin_render_pass(
            {"clear",
             {gpu::View::surface(), std::array<double, 4>{0.0, 0.0, 0.0, 1.0}},
             gpu::DepthAttachment{RenderDevice::depth_view(), 1.0F}});
      }
      renderer->device().set_pass_observer(recorder);
      for (const auto& list : lists) {
        dispatcher->dispatch(list, encoder, gpu::View::surface(), RenderDevice::depth_view(),
                             renderer->global_uniforms().bind_group(), renderer->overlay_sprites(),
                             renderer->primitive_registry());
      }
      renderer->device().set_pass_observer(nullptr);
    }
    return renderer->device().read_pixels();
  }
  static Rgba at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    return pixel_at(pixels, kDispatchWidth, x, y);
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kDispatchWidth, kDispatchHeight);
  std::optional<EffectDispatcher> dispatcher;
};

TEST_F(EffectDispatchTest, TextureLookupTriesEachAlternativeWithoutLoading) {
  auto& cache = renderer->texture_cache();
  for (const auto& [name, label] : {std::pair{"b.tga", "b"},
                                    {"data/texture/effect/c.tga", "c"},
                                    {"data/texture/work/d.tga", "d"}}) {
    cache.insert(name,
                 kelvanor::renderer::texture::create_texture_bind_group(
                     renderer->device(), {1, 1, {255, 255, 255, 255}}, cache.layout(), label),
                 1, 1);
  }
  struct Case {
    const char* name;
    const char* expected;  // label, or empty for nothing found
  };
  const Case cases[] = {
      {"a.tga|b.tga", "b"}, {"a.tga|x.tga", ""},  {"c.tga", "c"}, {"work/d.tga", "d"}, {"", ""},
      {"|b.tga", "b"},      {"c.tga|b.tga", "c"},
  };
  for (const auto& c : cases) {
    const auto* found = kelvanor::renderer::lookup_effect_texture(cache, c.name);
    EXPECT_EQ(found ? found->label() : std::string{}, c.expected) << c.name;
  }
}

TEST_F(EffectDispatchTest, BuffersGrowToPowersOfTwo) {
  const auto& white = renderer->white_bind_group();
  EXPECT_EQ(dispatcher->vertex_capacity(), 4096U);
  EXPECT_EQ(dispatcher->index_capacity(), 8192U);
  auto big = screen_quad(0, 0, 4, 4, {1, 1, 1, 1}, white);
  big.vertices.resize(4096);
  big.indices.resize(5000, 0);
  dispatch({{big}});
  EXPECT_EQ(dispatcher->vertex_capacity(), 4096U);
  EXPECT_EQ(dispatcher->index_capacity(), 8192U);
  big.vertices.resize(4097);
  dispatch({{big}});
  EXPECT_EQ(dispatcher->vertex_capacity(), 8192U);
  EXPECT_EQ(dispatcher->index_capacity(), 8192U);
}

TEST_F(EffectDispatchTest, NothingToDrawBeginsNoPass) {
  DrawRecord empty;
  empty.kind = kBillboardKind;
  DrawRecord no_indices = screen_quad(0, 0, 4, 4, {1, 1, 1, 1}, renderer->white_bind_group());
  no_indices.indices.clear();
  PassRecorder recorder;
  dispatch({{}, {empty}, {no_indices}}, &recorder);
  EXPECT_TRUE(recorder.passes.empty());
}

TEST_F(EffectDispatchTest, PipelinesSwitchOnlyWhenKindOrBucketChanges) {
  const auto& white = renderer->white_bind_group();
  const std::vector<DrawRecord> records{
      screen_quad(0, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AdditiveLast),
      screen_quad(4, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AlphaDepth),
      screen_quad(8, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AlphaDepth),
      screen_quad(12, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AlphaOnTop),
      screen_quad(16, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AdditiveDepth),
      screen_quad(20, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AdditiveOnTop),
  };
  PassRecorder recorder;
  dispatch({records}, &recorder);
  EXPECT_EQ(recorder.passes, std::vector<std::string>{"effect_unified"});
  EXPECT_EQ(recorder.pipelines,
            (std::vector<std::string>{"sprite_slot_0", "sprite_slot_4", "sprite_slot_2",
                                      "sprite_slot_5", "sprite_slot_0"}));
}

TEST_F(EffectDispatchTest, EachDispatchDrawsItsOwnUploadAndBadRecordsAreDropped) {
  const auto& white = renderer->white_bind_group();
  auto bad = screen_quad(0, 24, 16, 16, {0, 0, 1, 1}, white);
  bad.indices[1] = 4;
  // A kind without a renderer is skipped; the rest of the pass still draws.
  auto unknown = screen_quad(20, 24, 16, 16, {1, 1, 0, 1}, white);
  unknown.kind = 3;
  const auto pixels = dispatch({{screen_quad(0, 0, 16, 16, {1, 0, 0, 1}, white), bad},
                                {unknown, screen_quad(32, 0, 16, 16, {0, 1, 0, 1}, white)}});
  EXPECT_EQ(at(pixels, 8, 8), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 40, 8), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pixels, 8, 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 28, 32), (Rgba{0, 0, 0, 255}));
}

}  // namespace
