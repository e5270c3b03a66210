// Readers of the game's text tables: item, card, skill and quest texts with
// "#" as the field separator, and the accessory (headgear) tables written as
// script source.
//
// Each reader takes the whole file as bytes (decoded as UTF-8 when valid,
// else by byte-order mark, else as EUC-KR) or, for the accessory tables, as
// text already decoded. None fails and none logs: lines and fields that do
// not fit are skipped and a file with nothing usable gives an empty result.
// Pure functions: any thread.
#pragma once

#include <kelvanor/formats/euc_kr.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvanor::formats::lua_table {

using ItemTextTable = std::unordered_map<std::uint16_t, std::string>;
using ItemLinesTable = std::unordered_map<std::uint16_t, std::vector<std::string>>;
using SkillTextTable = std::unordered_map<std::string, std::string>;
using SkillLinesTable = std::unordered_map<std::string, std::vector<std::string>>;
using SkillSpTable = std::unordered_map<std::string, std::vector<std::int16_t>>;

struct QuestDisplay {
  std::string title;
  std::string icon;   // icon resource name
  std::string image;  // illustration resource name
  std::string summary;
  std::string description;

  friend bool operator==(const QuestDisplay&, const QuestDisplay&) = default;
};

using QuestTable = std::unordered_map<std::uint32_t, QuestDisplay>;

// Lines id#name#: item id -> name with every '_' turned into a space.
[[nodiscard]] ItemTextTable parse_item_name_table(std::span<const std::uint8_t> bytes);
// Lines id#name#: item id -> name as written (resource names keep '_').
[[nodiscard]] ItemTextTable parse_item_res_table(std::span<const std::uint8_t> bytes);
// The ids that begin the lines (id or id#...).
[[nodiscard]] std::unordered_set<std::uint16_t> parse_id_set_table(
    std::span<const std::uint8_t> bytes);
// id# followed by description lines up to the next '#'.
[[nodiscard]] ItemLinesTable parse_item_description_table(std::span<const std::uint8_t> bytes);
// Lines SKILL_NAME#display name#: the display name with '_' turned into spaces.
[[nodiscard]] SkillTextTable parse_skill_name_table(std::span<const std::uint8_t> bytes);
// SKILL_NAME# followed by description lines up to the next '#'.
[[nodiscard]] SkillLinesTable parse_skill_description_table(std::span<const std::uint8_t> bytes);
// Blocks SKILL_NAME#, one amount# line per level, then a line "@".
[[nodiscard]] SkillSpTable parse_level_use_skill_sp_table(std::span<const std::uint8_t> bytes);
// Groups id#title#icon#image#summary#description#, spread freely over lines.
[[nodiscard]] QuestTable parse_questid2display(std::span<const std::uint8_t> bytes);

// The accessory view id -> sprite name table from the decoded texts of the
// accessory id table (NAME = number,) and the accessory name table
// ([ACCESSORY_IDs.NAME] = "sprite",). Only these two line shapes are
// understood. When two names carry the same view id, the name that sorts
// last byte for byte wins.
[[nodiscard]] ItemTextTable build_accessory_table(std::string_view accessory_id_text,
                                                  std::string_view accessory_name_text);

}  // namespace kelvanor::formats::lua_table
