// Scene composition: the painter's order of shadows and bodies, the merged
// interface list with the windows' insertion indices, the frame's extra
// textures, and a real frame under Xvfb.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/game/shadow.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <variant>

#include "scene_fixture.hpp"

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityType;
using ui_core::UiDrawCall;

// A call told apart by its first vertex's x.
UiDrawCall call(float tag) {
  UiDrawCall c;
  c.vertices.resize(1);
  c.vertices[0].position[0] = tag;
  return c;
}

std::vector<UiDrawCall> calls(std::initializer_list<float> tags) {
  std::vector<UiDrawCall> out;
  for (const float t : tags) out.push_back(call(t));
  return out;
}

std::vector<float> tags_of(const std::vector<UiDrawCall>& list) {
  std::vector<float> out;
  for (const auto& c : list) out.push_back(c.vertices.at(0).position[0]);
  return out;
}

TEST(InterfaceMerge, WindowsInsertAtTheirIndexAfterTheOverlays) {
  struct Case {
    const char* name;
    std::optional<std::size_t> equipment;
    std::optional<std::size_t> cart_select;
    std::optional<std::size_t> guild;
    std::vector<float> expected;
  };
  // Overlays 1, 2; window calls 10..17; equipment previews 100, 101; cart
  // previews 200; guild heads 300.
  const Case cases[] = {
      {"none recorded", {}, {}, {}, {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 50, 60}},
      {"equipment at 5, cart at 5",
       5,
       5,
       {},
       {1, 2, 10, 11, 12, 13, 14, 100, 101, 200, 15, 16, 17, 50, 60}},
      {"cart before equipment",
       5,
       2,
       {},
       {1, 2, 10, 11, 200, 12, 13, 14, 100, 101, 15, 16, 17, 50, 60}},
      {"guild after both",
       1,
       1,
       1,
       {1, 2, 10, 100, 101, 200, 300, 11, 12, 13, 14, 15, 16, 17, 50, 60}},
      {"past the end appends",
       99,
       {},
       99,
       {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 100, 101, 300, 50, 60}},
  };
  for (const auto& c : cases) {
    InterfaceParts parts;
    parts.overlays = calls({1, 2});
    parts.window_calls = calls({10, 11, 12, 13, 14, 15, 16, 17});
    parts.equipment = {calls({100, 101}), c.equipment};
    parts.cart_select = {calls({200}), c.cart_select};
    parts.guild_heads = {calls({300}), c.guild};
    parts.target_name_box = calls({50});
    parts.roulette = calls({60});
    EXPECT_EQ(tags_of(merge_interface_calls(std::move(parts))), c.expected) << c.name;
  }
}

TEST(InterfaceMerge, AccountPreviewsArePlacedOnlyOnCharacterSelect) {
  for (const bool placed : {true, false}) {
    InterfaceParts parts;
    parts.overlays = calls({1});
    parts.window_calls = calls({10, 11, 12});
    parts.account_previews = {calls({400}), 1};
    parts.account_previews_placed = placed;
    parts.target_name_box = calls({50});
    const auto expected = placed ? std::vector<float>{1, 10, 400, 11, 12, 50}
                                 : std::vector<float>{1, 10, 11, 12, 400, 50};
    EXPECT_EQ(tags_of(merge_interface_calls(std::move(parts))), expected) << placed;
  }
}

renderer::SpriteBatch batch_of(float x) {
  renderer::SpriteBatch b;
  b.vertices.resize(4);
  b.vertices[0].position[0] = x;
  b.indices = {0, 1, 2, 2, 1, 3};
  return b;
}

// Every texture a producer refers to by index lies inside the frame's list.
TEST(FrameTextures, EveryProducedIndexIsInsideTheList) {
  std::vector<renderer::gpu::BindGroup> bind_groups(3);  // earlier producers' textures
  std::vector<UiDrawCall> out;
  append_batches_as_ui_calls({batch_of(1), batch_of(2)}, bind_groups, out);
  append_batches_as_ui_calls({}, bind_groups, out);
  append_batches_as_ui_calls({batch_of(3)}, bind_groups, out);
  ASSERT_EQ(out.size(), 3U);
  EXPECT_EQ(bind_groups.size(), 6U);
  std::vector<std::size_t> indices;
  for (const auto& c : out) {
    const auto* ref = std::get_if<ui_core::texture_ref::FrameTexture>(&c.texture);
    ASSERT_TRUE(ref);
    EXPECT_LT(ref->index, bind_groups.size());
    indices.push_back(ref->index);
    EXPECT_EQ(c.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  }
  EXPECT_EQ(indices, (std::vector<std::size_t>{3, 4, 5}));
  EXPECT_FLOAT_EQ(out[2].vertices[0].position[0], 3.0F);

  // Cursor clips keep only images the cursor sprite has: targets first.
  renderer::SpriteTextures cursor;
  cursor.bind_groups.resize(2);
  auto clip = [](float x, std::size_t texture) {
    CursorClip c;
    c.vertices.resize(4);
    c.vertices[0].position[0] = x;
    c.indices = {0, 1, 2};
    c.texture_index = texture;
    return c;
  };
  const auto batches = cursor_clip_batches({clip(1, 1), clip(2, 2)}, {clip(3, 0)}, &cursor);
  ASSERT_EQ(batches.size(), 2U);
  EXPECT_FLOAT_EQ(batches[0].vertices[0].position[0], 1.0F);
  EXPECT_FLOAT_EQ(batches[1].vertices[0].position[0], 3.0F);
  EXPECT_FALSE(batches[0].additive || batches[0].on_top);
  EXPECT_TRUE(cursor_clip_batches({clip(1, 0)}, {}, nullptr).empty());
}

// A sprite whose body and shadow are one quad each, told apart by size.
// Eight rows of one frame showing image 0.
formats::act::ActFile one_image_act() {
  formats::act::ActFile act;
  for (int row = 0; row < 8; ++row) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    act.actions.push_back({{frame}});
  }
  return act;
}

