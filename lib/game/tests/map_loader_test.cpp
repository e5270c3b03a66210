#include <kelvanor/formats/grf.hpp>
#include <kelvanor/game/map_loader.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/map_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "planted_archive.hpp"

namespace kelvanor::game::map_loader::map_loader_test {
namespace {

using testing::Bytes;
using testing::bytes_of;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PlantedArchive;
namespace map_files = test_support::map_files;

// A ground of 3 × 2 cubes, two textures, one surface and two lightmaps.
Bytes ground_bytes() {
  map_files::GndLayout g;
  g.width = 3;
  g.height = 2;
  g.zoom = 10;
  g.textures = {"a.bmp", "b.bmp"};
  g.lightmap_count = 2;
  g.lightmap_bytes.assign(2 * 256, 0);
  g.surfaces.resize(1);
  g.cells.resize(6);
  for (auto& cell : g.cells) cell.top = 0;
  return map_files::write_gnd(g);
}

Bytes world_bytes() {
  auto l = map_files::full_rsw_layout();
  l.objects.push_back(map_files::RswEffectLayout{"fx", {1, 2, 3}, 47, 1, {}});
  return map_files::write_rsw(l).bytes;
}

// The walkability grid of the ground above: 6 × 4 cells.
Bytes altitude_bytes() {
  auto w = map_files::write_gat_header(6, 4);
  for (int i = 0; i < 24; ++i) map_files::write_gat_cell(w, {{0, 0, 0, 0}, 0});
  return w.take();
}

std::vector<std::pair<std::string, Bytes>> map_files_named(const std::string& stem,
                                                           bool with_gat = true) {
  std::vector<std::pair<std::string, Bytes>> files{
      {"data/" + stem + ".rsw", world_bytes()},
      {"data/" + stem + ".gnd", ground_bytes()},
  };
  if (with_gat) files.emplace_back("data/" + stem + ".gat", altitude_bytes());
  return files;
}

formats::FogTable fog_of(std::string_view text) {
  auto table = formats::FogTable::parse(bytes_of(text));
  EXPECT_TRUE(table);
  return std::move(*table);
}

struct Loaded {
  tl::expected<MapData, MapLoadError> data;
  std::string out;
  std::vector<test_support::LoggedLine> lines;
};

Loaded load(const formats::GrfArchive& archive, std::string_view name,
            const formats::FogTable* fog = nullptr, const data_table::IndoorSet& indoor = {}) {
  test_support::LogCapture log;
  ::testing::internal::CaptureStdout();
  Loaded loaded;
  common::ReportedOnce<std::string> reported;
  loaded.data = load_map_data(archive, name, fog, indoor, reported);
  loaded.out = ::testing::internal::GetCapturedStdout();
  for (auto& line : log.lines()) {
    if (line.target == "kelvanor_game::map_loader") loaded.lines.push_back(std::move(line));
  }
  return loaded;
}

TEST(LoadMapData, ReadsTheThreeFilesAndDerivesTheRest) {
  const PlantedArchive planted(map_files_named("prontera"));
  const auto fog = fog_of("Prontera.rsw#10#200#0xFF808080#0.5#\n");
  const auto loaded = load(planted.archive(), "prontera", &fog);

  ASSERT_TRUE(loaded.data);
  const auto& map = *loaded.data;
  EXPECT_EQ(loaded.out, "Map: prontera (3x2, 2 textures, 1 surfaces, 2 lightmaps)\n");
  EXPECT_EQ(map.rsw.objects.size(), 1u);
  EXPECT_EQ(map.gnd.width, 3);
  ASSERT_TRUE(map.gat);
  EXPECT_EQ(map.gat->width, 6);
  EXPECT_EQ(map.coordinates, (formats::MapCoordinates{10.0f, 6, 4, 3, 2}));
  ASSERT_TRUE(map.lightmap);
  EXPECT_EQ(map.lightmap->texel_width(), 22u);
  ASSERT_TRUE(map.fog);
  EXPECT_EQ(map.fog->far, 200.0f);
  EXPECT_FALSE(map.indoor);
  ASSERT_EQ(loaded.lines.size(), 1u);
  EXPECT_EQ(loaded.lines[0].level, spdlog::level::info);
  EXPECT_EQ(loaded.lines[0].text, "Map prontera.rsw indoor=false");
}

// The files are read under the whole name; the indoor set is asked for the
// lower-cased last component.
TEST(LoadMapData, IndoorByTheLastComponentOfTheName) {
  const data_table::IndoorSet indoor{"prt_in.rsw"};
  struct Case {
    std::string name;
    std::string stored_as;
    bool indoor;
  };
  for (const auto& c : std::vector<Case>{
           {"Folder\\Prt_In", "folder/prt_in", true},
           {"dir/sub/PRT_IN", "dir/sub/prt_in", true},
           {"prt_in2", "prt_in2", false},
       }) {
    const PlantedArchive planted(map_files_named(c.stored_as));
    const auto loaded = load(planted.archive(), c.name, nullptr, indoor);
    ASSERT_TRUE(loaded.data) << c.name;
    EXPECT_EQ(loaded.data->indoor, c.indoor) << c.name;
    EXPECT_FALSE(loaded.data->fog) << c.name;
    EXPECT_THAT(loaded.out, HasSubstr("Map: " + c.name + " (")) << c.name;
    ASSERT_EQ(loaded.lines.size(), 1u);
    EXPECT_EQ(loaded.lines[0].text,
              fmt::format("Map {}.rsw indoor={}", c.indoor ? "prt_in" : "prt_in2", c.indoor));
  }
}

TEST(LoadMapData, WithoutAltitudeGridTheMapLoadsWithoutItsDerivedParts) {
  auto files = map_files_named("field", false);
  const PlantedArchive missing(files);
  files.emplace_back("data/field.gat", bytes_of("GRAT damaged"));
  const PlantedArchive damaged(files);
  for (const auto* planted : {&missing, &damaged}) {
    const auto loaded = load(planted->archive(), "field");
    ASSERT_TRUE(loaded.data);
    EXPECT_FALSE(loaded.data->gat);
    EXPECT_FALSE(loaded.data->coordinates);
    EXPECT_FALSE(loaded.data->lightmap);
    EXPECT_EQ(loaded.out, "Map: field (3x2, 2 textures, 1 surfaces, 2 lightmaps)\n");
    // No word about the grid: only the closing line.
    ASSERT_EQ(loaded.lines.size(), 1u);
    EXPECT_EQ(loaded.lines[0].text, "Map field.rsw indoor=false");
  }
}

TEST(LoadMapData, AnUnusableWorldOrGroundFileGivesNoMap) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> files;
    std::string error;
    MapLoadError::Kind kind;
  };
  const auto only = [](std::initializer_list<std::pair<std::string, Bytes>> files) {
    return std::vector<std::pair<std::string, Bytes>>(files);
  };
  const std::vector<Case> cases{
      {"no world file", only({{"data/m.gnd", ground_bytes()}}),
       "Failed to read RSW data/m.rsw: ", MapLoadError::Kind::Unreadable},
      {"damaged world file",
       only({{"data/m.rsw", bytes_of("GRSX")}, {"data/m.gnd", ground_bytes()}}),
       "Failed to parse RSW: invalid magic signature", MapLoadError::Kind::Damaged},
      {"no ground file", only({{"data/m.rsw", world_bytes()}}),
       "Failed to read GND data/m.gnd: ", MapLoadError::Kind::Unreadable},
      {"damaged ground file",
       only({{"data/m.rsw", world_bytes()}, {"data/m.gnd", bytes_of("GRGN")}}),
       "Failed to parse GND: unexpected end of file", MapLoadError::Kind::Damaged},
  };
  for (const auto& c : cases) {
    const PlantedArchive planted(c.files);
    const auto loaded = load(planted.archive(), "m");
    ASSERT_FALSE(loaded.data) << c.what;
    EXPECT_EQ(loaded.data.error().kind, c.kind) << c.what;
    EXPECT_EQ(loaded.out, "") << c.what;
    ASSERT_EQ(loaded.lines.size(), 1u) << c.what;
    EXPECT_EQ(loaded.lines[0].level, spdlog::level::err) << c.what;
    EXPECT_THAT(loaded.lines[0].text, HasSubstr(c.error)) << c.what;
    EXPECT_EQ(loaded.data.error().message(), loaded.lines[0].text) << c.what;
  }
}

