// Effects drawn from sprite files: the cache over a real archive and GL
// textures, the frame's draws and batches, the sprite-particle records and
// the depth-anchored billboard projection, with a camera at known values.
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/test_support/fake_effects.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_sprite_test {
namespace {

// The collected draws and their batches as lists of their own.
std::vector<EmitterDraw> collected_draws(std::span<const SpriteEffectEmitter> emitters,
                                         const EffectSpriteCache& cache, const Camera& camera,
                                         float width, float height) {
  EmitterDrawList list;
  collect_sprite_effect_draws(emitters, cache, camera, width, height, list);
  return std::move(list.draws);
}
std::vector<SpriteBatch> batched(std::span<const EmitterDraw> draws) {
  std::vector<SpriteBatch> batches;
  build_emitter_batches(draws, batches);
  return batches;
}

using effect::BurstParticle;
using effect::SprBurstSnapshot;
using effects::DrawBlend;
using effects::EffectPrimitiveDraw;
using effects::SpriteParticle;
using formats::act::ActFile;
using formats::act::SpriteFrame;
using testing::GlWindow;
using testing::TestArchive;

constexpr float kWidth = 320.0F;
constexpr float kHeight = 240.0F;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Sprite scale per unit of emitter scale at the camera's target (200 units
// away): cot(7.5°) / 200 × 240 / 2 = 4.5574524 pixels per unit, / 7.5.
constexpr float kScaleAtTarget = 0.6076603F;
constexpr const char* kPath = "data/sprite/fx";

// The default orbit camera (target at the origin, 200 units away, pitch
// 55°, vertical field of view 15°), fitted to the screen.
Camera test_camera() {
  Camera camera;
  camera.aspect = kWidth / kHeight;
  return camera;
}

// Action 0 of `frames` frames, each one layer of indexed image 0 moved by
// (x, y); further actions as given.
ActFile frames_act(std::size_t frames, std::int32_t x = 0, std::int32_t y = 0) {
  SpriteFrame layer = testing::image_layer(0);
  layer.x = x;
  layer.y = y;
  std::vector<formats::act::Motion> row(frames, testing::motion({layer}));
  return testing::act_with_rows({row});
}

// A sprite of one 10 × 20 image with an (empty) texture binding, so that
// batches and records can point to it without a GPU.
EffectSpriteEntry sized_entry(ActFile act) {
  EffectSpriteEntry entry{testing::textures_of(1), std::move(act)};
  entry.textures.bind_groups.resize(1);
  return entry;
}

float width_of(const std::vector<SpriteVertex>& v) { return v[1].position[0] - v[0].position[0]; }

// --- the cache ---

class EffectSpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }

  bool load(EffectSpriteCache& cache, const TestArchive& archive, std::string_view path = kPath) {
    return cache.load(path, *archive, *gl.device, layout);
  }

  GlWindow gl = GlWindow::open(64, 48);
  gpu::BindGroupLayout layout{"texture", {{0, gpu::BindingKind::Texture}}};
};

TEST_F(EffectSpriteCacheTest, LoadsOnceAndAnswersLaterLoadsWithoutReading) {
  const TestArchive archive({{std::string(kPath) + ".spr", test_support::spr_file()},
                             {std::string(kPath) + ".act", test_support::one_layer_act_file(2)}});
  const TestArchive empty({});
  EffectSpriteCache cache;
  test_support::LogCapture log;
  ASSERT_TRUE(load(cache, archive));
  // The second archive has no such file: a read would fail.
  EXPECT_TRUE(load(cache, empty));
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
  const auto* entry = cache.get(kPath);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->act.actions.size(), 2U);
  EXPECT_EQ(entry->textures.bind_groups.size(), 1U);
  EXPECT_EQ(cache.size(), 1U);
}