SharedSprite sprite_with_shadow() {
  renderer::EntitySprite sprite;
  sprite.body_textures = kelvanor::test_support::textures_of_sizes({{10, 20}}, 1);
  sprite.body_animation = one_image_act();
  renderer::SpriteLayer shadow;
  shadow.textures = kelvanor::test_support::textures_of_sizes({{30, 6}}, 1);
  shadow.animation = one_image_act();
  sprite.shadow = shadow;
  return std::make_shared<UnitSprite>(std::move(sprite));
}

RenderEntry unit_entry(std::uint32_t id, float x, float depth) {
  RenderEntry e;
  e.id = id;
  e.x = x;
  e.y = 50.0F;
  e.depth = depth;
  e.scale = 1.0F;
  return e;
}

TEST(Compose, EveryShadowGoesBelowEveryBody) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  for (const std::uint32_t id : {1U, 2U}) {
    state.world.entities.insert(
        Entity::new_(id, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
    state.sprites.unit_sprites[id] = sprite_with_shadow();
  }
  // Unit 1 is near, unit 2 far; unit 3 has no sprite and draws nothing.
  const std::vector<RenderEntry> units{unit_entry(1, 10, 0.3F), unit_entry(2, 20, 0.6F),
                                       unit_entry(3, 30, 0.9F)};
  ComposeInputs inputs;
  inputs.units = units;
  const auto frame = app->compose_scene(std::move(inputs));
  const auto record = app->frame_inputs(frame);
  // The shadows' list is drawn before the actors'.
  ASSERT_EQ(record.actor_sprites[0], &frame.shadows);
  ASSERT_EQ(record.actor_sprites[1], &frame.actors);
  auto world = renderer::batches_of(frame.shadows);
  for (auto& b : renderer::batches_of(frame.actors)) world.push_back(std::move(b));
  ASSERT_EQ(world.size(), 4U);
  // Far shadow, near shadow, far body, near body.
  auto width = [](const renderer::SpriteBatch& b) {
    return b.vertices[1].position[0] - b.vertices[0].position[0];
  };
  auto centre = [](const renderer::SpriteBatch& b) {
    return (b.vertices[1].position[0] + b.vertices[0].position[0]) / 2.0F;
  };
  const std::array<std::pair<float, float>, 4> expected{
      {{30.0F * 1.2F * game::shadow::shadow_size(1002), 20.0F},
       {30.0F * 1.2F * game::shadow::shadow_size(1002), 10.0F},
       {10.0F, 20.0F},
       {10.0F, 10.0F}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(width(world[i]), expected[i].first) << i;
    EXPECT_FLOAT_EQ(centre(world[i]), expected[i].second) << i;
  }
  EXPECT_EQ(record.silhouettes, &frame.silhouettes);
}

// A frame composed into the storage the last drawn frame left draws what a
// first frame draws: nothing of the earlier frame's batches is left over.
TEST(Compose, AFrameInTheLastFramesStorageDrawsWhatAFirstFrameDraws) {
  // One sprite in both clients: their batches point at the same textures.
  const auto sprite = sprite_with_shadow();
  const auto with_units = [&sprite] {
    auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
    auto& state = app->game.game_state;
    for (const std::uint32_t id : {1U, 2U, 3U}) {
      state.world.entities.insert(
          Entity::new_(id, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
      state.sprites.unit_sprites[id] = sprite;
    }
    return app;
  };
  auto drawn_before = with_units();
  auto first = with_units();
  // The earlier frame has more units than the next, at other places.
  const std::vector<RenderEntry> earlier{unit_entry(1, 10, 0.3F), unit_entry(2, 20, 0.6F),
                                         unit_entry(3, 30, 0.9F)};
  ComposeInputs earlier_inputs;
  earlier_inputs.units = earlier;
  drawn_before->compose_and_render(std::move(earlier_inputs));

  const std::vector<RenderEntry> units{unit_entry(3, 45, 0.2F), unit_entry(1, 5, 0.7F)};
  const auto compose = [&units](App& app) {
    ComposeInputs inputs;
    inputs.units = units;
    return app.compose_scene(std::move(inputs));
  };
  const auto got = compose(*drawn_before);
  const auto expected = compose(*first);
  const auto same = [](const std::vector<renderer::SpriteBatch>& a,
                       const std::vector<renderer::SpriteBatch>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size()) << i;
      for (std::size_t k = 0; k < a[i].vertices.size(); ++k) {
        const auto& u = a[i].vertices[k];
        const auto& v = b[i].vertices[k];
        EXPECT_TRUE(
            std::equal(std::begin(u.position), std::end(u.position), std::begin(v.position)) &&
            std::equal(std::begin(u.tex_coord), std::end(u.tex_coord), std::begin(v.tex_coord)) &&
            std::equal(std::begin(u.color), std::end(u.color), std::begin(v.color)))
            << i << " " << k;
      }
      EXPECT_EQ(a[i].indices, b[i].indices) << i;
      EXPECT_EQ(a[i].texture, b[i].texture) << i;
      EXPECT_EQ(a[i].additive, b[i].additive) << i;
      EXPECT_EQ(a[i].on_top, b[i].on_top) << i;
    }
  };
  ASSERT_EQ(got.shadows.runs.size() + got.actors.runs.size(), 4U);
  same(renderer::batches_of(got.shadows), renderer::batches_of(expected.shadows));
  same(renderer::batches_of(got.actors), renderer::batches_of(expected.actors));
  same(renderer::batches_of(got.silhouettes), renderer::batches_of(expected.silhouettes));
}

TEST(Compose, WithoutARendererNothingIsDrawnAndIceBreaksExpire) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  state.world.entities.insert(
      Entity::new_(1, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
  state.sprites.unit_sprites[1] = sprite_with_shadow();
  state.world.freeze_shatters.emplace_back();
  const std::vector<RenderEntry> units{unit_entry(1, 10, 0.3F)};
  ComposeInputs inputs;
  inputs.units = units;
  inputs.window_calls = calls({1, 2});
  app->compose_and_render(std::move(inputs));
  EXPECT_TRUE(state.world.freeze_shatters.empty());
  EXPECT_EQ(state.sprites.unit_sprites.size(), 1U);
  EXPECT_EQ(state.world.entities.iter().size(), 1U);
}

// Two solid sprites overlap on screen; the nearer one's colour shows,
// whatever order they come in.
TEST(ComposeFrame, NearerSpriteCoversTheFartherOne) {
  auto app = testing::windowed_app(160, 120);
  auto& r = *app->view.renderer;
  auto& state = app->game.game_state;
  state.session.screen = screen::kInGame;
  auto solid = [&](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    formats::spr::SpriteData data;
    formats::spr::RgbaImageData image;
    image.width = 40;
    image.height = 40;
    for (int i = 0; i < 40 * 40; ++i)
      image.pixels.insert(image.pixels.end(), {red, green, blue, 255});
    data.images.push_back(std::move(image));
    data.indexed_image_count = 1;
    data.act = one_image_act();
    return std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
        r.device(), r.texture_cache().layout(), std::move(data), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  };
  state.world.entities.insert(
      Entity::new_(1, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
  state.world.entities.insert(
      Entity::new_(2, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
  state.sprites.unit_sprites[1] = solid(200, 40, 40);  // red, near
  state.sprites.unit_sprites[2] = solid(40, 40, 200);  // blue, far
  for (const bool near_first : {false, true}) {
    // Red covers x 60..100, blue 70..110; both rows 60..100.
    std::vector<RenderEntry> units{unit_entry(1, 80, 0.3F), unit_entry(2, 90, 0.6F)};
    units[0].y = units[1].y = 80.0F;
    if (near_first) std::swap(units[0], units[1]);
    ComposeInputs inputs;
    inputs.units = units;
    app->compose_and_render(std::move(inputs));
    const auto pixels = r.device().read_pixels();
    const auto& surface = r.device().config();
    auto at = [&](std::uint32_t x, std::uint32_t y) {
      const std::size_t i = (std::size_t{y} * surface.width + x) * 4;
      return std::array<int, 3>{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
    };
    const auto overlap = at(85, 80);
    EXPECT_NEAR(overlap[0], 200, 1) << near_first;
    EXPECT_NEAR(overlap[1], 40, 1);
    EXPECT_NEAR(overlap[2], 40, 1);
    const auto blue_only = at(105, 80);
    EXPECT_NEAR(blue_only[0], 40, 1);
    EXPECT_NEAR(blue_only[2], 200, 1);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
