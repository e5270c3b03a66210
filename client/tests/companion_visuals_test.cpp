// Pushcarts and falcons: creating them from sprite files in a test archive
// (directly, and from the map entry and units that appear with them), the
// falcon's hovering and flights, their clocks each frame, and a cart drawn
// behind its owner in a real frame under Xvfb.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/map_archive.hpp"

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityState;
using game::EntityType;
using renderer::Vec3;
using test_support::LogCapture;

constexpr std::uint16_t kSniper = 4012;
constexpr std::uint16_t kHunter = 11;

// The SPR and ACT of a sprite at `base`, its picture w × h of one colour.
void add_sprite(testing::ArchiveFiles& files, const std::string& base, std::uint8_t r,
                std::uint16_t w = 2, std::uint16_t h = 2) {
  files[base + ".spr"] = test_support::spr_file(r, 20, 30, w, h);
  files[base + ".act"] = test_support::one_layer_act_file();
}

Entity player(std::uint32_t id, std::uint16_t job, std::uint16_t x = 4, std::uint16_t y = 4,
              std::uint8_t direction = 0) {
  return Entity::new_player(id, job, 1, 0, 0, 0, 0, 0, 0, 0, x, y, direction);
}

std::vector<std::string> companion_warnings(LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == spdlog::level::warn && line.target == "kelvanor_client::companion") {
      out.push_back(line.text);
    }
  }
  return out;
}

// A windowed client whose archive holds `files`.
struct ArchiveClient {
  explicit ArchiveClient(const testing::ArchiveFiles& files, std::uint32_t width = 160,
                         std::uint32_t height = 120)
      : archive(testing::write_archive(dir.path() / "data.grf", files)),
        app(testing::windowed_app(width, height, (dir.path() / "data.grf").string())) {}
  GameState& state() { return app->game.game_state; }

  test_support::TempDir dir;
  std::shared_ptr<const formats::GrfArchive> archive;
  std::unique_ptr<App> app;
};

TEST(CartVisual, SameTypeKeepsTheCartAnotherTypeReplacesIt) {
  testing::ArchiveFiles files;
  add_sprite(files, game::sprite_path::cart_sprite_path(1), 100);
  add_sprite(files, game::sprite_path::cart_sprite_path(2), 101);
  ArchiveClient client(files);
  auto& carts = client.state().sprites.carts;
  client.state().world.entities.insert(player(1, 5, 4, 4, 6));

  client.app->spawn_cart_visual(1, 1);
  ASSERT_TRUE(carts.contains(1));
  const auto first = carts.at(1);
  EXPECT_EQ(first->cart_type, 1);
  EXPECT_EQ(first->animation.direction, 6U);
  ASSERT_TRUE(first->sprite);
  client.app->spawn_cart_visual(1, 1);
  EXPECT_EQ(carts.at(1), first);
  client.app->spawn_cart_visual(1, 2);
  EXPECT_NE(carts.at(1), first);
  EXPECT_EQ(carts.at(1)->cart_type, 2);

  // A type without sprite files warns and leaves the cart there as it is.
  const auto second = carts.at(1);
  LogCapture log;
  client.app->spawn_cart_visual(1, 3);
  EXPECT_EQ(carts.at(1), second);
  EXPECT_EQ(
      companion_warnings(log),
      std::vector<std::string>{"cart sprite not found: " + game::sprite_path::cart_sprite_path(3)});
}

TEST(FalconVisual, SniperHasItsOwnSpriteAndOthersTheCommonOne) {
  testing::ArchiveFiles files;
  add_sprite(files, "data/sprite/이팩트/매2", 120);
  ArchiveClient client(files);
  auto& units = client.state().world.entities;
  units.insert(player(1, kSniper, 4, 4, 3));
  units.insert(player(2, kHunter));
  LogCapture log;
  client.app->spawn_falcon_visual(1);
  client.app->spawn_falcon_visual(2);
  auto& falcons = client.state().sprites.falcons;
  ASSERT_TRUE(falcons.contains(1));
  EXPECT_TRUE(falcons.at(1)->sprite);
  EXPECT_EQ(falcons.at(1)->motion.direction, 3);
  EXPECT_FALSE(falcons.at(1)->motion.flying);
  EXPECT_FALSE(falcons.contains(2));
  EXPECT_EQ(companion_warnings(log),
            std::vector<std::string>{"falcon sprite not found: data/sprite/이팩트/매"});

  // One falcon per owner.
  const auto first = falcons.at(1);
  client.app->spawn_falcon_visual(1);
  EXPECT_EQ(falcons.at(1), first);
}

