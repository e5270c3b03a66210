#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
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

namespace kelvanor::renderer::effect_dispatch_test {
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
  kelvanor::renderer::PackedRecords packed;
  kelvanor::renderer::pack_records(std::vector{a, bad, b}, packed);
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

  // Clears colour to black and depth to `depth`, then dispatches each list
  // in turn into one encoder.
  std::vector<std::uint8_t> dispatch(const std::vector<std::vector<DrawRecord>>& lists,
                                     PassRecorder* recorder = nullptr, float depth = 1.0F) {
    {
      gpu::CommandEncoder encoder(renderer->device(), "test");
      {
        const auto cleared = encoder.begin_render_pass(
            {"clear",
             {gpu::View::surface(), std::array<double, 4>{0.0, 0.0, 0.0, 1.0}},
             gpu::DepthAttachment{RenderDevice::depth_view(), depth}});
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
  unknown.kind = kelvanor::renderer::kPrimitiveKindCount;
  const auto pixels = dispatch({{screen_quad(0, 0, 16, 16, {1, 0, 0, 1}, white), bad},
                                {unknown, screen_quad(32, 0, 16, 16, {0, 1, 0, 1}, white)}});
  EXPECT_EQ(at(pixels, 8, 8), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 40, 8), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pixels, 8, 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(at(pixels, 28, 32), (Rgba{0, 0, 0, 255}));
}

// With the camera's view-projection the identity, world coordinates are
// clip coordinates: x and y in -1..1 (y up), z the depth in 0..1.
void set_identity_camera(const Renderer& renderer) {
  using kelvanor::renderer::Mat4;
  kelvanor::renderer::CameraUniform identity{
      Mat4::identity(), Mat4::identity(), Mat4::identity(), {0, 0, 0, 1}};
  renderer.global_uniforms().camera_buffer().write_value(0, identity);
}

// A rectangle of clip space as a primitive record of `kind`.
DrawRecord clip_quad(float x0, float y0, float x1, float y1, float z, std::uint8_t kind,
                     BlendBucket bucket, const gpu::BindGroup& texture,
                     std::array<float, 4> color = {1, 1, 1, 1}) {
  DrawRecord record;
  record.vertices = kelvanor::renderer::testing::rect_vertices(x0, y0, x1 - x0, y1 - y0, z, color);
  record.indices = {0, 1, 2, 0, 2, 3};
  record.texture = texture;
  record.bucket = bucket;
  record.kind = kind;
  return record;
}

// Column `i` of five side by side across clip space, at depth 0.5, and the
// pixel at its centre.
DrawRecord column_quad(std::size_t i, std::uint8_t kind, BlendBucket bucket,
                       const gpu::BindGroup& texture) {
  const float x0 = -1.0F + 0.4F * static_cast<float>(i);
  return clip_quad(x0, -0.5F, x0 + 0.3F, 0.5F, 0.5F, kind, bucket, texture);
}
Rgba column_centre(const std::vector<std::uint8_t>& pixels, std::size_t i) {
  const float centre = -0.85F + 0.4F * static_cast<float>(i);
  const auto x = static_cast<int>((centre + 1.0F) * 0.5F * kDispatchWidth);
  return pixel_at(pixels, kDispatchWidth, x, kDispatchHeight / 2);
}

// Within 1 per colour channel.
void expect_near(Rgba actual, Rgba expected, const std::string& name) {
  EXPECT_NEAR(actual.r, expected.r, 1) << name << ": " << actual;
  EXPECT_NEAR(actual.g, expected.g, 1) << name << ": " << actual;
  EXPECT_NEAR(actual.b, expected.b, 1) << name << ": " << actual;
}

TEST_F(EffectDispatchTest, PrimitiveShadersShapeAndCutTheTextureAlpha) {
  set_identity_camera(*renderer);
  auto texel = [&](std::uint8_t alpha, const char* label) {
    return kelvanor::renderer::texture::create_texture_bind_group(
        renderer->device(), {1, 1, {255, 255, 255, alpha}}, renderer->texture_cache().layout(),
        label);
  };
  const auto half = texel(128, "half");
  const auto faint = texel(13, "faint");
  struct Case {
    const char* name;
    std::uint8_t kind;
    const gpu::BindGroup& texture;
    std::uint8_t expected;  // grey level over black
  };
  // 255 × (128 / 255)^2.2 ≈ 56; 13 / 255 = 0.051 is under the strict
  // cut-off (0.06) and over the loose one (0.002).
  const Case cases[] = {
      {"shaped alpha (frustum)", 0, half, 56},  {"plain alpha (cylinder)", 1, half, 128},
      {"strict cut-off (sphere)", 4, faint, 0}, {"loose cut-off (plain world quad)", 6, faint, 13},
      {"shaped world quad", 5, half, 56},
  };
  std::vector<DrawRecord> records;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    records.push_back(column_quad(i, cases[i].kind, BlendBucket::AlphaDepth, cases[i].texture));
  }
  const auto pixels = dispatch({records});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto v = cases[i].expected;
    expect_near(column_centre(pixels, i), Rgba{v, v, v, 255}, cases[i].name);
  }
}

TEST_F(EffectDispatchTest, DepthTestFollowsTheKindAndBucket) {
  set_identity_camera(*renderer);
  const auto& white = renderer->white_bind_group();
  struct Case {
    const char* name;
    std::uint8_t kind;
    BlendBucket bucket;
    bool shown;
  };
  // Depth cleared to 0.25 stands for a nearer quad; every record lies at 0.5.
  const Case cases[] = {
      {"sphere, depth test off", 4, BlendBucket::AlphaOnTop, true},
      {"frustum, still depth-tested", 0, BlendBucket::AlphaOnTop, false},
      {"ground disc, additive on top", 2, BlendBucket::AdditiveOnTop, true},
      {"world quad, depth-tested", 5, BlendBucket::AlphaDepth, false},
      {"full-screen overlay", 11, BlendBucket::AlphaDepth, true},
  };
  std::vector<DrawRecord> records;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    records.push_back(column_quad(i, cases[i].kind, cases[i].bucket, white));
  }
  const auto pixels = dispatch({records}, nullptr, 0.25F);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::uint8_t v = cases[i].shown ? 255 : 0;
    expect_near(column_centre(pixels, i), Rgba{v, v, v, 255}, cases[i].name);
  }
}

