#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "planted_archive.hpp"
#include "sprite_fixture.hpp"

namespace sprite_loader_test {
namespace {

namespace loader = kelvanor::game::sprite_loader;
namespace debug = kelvanor::profiling::debug;
using kelvanor::game::data_table::AccessoryTable;
using kelvanor::game::data_table::NameTable;
using kelvanor::game::testing::act_file;
using kelvanor::game::testing::Bytes;
using kelvanor::game::testing::flat_palette;
using kelvanor::game::testing::imf_file;
using kelvanor::game::testing::PlantedArchive;
using kelvanor::game::testing::spr_file;
using kelvanor::game::testing::spr_without_palette;
using kelvanor::test_support::LogCapture;
using Files = std::vector<std::pair<std::string, Bytes>>;

const std::string kHuman = "data/sprite/인간족/";

// Plants the SPR and ACT of `base`; the action count tells sprites apart.
void plant(Files& files, const std::string& base, std::uint16_t actions = 1,
           std::array<std::uint8_t, 3> colour = {10, 20, 30}) {
  files.emplace_back(base + ".spr", spr_file(colour[0], colour[1], colour[2]));
  files.emplace_back(base + ".act", act_file(actions));
}

std::size_t actions_of(const std::optional<loader::SpriteData>& sprite) {
  return sprite ? sprite->act.actions.size() : 0;
}

// The colour of the one picture of a sprite.
std::array<std::uint8_t, 3> colour_of(const loader::SpriteData& sprite) {
  const auto& pixels = sprite.images.at(0).pixels;
  return {pixels.at(0), pixels.at(1), pixels.at(2)};
}

std::vector<std::string> loader_lines(LogCapture& log, spdlog::level::level_enum level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == level && line.target == "kelvanor_game::sprite_loader") {
      out.push_back(line.text);
    }
  }
  return out;
}

// Turns the texture-load trace on for one scope.
struct TextureTrace {
  TextureTrace() { debug::init(debug::PacketTrace::None, false, false, true, false); }
  ~TextureTrace() { debug::init(debug::PacketTrace::None, false, false, false, false); }
};

TEST(SpriteLoader, FixedSprites) {
  loader::ReportedFiles reported;
  Files files;
  plant(files, "data/sprite/cursors", 1);
  plant(files, "data/sprite/shadow", 2);
  plant(files, "data/sprite/이팩트/emotion", 3);
  plant(files, "data/sprite/이팩트/rankfont", 4);
  plant(files, "data/sprite/이팩트/timefont", 5);
  plant(files, "data/sprite/이팩트/숫자", 6);
  plant(files, "data/sprite/이팩트/msg", 7);
  plant(files, "data/sprite/이팩트/status-stun", 8);
  plant(files, "data/sprite/이팩트/status-sleep", 9);
  plant(files, "data/sprite/이팩트/status-curse", 10);
  plant(files, "data/sprite/이팩트/얼음땡", 11);
  const PlantedArchive planted(files);
  const auto& a = planted.archive();
  EXPECT_EQ(actions_of(loader::load_cursor_sprite(a, reported)), 1u);
  EXPECT_EQ(actions_of(loader::load_shadow_sprite(a, reported)), 2u);
  EXPECT_EQ(actions_of(loader::load_emotion_sprite(a, reported)), 3u);
  EXPECT_EQ(actions_of(loader::load_rank_font_sprite(a, reported)), 4u);
  EXPECT_EQ(actions_of(loader::load_time_font_sprite(a, reported)), 5u);
  EXPECT_EQ(actions_of(loader::load_damage_number_sprite(a, reported)), 6u);
  EXPECT_EQ(actions_of(loader::load_damage_miss_msg_sprite(a, reported)), 7u);
  for (std::uint8_t kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(actions_of(loader::load_status_overlay_sprite(a, kind, reported)), 8u + kind);
  }
  EXPECT_FALSE(loader::load_status_overlay_sprite(a, 4, reported));
}

