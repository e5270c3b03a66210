#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/lua_chunk_writer.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "planted_archive.hpp"

namespace kelvanor::game::data_table::message_tables_test {
namespace {

using test_support::LogCapture;
using test_support::LuaChunkWriter;
using test_support::LuaConstant;
using test_support::LuaVersion;
using testing::Bytes;
using testing::bytes_of;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using testing::PlantedArchive;
using testing::table_log;

TEST(MsgStringTable, SplitsAtHashesAndDropsLeadingLineBreaks) {
  const auto table = MsgStringTable::parse(bytes_of("First text#\r\nSecond  text #\n"));
  EXPECT_THAT(table.texts, ElementsAre("First text", "Second  text ", ""));
  EXPECT_EQ(table.get(0), "First text");
  EXPECT_EQ(table.get(1), "Second  text ");
  EXPECT_EQ(table.get(2), std::nullopt);
  EXPECT_EQ(table.get(3), std::nullopt);

  LogCapture log;
  const auto planted = PlantedArchive::of_texts({{"data/msgstringtable.txt", "a#b#"}});
  EXPECT_EQ(MsgStringTable::load(planted.archive()).texts.size(), 3u);
  EXPECT_TRUE(MsgStringTable::load(PlantedArchive::of_texts({}).archive()).texts.empty());
  EXPECT_THAT(
      table_log(log, spdlog::level::info),
      ElementsAre("Loaded msg string table: 3 entries", "Loaded msg string table: 0 entries"));
}

TEST(MsgStringTable, FormatsPlaceholders) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Hello %s", {}, "Hello %s"},
      {"Hello %s", {"Ana"}, "Hello Ana"},
      {"%s has %d zeny", {"Ana", "12"}, "Ana has 12 zeny"},
      {"%s and %s", {"one"}, "one and %s"},
      {"100%% sure", {"x"}, "100% sure"},
      {"%x%s", {"y"}, "%xy"},
      {"%%s", {"y"}, "%s"},
      {"%%%s", {"y"}, "%y"},
      {"ends with %", {}, "ends with %"},
      {"%", {"y"}, "%"},
      {"unused", {"a", "b"}, "unused"},
  };
  MsgStringTable table;
  for (const auto& c : cases) table.texts.push_back(c.text);
  table.texts.emplace_back();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(table.format(static_cast<std::uint16_t>(i), cases[i].arguments), cases[i].expected)
        << cases[i].text;
  }
  EXPECT_EQ(table.format(static_cast<std::uint16_t>(cases.size()), {}), std::nullopt);
  EXPECT_EQ(table.format(60000, {}), std::nullopt);
}

TEST(QuestDisplayTable, GroupsOfSixAndTheirFallbacks) {
  LogCapture log;
  const auto planted = PlantedArchive::of_texts({
      {"data/questid2display.txt",
       "// a comment line\n"
       "1000#First Quest#SG_FEEL#Que_Pic#Go there.#A long\ntext.#\n"
       "#No id#icon#image#summary#description#\n"
       "1001##ICON_X#  #sum#desc#\n"
       "1002#Cut#short#"},
  });
  const auto table = QuestDisplayTable::load(planted.archive());
  ASSERT_NE(table.get(1000), nullptr);
  EXPECT_EQ(table.title(1000), "First Quest");
  EXPECT_EQ(table.summary(1000), "Go there.");
  EXPECT_EQ(table.description(1000), "A long\ntext.");
  EXPECT_EQ(table.icon_texture(1000), "data/texture/유저인터페이스/item/sg_feel.bmp");
  EXPECT_EQ(table.image_texture(1000), "data/texture/유저인터페이스/item/que_pic.bmp");
  // An empty title; an icon beginning "ico" in any case; an empty picture.
  EXPECT_EQ(table.title(1001), "Unknown Quest");
  EXPECT_EQ(table.icon_texture(1001), "data/texture/유저인터페이스/item/sg_feel.bmp");
  EXPECT_EQ(table.image_texture(1001), "data/texture/유저인터페이스/item/que_noimage.bmp");
  EXPECT_EQ(table.summary(1001), "sum");
  // An incomplete last group is dropped; an absent quest has the fallbacks.
  EXPECT_EQ(table.get(1002), nullptr);
  EXPECT_EQ(table.title(1002), "Unknown Quest");
  EXPECT_EQ(table.summary(1002), "");
  EXPECT_EQ(table.description(1002), "");
  EXPECT_EQ(table.icon_texture(1002), "data/texture/유저인터페이스/item/sg_feel.bmp");
  EXPECT_EQ(table.image_texture(1002), "data/texture/유저인터페이스/item/que_noimage.bmp");
  EXPECT_EQ(table.quests.size(), 2u);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded quest display table: 2 quests"));
}

