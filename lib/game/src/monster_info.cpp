#include <kelvanor/game/monster_info.hpp>
#include <kelvanor/models/enums/element.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace kelvanor::game::monster_info {
namespace {

constexpr std::string_view kLabelColour = "^243361";
constexpr std::string_view kValueColour = "^000000";

// By element index; index 0 and 10 and above are black.
constexpr std::string_view kElementColours[] = {
    "^000000", "^3B57FF", "^6E6231", "^D62800", "^007D73",
    "^008203", "^9C6C00", "^9B0BA1", "^6F6F6F", "^5332FE",
};

// The rows of the damage table, elements 1 to 9.
constexpr std::string_view kDamageRowNames[] = {
    "Water", "Earth", "Fire", "Wind", "Poison", "Holy", "Shadow", "Ghost", "Undead",
};

constexpr std::string_view kRaceNames[] = {
    "Formless", "Undead", "Brute",      "Plant", "Insect",
    "Fish",     "Demon",  "Demi-Human", "Angel", "Dragon",
};

constexpr std::string_view kSizeNames[] = {"Small", "Medium", "Large"};

std::string_view element_colour(std::size_t index) {
  return index < std::size(kElementColours) ? kElementColours[index] : kValueColour;
}

std::string line(std::string_view label, std::string_view value) {
  return fmt::format("{}{}{}: {}", kLabelColour, label, kValueColour, value);
}

}  // namespace

std::uint8_t MonsterInfo::element_index() const {
  return static_cast<std::uint8_t>(std::max<int>(element, 0) % 20);
}

std::uint8_t MonsterInfo::element_level() const {
  return static_cast<std::uint8_t>(std::min(std::max<int>(element, 0) / 20, 5));
}

std::string MonsterInfo::element_name() const {
  const auto index = element_index();
  if (index < 10) {
    if (const auto member = models::enums::Element::try_from_value(index)) {
      return std::string(member->display_text());
    }
  }
  return std::to_string(index);
}

std::string MonsterInfo::race_name() const {
  if (race <= 9) return std::string(kRaceNames[std::max<int>(race, 0)]);
  return std::to_string(race);
}

std::string MonsterInfo::size_name() const {
  if (size < std::size(kSizeNames)) return std::string(kSizeNames[size]);
  return std::to_string(size);
}

std::vector<std::string> MonsterInfo::info_lines() const {
  std::vector<std::string> lines;
  lines.reserve(18);
  lines.push_back(line("Name", name));
  lines.push_back(line("Size", size_name()));
  lines.push_back(line("Level", std::to_string(level)));
  lines.push_back(line("Race", race_name()));
  lines.push_back(line("HP", std::to_string(hp)));
  lines.push_back(line("DEF", std::to_string(def)));
  lines.push_back(line("MDEF", std::to_string(mdef)));
  const auto element_text =
      element > 19 ? fmt::format("Lv{} {}", element_level(), element_name()) : element_name();
  lines.push_back(
      line("Element", fmt::format("{}{}", element_colour(element_index()), element_text)));
  lines.push_back(fmt::format("{}Elemental Damage", kLabelColour));
  for (std::size_t i = 0; i < element_damage.size(); ++i) {
    lines.push_back(fmt::format("{}{}{}: {}", element_colour(i + 1), kDamageRowNames[i],
                                kValueColour, element_damage[i]));
  }
  return lines;
}

}  // namespace kelvanor::game::monster_info
