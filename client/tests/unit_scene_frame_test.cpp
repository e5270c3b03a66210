// Units and a falling floor item on a loaded map, drawn in a real frame
// under Xvfb (llvmpipe, read back with a tolerance of 1 per byte); one
// monster is named only by the archive's class tables.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/shadow.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/lua_chunk_writer.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/cursor_sprite.hpp"
#include "support/map_archive.hpp"
#include "support/receive_event.hpp"
#include "support/unit_messages.hpp"

namespace kelvanor::client_core::unit_scene_frame_test {
namespace {

using game::Entity;
using game::EntityType;

constexpr std::uint16_t kJob = 1002;
constexpr std::array<std::uint8_t, 3> kBodyColour{40, 200, 40};
constexpr std::uint8_t kShadowAlpha = 128;

formats::act::ActFile one_frame_rows(std::int32_t layer_y) {
  formats::act::ActFile act;
  for (int row = 0; row < 8; ++row) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    frame.layers.back().y = layer_y;
    act.actions.push_back({{frame}});
  }
  return act;
}

formats::spr::SpriteData solid(std::uint32_t width, std::uint32_t height,
                               std::array<std::uint8_t, 4> rgba, std::int32_t layer_y) {
  formats::spr::SpriteData data;
  formats::spr::RgbaImageData image;
  image.width = width;
  image.height = height;
  for (std::uint32_t i = 0; i < width * height; ++i) {
    image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
  }
  data.images.push_back(std::move(image));
  data.indexed_image_count = 1;
  data.act = one_frame_rows(layer_y);
  return data;
}

TEST(UnitSceneFrame, BodyStandsOverItsShadowOnTheGround) {
  testing::MapScene scene;
  auto& r = *scene.app->view.renderer;
  // A 16 × 24 body standing on its foot point over a 40 × 10 shadow of
  // half-transparent black.
  auto body = solid(16, 24, {kBodyColour[0], kBodyColour[1], kBodyColour[2], 255}, -12);
  auto shadow = solid(40, 10, {0, 0, 0, kShadowAlpha}, 0);
  scene.state.sprites.unit_sprites[1] =
      std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
          r.device(), r.texture_cache().layout(), std::move(body), std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(shadow)));
  scene.state.world.entities.insert(
      Entity::new_(1, EntityType::Monster, kJob, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 150));

  const auto units = scene.app->compute_render_list();
  ASSERT_EQ(units.size(), 1U);
  const auto& e = units[0];
  ComposeInputs inputs;
  inputs.units = units;
  scene.app->compose_and_render(std::move(inputs));

  const float s = e.scale;
  const float shadow_scale = s * 1.2F * game::shadow::shadow_size(kJob);
  ASSERT_GT(20.0F * shadow_scale, 8.0F * s + 4.0F) << "the shadow must reach past the body";
  // Inside the body, half-way up.
  const auto on_body = scene.pixel(e.x, e.y - 12.0F * s);
  // Inside the shadow, beside the body and below the foot point.
  const float beside = (8.0F * s + 20.0F * shadow_scale) / 2.0F;
  const auto on_shadow = scene.pixel(e.x + beside, e.y + 2.0F * shadow_scale);
  // The bare ground, well away from both.
  const auto ground = scene.pixel(e.x + 20.0F * shadow_scale + 4.0F, e.y - 12.0F * s);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(on_body[k], kBodyColour[k], 1) << k;
    EXPECT_NEAR(ground[k], testing::kGroundColor[k], 1) << k;
    // Black at 128/255 over the ground.
    const float over = testing::kGroundColor[k] * (255.0F - kShadowAlpha) / 255.0F;
    EXPECT_NEAR(on_shadow[k], over, 1) << k;
  }
}

