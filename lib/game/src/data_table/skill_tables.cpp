#include <kelvanor/game/data_table/skill_tables.hpp>

#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/lua_table.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include "data_table/table_text.hpp"

namespace kelvanor::game::data_table {

namespace lua_table = formats::lua_table;
using detail::parse_or_empty;
using detail::parse_unsigned;
using detail::table_logger;
using detail::trim;

namespace {

constexpr std::string_view kSkillNames = "data/skillnametable.txt";
constexpr std::string_view kSkillDescriptions = "data/skilldesctable.txt";
constexpr std::string_view kSkillSp = "data/leveluseskillspamount.txt";
constexpr std::string_view kSkillTree = "data/skilltreeview.txt";

std::string name_of(SkillEnum skill) { return std::string(skill.to_name()); }

}  // namespace

SkillNameTable SkillNameTable::load(const formats::GrfArchive& archive) {
  SkillNameTable table;
  table.names = parse_or_empty(archive, kSkillNames, lua_table::parse_skill_name_table);
  table_logger("skill_name_table")->info("Loaded skill name table: {} entries", table.names.size());
  return table;
}

std::string SkillNameTable::display_name_or_internal(std::string_view constant_name) const {
  const auto it = names.find(std::string(constant_name));
  return it == names.end() ? std::string(constant_name) : it->second;
}

std::string skill_name_table::format_skill_display_name(SkillEnum skill,
                                                        const SkillNameTable* table) {
  if (!table) return name_of(skill);
  return table->display_name_or_internal(skill.to_name());
}

SkillDescriptionTable SkillDescriptionTable::load(const formats::GrfArchive& archive) {
  SkillDescriptionTable table;
  table.descriptions =
      parse_or_empty(archive, kSkillDescriptions, lua_table::parse_skill_description_table);
  table_logger("skill_description_table")
      ->info("Loaded skill description table: {} entries", table.descriptions.size());
  return table;
}

const std::vector<std::string>* SkillDescriptionTable::get_description(SkillEnum skill) const {
  const auto it = descriptions.find(name_of(skill));
  return it == descriptions.end() ? nullptr : &it->second;
}

SkillUseLevelTable SkillUseLevelTable::load(const formats::GrfArchive& archive) {
  SkillSpByLevel entries =
      parse_or_empty(archive, kSkillSp, lua_table::parse_level_use_skill_sp_table);
  table_logger("skill_use_level_table")
      ->info("Loaded skill use level table: {} entries", entries.size());
  return from_entries(std::move(entries));
}

SkillUseLevelTable SkillUseLevelTable::from_entries(SkillSpByLevel entries) {
  SkillUseLevelTable table;
  table.sp_by_level = std::move(entries);
  return table;
}

void SkillUseLevelTable::force_level_select(SkillEnum skill) {
  forced_level_select.insert(name_of(skill));
}

bool SkillUseLevelTable::supports_level_select(SkillEnum skill) const {
  const std::string name = name_of(skill);
  return sp_by_level.contains(name) || forced_level_select.contains(name);
}

std::optional<std::int16_t> SkillUseLevelTable::sp_at_level(SkillEnum skill,
                                                            std::uint16_t level) const {
  const auto it = sp_by_level.find(name_of(skill));
  if (it == sp_by_level.end()) return std::nullopt;
  const std::size_t index = level <= 1 ? 0 : level - 1u;
  if (index >= it->second.size()) return std::nullopt;
  return it->second[index];
}

SkillTreeTable SkillTreeTable::load(const formats::GrfArchive& archive) {
  SkillTreeTable table = parse_or_empty(archive, kSkillTree, parse);
  table_logger("skill_tree_table")
      ->info("Loaded skill tree table: {} job trees", table.trees.size());
  return table;
}

SkillTreeTable SkillTreeTable::parse(std::span<const std::uint8_t> bytes) {
  SkillTreeTable table;
  const std::string text = lua_table::decode_euc_kr(bytes);
  std::optional<std::uint16_t> job;
  bool in_block = false;
  for (const std::string_view raw : detail::split_lines(text)) {
    std::string_view line = trim(raw);
    if (line.empty()) continue;
    if (line == "{") {
      in_block = true;
      continue;
    }
    if (line == "}") {
      in_block = false;
      job.reset();
      continue;
    }
    if (line.starts_with("//")) continue;
    if (!in_block) {
      if (const auto id = parse_unsigned<std::uint16_t>(line)) job = id;
      in_block = false;
      continue;
    }
    if (!job) continue;
    while (line.ends_with('@')) line.remove_suffix(1);
    const auto fields = detail::split(line, '#');
    if (fields.size() < 3) continue;
    SkillTreeEntry entry;
    entry.skill_name = std::string(fields.front());
    entry.first_number = parse_unsigned<std::uint8_t>(fields[1]).value_or(0);
    for (std::size_t i = 2; i + 1 < fields.size(); ++i) {
      if (const auto n = parse_unsigned<std::uint8_t>(fields[i]))
        entry.middle_numbers.push_back(*n);
    }
    entry.last_number = parse_unsigned<std::uint8_t>(fields.back()).value_or(1);
    table.trees[*job].push_back(std::move(entry));
  }
  return table;
}

const std::vector<SkillTreeEntry>* SkillTreeTable::get_tree(std::uint16_t job_id) const {
  const auto it = trees.find(job_id);
  return it == trees.end() ? nullptr : &it->second;
}

std::vector<SkillTab> SkillTreeTable::job_skill_tabs(std::uint16_t job_id) {
  struct FirstClass {
    std::uint16_t id;
    std::string_view label;
  };
  constexpr FirstClass kSwordsman{1, "Swordsman"}, kMage{2, "Mage"}, kArcher{3, "Archer"},
      kAcolyte{4, "Acolyte"}, kMerchant{5, "Merchant"}, kThief{6, "Thief"};
  constexpr SkillTab kNovice{0, "Novice"};
  constexpr SkillTab kTaekwon{4046, "Taekwon"};
  // Second classes: the first class they come from and their own label.
  struct SecondClass {
    std::uint16_t id;
    FirstClass first;
    std::string_view label;
  };
  constexpr SecondClass kSecondClasses[] = {
      {7, kSwordsman, "Knight"},
      {8, kAcolyte, "Priest"},
      {9, kMage, "Wizard"},
      {10, kMerchant, "Blacksmith"},
      {11, kArcher, "Hunter"},
      {12, kThief, "Assassin"},
      {14, kSwordsman, "Crusader"},
      {15, kAcolyte, "Monk"},
      {16, kMage, "Sage"},
      {17, kThief, "Rogue"},
      {18, kMerchant, "Alchemist"},
      {19, kArcher, "Bard"},
      {20, kArcher, "Dancer"},
      {4008, kSwordsman, "Lord Knight"},
      {4009, kAcolyte, "High Priest"},
      {4010, kMage, "High Wizard"},
      {4011, kMerchant, "Whitesmith"},
      {4012, kArcher, "Sniper"},
      {4013, kThief, "Assassin Cross"},
      {4015, kSwordsman, "Paladin"},
      {4016, kAcolyte, "Champion"},
      {4017, kMage, "Professor"},
      {4018, kThief, "Stalker"},
      {4019, kMerchant, "Creator"},
      {4020, kArcher, "Clown"},
      {4021, kArcher, "Gypsy"},
  };
  for (const FirstClass& first : {kSwordsman, kMage, kArcher, kAcolyte, kMerchant, kThief}) {
    if (job_id == first.id) return {kNovice, {first.id, first.label}};
  }
  for (const SecondClass& second : kSecondClasses) {
    if (job_id == second.id) {
      return {kNovice, {second.first.id, second.first.label}, {second.id, second.label}};
    }
  }
  switch (job_id) {
    case 23:
      return {{23, "Super Novice"}};
    case 24:
      return {{24, "Gunslinger"}};
    case 25:
      return {{25, "Ninja"}};
    case 4046:
      return {kTaekwon};
    case 4047:
      return {kTaekwon, {4047, "Star Gladiator"}};
    case 4049:
      return {kTaekwon, {4049, "Soul Linker"}};
    default:
      return {kNovice};
  }
}

}  // namespace kelvanor::game::data_table
