// A monster's statistics as the server sends them in answer to a
// monster-information request, and the lines the information window shows.
//
// Owns: `MonsterInfo`. Plain record and pure functions: any thread.
// Failure: none; values outside the name tables are shown as numbers.
// Lines carry colour markup: "^" and six hexadecimal digits (RRGGBB) colour
// the characters that follow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::game::monster_info {

struct MonsterInfo {
  std::string name;
  std::int32_t hp = 0;
  std::int16_t level = 0;
  std::uint16_t size = 0;  // a `Size` value
  std::int16_t def = 0;
  std::int16_t race = 0;  // 0-9
  std::int16_t mdef = 0;
  std::int16_t element = 0;  // element index + 20 × element level
  // Damage percentages against Water, Earth, Fire, Wind, Poison, Holy,
  // Shadow, Ghost and Undead, in this order.
  std::array<std::uint8_t, 9> element_damage{};

  // The 18 lines of the information window: name, size, level, race, HP,
  // DEF, MDEF, element, the heading of the damage table and its nine rows.
  [[nodiscard]] std::vector<std::string> info_lines() const;

  // max(element, 0) mod 20.
  [[nodiscard]] std::uint8_t element_index() const;
  // max(element, 0) ÷ 20, at most 5.
  [[nodiscard]] std::uint8_t element_level() const;
  // The element's display name for an index below 10, else the index.
  [[nodiscard]] std::string element_name() const;
  // The race's name for 0 to 9 (a negative race counts as 0), else the number.
  [[nodiscard]] std::string race_name() const;
  // "Small", "Medium" or "Large" for 0 to 2, else the number.
  [[nodiscard]] std::string size_name() const;

  friend bool operator==(const MonsterInfo&, const MonsterInfo&) = default;
};

}  // namespace kelvanor::game::monster_info
