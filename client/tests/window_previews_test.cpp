// Sprites shown inside windows, turned into interface calls: which show,
// at what size, where they land in the merged list, and that every texture
// index they carry lies inside the frame's list.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "scene_fixture.hpp"

namespace kelvanor::client_core {
namespace {

using ui_core::UiDrawCall;

// One row of one frame showing image 0, for all eight directions.
formats::act::ActFile one_frame() {
  formats::act::ActFile act;
  for (int row = 0; row < 8; ++row) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    act.actions.push_back({{frame}});
  }
  return act;
}

SharedSprite sprite_of(std::uint32_t width, std::uint32_t height) {
  renderer::EntitySprite sprite;
  sprite.body_textures = kelvanor::test_support::textures_of_sizes({{width, height}}, 1);
  sprite.body_animation = one_frame();
  return std::make_shared<UnitSprite>(std::move(sprite));
}

float width_of(const UiDrawCall& c) {
  return c.vertices[1].position[0] - c.vertices[0].position[0];
}
float height_of(const UiDrawCall& c) {
  return c.vertices[2].position[1] - c.vertices[0].position[1];
}

void expect_indices_inside(const std::vector<UiDrawCall>& calls, std::size_t textures) {
  for (const auto& c : calls) {
    if (const auto* ref = std::get_if<ui_core::texture_ref::FrameTexture>(&c.texture)) {
      EXPECT_LT(ref->index, textures);
    }
  }
}

struct Previews {
  std::unique_ptr<App> app =
      App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  GameState& state = app->game.game_state;