TEST(SpriteLoader, FailuresAndTheTraceLine) {
  loader::ReportedFiles reported;
  Files files;
  files.emplace_back("a.spr", spr_file());  // no ACT
  files.emplace_back("b.spr", Bytes{'X', 'P'});
  files.emplace_back("b.act", act_file());
  plant(files, "c");
  files.back().second = Bytes{'A', 'C', 0, 2, 1};  // ACT cut short
  files.emplace_back("d.spr", spr_without_palette());
  files.emplace_back("d.act", act_file());
  plant(files, "e", 3);
  const PlantedArchive planted(files);
  LogCapture log;
  for (const char* base : {"missing", "a", "b", "c", "d"}) {
    EXPECT_FALSE(
        loader::load_sprite_data_from_spr(planted.archive(), std::string(base) + ".spr", reported))
        << base;
  }
  const auto warnings = loader_lines(log, spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_TRUE(warnings[0].starts_with("Failed to read SPR missing.spr: ")) << warnings[0];
  EXPECT_TRUE(warnings[1].starts_with("Failed to read ACT a.act: ")) << warnings[1];
  EXPECT_EQ(warnings[2], "Failed to parse SPR b.spr: invalid magic signature");
  EXPECT_EQ(warnings[3], "Failed to parse ACT c.act: unexpected end of file");
  // Indexed pictures with no palette anywhere count as a broken SPR.
  EXPECT_EQ(warnings[4], "Failed to parse SPR d.spr: unsupported version 1.0");

  // The ACT path of an SPR path without the ".spr" ending is the path + ".act".
  EXPECT_FALSE(loader::load_sprite_data_from_spr(planted.archive(), "e", reported));
  EXPECT_EQ(actions_of(loader::load_sprite_data_from_spr(planted.archive(), "e.spr", reported)),
            3u);
  EXPECT_TRUE(loader_lines(log, spdlog::level::info).empty());
  {
    const TextureTrace trace;
    EXPECT_TRUE(loader::load_sprite_data(planted.archive(), "e.spr", "e.act", reported));
  }
  EXPECT_EQ(loader_lines(log, spdlog::level::info),
            std::vector<std::string>{"Loaded sprite: e.spr (1 indexed + 0 rgba, 3 actions)"});

  // Present only with its ACT, silently absent otherwise.
  const auto before = log.lines().size();
  EXPECT_FALSE(loader::load_if_present(planted.archive(), "a", reported));
  EXPECT_EQ(log.lines().size(), before);
  EXPECT_EQ(actions_of(loader::load_if_present(planted.archive(), "e", reported)), 3u);
}

// A caller's set keeps a failing file to one warning however many loads
// name it, through the loaders that build a whole set too; another set
// warns anew, and a load without one warns every time.
TEST(SpriteLoader, AFailingFileIsWarnedAboutOncePerCallersSet) {
  Files files;
  plant(files, kHuman + "몸통/남/기사_남", 1);  // no head, weapon or shadow
  const PlantedArchive planted(files);
  loader::PlayerLook knight;
  knight.job = 7;
  knight.male = true;
  knight.weapon_type = 2;
  LogCapture log;
  const auto warnings = [&] { return loader_lines(log, spdlog::level::warn).size(); };
  loader::ReportedFiles reported;
  ASSERT_TRUE(loader::load_player_sprite_data(planted.archive(), {}, knight, reported));
  const auto once = warnings();
  ASSERT_GT(once, 0u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(loader::load_player_sprite_data(planted.archive(), {}, knight, reported));
    EXPECT_FALSE(loader::load_shadow_sprite(planted.archive(), reported));
  }
  EXPECT_EQ(warnings(), once);

  loader::ReportedFiles another;
  ASSERT_TRUE(loader::load_player_sprite_data(planted.archive(), {}, knight, another));
  EXPECT_EQ(warnings(), 2 * once);
  // A file a set was told about is not told again through another loader.
  EXPECT_FALSE(loader::load_shadow_sprite(planted.archive(), another));
  EXPECT_EQ(warnings(), 2 * once);
}

// A file that failed is not read again in the frame it failed in, however
// many loads name it; in a later frame it is, so a mended file loads then.
TEST(SpriteLoader, AFailedFileIsReadAgainOnlyInALaterFrame) {
  Files files;
  plant(files, "m");
  files.front().second = Bytes{'X', 'P'};  // a broken SPR
  PlantedArchive planted(files);
  loader::ReportedFiles reported;
  LogCapture log;
  EXPECT_FALSE(loader::load_sprite_data(planted.archive(), "m.spr", "m.act", reported));
  const auto good = spr_file();
  planted.archive().set_override("m.spr", good);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(loader::load_sprite_data(planted.archive(), "m.spr", "m.act", reported));
  }
  reported.next_frame();
  EXPECT_TRUE(loader::load_sprite_data(planted.archive(), "m.spr", "m.act", reported));
  EXPECT_EQ(loader_lines(log, spdlog::level::warn).size(), 1U);
}

