#include <kelvanor/formats/lua_table.hpp>

#include <kelvanor/formats/euc_kr.hpp>
#include "text_syntax.hpp"

#include <map>
#include <optional>

namespace kelvanor::formats::lua_table {

namespace {

using formats::detail::is_comment_line;
using formats::detail::parse_i16;
using formats::detail::parse_unsigned;
using formats::detail::replace_underscores;
using formats::detail::split_fields;
using formats::detail::split_lines;
using formats::detail::trim;

// The trimmed lines that are neither empty nor comments.
std::vector<std::string_view> content_lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (const auto line : split_lines(text)) {
    const auto trimmed = trim(line);
    if (trimmed.empty() || is_comment_line(trimmed)) continue;
    out.push_back(trimmed);
  }
  return out;
}

ItemTextTable parse_id_text_lines(std::span<const std::uint8_t> bytes, bool underscores_to_spaces) {
  const auto text = decode_euc_kr(bytes);
  ItemTextTable table;
  for (const auto line : content_lines(text)) {
    const auto fields = split_fields(line);
    if (fields.size() < 2) continue;
    // The id is taken as it stands: "501 #x#" is no id.
    const auto id = parse_unsigned<std::uint16_t>(fields[0]);
    if (!id || fields[1].empty()) continue;
    table[*id] = underscores_to_spaces ? replace_underscores(fields[1]) : std::string(fields[1]);
  }
  return table;
}

// The non-blank lines of a description field, kept exactly as written.
std::vector<std::string> visible_lines(std::string_view field) {
  std::vector<std::string> out;
  for (const auto line : split_lines(field)) {
    if (!trim(line).empty()) out.emplace_back(line);
  }
  return out;
}

// Description files: a key field starts a description, the fields after it
// up to the next key hold its lines. `key_of` says whether a trimmed field
// is a key.
template <typename Key, typename KeyOf>
std::unordered_map<Key, std::vector<std::string>> parse_descriptions(
    std::span<const std::uint8_t> bytes, KeyOf key_of) {
  const auto text = decode_euc_kr(bytes);
  std::unordered_map<Key, std::vector<std::string>> table;
  std::optional<Key> current;
  for (const auto field : split_fields(text)) {
    const auto trimmed = trim(field);
    if (trimmed.empty()) continue;
    if (auto key = key_of(trimmed)) {
      current = std::move(*key);
      continue;
    }
    if (!current) continue;
    auto lines = visible_lines(field);
    if (lines.empty()) continue;
    auto& list = table[*current];
    for (auto& line : lines) list.push_back(std::move(line));
  }
  return table;
}

}  // namespace

ItemTextTable parse_item_name_table(std::span<const std::uint8_t> bytes) {
  return parse_id_text_lines(bytes, true);
}

ItemTextTable parse_item_res_table(std::span<const std::uint8_t> bytes) {
  return parse_id_text_lines(bytes, false);
}

std::unordered_set<std::uint16_t> parse_id_set_table(std::span<const std::uint8_t> bytes) {
  const auto text = decode_euc_kr(bytes);
  std::unordered_set<std::uint16_t> ids;
  for (const auto line : content_lines(text)) {
    if (const auto id = parse_unsigned<std::uint16_t>(split_fields(line)[0])) ids.insert(*id);
  }
  return ids;
}

ItemLinesTable parse_item_description_table(std::span<const std::uint8_t> bytes) {
  return parse_descriptions<std::uint16_t>(
      bytes, [](std::string_view trimmed) { return parse_unsigned<std::uint16_t>(trimmed); });
}

SkillTextTable parse_skill_name_table(std::span<const std::uint8_t> bytes) {
  const auto text = decode_euc_kr(bytes);
  SkillTextTable table;
  for (const auto line : content_lines(text)) {
    const auto fields = split_fields(line);
    if (fields.size() < 2) continue;
    const auto key = trim(fields[0]);
    const auto value = trim(fields[1]);
    if (key.empty() || value.empty()) continue;
    table[std::string(key)] = replace_underscores(value);
  }
  return table;
}

SkillLinesTable parse_skill_description_table(std::span<const std::uint8_t> bytes) {
  return parse_descriptions<std::string>(
      bytes, [](std::string_view trimmed) -> std::optional<std::string> {
        const bool key = trimmed.find(' ') == std::string_view::npos &&
                         trimmed.find('\n') == std::string_view::npos &&
                         trimmed.find('_') != std::string_view::npos;
        if (!key) return std::nullopt;
        return std::string(trimmed);
      });
}