// Every map entry loads the effect lists again: a failure is named the
// first time only, and every load still leaves the sprite out.
TEST_F(EffectSpriteCacheTest, EachFailureIsLoggedOnceAndLeavesTheSpriteOut) {
  const std::string spr = std::string(kPath) + ".spr";
  const std::string act = std::string(kPath) + ".act";
  const std::vector<std::uint8_t> junk{'n', 'o', 'p', 'e'};
  struct Case {
    testing::Files files;
    std::string warning_start;
  };
  const std::vector<Case> cases{
      {{}, "Effect SPR missing: " + spr + " ("},
      {{{spr, junk}, {act, test_support::one_layer_act_file()}},
       "Effect SPR parse failed: " + spr + " ("},
      {{{spr, test_support::spr_file()}}, "Effect ACT missing: " + act + " ("},
      {{{spr, test_support::spr_file()}, {act, junk}}, "Effect ACT parse failed: " + act + " ("},
  };
  for (const auto& c : cases) {
    const TestArchive archive(c.files);
    EffectSpriteCache cache;
    test_support::LogCapture log;
    for (int entry = 0; entry < 3; ++entry) {
      EXPECT_FALSE(load(cache, archive)) << c.warning_start;
      EXPECT_EQ(cache.get(kPath), nullptr);
    }
    std::vector<test_support::LoggedLine> lines;
    for (auto& line : log.lines()) {
      if (line.level >= spdlog::level::warn) lines.push_back(std::move(line));
    }
    ASSERT_EQ(lines.size(), 1U) << c.warning_start;
    EXPECT_EQ(lines[0].target, "kelvanor_renderer::effect_sprite");
    EXPECT_EQ(lines[0].level, spdlog::level::warn);
    EXPECT_TRUE(lines[0].text.starts_with(c.warning_start) && lines[0].text.ends_with(")"))
        << lines[0].text;
  }
}

TEST_F(EffectSpriteCacheTest, AlphaIsQuantisedToSixteenLevels) {
  const std::vector<std::uint8_t> pixels{10, 20, 30, 0x7F, 40, 50, 60, 0x80, 70, 80, 90, 0xFF};
  const TestArchive archive(
      {{std::string(kPath) + ".spr", test_support::rgba_spr_file(3, 1, pixels)},
       {std::string(kPath) + ".act", test_support::one_layer_act_file()}});
  EffectSpriteCache cache;
  ASSERT_TRUE(load(cache, archive));
  const auto* texture = cache.get(kPath)->textures.bind_groups.at(0).texture();
  ASSERT_NE(texture, nullptr);
  const std::vector<std::uint8_t> expected{10, 20, 30, 0x77, 40, 50, 60, 0x88, 70, 80, 90, 0xFF};
  EXPECT_EQ(texture->read_rgba(0), expected);
}

TEST_F(EffectSpriteCacheTest, ReloadUploadsEveryCachedSpriteWithTheCurrentFilter) {
  const TestArchive archive({{"data/sprite/a.spr", test_support::spr_file()},
                             {"data/sprite/a.act", test_support::one_layer_act_file()},
                             {"data/sprite/b.spr", test_support::spr_file(1, 2, 3, 2, 2)},
                             {"data/sprite/b.act", test_support::one_layer_act_file()}});
  const auto filter_of = [](const EffectSpriteEntry* entry) {
    const auto& sampler = entry->textures.bind_groups.at(0).textures().at(0).sampler;
    return gpu::debug::sampler_state(*sampler).mag_filter;
  };
  EffectSpriteCache cache;
  ASSERT_TRUE(load(cache, archive, "data/sprite/a"));
  ASSERT_TRUE(load(cache, archive, "data/sprite/b"));
  EXPECT_EQ(filter_of(cache.get("data/sprite/a")), gpu::FilterMode::Linear);

  cache.filtering = false;
  cache.reload(*archive, *gl.device);
  ASSERT_EQ(cache.size(), 2U);
  for (const auto* path : {"data/sprite/a", "data/sprite/b"}) {
    ASSERT_NE(cache.get(path), nullptr) << path;
    EXPECT_EQ(filter_of(cache.get(path)), gpu::FilterMode::Nearest) << path;
    EXPECT_EQ(gpu::debug::sampler_state(
                  *cache.get(path)->textures.bind_groups.at(0).textures().at(0).sampler)
                  .min_filter,
              gpu::FilterMode::Nearest);
  }
}

// --- snapshots ---