TEST(SpriteLoader, BodyAndHeadPalettes) {
  loader::ReportedFiles reported;
  const std::string body = kHuman + "몸통/남/검사_남";
  const std::string palette_dir = "data/palette/몸/검사_남_";
  struct Case {
    const char* what;
    std::uint16_t palette;
    std::optional<Bytes> file;  // the palette file of that number
    std::array<std::uint8_t, 3> colour;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"palette 0 reads no file", 0, flat_palette(1, 2, 3), {10, 20, 30}, {}},
      {"missing palette",
       3,
       std::nullopt,
       {10, 20, 30},
       {"Body palette not found: " + palette_dir + "3.pal"}},
      {"1023 bytes",
       3,
       flat_palette(1, 2, 3, 1023),
       {10, 20, 30},
       {"Failed to parse palette " + palette_dir + "3.pal: unexpected end of file"}},
      {"2000 bytes", 3, flat_palette(1, 2, 3, 2000), {1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files files;
    plant(files, body);
    if (c.file) files.emplace_back(palette_dir + std::to_string(c.palette) + ".pal", *c.file);
    const PlantedArchive planted(files);
    LogCapture log;
    // Each archive is a run of its own.
    loader::ReportedFiles this_run;
    const auto sprite = loader::load_body_sprite(planted.archive(), 1, true, c.palette, this_run);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(colour_of(*sprite), c.colour);
    EXPECT_EQ(loader_lines(log, spdlog::level::warn), c.warnings);
  }

  // Heads: hair 0 of a female job 3 uses the palette word "1"; the orc face
  // ignores hair style and palette.
  Files files;
  plant(files, kHuman + "머리통/여/2_여", 2);
  files.emplace_back("data/palette/머리/머리1_여_4.pal", flat_palette(7, 8, 9));
  plant(files, "data/sprite/이팩트/orcface", 5);
  const PlantedArchive planted(files);
  LogCapture log;
  const auto head = loader::load_head_sprite(planted.archive(), 0, 3, false, 4, false, reported);
  ASSERT_TRUE(head);
  EXPECT_EQ(colour_of(*head), (std::array<std::uint8_t, 3>{7, 8, 9}));
  const auto orc = loader::load_head_sprite(planted.archive(), 9, 3, false, 4, true, reported);
  ASSERT_TRUE(orc);
  EXPECT_EQ(actions_of(orc), 5u);
  EXPECT_EQ(colour_of(*orc), (std::array<std::uint8_t, 3>{10, 20, 30}));
  EXPECT_FALSE(loader::load_head_sprite(planted.archive(), 5, 3, false, 9, false, reported));
  EXPECT_EQ(loader_lines(log, spdlog::level::warn).size(), 1u);  // the missing head only
}

TEST(SpriteLoader, WeaponFallbacks) {
  loader::ReportedFiles reported;
  Files files;
  plant(files, kHuman + "기사/기사_남_검", 1);       // knight, sword
  plant(files, kHuman + "기사/기사_남_검_검광", 2);  // its trail
  plant(files, kHuman + "검사/검사_남_1116", 3);     // an item's own file
  plant(files, kHuman + "검사/검사_남_검", 4);
  const PlantedArchive planted(files);
  const auto& a = planted.archive();
  struct Case {
    std::uint16_t job;
    std::uint8_t type;
    std::uint16_t view;
    std::size_t weapon_actions;  // 0: none
    std::size_t trail_actions;
  };
  const Case cases[] = {
      {7, 2, 2, 1, 2},     {13, 2, 2, 1, 2},  // peco knight: the knight's weapon
      {4008, 2, 2, 1, 2},                     // lord knight: the knight's weapon, once
      {4014, 2, 2, 1, 2},                     // 4014 -> 4008 -> 7
      {1, 3, 1116, 3, 0},                     // the item file wins; it has no trail file
      {1, 3, 1150, 4, 0},                     // no item file: the type's file
      {1, 27, 1116, 0, 0},                    // a two-weapon type never uses the item file
      {8, 2, 2, 0, 0},                        // a priest has no fallback
      {7, 8, 2, 0, 0},                        // a club has no trail
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.job << " " << int(c.type) << " " << c.view);
    EXPECT_EQ(actions_of(loader::load_weapon_sprite(a, c.job, true, c.type, c.view, reported)),
              c.weapon_actions);
    EXPECT_EQ(
        actions_of(loader::load_weapon_trail_sprite(a, c.job, true, c.type, c.view, reported)),
        c.trail_actions);
  }
}

