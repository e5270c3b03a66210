// The frame's effect composition: a holder of fake procedural effects and
// sprite effects, cached sprites, and a camera at known values.
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/scene.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/fake_effects.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_scene_test {
namespace {

using effects::EffectPrimitiveDraw;
using models::enums::EffectId;
using test_support::FakeEffectSource;
using test_support::FakeEffectState;

constexpr float kSceneWidth = 320.0F;
constexpr float kSceneHeight = 240.0F;
constexpr const char* kSceneSprite = "data/sprite/fx";

effects::SpriteParticle particle_at_target() {
  effects::SpriteParticle draw;
  draw.sprite = kSceneSprite;
  draw.color = {1, 1, 1, 1};
  draw.scale = 1.0F;
  return draw;
}

effects::Sphere sphere_draw(float radius) {
  effects::Sphere draw;
  draw.radius = radius;
  return draw;
}

// A holder over fake kinds, a cache with one sprite and the default orbit
// camera (target at the origin, 200 units away) fitted to the screen.
struct SceneFixture {
  SceneFixture() {
    source->add_code_kind(EffectId::Hit1);
    effects::table::entry::SprDef def;
    def.sprite = kSceneSprite;
    def.color = {1, 1, 1, 1};
    def.frame_ticks = 1;
    def.looping = true;
    source->entries[EffectId::Torch] = effects::table::entry::Spr{def, 10000};
    EffectSpriteEntry entry{testing::textures_of(1),
                            testing::act_with_rows({{testing::motion({testing::image_layer(0)})}})};
    entry.textures.bind_groups.resize(1);
    sprites.insert(kSceneSprite, std::move(entry));
    camera.aspect = kSceneWidth / kSceneHeight;
  }

  // One fake procedural effect at the origin; its state.
  std::shared_ptr<FakeEffectState> add_code_effect() {
    effects::EffectQueue queue;
    queue.spawn_at(EffectId::Hit1, {0, 0, 0});
    holder.drain_queue(queue, no_units);
    return source->states(EffectId::Hit1).back();
  }
  void add_sprite_effect() {
    effects::EffectQueue queue;
    queue.spawn_at(EffectId::Torch, {0, 0, 0});
    holder.drain_queue(queue, no_units);
  }

  effect::scene::EffectFrame compose(std::span<const EffectPrimitiveDraw> extra = {}) const {
    effect::scene::EffectFrame frame;
    effect::scene::compose_effect_frame({holder,
                                         sprites,
                                         str_cache,
                                         camera,
                                         units,
                                         extra,
                                         {kSceneWidth, kSceneHeight},
                                         10.0F,
                                         2.5F},
                                        frame);
    return frame;
  }

  std::shared_ptr<FakeEffectSource> source = std::make_shared<FakeEffectSource>();
  effect::EffectHolder holder{source, effect::BurstRng(1)};
  EffectSpriteCache sprites;
  effect::StrEffectCache str_cache;
  Camera camera;
  effect::scene::UnitResolver units = [](std::uint32_t) { return std::optional<Vec3>{}; };
  effect::EffectHolder::PositionLookup no_units =
      [](std::uint32_t) -> std::optional<std::array<float, 3>> { return std::nullopt; };
};

TEST(EffectFrameComposition, EmptyHolderAndNoExtraDrawsGiveNothing) {
  const SceneFixture f;
  const auto frame = f.compose();
  EXPECT_TRUE(frame.sprite_batches.empty());
  EXPECT_TRUE(frame.draw_list.front.empty());
  EXPECT_TRUE(frame.draw_list.behind.empty());
  EXPECT_TRUE(frame.particle_records.empty());
}

TEST(EffectFrameComposition, ExtraDrawsFollowEveryEffectDrawInTheFrontList) {
  const std::vector<EffectPrimitiveDraw> extras_cases[] = {
      {effects::Billboard{}},
      {sphere_draw(3.0F), particle_at_target()},
      {effects::BillboardRing{}, effects::GroundDisc{}},
  };
  for (const auto& extras : extras_cases) {
    SceneFixture f;
    f.add_code_effect()->behind_draws = {sphere_draw(1.0F)};
    f.add_code_effect()->front_draws = {sphere_draw(2.0F), effects::BillboardFan{}};
    const auto frame = f.compose(extras);
    std::vector<EffectPrimitiveDraw> expected_front{sphere_draw(2.0F), effects::BillboardFan{}};
    expected_front.insert(expected_front.end(), extras.begin(), extras.end());
    EXPECT_EQ(frame.draw_list.front, expected_front) << extras.size() << " extra draws";
    EXPECT_EQ(frame.draw_list.behind, std::vector<EffectPrimitiveDraw>{sphere_draw(1.0F)});
  }
}

TEST(EffectFrameComposition, SpriteParticleRecordsComeFromTheFrontListOnly) {
  SceneFixture f;
  f.add_code_effect()->behind_draws = {particle_at_target()};
  auto behind_only = f.compose();
  EXPECT_EQ(behind_only.draw_list.behind.size(), 1U);
  EXPECT_TRUE(behind_only.particle_records.empty());

  f.add_code_effect()->front_draws = {sphere_draw(1.0F), particle_at_target()};
  const auto frame = f.compose();
  ASSERT_EQ(frame.particle_records.size(), 1U);
  EXPECT_EQ(frame.particle_records[0].order, 1U);  // after the sphere
}

TEST(EffectFrameComposition, SpriteEffectsBecomeBatchesAndDrawNothingInTheList) {
  SceneFixture f;
  f.add_sprite_effect();
  f.add_sprite_effect();
  const auto frame = f.compose();
  EXPECT_EQ(frame.sprite_batches.size(), 2U);
  EXPECT_TRUE(frame.draw_list.front.empty());
  EXPECT_TRUE(frame.particle_records.empty());
}

TEST(EffectFrameComposition, StrSnapshotsOfStrEffectsAndCodeOverlaysInHolderOrder) {
  SceneFixture f;
  f.source->entries[EffectId::NpcEarthquake] = effects::table::entry::Str{"quake", 10000, true};
  effects::EffectQueue queue;
  queue.spawn_on(EffectId::NpcEarthquake, 7);  // a unit at (10, 0, 10)
  queue.spawn_at(EffectId::Hit1, {1, 2, 3});
  queue.spawn_on(EffectId::NpcEarthquake, 8);  // never known
  queue.spawn_at(EffectId::Hit1, {4, 5, 6});   // asks for no overlay
  const effect::EffectHolder::PositionLookup units =
      [](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    if (id == 7) return std::array<float, 3>{10, 0, 10};
    return std::nullopt;
  };
  f.holder.drain_queue(queue, units);
  f.source->states(EffectId::Hit1).at(0)->str_overlay = "aura";

  const auto snapshots = f.holder.collect_str_emitters(units);
  ASSERT_EQ(snapshots.size(), 2U);
  EXPECT_EQ(snapshots[0].name, "quake");
  EXPECT_EQ(snapshots[0].position, (std::array<float, 3>{10, 0, 10}));
  EXPECT_TRUE(snapshots[0].loop);
  EXPECT_EQ(snapshots[1].name, "aura");
  EXPECT_EQ(snapshots[1].position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_FALSE(snapshots[1].loop);
}

// A cached STR file of one layer shown from frame 0 to 100: its quad
// follows the sprite effect's batch; an effect whose file is not cached
// draws nothing.
TEST(EffectFrameComposition, StrEffectsAreOverlayBatchesAfterTheSpriteEffects) {
  SceneFixture f;
  f.source->entries[EffectId::NpcEarthquake] = effects::table::entry::Str{"quake", 10000, true};
  f.source->entries[EffectId::Angelus] = effects::table::entry::Str{"blessing", 10000, false};
  effect::StrEffectEntry quake;
  quake.file.frame_rate = 30;
  formats::str_effect::EffectLayer layer;
  layer.texture_names = {"quake.bmp"};
  formats::str_effect::EffectFrame key;
  key.color = {255, 255, 255, 255};
  layer.keyframes = {key, key};
  layer.keyframes[1].frame = 100;
  quake.file.layers = {layer};
  quake.texture_names = {layer.texture_names};
  quake.textures.emplace_back(1, gpu::BindGroup{});
  f.str_cache.insert("quake", std::move(quake));
  effects::EffectQueue queue;
  queue.spawn_at(EffectId::NpcEarthquake, {0, 0, 0});
  queue.spawn_at(EffectId::Angelus, {0, 0, 0});
  f.holder.drain_queue(queue, f.no_units);
  f.add_sprite_effect();

  const auto frame = f.compose();
  ASSERT_EQ(frame.sprite_batches.size(), 2U);
  const auto* str_texture = &*f.str_cache.get("quake")->textures[0][0];
  EXPECT_NE(frame.sprite_batches[0].texture, str_texture);
  EXPECT_EQ(frame.sprite_batches[1].texture, str_texture);
}

TEST(EffectFrameComposition, EffectsSeeTheLimitedEyeTheTrueTargetAndUpAsMinusY) {
  SceneFixture f;
  f.camera.target = {5, 0, 7};
  // The orbit eye is about 164 units above the target: the limit lifts it.
  f.camera.eye_ground_height = -180.0F;
  const auto state = f.add_code_effect();
  (void)f.compose();
  ASSERT_TRUE(state->last_view);
  const auto& view = *state->last_view;
  EXPECT_FLOAT_EQ(view.eye[1], -180.0F);
  EXPECT_FLOAT_EQ(view.eye[0], f.camera.eye().x);
  EXPECT_EQ(view.target, (std::array<float, 3>{5, 0, 7}));
  EXPECT_EQ(view.up, (std::array<float, 3>{0, -1, 0}));
  EXPECT_EQ(view.viewport_width, kSceneWidth);
  EXPECT_EQ(view.viewport_height, kSceneHeight);
  EXPECT_EQ(view.time, 2.5F);
}

TEST(EffectFrameComposition, BehindBillboardIsDrawnBeforeTheUnitSprites) {
  auto renderer = testing::open_renderer(64, 48);
  ASSERT_TRUE(renderer);
  testing::PassRecorder recorder;
  renderer->device().set_pass_observer(&recorder);
  SceneFixture f;
  f.camera = renderer->camera();
  effects::Billboard quad;
  quad.width = 4.0F;
  quad.height = 4.0F;
  quad.position = {f.camera.target.x, f.camera.target.y, f.camera.target.z};
  quad.color = {1, 1, 1, 1};
  f.add_code_effect()->behind_draws = {quad};
  const auto frame = f.compose();
  ASSERT_EQ(frame.draw_list.behind.size(), 1U);

  SpriteBatch unit;
  unit.vertices.resize(4);
  unit.indices = {0, 1, 2, 2, 1, 3};
  SpriteList units;
  units.append(unit);
  FrameInputs inputs;
  inputs.actor_sprites = {&units};
  inputs.effect_draw_list = &frame.draw_list;
  const auto& config = renderer->device().config();
  renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                        config.width, config.height, renderer->clear_color(), std::move(inputs));
  renderer->device().set_pass_observer(nullptr);
  EXPECT_EQ(recorder.passes, (std::vector<std::string>{"main", "effect_unified", "sprite"}));
}

}  // namespace
}  // namespace kelvanor::renderer::effect_scene_test
