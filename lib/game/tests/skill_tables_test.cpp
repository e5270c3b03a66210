#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "planted_archive.hpp"

namespace kelvanor::game::data_table::skill_tables_test {
namespace {

using test_support::LogCapture;
using testing::bytes_of;
using ::testing::ElementsAre;
using testing::PlantedArchive;
using testing::table_log;

TEST(SkillNameTable, DisplayNamesFallBackToTheConstant) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/skillnametable.txt", "SM_BASH#Bash_Attack#\nSM_PROVOKE##\n// MG_SIGHT#Sight#\n"},
  });
  const auto table = SkillNameTable::load(planted.archive());
  EXPECT_EQ(table.display_name_or_internal("SM_BASH"), "Bash Attack");
  EXPECT_EQ(table.display_name_or_internal("SM_PROVOKE"), "SM_PROVOKE");
  EXPECT_EQ(table.display_name_or_internal("sm_bash"), "sm_bash");
  const SkillEnum bash(SkillEnum::SmBash);
  EXPECT_EQ(skill_name_table::format_skill_display_name(bash, &table), "Bash Attack");
  EXPECT_EQ(skill_name_table::format_skill_display_name(bash, nullptr), "SM_BASH");
  EXPECT_EQ(skill_name_table::format_skill_display_name(SkillEnum::MgSight, &table), "MG_SIGHT");
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded skill name table: 1 entries"));
}

TEST(SkillDescriptionTable, HeadersAreOneWordWithAnUnderscore) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/skilldesctable.txt",
       "SM_BASH#\nHits hard.\nMax Lv: 10\n#\nAn_extra piece with "
       "spaces\n#\nSM_PROVOKE#\nTaunts.\n#\n"},
  });
  const auto table = SkillDescriptionTable::load(planted.archive());
  const auto* bash = table.get_description(SkillEnum::SmBash);
  ASSERT_NE(bash, nullptr);
  EXPECT_THAT(*bash, ElementsAre("Hits hard.", "Max Lv: 10", "An_extra piece with spaces"));
  ASSERT_NE(table.get_description(SkillEnum::SmProvoke), nullptr);
  EXPECT_EQ(table.get_description(SkillEnum::NvBasic), nullptr);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded skill description table: 2 entries"));
}

TEST(SkillUseLevelTable, CostsPerLevelAndTheLevelChoice) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/leveluseskillspamount.txt",
       "SM_BASH#\n8#\n8#\n8#\n@\nSM_PROVOKE#\n@\nMG_SIGHT#\nAL_HEAL#\n13#\n16#\n"},
  });
  auto table = SkillUseLevelTable::load(planted.archive());
  EXPECT_EQ(table.sp_at_level(SkillEnum::SmBash, 0), 8);
  EXPECT_EQ(table.sp_at_level(SkillEnum::SmBash, 1), 8);
  EXPECT_EQ(table.sp_at_level(SkillEnum::SmBash, 3), 8);
  EXPECT_EQ(table.sp_at_level(SkillEnum::SmBash, 4), std::nullopt);
  EXPECT_EQ(table.sp_at_level(SkillEnum::AlHeal, 2), 16);
  EXPECT_EQ(table.sp_at_level(SkillEnum::NvBasic, 1), std::nullopt);
  EXPECT_TRUE(table.supports_level_select(SkillEnum::SmBash));
  // A name without numbers before its end is not stored.
  EXPECT_FALSE(table.supports_level_select(SkillEnum::SmProvoke));
  EXPECT_FALSE(table.supports_level_select(SkillEnum::MgSight));
  EXPECT_FALSE(table.supports_level_select(SkillEnum::AlTeleport));
  table.force_level_select(SkillEnum::AlTeleport);
  EXPECT_TRUE(table.supports_level_select(SkillEnum::AlTeleport));
  EXPECT_EQ(table.sp_at_level(SkillEnum::AlTeleport, 1), std::nullopt);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded skill use level table: 2 entries"));

  const auto wrapped = SkillUseLevelTable::from_entries({{"SM_BASH", {5}}});
  EXPECT_EQ(wrapped.sp_at_level(SkillEnum::SmBash, 1), 5);
  EXPECT_TRUE(wrapped.forced_level_select.empty());
}

