#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/sprite_path.hpp>

#include <gtest/gtest.h>

#include <string>

namespace sprite_path_test {
namespace {

namespace sp = kelvanor::game::sprite_path;
using kelvanor::game::EntityType;
using kelvanor::models::enums::JobName;

TEST(SpritePath, JobWords) {
  const std::pair<std::uint16_t, const char*> words[] = {
      {0, "초보자"},
      {1, "검사"},
      {6, "도둑"},
      {13, "페코페코_기사"},
      {21, "신페코크루세이더"},
      {27, "여름"},
      {28, "초보자"},
      {4001, "초보자"},
      {4002, "검사"},
      {4007, "도둑"},
      {4008, "로드나이트"},
      {4014, "로드페코"},
      {4022, "페코팔라딘"},
      {4023, "초보자"},
      {4030, "기사"},
      {4044, "신페코크루세이더"},
      {4045, "슈퍼노비스"},
      {4046, "태권소년"},
      {4049, "소울링커"},
      {4050, "초보자"},
      {5000, "초보자"},
  };
  for (const auto& [job, word] : words) EXPECT_EQ(sp::job_name_kr(job), word) << job;
  // Hand count of the job word table: 27 first and second jobs, 13 + 2
  // transcendent and peco jobs, 5 from the super baby on.
  int own_words = 0;
  for (std::uint32_t job = 0; job <= 0xFFFF; ++job) {
    const bool mirrored = (job >= 4002 && job <= 4007) || (job >= 4023 && job <= 4044);
    if (!mirrored && sp::job_name_kr(static_cast<std::uint16_t>(job)) != "초보자") ++own_words;
  }
  EXPECT_EQ(own_words, 27 + 15 + 5);
}

TEST(SpritePath, PlayerPaths) {
  const std::string human = "data/sprite/인간족/";
  const std::pair<std::string, std::string> paths[] = {
      {sp::body_sprite_path(4030, true), human + "몸통/남/기사_남"},
      {sp::body_sprite_path(0, false), human + "몸통/여/초보자_여"},
      {sp::gm_body_sprite_path(true), human + "몸통/남/운영자_남"},
      {sp::head_sprite_path(30, true), human + "머리통/남/13_남"},
      {sp::head_sprite_path(0, false), human + "머리통/여/2_여"},
      {sp::head_sprite_path(2, false), human + "머리통/여/4_여"},
      {sp::head_sprite_path(2, true), human + "머리통/남/1_남"},
      {sp::head_sprite_path(12, true), human + "머리통/남/11_남"},
      {sp::head_sprite_path(20, true), human + "머리통/남/20_남"},
      {sp::body_palette_path(1, true, 3), "data/palette/몸/검사_남_3.pal"},
      {sp::head_palette_path(0, 3, false, 5), "data/palette/머리/머리1_여_5.pal"},
      {sp::head_palette_path(0, 7, true, 2), "data/palette/머리/머리2_남_2.pal"},
      {sp::head_palette_path(30, 1, true, 1), "data/palette/머리/머리13_남_1.pal"},
      {sp::weapon_sprite_path(7, true, 0), human + "기사/기사_남_검"},
      {sp::weapon_sprite_path(7, true, 32), human + "기사/기사_남_검"},
      {sp::weapon_sprite_path(7, true, 255), human + "기사/기사_남_검"},
      {sp::weapon_sprite_path(12, false, 16), human + "어세신/어세신_여_카타르_카타르"},
      {sp::weapon_sprite_path(24, true, 20), human + "건너/건너_남_기관총"},
      {sp::weapon_sprite_path(1, true, 31), human + "검사/검사_남_검_도끼"},
      {sp::weapon_item_sprite_path(1, true, 1116), human + "검사/검사_남_1116"},
      {sp::kick_glow_sprite_path(4046, true), human + "태권소년/태권소년_남_발광"},
      {sp::gm_weapon_sprite_path(false), human + "운영자/운영자_여_검"},
      {*sp::weapon_trail_sprite_path(12, true, 16), human + "어세신/어세신_남_카타르_카타르_검광"},
      {*sp::weapon_item_trail_sprite_path(1, false, 1150, 3), human + "검사/검사_여_1150_검광"},
      {*sp::shield_sprite_path(2118, 14, true), "data/sprite/방패/크루세이더/크루세이더_남_가드"},
      {*sp::shield_sprite_path(4, 1, false), "data/sprite/방패/검사/검사_여_미러쉴드"},
      {sp::shield_sprite_path_numeric(2109, 1, true), "data/sprite/방패/검사/검사_남_2109"},
      {sp::headgear_sprite_path("_고글", false), "data/sprite/악세사리/여/여_고글"},
      {sp::imf_path(4008, true), "data/imf/로드나이트_남.imf"},
      {sp::npc_sprite_path("4_f_kafra"), "data/sprite/npc/4_f_kafra"},
      {sp::monster_sprite_path("poring"), "data/sprite/몬스터/poring"},
      {sp::homunculus_sprite_path("lif"), "data/sprite/homun/lif"},
      {sp::mercenary_sprite_path("용병/활용병"), human + "몸통/용병/활용병"},
      {*sp::mercenary_weapon_sprite_path("용병/활용병"), human + "용병/활용병_활"},
      {*sp::mercenary_weapon_sprite_path("a\\bow"), human + "용병/bow_b"},
      {*sp::mercenary_imf_path("용병/활용병"), "data/imf/활용병.imf"},
      {sp::cart_sprite_path(0), "data/sprite/이팩트/슈노손수레"},
      {sp::cart_sprite_path(1), "data/sprite/이팩트/손수레"},
      {sp::cart_sprite_path(3), "data/sprite/이팩트/손수레2"},
  };
  for (const auto& [built, expected] : paths) EXPECT_EQ(built, expected);
  EXPECT_FALSE(sp::mercenary_weapon_sprite_path("용병/"));
  EXPECT_FALSE(sp::mercenary_imf_path(""));
}

TEST(SpritePath, TrailsAndShields) {
  std::string trails;
  for (int type = 0; type <= 32; ++type) {
    trails += sp::weapon_trail_sprite_path(1, true, static_cast<std::uint8_t>(type)) ? '1' : '0';
  }
  EXPECT_EQ(trails, "011111110000000011111100001111110");
  EXPECT_FALSE(sp::weapon_item_trail_sprite_path(1, true, 1500, 8));
  EXPECT_FALSE(sp::weapon_trail_sprite_path(1, true, 255));

  const std::pair<std::uint16_t, std::uint16_t> shields[] = {
      {0, 0},       {1, 1},       {4, 4},    {5, 5},    {2101, 1}, {2102, 1},    {2103, 2},
      {2104, 2},    {2105, 3},    {2106, 3}, {2107, 4}, {2108, 4}, {2109, 2109}, {2110, 4},
      {2111, 4},    {2112, 1},    {2113, 3}, {2114, 2}, {2115, 4}, {2116, 1},    {2120, 1},
      {2121, 2121}, {2125, 2125}, {2126, 2}, {2127, 4}, {2128, 4}, {2129, 2129},
  };
  int with_word = 0;
  for (const auto& [view, type] : shields) {
    EXPECT_EQ(sp::resolve_shield_view_id(view), type) << view;
  }
  for (std::uint32_t view = 0; view <= 0xFFFF; ++view) {
    if (sp::shield_sprite_path(static_cast<std::uint16_t>(view), 1, true)) ++with_word;
  }
  EXPECT_EQ(with_word, 9 + 5 + 4 + 8);  // guard, buckler, shield, mirror shield
}

TEST(SpritePath, WeaponViewIds) {
  const std::pair<std::uint16_t, std::uint8_t> views[] = {
      {0, 255},     {1, 1},       {22, 22},    {23, 24},     {24, 255},   {25, 26},    {30, 31},
      {31, 255},    {1099, 255},  {1100, 2},   {1115, 2},    {1116, 3},   {1118, 3},   {1119, 2},
      {1150, 3},    {1200, 1},    {1250, 16},  {1300, 6},    {1314, 7},   {1316, 6},   {1350, 7},
      {1400, 4},    {1410, 5},    {1413, 4},   {1450, 5},    {1472, 10},  {1474, 5},   {1500, 8},
      {1550, 15},   {1598, 15},   {1599, 8},   {1600, 10},   {1700, 11},  {1750, 255}, {1799, 255},
      {1800, 12},   {1900, 13},   {1950, 14},  {2000, 24},   {2099, 24},  {2100, 255}, {12999, 255},
      {13000, 1},   {13100, 17},  {13150, 18}, {13200, 255}, {13300, 22}, {13400, 2},  {13499, 2},
      {13500, 255}, {65535, 255},
  };
  for (const auto& [view, type] : views) EXPECT_EQ(sp::weapon_view_id_to_type(view), type) << view;
}

TEST(SpritePath, ClassKindsAndSpriteFolders) {
  const std::tuple<std::uint16_t, std::uint8_t, EntityType> classes[] = {
      {0, 0, EntityType::Player},       {44, 0, EntityType::Player},
      {45, 2, EntityType::Npc},         {46, 1, EntityType::Npc},
      {126, 3, EntityType::Npc},        {202, 4, EntityType::Monster},
      {400, 1, EntityType::Npc},        {1002, 4, EntityType::Monster},
      {4000, 4, EntityType::Monster},   {4001, 0, EntityType::Player},
      {6000, 4, EntityType::Monster},   {6001, 7, EntityType::Homunculus},
      {6017, 8, EntityType::Mercenary}, {6047, 4, EntityType::Monster},
      {10000, 1, EntityType::Npc},      {32767, 9, EntityType::Npc},
      {32768, 4, EntityType::Monster},
  };
  for (const auto& [class_id, category, type] : classes) {
    EXPECT_EQ(sp::entity_category_from_job(class_id), category) << class_id;
    EXPECT_EQ(sp::entity_type_from_job(class_id), type) << class_id;
  }

  kelvanor::game::data_table::NameTable names;
  names.names = {{45, "warp"},  {104, "x"},        {111, "x"},
                 {139, "x"},    {1002, "poring"},  {100, "kafra"},
                 {6001, "lif"}, {6017, "용병/활"}, {1, "swordsman"}};
  const std::pair<std::uint16_t, std::optional<std::string>> folders[] = {
      {45, std::nullopt},
      {104, std::nullopt},
      {111, std::nullopt},
      {139, std::nullopt},
      {1, std::nullopt},
      {1003, std::nullopt},
      {1002, "data/sprite/몬스터/poring"},
      {100, "data/sprite/npc/kafra"},
      {6001, "data/sprite/homun/lif"},
      {6017, "data/sprite/인간족/몸통/용병/활"},
  };
  for (const auto& [class_id, path] : folders) {
    EXPECT_EQ(sp::entity_sprite_base_path(names, class_id), path) << class_id;
  }
}

TEST(SpritePath, TranscendentBabyAndScales) {
  const std::pair<std::uint16_t, std::optional<JobName>> bases[] = {
      {4008, JobName::Knight},   {4013, JobName::Assassin}, {4014, std::nullopt},
      {4015, JobName::Crusader}, {4021, JobName::Dancer},   {4022, std::nullopt},
      {7, std::nullopt},         {4001, std::nullopt},      {9999, std::nullopt},
  };
  for (const auto& [job, base] : bases) {
    EXPECT_EQ(sp::transcendent_to_base_class(job), base) << job;
  }
  for (const auto& [job, baby, scale] : {std::tuple{4022, false, 1.0f},
                                         {4023, true, 0.75f},
                                         {4029, true, 0.75f},
                                         {4030, true, 0.82f},
                                         {4044, true, 0.82f},
                                         {4045, true, 0.75f},
                                         {4046, false, 1.0f}}) {
    EXPECT_EQ(sp::is_baby(static_cast<std::uint16_t>(job)), baby) << job;
    EXPECT_FLOAT_EQ(sp::baby_body_scale(static_cast<std::uint16_t>(job)), scale) << job;
  }
}

}  // namespace
}  // namespace sprite_path_test
