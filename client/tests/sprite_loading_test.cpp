// Unit sprite loading over archives made in the test, under Xvfb (building
// a sprite uploads its textures).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "scene_fixture.hpp"

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityType;
using test_support::act_file;
using test_support::LogCapture;
using testing::archive_of;
using testing::Files;
using testing::plant_sprite;
using testing::windowed_app;
namespace debug = profiling::debug;

// Turns the sprite-load trace on for one scope: every sprite read logs
// "Loaded sprite: ...".
struct SpriteReadTrace {
  SpriteReadTrace() { debug::init(debug::PacketTrace::None, false, false, true, false); }
  ~SpriteReadTrace() { debug::init(debug::PacketTrace::None, false, false, false, false); }
};

std::size_t count_starting(const std::vector<std::string>& lines, std::string_view prefix) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

std::vector<std::string> sprite_warnings(LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == spdlog::level::warn && line.target == "kelvanor_client::sprites") {
      out.push_back(line.text);
    }
  }
  return out;
}

class SpriteLoading : public ::testing::Test {
 protected:
  void open(const Files& files) {
    app->assets.archive = archive_of(dir, files);
    ASSERT_TRUE(app->assets.archive);
  }
  game::data_table::NameTable& names() { return app->game.game_state.tables.names; }
  GameState& state() { return app->game.game_state; }
  SharedSprite sprite_of(std::uint32_t id) {
    const auto it = state().sprites.unit_sprites.find(id);
    return it == state().sprites.unit_sprites.end() ? nullptr : it->second;
  }
  void load_as(std::uint32_t id, EntityType type, std::uint16_t class_id) {
    app->load_entity_sprite(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0);
  }

  test_support::TempDir dir;
  std::unique_ptr<App> app = windowed_app();
};

TEST_F(SpriteLoading, MonstersOfOneClassShareOneSpriteReadOnce) {
  const auto base = game::sprite_path::monster_sprite_path("poring");
  Files files;
  plant_sprite(files, base, 2);
  open(files);
  names().names = {{1002, "poring"}};
  SpriteReadTrace trace;
  LogCapture log;
  load_as(1, EntityType::Monster, 1002);
  load_as(2, EntityType::Monster, 1002);
  ASSERT_TRUE(sprite_of(1));
  EXPECT_EQ(sprite_of(1), sprite_of(2));
  EXPECT_EQ(sprite_of(1)->body_animation.actions.size(), 2U);
  EXPECT_EQ(state().sprites.by_name.at(base), sprite_of(1));
  // Only the first load read the files.
  EXPECT_EQ(count_starting(log.texts(spdlog::level::info), "Loaded sprite: " + base), 1U);
}

TEST_F(SpriteLoading, PetAccessoryTakesThePetsImagesWithItsOwnAnimation) {
  const auto base = game::sprite_path::monster_sprite_path("diruru");
  const std::string backpack(*pet_accessory_act_path(10013));
  Files files;
  plant_sprite(files, base, 1);
  files.emplace_back(backpack, act_file(3));
  open(files);
  names().names = {{1002, "diruru"}};

  app->load_pet_sprite(10, 1002, 10013);
  app->load_pet_sprite(11, 1002, 10013);
  ASSERT_TRUE(sprite_of(10));
  EXPECT_EQ(sprite_of(10)->body_animation.actions.size(), 3U);
  EXPECT_EQ(sprite_of(10), sprite_of(11));
  EXPECT_EQ(state().sprites.by_name.at(backpack), sprite_of(10));

  // Outside the accessory ids the pet is drawn as its monster.
  for (const std::uint16_t accessory : {0, 10000, 10039}) {
    const std::uint32_t id = 20U + accessory % 7U;
    app->load_pet_sprite(id, 1002, accessory);
    ASSERT_TRUE(sprite_of(id)) << accessory;
    EXPECT_EQ(sprite_of(id)->body_animation.actions.size(), 1U) << accessory;
  }
}

// Without sprite files the warning names the body chosen from the flags.
TEST_F(SpriteLoading, RidingAndSpecialBodiesFromTheOptionFlags) {
  open({});
  struct Case {
    std::uint16_t job;
    std::uint32_t option;
    std::uint16_t body;
  };
  const Case cases[] = {
      {4008, 0x20, 4014}, {4008, 0x1020, 22}, {7, 0x20, 13},      {14, 0x20, 21},
      {4008, 0, 4008},    {8, 0x20, 8},       {7, 0x50000, 26},   {7, 0x40000, 27},
      {4015, 0x20, 4022}, {4030, 0x20, 4036}, {4037, 0x20, 4044},
  };
  std::uint32_t id = 100;
  for (const auto& c : cases) {
    auto unit = Entity::new_player(id, c.job, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0);
    unit.effect_state = c.option;
    state().world.entities.insert(unit);
    LogCapture log;
    app->reload_player_sprite(id);
    EXPECT_EQ(sprite_warnings(log),
              std::vector<std::string>{fmt::format(
                  "load_player_sprite: failed to load sprite data for gid={} job={}", id, c.body)})
        << c.job << " " << c.option;
    ++id;
  }
  // An unknown unit is not reloaded.
  LogCapture log;
  app->reload_player_sprite(9999);
  EXPECT_TRUE(sprite_warnings(log).empty());
}

