#include <kelvanor/game/entity.hpp>

#include <gtest/gtest.h>

#include "skill_names.hpp"

namespace entity_test {
namespace {

using kelvanor::game::ActionOverride;
using kelvanor::game::Entity;
using kelvanor::game::EntityFade;
using kelvanor::game::EntityState;
using kelvanor::game::EntityType;
using kelvanor::game::movement::PathNode;
using kelvanor::game::test::skill;

TEST(EntityKinds, NumbersAndNames) {
  const std::pair<EntityType, const char*> types[] = {
      {EntityType::Player, "Player"},       {EntityType::Npc, "Npc"},
      {EntityType::Monster, "Monster"},     {EntityType::Homunculus, "Homunculus"},
      {EntityType::Mercenary, "Mercenary"},
  };
  for (std::size_t i = 0; i < std::size(types); ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(types[i].first), i);
    EXPECT_EQ(to_string(types[i].first), types[i].second);
    EXPECT_EQ(fmt::format("{}", types[i].first), types[i].second);
  }
  const std::pair<EntityState, const char*> states[] = {
      {EntityState::Standing, "Standing"},
      {EntityState::Moving, "Moving"},
      {EntityState::Sitting, "Sitting"},
      {EntityState::Attacking, "Attacking"},
      {EntityState::Casting, "Casting"},
      {EntityState::SkillExec, "SkillExec"},
      {EntityState::ReadyFight, "ReadyFight"},
      {EntityState::Hurt, "Hurt"},
      {EntityState::Dead, "Dead"},
      {EntityState::Pickup, "Pickup"},
  };
  for (std::size_t i = 0; i < std::size(states); ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(states[i].first), i);
    EXPECT_EQ(to_string(states[i].first), states[i].second);
    EXPECT_EQ(fmt::format("{}", states[i].first), states[i].second);
  }
  static_assert(sizeof(EntityType) == 1 && sizeof(EntityState) == 1);
}

TEST(EntityKinds, NumberOutsideTheEnumerationPrintsItsValue) {
  EXPECT_EQ(to_string(static_cast<EntityType>(5)), "EntityType(5)");
  EXPECT_EQ(fmt::format("[{:>14}]", static_cast<EntityState>(200)), "[EntityState(200)]");
  EXPECT_EQ(fmt::format("[{:>8}]", EntityState::Dead), "[    Dead]");
}

Entity unit_of(EntityType type, std::uint16_t class_id, std::uint16_t weapon = 0) {
  return Entity::new_(7, type, class_id, 1, 3, 4, weapon, 5, 6, 8, 9, 10, 20, 3, 200);
}

std::vector<PathNode> path_east(std::uint16_t from_x, std::uint16_t y, int cells) {
  std::vector<PathNode> path;
  for (int i = 1; i <= cells; ++i) {
    PathNode node{};
    node.x = static_cast<std::uint16_t>(from_x + i);
    node.y = y;
    path.push_back(node);
  }
  return path;
}

TEST(Entity, NewUnitStandsOnItsCell) {
  const auto unit = unit_of(EntityType::Monster, 1002);
  EXPECT_EQ(unit.state, EntityState::Standing);
  EXPECT_EQ(unit.state_counter, 0u);
  EXPECT_EQ(unit.body_direction, 3);
  EXPECT_EQ(unit.drawn_direction, 3u);
  EXPECT_FLOAT_EQ(unit.facing_angle, 315.0f);
  EXPECT_EQ(unit.head_direction, 0);
  EXPECT_FLOAT_EQ(unit.core_value, 1.0f);
  EXPECT_FALSE(unit.skill_in_use);
  EXPECT_TRUE(unit.just_spawned);
  EXPECT_EQ(unit.action_override.kind, ActionOverride::kNone);
  EXPECT_EQ(unit.movement.position_, (kelvanor::game::movement::CellPoint{10, 20}));
  EXPECT_EQ(unit.movement.ms_per_cell, 200);
  EXPECT_FALSE(unit.name || unit.chat_bubble || unit.hp || unit.emotion || unit.fade_out);
  const auto player = Entity::new_player(1, 4011, 0, 2, 3, 1150, 4, 5, 6, 7, 100, 200, 6);
  EXPECT_EQ(player.type, EntityType::Player);
  EXPECT_EQ(player.walk_speed, 150);
  EXPECT_FLOAT_EQ(player.facing_angle, 90.0f);
}