TEST(SprSnapshots, AnchorByAttachmentWithTheHeightOffset) {
  namespace entry = effects::table::entry;
  using models::enums::EffectId;
  auto source = std::make_shared<test_support::FakeEffectSource>();
  entry::SprDef def;
  def.sprite = "data/sprite/torch";
  def.color = {1, 0, 0, 0.5F};
  def.action = 3;
  def.scale = 1.5F;
  def.frame_ticks = 2;
  def.y_offset = -20;
  def.looping = true;
  def.additive = true;
  source->entries[EffectId::Torch] = entry::Spr{def, 10000};
  effect::EffectHolder holder(source, effect::BurstRng(1));
  effects::EffectQueue queue;
  queue.spawn_at(EffectId::Torch, {1, 2, 3});
  queue.spawn_on(EffectId::Torch, 7);  // a unit at (10, 0, 10)
  queue.spawn_on(EffectId::Torch, 8);  // never known
  const effect::EffectHolder::PositionLookup units =
      [](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    if (id == 7) return std::array<float, 3>{10, 0, 10};
    return std::nullopt;
  };
  holder.drain_queue(queue, units);
  const effect::EffectHolder::FacingLookup facing = [](std::uint32_t) -> std::optional<float> {
    return std::nullopt;
  };
  holder.update({std::nullopt, std::nullopt, 0.25F}, facing, units);

  const auto snapshots = holder.collect_spr_emitters(units);
  ASSERT_EQ(snapshots.size(), 2U);
  EXPECT_EQ(snapshots[0].position, (std::array<float, 3>{1, -18, 3}));
  EXPECT_EQ(snapshots[1].position, (std::array<float, 3>{10, -20, 10}));
  const auto& s = snapshots[0];
  EXPECT_EQ(s.sprite, "data/sprite/torch");
  EXPECT_EQ(s.color, def.color);
  EXPECT_EQ(s.action, 3U);
  EXPECT_FLOAT_EQ(s.elapsed, 0.25F);
  EXPECT_FLOAT_EQ(s.scale, 1.5F);
  EXPECT_FLOAT_EQ(s.frame_delay, 2.0F);
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.on_top, 0);
  EXPECT_EQ(s.additive, 1);
}

// --- the frame's draws ---

// An SPR effect at the camera's target.
SprEmitter spr_at_target(float elapsed, float frame_delay, bool loop) {
  SprEmitter e;
  e.sprite = kPath;
  e.elapsed = elapsed;
  e.frame_delay = frame_delay;
  e.loop = loop;
  return e;
}

TEST(SpriteEffectDraws, FrameIndexFollowsElapsedTimeAndDelay) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(4)));
  struct Case {
    float elapsed;
    float frame_delay;
    bool loop;
    std::uint64_t frame;
  };
  // 41 ms is 2.46 frames of 16.666666 ms.
  const Case cases[] = {
      {0.041F, 1.0F, false, 2},  {0.041F, 0.5F, false, 2}, {0.041F, 0.0F, false, 2},
      {0.041F, 2.0F, false, 1},  {0.11F, 1.0F, true, 2},   {10.0F, 1.0F, false, 3},
      {1.0e30F, 1.0F, false, 3}, {-1.0F, 1.0F, true, 0},   {kNaN, 1.0F, true, 0},
      {0.041F, kNaN, false, 2},
  };
  const auto camera = test_camera();
  for (const auto& c : cases) {
    const std::vector<SpriteEffectEmitter> emitters{
        spr_at_target(c.elapsed, c.frame_delay, c.loop)};
    const auto draws = collected_draws(emitters, cache, camera, kWidth, kHeight);
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_EQ(draws[0].frame, c.frame) << c.elapsed << " s, delay " << c.frame_delay;
  }
}

TEST(SpriteEffectDraws, SprDrawCarriesTheEmitterAndItsProjection) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(1)));
  auto e = spr_at_target(0, 1, false);
  e.scale = 2;
  e.action = 9;
  e.offset = {4, -2};
  e.on_top = true;
  e.additive = true;
  e.color = {0.5F, 1, 1, 0.25F};
  const std::vector<SpriteEffectEmitter> emitters{e};
  const auto draws = collected_draws(emitters, cache, test_camera(), kWidth, kHeight);
  ASSERT_EQ(draws.size(), 1U);
  const auto& d = draws[0];
  EXPECT_NEAR(d.screen[0], 160.0F, 1e-3);
  EXPECT_NEAR(d.screen[1], 120.0F, 1e-3);
  EXPECT_NEAR(d.scale, 2 * kScaleAtTarget, 1e-5);
  EXPECT_EQ(d.action, 9U);  // reduced only when drawn
  EXPECT_EQ(d.offset, e.offset);
  EXPECT_EQ(d.color, e.color);
  EXPECT_TRUE(d.on_top);
  EXPECT_TRUE(d.additive);
  EXPECT_EQ(d.entry, cache.get(kPath));
  const auto batches = batched(draws);
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_TRUE(batches[0].additive);
  EXPECT_TRUE(batches[0].on_top);
}