// A monster class the built-in class names lack, named only by the
// archive's compiled identity table: the start-up reads the table, and the
// monster's sprite is found and drawn.
TEST(UnitSceneFrame, MonsterNamedByTheArchivesClassTableIsDrawn) {
  using test_support::LuaChunkWriter;
  using test_support::LuaConstant;
  using test_support::LuaVersion;
  constexpr std::uint16_t kGolem = 1500;
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  files["data/luafiles514/lua files/datainfo/npcidentity.lub"] = LuaChunkWriter::chunk(
      LuaVersion::V51, LuaChunkWriter::global_table(
                           LuaVersion::V51, "NpcIds",
                           {{LuaConstant::string("JT_STONE_GOLEM"), LuaConstant::number(kGolem)}}));
  const auto base = game::sprite_path::monster_sprite_path("STONE_GOLEM");
  files[base + ".spr"] =
      test_support::spr_file(kBodyColour[0], kBodyColour[1], kBodyColour[2], 16, 24);
  files[base + ".act"] = test_support::one_layer_act_file(8);
  const auto path = dir.path() / "data.grf";
  ASSERT_TRUE(testing::write_archive(path, files));

  test_support::LogCapture log;
  auto app = testing::windowed_app(160, 120, path.string());
  ASSERT_TRUE(app->assets.archive);
  auto& state = app->game.game_state;
  EXPECT_EQ(state.tables.names.get_name(kGolem), "STONE_GOLEM");
  app->load_map("town");
  ASSERT_TRUE(state.session.map_loaded);
  state.session.screen = screen::kInGame;
  state.world.entities.insert(
      Entity::new_(1, EntityType::Monster, kGolem, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 150));
  app->load_entity_sprite(1, EntityType::Monster, kGolem, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(state.sprites.unit_sprites.contains(1));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("No sprite path"), std::string::npos) << line.text;
  }

  const auto units = app->compute_render_list();
  ASSERT_EQ(units.size(), 1U);
  ComposeInputs inputs;
  inputs.units = units;
  app->compose_and_render(std::move(inputs));
  auto& device = app->view.renderer->device();
  const auto pixels = device.read_pixels();
  const auto i = (static_cast<std::size_t>(units[0].y) * device.config().width +
                  static_cast<std::size_t>(units[0].x)) *
                 4;
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(pixels.at(i + k), kBodyColour[k], 1) << k;
}

TEST(UnitSceneFrame, FallingItemKeepsItsShadowOnTheGround) {
  testing::MapScene scene;
  auto& r = *scene.app->view.renderer;
  auto item_data = solid(8, 8, {255, 255, 255, 255}, 0);
  scene.state.assets.floor_item_sprites[900] =
      std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
          r.device(), r.texture_cache().layout(), std::move(item_data), std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  auto shadow_data = solid(20, 6, {0, 0, 0, 128}, 0);
  auto shadow = renderer::sprite::upload_sprite_textures(shadow_data.images, 1, r.device(),
                                                         r.texture_cache().layout());
  scene.state.assets.shadow = FixedSprite{std::move(shadow), shadow_data.act};
  game::FloorItem item;
  item.object_id = 900;
  item.x = 3;
  item.y = 3;
  item.falling = 1;
  item.drop_time = 0.0F;
  scene.state.world.floor_items.insert_or_assign(900, item);

  const auto view = scene.app->scene_projection();
  ASSERT_TRUE(view);
  const auto ground_point =
      renderer::sprite_projection::cell_world_pos(3.0F, 3.0F, view->gat, view->coords);
  const auto on_ground = renderer::sprite_projection::project_world_screen(
      ground_point, view->coords, view->camera, view->width, view->height);
  ASSERT_TRUE(on_ground);
  for (const float now : {0.05F, 0.2F}) {
    const auto items = scene.app->compute_floor_item_render_list(now);
    ASSERT_EQ(items.size(), 1U);
    ComposedFrame frame;
    frame.now = now;
    scene.app->draw_floor_item_entry(items[0], frame);
    const auto shadows = renderer::batches_of(frame.shadows);
    const auto actors = renderer::batches_of(frame.actors);
    ASSERT_EQ(shadows.size(), 1U);
    ASSERT_EQ(actors.size(), 1U);
    const auto& sv = shadows[0].vertices;
    const auto& iv = actors[0].vertices;
    // The shadow: under the ground point, below it by the item's half
    // height (4) at the item's scale.
    EXPECT_NEAR((sv[0].position[0] + sv[2].position[0]) / 2.0F, on_ground->screen[0], 1e-3);
    EXPECT_NEAR((sv[0].position[1] + sv[2].position[1]) / 2.0F,
                on_ground->screen[1] + 4.0F * items[0].scale, 1e-3);
    // The item is drawn up its arc, well above the ground point.
    EXPECT_LT((iv[0].position[1] + iv[2].position[1]) / 2.0F, on_ground->screen[1] - 2.0F) << now;
  }
}

