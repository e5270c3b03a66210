// The hotkey bar: up to four rows of nine slots over the character's
// `HotkeyBar`, each empty, a skill with the level to use it at, or an item.
// A slot is used by double click or its key (F1 to F9 for the first row;
// with battle mode on, the digits 1 to 9 and the letter rows Q to O and A
// to L for the others), filled by dropping items, skills and other slots on
// it, and shows its amount, skill level and cooldown. F12, the resize grip
// and the close box change how many rows show. Every change of a slot is
// returned in the server's form so that the server learns it. Not one of
// the registry's windows: the in-game assembly builds it every frame under
// the window id 1300.
//
// Threads: main thread only. Failure: nothing fails; a slot whose item or
// skill is gone shows nothing and its double click does nothing.
#pragma once

#include <kelvanor/game/cooldown.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class HotkeyBarWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kId = 1300;
  static constexpr ui_core::WidgetId kFirstSlotId = 1310;  // + slot index
  static constexpr ui_core::WidgetId kCloseId = 1350;
  static constexpr ui_core::WidgetId kResizeGripId = 1351;
  // A slot dragged off the bar: the drag's kind, its value the slot index.
  static constexpr std::uint32_t kDragKind = 1300;
  // Its width and the height of each row; it shows up to
  // `HotkeyBar::kMaxRows` rows.
  static constexpr float kWidth = 308.0F;
  static constexpr float kRowHeight = 34.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The row background's and the close box's sizes, each when found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // The bar over `bar`, its slots' cooldowns read from `cooldowns` at the
  // frame's time. In order: per slot the use of a double click and the slot
  // changes of a drop (`SetHotkey`), then the uses of F1 to F9, then those
  // of the other keys in the order they were pressed. With no row visible
  // (after F12) it draws nothing and returns nothing.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data, ::kelvanor::game::hotkey::HotkeyBar& bar,
      const ::kelvanor::game::cooldown::CooldownTracker& cooldowns);

  // Uses slot `index`, appending at most one event: an item of the
  // inventory is used (`UseItem`) or, of an equipping type, equipped
  // (`EquipItem`); a skill of the character is used at the slot's level
  // (`UseSkill`), a companion's (by its id range) with its companion
  // (`UseCompanionSkill`). An index past the last slot, an empty slot or an
  // item not in the inventory: nothing.
  static void execute_slot(std::size_t index, const ::kelvanor::game::hotkey::HotkeyBar& bar,
                           const ::kelvanor::game::Character& character,
                           std::vector<::kelvanor::game::event::GameEvent>& out);

  // Set by the in-game assembly before every build: the skills of the
  // companions present (the first entry of a skill wins), whether the chat
  // line takes the keys, and battle mode.
  std::vector<::kelvanor::game::skill::SkillData> companion_skills;
  bool chat_typing = false;
  bool battle_mode = false;

  ui_core::Vec2 bg_size{0.0F, 0.0F};
  ui_core::Vec2 close_size{0.0F, 0.0F};
  float default_y = 0.0F;
  bool resizing = false;
  std::uint8_t resize_start_rows = 0;
  bool has_textures = false;

 private:
  // A drop on slot `target`: fills or swaps slots and reports each change.
  void drop_on(std::size_t target, const ui_core::DragPayload& drop, const WindowData& data,
               ::kelvanor::game::hotkey::HotkeyBar& bar,
               std::vector<::kelvanor::game::event::GameEvent>& out) const;
};

}  // namespace kelvanor::ui_component::game
