#include <kelvanor/ai/skill_table.hpp>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace kelvanor::ai::skill_table_test {
namespace {

using SkillIds = std::vector<std::uint16_t>;

TEST(CompanionSkillTable, PurposesByFamilyAndMercenaryPreference) {
  struct Case {
    bool mercenary;
    std::int32_t family;
    SkillPurpose purpose;
    SkillIds skills;
  };
  const std::vector<Case> cases = {
      {false, 1, SkillPurpose::OffensiveBuff, {8004}},
      {false, 1, SkillPurpose::DefensiveBuff, {8002}},
      {false, 1, SkillPurpose::HealOwner, {8001}},
      {false, 2, SkillPurpose::OffensiveBuff, {8008}},
      {false, 2, SkillPurpose::DefensiveBuff, {8006}},
      {false, 2, SkillPurpose::Guard, {8005}},
      {false, 3, SkillPurpose::OffensiveBuff, {8010}},
      {false, 3, SkillPurpose::DefensiveBuff, {8011}},
      {false, 3, SkillPurpose::Attack, {8009}},
      {false, 0, SkillPurpose::HealSelf, {8014}},
      {false, 0, SkillPurpose::Attack, {8013}},
      {false, 0, SkillPurpose::OffensiveBuff, {}},
      {false, 1, SkillPurpose::Attack, {}},
      {true, 0, SkillPurpose::OffensiveBuff, {8223}},
      {true, 0, SkillPurpose::DefensiveBuff, {8220, 8204, 8205}},
      {true, 0, SkillPurpose::Attack, {8207, 8215, 8216, 8218, 8201}},
      {true, 0, SkillPurpose::HealOwner, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(purpose_skills(c.mercenary, c.family, c.purpose), c.skills)
        << c.mercenary << " " << c.family << " " << static_cast<int>(c.purpose);
  }
}

TEST(CompanionSkillTable, BuffDurationsByLevel) {
  struct Case {
    std::uint16_t skill;
    std::uint8_t level;
    std::uint32_t duration;
  };
  const std::vector<Case> cases = {
      {8004, 1, 360000},  {8004, 2, 780000}, {8004, 3, 1200000}, {8004, 9, 1200000},
      {8008, 2, 780000},  {8010, 1, 60000},  {8010, 4, 90000},   {8010, 10, 120000},
      {8011, 5, 120000},  {8002, 1, 40000},  {8002, 2, 35000},   {8006, 2, 35000},
      {8006, 3, 30000},   {8204, 3, 25000},  {8204, 1, 15000},   {8205, 4, 300000},
      {8220, 10, 300000}, {8223, 2, 60000},  {8223, 5, 150000},  {8001, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(buff_duration(c.skill, c.level), c.duration) << c.skill << " " << int{c.level};
  }
}

TEST(CompanionSkillTable, CastWaits) {
  EXPECT_EQ(cast_wait(8001, 3), 5000U);
  EXPECT_EQ(cast_wait(8014, 1), 3500U);
  EXPECT_EQ(cast_wait(8009, 5), 2000U);
  EXPECT_EQ(cast_wait(8013, 5), 3000U);
  EXPECT_EQ(cast_wait(8004, 2), 0U);
  EXPECT_EQ(cast_wait(8207, 1), 0U);
}

TEST(CompanionSkillTable, AvoidedBossesMatchTheirCountAndSums) {
  // Count, sum and a positional hash of the avoided ids in ascending order,
  // worked out apart from the list.
  std::size_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t hash = 0;
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    if (!is_avoided_boss(static_cast<std::uint16_t>(id))) continue;
    ++count;
    sum += id;
    hash = (hash * 31 + id) % 1000000007ULL;
  }
  ASSERT_EQ(count, 60U);
  EXPECT_EQ(sum, 92550U);
  EXPECT_EQ(hash, 743421191U);
  EXPECT_TRUE(is_avoided_boss(1038));
  EXPECT_TRUE(is_avoided_boss(1874));
  EXPECT_FALSE(is_avoided_boss(1002));
}

}  // namespace
}  // namespace kelvanor::ai::skill_table_test