TEST(SpriteLoader, ShieldsPreferTheWordThenTheNumber) {
  loader::ReportedFiles reported;
  Files files;
  plant(files, "data/sprite/방패/검사/검사_남_2109", 2);
  plant(files, "data/sprite/방패/크루세이더/크루세이더_남_가드", 3);
  const PlantedArchive planted(files);
  LogCapture log;
  EXPECT_EQ(actions_of(loader::load_shield_sprite(planted.archive(), 2109, 1, true, reported)), 2u);
  EXPECT_EQ(actions_of(loader::load_shield_sprite(planted.archive(), 2118, 21, true, reported)),
            3u);
  EXPECT_FALSE(loader::load_shield_sprite(planted.archive(), 2110, 1, true, reported));
  const auto debug_lines = loader_lines(log, spdlog::level::debug);
  EXPECT_EQ(debug_lines, (std::vector<std::string>{
                             "load_shield_sprite: view_id=2109 numeric_path=data/sprite/방패/"
                             "검사/검사_남_2109 loaded=true",
                             "load_shield_sprite: view_id=2118 path=data/sprite/방패/"
                             "크루세이더/크루세이더_남_가드"}));
  // 2109 has no shield word: only the numeric path was tried.
  const auto warnings = loader_lines(log, spdlog::level::warn);
  ASSERT_FALSE(warnings.empty());
  for (const auto& line : warnings) EXPECT_EQ(line.find("2109"), std::string::npos) << line;
}

TEST(SpriteLoader, LayerOrderFallsBackToTheBaseJob) {
  loader::ReportedFiles reported;
  Files files;
  files.emplace_back("data/imf/기사_남.imf", imf_file(3));
  files.emplace_back("data/imf/태권소년_여.imf", imf_file(4));
  files.emplace_back("data/imf/결혼_남.imf", imf_file(5));
  files.emplace_back("data/imf/페코페코_기사_남.imf", Bytes{1, 2});
  const PlantedArchive planted(files);
  LogCapture log;
  const auto actions = [&](std::uint16_t job, bool male) -> std::size_t {
    const auto order = loader::load_layer_order(planted.archive(), job, male, reported);
    return order ? order->table.size() : 0;
  };
  EXPECT_EQ(actions(7, true), 3u);
  EXPECT_EQ(actions(4030, true), 3u);  // the baby knight uses the knight's word
  EXPECT_EQ(actions(4008, true), 3u);  // lord knight, then knight
  EXPECT_EQ(actions(4048, false), 4u);
  EXPECT_EQ(actions(26, true), 5u);
  EXPECT_EQ(actions(8, true), 0u);
  EXPECT_TRUE(loader_lines(log, spdlog::level::warn).empty());
  EXPECT_EQ(actions(4014, true), 0u);  // 4014 -> 13, which is broken, and stops
  const auto warnings = loader_lines(log, spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "Failed to parse IMF data/imf/페코페코_기사_남.imf: unexpected end of file");
}

