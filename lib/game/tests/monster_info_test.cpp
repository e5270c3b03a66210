#include <kelvanor/game/boss_info.hpp>
#include <kelvanor/game/mob_info.hpp>
#include <kelvanor/game/monster_info.hpp>

#include <gtest/gtest.h>

namespace monster_info_test {
namespace {

using kelvanor::game::boss_info::boss_info_line;
using kelvanor::game::mob_info::MobInfo;
using kelvanor::game::monster_info::MonsterInfo;

MonsterInfo sample() {
  MonsterInfo info;
  info.name = "Diruru";
  info.hp = -1200;
  info.level = 33;
  info.size = 1;
  info.def = 10;
  info.race = 7;
  info.mdef = -4;
  info.element = 23;
  info.element_damage = {100, 90, 175, 25, 0, 100, 100, 100, 150};
  return info;
}

TEST(MonsterInfo, InfoLines) {
  const std::vector<std::string> expected = {
      "^243361Name^000000: Diruru", "^243361Size^000000: Medium",
      "^243361Level^000000: 33",    "^243361Race^000000: Demi-Human",
      "^243361HP^000000: -1200",    "^243361DEF^000000: 10",
      "^243361MDEF^000000: -4",     "^243361Element^000000: ^D62800Lv1 Fire",
      "^243361Elemental Damage",    "^3B57FFWater^000000: 100",
      "^6E6231Earth^000000: 90",    "^D62800Fire^000000: 175",
      "^007D73Wind^000000: 25",     "^008203Poison^000000: 0",
      "^9C6C00Holy^000000: 100",    "^9B0BA1Shadow^000000: 100",
      "^6F6F6FGhost^000000: 100",   "^5332FEUndead^000000: 150",
  };
  EXPECT_EQ(sample().info_lines(), expected);
}

TEST(MonsterInfo, ElementLine) {
  struct Case {
    std::int16_t element;
    int index;
    int level;
    const char* line;
  };
  const Case cases[] = {
      {23, 3, 1, "^243361Element^000000: ^D62800Lv1 Fire"},
      {3, 3, 0, "^243361Element^000000: ^D62800Fire"},
      {-5, 0, 0, "^243361Element^000000: ^000000Neutral"},
      {125, 5, 5, "^243361Element^000000: ^008203Lv5 Poison"},
      {20, 0, 1, "^243361Element^000000: ^000000Lv1 Neutral"},
      {19, 19, 0, "^243361Element^000000: ^00000019"},
      {87, 7, 4, "^243361Element^000000: ^9B0BA1Lv4 Dark"},
      {32767, 7, 5, "^243361Element^000000: ^9B0BA1Lv5 Dark"},
  };
  for (const auto& c : cases) {
    auto info = sample();
    info.element = c.element;
    EXPECT_EQ(info.element_index(), c.index) << c.element;
    EXPECT_EQ(info.element_level(), c.level) << c.element;
    EXPECT_EQ(info.info_lines()[7], c.line) << c.element;
  }
}

TEST(MonsterInfo, RaceAndSizeNamesOrNumbers) {
  const std::pair<std::int16_t, const char*> races[] = {
      {0, "Formless"}, {9, "Dragon"}, {-3, "Formless"}, {10, "10"}, {12, "12"}};
  for (const auto& [race, name] : races) {
    auto info = sample();
    info.race = race;
    EXPECT_EQ(info.race_name(), name) << race;
  }
  const std::pair<std::uint16_t, const char*> sizes[] = {
      {0, "Small"}, {1, "Medium"}, {2, "Large"}, {3, "3"}, {65535, "65535"}};
  for (const auto& [size, name] : sizes) {
    auto info = sample();
    info.size = size;
    EXPECT_EQ(info.size_name(), name) << size;
  }
}

TEST(MobInfo, ParsesTheDetailsOfAName) {
  using Hp = std::pair<std::uint32_t, std::uint32_t>;
  struct Case {
    const char* name;
    std::optional<MobInfo> expected;
  };
  const Case cases[] = {
      {"Diruru | Lv. 12 | HP: 50%", MobInfo{std::nullopt, 12, 50}},
      {"Diruru | HP: 1200/1500", MobInfo{Hp{1200, 1500}, std::nullopt, std::nullopt}},
      {"Diruru | Lv. 70000", std::nullopt},
      {"Diruru | Lv. 7 | HP: 300%", MobInfo{std::nullopt, 7, std::nullopt}},
      {"Diruru | HP: 40% | HP: 300%", std::nullopt},  // a failed part clears the percent
      {"Diruru", std::nullopt},
      {"", std::nullopt},
      {"Diruru|Lv. +9|HP:  +1/+2 ", MobInfo{Hp{1, 2}, 9, std::nullopt}},
      {"Diruru | Lv. 3 | Lv. x", std::nullopt},  // later parts override
      {"Diruru | HP: 5/6 | HP: 7/x", MobInfo{Hp{5, 6}, std::nullopt, std::nullopt}},  // kept
      {"Diruru | HP: 1200", std::nullopt},  // no "/": nothing
      {"Diruru | HP: -1/2 | Lv. -1 | Lv. ++1 | Lv. 1.5", std::nullopt},
      {"Diruru | HP: 4294967295/4294967296", std::nullopt},
      {"Diruru | HP: 4294967295/4294967295", MobInfo{Hp{4294967295u, 4294967295u}, {}, {}}},
      {"Diruru |\u3000Lv. 65535\u3000", MobInfo{std::nullopt, 65535, std::nullopt}},
      {"Lv. 1|Lv.2|LV. 3", MobInfo{std::nullopt, 1, std::nullopt}},
      {"HP: 0%", MobInfo{std::nullopt, std::nullopt, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(MobInfo::parse(c.name), c.expected) << c.name;
}

TEST(MobInfo, LabelJoinsTheSetParts) {
  EXPECT_EQ(MobInfo::parse("Diruru | Lv. 12 | HP: 50%")->label(), "Lv. 12 | HP: 50%");
  EXPECT_EQ((MobInfo{std::pair{1200u, 1500u}, 12, 50}.label()), "Lv. 12 | HP: 1200/1500 | HP: 50%");
  EXPECT_EQ((MobInfo{std::pair{0u, 9u}, std::nullopt, std::nullopt}.label()), "HP: 0/9");
  EXPECT_EQ(MobInfo{}.label(), "");
}

TEST(BossInfo, LineByKind) {
  struct Case {
    std::uint8_t kind;
    std::uint16_t hours;
    std::uint16_t minutes;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {1, 0, 0, std::nullopt},
      {2, 5, 5, "Diruru is on this map."},
      {3, 2, 0, "Diruru will respawn in 2 hour(s) and 0 minute(s)."},
      {3, 1, 30, "Diruru will respawn in 1 hour(s) and 30 minute(s)."},
      {3, 0, 45, "Diruru will respawn in 45 minute(s)."},
      {3, 0, 0, "Diruru will respawn shortly."},
      {0, 0, 0, "There is no MVP monster on this map."},
      {4, 1, 1, "There is no MVP monster on this map."},
      {255, 0, 0, "There is no MVP monster on this map."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(boss_info_line(c.kind, "Diruru", c.hours, c.minutes), c.line) << int{c.kind};
  }
}

}  // namespace
}  // namespace monster_info_test