TEST_F(EffectDispatchTest, PrimitivePipelinesSwitchOnlyWhenKindOrBucketChanges) {
  set_identity_camera(*renderer);
  const auto& white = renderer->white_bind_group();
  auto at = [&](float z, std::uint8_t kind, BlendBucket bucket) {
    auto record = clip_quad(-0.5F, -0.5F, 0.5F, 0.5F, 0.5F, kind, bucket, white);
    record.view_z = z;
    return record;
  };
  auto billboard = screen_quad(0, 0, 4, 4, {1, 1, 1, 1}, white, BlendBucket::AlphaOnTop);
  billboard.view_z = -1;
  const std::vector<DrawRecord> records{
      at(-4, 0, BlendBucket::AlphaDepth),    at(-3, 0, BlendBucket::AlphaDepth),
      at(-2, 4, BlendBucket::AlphaDepth),    at(-1, 4, BlendBucket::AlphaDepth),
      at(-2, 4, BlendBucket::AlphaOnTop),    billboard,
      at(-5, 11, BlendBucket::AdditiveLast),
  };
  PassRecorder recorder;
  dispatch({records}, &recorder);
  EXPECT_EQ(recorder.passes, std::vector<std::string>{"effect_unified"});
  EXPECT_EQ(recorder.pipelines,
            (std::vector<std::string>{"effect_frustum", "effect_sphere", "effect_sphere",
                                      "sprite_slot_4", "effect_fullscreen"}));
}

}  // namespace
}  // namespace kelvanor::renderer::effect_dispatch_test