TEST(DamageNumberPlacement, UnitsGroundSkillUnitsAndTheLastPlaceKept) {
  testing::MapScene scene;
  auto& state = scene.state;
  state.world.entities.insert(
      Entity::new_(1, EntityType::Monster, kJob, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 150));
  state.world.skill_units.insert_or_assign(9, TrapUnit{4, 5, 0});
  // A hidden trap is never shown, nor is its number.
  state.world.traps.insert_or_assign(56, TrapUnit{6, 6, 0});
  namespace dn = game::damage_number;
  for (const std::uint32_t target : {1U, 9U, 56U}) {
    dn::DamageNumber number;
    number.target = target;
    number.amount = 7;
    state.damage_numbers.numbers.push_back(number);
  }
  // Ten digit frames of one 8 × 10 image.
  FixedSprite digits;
  digits.textures = kelvanor::test_support::textures_of_sizes({{8, 10}}, 1);
  formats::act::Action row;
  for (int d = 0; d < 10; ++d) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    row.frames.push_back(frame);
  }
  digits.act.actions.push_back(row);
  state.assets.damage_number = digits;

  const auto offset = state.damage_numbers.numbers[0].world_offset();
  const auto view = scene.app->scene_projection();
  ASSERT_TRUE(view);
  auto expected = [&](float x, float y) {
    return renderer::sprite_projection::project_cell_offset(x, y, {offset[0], offset[1], offset[2]},
                                                            view->gat, view->coords, view->camera,
                                                            view->width, view->height);
  };
  const auto on_unit = expected(3.0F, 3.0F);
  const auto on_trap = expected(4.0F, 5.0F);
  ASSERT_TRUE(on_unit && on_trap);

  std::vector<ui_core::UiDrawCall> calls;
  std::vector<renderer::gpu::BindGroup> textures;
  scene.app->draw_damage_numbers(calls, textures);
  const auto& numbers = state.damage_numbers.numbers;
  ASSERT_TRUE(numbers[0].anchor && numbers[1].anchor);
  EXPECT_FLOAT_EQ(numbers[0].anchor->x, on_unit->screen[0]);
  EXPECT_FLOAT_EQ(numbers[0].anchor->y, on_unit->screen[1]);
  EXPECT_FLOAT_EQ(numbers[1].anchor->x, on_trap->screen[0]);
  EXPECT_FLOAT_EQ(numbers[1].anchor->y, on_trap->screen[1]);
  // Never placed: not drawn. The other two draw one digit each.
  EXPECT_FALSE(numbers[2].anchor);
  EXPECT_EQ(calls.size(), 2U);

  // The unit goes; its number stays where it was last seen.
  state.world.entities.remove(1);
  calls.clear();
  scene.app->draw_damage_numbers(calls, textures);
  EXPECT_EQ(calls.size(), 2U);
  EXPECT_FLOAT_EQ(numbers[0].anchor->x, on_unit->screen[0]);
  EXPECT_FLOAT_EQ(numbers[0].anchor->y, on_unit->screen[1]);
  for (const auto& c : calls) {
    const auto* ref = std::get_if<ui_core::texture_ref::FrameTexture>(&c.texture);
    ASSERT_TRUE(ref);
    EXPECT_LT(ref->index, textures.size());
  }
}

// --- a blow on the player after the account screens ---

namespace ev = game::event;

constexpr std::uint32_t kAccount = 2000001;
constexpr std::uint32_t kMonster = 160001;

ev::CharacterInfo account_character(std::string name, std::uint32_t gid, std::uint8_t slot) {
  ev::CharacterInfo c;
  c.gid = gid;
  c.name = std::move(name);
  c.char_num = slot;
  c.head = 1;
  c.sex = 1;
  return c;
}

