#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data_table/load_once.hpp"
#include "planted_archive.hpp"

namespace kelvanor::game::data_table::map_tables_test {
namespace {

using models::enums::EffectId;
using test_support::LogCapture;
using testing::Bytes;
using testing::bytes_of;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PlantedArchive;
using testing::table_log;
using ::testing::UnorderedElementsAre;

TEST(MapKey, TrimsLowersAndDropsOneSuffix) {
  EXPECT_EQ(map_key("Vudirivi.gat"), "vudirivi");
  EXPECT_EQ(map_key("  vudirivi.RSW \t"), "vudirivi");
  EXPECT_EQ(map_key("VUDIRIVI"), "vudirivi");
  EXPECT_EQ(map_key("a.gat.gat"), "a.gat");
  EXPECT_EQ(map_key("a.gnd"), "a.gnd");
  EXPECT_EQ(map_key(".gat"), "");
  EXPECT_EQ(map_key("  Vudirivi.GAT "), "vudirivi");
  EXPECT_EQ(map_key("vudirivi.gat.rsw"), "vudirivi.gat");
  EXPECT_EQ(map_key(".rsw"), "");
}

TEST(MapNameTable, ReadsDisplayNamesByMapKey) {
  LogCapture log;
  // "_고글" in EUC-KR: the table is not valid UTF-8, so it is decoded as such.
  Bytes text = bytes_of("vudirivi.rsw#Vudirivi Town#\n// a#b#\n#nameless#\nempty#  #\nkorea#");
  text.insert(text.end(), {'_', 0xB0, 0xED, 0xB1, 0xDB});
  text.push_back('#');
  const auto planted = PlantedArchive({{"data/mapnametable.txt", text}});
  const auto table = MapNameTable::load(planted.archive());
  EXPECT_EQ(table.display_name("VUDIRIVI.GAT"), "Vudirivi Town");
  EXPECT_EQ(table.display_name(" vudirivi "), "Vudirivi Town");
  EXPECT_EQ(table.display_name("korea"), "_고글");
  EXPECT_EQ(table.display_name("empty"), std::nullopt);
  EXPECT_EQ(table.names.size(), 2u);
  EXPECT_THAT(table_log(log, spdlog::level::info), ElementsAre("Loaded map name table: 2 entries"));
}

TEST(MapPositionTable, NeedsAKindANameAndFourNumbers) {
  const auto table =
      MapPositionTable::parse(bytes_of("0#vudirivi#10#20#30#40#\n"
                                       "1#three#1#2#3#\n"
                                       "1#five#1#2#3#4#5#\n"
                                       "x#letters#1#2#3#4#\n"
                                       "2# spaced #1#x#2#3#+4#\n"
                                       "3##1#2#3#4#\n"
                                       "256#big#1#2#3#4#\n"
                                       "4#Vudirivi.gat#1#1#2#2\n"
                                       "5#bad\xFF#1#2#3#4\n"));
  EXPECT_EQ(table.rect("vudirivi"), (WorldMapRect{1, 1, 2, 2, 4}));
  EXPECT_EQ(table.rect("spaced"), (WorldMapRect{1, 2, 3, 4, 2}));
  EXPECT_EQ(table.rect("bad\xEF\xBF\xBD"), (WorldMapRect{1, 2, 3, 4, 5}));
  EXPECT_EQ(table.rect("three"), std::nullopt);
  EXPECT_EQ(table.rect("five"), std::nullopt);
  EXPECT_EQ(table.rect("letters"), std::nullopt);
  EXPECT_EQ(table.rect("big"), std::nullopt);
  EXPECT_EQ(table.rects.size(), 3u);
}

TEST(MapPositionTable, AtPixelPicksTheSmallestArea) {
  const auto table =
      MapPositionTable::parse(bytes_of("0#field#0#0#100#100#\n"
                                       "1#town#40#40#60#60#\n"
                                       "0#inverted#80#80#70#200#\n"));
  const auto town = table.at_pixel(50, 50);
  ASSERT_TRUE(town);
  EXPECT_EQ(town->first, "town");
  EXPECT_EQ(table.at_pixel(10, 10)->first, "field");
  EXPECT_EQ(table.at_pixel(100, 100)->first, "field");
  EXPECT_EQ(table.at_pixel(101, 50), std::nullopt);
  // A rectangle whose maximum lies below its minimum holds no point.
  EXPECT_EQ(table.at_pixel(75, 150), std::nullopt);

  LogCapture log;
  const auto planted = PlantedArchive::of_texts({{"data/mappostable.txt", "0#a#1#2#3#4#\n"}});
  EXPECT_EQ(MapPositionTable::load(planted.archive()).rects.size(), 1u);
  EXPECT_TRUE(MapPositionTable::load(PlantedArchive::of_texts({}).archive()).rects.empty());
  EXPECT_THAT(
      table_log(log, spdlog::level::info),
      ElementsAre("Loaded map position table: 1 entries", "Loaded map position table: 0 entries"));
}

TEST(MapCloudTable, StemsCloudsAndColours) {
  using map_cloud_table::map_background_color;
  using map_cloud_table::map_cloud_effect;
  using map_cloud_table::map_stem;
  EXPECT_EQ(map_stem("data\\yuno.RSW"), "yuno");
  EXPECT_EQ(map_stem("a/b\\c/Yuno.rsw"), "Yuno");
  EXPECT_EQ(map_stem(std::string("yuno.rsw\0\0", 10)), "yuno");
  EXPECT_EQ(map_stem("yuno.gat"), "yuno.gat");
  EXPECT_EQ(map_stem(" yuno "), " yuno ");
  EXPECT_EQ(map_stem(".rsw"), "");
  EXPECT_EQ(map_stem("rsw"), "rsw");

  const auto yuno = map_background_color("data\\yuno.RSW");
  ASSERT_TRUE(yuno);
  EXPECT_EQ(*yuno, (std::array<float, 3>{153 / 255.0f, 204 / 255.0f, 1.0f}));
  EXPECT_EQ(map_background_color("yuno.gat"), std::nullopt);
  EXPECT_EQ(map_background_color("GONRYUN"),
            (std::array<float, 3>{102 / 255.0f, 153 / 255.0f, 204 / 255.0f}));
  EXPECT_EQ(map_background_color("5@tower.rsw"),
            (std::array<float, 3>{51 / 255.0f, 0.0f, 51 / 255.0f}));
  EXPECT_EQ(map_background_color("prontera"), std::nullopt);

  struct Case {
    const char* map;
    std::uint64_t effect;
  };
  const Case clouds[] = {{"gef_fild07", 229},  {"MJOLNIR_01.rsw", 229}, {"yuno", 230},
                         {"bat_b02", 230},     {"que_qaru05", 233},     {"einbroch", 515},
                         {"airplane_01", 516}, {"moc_fild22b", 592},    {"6@tower", 697},
                         {"5@tower", 698}};
  for (const auto& c : clouds) {
    const auto effect = map_cloud_effect(c.map);
    ASSERT_TRUE(effect) << c.map;
    EXPECT_EQ(effect->value(), c.effect) << c.map;
  }
  EXPECT_EQ(map_cloud_effect("yuno.gat"), std::nullopt);
  EXPECT_EQ(map_cloud_effect("prontera"), std::nullopt);
}

TEST(IndoorTable, ParsesLowerCaseFileNames) {
  const auto set =
      parse_indoor_table(bytes_of("Prt_In.rsw#\n"
                                  "  // comment\n"
                                  "\n"
                                  "#\n"
                                  "gef_tower.rsw ## \r\n"
                                  "\xFFodd.rsw\n"
                                  "KOREA\xC3\x89.rsw\n"));
  EXPECT_THAT(set, UnorderedElementsAre("prt_in.rsw", "gef_tower.rsw", "\xEF\xBF\xBDodd.rsw",
                                        "korea\xC3\x89.rsw"));
}

TEST(ProcessWideTables, LoadOnceKeepsTheFirstOutcome) {
  LogCapture log;
  const auto without = PlantedArchive::of_texts({});
  const auto with = PlantedArchive::of_texts({
      {"data/fogparametertable.txt", "prontera.rsw#10#200#0xFF808080#0.5#\n"},
      {"data/indoorrswtable.txt", "prt_in.rsw#\n"},
  });
  detail::LoadOnce<std::optional<formats::FogTable>> fog;
  EXPECT_FALSE(fog.get([&] { return detail::load_fog_table(without.archive()); }));
  // No retry, even with an archive that has the table.
  EXPECT_FALSE(fog.get([&] { return detail::load_fog_table(with.archive()); }));

  detail::LoadOnce<IndoorSet> indoor;
  EXPECT_TRUE(indoor.get([&] { return detail::load_indoor_table(without.archive()); }).empty());
  EXPECT_TRUE(indoor.get([&] { return detail::load_indoor_table(with.archive()); }).empty());

  const auto infos = table_log(log, spdlog::level::info);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_THAT(infos[0], HasSubstr("No fog table in GRF: "));
  EXPECT_THAT(infos[1], HasSubstr("No indoor rsw table in GRF: "));

  LogCapture loaded_log;
  const auto loaded = detail::load_fog_table(with.archive());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->size(), 1u);
  EXPECT_THAT(detail::load_indoor_table(with.archive()), UnorderedElementsAre("prt_in.rsw"));
  EXPECT_THAT(table_log(loaded_log, spdlog::level::info),
              ElementsAre("Loaded fog table (1 entries)", "Loaded indoor rsw table (1 entries)"));