// The map entry of a character with a cart and a falcon, and a unit that
// appears with both: the event drain creates their visuals.
TEST(CompanionVisualSpawns, MapEntryAndAppearingUnitsGetTheirCartAndFalcon) {
  namespace ev = game::event;
  constexpr std::uint32_t kAccount = 2000001;
  constexpr std::uint32_t kCartAndFalcon = 0x400 | 0x10;
  testing::ArchiveFiles files;
  add_sprite(files, game::sprite_path::cart_sprite_path(5), 100);
  add_sprite(files, "data/sprite/이팩트/매", 120);
  ArchiveClient client(files);
  auto& app = *client.app;
  auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = common::make_channel<GameEvent>();
  app.network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  app.network.packet_version = 20180620;
  network::Session session;
  session.map_name = "prontera.gat";
  session.packetver = 20180620;
  session.account_id = kAccount;
  session.char_id = 150001;
  client.state().session.login_session = session;
  ev::CharacterInfo character;
  character.gid = 150001;
  character.name = "Ana";
  character.class_ = kHunter;
  character.effectstate = kCartAndFalcon;
  app.account.selected_character = character;

  EventLoop loop;
  // The zone login was sent from character select.
  app.game.game_state.session.screen = screen::kCharSelect;
  testing::await_only(app, ServerWait::Stage::ZoneEntry);
  (void)event_tx.send(GameEvent::make(ev::ZoneEntered{0, 5, 6, 2}));
  app.handle_game_events(loop);
  auto& sprites = client.state().sprites;
  ASSERT_TRUE(sprites.carts.contains(kAccount));
  EXPECT_EQ(sprites.carts.at(kAccount)->cart_type, 5);
  EXPECT_TRUE(sprites.falcons.contains(kAccount));

  ev::EntityAppearance unit;
  unit.gid = unit.aid = 9;
  unit.job = kHunter;
  unit.speed = 150;
  unit.x = 4;
  unit.y = 5;
  unit.effect_state = kCartAndFalcon;
  (void)event_tx.send(GameEvent::make(ev::UnitAppeared{unit}));
  app.handle_game_events(loop);
  ASSERT_TRUE(sprites.carts.contains(9));
  EXPECT_EQ(sprites.carts.at(9)->cart_type, 5);
  EXPECT_TRUE(sprites.falcons.contains(9));
}

// An option change spawns a cart only when its type changes, and the
// falcon with its bit.
TEST(CompanionVisualSpawns, OptionChangesSpawnACartOfANewTypeOnly) {
  testing::ArchiveFiles files;
  add_sprite(files, game::sprite_path::cart_sprite_path(2), 100);
  add_sprite(files, game::sprite_path::cart_sprite_path(3), 101);
  add_sprite(files, "data/sprite/이팩트/매", 120);
  ArchiveClient client(files);
  auto& app = *client.app;
  auto& sprites = client.state().sprites;
  client.state().world.entities.insert(player(9, kHunter));

  app.handle_entity_option_changed(9, 0, 0, 0x80);
  ASSERT_TRUE(sprites.carts.contains(9));
  const auto two = sprites.carts.at(9);
  EXPECT_EQ(two->cart_type, 2);
  app.handle_entity_option_changed(9, 0, 0, 0x80 | 0x10);
  EXPECT_EQ(sprites.carts.at(9), two) << "cart 2 kept: nothing spawned";
  EXPECT_TRUE(sprites.falcons.contains(9));
  app.handle_entity_option_changed(9, 0, 0, 0x100 | 0x10);
  EXPECT_NE(sprites.carts.at(9), two);
  EXPECT_EQ(sprites.carts.at(9)->cart_type, 3);
  const auto* unit = client.state().world.entities.get(9);
  EXPECT_TRUE(unit->has_cart);
  EXPECT_EQ(unit->cart_type, 3);
  app.handle_entity_option_changed(9, 0, 0, 0);
  EXPECT_FALSE(sprites.carts.contains(9));
  EXPECT_FALSE(sprites.falcons.contains(9));
}