// A client whose archive holds the map, the damage digits and a novice's
// body and head of either sex, logged in and on the character-server list.
// The account's characters wear the look the creation window first shows,
// so that the player and the window's preview share one sprite.
struct AccountScreens {
  AccountScreens() {
    auto files = testing::base_files();
    testing::add_map(files, "town");
    testing::add_damage_digits(files);
    for (const bool male : {true, false}) {
      testing::add_look_files(files, game::sprite_path::body_sprite_path(0, male), {40, 200, 40},
                              16, 24);
      testing::add_look_files(files, game::sprite_path::head_sprite_path(1, male), {40, 40, 200},
                              10, 10);
    }
    const auto path = dir.path() / "data.grf";
    (void)testing::write_archive(path, files);
    app = testing::windowed_app(160, 120, path.string());
    app->screens.config_path = dir.path() / "config.json";
    network::Session session;
    session.account_id = kAccount;
    session.sex = 1;
    session.map_name = "town.gat";
    app->game.game_state.session.login_session = session;
    app->game.game_state.session.screen = screen::kCharServerList;
  }
  void take(GameEvent intent) {
    std::vector<GameEvent> intents;
    intents.push_back(std::move(intent));
    app->handle_ui_events(std::move(intents), loop);
  }
  void receive(GameEvent event) { testing::receive(*app, loop, std::move(event)); }
  // A few frames of the screen shown, as the program runs them.
  void frames() {
    for (int i = 0; i < 3; ++i) app->run_frame(loop);
  }
  void character_select() {
    testing::await_only(*app, ServerWait::Stage::CharacterList);
    receive(GameEvent::make(ev::CharacterListReceived{{account_character("Ana", 150001, 0)}}));
    frames();
  }
  void creation() {
    take(GameEvent::make(ev::OpenCharCreate{1}));
    frames();
    // The window's preview stands in it.
    EXPECT_TRUE(app->game.game_state.sprites.unit_sprites.contains(0xFFFFFFFF));
  }
  void enter_map() {
    app->account.selected_character = account_character("Ana", 150001, 0);
    app->game.game_state.session.screen = screen::kCharSelect;
    testing::await_only(*app, ServerWait::Stage::ZoneEntry);
    receive(GameEvent::make(ev::ZoneEntered{0, 5, 5, 0}));
    frames();
  }

  test_support::TempDir dir;
  std::unique_ptr<App> app;
  EventLoop loop;
};

// Cases: the screens visited before the map. A monster out of sight
// strikes the player: one player-damage number, and its digits among the
// composed frame's interface calls in the number's red.
TEST(DamageNumberAfterTheAccountScreens, ABlowOnThePlayerShowsItsNumber) {
  struct Case {
    const char* name;
    std::function<void(AccountScreens&)> visit;
  };
  const Case cases[] = {
      {"none", [](AccountScreens& a) { a.enter_map(); }},
      {"character select",
       [](AccountScreens& a) {
         a.character_select();
         a.enter_map();
       }},
      {"creation left with Escape",
       [](AccountScreens& a) {
         a.character_select();
         a.creation();
         a.take(GameEvent::from_kind(ev::GameEventKind::CancelCharCreate));
         a.frames();
         a.enter_map();
       }},
      {"creation used",
       [](AccountScreens& a) {
         a.character_select();
         a.creation();
         a.take(GameEvent::make(ev::CreateCharacter{"Bo", 1, 0, 2}));
         a.receive(GameEvent::make(ev::CharacterCreated{account_character("Bo", 150002, 1)}));
         a.frames();
         a.enter_map();
       }},
      {"a map change",
       [](AccountScreens& a) {
         a.character_select();
         a.enter_map();
         a.receive(GameEvent::make(ev::MapChanged{"town.gat", 4, 4}));
         a.frames();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AccountScreens a;
    c.visit(a);
    auto& state = a.app->game.game_state;
    ASSERT_EQ(state.session.screen, screen::kInGame);
    ASSERT_NE(state.world.entities.player(), nullptr);
    ev::UnitActed blow;
    blow.gid = kMonster;
    blow.target_gid = kAccount;
    blow.damage = 25;
    blow.attacked_mt = 288;
    blow.action = models::enums::ActionType::Attack;
    a.receive(GameEvent::make(blow));
    a.app->run_frame(a.loop);

    namespace dn = game::damage_number;
    const auto& numbers = state.damage_numbers.numbers;
    ASSERT_EQ(std::ranges::count_if(numbers,
                                    [](const dn::DamageNumber& n) {
                                      return n.kind == dn::kPlayerDamage && n.target == kAccount;
                                    }),
              1);
    const auto frame = a.app->compose_scene(ComposeInputs{});
    const auto red_digits = std::ranges::count_if(frame.interface_calls, [](const auto& call) {
      return !call.vertices.empty() && call.vertices[0].color[0] == 1.0F &&
             call.vertices[0].color[1] == 0.0F && call.vertices[0].color[2] == 0.0F;
    });
    EXPECT_EQ(red_digits, 2) << "the two digits of 25";
  }
}

}  // namespace
}  // namespace kelvanor::client_core::unit_scene_frame_test
