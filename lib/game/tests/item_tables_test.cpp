#include <kelvanor/game/data_table/item_tables.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "planted_archive.hpp"

namespace kelvanor::game::data_table::item_tables_test {
namespace {

using test_support::LogCapture;
using ::testing::ElementsAre;
using testing::PlantedArchive;
using testing::table_log;

TEST(ItemNameTable, FallsBackFromUnidentifiedToIdentifiedToTheId) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/idnum2itemdisplaynametable.txt",
       "501#Red_Potion#extra#\n"
       "502##\n"
       "abc#Nothing#\n"
       "  503#Lead_Trimmed#\n"
       "504 #Spaced#\n"
       "505#Apple#\n"},
      {"data/num2itemdisplaynametable.txt", "505#Fruit#\n"},
  });
  const auto table = ItemNameTable::load(planted.archive());
  EXPECT_EQ(table.get_name_or_id(501), "Red Potion");
  EXPECT_EQ(table.get_name_or_id(502), "Item #502");
  EXPECT_EQ(table.get_name_or_id(503), "Lead Trimmed");
  EXPECT_EQ(table.get_name_or_id(504), "Item #504");
  // Only identified: the unidentified lookup falls back to it.
  EXPECT_EQ(table.get_name_or_id_for(501, false), "Red Potion");
  EXPECT_EQ(table.get_name_or_id_for(505, false), "Fruit");
  EXPECT_EQ(table.get_name_or_id_for(505, true), "Apple");
  EXPECT_EQ(table.get_name_or_id_for(9999, false), "Item #9999");
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded item name tables from GRF: 3 identified, 1 unidentified"));
  EXPECT_TRUE(table_log(log, spdlog::level::warn).empty());
}

TEST(ItemNameTable, WarnsWithoutTheUnidentifiedNames) {
  LogCapture log;
  const auto table = ItemNameTable::load(PlantedArchive::of_texts({}).archive());
  EXPECT_EQ(table.get_name_or_id(501), "Item #501");
  EXPECT_THAT(table_log(log, spdlog::level::warn),
              ElementsAre("data/num2itemdisplaynametable.txt is missing: unidentified items will "
                          "show their real name"));
}

TEST(ItemResourceTable, ResolvesNamesAndPaths) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/idnum2itemresnametable.txt", "501#빨간포션#\n502#Red_Herb#\n"},
  });
  const auto table = ItemResourceTable::load(planted.archive());
  EXPECT_EQ(table.get_resource_name(502), "Red_Herb");
  // No unidentified names: unidentified items use their identified ones.
  EXPECT_EQ(table.get_resource_name_for(502, false), "Red_Herb");
  EXPECT_EQ(table.get_resource_name(503), std::nullopt);
  EXPECT_EQ(table.item_icon_path(501), "data/texture/유저인터페이스/item/빨간포션.bmp");
  EXPECT_EQ(table.item_sprite_path(501, false), "data/sprite/아이템/빨간포션");
  EXPECT_EQ(table.item_icon_path(503), std::nullopt);
  EXPECT_EQ(table.item_sprite_path(503, true), std::nullopt);
  EXPECT_THAT(table_log(log, spdlog::level::warn),
              ElementsAre("data/num2itemresnametable.txt is missing: unidentified items will show "
                          "their real icon"));
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded item resource tables from GRF: 2 identified, 0 unidentified"));
}

TEST(ItemDescriptionTable, KeepsLinesAsStored) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/idnum2itemdesctable.txt",
       "501#\nA text line\n\n   second line  \n#\n502#\nOther\n#\n"},
      {"data/num2itemdesctable.txt", "502#\nUnknown item\n#\n"},
  });
  const auto table = ItemDescriptionTable::load(planted.archive());
  ASSERT_NE(table.get(501, true), nullptr);
  EXPECT_THAT(*table.get(501, true), ElementsAre("A text line", "   second line  "));
  EXPECT_THAT(*table.get(501, false), ElementsAre("A text line", "   second line  "));
  EXPECT_THAT(*table.get(502, false), ElementsAre("Unknown item"));
  EXPECT_THAT(*table.get(502, true), ElementsAre("Other"));
  EXPECT_EQ(table.get(503, true), nullptr);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded item description tables: 2 identified, 1 unidentified"));
  EXPECT_TRUE(table_log(log, spdlog::level::warn).empty());
}