// An option change rebuilds the sprite when the body changes or the orc
// face comes or goes, never for other bits.
TEST_F(SpriteLoading, OptionChangesReloadANewBodyOrTheOrcFace) {
  open({});
  auto& units = state().world.entities;
  units.insert(Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  units.set_player_id(1U);
  // Another player of the other sex: its looks fail, and are reported, as
  // looks of their own.
  units.insert(Entity::new_player(2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  const auto reloads = [&](std::uint32_t id, std::uint32_t option) {
    LogCapture log;
    app->handle_entity_option_changed(id, 0, 0, option);
    return sprite_warnings(log);
  };
  for (const std::uint32_t id : {1U, 2U}) {
    SCOPED_TRACE(id);
    const auto failed = [id](std::uint16_t body) {
      return std::vector<std::string>{fmt::format(
          "load_player_sprite: failed to load sprite data for gid={} job={}", id, body)};
    };
    EXPECT_EQ(reloads(id, 0x800), failed(7)) << "the orc face alone";
    EXPECT_TRUE(reloads(id, 0x800 | 0x1).empty());
    EXPECT_EQ(reloads(id, 0x800 | 0x1 | 0x20), failed(13)) << "riding";
    EXPECT_TRUE(reloads(id, 0x800 | 0x1 | 0x20).empty());
  }
}

// A player's sprite is rebuilt with the weapon type its unit holds: an
// equip answer changes the type alone, and two weapons in hand have a type
// of their own that no view id gives.
TEST_F(SpriteLoading, PlayerReloadWearsTheUnitsWeaponType) {
  struct Case {
    std::uint16_t view;
    std::uint8_t type;
  };
  const Case cases[] = {{0, 1}, {1, 26}};
  Files files;
  plant_sprite(files, game::sprite_path::body_sprite_path(0, true));
  for (const auto& c : cases) {
    plant_sprite(files, game::sprite_path::weapon_sprite_path(0, true, c.type));
  }
  open(files);
  std::uint32_t id = 100;
  for (const auto& c : cases) {
    auto unit = Entity::new_player(id, 0, 1, 0, 0, c.view, 0, 0, 0, 0, 5, 5, 0);
    unit.weapon_type = c.type;
    state().world.entities.insert(unit);
    SpriteReadTrace trace;
    LogCapture log;
    app->reload_player_sprite(id);
    EXPECT_EQ(
        count_starting(log.texts(spdlog::level::info),
                       "Loaded sprite: " + game::sprite_path::weapon_sprite_path(0, true, c.type)),
        1U)
        << "weapon type " << int{c.type};
    ++id;
  }
}

TEST_F(SpriteLoading, SkinnedModelClassesAskTheModelLoader) {
  open({});
  names().names = {{1900, "Statue.gr2"}};
  auto loader = Gr2Loader::spawn(app->assets.archive);
  ASSERT_TRUE(loader);
  app->assets.model_loader.emplace(std::move(*loader));
  for (const std::uint32_t id : {1U, 2U}) {
    state().world.entities.insert(
        Entity::new_(id, EntityType::Monster, 1900, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 150));
    load_as(id, EntityType::Monster, 1900);
    EXPECT_FALSE(sprite_of(id));
    EXPECT_TRUE(app->assets.model_loader->is_waiting(id));
  }
  // Waiting units are not retried.
  EXPECT_TRUE(app->units_missing_sprites().empty());
  // One job answers both units.
  const auto path = game::gr2_model::gr2_model_path("Statue.gr2");
  std::vector<gr2_loader::Ready> ready;
  for (int i = 0; i < 2000 && ready.empty(); ++i) {
    ready = app->assets.model_loader->take_ready();
    if (ready.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_EQ(ready[0].path, path);
  EXPECT_EQ(ready[0].units, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(app->units_missing_sprites().size(), 2U);

  // A model already loaded is attached at once.
  auto& renderer = *app->view.renderer;
  renderer::gr2_model::Gr2Geometry triangle;
  triangle.vertices.resize(3);
  triangle.indices = {0, 1, 2};
  triangle.batches = {{0, 0, 3}};
  triangle.bone_count = 1;
  renderer.skinned_assets()[path] = renderer::Gr2ModelAsset::from_parts(
      renderer.device(), renderer.texture_cache(), triangle, {{{255, 255, 255, 255}, 1, 1}}, {});
  const auto asset = std::make_shared<game::gr2_model::Gr2Asset>();
  state().sprites.gr2_assets[path] = asset;
  load_as(1, EntityType::Monster, 1900);
  ASSERT_TRUE(state().sprites.gr2_instances.contains(1));
  EXPECT_EQ(state().sprites.gr2_instances.at(1).asset, asset);
  EXPECT_TRUE(renderer.skinned_instances().contains(1));
  state().sprites.no_model.insert(2);
  EXPECT_TRUE(app->units_missing_sprites().empty());
}

TEST_F(SpriteLoading, RetryLeavesOutThePlayerAndUnitsWithSprites) {
  const auto base = game::sprite_path::monster_sprite_path("poring");
  Files files;
  plant_sprite(files, base);
  open(files);
  names().names = {{1002, "poring"}, {1003, "lunatic"}};
  auto& units = state().world.entities;
  units.insert(Entity::new_player(1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  units.set_player_id(1U);
  units.insert(Entity::new_(2, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
  units.insert(Entity::new_(3, EntityType::Monster, 1003, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150));
  auto missing = app->units_missing_sprites();
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, (std::vector<std::uint32_t>{2, 3}));
  LogCapture log;
  app->load_missing_entity_sprites();
  EXPECT_TRUE(sprite_of(2));
  EXPECT_EQ(app->units_missing_sprites(), std::vector<std::uint32_t>{3});
  EXPECT_EQ(count_starting(log.texts(spdlog::level::info),
                           "Retrying sprite load for entity gid=3 job=1003 type=Monster"),
            1U);
}

TEST_F(SpriteLoading, WarningsNameTheUnitAndSpritelessClassesAreSilent) {
  open({});
  {
    LogCapture log;
    load_as(1, EntityType::Npc, 45);
    load_as(2, EntityType::Monster, 1002);
    EXPECT_EQ(sprite_warnings(log),
              (std::vector<std::string>{"No name table for job 45", "No name table for job 1002"}));
  }
  names().names = {{45, "WARPNPC"}, {104, "X"}, {111, "HIDDEN"}, {139, "TRAP"}};
  LogCapture log;
  for (const std::uint16_t class_id : {45, 104, 111, 139})
    load_as(class_id, EntityType::Npc, class_id);
  EXPECT_TRUE(sprite_warnings(log).empty());
  load_as(7, EntityType::Monster, 1500);
  load_as(8, EntityType::Mercenary, 6017);
  app->load_player_sprite(9, 4001, 1, 0, 0, 0, 255, 0, 0, 0, 0, 0);
  EXPECT_EQ(
      sprite_warnings(log),
      (std::vector<std::string>{
          "No sprite path for id 1500", "load_mercenary_sprite: no sprite data for gid=8 job=6017",
          "load_player_sprite: failed to load sprite data for gid=9 job=4001"}));
  EXPECT_TRUE(state().sprites.unit_sprites.empty());
}

// A class met without a name table and later without a sprite path gets
// both warnings; a class or a look whose files failed is not built again,
// however often a server names it (here, not even once its files exist).
TEST_F(SpriteLoading, FailedClassesAndLooksAreRememberedAndEachWarningKeepsItsOwnKey) {
  open({});
  LogCapture log;
  load_as(1, EntityType::Monster, 1500);
  names().names = {{1002, "poring"}};
  load_as(2, EntityType::Monster, 1500);
  load_as(3, EntityType::Monster, 1500);
  EXPECT_EQ(sprite_warnings(log),
            (std::vector<std::string>{"No name table for job 1500", "No sprite path for id 1500"}));

  load_as(4, EntityType::Monster, 1002);
  app->load_player_sprite(5, 0, 1, 0, 0, 0, 255, 0, 0, 0, 0, 0);
  EXPECT_FALSE(sprite_of(4));
  EXPECT_FALSE(sprite_of(5));
  Files files;
  plant_sprite(files, game::sprite_path::monster_sprite_path("poring"));
  plant_sprite(files, game::sprite_path::body_sprite_path(0, true));
  plant_sprite(files, game::sprite_path::body_sprite_path(0, false));
  const test_support::TempDir with_files;
  app->assets.archive = archive_of(with_files, files);
  ASSERT_TRUE(app->assets.archive);
  load_as(6, EntityType::Monster, 1002);
  app->load_player_sprite(7, 0, 1, 0, 0, 0, 255, 0, 0, 0, 0, 0);
  EXPECT_FALSE(sprite_of(6)) << "the failed class was read again";
  EXPECT_FALSE(sprite_of(7)) << "the failed look was built again";
  EXPECT_EQ(count_starting(sprite_warnings(log), "load_player_sprite: failed to load sprite data"),
            1U);
  // Another look is its own.
  app->load_player_sprite(8, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0);
  EXPECT_TRUE(sprite_of(8));
}

TEST_F(SpriteLoading, GuildMembersTakeTheSexOfTheirUnitInView) {
  Files files;
  plant_sprite(files, game::sprite_path::body_sprite_path(0, true));  // a male novice only
  open(files);
  game::guild::Guild guild;
  auto member = [](std::uint32_t char_id, std::uint32_t account_id, std::uint16_t sex) {
    game::GuildMember m;
    m.char_id = char_id;
    m.account_id = account_id;
    m.sex = sex;
    return m;
  };
  guild.members = {member(100, 200, 1), member(101, 201, 1), member(102, 202, 0)};
  state().guild = guild;
  auto& units = state().world.entities;
  // 101 is in view as a woman; 202's unit is known under another id.
  units.insert(Entity::new_player(101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  units.insert(Entity::new_player(300, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  units.register_account_id(202, 300);
  state().sprites.guild_member_sprites[555] = nullptr;
  app->load_guild_member_sprites();
  const auto& sprites = state().sprites.guild_member_sprites;
  EXPECT_TRUE(sprites.contains(100));
  EXPECT_FALSE(sprites.contains(101));
  EXPECT_TRUE(sprites.contains(102));
  EXPECT_FALSE(sprites.contains(555));
  ASSERT_TRUE(sprites.at(100));
  EXPECT_EQ(sprites.at(100)->male, 1);

  state().guild.reset();
  app->load_guild_member_sprites();
  EXPECT_TRUE(sprites.empty());
}

// The member list carries signed look values: a negative job, hair style or
// hair colour is drawn as 0, not as a look of 65535 that has no picture.
TEST_F(SpriteLoading, GuildMembersCountNegativeLookValuesAsZero) {
  Files files;
  plant_sprite(files, game::sprite_path::body_sprite_path(0, true));  // a male novice only
  open(files);
  struct Case {
    const char* name;
    std::uint16_t job, head, head_palette;
  };
  constexpr std::uint16_t kMinusOne = 0xFFFF;
  for (const auto& c :
       {Case{"job", kMinusOne, 0, 0}, Case{"hair style", 0, kMinusOne, 0},
        Case{"hair colour", 0, 0, kMinusOne}, Case{"all", kMinusOne, 0x8000, kMinusOne}}) {
    SCOPED_TRACE(c.name);
    state().sprites.by_look.clear();
    game::guild::Guild guild;
    game::GuildMember m;
    m.char_id = 100;
    m.account_id = 200;
    m.sex = 1;
    m.class_ = c.job;
    m.head = c.head;
    m.head_palette = c.head_palette;
    guild.members = {m};
    state().guild = guild;
    app->load_guild_member_sprites();
    EXPECT_TRUE(state().sprites.guild_member_sprites.contains(100));
    ASSERT_EQ(state().sprites.by_look.size(), 1U);
    const auto& look = state().sprites.by_look.begin()->first;
    EXPECT_EQ(look.job, 0);
    EXPECT_EQ(look.hair_style, 0);
    EXPECT_EQ(look.hair_palette, 0);
    EXPECT_TRUE(look.male);
  }
}

TEST(SpriteLoadingWithoutRenderer, DoesNothing) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  app->game.game_state.tables.names.names = {{1002, "poring"}};
  LogCapture log;
  app->load_entity_sprite(1, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0);
  app->load_pet_sprite(2, 1002, 10013);
  app->load_player_sprite(3, 0, 1, 0, 0, 0, 255, 0, 0, 0, 0, 0);
  EXPECT_TRUE(app->game.game_state.sprites.unit_sprites.empty());
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
}

// Checked against a separate reading of the accessory table: the count and
// the sum over rows of (row number × the byte sum of its path).
TEST(PetAccessories, TableMatchesItsCountAndChecksum) {
  const auto paths = pet_accessory_act_paths();
  ASSERT_EQ(paths.size(), 38U);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const auto bytes = std::accumulate(
        paths[i].begin(), paths[i].end(), std::uint32_t{0},
        [](std::uint32_t acc, char c) { return acc + static_cast<unsigned char>(c); });
    sum += static_cast<std::uint32_t>(i + 1) * bytes;
  }
  EXPECT_EQ(sum, 4768875U);
  EXPECT_EQ(pet_accessory_act_path(10013), "data/sprite/몬스터/diruru_책가방.act");
  EXPECT_EQ(pet_accessory_act_path(10038), "data/sprite/몬스터/IMP_뿔보호대.act");
  EXPECT_FALSE(pet_accessory_act_path(10000));
  EXPECT_FALSE(pet_accessory_act_path(10039));
}

}  // namespace
}  // namespace kelvanor::client_core
