// The sprites drawn with a unit (emotion, quest marker, ailment overlays,
// breaking ice) and floor items, over ACT files laid out byte by byte.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace kelvanor::client_core::attached_sprites_test {
namespace {

using game::Entity;
using game::EntityType;
using renderer::SpriteBatch;
using test_support::FixtureWriter;

constexpr std::uint32_t kUnit = 7;
constexpr float kScale = 2.0F;
constexpr float kStep = 10.0F;  // layer x of frame f is f × kStep

struct ActionLayout {
  std::uint32_t frames = 0;
  float interval = 0.0F;  // × 25 ms; 0 leaves the fallback
};

// Version 2.3: per action its frames, each one 32-byte layer of image 0 at
// x = frame × 10, no attach points; then no event names and one interval
// per action.
std::vector<std::uint8_t> act_bytes(const std::vector<ActionLayout>& actions) {
  FixtureWriter w;
  w.text("AC").u8(3).u8(2).u16(static_cast<std::uint16_t>(actions.size())).zeros(10);
  for (const auto& a : actions) {
    w.u32(a.frames);
    for (std::uint32_t f = 0; f < a.frames; ++f) {
      w.zeros(32);                                                       // words
      w.u32(1);                                                          // layers
      w.i32(static_cast<std::int32_t>(f * kStep)).i32(0).i32(0).i32(0);  // x, y, image, mirror
      w.bytes({255, 255, 255, 255}).f32(1.0F).i32(0).i32(0);  // colour, scale, angle, type
      w.i32(-1);                                              // event
      w.u32(0);                                               // attach points
    }
  }
  w.u32(0);  // event names
  for (const auto& a : actions) w.f32(a.interval);
  return w.take();
}

FixedSprite fixed_sprite(const std::vector<ActionLayout>& actions,
                         std::array<std::uint32_t, 2> image = {4, 4}) {
  auto act = formats::act::ActFile::parse(act_bytes(actions));
  EXPECT_TRUE(act.has_value());
  return FixedSprite{kelvanor::test_support::textures_of_sizes({image}, 1),
                     act ? *act : formats::act::ActFile{}};
}

float centre_x(const SpriteBatch& b) {
  return (b.vertices[0].position[0] + b.vertices[2].position[0]) / 2.0F;
}
float centre_y(const SpriteBatch& b) {
  return (b.vertices[0].position[1] + b.vertices[2].position[1]) / 2.0F;
}
float width_of(const SpriteBatch& b) {
  return b.vertices[1].position[0] - b.vertices[0].position[0];
}

// A unit with an empty body: whatever lands in the actors is attached.
struct Scene {
  std::unique_ptr<App> app =
      App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  GameState& state = app->game.game_state;