// A change to the same map keeps the local player's cart and falcon: made
// again, one of each; the other units' go.
TEST(CompanionVisualSpawns, ASameMapChangeRemakesThePlayersCartAndFalcon) {
  constexpr std::uint32_t kAccount = 2000001;
  testing::ArchiveFiles files;
  add_sprite(files, game::sprite_path::cart_sprite_path(2), 100);
  add_sprite(files, "data/sprite/이팩트/매", 120);
  ArchiveClient client(files);
  auto& app = *client.app;
  auto& units = client.state().world.entities;
  auto& sprites = client.state().sprites;
  units.insert(player(kAccount, kHunter));
  units.set_player_id(kAccount);
  units.insert(player(9, kHunter));
  for (const std::uint32_t id : {kAccount, 9U}) app.handle_entity_option_changed(id, 0, 0, 0x90);
  const auto cart = sprites.carts.at(kAccount);
  const auto falcon = sprites.falcons.at(kAccount);

  app.clear_map_actors();
  ASSERT_EQ(sprites.carts.size(), 1U);
  ASSERT_EQ(sprites.falcons.size(), 1U);
  EXPECT_NE(sprites.carts.at(kAccount), cart);
  EXPECT_EQ(sprites.carts.at(kAccount)->cart_type, 2);
  EXPECT_NE(sprites.falcons.at(kAccount), falcon);
}

TEST(FalconMotion, FarTargetIsJumpedToNearOneEasedToward) {
  FalconMotion motion;
  motion.position = {0.0F, -25.0F, 0.0F};
  // 61 units away horizontally: a jump.
  EXPECT_FALSE(motion.advance(0.016F, Vec3{61.0F, -30.0F, 0.0F}));
  EXPECT_EQ(motion.position, (Vec3{61.0F, -30.0F, 0.0F}));
  // Exactly 60 away: eased by 1 - e^(-3 dt) on every axis.
  motion.position = {0.0F, 0.0F, 0.0F};
  EXPECT_FALSE(motion.advance(0.1F, Vec3{36.0F, -10.0F, 48.0F}));
  const float k = 1.0F - std::exp(-0.3F);
  EXPECT_NEAR(motion.position.x, 36.0F * k, 1e-4F);
  EXPECT_NEAR(motion.position.y, -10.0F * k, 1e-4F);
  EXPECT_NEAR(motion.position.z, 48.0F * k, 1e-4F);
  // Without a target nothing moves.
  const auto still = motion.position;
  EXPECT_FALSE(motion.advance(0.1F, std::nullopt));
  EXPECT_EQ(motion.position, still);
}

TEST(FalconMotion, FlightArcsOverTheLineAndEndsAtItsTargetIn042Seconds) {
  FalconMotion motion;
  motion.position = {0.0F, -25.0F, 0.0F};
  motion.flying = true;
  motion.start = motion.position;
  motion.end = {42.0F, -5.0F, 0.0F};
  const Vec3 orbit{0.0F, -25.0F, 0.0F};
  EXPECT_TRUE(motion.advance(0.21F, orbit));
  // Half way along and 14 units above (y grows downward) the straight line.
  EXPECT_NEAR(motion.position.x, 21.0F, 1e-4F);
  EXPECT_NEAR(motion.position.y, -15.0F - 14.0F, 1e-4F);
  EXPECT_TRUE(motion.flying);
  EXPECT_TRUE(motion.advance(0.21F, orbit));
  EXPECT_FALSE(motion.flying);
  EXPECT_NEAR(motion.position.x, 42.0F, 1e-4F);
  EXPECT_NEAR(motion.position.y, -5.0F, 1e-4F);
  // Then it heads back toward its orbit point.
  EXPECT_FALSE(motion.advance(0.1F, orbit));
  EXPECT_LT(motion.position.x, 42.0F);
}

