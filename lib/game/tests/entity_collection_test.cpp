#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/entity_collection.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "skill_names.hpp"

namespace entity_collection_test {
namespace {

using kelvanor::game::ActionOverride;
using kelvanor::game::Entity;
using kelvanor::game::EntityCollection;
using kelvanor::game::EntityState;
using kelvanor::game::EntityType;
using kelvanor::game::data_table::SkillNameTable;
using kelvanor::game::movement::CellPoint;
using kelvanor::game::movement::PathNode;
using kelvanor::game::test::skill;

Entity unit_at(std::uint32_t id, EntityType type, std::uint16_t x, std::uint16_t y,
               std::uint16_t class_id = 1) {
  return Entity::new_(id, type, class_id, 1, 0, 0, 0, 0, 0, 0, 0, x, y, 0, 150);
}

// A collection with the local player 1 at (10, 10), an other player 2, a
// monster 3 and an NPC 4.
EntityCollection populated() {
  EntityCollection units;
  units.insert(unit_at(1, EntityType::Player, 10, 10));
  units.insert(unit_at(2, EntityType::Player, 12, 10));
  units.insert(unit_at(3, EntityType::Monster, 10, 14, 1002));
  units.insert(unit_at(4, EntityType::Npc, 5, 5, 100));
  units.set_player_id(1);
  return units;
}

std::set<std::uint32_t> ids_of(const EntityCollection& units) {
  std::set<std::uint32_t> ids;
  for (const auto& unit : units.iter()) ids.insert(unit.id);
  return ids;
}

TEST(EntityCollection, InsertReplacesAndLookupsOfAbsentIds) {
  EntityCollection units;
  EXPECT_EQ(units.player(), nullptr);
  EXPECT_EQ(units.player_job(), 0);
  units.insert(unit_at(5, EntityType::Player, 1, 1, 7));
  units.insert(unit_at(5, EntityType::Player, 2, 2, 8));
  EXPECT_EQ(units.iter().size(), 1u);
  EXPECT_EQ(units.get(5)->class_, 8);
  units.set_player_id(9);
  EXPECT_EQ(units.player(), nullptr);  // no unit under the player id
  units.set_player_id(5);
  EXPECT_EQ(units.player_mut(), units.get_mut(5));
  EXPECT_EQ(units.player_job(), 8);
  EXPECT_EQ(units.get(6), nullptr);
  EXPECT_FALSE(units.remove(6));
  // Every change on an absent id does nothing.
  units.set_chat_bubble(6, "x");
  units.apply_entity_name_received(6, "x");
  units.apply_skill_casting(6, 0, skill("AL_HEAL"), 1000, 1, 1, nullptr);
  units.apply_entity_stop_move(6, 1, 1);
  EXPECT_FALSE(units.hides_overhead_ui(6));
  EXPECT_EQ(ids_of(units), (std::set<std::uint32_t>{5}));
}

TEST(EntityCollection, AliasesFollowTheirUnits) {
  auto units = populated();
  units.register_account_id(5, 5);  // equal ids record nothing
  EXPECT_EQ(units.resolve_key(5), 5u);
  EXPECT_EQ(units.resolve_key(7), 7u);
  units.register_account_id(2000001, 1);
  units.register_account_id(2000002, 2);
  units.register_account_id(2000012, 2);
  EXPECT_EQ(units.resolve_key(2000002), 2u);
  EXPECT_EQ(units.account_id_of(1), 2000001u);
  EXPECT_EQ(units.account_id_of(4), 4u);
  // Names and guilds reach the unit through its account id.
  units.apply_entity_name_received(2000002, "Ana");
  EXPECT_EQ(units.get(2)->name, "Ana");

  const auto removed = units.remove(2);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->id, 2u);
  EXPECT_EQ(units.resolve_key(2000002), 2000002u);
  EXPECT_EQ(units.resolve_key(2000012), 2000012u);
  EXPECT_EQ(units.resolve_key(2000001), 1u);