TEST(SpriteLoader, PlayerSets) {
  loader::ReportedFiles reported;
  Files files;
  plant(files, kHuman + "몸통/남/기사_남", 1);
  plant(files, kHuman + "머리통/남/2_남", 2);
  plant(files, kHuman + "기사/기사_남_검", 3);
  plant(files, "data/sprite/악세사리/남/남_고글", 4);
  plant(files, "data/sprite/shadow", 5);
  plant(files, "data/sprite/방패/기사/기사_남_가드", 6);
  plant(files, kHuman + "몸통/남/태권소년_남", 7);
  plant(files, kHuman + "태권소년/태권소년_남_발광", 8);
  plant(files, kHuman + "몸통/남/운영자_남", 9);
  plant(files, kHuman + "운영자/운영자_남_검", 10);
  files.emplace_back("data/imf/기사_남.imf", imf_file(2));
  const PlantedArchive planted(files);
  AccessoryTable accessories;
  accessories.names = {{5, "_고글"}, {6, "_missing"}};

  loader::PlayerLook knight;
  knight.job = 7;
  knight.male = true;
  knight.weapon_type = 2;
  knight.weapon_view_id = 2;
  knight.headgear_view_ids = {6, 5, 77};
  knight.shield_view_id = 1;
  const auto set =
      loader::load_player_sprite_data(planted.archive(), accessories, knight, reported);
  ASSERT_TRUE(set);
  EXPECT_EQ(actions_of(set->body), 1u);
  EXPECT_EQ(actions_of(set->head), 2u);
  EXPECT_EQ(actions_of(set->weapon), 3u);
  EXPECT_FALSE(set->weapon_trail);
  EXPECT_FALSE(set->headgears[0]);  // its file is missing
  EXPECT_EQ(actions_of(set->headgears[1]), 4u);
  EXPECT_FALSE(set->headgears[2]);  // not in the accessory table
  EXPECT_EQ(actions_of(set->shield), 6u);
  EXPECT_EQ(actions_of(set->shadow), 5u);
  ASSERT_TRUE(set->layer_order);
  EXPECT_EQ(set->layer_order->table.size(), 2u);

  auto bare = knight;
  bare.weapon_type = 255;
  const auto unarmed =
      loader::load_player_sprite_data(planted.archive(), accessories, bare, reported);
  ASSERT_TRUE(unarmed);
  EXPECT_FALSE(unarmed->weapon || unarmed->weapon_trail);

  auto taekwon = bare;
  taekwon.job = 4046;
  const auto kicker =
      loader::load_player_sprite_data(planted.archive(), accessories, taekwon, reported);
  ASSERT_TRUE(kicker);
  EXPECT_FALSE(kicker->weapon);
  EXPECT_EQ(actions_of(kicker->weapon_trail), 8u);

  auto gm = knight;
  gm.game_master = true;
  const auto master = loader::load_player_sprite_data(planted.archive(), accessories, gm, reported);
  ASSERT_TRUE(master);
  EXPECT_EQ(actions_of(master->body), 9u);
  EXPECT_EQ(actions_of(master->weapon), 10u);
  EXPECT_EQ(actions_of(master->headgears[1]), 4u);
  EXPECT_FALSE(master->shield || master->layer_order || master->weapon_trail);
  EXPECT_EQ(actions_of(master->shadow), 5u);

  auto no_body = knight;
  no_body.job = 8;
  EXPECT_FALSE(loader::load_player_sprite_data(planted.archive(), accessories, no_body, reported));
}

TEST(SpriteLoader, MercenaryAndEntitySets) {
  loader::ReportedFiles reported;
  Files files;
  plant(files, kHuman + "몸통/여/궁수", 1);
  plant(files, kHuman + "머리통/여/15_여", 2);
  plant(files, kHuman + "용병/궁수_궁", 3);
  plant(files, kHuman + "용병/궁수_궁_검광", 4);
  plant(files, kHuman + "몸통/용병/창병", 5);
  plant(files, kHuman + "머리통/남/16_남", 6);
  plant(files, "data/sprite/몬스터/poring", 7);
  plant(files, "data/sprite/shadow", 8);
  files.emplace_back("data/imf/궁수.imf", imf_file(3));
  const PlantedArchive planted(files);
  NameTable names;
  names.names = {{6017, "여/궁수"},
                 {6018, "용병/창병"},
                 {6019, "용병/없음"},
                 {1002, "poring"},
                 {1003, "drops"}};

  const auto archer = loader::load_mercenary_sprite_data(planted.archive(), names, 6017, reported);
  ASSERT_TRUE(archer);
  EXPECT_EQ(actions_of(archer->body), 1u);
  EXPECT_EQ(actions_of(archer->head), 2u);  // female hair 6017 mod 23 + 1 = 15
  EXPECT_EQ(actions_of(archer->weapon), 3u);
  EXPECT_EQ(actions_of(archer->weapon_trail), 4u);
  EXPECT_EQ(actions_of(archer->shadow), 8u);
  ASSERT_TRUE(archer->layer_order);
  EXPECT_EQ(archer->layer_order->table.size(), 3u);

  const auto lancer = loader::load_mercenary_sprite_data(planted.archive(), names, 6018, reported);
  ASSERT_TRUE(lancer);
  EXPECT_EQ(actions_of(lancer->head), 6u);  // male hair 16
  EXPECT_FALSE(lancer->weapon || lancer->weapon_trail || lancer->layer_order);
  EXPECT_FALSE(loader::load_mercenary_sprite_data(planted.archive(), names, 6019, reported));
  EXPECT_FALSE(loader::load_mercenary_sprite_data(planted.archive(), names, 6020, reported));

  const auto poring = loader::load_entity_sprite_data(planted.archive(), names, 1002, reported);
  ASSERT_TRUE(poring);
  EXPECT_EQ(actions_of(poring->body), 7u);
  EXPECT_EQ(actions_of(poring->shadow), 8u);
  EXPECT_FALSE(loader::load_entity_sprite_data(planted.archive(), names, 1003, reported));
  EXPECT_FALSE(loader::load_entity_sprite_data(planted.archive(), names, 1004, reported));
}

}  // namespace
}  // namespace sprite_loader_test