TEST(SkillTreeTable, ParsesJobBlocks) {
  const auto table =
      SkillTreeTable::parse(bytes_of("NV_BASIC#0#9#@\n"  // before any job id
                                     "// comment\n"
                                     "0\n"
                                     "{\n"
                                     "  NV_BASIC#0#\n"
                                     "  NV_FIRSTAID#1#2#x#300#3#@@\n"
                                     "  SHORT#1\n"
                                     "}\n"
                                     "SM_BASH#0#10#\n"  // after the block, before the next job id
                                     "+1\n"
                                     "{\n"
                                     "SM_BASH#0#10#\n"
                                     "SM_PROVOKE#a#10\n"
                                     "}\n"
                                     "99999\n"
                                     "{\n"
                                     "SM_MAGNUM#0#10#\n"
                                     "}\n"));
  ASSERT_EQ(table.trees.size(), 2u);
  const auto* novice = table.get_tree(0);
  ASSERT_NE(novice, nullptr);
  EXPECT_THAT(*novice, ElementsAre(SkillTreeEntry{"NV_BASIC", 0, {}, 1},
                                   SkillTreeEntry{"NV_FIRSTAID", 1, {2, 3}, 1}));
  const auto* swordsman = table.get_tree(1);
  ASSERT_NE(swordsman, nullptr);
  EXPECT_THAT(*swordsman, ElementsAre(SkillTreeEntry{"SM_BASH", 0, {10}, 1},
                                      SkillTreeEntry{"SM_PROVOKE", 0, {}, 10}));
  EXPECT_EQ(table.get_tree(2), nullptr);
}

TEST(SkillTreeTable, LoadsFromTheArchiveOrStaysEmpty) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/skilltreeview.txt", "7\n{\nKN_PIERCE#0#10#\n}\n8\n{\n}\n"},
  });
  EXPECT_EQ(SkillTreeTable::load(planted.archive()).trees.size(), 1u);
  EXPECT_TRUE(SkillTreeTable::load(PlantedArchive::of_texts({}).archive()).trees.empty());
  EXPECT_THAT(
      table_log(log, spdlog::level::info),
      ElementsAre("Loaded skill tree table: 1 job trees", "Loaded skill tree table: 0 job trees"));
  EXPECT_TRUE(table_log(log, spdlog::level::warn).empty());
}

TEST(SkillTreeTable, JobSkillTabs) {
  struct Case {
    std::uint16_t job;
    std::vector<SkillTab> tabs;
  };
  const std::vector<Case> cases = {
      {0, {{0, "Novice"}}},
      {1, {{0, "Novice"}, {1, "Swordsman"}}},
      {6, {{0, "Novice"}, {6, "Thief"}}},
      {8, {{0, "Novice"}, {4, "Acolyte"}, {8, "Priest"}}},
      {13, {{0, "Novice"}}},
      {20, {{0, "Novice"}, {3, "Archer"}, {20, "Dancer"}}},
      {23, {{23, "Super Novice"}}},
      {25, {{25, "Ninja"}}},
      {4013, {{0, "Novice"}, {6, "Thief"}, {4013, "Assassin Cross"}}},
      {4014, {{0, "Novice"}}},
      {4021, {{0, "Novice"}, {3, "Archer"}, {4021, "Gypsy"}}},
      {4046, {{4046, "Taekwon"}}},
      {4047, {{4046, "Taekwon"}, {4047, "Star Gladiator"}}},
      {4048, {{0, "Novice"}}},
      {4049, {{4046, "Taekwon"}, {4049, "Soul Linker"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SkillTreeTable::job_skill_tabs(c.job), c.tabs) << c.job;
  }
}

}  // namespace
}  // namespace kelvanor::game::data_table::skill_tables_test