  // An account that moves to another unit stays with it when the first
  // unit leaves.
  units.register_account_id(2000001, 3);
  EXPECT_EQ(units.account_id_of(1), 1u);
  EXPECT_EQ(units.account_id_of(3), 2000001u);
  (void)units.remove(1);
  EXPECT_EQ(units.resolve_key(2000001), 3u);
  (void)units.remove(3);
  EXPECT_EQ(units.resolve_key(2000001), 2000001u);
}

// Units leave from the first place, the last, the middle and in a shuffled
// order: each that stays is found by its id at the address it had when it
// came, whatever came or went since, and the walk holds exactly those.
TEST(EntityCollection, RemovalsAnywhereLeaveTheOthersFoundWhereTheyWere) {
  constexpr std::uint32_t kUnits = 40;
  struct Case {
    const char* name;
    std::vector<std::uint32_t> order;  // ids in the order they leave
  };
  std::vector<std::uint32_t> shuffled;
  for (std::uint32_t i = 0; i < kUnits; ++i) shuffled.push_back((i * 17) % kUnits);
  std::vector<std::uint32_t> from_first;
  std::vector<std::uint32_t> from_last;
  std::vector<std::uint32_t> middle;
  std::vector<std::uint32_t> left;
  for (std::uint32_t i = 0; i < kUnits; ++i) {
    from_first.push_back(i);
    from_last.push_back(kUnits - 1 - i);
    left.push_back(i);
  }
  while (!left.empty()) {
    const auto at = left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2);
    middle.push_back(*at);
    left.erase(at);
  }
  for (const Case& c : {Case{"first", from_first}, Case{"last", from_last}, Case{"middle", middle},
                        Case{"shuffled", shuffled}}) {
    SCOPED_TRACE(c.name);
    EntityCollection units;
    std::vector<const Entity*> at(kUnits);
    for (std::uint32_t i = 0; i < kUnits; ++i) {
      units.insert(unit_at(1000 + i, EntityType::Monster, 1, 1));
      at[i] = units.get(1000 + i);
    }
    std::set<std::uint32_t> staying;
    for (std::uint32_t i = 0; i < kUnits; ++i) staying.insert(1000 + i);
    for (const auto gone : c.order) {
      // Places taken before the removal: one may now hold another unit.
      std::map<std::uint32_t, std::uint32_t> place_before;
      for (const auto id : staying) place_before[id] = *units.place_of(id);
      const auto removed = units.remove(1000 + gone);
      ASSERT_TRUE(removed);
      EXPECT_EQ(removed->id, 1000 + gone);
      staying.erase(1000 + gone);
      EXPECT_EQ(units.get(1000 + gone), nullptr);
      EXPECT_EQ(units.at(place_before[1000 + gone], 1000 + gone), nullptr);
      for (const auto id : staying) {
        ASSERT_EQ(units.get(id), at[id - 1000]) << id;
        EXPECT_EQ(units.get(id)->id, id);
        EXPECT_EQ(units.at(*units.place_of(id), id), at[id - 1000]) << id;
        EXPECT_EQ(units.at(place_before[id], id), at[id - 1000]) << "a place taken before, " << id;
      }
      EXPECT_EQ(ids_of(units), staying);
      // A unit coming in between moves none of the others.
      units.insert(unit_at(5000, EntityType::Npc, 2, 2));
      for (const auto id : staying) ASSERT_EQ(units.get(id), at[id - 1000]) << id;
      ASSERT_TRUE(units.remove(5000));
    }
    EXPECT_TRUE(units.iter().empty());
  }
}

TEST(EntityCollection, ClearNonPlayerKeepsThePlayerAndItsAliases) {
  auto units = populated();
  units.register_account_id(2000001, 1);
  units.register_account_id(2000003, 3);
  units.clear_non_player();
  EXPECT_EQ(ids_of(units), (std::set<std::uint32_t>{1}));
  EXPECT_EQ(units.resolve_key(2000001), 1u);
  EXPECT_EQ(units.resolve_key(2000003), 2000003u);
  EXPECT_EQ(units.player_id(), 1u);

  auto without_player = populated();
  without_player.set_player_id(std::nullopt);
  without_player.register_account_id(2000001, 1);
  without_player.clear_non_player();
  EXPECT_TRUE(without_player.iter().empty());
  EXPECT_EQ(without_player.resolve_key(2000001), 2000001u);
  EXPECT_FALSE(without_player.player_id());

  units.clear();
  EXPECT_TRUE(units.iter().empty());
  EXPECT_FALSE(units.player_id());
  EXPECT_EQ(units.resolve_key(2000001), 2000001u);
}