TEST(Entity, WeaponTypeAtCreationByKind) {
  struct Row {
    EntityType type;
    std::uint16_t class_id;
    std::uint16_t weapon;
    std::uint8_t weapon_type;
  };
  const Row rows[] = {
      {EntityType::Player, 1, 1150, 3},       {EntityType::Player, 1, 0, 255},
      {EntityType::Player, 1, 23, 24},        {EntityType::Mercenary, 6017, 1150, 11},
      {EntityType::Mercenary, 6026, 0, 11},   {EntityType::Mercenary, 6027, 0, 4},
      {EntityType::Mercenary, 6046, 0, 2},    {EntityType::Mercenary, 6047, 0, 255},
      {EntityType::Monster, 1002, 1150, 255}, {EntityType::Npc, 100, 2, 255},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(unit_of(row.type, row.class_id, row.weapon).weapon_type, row.weapon_type)
        << row.class_id << " " << row.weapon;
  }
}

TEST(Entity, WalkThroughUpdateCountsStateChanges) {
  auto unit = unit_of(EntityType::Player, 1);
  unit.update_state(0.016f, false);
  EXPECT_EQ(unit.state_counter, 0u);  // standing stays standing
  unit.begin_move(path_east(10, 20, 2), 0.0f);
  EXPECT_EQ(unit.state, EntityState::Standing);  // changes at the next update
  unit.head_direction = 2;
  unit.update_state(0.016f, false);
  EXPECT_EQ(unit.state, EntityState::Moving);
  EXPECT_EQ(unit.head_direction, 0);
  EXPECT_EQ(unit.state_counter, 1u);
  unit.update_state(0.016f, false);
  EXPECT_EQ(unit.state_counter, 1u);  // still moving
  unit.movement.update(10.0f);        // the walk ends
  ASSERT_FALSE(unit.movement.moving);
  unit.update_state(0.016f, false);
  EXPECT_EQ(unit.state, EntityState::Standing);
  EXPECT_EQ(unit.state_counter, 2u);
  // A unit ready to fight stays so while it stands.
  unit.state = EntityState::ReadyFight;
  unit.update_state(0.016f, false);
  EXPECT_EQ(unit.state, EntityState::ReadyFight);
  // A unit in an action state starts moving at once.
  unit.state = EntityState::Attacking;
  unit.state_timer = 1;
  unit.begin_move(path_east(12, 20, 1), 11.0f);
  EXPECT_EQ(unit.state, EntityState::Moving);
  EXPECT_EQ(unit.state_counter, 3u);
  EXPECT_EQ(unit.state_timer, 0.0f);
}

TEST(Entity, HurtRules) {
  // An attacking player keeps attacking; an attacking monster is interrupted.
  auto player = unit_of(EntityType::Player, 1);
  player.state = EntityState::Attacking;
  player.enter_hurt(0.5f, std::nullopt);
  EXPECT_EQ(player.state, EntityState::Attacking);
  EXPECT_EQ(player.state_counter, 0u);
  auto monster = unit_of(EntityType::Monster, 1002);
  monster.state = EntityState::Attacking;
  monster.movement.moving = true;
  monster.enter_hurt(0.576f, std::nullopt);
  EXPECT_EQ(monster.state, EntityState::Hurt);
  EXPECT_EQ(monster.state_counter, 1u);
  EXPECT_FALSE(monster.movement.moving);
  // Motion twice the default hurt: the animation plays once, then holds.
  EXPECT_FLOAT_EQ(monster.state_timer, 0.576f);
  EXPECT_FLOAT_EQ(*monster.action_length, 0.288f);
  EXPECT_FLOAT_EQ(monster.hurt_hold, 0.288f);
  // A short motion with a known animation length shortens the animation.
  monster.enter_hurt(0.144f, 0.4f);
  EXPECT_EQ(monster.state_counter, 2u);  // hurt again restarts the animation
  EXPECT_FLOAT_EQ(monster.state_timer, 0.2f);
  EXPECT_FLOAT_EQ(*monster.action_length, 0.2f);
  EXPECT_FLOAT_EQ(monster.hurt_hold, 0.0f);
  // Nothing for a dead unit or a motion of 0.
  monster.enter_hurt(0.0f, std::nullopt);
  EXPECT_EQ(monster.state_counter, 2u);
  monster.state = EntityState::Dead;
  monster.enter_hurt(1.0f, std::nullopt);
  EXPECT_EQ(monster.state, EntityState::Dead);
}