TEST(FalconMotion, FacesTheSignsOfItsStep) {
  struct Case {
    float dx;
    float dz;
    std::uint8_t direction;
  };
  const Case cases[] = {{0.0F, 5.0F, 0},  {-5.0F, 5.0F, 1}, {-5.0F, 0.005F, 2}, {-5.0F, -5.0F, 3},
                        {0.0F, -5.0F, 4}, {5.0F, -5.0F, 5}, {5.0F, 0.0F, 6},    {5.0F, 5.0F, 7}};
  for (const auto& c : cases) {
    FalconMotion motion;
    motion.direction = 9;
    motion.position = {100.0F, 0.0F, 100.0F};
    motion.advance(0.0F, std::nullopt);
    EXPECT_EQ(motion.direction, 9);  // no step, no turn
    motion.advance(1.0F, Vec3{100.0F + c.dx, 0.0F, 100.0F + c.dz});
    // A tiny step keeps the facing.
    const auto after = motion.direction;
    EXPECT_EQ(after, c.direction) << c.dx << ", " << c.dz;
    motion.advance(1.0F, Vec3{motion.position.x + 0.001F, 0.0F, motion.position.z});
    EXPECT_EQ(motion.direction, after);
  }
}

TEST(FalconOrbit, HoversBehindItsOwnerAboveTheGround) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  state.world.entities.insert(player(1, kHunter, 10, 10, 2));
  EXPECT_FALSE(app->falcon_orbit_target(1));  // no map yet
  const formats::MapCoordinates coordinates{10.0F, 40, 40, 20, 20};
  state.session.coordinates = coordinates;
  EXPECT_FALSE(app->falcon_orbit_target(2));  // unknown owner

  // Facing 2 (toward -x) the falcon is 1.5 cells toward +x, at the cell
  // centre's corner point; without a walk map 25 above height 0.
  const auto expected = coordinates.cell_to_world(10.0F + 1.5F + 0.5F, 10.0F + 0.5F);
  auto target = app->falcon_orbit_target(1);
  ASSERT_TRUE(target);
  EXPECT_FLOAT_EQ(target->x, expected.x);
  EXPECT_FLOAT_EQ(target->z, expected.z);
  EXPECT_FLOAT_EQ(target->y, -25.0F);

  // With a walk map, 25 above the ground's height there.
  formats::gat::GatFile gat;
  gat.width = gat.height = 40;
  gat.cells.resize(40 * 40);
  gat.cells[12 + 10 * 40].heights = {-10.0F, -10.0F, -10.0F, -10.0F};
  state.session.walk_grid = gat;
  target = app->falcon_orbit_target(1);
  ASSERT_TRUE(target);
  EXPECT_FLOAT_EQ(target->y, -35.0F);
}

// A sprite without GPU textures whose ACT has two action groups of two
// frames each.
SharedSprite two_group_sprite() {
  renderer::EntitySprite sprite;
  for (int action = 0; action < 16; ++action) {
    formats::act::Action a;
    a.frames.resize(2);
    sprite.body_animation.actions.push_back(a);
  }
  return std::make_shared<UnitSprite>(std::move(sprite));
}