TEST(EntityCollection, JustSpawnedEndsWithTheFrame) {
  auto units = populated();
  units.remove(4);
  units.clear_just_spawned_flags();
  for (const auto& unit : units.iter()) EXPECT_FALSE(unit.just_spawned) << unit.id;

  // A unit inserted again, or replaced, is new for one more frame; the
  // units that were already there stay old.
  units.insert(unit_at(4, EntityType::Npc, 5, 5, 100));
  units.insert(unit_at(2, EntityType::Player, 13, 10));
  EXPECT_TRUE(units.get(4)->just_spawned);
  EXPECT_TRUE(units.get(2)->just_spawned);
  EXPECT_FALSE(units.get(1)->just_spawned);
  units.remove(2);
  units.clear_just_spawned_flags();
  for (const auto& unit : units.iter()) EXPECT_FALSE(unit.just_spawned) << unit.id;
}

TEST(EntityCollection, HiddenUnitsDropTheirChatBubbles) {
  auto units = populated();
  for (const std::uint32_t bits : {0x0002u, 0x0004u, 0x4000u}) {
    units.get_mut(2)->effect_state = bits;
    units.get_mut(1)->effect_state = bits;
    units.set_chat_bubble(2, "hidden");
    units.set_chat_bubble(1, "mine");
    EXPECT_FALSE(units.get(2)->chat_bubble) << bits;
    EXPECT_EQ(units.get(1)->chat_bubble->text, "mine");
    EXPECT_TRUE(units.hides_overhead_ui(2));
    EXPECT_FALSE(units.hides_overhead_ui(1));
  }
  units.get_mut(2)->effect_state = 0x0001;
  units.set_chat_bubble(2, "seen");
  EXPECT_EQ(units.get(2)->chat_bubble->text, "seen");
  units.clear_hidden_chat_bubble(2);
  EXPECT_TRUE(units.get(2)->chat_bubble);
  units.get_mut(2)->effect_state = 0x0004;
  units.clear_hidden_chat_bubble(2);
  EXPECT_FALSE(units.get(2)->chat_bubble);
  units.clear_hidden_chat_bubble(1);
  EXPECT_TRUE(units.get(1)->chat_bubble);
}

TEST(EntityCollection, SkillNameBubbles) {
  auto units = populated();
  SkillNameTable names;
  names.names["AL_HEAL"] = "Curar";
  units.show_skill_chat_bubble(2, skill("AL_HEAL"), &names);
  EXPECT_EQ(units.get(2)->chat_bubble->text, "Curar !!");
  units.show_skill_chat_bubble(4, skill("SM_BASH"), nullptr);
  EXPECT_EQ(units.get(4)->chat_bubble->text, "SM_BASH !!");
  units.show_skill_chat_bubble(3, skill("AL_HEAL"), &names);  // a monster
  EXPECT_FALSE(units.get(3)->chat_bubble);
  for (const char* quiet : {"BA_FROSTJOKER", "DC_SCREAM", "ST_CHASEWALK", "ITEM_ENCHANTARMS"}) {
    units.show_skill_chat_bubble(1, skill(quiet), nullptr);
    EXPECT_FALSE(units.get(1)->chat_bubble) << quiet;
  }
}

TEST(EntityCollection, CastingFacesTheTargetAndStartsTheBar) {
  auto units = populated();
  units.get_mut(1)->movement.moving = true;
  units.apply_skill_casting(1, 3, skill("AL_HEAL"), 1500, 0, 0, nullptr);
  const auto& caster = *units.get(1);
  EXPECT_EQ(caster.body_direction, 0);  // the monster is north
  EXPECT_FLOAT_EQ(caster.facing_angle, 180.0f);
  EXPECT_EQ(caster.state, EntityState::Casting);
  EXPECT_EQ(caster.state_counter, 1u);
  EXPECT_FALSE(caster.movement.moving);
  EXPECT_FLOAT_EQ(caster.cast_remaining, 1.5f);
  EXPECT_FLOAT_EQ(caster.cast_total, 1.5f);
  EXPECT_EQ(caster.cast_target, 3u);
  EXPECT_EQ(caster.skill_in_use, skill("AL_HEAL"));
  EXPECT_EQ(caster.chat_bubble->text, "AL_HEAL !!");

  // On a cell, or on itself: no cast target.
  units.apply_skill_casting(2, 0, skill("AL_HEAL"), 1000, 12, 8, nullptr);
  EXPECT_EQ(units.get(2)->body_direction, 4);
  EXPECT_FALSE(units.get(2)->cast_target);
  units.apply_skill_casting(2, 2, skill("AL_HEAL"), 1000, 0, 0, nullptr);
  EXPECT_FALSE(units.get(2)->cast_target);
  // An unknown target or a cell of (0, 0) leaves the facing alone.
  units.apply_skill_casting(4, 99, skill("AL_HEAL"), 1000, 0, 0, nullptr);
  EXPECT_EQ(units.get(4)->body_direction, 0);
  EXPECT_EQ(units.get(4)->cast_target, 99u);

  // Cast time 0: the skill action for 0.3 s instead of a cast bar.
  units.apply_skill_casting(3, 1, skill("SM_BASH"), 0, 0, 0, nullptr);
  const auto& instant = *units.get(3);
  EXPECT_EQ(instant.state, EntityState::SkillExec);
  EXPECT_FLOAT_EQ(instant.state_timer, 0.3f);
  EXPECT_EQ(instant.cast_total, 0.0f);
  EXPECT_EQ(instant.skill_level, 1);
  EXPECT_EQ(instant.body_direction, 4);  // the player is south

  // A dead caster turns but does not cast.
  units.get_mut(2)->state = EntityState::Dead;
  units.apply_skill_casting(2, 0, skill("AL_HEAL"), 1000, 20, 10, nullptr);
  EXPECT_EQ(units.get(2)->state, EntityState::Dead);
  EXPECT_EQ(units.get(2)->body_direction, 6);
}