TEST(Entity, TimedStatesEndByKind) {
  struct Row {
    EntityType type;
    std::uint16_t class_id;
    std::uint8_t weapon_type;
    EntityState from;
    EntityState to;
  };
  const Row rows[] = {
      {EntityType::Monster, 1002, 255, EntityState::Hurt, EntityState::Standing},
      {EntityType::Npc, 100, 255, EntityState::Attacking, EntityState::Standing},
      {EntityType::Player, 1, 2, EntityState::Hurt, EntityState::ReadyFight},
      {EntityType::Mercenary, 6017, 11, EntityState::Hurt, EntityState::ReadyFight},
      {EntityType::Player, 1, 2, EntityState::Attacking, EntityState::ReadyFight},
      {EntityType::Player, 1, 4, EntityState::Attacking, EntityState::Standing},  // action 11
      {EntityType::Mercenary, 6017, 11, EntityState::Attacking, EntityState::ReadyFight},
      {EntityType::Player, 1, 2, EntityState::SkillExec, EntityState::Standing},
      {EntityType::Player, 1, 2, EntityState::Pickup, EntityState::Standing},
  };
  for (const auto& row : rows) {
    auto unit = unit_of(row.type, row.class_id);
    unit.weapon_type = row.weapon_type;
    unit.state = row.from;
    unit.state_timer = 0.1f;
    unit.skill_in_use = skill("AL_HEAL");
    unit.update_state(0.05f, false);
    EXPECT_EQ(unit.state, row.from);
    unit.update_state(0.06f, false);
    EXPECT_EQ(unit.state, row.to) << to_string(row.from);
    EXPECT_EQ(unit.state_counter, 1u);
    EXPECT_FALSE(unit.skill_in_use);
    EXPECT_EQ(unit.state_timer, 0.0f);
  }
}

TEST(Entity, AnimatedActionStatesEndWithTheirAnimation) {
  auto monster = unit_of(EntityType::Monster, 1002);
  monster.state = EntityState::Hurt;
  monster.state_counter = 4;
  monster.state_timer = 0;  // the timer does not count when animated
  monster.update_state(0.1f, true);
  EXPECT_EQ(monster.state, EntityState::Hurt);
  monster.animation_counter_seen = 4;
  monster.animation_finished = true;
  monster.update_state(0.1f, true);
  EXPECT_EQ(monster.state, EntityState::Standing);
  // A player whose action is a still one (no bit of 0x0D) ends at once.
  auto player = unit_of(EntityType::Player, 1);
  player.state = EntityState::SkillExec;
  player.skill_in_use = skill("PA_GOSPEL");  // action 0
  player.update_state(0.0f, true);
  EXPECT_EQ(player.state, EntityState::Standing);
  player.state = EntityState::Hurt;  // action 6 plays on
  player.update_state(0.0f, true);
  EXPECT_EQ(player.state, EntityState::Hurt);
}

TEST(Entity, CastingSittingAndDeath) {
  auto unit = unit_of(EntityType::Player, 1);
  unit.state = EntityState::Sitting;
  unit.movement.moving = true;
  unit.update_state(1.0f, false);
  EXPECT_EQ(unit.state, EntityState::Sitting);
  // A cast without a stance timer holds until the unit walks.
  unit.movement.moving = false;
  unit.state = EntityState::Casting;
  unit.update_state(1.0f, false);
  EXPECT_EQ(unit.state, EntityState::Casting);
  unit.state_timer = 0.5f;
  unit.update_state(0.6f, false);
  EXPECT_EQ(unit.state, EntityState::ReadyFight);
  unit.state = EntityState::Casting;
  unit.movement.moving = true;
  unit.head_direction = 1;
  unit.update_state(0.1f, false);
  EXPECT_EQ(unit.state, EntityState::Moving);
  EXPECT_EQ(unit.head_direction, 0);
  // The cast bar runs down on its own.
  unit.cast_remaining = 0.3f;
  unit.cast_total = 1.0f;
  unit.update_state(0.2f, false);
  EXPECT_FLOAT_EQ(unit.cast_total, 1.0f);
  unit.update_state(0.2f, false);
  EXPECT_EQ(unit.cast_remaining, 0.0f);
  EXPECT_EQ(unit.cast_total, 0.0f);
  // Death waits for the unit's pending hits.
  unit.dead_pending = true;
  unit.core_word = 9;
  unit.action_override.kind = ActionOverride::kPlain;
  unit.pending_hits.push({});
  const auto counter = unit.state_counter;
  unit.update_state(0.1f, false);
  EXPECT_EQ(unit.state, EntityState::Moving);
  (void)unit.pending_hits.drain_ready(100.0f);
  unit.update_state(0.1f, false);
  EXPECT_EQ(unit.state, EntityState::Dead);
  EXPECT_EQ(unit.state_counter, counter + 1);
  EXPECT_FALSE(unit.dead_pending);
  EXPECT_FALSE(unit.movement.moving);
  EXPECT_EQ(unit.core_word, 0u);
  EXPECT_EQ(unit.action_override.kind, ActionOverride::kNone);
  // A dead unit stays dead, though its texts still time out.
  unit.emotion = kelvanor::game::EntityEmotion{0, 1.0f, 3};
  unit.update_state(1.0f, false);
  EXPECT_EQ(unit.state, EntityState::Dead);
  EXPECT_FALSE(unit.emotion);
  unit.enter_skill_exec(1.0f, skill("AL_HEAL"), 1);
  EXPECT_EQ(unit.state, EntityState::Dead);
}

