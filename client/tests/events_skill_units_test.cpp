// Ground skills and skill units through the event drain: placed effects,
// the arrow shower and the falcon of a ground skill; fire walls, portals
// and traps appearing, moving, being revealed and vanishing; graffiti; a
// map cell whose walkability changes.
#include "events/skill_units.hpp"
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_skill_units_test {
namespace {

namespace ev = game::event;
using namespace std::chrono_literals;
using effects::SpawnRequest;
using game::EntityType;
using models::enums::EffectId;
using models::enums::SkillEnum;
using Point = std::array<float, 3>;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kMonster = 200;
constexpr std::uint32_t kUnit = 0x8000'0005U;
constexpr float kGround = -4.0F;

std::uint16_t cell(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// A windowless client: the player at (10, 10) and a monster at (12, 10); a
// 32 × 32 map of 10 units a cell, its ground at -4, when asked for; 10 s
// on the clock.
struct UnitApp {
  explicit UnitApp(bool with_map = true) {
    auto& units = state().world.entities;
    units.insert(testing::standing_unit(kPlayer, EntityType::Player, 11, 10, 10));
    units.insert(testing::standing_unit(kMonster, EntityType::Monster, 1002, 12, 10));
    units.set_player_id(kPlayer);
    if (with_map) testing::give_flat_map(*t.app, 32, kGround);
    t.advance(10s);
  }
  GameState& state() { return t.app->game.game_state; }
  template <class P>
  void apply(P payload) {
    t.push(std::move(payload));
    t.drain();
  }
  std::vector<SpawnRequest> spawned() { return t.app->world.effect_queue.take_requests(); }
  std::vector<game::sound::SoundRequest> sounds() { return t.app->world.sound_queue.drain(); }
  // Hands the queued effects to the holder, as the frame does.
  void run_effects() {
    t.app->assets.effect_holder.drain_queue(t.app->world.effect_queue,
                                            [](std::uint32_t) { return std::nullopt; });
  }

  testing::EventApp t;
};

ev::SkillUnitAppeared unit_at(std::uint8_t type, std::int16_t x, std::int16_t y,
                              bool visible = true, std::uint32_t id = kUnit) {
  return ev::SkillUnitAppeared{id, kPlayer, cell(x), cell(y), type, visible};
}

ev::GroundSkillUsed ground_skill(SkillEnum skill, std::int16_t x, std::int16_t y,
                                 std::uint16_t level = 1, std::uint32_t caster = kPlayer) {
  return ev::GroundSkillUsed{
      caster, level, cell(x), cell(y), static_cast<std::uint16_t>(skill.id()), skill};
}

// The world point of cell (x, y) on the test map's ground.
Point on_ground(float x, float y) { return {(x + 0.5F) * 10.0F, kGround, (y + 0.5F) * 10.0F}; }

game::sound::SoundRequest world_sound(std::string name, Point at) {
  game::sound::SoundRequest request;
  request.name = std::move(name);
  request.placement = game::sound::World{{at[0], at[1], at[2]}, 0.0F};
  return request;
}

SpawnRequest keyed_at(EffectId id, Point at, std::uint32_t key) {
  SpawnRequest request;
  request.id = id;
  request.attach = effects::attach::WorldPos{at};
  request.key = key;
  return request;
}

// --- ground skills ---

TEST(GroundSkill, ArrowShowerLandsTogetherAtTheHitTime) {
  UnitApp a;
  a.apply(ground_skill(SkillEnum::AcShower, 15, 10));
  const auto& arrows = a.state().world.arrows;
  ASSERT_EQ(arrows.size(), 9U);
  // No sprite: the hit frame at half of 0.6 s. The cells around (15, 10)
  // lie 4 to 7 cells from the caster: every flight is shorter than that.
  const float hit = 0.3F;
  for (const auto& arrow : arrows) {
    EXPECT_NEAR(arrow.delay + arrow.flight, hit, 1e-5);
    EXPECT_GT(arrow.delay, 0.0F);
    EXPECT_EQ(arrow.from, (game::arrow::Point3{105.0F, kGround - 10.0F, 105.0F}));
    EXPECT_FLOAT_EQ(arrow.to.y, kGround - 10.0F);
    EXPECT_EQ(arrow.age, 0.0F);
  }
  EXPECT_EQ(arrows[0].to, (game::arrow::Point3{155.0F, kGround - 10.0F, 105.0F}));
  // The player itself shows the skill.
  EXPECT_EQ(a.state().world.entities.get(kPlayer)->state, game::EntityState::SkillExec);
}

TEST(GroundSkill, ArrowShowerWithALongerFlightLandsLater) {
  UnitApp a;
  // The monster's hit frame is frame 1 of 4: the arrows are due at
  // 0.6 × 0.25 s, sooner than the longest flight of 0.192 s.
  auto sprite = std::make_shared<UnitSprite>();
  auto& act = sprite->body_animation;
  act.actions.resize(8);
  act.event_names = {"atk"};
  for (auto& action : act.actions) {
    action.frames.resize(4);
    action.frames[1].event_id = 0;
  }
  a.state().sprites.unit_sprites[kMonster] = sprite;
  a.apply(ground_skill(SkillEnum::AcShower, 30, 30, 1, kMonster));
  const auto& arrows = a.state().world.arrows;
  ASSERT_EQ(arrows.size(), 9U);
  for (const auto& arrow : arrows) {
    EXPECT_EQ(arrow.delay, 0.0F);
    EXPECT_FLOAT_EQ(arrow.flight, 0.192F);
  }
  // Near cells land at the hit time.
  a.state().world.arrows.clear();
  a.apply(ground_skill(SkillEnum::AcShower, 16, 10, 1, kMonster));
  for (const auto& arrow : a.state().world.arrows) {
    EXPECT_NEAR(arrow.delay + arrow.flight, 0.15F, 1e-5);
  }
}

TEST(GroundSkill, NothingIsShotOrPlacedWhereItCannotBe) {
  struct Row {
    const char* name;
    bool map;
    SkillEnum skill;
    std::int16_t x;
    std::int16_t y;
  };
  const Row rows[] = {
      {"arrow shower at a negative x", true, SkillEnum::AcShower, -1, 5},
      {"arrow shower at a negative y", true, SkillEnum::AcShower, 5, -2},
      {"arrow shower without a map", false, SkillEnum::AcShower, 5, 5},
      {"placed effect without a map", false, SkillEnum::MgThunderstorm, 5, 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UnitApp a(row.map);
    a.apply(ground_skill(row.skill, row.x, row.y));
    EXPECT_TRUE(a.state().world.arrows.empty());
    EXPECT_TRUE(a.spawned().empty());
    // The caster still shows its skill.
    EXPECT_EQ(a.state().world.entities.get(kPlayer)->state, game::EntityState::SkillExec);
  }
}

TEST(GroundSkill, PlacedEffectsAndThePotionThrown) {
  UnitApp a;
  a.apply(ground_skill(SkillEnum::MgThunderstorm, 14, 12));
  const auto storm = a.spawned();
  ASSERT_EQ(storm.size(), 1U);
  EXPECT_EQ(storm[0].id, EffectId::Thunderstorm);
  EXPECT_EQ(storm[0].attach, effects::Attach{effects::attach::WorldPos{on_ground(14, 12)}});

  a.apply(ground_skill(SkillEnum::CrSlimpitcher, 14, 12, 3));
  const auto slime = a.spawned();
  ASSERT_EQ(slime.size(), 2U);
  EXPECT_EQ(slime[0].id, EffectId::Throwitem2);
  EXPECT_EQ(slime[0].count, 6);
  const Point from{105.0F, kGround - 10.0F, 105.0F};
  EXPECT_EQ(slime[0].attach, (effects::Attach{effects::attach::Trail{from, on_ground(14, 12)}}));
  EXPECT_EQ(slime[1].attach, effects::Attach{effects::attach::WorldPos{on_ground(14, 12)}});
}

TEST(GroundSkill, TheFalconFliesToTheDetectedCell) {
  UnitApp a;
  a.state().sprites.falcons[kPlayer] = std::make_shared<FalconVisual>();
  a.apply(ground_skill(SkillEnum::HtDetecting, 7, 3));
  const auto& motion = a.state().sprites.falcons.at(kPlayer)->motion;
  EXPECT_TRUE(motion.flying);
  EXPECT_EQ(motion.end, (renderer::Vec3{75.0F, kGround, 35.0F}));
}

// --- skill units ---

TEST(SkillUnit, AFireWallThatMovesTakesItsEffectAlongQuietly) {
  UnitApp a;
  testing::FakeEffects fx(a.t.app->assets.effect_holder);
  fx.source().add_code_kind(EffectId::Firewall);
  a.apply(unit_at(127, 4, 5));
  EXPECT_EQ(a.sounds(), std::vector{world_sound("effect\\EF_FireWall.wav", on_ground(4, 5))});
  ASSERT_EQ(a.t.app->world.effect_queue.requests(),
            std::vector{keyed_at(EffectId::Firewall, on_ground(4, 5), kUnit)});
  a.run_effects();

  a.apply(unit_at(127, 6, 5));
  EXPECT_TRUE(a.sounds().empty());
  EXPECT_TRUE(a.spawned().empty());
  const auto& held = a.t.app->assets.effect_holder.effects();
  ASSERT_EQ(held.size(), 1U);
  EXPECT_EQ(held[0].attach, effects::Attach{effects::attach::WorldPos{on_ground(6, 5)}});
  // Not a trap: no record.
  EXPECT_TRUE(a.state().world.skill_units.empty());
}

TEST(SkillUnit, EffectsAndSoundsByType) {
  // x ^= x << 13; x ^= x >> 17; x ^= x << 5, worked out for two seeds: 1
  // gives 270369 (low bits 1), 8 gives 2162952 (low bits 0).
  struct Row {
    const char* name;
    std::uint8_t type;
    bool skill_effects;
    std::uint32_t seed;
    EffectId effect;
    std::vector<std::string> sounds;
  };
  const Row rows[] = {
      {"portal", 128, true, 1, EffectId::Portal2, {"effect\\EF_Portal.wav"}},
      {"portal, plain look", 128, false, 1, EffectId::Portal, {"effect\\EF_Portal.wav"}},
      {"opening portal", 129, true, 1, EffectId::Readyportal2, {"effect\\EF_Portal.wav"}},
      {"fire pillar, quiet draw", 189, true, 1, EffectId::Kaen, {}},
      {"fire pillar, loud draw", 189, true, 8, EffectId::Kaen, {"effect\\화염진.wav"}},
      {"quagmire", 142, true, 1, EffectId::Quagmire, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UnitApp a;
    a.t.app->screens.config.show_skill_effects = row.skill_effects;
    a.t.app->game.random.state = row.seed;
    a.apply(unit_at(row.type, 3, 3));
    EXPECT_EQ(a.spawned(), std::vector{keyed_at(row.effect, on_ground(3, 3), kUnit)});
    std::vector<std::string> names;
    for (const auto& sound : a.sounds()) names.push_back(sound.name);
    EXPECT_EQ(names, row.sounds);
  }
  UnitApp a;
  a.t.app->game.random.state = 1;
  a.apply(unit_at(189, 3, 3));
  EXPECT_EQ(a.t.app->game.random.state, 270369U);
}

TEST(SkillUnit, TrapsAreRecordedVisibleOrHidden) {
  UnitApp a;
  auto& world = a.state().world;
  a.apply(unit_at(145, 4, 6, false));
  ASSERT_TRUE(world.traps.contains(kUnit));
  EXPECT_FALSE(world.skill_units.contains(kUnit));
  const auto& hidden = world.traps.at(kUnit);
  EXPECT_EQ(hidden.x, 4);
  EXPECT_EQ(hidden.y, 6);
  EXPECT_EQ(hidden.unit_type, 145);
  EXPECT_EQ(hidden.position, on_ground(4, 6));

  // Seen: it leaves the hidden map.
  a.apply(unit_at(145, 4, 6, true));
  EXPECT_FALSE(world.traps.contains(kUnit));
  ASSERT_TRUE(world.skill_units.contains(kUnit));
  // A hidden report of a visible trap keeps it visible.
  a.apply(unit_at(145, 4, 6, false));
  EXPECT_TRUE(world.skill_units.contains(kUnit));
  EXPECT_TRUE(world.traps.contains(kUnit));
  // No trap shows an effect or makes a sound.
  EXPECT_TRUE(a.spawned().empty());
  EXPECT_TRUE(a.sounds().empty());

  // A negative cell is kept as 0; the point stays the cell's own.
  a.apply(unit_at(143, -3, 4, true, 7));
  EXPECT_EQ(world.skill_units.at(7).x, 0);
  EXPECT_EQ(world.skill_units.at(7).y, 4);
  EXPECT_FLOAT_EQ(world.skill_units.at(7).position[1], 0.0F);
}

TEST(SkillUnit, ShockwaveTrapsAndIceWalls) {
  UnitApp a;
  a.apply(unit_at(148, 2, 2, true));
  EXPECT_EQ(a.spawned(), std::vector{keyed_at(EffectId::Shockwave, on_ground(2, 2), kUnit)});
  EXPECT_TRUE(a.state().world.skill_units.contains(kUnit));

  a.apply(unit_at(141, 5, 5, true, 9));
  EXPECT_EQ(a.spawned(), std::vector{keyed_at(EffectId::Icewall, on_ground(5, 5), 9)});
  ASSERT_TRUE(a.state().world.skill_units.contains(9));
  EXPECT_EQ(a.state().world.skill_units.at(9).unit_type, 141);
}

TEST(SkillUnit, NothingWithoutAMapOrWhenHidden) {
  {
    UnitApp a(false);
    a.apply(unit_at(127, 4, 5));
    a.apply(unit_at(145, 4, 5));
    EXPECT_TRUE(a.spawned().empty());
    EXPECT_TRUE(a.state().world.skill_units.empty());
  }
  {
    UnitApp a;
    a.apply(unit_at(127, 4, 5, false));
    a.apply(unit_at(141, 4, 5, false));
    EXPECT_TRUE(a.spawned().empty());
    EXPECT_TRUE(a.sounds().empty());
    EXPECT_TRUE(a.state().world.skill_units.empty());
  }
}

TEST(SkillUnit, RevealedTrapAppearsWithoutEffectOrSound) {
  UnitApp a;
  auto& world = a.state().world;
  a.apply(unit_at(144, 8, 9, false));
  a.apply(ev::SkillUnitChanged{kUnit});
  EXPECT_FALSE(world.traps.contains(kUnit));
  ASSERT_TRUE(world.skill_units.contains(kUnit));
  EXPECT_EQ(world.skill_units.at(kUnit).x, 8);
  EXPECT_TRUE(a.spawned().empty());
  EXPECT_TRUE(a.sounds().empty());
  // An unknown id changes nothing.
  a.apply(ev::SkillUnitChanged{12345});
  EXPECT_EQ(world.skill_units.size(), 1U);
}

TEST(SkillUnit, VanishingTakesEverythingOfTheUnit) {
  UnitApp a;
  auto& world = a.state().world;
  a.apply(unit_at(145, 4, 6, true));
  world.traps.insert_or_assign(kUnit, world.skill_units.at(kUnit));
  world.graffiti.insert_or_assign(kUnit, Graffiti{"hi", 1, 1, 0.0F});
  world.talk_boxes[kUnit] = TalkBoxBubble{};
  world.scheduled_hits[kUnit].push({});
  world.skill_units.insert_or_assign(3, TrapUnit{1, 1, 145});
  a.state().actions.attack_target = kUnit;

  a.apply(ev::SkillUnitVanished{kUnit});
  EXPECT_EQ(a.t.app->world.effect_queue.despawned(), std::vector<std::uint32_t>{kUnit});
  EXPECT_FALSE(a.state().actions.attack_target);
  EXPECT_FALSE(world.skill_units.contains(kUnit));
  EXPECT_FALSE(world.traps.contains(kUnit));
  EXPECT_FALSE(world.graffiti.contains(kUnit));
  EXPECT_FALSE(world.talk_boxes.contains(kUnit));
  EXPECT_FALSE(world.scheduled_hits.contains(kUnit));
  EXPECT_TRUE(world.skill_units.contains(3));

  // Another unit's vanishing keeps the player's target.
  a.state().actions.attack_target = 3;
  a.apply(ev::SkillUnitVanished{kUnit});
  EXPECT_EQ(a.state().actions.attack_target, 3U);
}

TEST(Graffiti, IsRecordedFacingTheWayItsCreatorFaces) {
  UnitApp a;
  a.state().world.entities.get_mut(kPlayer)->set_body_direction(2);
  a.apply(ev::GraffitiAppeared{"Ola", kUnit, kPlayer, cell(-3), cell(4)});
  ASSERT_TRUE(a.state().world.graffiti.contains(kUnit));
  const auto& written = a.state().world.graffiti.at(kUnit);
  EXPECT_EQ(written.text, "Ola");
  EXPECT_EQ(written.x, 0);
  EXPECT_EQ(written.y, 4);
  EXPECT_FLOAT_EQ(written.angle, 2.0F * 0.7853982F);

  // An unknown creator: no turn; a second text replaces the first.
  a.apply(ev::GraffitiAppeared{"Tchau", kUnit, 4444, 5, 6});
  const auto& replaced = a.state().world.graffiti.at(kUnit);
  EXPECT_EQ(replaced.text, "Tchau");
  EXPECT_EQ(replaced.angle, 0.0F);
}

TEST(CellType, TheNewTypeIsStoredAsTheMapFileWouldBe) {
  struct Row {
    std::int32_t type;
    std::uint16_t word;
  };
  const Row rows[] = {{0, 3}, {1, 0}, {2, 3}, {3, 7}, {4, 3}, {5, 2}, {6, 3}, {9, 0}, {-1, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    UnitApp a;
    a.apply(ev::CellTypeChanged{row.type, 5, 7});
    EXPECT_EQ(a.state().session.walk_grid->cells[5 + 7 * 32].flags, row.word);
  }

  UnitApp a;
  const auto before = a.state().session.walk_grid->cells;
  for (const auto& [x, y] : {std::pair{32, 0}, {0, 32}, {-1, 3}, {3, -1}}) {
    a.apply(ev::CellTypeChanged{3, cell(static_cast<std::int16_t>(x)),
                                cell(static_cast<std::int16_t>(y))});
  }
  EXPECT_EQ(a.state().session.walk_grid->cells, before);
  // Without a map nothing happens.
  UnitApp bare(false);
  bare.apply(ev::CellTypeChanged{3, 1, 1});
  EXPECT_FALSE(bare.state().session.walk_grid);
}

}  // namespace
}  // namespace kelvanor::client_core::events_skill_units_test
