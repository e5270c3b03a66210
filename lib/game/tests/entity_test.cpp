#include <kelvanor/game/entity.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::game::EntityState;
using kelvanor::game::EntityType;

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

}  // namespace
