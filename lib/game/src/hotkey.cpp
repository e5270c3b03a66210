#include <kelvanor/common/log.hpp>
#include <kelvanor/game/hotkey.hpp>

#include <algorithm>

namespace kelvanor::game::hotkey {

namespace {

auto& hotkey_log() {
  static const auto logger = common::logger("kelvanor_game::hotkey");
  return logger;
}

}  // namespace

void HotkeyBar::set_from_server(std::span<const HotkeyEntry> entries) {
  const auto count = std::min(entries.size(), kSlots);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& entry = entries[i];
    HotkeySlot slot;
    if (entry.id == 0) {
      // empty
    } else if (entry.is_skill) {
      if (const auto skill = SkillEnum::try_from_value(entry.id)) {
        slot = {static_cast<std::uint16_t>(skill->index()), entry.level};
      } else if (unknown_skills_.first(entry.id)) {
        hotkey_log()->warn("Hotkey slot {} names unknown skill id {}: the slot stays empty", i,
                           entry.id);
      }
    } else {
      slot = {HotkeySlot::kItem, static_cast<std::uint16_t>(entry.id & 0xFFFF)};
    }
    slots[i] = slot;
  }
}

void HotkeyBar::set_visible_rows(std::uint8_t count) { visible_rows = std::min(count, kMaxRows); }

HotkeyServerForm HotkeyBar::to_server_format(std::size_t index) const {
  if (index >= kSlots) return {};
  const auto& slot = slots[index];
  if (slot.is_skill()) {
    const auto skill = SkillEnum::from_index(slot.kind);
    return {1, skill->id(), slot.value};
  }
  if (slot.kind == HotkeySlot::kItem) return {0, slot.value, 0};
  return {};
}

std::vector<std::size_t> HotkeyBar::apply_skill_level_change(SkillEnum skill,
                                                             std::uint16_t old_level,
                                                             std::uint16_t new_level) {
  std::vector<std::size_t> changed;
  const auto kind = static_cast<std::uint16_t>(skill.index());
  const bool raised = new_level == old_level + 1u;
  for (std::size_t i = 0; i < kSlots; ++i) {
    auto& slot = slots[i];
    if (slot.kind != kind) continue;
    if (raised ? slot.value == old_level : slot.value > new_level) {
      slot = new_level == 0 && !raised ? HotkeySlot{} : HotkeySlot{kind, new_level};
      changed.push_back(i);
    }
  }
  return changed;
}

}  // namespace kelvanor::game::hotkey