TEST(ItemSlotCountTable, KeepsCountsThatFitAByte) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/itemslotcounttable.txt", "1101#4#\n1102#256#\n1103#-1#\n1104#x#\n1105#+2#\n"},
  });
  const auto table = ItemSlotCountTable::load(planted.archive());
  EXPECT_EQ(table.get_slot_count(1101), 4);
  EXPECT_EQ(table.get_slot_count(1102), 0);
  EXPECT_EQ(table.get_slot_count(1103), 0);
  EXPECT_EQ(table.get_slot_count(1104), 0);
  EXPECT_EQ(table.get_slot_count(1105), 2);
  EXPECT_EQ(table.get_slot_count(1106), 0);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded item slot count table: 2 entries"));

  LogCapture missing_log;
  EXPECT_TRUE(ItemSlotCountTable::load(PlantedArchive::of_texts({}).archive()).counts.empty());
  EXPECT_THAT(table_log(missing_log, spdlog::level::warn),
              ElementsAre("No item slot count table found in GRF"));
  EXPECT_TRUE(table_log(missing_log, spdlog::level::info).empty());
}

TEST(CardNameTable, NamesAndPlacement) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/cardprefixnametable.txt", "4001#Lucky#\n4002#of_Fire#\n"},
      {"data/cardpostfixnametable.txt", "4002#\n4003\n"},
  });
  const auto table = CardNameTable::load(planted.archive());
  EXPECT_EQ(table.get_card_name(4001), "Lucky");
  EXPECT_EQ(table.get_card_name(4002), "of Fire");
  EXPECT_EQ(table.get_card_name(4004), std::nullopt);
  EXPECT_FALSE(table.is_postfix(4001));
  EXPECT_TRUE(table.is_postfix(4002));
  EXPECT_TRUE(table.is_postfix(4003));
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded card name table: 2 prefixes, 2 postfixes"));

  // Either file missing leaves its half empty.
  const auto half = PlantedArchive::of_texts({{"data/cardpostfixnametable.txt", "4002#\n"}});
  const auto postfix_only = CardNameTable::load(half.archive());
  EXPECT_TRUE(postfix_only.names.empty());
  EXPECT_TRUE(postfix_only.is_postfix(4002));
}

// Runs a block in another working directory and comes back.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(CardIllustrationTable, ArchiveThenWorkingDirectoryThenNothing) {
  const auto planted = PlantedArchive::of_texts({
      {"data/num2cardillustnametable.txt", "4001#poring_card#\n"},
  });
  test_support::TempDir loose;
  loose.write("data/num2cardillustnametable.txt", testing::bytes_of("4001#loose_card#\n4002#x#\n"));
  const auto empty = PlantedArchive::of_texts({});

  LogCapture log;
  InDirectory in(loose.path());
  const auto from_archive = CardIllustrationTable::load(planted.archive());
  EXPECT_EQ(from_archive.illustration_path(4001),
            "data/texture/유저인터페이스/cardbmp/poring_card.bmp");
  EXPECT_EQ(from_archive.illustration_path(4002), std::nullopt);

  const auto from_file = CardIllustrationTable::load(empty.archive());
  EXPECT_EQ(from_file.illustration_path(4001),
            "data/texture/유저인터페이스/cardbmp/loose_card.bmp");
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded card illustration table: 1 entries",
                          "Loaded card illustration table: 2 entries"));

  InDirectory nowhere(empty.archive().path().parent_path());
  EXPECT_TRUE(CardIllustrationTable::load(empty.archive()).names.empty());
  EXPECT_THAT(table_log(log, spdlog::level::warn),
              ElementsAre("Card illustration table not found in GRF or filesystem: "
                          "data/num2cardillustnametable.txt"));
}

}  // namespace
}  // namespace kelvanor::game::data_table::item_tables_test
