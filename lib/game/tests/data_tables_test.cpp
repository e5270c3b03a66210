#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "planted_archive.hpp"

namespace kelvanor::game::data_table::data_tables_test {
namespace {

using test_support::LogCapture;
using ::testing::ElementsAre;
using testing::PlantedArchive;
using testing::table_log;

// The start-up builds every table from one archive, in the order the client
// core needs them.
TEST(DataTables, LoadsEveryTableInStartUpOrder) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/idnum2itemdisplaynametable.txt", "501#Red_Potion#\n"},
      {"data/num2itemdisplaynametable.txt", "501#Red_Bottle#\n"},
      {"data/idnum2itemresnametable.txt", "501#빨간포션#\n"},
      {"data/num2itemresnametable.txt", "501#빨간병#\n"},
      {"data/itemslotcounttable.txt", "1101#4#\n"},
      {"data/cardprefixnametable.txt", "4001#Lucky#\n"},
      {"data/cardpostfixnametable.txt", "4002#\n"},
      {"data/num2cardillustnametable.txt", "4001#poring#\n"},
      {"data/idnum2itemdesctable.txt", "501#\nHeals.\n#\n"},
      {"data/skillnametable.txt", "SM_BASH#Bash#\n"},
      {"data/skilldesctable.txt", "SM_BASH#\nHits.\n#\n"},
      {"data/skilltreeview.txt", "1\n{\nSM_BASH#0#10#\n}\n"},
      {"data/leveluseskillspamount.txt", "SM_BASH#\n8#\n@\n"},
      {"data/questid2display.txt", "1000#Quest#icon#image#sum#desc#\n"},
      {"data/msgstringtable.txt", "Hello %s#\n"},
      {"data/mappostable.txt", "0#vudirivi#1#2#3#4#\n"},
      {"data/mapnametable.txt", "vudirivi.rsw#Vudirivi#\n"},
  });
  auto tables = DataTables::load(planted.archive());
  tables.skill_use_levels.force_level_select(models::enums::SkillEnum::AlTeleport);

  EXPECT_EQ(tables.accessories.names.size(), 10u);
  EXPECT_EQ(tables.names.get_name(1), "Swordman");
  EXPECT_EQ(tables.item_names.get_name_or_id_for(501, false), "Red Bottle");
  EXPECT_EQ(tables.item_resources.get_resource_name_for(501, false), "빨간병");
  EXPECT_EQ(tables.item_slot_counts.get_slot_count(1101), 4);
  EXPECT_TRUE(tables.card_names.is_postfix(4002));
  EXPECT_EQ(tables.card_illustrations.names.size(), 1u);
  EXPECT_NE(tables.item_descriptions.get(501, true), nullptr);
  EXPECT_EQ(tables.skill_names.display_name_or_internal("SM_BASH"), "Bash");
  EXPECT_NE(tables.skill_descriptions.get_description(models::enums::SkillEnum::SmBash), nullptr);
  EXPECT_NE(tables.skill_trees.get_tree(1), nullptr);
  EXPECT_TRUE(tables.skill_use_levels.supports_level_select(models::enums::SkillEnum::AlTeleport));
  EXPECT_EQ(tables.quests.title(1000), "Quest");
  EXPECT_EQ(tables.messages.format(0, std::vector<std::string>{"Ana"}), "Hello Ana");
  EXPECT_TRUE(tables.map_positions.rect("vudirivi"));
  EXPECT_EQ(tables.map_names.display_name("vudirivi"), "Vudirivi");

  EXPECT_THAT(
      table_log(log, spdlog::level::info),
      ElementsAre("No lua files in GRF, using built-in accessory table (10 entries)",
                  "Loaded item name tables from GRF: 1 identified, 1 unidentified",
                  "Loaded item resource tables from GRF: 1 identified, 1 unidentified",
                  "Loaded item slot count table: 1 entries",
                  "Loaded card name table: 1 prefixes, 1 postfixes",
                  "Loaded card illustration table: 1 entries",
                  "Loaded item description tables: 1 identified, 0 unidentified",
                  "Loaded skill name table: 1 entries", "Loaded skill description table: 1 entries",
                  "Loaded skill tree table: 1 job trees", "Loaded skill use level table: 1 entries",
                  "Loaded quest display table: 1 quests", "Loaded msg string table: 2 entries",
                  "Loaded map position table: 1 entries", "Loaded map name table: 1 entries"));
  EXPECT_TRUE(table_log(log, spdlog::level::warn).empty());
}

}  // namespace
}  // namespace kelvanor::game::data_table::data_tables_test