TEST(SpriteEffectDraws, BurstAlphaFadesAndTwinkles) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(1)));
  const auto alpha_of = [&](const SprBurstSnapshot& burst) -> std::optional<float> {
    const auto emitters = sprite_effect_emitters({}, std::span(&burst, 1));
    const auto draws = collected_draws(emitters, cache, test_camera(), kWidth, kHeight);
    if (draws.empty()) return std::nullopt;
    return draws[0].color[3];
  };
  SprBurstSnapshot burst;
  burst.sprite = kPath;
  burst.base_alpha = 0.8F;
  struct Case {
    std::optional<float> particle_alpha;
    float age;
    float life;
    bool twinkle;
    std::optional<float> alpha;
  };
  const Case cases[] = {
      {std::nullopt, 0.0F, 1.0F, false, 0.8F},
      {std::nullopt, 0.5F, 1.0F, false, 0.4F},
      {std::nullopt, 1.0F, 1.0F, false, std::nullopt},  // 0 at the end of its life
      {std::nullopt, 2.0F, 1.0F, false, std::nullopt},
      {0.3F, 0.9F, 1.0F, true, 0.3F},  // its own alpha as it is
      {0.005F, 0.0F, 1.0F, false, std::nullopt},
      // Twinkling over a life long enough not to fade: sin²(age × 2.5 × 2π)
      // × 0.6 + 0.4 peaks at 0.1 s and 0.3 s and is 40 % at 0.2 s.
      {std::nullopt, 0.1F, 1.0e6F, true, 0.8F},
      {std::nullopt, 0.2F, 1.0e6F, true, 0.32F},
      {std::nullopt, 0.3F, 1.0e6F, true, 0.8F},
      {std::nullopt, 0.05F, 1.0e6F, true, 0.56F},
  };
  for (const auto& c : cases) {
    burst.twinkle = c.twinkle ? 1 : 0;
    burst.particles = {BurstParticle{c.particle_alpha, {0, 0, 0}, c.age, c.life}};
    const auto alpha = alpha_of(burst);
    ASSERT_EQ(alpha.has_value(), c.alpha.has_value()) << c.age;
    if (alpha) {
      EXPECT_NEAR(*alpha, *c.alpha, 1e-4) << c.age;
    }
  }
}

TEST(SpriteEffectDraws, BurstShrinksAndAnimatesEachParticle) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(3)));
  SprBurstSnapshot burst;
  burst.sprite = kPath;
  burst.size = 2;
  burst.shrink = 1;
  burst.frame_delay = 2;
  // Ages 0.25 and 0.6 s of a 1 s life: ticks 15 and 36 of 1/60 s, animation
  // frames 7 and 18 of two ticks each, of three frames.
  burst.particles = {BurstParticle{std::nullopt, {0, 0, 0}, 0.25F, 1.0F},
                     BurstParticle{std::nullopt, {0, 0, 0}, 0.6F, 1.0F}};
  const auto emitters = sprite_effect_emitters({}, std::span(&burst, 1));
  const auto draws = collected_draws(emitters, cache, test_camera(), kWidth, kHeight);
  ASSERT_EQ(draws.size(), 2U);
  EXPECT_NEAR(draws[0].scale, 0.75F * 2 * kScaleAtTarget, 1e-5);
  EXPECT_NEAR(draws[1].scale, 0.4F * 2 * kScaleAtTarget, 1e-5);
  EXPECT_EQ(draws[0].frame, 1U);
  EXPECT_EQ(draws[1].frame, 0U);
  EXPECT_EQ(draws[0].color, (std::array<float, 4>{1, 1, 1, 0.75F}));
  EXPECT_EQ(draws[0].action, 0U);
  EXPECT_EQ(draws[0].offset, (std::array<std::int32_t, 2>{0, 0}));
}

TEST(SpriteEffectDraws, NothingToDraw) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(2)));
  cache.insert("data/sprite/no_actions", sized_entry(ActFile{}));
  cache.insert("data/sprite/no_frames", sized_entry(testing::act_with_rows({{}})));
  const auto camera = test_camera();
  auto behind = spr_at_target(0, 1, false);
  behind.position = {camera.eye().x, camera.eye().y - 50, camera.eye().z};
  const auto named = [](std::string_view path) {
    auto e = spr_at_target(0, 1, false);
    e.sprite = path;
    return e;
  };
  SprBurstSnapshot burst;
  burst.sprite = "data/sprite/no_frames";
  burst.particles = {BurstParticle{}};
  const std::vector<SpriteEffectEmitter> emitters{
      named("data/sprite/not_cached"), named("data/sprite/no_actions"),
      named("data/sprite/no_frames"), behind, sprite_effect_emitters({}, std::span(&burst, 1))[0]};
  for (const auto& e : emitters) {
    EXPECT_TRUE(collected_draws(std::span(&e, 1), cache, camera, kWidth, kHeight).empty())
        << e.index();
  }
}