SkillSpTable parse_level_use_skill_sp_table(std::span<const std::uint8_t> bytes) {
  const auto text = decode_euc_kr(bytes);
  SkillSpTable table;
  std::optional<std::string> name;
  std::vector<std::int16_t> values;
  const auto close_block = [&] {
    if (name && !values.empty()) table[*name] = values;
    name.reset();
    values.clear();
  };
  for (const auto line : split_lines(text)) {
    const auto trimmed = trim(line);
    if (trimmed.empty()) continue;
    if (trimmed == "@") {
      close_block();
      continue;
    }
    if (is_comment_line(trimmed)) continue;
    auto rest = trimmed;
    while (!rest.empty() && rest.back() == '#') rest.remove_suffix(1);
    if (rest.empty()) continue;
    if (const auto amount = parse_i16(rest)) {
      values.push_back(*amount);
    } else if (rest.find('_') != std::string_view::npos) {
      close_block();
      name = std::string(rest);
    }
  }
  close_block();
  return table;
}

QuestTable parse_questid2display(std::span<const std::uint8_t> bytes) {
  const auto text = decode_euc_kr(bytes);
  std::string joined;
  bool first = true;
  for (const auto line : split_lines(text)) {
    if (is_comment_line(trim(line))) continue;
    if (!first) joined += '\n';
    joined += line;
    first = false;
  }
  const auto fields = split_fields(joined);
  QuestTable table;
  // Groups of six from the first field; a "#" too many or too few shifts
  // every later group, as the file format has no way to resynchronise.
  for (std::size_t i = 0; i + 6 <= fields.size(); i += 6) {
    const auto id = parse_unsigned<std::uint32_t>(trim(fields[i]));
    if (!id) continue;
    table[*id] = QuestDisplay{std::string(trim(fields[i + 1])), std::string(trim(fields[i + 2])),
                              std::string(trim(fields[i + 3])), std::string(trim(fields[i + 4])),
                              std::string(trim(fields[i + 5]))};
  }
  return table;
}

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The text after "=": trimmed, trailing commas removed, trimmed again.
std::string_view assigned_value(std::string_view after_equals) {
  auto value = trim(after_equals);
  while (!value.empty() && value.back() == ',') value.remove_suffix(1);
  return trim(value);
}

}  // namespace

ItemTextTable build_accessory_table(std::string_view accessory_id_text,
                                    std::string_view accessory_name_text) {
  constexpr std::string_view kIdPrefix = "ACCESSORY_";
  constexpr std::string_view kNamePrefix = "ACCESSORY_IDs.ACCESSORY_";

  // Ordered by name so that the join below gives the same result every time.
  std::map<std::string, std::uint32_t> ids;
  for (const auto line : split_lines(accessory_id_text)) {
    const auto trimmed = trim(line);
    if (trimmed.empty() || starts_with(trimmed, "--")) continue;
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) continue;
    auto name = trim(trimmed.substr(0, equals));
    while (starts_with(name, kIdPrefix)) name.remove_prefix(kIdPrefix.size());
    const auto number = parse_unsigned<std::uint32_t>(assigned_value(trimmed.substr(equals + 1)));
    if (!number) continue;
    ids[std::string(name)] = *number;
  }

  std::unordered_map<std::string, std::string> sprites;
  for (const auto line : split_lines(accessory_name_text)) {
    const auto trimmed = trim(line);
    if (trimmed.empty() || starts_with(trimmed, "--") || !starts_with(trimmed, "[")) continue;
    const auto close = trimmed.find(']', 1);
    if (close == std::string_view::npos) continue;
    auto name = trim(trimmed.substr(1, close - 1));
    if (starts_with(name, kNamePrefix)) name.remove_prefix(kNamePrefix.size());
    const auto equals = trimmed.find('=', close + 1);
    if (equals == std::string_view::npos) continue;
    const auto value = assigned_value(trimmed.substr(equals + 1));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    sprites[std::string(name)] = std::string(value.substr(1, value.size() - 2));
  }

  ItemTextTable table;
  for (const auto& [name, number] : ids) {
    const auto sprite = sprites.find(name);
    if (sprite == sprites.end()) continue;
    table[static_cast<std::uint16_t>(number & 0xFFFF)] = sprite->second;
  }
  return table;
}

}  // namespace kelvanor::formats::lua_table
