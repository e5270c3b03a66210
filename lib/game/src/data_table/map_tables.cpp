#include <kelvanor/game/data_table/map_tables.hpp>

#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/text.hpp>

#include <algorithm>
#include <vector>

#include "data_table/load_once.hpp"
#include "data_table/table_text.hpp"

namespace kelvanor::game {

std::string map_key(std::string_view name) {
  std::string key = formats::unicode_lower(data_table::detail::trim(name));
  if (key.ends_with(".gat") || key.ends_with(".rsw")) key.resize(key.size() - 4);
  return key;
}

}  // namespace kelvanor::game

namespace kelvanor::game::data_table {

using detail::parse_unsigned;
using detail::table_logger;
using detail::trim;
using models::enums::EffectId;

namespace {

constexpr std::string_view kMapNames = "data/mapnametable.txt";
constexpr std::string_view kMapPositions = "data/mappostable.txt";
constexpr std::string_view kFogTable = "data/fogparametertable.txt";
constexpr std::string_view kIndoorTable = "data/indoorrswtable.txt";

bool skipped_line(std::string_view line) { return line.empty() || line.starts_with("//"); }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// The sky cloud of some maps; the names match world file names of the game
// data byte for byte.
struct CloudRow {
  std::string_view stem;
  EffectId::Member effect;
};
constexpr CloudRow kCloudRows[] = {
    {"gef_fild07", EffectId::Cloud},   {"mjolnir_01", EffectId::Cloud},
    {"yuno", EffectId::Cloud2},        {"gonryun", EffectId::Cloud2},
    {"gon_dun02", EffectId::Cloud2},   {"ra_temsky", EffectId::Cloud2},
    {"que_temsky", EffectId::Cloud2},  {"sch_gld", EffectId::Cloud2},
    {"bat_fild02", EffectId::Cloud2},  {"bat_b01", EffectId::Cloud2},
    {"bat_b02", EffectId::Cloud2},     {"valkyrie", EffectId::Cloud3},
    {"rwc01", EffectId::Cloud3},       {"himinn", EffectId::Cloud3},
    {"que_qsch01", EffectId::Cloud3},  {"que_qsch02", EffectId::Cloud3},
    {"que_qsch03", EffectId::Cloud3},  {"que_qsch04", EffectId::Cloud3},
    {"que_qsch05", EffectId::Cloud3},  {"que_qaru01", EffectId::Cloud3},
    {"que_qaru02", EffectId::Cloud3},  {"que_qaru03", EffectId::Cloud3},
    {"que_qaru04", EffectId::Cloud3},  {"que_qaru05", EffectId::Cloud3},
    {"einbroch", EffectId::Cloud4},    {"airplane", EffectId::Cloud5},
    {"airplane_01", EffectId::Cloud5}, {"thana_boss", EffectId::Cloud6},
    {"moc_fild22", EffectId::Cloud6},  {"moc_fild22b", EffectId::Cloud6},
    {"6@tower", EffectId::Cloud7},     {"5@tower", EffectId::Cloud8},
};

struct ColorRow {
  std::string_view stem;
  std::array<std::uint8_t, 3> rgb;
};
constexpr std::array<std::uint8_t, 3> kSky{153, 204, 255};
constexpr std::array<std::uint8_t, 3> kDusk{102, 153, 204};
constexpr ColorRow kColorRows[] = {
    {"yuno", kSky},
    {"valkyrie", kSky},
    {"rwc01", kSky},
    {"himinn", kSky},
    {"airplane", kSky},
    {"airplane_01", kSky},
    {"sch_gld", kSky},
    {"bat_fild02", kSky},
    {"que_qsch01", kSky},
    {"que_qsch02", kSky},
    {"que_qsch03", kSky},
    {"que_qsch04", kSky},
    {"que_qsch05", kSky},
    {"que_qaru01", kSky},
    {"que_qaru02", kSky},
    {"que_qaru03", kSky},
    {"que_qaru04", kSky},
    {"que_qaru05", kSky},
    {"bat_b01", kSky},
    {"bat_b02", kSky},
    {"gonryun", kDusk},
    {"gon_dun02", kDusk},
    {"ra_temsky", kDusk},
    {"que_temsky", kDusk},
    {"thana_boss", {224, 213, 194}},
    {"5@tower", {51, 0, 51}},
};

template <class Row, std::size_t N>
const Row* find_stem(const Row (&rows)[N], std::string_view map_name) {
  const std::string stem = map_cloud_table::map_stem(map_name);
  for (const Row& row : rows) {
    if (equal_ignoring_ascii_case(row.stem, stem)) return &row;
  }
  return nullptr;
}

std::uint64_t area_of(const WorldMapRect& r) {
  const std::uint64_t width = r.x_max >= r.x_min ? r.x_max - r.x_min : 0;
  const std::uint64_t height = r.y_max >= r.y_min ? r.y_max - r.y_min : 0;
  return width * height;
}

}  // namespace

MapNameTable MapNameTable::load(const formats::GrfArchive& archive) {
  MapNameTable table = detail::parse_or_empty(archive, kMapNames, parse);
  table_logger("map_name_table")->info("Loaded map name table: {} entries", table.names.size());
  return table;
}

MapNameTable MapNameTable::parse(std::span<const std::uint8_t> bytes) {
  MapNameTable table;
  const std::string text = formats::lua_table::decode_euc_kr(bytes);
  for (const std::string_view raw : detail::split_lines(text)) {
    const std::string_view line = trim(raw);
    if (skipped_line(line)) continue;
    const auto fields = detail::split(line, '#');
    if (fields.size() < 2) continue;
    const std::string_view name = trim(fields[1]);
    if (fields[0].empty() || name.empty()) continue;
    table.names.insert_or_assign(map_key(fields[0]), std::string(name));
  }
  return table;
}

std::optional<std::string_view> MapNameTable::display_name(std::string_view map_name) const {
  const auto it = names.find(map_key(map_name));
  if (it == names.end()) return std::nullopt;
  return std::string_view(it->second);
}

MapPositionTable MapPositionTable::load(const formats::GrfArchive& archive) {
  MapPositionTable table = detail::parse_or_empty(archive, kMapPositions, parse);
  table_logger("map_position_table")
      ->info("Loaded map position table: {} entries", table.rects.size());
  return table;
}

MapPositionTable MapPositionTable::parse(std::span<const std::uint8_t> bytes) {
  MapPositionTable table;
  const std::string text = formats::decode_utf8_lossy(bytes);
  for (const std::string_view raw : detail::split(text, '\n')) {
    const std::string_view line = trim(raw);
    if (skipped_line(line)) continue;
    const auto fields = detail::split(line, '#');
    if (fields.size() < 2) continue;
    const auto kind = parse_unsigned<std::uint8_t>(trim(fields[0]));
    const std::string_view name = trim(fields[1]);
    if (!kind || name.empty()) continue;
    std::vector<std::uint16_t> numbers;
    for (std::size_t i = 2; i < fields.size(); ++i) {
      if (const auto n = parse_unsigned<std::uint16_t>(trim(fields[i]))) numbers.push_back(*n);
    }
    if (numbers.size() != 4) continue;
    table.rects.insert_or_assign(
        map_key(name), WorldMapRect{numbers[0], numbers[1], numbers[2], numbers[3], *kind});
  }
  return table;
}

std::optional<WorldMapRect> MapPositionTable::rect(std::string_view map_name) const {
  const auto it = rects.find(map_key(map_name));
  if (it == rects.end()) return std::nullopt;
  return it->second;
}

std::optional<std::pair<std::string, WorldMapRect>> MapPositionTable::at_pixel(
    std::uint16_t x, std::uint16_t y) const {
  const std::pair<const std::string, WorldMapRect>* best = nullptr;
  for (const auto& entry : rects) {
    const WorldMapRect& r = entry.second;
    if (x < r.x_min || x > r.x_max || y < r.y_min || y > r.y_max) continue;
    if (!best || area_of(r) < area_of(best->second)) best = &entry;
  }
  if (!best) return std::nullopt;
  return std::pair<std::string, WorldMapRect>(best->first, best->second);
}

std::string map_cloud_table::map_stem(std::string_view map_name) {
  const std::size_t slash = map_name.find_last_of("/\\");
  std::string_view stem = slash == std::string_view::npos ? map_name : map_name.substr(slash + 1);
  while (stem.ends_with('\0')) stem.remove_suffix(1);
  if (stem.size() >= 4 && equal_ignoring_ascii_case(stem.substr(stem.size() - 4), ".rsw")) {
    stem.remove_suffix(4);
  }
  return std::string(stem);
}

std::optional<EffectId> map_cloud_table::map_cloud_effect(std::string_view map_name) {
  const auto* row = find_stem(kCloudRows, map_name);
  if (!row) return std::nullopt;
  return EffectId(row->effect);
}

std::optional<std::array<float, 3>> map_cloud_table::map_background_color(
    std::string_view map_name) {
  const auto* row = find_stem(kColorRows, map_name);
  if (!row) return std::nullopt;
  return std::array<float, 3>{row->rgb[0] / 255.0f, row->rgb[1] / 255.0f, row->rgb[2] / 255.0f};
}

std::optional<formats::FogTable> detail::load_fog_table(const formats::GrfArchive& archive) {
  const auto log = table_logger("fog_table");
  const auto bytes = archive.read_file(kFogTable);
  if (!bytes) {
    log->info("No fog table in GRF: {}", bytes.error().to_string());
    return std::nullopt;
  }
  auto table = formats::FogTable::parse(*bytes);
  if (!table) {
    log->warn("Failed to parse fog table: {}", table.error().to_string());
    return std::nullopt;
  }
  log->info("Loaded fog table ({} entries)", table->size());
  return std::move(*table);
}

IndoorSet detail::load_indoor_table(const formats::GrfArchive& archive) {
  const auto log = table_logger("indoor_table");
  const auto bytes = archive.read_file(kIndoorTable);
  if (!bytes) {
    log->info("No indoor rsw table in GRF: {}", bytes.error().to_string());
    return {};
  }
  IndoorSet set = parse_indoor_table(*bytes);
  log->info("Loaded indoor rsw table ({} entries)", set.size());
  return set;
}

IndoorSet parse_indoor_table(std::span<const std::uint8_t> bytes) {
  IndoorSet set;
  const std::string text = formats::decode_utf8_lossy(bytes);
  for (const std::string_view raw : detail::split_lines(text)) {
    std::string_view line = trim(raw);
    if (skipped_line(line)) continue;
    while (line.ends_with('#')) line.remove_suffix(1);
    line = trim(line);
    if (line.empty()) continue;
    std::string name(line);
    std::transform(name.begin(), name.end(), name.begin(), ascii_lower);
    set.insert(std::move(name));
  }
  return set;
}

const formats::FogTable* fog_table(const formats::GrfArchive& archive) {
  static detail::LoadOnce<std::optional<formats::FogTable>> once;
  const auto& table = once.get([&] { return detail::load_fog_table(archive); });
  return table ? &*table : nullptr;
}

const IndoorSet& indoor_table(const formats::GrfArchive& archive) {
  static detail::LoadOnce<IndoorSet> once;
  return once.get([&] { return detail::load_indoor_table(archive); });
}

}  // namespace kelvanor::game::data_table
