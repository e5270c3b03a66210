// The item and card tables read from the game archive at start-up: display
// names, resource (sprite and icon) names, description lines, card-slot
// counts, card name texts with their placement, and card illustrations.
//
// Owns: six plain tables, keyed by the u16 item or card id, built once by
// their `load` and read-only afterwards.
// Threads: built and read on the main thread; a built table may be read from
// any thread.
// Failure: no load fails. A missing or unreadable file leaves its table (or
// that half of it) empty, with at most one log line; lookups of absent ids
// give none, 0 or the "Item #{id}" text.
#pragma once

#include <cstdint>
#include <kelvanor/game/data_table/archive_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvanor::game::data_table {

using ItemTexts = std::unordered_map<std::uint16_t, std::string>;
using ItemLines = std::unordered_map<std::uint16_t, std::vector<std::string>>;

// Item display names of identified and unidentified items.
struct ItemNameTable {
  ItemTexts identified;
  ItemTexts unidentified;

  [[nodiscard]] static ItemNameTable load(const formats::GrfArchive& archive);
  // The identified name, else "Item #{id}".
  [[nodiscard]] std::string get_name_or_id(std::uint16_t id) const;
  // Identified items look in the identified names only; unidentified ones in
  // the unidentified names, then the identified ones; else "Item #{id}".
  [[nodiscard]] std::string get_name_or_id_for(std::uint16_t id, bool is_identified) const;
};

// Sprite and icon stems of items.
struct ItemResourceTable {
  ItemTexts identified;
  ItemTexts unidentified;

  [[nodiscard]] static ItemResourceTable load(const formats::GrfArchive& archive);
  [[nodiscard]] std::optional<std::string_view> get_resource_name(std::uint16_t id) const;
  // The same fallback as `ItemNameTable::get_name_or_id_for`, without the text.
  [[nodiscard]] std::optional<std::string_view> get_resource_name_for(std::uint16_t id,
                                                                      bool is_identified) const;
  // The icon path of the identified resource name.
  [[nodiscard]] std::optional<std::string> item_icon_path(std::uint16_t id) const;
  // The floor sprite base path (no extension) of `get_resource_name_for`.
  [[nodiscard]] std::optional<std::string> item_sprite_path(std::uint16_t id,
                                                            bool is_identified) const;
};

// Description lines of items, as stored.
struct ItemDescriptionTable {
  ItemLines identified;
  ItemLines unidentified;

  [[nodiscard]] static ItemDescriptionTable load(const formats::GrfArchive& archive);
  // The resource-name fallback; null when neither half has the id.
  [[nodiscard]] const std::vector<std::string>* get(std::uint16_t id, bool is_identified) const;
};

// Card slots per item.
struct ItemSlotCountTable {
  std::unordered_map<std::uint16_t, std::uint8_t> counts;

  [[nodiscard]] static ItemSlotCountTable load(const formats::GrfArchive& archive);
  // 0 when absent.
  [[nodiscard]] std::uint8_t get_slot_count(std::uint16_t id) const;
};

// Card name texts. In an item's name a card's text goes after the item name
// when the card is a postfix card, before it otherwise; a card without a text
// adds nothing.
struct CardNameTable {
  ItemTexts names;
  std::unordered_set<std::uint16_t> postfix_ids;

  [[nodiscard]] static CardNameTable load(const formats::GrfArchive& archive);
  [[nodiscard]] std::optional<std::string_view> get_card_name(std::uint16_t card_id) const;
  [[nodiscard]] bool is_postfix(std::uint16_t card_id) const;
};

// Card illustration names. The table is read from the archive, else from the
// same relative path in the working directory.
struct CardIllustrationTable {
  ItemTexts names;

  [[nodiscard]] static CardIllustrationTable load(const formats::GrfArchive& archive);
  [[nodiscard]] std::optional<std::string> illustration_path(std::uint16_t card_id) const;
};

}  // namespace kelvanor::game::data_table