TEST(EntityCollection, GroundAndStanceSkills) {
  auto units = populated();
  units.apply_ground_skill(skill("WZ_METEOR"), 1, 8, 8);
  EXPECT_EQ(units.get(1)->body_direction, 3);
  EXPECT_EQ(units.get(1)->state, EntityState::SkillExec);
  EXPECT_FLOAT_EQ(units.get(1)->state_timer, 0.6f);

  struct Row {
    const char* skill;
    std::uint64_t action;
    std::uint64_t start_frame;
  };
  for (const Row& row :
       {Row{"TK_READYSTORM", 12, 0}, Row{"TK_READYDOWN", 12, 2}, Row{"TK_READYTURN", 12, 3},
        Row{"TK_READYCOUNTER", 12, 4}, Row{"TK_DODGE", 3, 1}}) {
    units.get_mut(2)->action_override.frame_count = 7;
    units.apply_skill_no_damage(skill(row.skill), 2, 1);
    const auto& unit = *units.get(2);
    EXPECT_EQ(unit.body_direction, 2) << row.skill;  // the player is west
    EXPECT_FLOAT_EQ(unit.state_timer, 2.0f);
    EXPECT_EQ(unit.action_override, (ActionOverride{ActionOverride::kPlain, 7, row.action,
                                                    row.start_frame, 2000, true, false, false}))
        << row.skill;
  }
  units.apply_skill_no_damage(skill("AL_HEAL"), 3, 0);
  EXPECT_FLOAT_EQ(units.get(3)->state_timer, 0.6f);
  // Running shows only while the Run status is on.
  const auto counter = units.get(1)->state_counter;
  units.apply_skill_no_damage(skill("TK_RUN"), 1, 0);
  EXPECT_EQ(units.get(1)->state_counter, counter);
  units.get_mut(1)->running = true;
  units.apply_skill_no_damage(skill("TK_RUN"), 1, 0);
  EXPECT_EQ(units.get(1)->state_counter, counter + 1);
}

TEST(EntityCollection, AutocounterStanceAndCancels) {
  auto units = populated();
  units.apply_autocounter_channel(1, true, 2, skill("KN_AUTOCOUNTER"), 0.5f);
  auto& unit = *units.get_mut(1);
  EXPECT_EQ(unit.body_direction, 6);
  EXPECT_EQ(unit.state, EntityState::Casting);
  EXPECT_FLOAT_EQ(unit.state_timer, 0.5f);
  EXPECT_FLOAT_EQ(unit.cast_total, 0.5f);
  EXPECT_FALSE(unit.cast_target);
  unit.update_state(0.3f, false);
  EXPECT_EQ(unit.state, EntityState::Casting);
  unit.update_state(0.3f, false);
  EXPECT_EQ(unit.state, EntityState::ReadyFight);

  // A dead unit gets only the timer.
  units.get_mut(3)->state = EntityState::Dead;
  units.apply_autocounter_channel(3, false, 1, skill("KN_AUTOCOUNTER"), 0.5f);
  EXPECT_EQ(units.get(3)->state, EntityState::Dead);
  EXPECT_FLOAT_EQ(units.get(3)->state_timer, 0.5f);

  // Id 0 cancels the local player's cast.
  units.apply_skill_casting(1, 0, skill("AL_HEAL"), 2000, 0, 0, nullptr);
  const auto counter = units.get(1)->state_counter;
  units.apply_skill_cast_cancel(0);
  EXPECT_EQ(units.get(1)->state, EntityState::Standing);
  EXPECT_EQ(units.get(1)->state_counter, counter + 1);
  EXPECT_EQ(units.get(1)->cast_remaining, 0.0f);
  EXPECT_FALSE(units.get(1)->skill_in_use);
  units.apply_skill_cast_cancel(0);  // already standing: no restart
  EXPECT_EQ(units.get(1)->state_counter, counter + 1);

  units.get_mut(1)->state = EntityState::Attacking;
  units.get_mut(1)->state_timer = 1.0f;
  units.apply_action_failure();
  EXPECT_EQ(units.get(1)->state, EntityState::Standing);
  EXPECT_EQ(units.get(1)->state_timer, 0.0f);
}