TEST(Entity, ChatBubbleEndsAtFiveSeconds) {
  auto unit = unit_of(EntityType::Npc, 100);
  unit.chat_bubble = kelvanor::game::ChatBubble{"hello", 0};
  unit.update_state(2.5f, false);
  unit.update_state(2.25f, false);
  EXPECT_TRUE(unit.chat_bubble);
  unit.update_state(0.25f, false);  // 5.0 s exactly
  EXPECT_FALSE(unit.chat_bubble);
}

TEST(Entity, SpriteChangesAndWearLocations) {
  auto unit = unit_of(EntityType::Player, 1, 1150);
  unit.apply_sprite_change(2, 1200);
  EXPECT_EQ(unit.weapon_type, 1);
  EXPECT_EQ(unit.weapon, 1150);  // the view id stays
  unit.apply_sprite_change(0, 4008);
  unit.apply_sprite_change(7, 3);
  unit.apply_sprite_change(8, 2101);
  unit.apply_sprite_change(9, 77);  // an unknown kind
  EXPECT_EQ(unit.class_, 4008);
  EXPECT_EQ(unit.clothes_colour, 3);
  EXPECT_EQ(unit.shield, 2101);
  const std::pair<std::uint32_t, std::optional<std::uint8_t>> locations[] = {
      {0x100, 4}, {0x301, 4}, {0x200, 5}, {0x201, 5},           {0x1, 3},
      {0x2, 2},   {0x22, 2},  {0x20, 8},  {0x10, std::nullopt},
  };
  for (const auto& [location, kind] : locations) {
    EXPECT_EQ(Entity::wear_location_to_sprite_type(location), kind) << location;
  }
}

TEST(Entity, CategoryFadesAndTaekwonLine) {
  const std::pair<std::uint16_t, std::uint8_t> categories[] = {
      {0, 0},     {44, 0},    {45, 2},    {46, 1},    {125, 1},   {126, 3},  {201, 3},
      {202, 4},   {400, 1},   {999, 1},   {1002, 4},  {4000, 4},  {4001, 0}, {5999, 0},
      {6000, 4},  {6001, 7},  {6016, 7},  {6017, 8},  {6046, 8},  {6047, 4}, {10000, 1},
      {19999, 1}, {20000, 4}, {32767, 9}, {32768, 4}, {65535, 4},
  };
  for (const auto& [class_id, category] : categories) {
    EXPECT_EQ(unit_of(EntityType::Monster, class_id).category(), category) << class_id;
  }
  auto pet = unit_of(EntityType::Monster, 1002);
  pet.is_pet = true;
  EXPECT_EQ(pet.category(), 5);
  auto npc_pet = unit_of(EntityType::Npc, 100);
  npc_pet.is_pet = true;
  EXPECT_EQ(npc_pet.category(), 1);

  auto unit = unit_of(EntityType::Monster, 1002);
  EXPECT_FALSE(unit.alpha());
  EXPECT_FALSE(unit.spawn_alpha());
  unit.fade_out = EntityFade{0.25f, 1.0f};
  unit.spawn_fade = EntityFade{0.5f, 1.0f};
  EXPECT_FLOAT_EQ(*unit.alpha(), 0.75f);
  EXPECT_FLOAT_EQ(*unit.spawn_alpha(), 0.267f + 0.733f * 0.5f);
  unit.fade_out = EntityFade{3.0f, 1.0f};
  unit.spawn_fade = EntityFade{3.0f, 1.0f};
  EXPECT_FLOAT_EQ(*unit.alpha(), 0.0f);
  EXPECT_FLOAT_EQ(*unit.spawn_alpha(), 1.0f);
  // A fade of no length has run out (no NaN alpha).
  EXPECT_FLOAT_EQ(EntityFade::alpha(0.0f, 0.0f), 0.0f);
  unit.spawn_fade = EntityFade{0.0f, 0.0f};
  EXPECT_FLOAT_EQ(*unit.spawn_alpha(), 1.0f);

  for (const auto& [job, taekwon] :
       {std::pair{4045, false}, {4046, true}, {4048, true}, {4049, false}}) {
    EXPECT_EQ(kelvanor::game::is_taekwon_job(static_cast<std::uint16_t>(job)), taekwon) << job;
  }
}

}  // namespace
}  // namespace entity_test