TEST(SpriteEffectDraws, SortKeepsTiesAndPutsOnTopLast) {
  // Each draw is told apart by its frame number.
  const auto draw = [](std::uint64_t tag, float depth, bool on_top = false) {
    EmitterDraw d;
    d.frame = tag;
    d.depth = depth;
    d.on_top = on_top;
    return d;
  };
  struct Case {
    const char* name;
    std::vector<EmitterDraw> draws;
    std::vector<std::uint64_t> order;
  };
  const std::vector<Case> cases{
      {"farthest first", {draw(0, 0.2F), draw(1, 0.9F), draw(2, 0.5F)}, {1, 2, 0}},
      {"equal depths keep their order",
       {draw(0, 0.5F), draw(1, 0.5F), draw(2, 0.9F), draw(3, 0.5F)},
       {2, 0, 1, 3}},
      {"on top after everything",
       {draw(0, 0.99F, true), draw(1, 0.1F), draw(2, 0.2F, true), draw(3, 0.3F)},
       {3, 1, 0, 2}},
      {"NaN before", {draw(0, kNaN), draw(1, 0.2F)}, {0, 1}},
      {"NaN after", {draw(0, 0.2F), draw(1, kNaN)}, {0, 1}},
  };
  for (auto c : cases) {
    sort_emitter_draws(c.draws);
    std::vector<std::uint64_t> order;
    for (const auto& d : c.draws) order.push_back(d.frame);
    EXPECT_EQ(order, c.order) << c.name;
  }
}

// Many draws without NaN: ties (±0 among them), negative and infinite depths
// and on-top draws mixed, as a stable sort with the same order places them.
TEST(SpriteEffectDraws, ManyDrawsSortLikeAStableSort) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> depths{0.25F, -0.0F,  0.0F,    0.999F, 0.9991F, -3.5F, kInf,
                                  -kInf, 1e-30F, -1e-30F, 0.5F,   0.25F,   2.0F};
  std::vector<EmitterDraw> draws;
  std::uint32_t state = 12345;
  for (std::uint64_t i = 0; i < 500; ++i) {
    state = state * 1664525U + 1013904223U;
    EmitterDraw d;
    d.frame = i;
    d.depth = depths[(state >> 8U) % depths.size()];
    d.on_top = (state >> 20U) % 5 == 0;
    draws.push_back(d);
  }
  auto expected = draws;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const EmitterDraw& a, const EmitterDraw& b) {
                     if (a.on_top != b.on_top) return !a.on_top;
                     return a.depth > b.depth;
                   });
  for (const bool all_on_top : {false, true}) {
    auto sorted = draws;
    auto wanted = expected;
    if (all_on_top) {
      for (auto& d : sorted) d.on_top = true;
      wanted = sorted;
      std::stable_sort(
          wanted.begin(), wanted.end(),
          [](const EmitterDraw& a, const EmitterDraw& b) { return a.depth > b.depth; });
    }
    sort_emitter_draws(sorted);
    ASSERT_EQ(sorted.size(), wanted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      ASSERT_EQ(sorted[i].frame, wanted[i].frame) << "at " << i << ", all on top " << all_on_top;
    }
  }
}

TEST(SpriteEffectBatches, LayersScaledAboutTheAnchorOnTheDepthPlane) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(2)));
  const auto* entry = cache.get(kPath);
  EmitterDraw d;
  d.entry = entry;
  d.screen = {100, 50};
  d.offset = {4, -2};
  d.scale = 2;
  d.depth = 0.5F;
  d.depth_gradient = {0.001F, 0.002F};
  d.color = {0.5F, 1, 1, 0.5F};
  d.action = 3;  // one action: reduced to 0
  d.frame = 5;   // two frames: reduced to 1
  d.on_top = true;
  const auto batches = batched(std::span(&d, 1));
  ASSERT_EQ(batches.size(), 1U);
  const auto& b = batches[0];
  EXPECT_EQ(b.texture, &entry->textures.bind_groups[0]);
  EXPECT_TRUE(b.on_top);
  EXPECT_FALSE(b.additive);
  EXPECT_EQ(b.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  // The 10 × 20 image centred on anchor + offset (104, 48), doubled about
  // the anchor: x 98..118, y 26..66; z = 0.5 + (x − 100) × 0.001 + (y − 50)
  // × 0.002.
  const float expected[4][3] = {
      {98, 26, 0.45F}, {118, 26, 0.47F}, {118, 66, 0.55F}, {98, 66, 0.53F}};
  ASSERT_EQ(b.vertices.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.vertices[i].position[k], expected[i][k], 1e-4) << i << "," << k;
    }
    EXPECT_EQ(std::vector<float>(std::begin(b.vertices[i].color), std::end(b.vertices[i].color)),
              (std::vector<float>{0.5F, 1, 1, 0.5F}));
  }

  // A layer without an image, or with one past the images, adds nothing.
  auto act = frames_act(1);
  act.actions[0].frames[0].layers = {testing::image_layer(-1), testing::image_layer(3)};
  cache.insert("data/sprite/holes", sized_entry(std::move(act)));
  d.entry = cache.get("data/sprite/holes");
  EXPECT_TRUE(batched(std::span(&d, 1)).empty());
}

