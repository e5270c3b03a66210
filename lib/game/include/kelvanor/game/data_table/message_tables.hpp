// The numbered message texts with their placeholder substitution, the quest
// display texts, the headgear accessory sprite names and the class sprite
// names.
//
// Owns: four plain tables built once at start-up. The accessory table comes
// from the game's accessory scripts, or from a built-in list when they are
// missing or unreadable; the class names come from a built-in list, and the
// classes it lacks from the archive's compiled class-name tables.
// Threads: built and read on the main thread; a built table may be read from
// any thread.
// Failure: no load fails; missing files give empty tables (the accessory
// table its built-in list) with one log line. Lookups of absent ids give
// none, 0, an empty text or the stated fallback.
#pragma once

#include <kelvanor/formats/lua_table.hpp>
#include <kelvanor/game/data_table/archive_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvanor::game::data_table {

struct MsgStringTable {
  // The message id is the position.
  std::vector<std::string> texts;

  [[nodiscard]] static MsgStringTable load(const formats::GrfArchive& archive);
  // The pieces between '#', each without the line breaks at its start.
  [[nodiscard]] static MsgStringTable parse(std::span<const std::uint8_t> bytes);
  // None past the end of the list or for an empty text.
  [[nodiscard]] std::optional<std::string_view> get(std::uint16_t id) const;
  // The text with "%s" and "%d" replaced by the arguments in turn ("%%" gives
  // "%"); a placeholder left without an argument, or "%" before any other
  // character or at the end, stays as written.
  [[nodiscard]] std::optional<std::string> format(std::uint16_t id,
                                                  std::span<const std::string> arguments) const;
};

using formats::lua_table::QuestDisplay;

struct QuestDisplayTable {
  std::unordered_map<std::uint32_t, QuestDisplay> quests;

  [[nodiscard]] static QuestDisplayTable load(const formats::GrfArchive& archive);
  [[nodiscard]] const QuestDisplay* get(std::uint32_t quest_id) const;
  // "Unknown Quest" when the quest is absent or has no title.
  [[nodiscard]] std::string title(std::uint32_t quest_id) const;
  [[nodiscard]] std::string summary(std::uint32_t quest_id) const;
  [[nodiscard]] std::string description(std::uint32_t quest_id) const;
  // The icon's item-icon path, its name in ASCII lower case; "sg_feel" when
  // the quest is absent, the name is empty or begins with "ico".
  [[nodiscard]] std::string icon_texture(std::uint32_t quest_id) const;
  // The picture's item-icon path, lower-cased alike; "que_noimage" when the
  // quest is absent or the name is empty.
  [[nodiscard]] std::string image_texture(std::uint32_t quest_id) const;
};

struct AccessoryTable {
  // Headgear view id -> accessory sprite name.
  std::unordered_map<std::uint16_t, std::string> names;

  // From the accessory id and name scripts (compiled or plain) found at the
  // first of three places each; the built-in list when they give nothing.
  [[nodiscard]] static AccessoryTable load_from_grf(const formats::GrfArchive& archive);
  [[nodiscard]] std::vector<std::pair<std::uint16_t, std::string>> sorted_entries() const;
  // The smallest id above `current` (the smallest id for 0); 0 for none.
  [[nodiscard]] std::uint16_t next_id(std::uint16_t current) const;
  // The largest id below `current` (the largest id for 0); 0 for none.
  [[nodiscard]] std::uint16_t prev_id(std::uint16_t current) const;
};

struct NameTable {
  // Class id -> sprite name (jobs, NPCs, monsters, homunculi, mercenaries).
  std::unordered_map<std::uint16_t, std::string> names;

  // The built-in list; no file is read.
  [[nodiscard]] static NameTable load();
  // The built-in list, and for every class id it lacks the sprite name the
  // archive's compiled job-name or identity tables give (an identity
  // constant without its "JT_" prefix). A missing table adds nothing; an
  // unreadable one logs a warning and adds nothing.
  [[nodiscard]] static NameTable load_from_grf(const formats::GrfArchive& archive);
  [[nodiscard]] std::optional<std::string_view> get_name(std::uint16_t class_id) const;
};

}  // namespace kelvanor::game::data_table
