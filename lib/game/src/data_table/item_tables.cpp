#include <kelvanor/game/data_table/item_tables.hpp>

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/lua_table.hpp>
#include <kelvanor/resources/paths.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data_table/table_text.hpp"

namespace kelvanor::game::data_table {

namespace lua_table = formats::lua_table;
using detail::Bytes;
using detail::parse_or_empty;
using detail::read_optional;
using detail::table_logger;

namespace {

constexpr std::string_view kIdentifiedNames = "data/idnum2itemdisplaynametable.txt";
constexpr std::string_view kUnidentifiedNames = "data/num2itemdisplaynametable.txt";
constexpr std::string_view kIdentifiedResources = "data/idnum2itemresnametable.txt";
constexpr std::string_view kUnidentifiedResources = "data/num2itemresnametable.txt";
constexpr std::string_view kIdentifiedDescriptions = "data/idnum2itemdesctable.txt";
constexpr std::string_view kUnidentifiedDescriptions = "data/num2itemdesctable.txt";
constexpr std::string_view kSlotCounts = "data/itemslotcounttable.txt";
constexpr std::string_view kCardPrefixes = "data/cardprefixnametable.txt";
constexpr std::string_view kCardPostfixes = "data/cardpostfixnametable.txt";
constexpr std::string_view kCardIllustrations = "data/num2cardillustnametable.txt";

// A table of two halves, each from its own file.
template <class Table, class Parse>
Table load_halves(const formats::GrfArchive& archive, std::string_view identified_path,
                  std::string_view unidentified_path, Parse parse) {
  Table table;
  table.identified = parse_or_empty(archive, identified_path, parse);
  table.unidentified = parse_or_empty(archive, unidentified_path, parse);
  return table;
}

template <class Map>
const typename Map::mapped_type* find(const Map& map, std::uint16_t id) {
  const auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

// Identified ids look in `identified` only; unidentified ones fall back to it.
template <class Map>
const typename Map::mapped_type* find_for(const Map& identified, const Map& unidentified,
                                          std::uint16_t id, bool is_identified) {
  if (!is_identified) {
    if (const auto* found = find(unidentified, id)) return found;
  }
  return find(identified, id);
}

std::optional<std::string_view> view_of(const std::string* text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

std::optional<Bytes> read_loose_file(std::string_view path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

ItemNameTable ItemNameTable::load(const formats::GrfArchive& archive) {
  auto table = load_halves<ItemNameTable>(archive, kIdentifiedNames, kUnidentifiedNames,
                                          lua_table::parse_item_name_table);
  const auto log = table_logger("item_name_table");
  log->info("Loaded item name tables from GRF: {} identified, {} unidentified",
            table.identified.size(), table.unidentified.size());
  if (table.unidentified.empty()) {
    log->warn("{} is missing: unidentified items will show their real name", kUnidentifiedNames);
  }
  return table;
}

std::string ItemNameTable::get_name_or_id(std::uint16_t id) const {
  return get_name_or_id_for(id, true);
}

std::string ItemNameTable::get_name_or_id_for(std::uint16_t id, bool is_identified) const {
  if (const auto* name = find_for(identified, unidentified, id, is_identified)) return *name;
  return fmt::format("Item #{}", id);
}

ItemResourceTable ItemResourceTable::load(const formats::GrfArchive& archive) {
  auto table = load_halves<ItemResourceTable>(archive, kIdentifiedResources, kUnidentifiedResources,
                                              lua_table::parse_item_res_table);
  const auto log = table_logger("item_resource_table");
  log->info("Loaded item resource tables from GRF: {} identified, {} unidentified",
            table.identified.size(), table.unidentified.size());
  if (table.unidentified.empty()) {
    log->warn("{} is missing: unidentified items will show their real icon",
              kUnidentifiedResources);
  }
  return table;
}

std::optional<std::string_view> ItemResourceTable::get_resource_name(std::uint16_t id) const {
  return view_of(find(identified, id));
}

std::optional<std::string_view> ItemResourceTable::get_resource_name_for(std::uint16_t id,
                                                                         bool is_identified) const {
  return view_of(find_for(identified, unidentified, id, is_identified));
}

std::optional<std::string> ItemResourceTable::item_icon_path(std::uint16_t id) const {
  const auto name = get_resource_name(id);
  if (!name) return std::nullopt;
  return resources::ui::item::icon(*name);
}

std::optional<std::string> ItemResourceTable::item_sprite_path(std::uint16_t id,
                                                               bool is_identified) const {
  const auto name = get_resource_name_for(id, is_identified);
  if (!name) return std::nullopt;
  return resources::sprite::item::of(*name);
}

ItemDescriptionTable ItemDescriptionTable::load(const formats::GrfArchive& archive) {
  auto table =
      load_halves<ItemDescriptionTable>(archive, kIdentifiedDescriptions, kUnidentifiedDescriptions,
                                        lua_table::parse_item_description_table);
  table_logger("item_description_table")
      ->info("Loaded item description tables: {} identified, {} unidentified",
             table.identified.size(), table.unidentified.size());
  return table;
}

const std::vector<std::string>* ItemDescriptionTable::get(std::uint16_t id,
                                                          bool is_identified) const {
  return find_for(identified, unidentified, id, is_identified);
}

ItemSlotCountTable ItemSlotCountTable::load(const formats::GrfArchive& archive) {
  ItemSlotCountTable table;
  const auto log = table_logger("item_slot_count_table");
  const auto bytes = read_optional(archive, kSlotCounts);
  if (!bytes) {
    log->warn("No item slot count table found in GRF");
    return table;
  }
  for (const auto& [id, text] : lua_table::parse_item_name_table(*bytes)) {
    if (const auto count = detail::parse_unsigned<std::uint8_t>(text)) table.counts[id] = *count;
  }
  log->info("Loaded item slot count table: {} entries", table.counts.size());
  return table;
}

std::uint8_t ItemSlotCountTable::get_slot_count(std::uint16_t id) const {
  const auto* count = find(counts, id);
  return count ? *count : 0;
}

CardNameTable CardNameTable::load(const formats::GrfArchive& archive) {
  CardNameTable table;
  table.names = parse_or_empty(archive, kCardPrefixes, lua_table::parse_item_name_table);
  table.postfix_ids = parse_or_empty(archive, kCardPostfixes, lua_table::parse_id_set_table);
  table_logger("card_name_table")
      ->info("Loaded card name table: {} prefixes, {} postfixes", table.names.size(),
             table.postfix_ids.size());
  return table;
}

std::optional<std::string_view> CardNameTable::get_card_name(std::uint16_t card_id) const {
  return view_of(find(names, card_id));
}

bool CardNameTable::is_postfix(std::uint16_t card_id) const {
  return postfix_ids.contains(card_id);
}

CardIllustrationTable CardIllustrationTable::load(const formats::GrfArchive& archive) {
  CardIllustrationTable table;
  const auto log = table_logger("card_illustration_table");
  auto bytes = read_optional(archive, kCardIllustrations);
  if (!bytes) bytes = read_loose_file(kCardIllustrations);
  if (!bytes) {
    log->warn("Card illustration table not found in GRF or filesystem: {}", kCardIllustrations);
    return table;
  }
  table.names = lua_table::parse_item_res_table(*bytes);
  log->info("Loaded card illustration table: {} entries", table.names.size());
  return table;
}

std::optional<std::string> CardIllustrationTable::illustration_path(std::uint16_t card_id) const {
  const auto* name = find(names, card_id);
  if (!name) return std::nullopt;
  return resources::ui::cardbmp::named(*name);
}

}  // namespace kelvanor::game::data_table