// The frame keeps its batch list: refilled, it holds exactly the batches a
// fresh build gives, in their storage of the frame before.
TEST(SpriteEffectBatches, AListRefilledInPlaceHoldsWhatAFreshBuildGives) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(2)));
  std::vector<EmitterDraw> draws(3);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    draws[i].entry = cache.get(kPath);
    draws[i].screen = {10.0F * static_cast<float>(i), 20};
    draws[i].frame = i;
  }
  const auto same = [](const std::vector<SpriteBatch>& a, const std::vector<SpriteBatch>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].texture != b[i].texture || a[i].indices != b[i].indices ||
          a[i].vertices.size() != b[i].vertices.size() || a[i].on_top != b[i].on_top) {
        return false;
      }
      for (std::size_t v = 0; v < a[i].vertices.size(); ++v) {
        if (a[i].vertices[v].position[0] != b[i].vertices[v].position[0]) return false;
      }
    }
    return true;
  };
  std::vector<SpriteBatch> kept;
  build_emitter_batches(draws, kept);
  ASSERT_TRUE(same(kept, batched(draws)));
  const auto* storage = kept[1].vertices.data();

  // Fewer draws: the list shrinks to them; the same count again keeps the
  // storage of every batch.
  build_emitter_batches(std::span(draws).first(2), kept);
  EXPECT_TRUE(same(kept, batched(std::span(draws).first(2))));
  draws[1].screen = {55, 5};
  draws[1].on_top = true;
  build_emitter_batches(std::span(draws).first(2), kept);
  EXPECT_TRUE(same(kept, batched(std::span(draws).first(2))));
  EXPECT_EQ(kept[1].vertices.data(), storage);
  build_emitter_batches({}, kept);
  EXPECT_TRUE(kept.empty());
}

// --- sprite-particle records ---

SpriteParticle particle_at_target(std::string_view sprite = kPath) {
  SpriteParticle p;
  p.sprite = sprite;
  p.color = {1, 0.5F, 1, 1};
  p.scale = 2;
  return p;
}

TEST(SpriteParticleRecords, RecordsOfTheCachedSpritesWithTheirListOrder) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(3)));
  const auto camera = test_camera();
  auto particle = particle_at_target();
  particle.frame = 4;
  const std::vector<EffectPrimitiveDraw> front{particle_at_target("data/sprite/not_cached"),
                                               effects::Billboard{}, particle};
  const auto records = prepare_sprite_particle_records(front, cache, camera, kWidth, kHeight);
  ASSERT_EQ(records.size(), 1U);
  const auto& r = records[0];
  EXPECT_EQ(r.order, 2U);  // the uncached draw still counts
  EXPECT_EQ(r.kind, kBillboardKind);
  EXPECT_EQ(r.bucket, BlendBucket::AlphaDepth);
  EXPECT_NEAR(r.view_z, -200.0F, 1e-2);
  EXPECT_EQ(r.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(r.vertices.size(), 4U);
  // The 10-pixel image at 2 × the target's sprite scale, about the anchor.
  EXPECT_NEAR(width_of(r.vertices), 10 * 2 * kScaleAtTarget, 1e-3);
  EXPECT_NEAR(r.vertices[0].position[0] + r.vertices[1].position[0], 2 * 160.0F, 1e-3);
  EXPECT_EQ(std::vector<float>(std::begin(r.vertices[0].color), std::end(r.vertices[0].color)),
            (std::vector<float>{1, 0.5F, 1, 1}));
}

TEST(SpriteParticleRecords, BucketFromTheBlendAndTheBaseBucket) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(1)));
  struct Case {
    DrawBlend blend;
    std::uint8_t base;
    BlendBucket bucket;
  };
  const Case cases[] = {
      {DrawBlend::Alpha{}, 0, BlendBucket::AlphaDepth},
      {DrawBlend::AlphaPlain{}, 1, BlendBucket::AlphaOnTop},
      {DrawBlend::Additive{}, 0, BlendBucket::AdditiveDepth},
      {DrawBlend::Additive{}, 1, BlendBucket::AdditiveOnTop},
      {DrawBlend::AdditiveLast{}, 0, BlendBucket::AdditiveLast},
      {DrawBlend::AdditiveLast{}, 1, BlendBucket::AdditiveLast},
      {DrawBlend::Factors{5, 6}, 0, BlendBucket::AlphaDepth},
      {DrawBlend::Factors{5, 6}, 1, BlendBucket::AlphaOnTop},
      {DrawBlend::Factors{5, 2}, 0, BlendBucket::AdditiveDepth},
      {DrawBlend::Factors{5, 2}, 1, BlendBucket::AdditiveOnTop},
  };
  for (const auto& c : cases) {
    auto p = particle_at_target();
    p.blend = c.blend;
    p.bucket_flag = c.base;
    const std::vector<EffectPrimitiveDraw> front{p};
    const auto records =
        prepare_sprite_particle_records(front, cache, test_camera(), kWidth, kHeight);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].bucket, c.bucket) << c.blend.mode() << " base " << int{c.base};
  }
}

