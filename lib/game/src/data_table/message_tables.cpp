#include <kelvanor/game/data_table/message_tables.hpp>

#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/lub.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <array>

#include "data_table/builtin_lists.hpp"
#include "data_table/table_text.hpp"

namespace kelvanor::game::data_table {

namespace lua_table = formats::lua_table;
using detail::Bytes;
using detail::read_optional;
using detail::table_logger;

namespace {

constexpr std::string_view kMessages = "data/msgstringtable.txt";
constexpr std::string_view kQuests = "data/questid2display.txt";

// Where the accessory scripts may lie, in the order they are tried.
constexpr std::array<std::string_view, 3> kAccessoryIdScripts = {
    "data/luafiles514/lua files/datainfo/accessoryid.lub",
    "data/lua files/datainfo/accessoryid.lua",
    "data/lua files/datainfo/accessoryid.lub",
};
constexpr std::array<std::string_view, 3> kAccessoryNameScripts = {
    "data/luafiles514/lua files/datainfo/accname.lub",
    "data/lua files/datainfo/accname.lua",
    "data/lua files/datainfo/accname.lub",
};

// The compiled class-name tables: the job and NPC identities (number ->
// constant name), and the job names, whose chunk builds its table from the
// identities' constants.
constexpr std::array<std::string_view, 2> kJobIdentityChunks = {
    "data/luafiles514/lua files/datainfo/jobidentity.lub",
    "data/lua files/datainfo/jobidentity.lub",
};
constexpr std::array<std::string_view, 2> kNpcIdentityChunks = {
    "data/luafiles514/lua files/datainfo/npcidentity.lub",
    "data/lua files/datainfo/npcidentity.lub",
};
constexpr std::array<std::string_view, 2> kJobNameChunks = {
    "data/luafiles514/lua files/datainfo/jobname.lub",
    "data/lua files/datainfo/jobname.lub",
};

struct FoundFile {
  std::string_view path;
  Bytes bytes;
};

template <std::size_t N>
std::optional<FoundFile> find_first(const formats::GrfArchive& archive,
                                    const std::array<std::string_view, N>& paths) {
  for (const std::string_view path : paths) {
    if (auto bytes = read_optional(archive, path)) return FoundFile{path, std::move(*bytes)};
  }
  return std::nullopt;
}

template <std::size_t N>
std::optional<Bytes> read_first(const formats::GrfArchive& archive,
                                const std::array<std::string_view, N>& paths) {
  if (auto found = find_first(archive, paths)) return std::move(found->bytes);
  return std::nullopt;
}

// An identity constant names the sprite after its prefix ("JT_PORING" ->
// "PORING").
std::string_view sprite_name_of_constant(std::string_view constant) {
  if (constant.starts_with("JT_")) constant.remove_prefix(3);
  return constant;
}

std::unordered_map<std::uint16_t, std::string> accessories_from_scripts(
    const formats::GrfArchive& archive) {
  const auto ids = read_first(archive, kAccessoryIdScripts);
  const auto names = read_first(archive, kAccessoryNameScripts);
  if (!ids || !names) return {};
  if (formats::lub::is_compiled_chunk(*ids) || formats::lub::is_compiled_chunk(*names)) {
    auto table = formats::lub::build_accessory_table_from_lub(*ids, *names);
    if (!table) {
      table_logger("accessory_table")
          ->warn("Compiled accessory lua unreadable: {}", table.error().to_string());
      return {};
    }
    return std::move(*table);
  }
  return lua_table::build_accessory_table(lua_table::decode_euc_kr(*ids),
                                          lua_table::decode_euc_kr(*names));
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

}  // namespace

MsgStringTable MsgStringTable::load(const formats::GrfArchive& archive) {
  MsgStringTable table = detail::parse_or_empty(archive, kMessages, parse);
  table_logger("msg_string_table")->info("Loaded msg string table: {} entries", table.texts.size());
  return table;
}

MsgStringTable MsgStringTable::parse(std::span<const std::uint8_t> bytes) {
  MsgStringTable table;
  const std::string text = lua_table::decode_euc_kr(bytes);
  for (std::string_view piece : detail::split(text, '#')) {
    while (piece.starts_with('\r') || piece.starts_with('\n')) piece.remove_prefix(1);
    table.texts.emplace_back(piece);
  }
  return table;
}

std::optional<std::string_view> MsgStringTable::get(std::uint16_t id) const {
  if (id >= texts.size() || texts[id].empty()) return std::nullopt;
  return std::string_view(texts[id]);
}

std::optional<std::string> MsgStringTable::format(std::uint16_t id,
                                                  std::span<const std::string> arguments) const {
  const auto text = get(id);
  if (!text) return std::nullopt;
  std::string out;
  out.reserve(text->size());
  std::size_t next_argument = 0;
  for (std::size_t i = 0; i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c != '%' || i + 1 == text->size()) {
      out.push_back(c);
      continue;
    }
    const char kind = (*text)[i + 1];
    if ((kind == 's' || kind == 'd') && next_argument < arguments.size()) {
      out += arguments[next_argument++];
      ++i;
    } else if (kind == 's' || kind == 'd' || kind == '%') {
      // An exhausted placeholder stays as written; "%%" is one '%'.
      if (kind != '%') out.push_back('%');
      out.push_back(kind);
      ++i;
    } else {
      out.push_back('%');
    }
  }
  return out;
}

QuestDisplayTable QuestDisplayTable::load(const formats::GrfArchive& archive) {
  QuestDisplayTable table;
  table.quests = detail::parse_or_empty(archive, kQuests, lua_table::parse_questid2display);
  table_logger("quest_display_table")
      ->info("Loaded quest display table: {} quests", table.quests.size());
  return table;
}

const QuestDisplay* QuestDisplayTable::get(std::uint32_t quest_id) const {
  const auto it = quests.find(quest_id);
  return it == quests.end() ? nullptr : &it->second;
}

std::string QuestDisplayTable::title(std::uint32_t quest_id) const {
  const auto* quest = get(quest_id);
  return quest && !quest->title.empty() ? quest->title : "Unknown Quest";
}

std::string QuestDisplayTable::summary(std::uint32_t quest_id) const {
  const auto* quest = get(quest_id);
  return quest ? quest->summary : std::string();
}

std::string QuestDisplayTable::description(std::uint32_t quest_id) const {
  const auto* quest = get(quest_id);
  return quest ? quest->description : std::string();
}

std::string QuestDisplayTable::icon_texture(std::uint32_t quest_id) const {
  const auto* quest = get(quest_id);
  std::string name = quest ? ascii_lower(quest->icon) : std::string();
  if (name.empty() || name.starts_with("ico")) name = "sg_feel";
  return resources::ui::item::icon(name);
}

std::string QuestDisplayTable::image_texture(std::uint32_t quest_id) const {
  const auto* quest = get(quest_id);
  std::string name = quest ? ascii_lower(quest->image) : std::string();
  if (name.empty()) name = "que_noimage";
  return resources::ui::item::icon(name);
}

AccessoryTable AccessoryTable::load_from_grf(const formats::GrfArchive& archive) {
  AccessoryTable table;
  const auto log = table_logger("accessory_table");
  table.names = accessories_from_scripts(archive);
  if (!table.names.empty()) {
    log->info("Loaded accessory table from lua: {} entries", table.names.size());
    return table;
  }
  const auto builtin = builtin_accessories();
  for (const auto& [id, name] : builtin) table.names.emplace(id, name);
  log->info("No lua files in GRF, using built-in accessory table ({} entries)", builtin.size());
  return table;
}

std::vector<std::pair<std::uint16_t, std::string>> AccessoryTable::sorted_entries() const {
  std::vector<std::pair<std::uint16_t, std::string>> entries(names.begin(), names.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

std::uint16_t AccessoryTable::next_id(std::uint16_t current) const {
  std::optional<std::uint16_t> best;
  for (const auto& entry : names) {
    const std::uint16_t id = entry.first;
    if ((current == 0 || id > current) && (!best || id < *best)) best = id;
  }
  return best.value_or(0);
}

std::uint16_t AccessoryTable::prev_id(std::uint16_t current) const {
  std::optional<std::uint16_t> best;
  for (const auto& entry : names) {
    const std::uint16_t id = entry.first;
    if ((current == 0 || id < current) && (!best || id > *best)) best = id;
  }
  return best.value_or(0);
}

NameTable NameTable::load() {
  NameTable table;
  for (const auto& [id, name] : builtin_class_names()) table.names.emplace(id, name);
  return table;
}

NameTable NameTable::load_from_grf(const formats::GrfArchive& archive) {
  NameTable table = load();
  const auto log = table_logger("name_table");
  const auto unreadable = [&](std::string_view path, const formats::lub::LubError& error) {
    log->warn("Compiled class name lua unreadable: {}: {}", path, error.to_string());
  };
  bool found_any = false;
  // The identity chunks that run, kept for the job-name chunk to read.
  std::vector<Bytes> identity_chunks;
  std::vector<formats::lub::IdNameTable> identities;
  for (const auto* paths : {&kJobIdentityChunks, &kNpcIdentityChunks}) {
    auto found = find_first(archive, *paths);
    if (!found) continue;
    found_any = true;
    auto constants = formats::lub::parse_jt_identity_lub(found->bytes);
    if (!constants) {
      unreadable(found->path, constants.error());
      continue;
    }
    identities.push_back(std::move(*constants));
    identity_chunks.push_back(std::move(found->bytes));
  }
  formats::lub::IdNameTable job_names;
  if (auto found = find_first(archive, kJobNameChunks)) {
    found_any = true;
    std::vector<std::span<const std::uint8_t>> chunks(identity_chunks.begin(),
                                                      identity_chunks.end());
    chunks.emplace_back(found->bytes);
    if (auto names = formats::lub::parse_job_name_lub(chunks)) {
      job_names = std::move(*names);
    } else {
      unreadable(found->path, names.error());
    }
  }
  if (!found_any) return table;

  // A built-in row always wins; then the job names, then the identities in
  // the order read.
  std::size_t added = 0;
  const auto add = [&](std::uint16_t id, std::string_view name) {
    if (!name.empty() && table.names.try_emplace(id, name).second) ++added;
  };
  for (const auto& [id, name] : job_names) add(id, name);
  for (const auto& constants : identities) {
    for (const auto& [id, constant] : constants) add(id, sprite_name_of_constant(constant));
  }
  log->info("Loaded class names from lua: {} entries beside the built-in list", added);
  return table;
}

std::optional<std::string_view> NameTable::get_name(std::uint16_t class_id) const {
  const auto it = names.find(class_id);
  if (it == names.end()) return std::nullopt;
  return std::string_view(it->second);
}

}  // namespace kelvanor::game::data_table
