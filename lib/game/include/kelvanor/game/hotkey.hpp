// The character's 36 hotkey slots as the server stores them (a skill with
// its level, or an item) and the number of rows the hotkey bar shows.
//
// Owns: `HotkeySlot`, `HotkeyEntry`, `HotkeyServerForm`, `HotkeyBar`.
// Threads: main thread.
// Failure: none; a skill id the game does not know leaves its slot empty
// (logged at warning level once per id), an index past the last slot
// answers zeros.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::game::hotkey {

using models::enums::SkillEnum;

// Two words: the kind (a skill's position in `SkillEnum`, 758 empty, 760
// item) and the skill level or the item id.
struct HotkeySlot {
  static constexpr std::uint16_t kEmpty = 758;
  static constexpr std::uint16_t kItem = 760;

  std::uint16_t kind = kEmpty;
  std::uint16_t value = 0;

  [[nodiscard]] bool is_skill() const { return kind < SkillEnum::kCount; }
  friend bool operator==(const HotkeySlot&, const HotkeySlot&) = default;
};

// One entry of the server's hotkey list.
struct HotkeyEntry {
  std::uint32_t id = 0;
  bool is_skill = false;
  std::uint16_t level = 0;
};

// A slot as the server takes it.
struct HotkeyServerForm {
  std::uint8_t is_skill = 0;
  std::uint32_t id = 0;
  std::uint16_t count_or_level = 0;

  friend bool operator==(const HotkeyServerForm&, const HotkeyServerForm&) = default;
};

class HotkeyBar {
 public:
  static constexpr std::size_t kSlots = 36;
  static constexpr std::uint8_t kMaxRows = 4;

  std::array<HotkeySlot, kSlots> slots{};
  std::uint8_t window_byte = 0;  // the hotkey bar window's
  std::uint8_t visible_rows = 1;

  // Fills the slots from the first on (at most 36); later slots stay.
  void set_from_server(std::span<const HotkeyEntry> entries);
  void set_visible_rows(std::uint8_t count);
  [[nodiscard]] HotkeyServerForm to_server_format(std::size_t index) const;
  // Keeps the skill's slots in step with its new level; the changed slot
  // indices, ascending.
  std::vector<std::size_t> apply_skill_level_change(SkillEnum skill, std::uint16_t old_level,
                                                    std::uint16_t new_level);

 private:
  // The unknown skill ids already logged.
  common::ReportedOnce<std::uint32_t> unknown_skills_;
};

}  // namespace kelvanor::game::hotkey