constexpr std::string_view kIdScript =
    "ACCESSORY_IDs = {\n"
    "  ACCESSORY_GOGGLE = 977,\n"
    "  ACCESSORY_HAT = 978,\n"
    "  ACCESSORY_CAP = 981,\n"
    "}\n";
constexpr std::string_view kNameScript =
    "AccNameTable = {\n"
    "  [ACCESSORY_IDs.ACCESSORY_GOGGLE] = \"_goggle\",\n"
    "  [ACCESSORY_IDs.ACCESSORY_HAT] = \"_hat\",\n"
    "  [ACCESSORY_IDs.ACCESSORY_CAP] = \"_cap\",\n"
    "}\n";

TEST(AccessoryTable, BuiltInListWhenTheScriptsAreMissing) {
  LogCapture log;
  const auto table = AccessoryTable::load_from_grf(PlantedArchive::of_texts({}).archive());
  EXPECT_EQ(table.names.size(), 10u);
  EXPECT_EQ(table.names.at(1), "_고글");
  EXPECT_EQ(table.names.at(1074), "");
  EXPECT_EQ(table.names.at(1229), "_블루브레인햇");
  EXPECT_EQ(table.next_id(1229), 0);
  EXPECT_EQ(table.prev_id(0), 1229);
  EXPECT_EQ(table.next_id(0), 1);
  EXPECT_EQ(table.prev_id(1), 0);
  EXPECT_EQ(table.next_id(12), 1074);
  EXPECT_EQ(table.prev_id(1074), 12);
  const auto entries = table.sorted_entries();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), (std::pair<std::uint16_t, std::string>{1, "_고글"}));
  EXPECT_EQ(entries.back().first, 1229);
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("No lua files in GRF, using built-in accessory table (10 entries)"));

  AccessoryTable empty;
  EXPECT_EQ(empty.next_id(0), 0);
  EXPECT_EQ(empty.prev_id(0), 0);
}

TEST(AccessoryTable, PlainScriptsFromTheFirstPlaceThatReads) {
  LogCapture log;
  // The id script only in the third place (plain text despite its name),
  // the name script in the second.
  const auto planted = PlantedArchive::of_texts({
      {"data/lua files/datainfo/accessoryid.lub", std::string(kIdScript)},
      {"data/lua files/datainfo/accname.lua", std::string(kNameScript)},
  });
  const auto table = AccessoryTable::load_from_grf(planted.archive());
  EXPECT_THAT(table.sorted_entries(),
              ElementsAre(Pair(977, "_goggle"), Pair(978, "_hat"), Pair(981, "_cap")));
  EXPECT_EQ(table.next_id(978), 981);
  EXPECT_EQ(table.prev_id(981), 978);
  EXPECT_EQ(table.next_id(981), 0);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded accessory table from lua: 3 entries"));

  // The first place wins over the others.
  const auto both = PlantedArchive::of_texts({
      {"data/luafiles514/lua files/datainfo/accessoryid.lub", std::string(kIdScript)},
      {"data/lua files/datainfo/accessoryid.lua", "ACCESSORY_OTHER = 5,\n"},
      {"data/luafiles514/lua files/datainfo/accname.lub", std::string(kNameScript)},
  });
  EXPECT_EQ(AccessoryTable::load_from_grf(both.archive()).names.size(), 3u);

  // Scripts that name nothing fall back to the built-in list.
  const auto useless = PlantedArchive::of_texts({
      {"data/lua files/datainfo/accessoryid.lua", "-- nothing\n"},
      {"data/lua files/datainfo/accname.lua", "-- nothing\n"},
  });
  EXPECT_EQ(AccessoryTable::load_from_grf(useless.archive()).names.size(), 10u);
}