TEST(SpriteParticleRecords, FacingATargetTurnsTheSprite) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(1)));
  const auto camera = test_camera();
  const auto record_aimed_at = [&](std::optional<Vec3> target) {
    auto p = particle_at_target();
    if (target) {
      p.aim = 1;
      p.aim_target = {target->x, target->y, target->z};
    }
    const std::vector<EffectPrimitiveDraw> front{p};
    auto records = prepare_sprite_particle_records(front, cache, camera, kWidth, kHeight);
    EXPECT_EQ(records.size(), 1U);
    return records.empty() ? DrawRecord{} : std::move(records[0]);
  };
  const auto plain = record_aimed_at(std::nullopt);
  ASSERT_EQ(plain.vertices.size(), 4U);

  // Lower in the world is straight below on screen; along the camera's
  // right vector is straight to the right.
  const Vec3 below{0, 30, 0};
  const Vec3 right = camera.right_vector() * 30.0F;
  for (const auto& target : {below, right}) {
    const auto s = camera.world_to_screen(target.x, target.y, target.z, kWidth, kHeight);
    ASSERT_TRUE(s);
    EXPECT_NEAR(target == below ? s->x : s->y, target == below ? 160.0F : 120.0F, 1e-2);
  }
  const auto unturned = record_aimed_at(below);
  const auto turned = record_aimed_at(right);
  for (std::size_t i = 0; i < 4; ++i) {
    const float dx = plain.vertices[i].position[0] - 160.0F;
    const float dy = plain.vertices[i].position[1] - 120.0F;
    EXPECT_NEAR(unturned.vertices[i].position[0], 160.0F + dx, 1e-2) << i;
    EXPECT_NEAR(unturned.vertices[i].position[1], 120.0F + dy, 1e-2) << i;
    // Turned by −π/2: (dx, dy) becomes (dy, −dx).
    EXPECT_NEAR(turned.vertices[i].position[0], 160.0F + dy, 1e-2) << i;
    EXPECT_NEAR(turned.vertices[i].position[1], 120.0F - dx, 1e-2) << i;
    EXPECT_EQ(turned.vertices[i].position[2], plain.vertices[i].position[2]);
  }
}

TEST(SpriteParticleRecords, NoRecordBehindTheCameraOrWithoutFrames) {
  EffectSpriteCache cache;
  cache.insert(kPath, sized_entry(frames_act(1)));
  cache.insert("data/sprite/no_actions", sized_entry(ActFile{}));
  const auto camera = test_camera();
  auto behind = particle_at_target();
  behind.position = {camera.eye().x, camera.eye().y - 50, camera.eye().z};
  const std::vector<EffectPrimitiveDraw> front{behind,
                                               particle_at_target("data/sprite/no_actions")};
  EXPECT_TRUE(prepare_sprite_particle_records(front, cache, camera, kWidth, kHeight).empty());
}

// --- the depth-anchored projection ---

TEST(DepthAnchoredProjection, DepthOfTheAnchorAndScaleOfThePoint) {
  const auto camera = test_camera();
  const Vec3 eye = camera.eye();
  // Halfway between the target and the eye: 100 units in front of it.
  const Vec3 anchor = eye * 0.5F;
  const sprite_projection::BillboardProjector projector(camera, kWidth, kHeight);
  const auto projected = projector.depth_anchored({0, 0, 0}, anchor);
  ASSERT_TRUE(projected);
  EXPECT_NEAR(projected->screen[0], 160.0F, 1e-3);
  EXPECT_NEAR(projected->screen[1], 120.0F, 1e-3);
  // 5000 / 4990 × (1 − 10 / 100) − 4 × 10 / 100² = 0.9018036 − 0.004.
  EXPECT_NEAR(projected->depth, 0.8978036F, 1e-5);
  EXPECT_NEAR(projected->scale, kScaleAtTarget * 7.5F, 1e-4);
  EXPECT_NEAR(projected->view_z, -100.0F, 1e-3);

  const Vec3 behind = eye + Vec3{0, -50, 0};
  EXPECT_FALSE(projector.depth_anchored({0, 0, 0}, behind));
  EXPECT_FALSE(projector.depth_anchored(behind, anchor));
}