// A server may send the player to the same unusable map again and again:
// with the set of names reported, each one's failure is logged the first
// time only, and every load still gives its error.
TEST(LoadMapData, EachMapThatFailsIsLoggedOnceWithTheReportedNames) {
  const PlantedArchive planted(
      {{"data/damaged.rsw", world_bytes()}, {"data/damaged.gnd", bytes_of("GRGN")}});
  common::ReportedOnce<std::string> reported;
  test_support::LogCapture log;
  for (int round = 0; round < 3; ++round) {
    for (const char* name : {"damaged", "missing"}) {
      const auto data = load_map_data(planted.archive(), name, nullptr, {}, reported);
      ASSERT_FALSE(data) << name;
      EXPECT_EQ(data.error().kind, std::string_view(name) == "damaged"
                                       ? MapLoadError::Kind::Damaged
                                       : MapLoadError::Kind::Unreadable);
    }
  }
  std::vector<std::string> errors;
  for (const auto& line : log.lines()) {
    if (line.level == spdlog::level::err) errors.push_back(line.text);
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("Failed to parse GND"));
  EXPECT_THAT(errors[1], HasSubstr("Failed to read RSW data/missing.rsw"));
}

// A map name from the server is an archive name: "../" cannot reach a file
// beside the loose-file folder.
TEST(LoadMapData, ParentFolderNamesStayInsideTheArchive) {
  test_support::TempDir dir;
  for (const auto& [name, bytes] : map_files_named("outside")) {
    dir.write(name.substr(5), bytes);             // beside the loose folder
    dir.write("loose/" + name.substr(5), bytes);  // inside it, as "data/outside"
  }
  const auto primary = dir.path() / "data.grf";
  {
    auto created = formats::GrfArchive::create(primary);
    ASSERT_TRUE(created);
    ASSERT_TRUE(created->save());
  }
  const auto archive = formats::GrfArchive::open_layered({primary}, dir.path() / "loose");
  ASSERT_TRUE(archive);

  EXPECT_TRUE(load(*archive, "outside").data);
  const auto escaped = load(*archive, "../outside");
  EXPECT_FALSE(escaped.data);
  ASSERT_EQ(escaped.lines.size(), 1u);
  EXPECT_THAT(escaped.lines[0].text, HasSubstr("Failed to read RSW data/../outside.rsw: "));
}

}  // namespace
}  // namespace kelvanor::game::map_loader::map_loader_test