// A compiled chunk that sets the global `name` to a table of the pairs.
Bytes table_chunk(const std::string& name,
                  const std::vector<std::pair<LuaConstant, LuaConstant>>& entries) {
  return LuaChunkWriter::chunk(LuaVersion::V51,
                               LuaChunkWriter::global_table(LuaVersion::V51, name, entries));
}

TEST(AccessoryTable, CompiledScriptsRunInTheRestrictedEvaluator) {
  LogCapture log;
  const Bytes ids = table_chunk(
      "ACCESSORY_IDs", {{LuaConstant::string("ACCESSORY_GOGGLE"), LuaConstant::number(1)}});
  // "_고글" in EUC-KR, as the game's compiled scripts hold it.
  const std::string goggle = {'_', '\xB0', '\xED', '\xB1', '\xDB'};
  const Bytes names =
      table_chunk("AccNameTable", {{LuaConstant::number(1), LuaConstant::string(goggle)},
                                   {LuaConstant::number(7), LuaConstant::string("_x")}});
  const auto planted = PlantedArchive({
      {"data/luafiles514/lua files/datainfo/accessoryid.lub", ids},
      {"data/luafiles514/lua files/datainfo/accname.lub", names},
  });
  const auto table = AccessoryTable::load_from_grf(planted.archive());
  EXPECT_THAT(table.sorted_entries(), ElementsAre(Pair(1, "_고글"), Pair(7, "_x")));
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded accessory table from lua: 2 entries"));

  // A damaged compiled script: a warning, then the built-in list.
  LogCapture damaged_log;
  Bytes cut(names.begin(), names.begin() + 20);
  const auto damaged = PlantedArchive({
      {"data/luafiles514/lua files/datainfo/accessoryid.lub", ids},
      {"data/lua files/datainfo/accname.lua", cut},
  });
  EXPECT_EQ(AccessoryTable::load_from_grf(damaged.archive()).names.size(), 10u);
  EXPECT_THAT(table_log(damaged_log, spdlog::level::warn),
              ElementsAre("Compiled accessory lua unreadable: unexpected end of chunk"));
  EXPECT_THAT(table_log(damaged_log, spdlog::level::info),
              ElementsAre("No lua files in GRF, using built-in accessory table (10 entries)"));
}

TEST(NameTable, BuiltInClassNames) {
  const auto table = NameTable::load();
  EXPECT_EQ(table.names.size(), 77u);
  EXPECT_EQ(table.get_name(0), "Novice");
  EXPECT_EQ(table.get_name(22), std::nullopt);
  EXPECT_EQ(table.get_name(4047), "Taekwon Master");
  EXPECT_EQ(table.get_name(4048), "Taekwon Master");
  EXPECT_EQ(table.get_name(3990), "WATERMELON");
  EXPECT_EQ(table.get_name(3998), "WATERMELON");
  EXPECT_EQ(table.get_name(6017), "여\\활용병");
  EXPECT_EQ(table.get_name(10253), "clear_npc");
  EXPECT_EQ(table.get_name(10254), std::nullopt);
}

constexpr std::string_view kLuaFiles514 = "data/luafiles514/lua files/datainfo/";
constexpr std::string_view kLuaFiles = "data/lua files/datainfo/";

std::string at(std::string_view folder, std::string_view file) {
  return std::string(folder) + std::string(file);
}

// An identity chunk: the global `table` of constant -> class id.
Bytes identity_chunk(const std::string& table,
                     const std::vector<std::pair<std::string, double>>& constants) {
  std::vector<std::pair<LuaConstant, LuaConstant>> entries;
  for (const auto& [name, id] : constants) {
    entries.emplace_back(LuaConstant::string(name), LuaConstant::number(id));
  }
  return table_chunk(table, entries);
}

// The job-name chunk: JobNameTable keyed by the constants of the global
// `identities`.
Bytes job_name_chunk(const std::string& identities,
                     const std::vector<std::pair<std::string, std::string>>& names) {
  std::vector<std::pair<std::string, LuaConstant>> entries;
  for (const auto& [constant, name] : names)
    entries.emplace_back(constant, LuaConstant::string(name));
  return LuaChunkWriter::chunk(
      LuaVersion::V51,
      LuaChunkWriter::global_table_keyed_by(LuaVersion::V51, "JobNameTable", identities, entries));
}