TEST(CartAndFalconClocks, FollowTheirOwnersAndGoWithThem) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  auto owner = player(1, kHunter, 10, 10, 5);
  owner.state = EntityState::Moving;
  state.world.entities.insert(owner);
  state.world.entities.insert(player(2, kHunter, 10, 10, 3));
  state.session.coordinates = formats::MapCoordinates{10.0F, 40, 40, 20, 20};
  for (const std::uint32_t id : {1U, 2U, 3U}) {
    auto cart = std::make_shared<CartVisual>();
    cart->sprite = two_group_sprite();
    state.sprites.carts[id] = cart;
    auto falcon = std::make_shared<FalconVisual>();
    falcon->sprite = two_group_sprite();
    falcon->motion.direction = 6;
    state.sprites.falcons[id] = falcon;
  }

  app->animate_carts_and_falcons(0.016F);
  // Owner 3 is not in view: its cart and falcon are gone.
  EXPECT_FALSE(state.sprites.carts.contains(3));
  EXPECT_FALSE(state.sprites.falcons.contains(3));

  // A moving owner's cart loops group 1; a standing owner's stands frozen
  // on group 0; both face their owners.
  const auto& moving = state.sprites.carts.at(1)->animation;
  EXPECT_EQ((std::array<std::uint32_t, 3>{moving.group, moving.mode, moving.direction}),
            (std::array<std::uint32_t, 3>{1, formats::act::SpriteAnimationState::kLoop, 5}));
  const auto& standing = state.sprites.carts.at(2)->animation;
  EXPECT_EQ((std::array<std::uint32_t, 3>{standing.group, standing.mode, standing.direction}),
            (std::array<std::uint32_t, 3>{0, formats::act::SpriteAnimationState::kFrozen, 3}));

  // Falcons loop group 0 at a fixed pace and face their own way, easing
  // toward their orbit points.
  const auto& falcon = *state.sprites.falcons.at(1);
  EXPECT_EQ(falcon.animation.group, 0U);
  EXPECT_EQ(falcon.animation.mode, formats::act::SpriteAnimationState::kLoop);
  EXPECT_EQ(falcon.animation.fixed_duration, 500.0F);
  EXPECT_EQ(falcon.animation.direction, falcon.motion.direction);
  EXPECT_EQ(falcon.motion.position, *app->falcon_orbit_target(1));  // jumped: it was far

  state.world.entities.remove(1);
  app->animate_carts_and_falcons(0.016F);
  EXPECT_FALSE(state.sprites.carts.contains(1));
  EXPECT_FALSE(state.sprites.falcons.contains(1));
  EXPECT_TRUE(state.sprites.carts.contains(2));
}

// A unit with a cart on the test ground: the cart's colour shows 0.6 cell
// behind the unit (the unit itself has no sprite and draws nothing).
TEST(CartFrame, CartIsDrawnBehindItsOwner) {
  constexpr std::array<std::uint8_t, 3> kCartColour{230, 20, 30};
  auto files = testing::base_files();
  testing::add_map(files, "field");
  files[game::sprite_path::cart_sprite_path(1) + ".spr"] =
      test_support::spr_file(kCartColour[0], kCartColour[1], kCartColour[2], 4, 4);
  files[game::sprite_path::cart_sprite_path(1) + ".act"] = test_support::one_layer_act_file();
  ArchiveClient client(files);
  auto& app = *client.app;
  auto& state = client.state();
  app.load_map("field");
  ASSERT_TRUE(state.session.map_loaded);
  state.session.screen = screen::kInGame;
  auto owner = player(1, 5, 4, 4, 0);
  owner.has_cart = true;
  owner.cart_type = 1;
  state.world.entities.insert(owner);
  app.spawn_cart_visual(1, 1);
  ASSERT_TRUE(state.sprites.carts.contains(1));

  auto& r = *app.view.renderer;
  const auto& coordinates = *state.session.coordinates;
  const auto* gat = &*state.session.walk_grid;
  auto& camera = r.camera();
  const auto centre = renderer::sprite_projection::cell_world_pos(4.0F, 4.0F, gat, coordinates);
  camera.target = camera.goal_target = centre;
  camera.distance = camera.goal_distance = 60.0F;
  camera.yaw = camera.goal_yaw = 0.0F;

  ComposeInputs inputs;
  const auto units = app.compute_render_list();
  const auto attached = app.compute_cart_falcon_render_list();
  inputs.units = units;
  inputs.carts_and_falcons = attached;
  app.compose_and_render(std::move(inputs));

  const auto pixels = r.device().read_pixels();
  const auto width = r.device().config().width;
  const auto& logical = app.logical_size();
  auto colour_at = [&](float x, float y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 3>{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
  };
  auto screen_of = [&](float x, float y) {
    const auto p = renderer::sprite_projection::project_entity_screen(
        x, y, gat, coordinates, camera, logical[0], logical[1]);
    EXPECT_TRUE(p);
    return p ? p->screen : renderer::Float2{};
  };
  const auto behind = screen_of(4.0F, 4.0F - 0.6F);
  const auto at_owner = screen_of(4.0F, 4.0F);
  const auto cart = colour_at(behind[0], behind[1] - 1.0F);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(cart[c], kCartColour[c], 1) << c;
  EXPECT_NE(colour_at(at_owner[0], at_owner[1]), cart);
}

}  // namespace
}  // namespace kelvanor::client_core