TEST(EntityCollection, StopMoveStandsOnTheCellAtOnce) {
  auto units = populated();
  auto& walker = *units.get_mut(2);
  std::vector<PathNode> path(2);
  path[0].x = 13;
  path[1].x = 14;
  path[0].y = path[1].y = 10;
  walker.begin_move(path, 0.0f);
  walker.update_state(0.0f, false);
  walker.movement.update(0.1f);
  walker.movement.correction_offset = {0.5f, 0.5f};
  walker.movement.correction_left = 0.1f;
  ASSERT_EQ(walker.state, EntityState::Moving);
  const auto counter = walker.state_counter;
  units.apply_entity_stop_move(2, 13, 11);
  const auto& stopped = *units.get(2);
  EXPECT_FALSE(stopped.movement.moving);
  EXPECT_TRUE(stopped.movement.path.empty());
  EXPECT_EQ(stopped.movement.position(), (CellPoint{13, 11}));
  EXPECT_EQ(stopped.movement.source_position, (CellPoint{13, 11}));
  EXPECT_EQ(stopped.state, EntityState::Standing);
  EXPECT_EQ(stopped.state_counter, counter + 1);
  // A unit that was not moving keeps its state.
  units.get_mut(3)->state = EntityState::Sitting;
  units.apply_entity_stop_move(3, 1, 1);
  EXPECT_EQ(units.get(3)->state, EntityState::Sitting);
}

TEST(EntityCollection, DirectionsEmotionsGuildsAndNames) {
  auto units = populated();
  units.apply_entity_direction_changed(2, 1, 7);
  EXPECT_EQ(units.get(2)->head_direction, 1);
  EXPECT_FLOAT_EQ(units.get(2)->facing_angle, 135.0f);
  units.apply_entity_emotion(2, 9, 2.5f);
  EXPECT_EQ(units.get(2)->emotion->emotion_id, 9);
  EXPECT_FLOAT_EQ(units.get(2)->emotion->duration, 2.5f);

  units.register_account_id(2000002, 2);
  units.get_mut(2)->guild_name = "Old";
  units.apply_entity_guild_changed(2000002, 17, 3);
  EXPECT_EQ(units.get(2)->guild_id, 17u);
  EXPECT_EQ(units.get(2)->emblem_id, 3u);
  EXPECT_EQ(units.get(2)->guild_name, "Old");
  units.apply_entity_guild_changed(2, 0, 0);
  EXPECT_FALSE(units.get(2)->guild_name);

  const std::tuple<std::uint32_t, const char*, const char*> names[] = {
      {4, "Kafra#prt01", "Kafra"}, {4, "Guarda", "Guarda"},     {4, "#hidden", ""},
      {2, "Ana#1", "Ana#1"},       {3, "Poring#x", "Poring#x"},
  };
  for (const auto& [id, name, stored] : names) {
    units.apply_entity_name_received(id, name);
    EXPECT_EQ(units.get(id)->name, stored) << name;
  }

  units.apply_entity_names_received(3, "Poring", "Lv. 12 | HP: 50%", "", "");
  const auto& monster = *units.get(3);
  ASSERT_TRUE(monster.monster_information);
  EXPECT_EQ(monster.monster_information->level, 12);
  EXPECT_FALSE(monster.guild_name);
  units.apply_entity_names_received(2000002, "Ana", "Party", "Guild", "Chief");
  const auto& player = *units.get(2);
  EXPECT_EQ(player.name, "Ana");
  EXPECT_EQ(player.guild_name, "Guild");
  EXPECT_EQ(player.position_name, "Chief");
  EXPECT_FALSE(player.monster_information);
}

}  // namespace
}  // namespace entity_collection_test