TEST(NameTable, ClassesTheBuiltInListLacksComeFromTheArchivesCompiledTables) {
  LogCapture log;
  const auto planted = PlantedArchive({
      {at(kLuaFiles514, "jobidentity.lub"),
       identity_chunk("JobIds", {{"JT_NOVICE", 0}, {"JT_STAR_GLADIATOR", 4047.0}})},
      // The second place, the first holding nothing.
      {at(kLuaFiles, "npcidentity.lub"), identity_chunk("NpcIds", {{"JT_SCORPION_KING", 1001},
                                                                   {"JT_STONE_GOLEM", 1500},
                                                                   {"JT_CRAB_QUEEN", 1501},
                                                                   {"JT_4_M_BAKER", 10300},
                                                                   {"JT_", 1502}})},
      {at(kLuaFiles514, "jobname.lub"),
       job_name_chunk("NpcIds", {{"JT_CRAB_QUEEN", "Crab_Queen_Big"}})},
      // The text forms are not read.
      {at(kLuaFiles, "npcidentity.lua"), bytes_of("NpcIds = { JT_SAND_MAN = 1600 }\n")},
  });
  const auto table = NameTable::load_from_grf(planted.archive());
  const std::pair<std::uint16_t, std::optional<std::string>> rows[] = {
      // A built-in row wins over the archive's.
      {0, "Novice"},
      {1001, "Scorpion"},
      {4047, "Taekwon Master"},
      // An identity names the sprite after its prefix; a job name beats it.
      {1500, "STONE_GOLEM"},
      {1501, "Crab_Queen_Big"},
      {10300, "4_M_BAKER"},
      {1502, std::nullopt},  // nothing after the prefix
      {1600, std::nullopt},
  };
  for (const auto& [id, name] : rows) EXPECT_EQ(table.get_name(id), name) << id;
  EXPECT_EQ(table.names.size(), 80u);
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded class names from lua: 3 entries beside the built-in list"));
  EXPECT_TRUE(table_log(log, spdlog::level::warn).empty());
}

TEST(NameTable, MissingTablesLeaveTheBuiltInListAndUnreadableOnesWarn) {
  // No compiled table: the built-in list, and nothing logged.
  LogCapture quiet;
  const auto none = PlantedArchive::of_texts({
      {at(kLuaFiles, "jobidentity.lua"), "JobIds = { JT_STONE_GOLEM = 1500 }\n"},
  });
  const auto builtin = NameTable::load_from_grf(none.archive());
  EXPECT_EQ(builtin.names, NameTable::load().names);
  EXPECT_TRUE(table_log(quiet, spdlog::level::info).empty());
  EXPECT_TRUE(table_log(quiet, spdlog::level::warn).empty());

  // A damaged identity chunk warns once and the other tables still count;
  // the job names then run without it.
  LogCapture log;
  Bytes cut = identity_chunk("JobIds", {{"JT_STONE_GOLEM", 1500}});
  cut.resize(20);
  const auto damaged = PlantedArchive({
      {at(kLuaFiles514, "jobidentity.lub"), cut},
      {at(kLuaFiles514, "npcidentity.lub"), identity_chunk("NpcIds", {{"JT_CRAB_QUEEN", 1501}})},
      {at(kLuaFiles, "jobname.lub"), bytes_of("JobNameTable = {}\n")},
  });
  const auto table = NameTable::load_from_grf(damaged.archive());
  EXPECT_EQ(table.get_name(1500), std::nullopt);
  EXPECT_EQ(table.get_name(1501), "CRAB_QUEEN");
  EXPECT_THAT(table_log(log, spdlog::level::warn),
              ElementsAre("Compiled class name lua unreadable: " +
                              at(kLuaFiles514, "jobidentity.lub") + ": unexpected end of chunk",
                          "Compiled class name lua unreadable: " + at(kLuaFiles, "jobname.lub") +
                              ": not a compiled lua chunk"));
  EXPECT_THAT(table_log(log, spdlog::level::info),
              ElementsAre("Loaded class names from lua: 1 entries beside the built-in list"));
}

}  // namespace
}  // namespace kelvanor::game::data_table::message_tables_test