  ComposedFrame draw() {
    ComposedFrame frame;
    app->draw_window_previews(frame);
    return frame;
  }
};

TEST(WindowPreviews, CartPreviewOnlyWithALocalPlayerAtHalfSize) {
  Previews p;
  auto& equipment = p.app->world.windows.equipment;
  equipment.player_preview = std::array<float, 2>{50.0F, 60.0F};
  equipment.cart_preview = std::array<float, 2>{150.0F, 60.0F};
  equipment.preview_index = 3;
  p.state.sprites.unit_sprites[1] = sprite_of(20, 40);
  auto cart = std::make_shared<CartVisual>();
  cart->sprite = sprite_of(30, 30);
  p.state.sprites.carts[1] = cart;
  EXPECT_TRUE(p.draw().interface.equipment.calls.empty());

  p.state.world.entities.insert(game::Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  p.state.world.entities.set_player_id(1);
  const auto frame = p.draw();
  const auto& calls = frame.interface.equipment.calls;
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_FLOAT_EQ(width_of(calls[0]), 20.0F);
  EXPECT_FLOAT_EQ(width_of(calls[1]), 15.0F);
  EXPECT_FLOAT_EQ((calls[1].vertices[0].position[0] + calls[1].vertices[1].position[0]) / 2.0F,
                  150.0F);
  EXPECT_EQ(frame.interface.equipment.index, std::optional<std::size_t>(3));
  expect_indices_inside(calls, frame.bind_groups.size());
}

TEST(WindowPreviews, CharacterSelectStopsAtTheFirstEmptySlot) {
  Previews p;
  p.state.session.screen = screen::kCharSelect;
  std::vector<game::event::CharacterInfo> characters(2);
  characters[0].gid = 100;
  characters[0].char_num = 0;
  characters[1].gid = 101;
  characters[1].char_num = 2;  // slot 1 is empty
  p.app->account.char_select_window.emplace(characters);
  for (const std::uint32_t id : {100U, 101U}) {
    p.state.sprites.unit_sprites[id] = sprite_of(10, 10);
    p.app->game.sprite_animation_clocks[id] = {};
  }
  auto frame = p.draw();
  const auto views = p.app->account.char_select_window->visible_slot_views();
  ASSERT_EQ(views.size(), 2U);
  ASSERT_EQ(frame.interface.account_previews.calls.size(), 1U);
  const auto& call = frame.interface.account_previews.calls[0];
  EXPECT_FLOAT_EQ((call.vertices[0].position[0] + call.vertices[1].position[0]) / 2.0F, views[0].x);

  // Filling slot 1 shows all three; a character without a clock does not.
  characters.push_back({});
  characters.back().gid = 102;
  characters.back().char_num = 1;
  p.app->account.char_select_window.emplace(characters);
  p.state.sprites.unit_sprites[102] = sprite_of(10, 10);
  EXPECT_EQ(p.draw().interface.account_previews.calls.size(), 2U);
  p.app->game.sprite_animation_clocks[102] = {};
  frame = p.draw();
  EXPECT_EQ(frame.interface.account_previews.calls.size(), 3U);
  expect_indices_inside(frame.interface.account_previews.calls, frame.bind_groups.size());
}

TEST(WindowPreviews, CreationPreviewBesideTheWindowByLayout) {
  for (const bool with_stats : {true, false}) {
    Previews p;
    p.state.session.screen = screen::kCharCreate;
    p.app->account.char_create_window.emplace();
    auto& window = *p.app->account.char_create_window;
    window.position = {200.0F, 100.0F};
    window.with_stats = with_stats;
    p.state.sprites.unit_sprites[0xFFFFFFFF] = sprite_of(10, 10);
    p.app->game.sprite_animation_clocks[0xFFFFFFFF] = {};
    const auto frame = p.draw();
    ASSERT_EQ(frame.interface.account_previews.calls.size(), 1U);
    const auto& v = frame.interface.account_previews.calls[0].vertices;
    const float x = (v[0].position[0] + v[1].position[0]) / 2.0F;
    const float y = (v[0].position[1] + v[2].position[1]) / 2.0F;
    EXPECT_FLOAT_EQ(x, with_stats ? 294.0F : 272.0F);
    EXPECT_FLOAT_EQ(y, with_stats ? 335.0F : 222.0F);
  }
}

TEST(WindowPreviews, GuildHeadsFitTheirBoxByTheLargerSide) {
  Previews p;
  p.state.session.screen = screen::kInGame;
  auto& guild = p.app->world.windows.guild;
  guild.open = true;
  guild.member_sprite_slots = {{5, 40.0F, 40.0F}};
  guild.draw_index = 1;
  auto member = sprite_of(10, 10);
  renderer::SpriteLayer head;
  head.textures = kelvanor::test_support::textures_of_sizes({{10, 40}}, 1);  // a tall headgear
  head.animation = one_frame();
  member->head = head;
  p.state.sprites.guild_member_sprites[5] = member;
  const auto frame = p.draw();
  ASSERT_EQ(frame.interface.guild_heads.calls.size(), 1U);
  const auto& call = frame.interface.guild_heads.calls[0];
  EXPECT_FLOAT_EQ(height_of(call), 26.0F);
  EXPECT_FLOAT_EQ(width_of(call), 6.5F);
  EXPECT_FLOAT_EQ((call.vertices[0].position[1] + call.vertices[2].position[1]) / 2.0F, 40.0F);
  EXPECT_EQ(frame.interface.guild_heads.index, std::optional<std::size_t>(1));

  guild.open = false;
  EXPECT_TRUE(p.draw().interface.guild_heads.calls.empty());
}

TEST(WindowPreviews, PreviewsLandAtTheirIndicesWithTexturesInsideTheList) {
  Previews p;
  p.state.session.screen = screen::kInGame;
  p.state.world.entities.insert(game::Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  p.state.world.entities.set_player_id(1);
  p.state.sprites.unit_sprites[1] = sprite_of(20, 40);
  auto& windows = p.app->world.windows;
  windows.equipment.player_preview = std::array<float, 2>{1.0F, 1.0F};
  windows.equipment.preview_index = 1;
  windows.cart_select.previews = {{2, {5.0F, 5.0F}}, {9, {6.0F, 6.0F}}};  // no sprite for 9
  windows.cart_select.preview_index = 1;
  p.state.sprites.cart_type_sprites[2] = sprite_of(50, 50);

  ComposeInputs inputs;
  inputs.overlays.resize(2);
  inputs.window_calls.resize(3);
  const auto frame = p.app->compose_scene(std::move(inputs));
  // Overlays 0, 1; window call 2; the player preview, then the cart at 0.4.
  ASSERT_EQ(frame.interface_calls.size(), 7U);
  EXPECT_FLOAT_EQ(width_of(frame.interface_calls[3]), 20.0F);
  EXPECT_FLOAT_EQ(width_of(frame.interface_calls[4]), 20.0F);
  EXPECT_FLOAT_EQ(height_of(frame.interface_calls[4]), 20.0F);
  expect_indices_inside(frame.interface_calls, frame.bind_groups.size());
}

// The player preview of the equipment window, a solid 20 × 30 sprite
// standing on (80, 70), drawn in a real frame over the clear colour.
TEST(WindowPreviewFrame, PreviewQuadCoversItsRectangle) {
  auto app = testing::windowed_app(160, 120);
  auto& r = *app->view.renderer;
  auto& state = app->game.game_state;
  state.session.screen = screen::kInGame;
  state.world.entities.insert(game::Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  state.world.entities.set_player_id(1);
  formats::spr::SpriteData data;
  formats::spr::RgbaImageData image;
  image.width = 20;
  image.height = 30;
  for (int i = 0; i < 20 * 30; ++i) image.pixels.insert(image.pixels.end(), {30, 90, 220, 255});
  data.images.push_back(std::move(image));
  data.indexed_image_count = 1;
  data.act = one_frame();
  for (auto& row : data.act.actions) row.frames[0].layers[0].y = -15;
  state.sprites.unit_sprites[1] =
      std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
          r.device(), r.texture_cache().layout(), std::move(data), std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  auto& equipment = app->world.windows.equipment;
  equipment.player_preview = std::array<float, 2>{80.0F, 70.0F};
  equipment.preview_index = 0;

  app->compose_and_render({});
  const auto pixels = r.device().read_pixels();
  const auto& surface = r.device().config();
  auto at = [&](std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * surface.width + x) * 4;
    return std::array<int, 3>{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
  };
  const auto& clear = r.clear_color();
  // Inside: x 70..90, y 40..70.
  for (const auto& [x, y] : {std::pair{71U, 41U}, {89U, 69U}, {80U, 55U}}) {
    EXPECT_NEAR(at(x, y)[0], 30, 1) << x << "," << y;
    EXPECT_NEAR(at(x, y)[1], 90, 1);
    EXPECT_NEAR(at(x, y)[2], 220, 1);
  }
  // Outside it the clear colour stays.
  for (const auto& [x, y] : {std::pair{68U, 55U}, {92U, 55U}, {80U, 38U}, {80U, 72U}}) {
    EXPECT_NEAR(at(x, y)[0], clear[0] * 255.0, 1) << x << "," << y;
    EXPECT_NEAR(at(x, y)[1], clear[1] * 255.0, 1);
    EXPECT_NEAR(at(x, y)[2], clear[2] * 255.0, 1);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