// --- a real frame ---

// The screen drawn with one sprite effect of a 4 × 4 texel (200, 100, 60),
// the snapshot given, over the clear colour.
std::vector<std::uint8_t> frame_with(const effect::SprSnapshot& snapshot,
                                     const std::array<double, 4>& clear, int width, int height) {
  auto gl = GlWindow::open(width, height);
  EXPECT_TRUE(gl.device);
  if (!gl.device) return {};
  const gpu::BindGroupLayout layout{"texture", {{0, gpu::BindingKind::Texture}}};
  std::vector<std::uint8_t> texels;
  for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {200, 100, 60, 255});
  const formats::spr::RgbaImageData image{texels, 4, 4};
  EffectSpriteCache cache;
  cache.insert(kPath, EffectSpriteEntry{sprite::upload_sprite_textures_filtered(
                                            std::span(&image, 1), 1, *gl.device, layout, false),
                                        frames_act(1, 20, -10)});
  const auto emitters = sprite_effect_emitters(std::span(&snapshot, 1), {});
  const auto draws = collected_draws(emitters, cache, test_camera(), static_cast<float>(width),
                                     static_cast<float>(height));
  const auto batches = batched(draws);
  EXPECT_EQ(batches.size(), 1U);
  SpriteRenderer renderer(*gl.device, gl.device->view_format(), layout, width, height);
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    renderer.render(encoder, gpu::View::surface(), std::nullopt, clear, batches);
  }
  return gl.device->read_pixels();
}

TEST(SpriteEffectFrame, EffectTexelTimesItsColourAtTheScaledLayerOffset) {
  constexpr int kW = 320;
  constexpr int kH = 240;
  effect::SprSnapshot snapshot;
  snapshot.sprite = kPath;
  snapshot.scale = 2;
  snapshot.color = {0.5F, 1, 1, 1};
  const auto pixels = frame_with(snapshot, {0.0, 0.0, 0.0, 1.0}, kW, kH);
  ASSERT_FALSE(pixels.empty());
  // The layer's (20, −10) at 2 × 0.6076603 from the anchor (160, 120):
  // (184.3, 107.8), a 4.9-pixel square.
  const test_support::Rgba tinted{100, 100, 60, 255};
  const test_support::Rgba black{0, 0, 0, 255};
  EXPECT_TRUE(test_support::colors_close(test_support::pixel_at(pixels, kW, 184, 107), tinted))
      << test_support::pixel_at(pixels, kW, 184, 107);
  // Neither the anchor nor the unscaled place of the layer.
  EXPECT_EQ(test_support::pixel_at(pixels, kW, 160, 120), black);
  EXPECT_EQ(test_support::pixel_at(pixels, kW, 180, 110), black);
}

TEST(SpriteEffectFrame, AnAdditiveSpriteAddsItsLightToADarkGround) {
  constexpr int kW = 320;
  constexpr int kH = 240;
  // Ground (40, 40, 40); the texel tinted to (100, 100, 60) and half
  // transparent in the colour: blended, 50 + 20 = 70 and 30 + 20 = 50;
  // added, 50 + 40 = 90 and 30 + 40 = 70.
  const std::array<double, 4> ground{40.0 / 255.0, 40.0 / 255.0, 40.0 / 255.0, 1.0};
  struct Case {
    bool additive;
    test_support::Rgba expected;
  };
  for (const auto& c : {Case{false, {70, 70, 50, 255}}, Case{true, {90, 90, 70, 255}}}) {
    SCOPED_TRACE(c.additive ? "additive" : "alpha-blended");
    effect::SprSnapshot snapshot;
    snapshot.sprite = kPath;
    snapshot.scale = 2;
    snapshot.color = {0.5F, 1, 1, 0.5F};
    snapshot.additive = c.additive ? 1 : 0;
    const auto pixels = frame_with(snapshot, ground, kW, kH);
    ASSERT_FALSE(pixels.empty());
    const auto seen = test_support::pixel_at(pixels, kW, 184, 107);
    EXPECT_TRUE(test_support::colors_close(seen, c.expected, 2)) << seen;
    EXPECT_EQ(test_support::pixel_at(pixels, kW, 160, 120), (test_support::Rgba{40, 40, 40, 255}));
  }
}

}  // namespace
}  // namespace kelvanor::renderer::effect_sprite_test
