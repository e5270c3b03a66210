// Effect animations (STR): the batches of STR files built as records under a
// camera at known values, the cache over a real archive and GL textures,
// and a real frame of one STR layer.
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_str_test {
namespace {

using effect::StrEffectCache;
using effect::StrEffectEntry;
using effect::StrEmitterInput;
using formats::str_effect::EffectFrame;
using formats::str_effect::EffectLayer;
using formats::str_effect::StrEffectFile;
using testing::Encoding;
using testing::GlWindow;
using testing::TestArchive;

constexpr float kStrWidth = 320.0F;
constexpr float kStrHeight = 240.0F;
constexpr float kStrNaN = std::numeric_limits<float>::quiet_NaN();
// The scale at the camera's target (200 units away) with tile size 10:
// cot(7.5°) / 200 × 240 / 2 × 10 / 75.
constexpr float kStrScale = 0.6076603F;
constexpr const char* kStrName = "fx";

// The default orbit camera (target at the origin, 200 units away, pitch
// 55°, vertical field of view 15°), fitted to the screen: the origin is at
// (160, 120).
Camera str_camera() {
  Camera camera;
  camera.aspect = kStrWidth / kStrHeight;
  return camera;
}

// A base key at `frame`: a 16 × 16 square about the point (320, 320),
// opaque white, alpha-blended.
EffectFrame base_key(std::int32_t frame) {
  EffectFrame key;
  key.frame = frame;
  key.key_type = 0;
  key.position = {320.0F, 320.0F};
  key.corner_x = {-8.0F, 8.0F, 8.0F, -8.0F};
  key.corner_y = {-8.0F, -8.0F, 8.0F, 8.0F};
  key.color = {255.0F, 255.0F, 255.0F, 255.0F};
  key.source_blend = 5;
  key.destination_blend = 6;
  return key;
}

// A change key at `frame` that changes nothing.
EffectFrame delta_key(std::int32_t frame) {
  EffectFrame key;
  key.frame = frame;
  key.key_type = 1;
  return key;
}

// An entry of the layers with `slots` texture names each, every slot
// present (bindings need no GPU).
StrEffectEntry entry_of(std::vector<std::vector<EffectFrame>> layers, std::uint32_t frame_rate = 1,
                        std::uint32_t last_frame = 0, std::size_t slots = 1) {
  StrEffectEntry entry;
  entry.file.frame_rate = frame_rate;
  entry.file.last_frame = last_frame;
  for (auto& keys : layers) {
    EffectLayer layer;
    for (std::size_t i = 0; i < slots; ++i) layer.texture_names.push_back("t" + std::to_string(i));
    layer.keyframes = std::move(keys);
    entry.texture_names.push_back(layer.texture_names);
    entry.textures.emplace_back(slots, gpu::BindGroup{});
    entry.file.layers.push_back(std::move(layer));
  }
  return entry;
}

// The batches of one input of `entry` at the origin.
std::vector<SpriteBatch> batches_of(StrEffectEntry entry, float elapsed, bool loop = false,
                                    StrEffectCache* keep = nullptr) {
  StrEffectCache local;
  StrEffectCache& cache = keep != nullptr ? *keep : local;
  cache.insert(kStrName, std::move(entry));
  const StrEmitterInput input{kStrName, {0.0F, 0.0F, 0.0F}, elapsed, loop};
  return effect::build_str_effect_batches(std::span(&input, 1), cache, str_camera(), kStrWidth,
                                          kStrHeight, 10.0F);
}

// --- batches ---

// A base key and its change key at frame 0 moving the layer one canvas
// pixel right per frame: the layer's x offset divided by the scale is the
// frame shown.
TEST(StrBatches, FrameFromTheRateWrapsWhenLoopingAndEndsOtherwise) {
  struct Case {
    std::uint32_t last_frame;
    float elapsed;
    bool loop;
    std::optional<float> frame;
  };
  const Case cases[] = {
      {30, 1.0F, false, 20.0F},          {30, 1.49F, false, 29.8F}, {30, 1.5F, false, std::nullopt},
      {30, 20.0F, false, std::nullopt},  {30, 2.25F, true, 15.0F},  {30, 1.5F, true, 0.0F},
      {0, 100.0F, false, 2000.0F},  // no last frame: never over
      {30, kStrNaN, true, std::nullopt},
  };
  for (const auto& c : cases) {
    auto moving = delta_key(0);
    moving.position = {1.0F, 0.0F};
    const auto batches =
        batches_of(entry_of({{base_key(0), moving}}, 20, c.last_frame), c.elapsed, c.loop);
    const std::string row = std::to_string(c.elapsed) + (c.loop ? " looping" : "");
    if (!c.frame) {
      EXPECT_TRUE(batches.empty()) << row;
      continue;
    }
    ASSERT_EQ(batches.size(), 1U) << row;
    const float left = batches[0].vertices[0].position[0];
    EXPECT_NEAR((left - 160.0F) / kStrScale + 8.0F, *c.frame, 0.01F) << row;
  }
}

// The alpha of the key shown tells which key it is (base keys of alpha 100
// at frame 0 and 200 at frame 10).
TEST(StrBatches, KeyShownByFrame) {
  auto early = base_key(0);
  early.color[3] = 100.0F;
  auto late = base_key(10);
  late.color[3] = 200.0F;
  struct Case {
    const char* what;
    std::vector<EffectFrame> keys;
    float frame;
    std::optional<float> alpha;
  };
  const Case cases[] = {
      {"before the first key", {early, late}, -1.0F, std::nullopt},
      {"first base key", {early, late}, 5.0F, 100.0F},
      {"latest base key", {early, late}, 10.0F, 200.0F},
      {"past the last key frame", {early, late}, 10.5F, std::nullopt},
      // A change key that does not follow its base key at the same frame:
      // the base shows until the last base key is reached.
      {"unpaired change key", {early, delta_key(5), late}, 6.0F, 100.0F},
      {"unpaired change key at the last base", {early, delta_key(5), late}, 12.0F, std::nullopt},
      {"change key of another frame", {early, delta_key(3)}, 4.0F, std::nullopt},
      {"only change keys", {delta_key(0)}, 1.0F, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto batches = batches_of(entry_of({c.keys}), c.frame);
    if (!c.alpha) {
      EXPECT_TRUE(batches.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(batches.size(), 1U) << c.what;
    EXPECT_FLOAT_EQ(batches[0].vertices[0].color[3], *c.alpha / 255.0F) << c.what;
  }
}

TEST(StrBatches, ColourOverTheByteScaleClampedAndFaintLayersCut) {
  struct Case {
    std::array<float, 4> key;
    std::optional<std::array<float, 4>> drawn;
  };
  const Case cases[] = {
      {{255, 255, 255, 14}, std::nullopt},
      {{255, 255, 255, 15}, std::array<float, 4>{1, 1, 1, 15.0F / 255.0F}},
      {{510, -20, 51, 300}, std::array<float, 4>{1, 0, 0.2F, 1}},
      {{kStrNaN, 255, 255, 255}, std::array<float, 4>{0, 1, 1, 1}},
      {{255, 255, 255, kStrNaN}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto key = base_key(0);
    key.color = c.key;
    const auto batches = batches_of(entry_of({{key}}), 0.0F);
    const std::string row = "alpha " + std::to_string(c.key[3]);
    if (!c.drawn) {
      EXPECT_TRUE(batches.empty()) << row;
      continue;
    }
    ASSERT_EQ(batches.size(), 1U) << row;
    for (const auto& v : batches[0].vertices) {
      for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v.color[i], (*c.drawn)[i]) << row;
    }
  }
}

// Base texture frame 2 and a change key of speed 1.5 (texture frame 0.5),
// three frames on, over 4 names.
TEST(StrBatches, TextureSlotByAnimationMode) {
  struct Case {
    const char* what;
    std::int32_t mode;
    float base_texture;
    float speed;
    bool paired;
    std::optional<std::size_t> slot;
  };
  const Case cases[] = {
      {"mode 1: the change key's texture frame", 1, 2.0F, 1.5F, true, 3},
      {"mode 2: stops at the last", 2, 2.0F, 1.5F, true, 3},
      {"mode 3: wraps", 3, 2.0F, 1.5F, true, 2},
      {"mode 4: runs backwards", 4, 2.0F, 1.5F, true, 2},
      {"mode 4: wraps below zero", 4, 0.0F, 1.0F, true, 1},
      {"mode 4: saturates", 4, 0.0F, 1.0e30F, true, 0},
      {"another mode", 7, 2.0F, 1.5F, true, 0},
      {"base values truncate", 0, 2.9F, 0.0F, false, 2},
      {"negative frame", 0, -3.0F, 0.0F, false, 0},
      {"NaN frame", 0, kStrNaN, 0.0F, false, 0},
      {"past the slots", 0, 4.0F, 0.0F, false, std::nullopt},
      {"NaN speed", 3, 2.0F, kStrNaN, true, 0},
  };
  for (const auto& c : cases) {
    auto base = base_key(0);
    base.texture_index = c.base_texture;
    auto change = delta_key(0);
    change.texture_animation_mode = c.mode;
    change.texture_animation_speed = c.speed;
    change.texture_index = 0.5F;
    std::vector<EffectFrame> keys{base};
    if (c.paired) keys.push_back(change);
    keys.push_back(base_key(100));  // keeps base values shown
    StrEffectCache cache;
    const auto batches = batches_of(entry_of({keys}, 1, 0, 4), 3.0F, false, &cache);
    if (!c.slot) {
      EXPECT_TRUE(batches.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(batches.size(), 1U) << c.what;
    const auto& slots = cache.get(kStrName)->textures[0];
    EXPECT_EQ(batches[0].texture, &*slots[*c.slot]) << c.what;
  }
}

TEST(StrBatches, EmptySlotIsNotDrawn) {
  auto entry = entry_of({{base_key(0)}, {base_key(0)}});
  entry.textures[0][0].reset();
  const auto batches = batches_of(std::move(entry), 0.0F);
  EXPECT_EQ(batches.size(), 1U);
}

TEST(StrBatches, BlendTable) {
  struct Case {
    std::int32_t source;
    std::int32_t destination;
    bool additive;
    float alpha;
  };
  constexpr float kKeyAlpha = 100.0F / 255.0F;
  const Case cases[] = {
      {2, 2, true, 1.0F},        {2, 1, false, 1.0F},      {2, 6, true, kKeyAlpha},
      {12, 2, false, kKeyAlpha}, {5, 6, false, kKeyAlpha}, {5, 2, true, kKeyAlpha},
      {1, 1, true, kKeyAlpha},
  };
  for (const auto& c : cases) {
    auto key = base_key(0);
    key.color[3] = 100.0F;
    key.source_blend = c.source;
    key.destination_blend = c.destination;
    const auto batches = batches_of(entry_of({{key}}), 0.0F);
    const std::string row = std::to_string(c.source) + ", " + std::to_string(c.destination);
    ASSERT_EQ(batches.size(), 1U) << row;
    EXPECT_EQ(batches[0].additive, c.additive) << row;
    EXPECT_FALSE(batches[0].on_top) << row;
    EXPECT_FLOAT_EQ(batches[0].vertices[0].color[3], c.alpha) << row;
  }
}

// Corners (0, 0), (4, 0), (4, 2), (0, 2): a 4 × 2 rectangle whose first
// corner sits on the point.
TEST(StrBatches, QuadCornersTurnedAboutThePointAndScaled) {
  struct Case {
    float angle;
    float position_x;
    std::array<std::array<float, 2>, 4> corners;  // in vertex order, unscaled
  };
  const Case cases[] = {
      {0.0F, 320.0F, {{{0, 0}, {4, 0}, {0, 2}, {4, 2}}}},
      // A quarter turn takes (x, y) to (−y, x).
      {256.0F, 320.0F, {{{0, 0}, {0, 4}, {-2, 0}, {-2, 4}}}},
      {0.0F, 330.0F, {{{10, 0}, {14, 0}, {10, 2}, {14, 2}}}},
  };
  const auto camera = str_camera();
  const auto anchor = camera.world_to_screen_with_depth(0, 0, 0, kStrWidth, kStrHeight);
  ASSERT_TRUE(anchor);
  for (const auto& c : cases) {
    auto key = base_key(0);
    key.corner_x = {0, 4, 4, 0};
    key.corner_y = {0, 0, 2, 2};
    key.rotation = c.angle;
    key.position[0] = c.position_x;
    const auto batches = batches_of(entry_of({{key}}), 0.0F);
    ASSERT_EQ(batches.size(), 1U);
    const auto& b = batches[0];
    EXPECT_EQ(b.indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    const std::array<std::array<float, 2>, 4> uv{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    ASSERT_EQ(b.vertices.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& v = b.vertices[i];
      const std::string row = "angle " + std::to_string(c.angle) + " vertex " + std::to_string(i);
      EXPECT_NEAR(v.position[0], 160.0F + c.corners[i][0] * kStrScale, 1e-3F) << row;
      EXPECT_NEAR(v.position[1], 120.0F + c.corners[i][1] * kStrScale, 1e-3F) << row;
      EXPECT_FLOAT_EQ(v.position[2], anchor->ndc_depth - 0.001F) << row;
      EXPECT_EQ(v.tex_coord[0], uv[i][0]) << row;
      EXPECT_EQ(v.tex_coord[1], uv[i][1]) << row;
    }
  }
}

TEST(StrBatches, NothingToDraw) {
  StrEffectCache cache;
  const auto camera = str_camera();
  const StrEmitterInput fx{kStrName, {0, 0, 0}, 0.0F, false};
  // An empty cache, no input, a name not cached, a point behind the eye.
  EXPECT_TRUE(
      effect::build_str_effect_batches(std::span(&fx, 1), cache, camera, kStrWidth, kStrHeight, 10)
          .empty());
  cache.insert(kStrName, entry_of({{base_key(0)}}));
  EXPECT_TRUE(
      effect::build_str_effect_batches({}, cache, camera, kStrWidth, kStrHeight, 10).empty());
  const Vec3 eye = camera.eye();
  const StrEmitterInput others[] = {{"other", {0, 0, 0}, 0.0F, false},
                                    {kStrName, {eye.x * 2, eye.y * 2, eye.z * 2}, 0.0F, false}};
  EXPECT_TRUE(
      effect::build_str_effect_batches(others, cache, camera, kStrWidth, kStrHeight, 10).empty());
}

// --- the cache ---

class StrEffectCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }
  void TearDown() override {
    profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);
  }

  bool load(StrEffectCache& cache, const TestArchive& archive,
            std::span<const std::string_view> aliases = {}, std::string_view name = kStrName) {
    return cache.load(name, aliases, *archive, *gl.device, layout);
  }

  GlWindow gl = GlWindow::open(64, 48);
  gpu::BindGroupLayout layout{"texture", {{0, gpu::BindingKind::Texture}}};
};

using StrBytes = std::vector<std::uint8_t>;

StrBytes one_layer_str(std::vector<std::string> textures) {
  test_support::StrLayerLayout layer;
  layer.textures = std::move(textures);
  layer.keys.push_back({});
  return test_support::write_str({layer});
}

StrBytes white_tga() {
  return testing::encode(testing::solid_image(4, 4, {255, 255, 255, 255}), Encoding::Tga);
}

TEST_F(StrEffectCacheTest, AliasFileIsStoredUnderTheRequestedName) {
  for (const bool trace : {false, true}) {
    profiling::debug::init(profiling::debug::PacketTrace::None, trace, false, false, false);
    const TestArchive archive({{"data/texture/effect/second.str", one_layer_str({"a.tga"})},
                               {"data/texture/effect/a.tga", white_tga()}});
    StrEffectCache cache;
    test_support::LogCapture log;
    const std::string_view aliases[] = {"first", "second"};
    ASSERT_TRUE(load(cache, archive, aliases, "wanted"));
    const auto* entry = cache.get("wanted");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(cache.get("second"), nullptr);
    EXPECT_EQ(entry->texture_names, (std::vector<std::vector<std::string>>{{"a.tga"}}));
    ASSERT_TRUE(entry->textures.at(0).at(0));
    EXPECT_EQ(entry->textures[0][0]->label(), "data/texture/effect/a.tga");
    EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
    std::vector<std::string> infos;
    for (const auto& line : log.lines()) {
      if (line.target == "kelvanor_renderer::effect::str_pipeline" &&
          line.level == spdlog::level::info) {
        infos.push_back(line.text);
      }
    }
    if (trace) {
      EXPECT_EQ(infos, (std::vector<std::string>{"STR resolved via alias: wanted -> second"}));
    } else {
      EXPECT_TRUE(infos.empty());
    }
  }
}

TEST_F(StrEffectCacheTest, FailedNameIsLoggedOnceAndNeverReadAgain) {
  struct Case {
    testing::Files files;
    std::string line;
  };
  const std::string alias_path = "data/texture/effect/alias.str";
  const Case cases[] = {
      {{}, "STR file missing (tried 2 name(s)): fx (" + alias_path + ": "},
      {{{alias_path, {'S', 'T', 'R', 'M', 1}}}, "STR file missing (tried 2 name(s)): fx (parse: "},
  };
  for (const auto& c : cases) {
    const TestArchive archive(c.files);
    int reads = 0;
    const StrEffectCache::FileReader counting = [&](std::string_view path) {
      ++reads;
      return archive->read_file(path);
    };
    StrEffectCache cache;
    test_support::LogCapture log;
    const std::string_view aliases[] = {"alias"};
    EXPECT_FALSE(cache.load(kStrName, aliases, counting, *gl.device, layout));
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(cache.load(kStrName, aliases, counting, *gl.device, layout));
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(cache.failed(kStrName));
    EXPECT_EQ(cache.get(kStrName), nullptr);
    const auto warnings = log.texts(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1U) << c.line;
    EXPECT_TRUE(warnings[0].starts_with(c.line) && warnings[0].ends_with(")")) << warnings[0];
  }
}

// Four layers: a TGA named in upper case, a name of unknown ending and
// unreadable content, a TGA name of unreadable content, a missing texture.
TEST_F(StrEffectCacheTest, TexturesDecodeByContentAndEndingAndFailuresLeaveEmptySlots) {
  test_support::StrLayerLayout layer;
  layer.keys.push_back({});
  std::vector<test_support::StrLayerLayout> layers(4, layer);
  layers[0].textures = {"x.TGA"};
  layers[1].textures = {"y.dat"};
  layers[2].textures = {"z.tga"};
  layers[3].textures = {"gone.bmp"};
  const StrBytes junk{'j', 'u', 'n', 'k'};
  const TestArchive archive({{"data/texture/effect/fx.str", test_support::write_str(layers)},
                             {"data/texture/effect/x.TGA", white_tga()},
                             {"data/texture/effect/y.dat", junk},
                             {"data/texture/effect/z.tga", junk}});
  StrEffectCache cache;
  test_support::LogCapture log;
  ASSERT_TRUE(load(cache, archive));
  const auto* entry = cache.get(kStrName);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->textures.size(), 4U);
  EXPECT_TRUE(entry->textures[0].at(0));
  EXPECT_FALSE(entry->textures[1].at(0));
  EXPECT_FALSE(entry->textures[2].at(0));
  EXPECT_FALSE(entry->textures[3].at(0));
  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 3U);
  EXPECT_EQ(warnings[0], "STR texture decode failed: data/texture/effect/y.dat");
  EXPECT_TRUE(warnings[1].starts_with("STR texture decode failed: data/texture/effect/z.tga ("))
      << warnings[1];
  EXPECT_TRUE(warnings[2].starts_with("STR texture missing: data/texture/effect/gone.bmp ("))
      << warnings[2];

  // The layer with its texture still draws.
  const StrEmitterInput input{kStrName, {0, 0, 0}, 0.0F, false};
  const auto batches = effect::build_str_effect_batches(std::span(&input, 1), cache, str_camera(),
                                                        kStrWidth, kStrHeight, 10.0F);
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches[0].texture, &*entry->textures[0][0]);
}

TEST_F(StrEffectCacheTest, FilterChangeDropsEntriesAndKeepsFailures) {
  const TestArchive archive({{"data/texture/effect/fx.str", one_layer_str({"a.tga"})},
                             {"data/texture/effect/a.tga", white_tga()}});
  StrEffectCache cache;
  const auto mag_filter = [&cache] {
    const auto& group = *cache.get(kStrName)->textures.at(0).at(0);
    return gpu::debug::sampler_state(*group.textures().at(0).sampler).mag_filter;
  };
  ASSERT_TRUE(load(cache, archive));
  EXPECT_FALSE(load(cache, archive, {}, "missing"));
  EXPECT_EQ(mag_filter(), gpu::FilterMode::Linear);

  cache.set_filtering(true);
  EXPECT_NE(cache.get(kStrName), nullptr);
  cache.set_filtering(false);
  EXPECT_FALSE(cache.filtering());
  EXPECT_EQ(cache.get(kStrName), nullptr);
  EXPECT_TRUE(cache.failed("missing"));
  ASSERT_TRUE(load(cache, archive));
  EXPECT_EQ(mag_filter(), gpu::FilterMode::Nearest);
}

// --- a real frame ---

// A white 4 × 4 texture keyed (255, 0, 0, 255), alpha-blended: a red square
// of 32 canvas pixels about the anchor, 19.4 screen pixels wide.
TEST(StrFrame, RedQuadAtTheAnchorOfTheScaledSize) {
  constexpr int kW = 320;
  constexpr int kH = 240;
  auto gl = GlWindow::open(kW, kH);
  ASSERT_TRUE(gl.device);
  const gpu::BindGroupLayout layout{"texture", {{0, gpu::BindingKind::Texture}}};
  test_support::StrLayerLayout layer;
  layer.textures = {"white.tga"};
  test_support::StrKeyLayout key;
  key.corner_x = {-16, 16, 16, -16};
  key.corner_y = {-16, -16, 16, 16};
  key.color = {255, 0, 0, 255};
  layer.keys = {key};
  const TestArchive archive({{"data/texture/effect/fx.str", test_support::write_str({layer})},
                             {"data/texture/effect/white.tga", white_tga()}});
  StrEffectCache cache;
  ASSERT_TRUE(cache.load(kStrName, {}, *archive, *gl.device, layout));

  const StrEmitterInput input{kStrName, {0, 0, 0}, 0.0F, false};
  const auto batches =
      effect::build_str_effect_batches(std::span(&input, 1), cache, str_camera(), kW, kH, 10.0F);
  ASSERT_EQ(batches.size(), 1U);
  SpriteRenderer renderer(*gl.device, gl.device->view_format(), layout, kW, kH);
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    renderer.render(encoder, gpu::View::surface(), std::nullopt,
                    std::array<double, 4>{0.0, 0.0, 0.0, 1.0}, batches);
  }
  const auto pixels = gl.device->read_pixels();
  // 16 × 0.6076603 = 9.72 pixels on each side of (160, 120).
  const test_support::Rgba red{255, 0, 0, 255};
  const test_support::Rgba black{0, 0, 0, 255};
  const std::pair<int, int> inside[] = {{160, 120}, {151, 111}, {168, 128}, {151, 128}};
  const std::pair<int, int> outside[] = {{148, 120}, {171, 120}, {160, 108}, {160, 131}};
  for (const auto& [x, y] : inside) {
    EXPECT_TRUE(test_support::colors_close(test_support::pixel_at(pixels, kW, x, y), red))
        << x << ", " << y << ": " << test_support::pixel_at(pixels, kW, x, y);
  }
  for (const auto& [x, y] : outside) {
    EXPECT_EQ(test_support::pixel_at(pixels, kW, x, y), black) << x << ", " << y;
  }
}

}  // namespace
}  // namespace kelvanor::renderer::effect_str_test