  LogCapture bad_log;
  const auto bad = PlantedArchive({{"data/fogparametertable.txt", {'a', 0xFF, '#'}}});
  EXPECT_FALSE(detail::load_fog_table(bad.archive()));
  const auto warnings = table_log(bad_log, spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Failed to parse fog table: "));
}

// The process-wide fog table, asked for by two threads at once: one load,
// one table, both callers see it.
TEST(ProcessWideTables, FogTableFromTwoThreadsAtOnce) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/fogparametertable.txt", "prontera.rsw#10#200#0xFF808080#0.5#\n"},
  });
  std::atomic<bool> go{false};
  const formats::FogTable* seen[2] = {nullptr, nullptr};
  std::thread a([&] {
    while (!go) std::this_thread::yield();
    seen[0] = fog_table(planted.archive());
  });
  std::thread b([&] {
    while (!go) std::this_thread::yield();
    seen[1] = fog_table(planted.archive());
  });
  go = true;
  a.join();
  b.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_TRUE(seen[0]->get("prontera.rsw"));
  EXPECT_THAT(table_log(log, spdlog::level::info), ElementsAre("Loaded fog table (1 entries)"));
  // Later calls keep the first outcome and ignore their argument.
  EXPECT_EQ(fog_table(PlantedArchive::of_texts({}).archive()), seen[0]);
}

}  // namespace
}  // namespace kelvanor::game::data_table::map_tables_test