  Entity& add_unit(std::uint32_t id) {
    state.world.entities.insert(
        Entity::new_(id, EntityType::Npc, 50, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150));
    state.sprites.unit_sprites[id] = std::make_shared<UnitSprite>();
    return *state.world.entities.get_mut(id);
  }
  static RenderEntry entry_for(std::uint32_t id, float x = 100.0F) {
    RenderEntry e;
    e.id = id;
    e.x = x;
    e.y = 200.0F;
    e.depth = 0.5F;
    e.scale = kScale;
    e.head_offset = 40.0F;
    return e;
  }
  std::vector<SpriteBatch> attached(const RenderEntry& entry, float now) {
    ComposedFrame frame;
    frame.now = now;
    app->draw_unit_entry(entry, frame);
    return renderer::batches_of(frame.actors);
  }
};

// Overhead sprites hang 6 × scale above the head offset, unscaled.
constexpr float kOverheadY = 200.0F - 40.0F - 6.0F * kScale;

TEST(AttachedSprites, EmotionStopsOnItsLastFrame) {
  Scene scene;
  const std::uint8_t emotion = 3;
  const auto action = game::emotion::emote_sprite_action(emotion);
  std::vector<ActionLayout> actions(action + 1, ActionLayout{1, 0.0F});
  actions[action] = {4, 2.0F};  // 50 ms a frame
  scene.state.assets.emotion = fixed_sprite(actions);
  auto& unit = scene.add_unit(kUnit);
  const struct {
    float elapsed;
    float frame;
  } cases[] = {{0.0F, 0}, {0.12F, 2}, {0.2F, 3}, {5.0F, 3}, {1e30F, 3}};
  for (const auto& c : cases) {
    unit.emotion = game::EntityEmotion{c.elapsed, 1.0F, emotion};
    const auto batches = scene.attached(Scene::entry_for(kUnit), 0.0F);
    ASSERT_EQ(batches.size(), 1U) << c.elapsed;
    EXPECT_FLOAT_EQ(centre_x(batches[0]), 100.0F + c.frame * kStep) << c.elapsed;
    EXPECT_FLOAT_EQ(centre_y(batches[0]), kOverheadY);
    EXPECT_FLOAT_EQ(width_of(batches[0]), 4.0F);  // not scaled with distance
  }
  // An emotion whose action the sprite lacks shows nothing.
  unit.emotion = game::EntityEmotion{0.0F, 1.0F, 200};
  ASSERT_GT(game::emotion::emote_sprite_action(200), action);
  EXPECT_TRUE(scene.attached(Scene::entry_for(kUnit), 0.0F).empty());
}

TEST(AttachedSprites, QuestMarkersAnimateTogetherOnTheGlobalClock) {
  Scene scene;
  // Type 2 uses action 83: five frames at the 150 ms default.
  std::vector<ActionLayout> actions(84, ActionLayout{1, 0.0F});
  actions[83] = {5, 0.0F};
  scene.state.assets.emotion = fixed_sprite(actions);
  scene.add_unit(1);
  scene.add_unit(2);
  scene.state.sprites.quest_markers.insert_or_assign(1, {0, 0, 2, 1});
  scene.state.sprites.quest_markers.insert_or_assign(2, {0, 0, 2, 1});
  for (const auto& [now, frame] : {std::pair{0.0F, 0.0F}, {0.7F, 4.0F}, {0.76F, 0.0F}}) {
    for (const std::uint32_t id : {1U, 2U}) {
      const float x = 100.0F * static_cast<float>(id);
      const auto batches = scene.attached(Scene::entry_for(id, x), now);
      ASSERT_EQ(batches.size(), 1U);
      EXPECT_FLOAT_EQ(centre_x(batches[0]), x + frame * kStep) << now << " unit " << id;
      EXPECT_FLOAT_EQ(centre_y(batches[0]), kOverheadY);
    }
  }
  // A type whose action lies past the sprite's actions shows nothing.
  scene.state.sprites.quest_markers.insert_or_assign(1, {0, 0, 9, 1});
  EXPECT_TRUE(scene.attached(Scene::entry_for(1), 0.0F).empty());
}

TEST(AttachedSprites, FrozenUnitShowsItsOverlayAtItsFeet) {
  Scene scene;
  // Action 0: three frames of 100 ms (fallback); action 1: the break.
  scene.state.assets.status_overlays[kFrozenOverlay] = fixed_sprite({{3, 0.0F}, {4, 0.0F}});
  scene.state.assets.status_overlays[2] = fixed_sprite({{2, 8.0F}});  // curse: 200 ms
  auto& unit = scene.add_unit(kUnit);
  unit.body_state = 2;
  unit.health_state = 0x02;  // cursed as well
  const auto batches = scene.attached(Scene::entry_for(kUnit), 0.25F);
  ASSERT_EQ(batches.size(), 2U);
  // Frozen at the feet, frame 2, scaled with distance.
  EXPECT_FLOAT_EQ(centre_x(batches[0]), 100.0F + 2 * kStep * kScale);
  EXPECT_FLOAT_EQ(centre_y(batches[0]), 200.0F);
  EXPECT_FLOAT_EQ(width_of(batches[0]), 4.0F * kScale);
  // Curse overhead, frame 1.
  EXPECT_FLOAT_EQ(centre_x(batches[1]), 100.0F + kStep * kScale);
  EXPECT_FLOAT_EQ(centre_y(batches[1]), kOverheadY);
}

TEST(AttachedSprites, IceBreakPlaysOnceAtTheFeetAndIsThenDropped) {
  Scene scene;
  scene.state.assets.status_overlays[kFrozenOverlay] = fixed_sprite({{1, 0.0F}, {4, 4.0F}});
  scene.add_unit(kUnit);
  scene.state.world.freeze_shatters.push_back(FreezeShatter{std::nullopt, kUnit});
  const std::vector<RenderEntry> units{Scene::entry_for(kUnit)};
  auto compose = [&](float now) {
    ComposeInputs inputs;
    inputs.units = units;
    inputs.now = now;
    const auto frame = scene.app->compose_scene(std::move(inputs));
    auto world = renderer::batches_of(frame.shadows);
    for (auto& b : renderer::batches_of(frame.actors)) world.push_back(std::move(b));
    return world;
  };
  // Starts when first drawn; 100 ms a frame.
  for (const auto& [now, frame] : {std::pair{10.0F, 0.0F}, {10.25F, 2.0F}, {10.39F, 3.0F}}) {
    const auto batches = compose(now);
    ASSERT_EQ(batches.size(), 1U) << now;
    EXPECT_FLOAT_EQ(centre_x(batches[0]), 100.0F + frame * kStep * kScale) << now;
    EXPECT_FLOAT_EQ(centre_y(batches[0]), 200.0F);
    EXPECT_EQ(scene.state.world.freeze_shatters.size(), 1U);
  }
  EXPECT_TRUE(compose(10.45F).empty());
  EXPECT_TRUE(scene.state.world.freeze_shatters.empty());
}

TEST(AttachedSprites, IceBreaksWithoutTheirAnimationAreAllDropped) {
  const struct {
    const char* name;
    std::optional<std::vector<ActionLayout>> sprite;
  } cases[] = {
      {"no sprite", std::nullopt},
      {"one action", std::vector<ActionLayout>{{3, 0.0F}}},
      {"a break without frames", std::vector<ActionLayout>{{3, 0.0F}, {0, 0.0F}}},
  };
  for (const auto& c : cases) {
    std::vector<FreezeShatter> shatters{{std::nullopt, 1}, {0.0F, 2}};
    std::optional<FixedSprite> sprite;
    if (c.sprite) sprite = fixed_sprite(*c.sprite);
    expire_ice_breaks(shatters, sprite ? &*sprite : nullptr, 1.0F);
    EXPECT_TRUE(shatters.empty()) << c.name;
  }
}

TEST(AttachedSprites, WholeFramesSaturate) {
  const struct {
    float ms;
    std::uint64_t frames;
  } cases[] = {{0.0F, 0},          {149.9F, 0},
               {150.0F, 1},        {-1000.0F, 0},
               {std::nanf(""), 0}, {1e30F, std::numeric_limits<std::uint64_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(elapsed_frames(c.ms, 150.0F), c.frames) << c.ms;
  const auto act = fixed_sprite({{1, 2.0F}, {1, -1.0F}}).act;
  EXPECT_FLOAT_EQ(act_frame_ms(act, 0, 150.0F), 50.0F);
  EXPECT_FLOAT_EQ(act_frame_ms(act, 1, 150.0F), 150.0F);  // not positive
  EXPECT_FLOAT_EQ(act_frame_ms(act, 2, 100.0F), 100.0F);  // no interval
}

TEST(FloorItems, BlinkRedForTwoOfEveryNinetyTwoTicks) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  game::FloorItem item;
  item.object_id = 900;
  item.drop_time = 1.0F;
  state.world.floor_items.insert_or_assign(900, item);
  auto sprite = std::make_shared<UnitSprite>();
  sprite->body_textures = kelvanor::test_support::textures_of_sizes({{4, 4}}, 1);
  auto act = formats::act::ActFile::parse(act_bytes({{1, 0.0F}}));
  ASSERT_TRUE(act.has_value());
  sprite->body_animation = *act;
  state.assets.floor_item_sprites[900] = sprite;
  RenderEntry entry;
  entry.id = 900;
  entry.kind = kEntryFloorItem;
  entry.x = 50.0F;
  entry.y = 60.0F;
  entry.scale = 1.5F;
  entry.upright_depth_gradient = {0.001F, 0.002F};
  entry.depth = 0.5F;
  const struct {
    int tick;
    bool red;
  } cases[] = {{0, false}, {89, false}, {90, true}, {91, true}, {92, false}, {182, true}};
  for (const auto& c : cases) {
    ComposedFrame frame;
    frame.now = 1.0F + (static_cast<float>(c.tick) + 0.5F) * 0.024F;
    app->draw_floor_item_entry(entry, frame);
    const auto actors = renderer::batches_of(frame.actors);
    ASSERT_EQ(actors.size(), 1U);
    const auto& v = actors[0].vertices;
    const std::array<float, 4> colour{v[0].color[0], v[0].color[1], v[0].color[2], v[0].color[3]};
    EXPECT_EQ(colour,
              c.red ? (std::array<float, 4>{1, 0, 0, 1}) : (std::array<float, 4>{1, 1, 1, 1}))
        << c.tick;
    // Scaled about the screen point, its depth on the upright plane: the
    // top-left corner lies 3 pixels left of and above the point.
    EXPECT_FLOAT_EQ(v[0].position[0], 47.0F);
    EXPECT_FLOAT_EQ(v[0].position[1], 57.0F);
    EXPECT_NEAR(v[0].position[2], 0.5F - 3.0F * 0.001F - 3.0F * 0.002F, 1e-6);
  }
  // Without the shadow sprite no shadow; with it one, 0.48 of the scale.
  ComposedFrame frame;
  app->draw_floor_item_entry(entry, frame);
  EXPECT_TRUE(frame.shadows.empty());
  state.assets.shadow = fixed_sprite({{1, 0.0F}}, {50, 10});
  app->draw_floor_item_entry(entry, frame);
  const auto shadows = renderer::batches_of(frame.shadows);
  ASSERT_EQ(shadows.size(), 1U);
  EXPECT_FLOAT_EQ(width_of(shadows[0]), 50.0F * 1.5F * 0.48F);
  // Below the point by the frame's half height (2) at the entry's scale.
  EXPECT_FLOAT_EQ(centre_y(shadows[0]), 60.0F + 2.0F * 1.5F);
}

}  // namespace
}  // namespace kelvanor::client_core::attached_sprites_test
