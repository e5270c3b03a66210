// The companion AI settings window (id 3200): seven tabs over the live
// companion AI settings of the window data, which it edits in place and
// reads anew every frame. The homunculus' and the mercenary's settings are
// one scrolling list each, drawn from their field tables; the two monster
// tactic lists are edited one row at a time; the three remaining tabs show
// a placeholder. Its bottom buttons only ask the client to save, reload or
// reset the settings (intents 406, 407, 408).
//
// Threads: main thread only. Failure: nothing fails; values outside a
// field's range or options are shown as they are ("?" for an unknown
// choice), and an empty tactic list is given the default row.
#pragma once

#include <kelvanor/ui_component/game/companion_ai_fields.hpp>
#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class CompanionAiConfigWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3200;
  static constexpr ui_core::WidgetId kCloseBox = 3201;
  static constexpr ui_core::WidgetId kFirstTab = 3210;  // tab i is 3210 + i
  static constexpr ui_core::WidgetId kApply = 3220;
  static constexpr ui_core::WidgetId kRevert = 3221;
  static constexpr ui_core::WidgetId kDefaults = 3222;
  static constexpr ui_core::WidgetId kScrollUp = 3223;
  static constexpr ui_core::WidgetId kScrollDown = 3224;
  static constexpr ui_core::WidgetId kScrollThumb = 3225;
  static constexpr ui_core::WidgetId kPreviousRow = 3226;
  static constexpr ui_core::WidgetId kNextRow = 3227;
  static constexpr ui_core::WidgetId kAddRow = 3228;
  static constexpr ui_core::WidgetId kDeleteRow = 3229;
  // The k-th visible field row or tactic column: 3230 + 3k and 3231 + 3k.
  static constexpr ui_core::WidgetId kFirstField = 3230;
  static constexpr ui_core::WidgetId kFirstOption = 5100;  // line i of the open list
  static constexpr std::size_t kTabCount = 7;
  static constexpr std::size_t kVisibleRows = 15;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return textures_loaded; }
  void set_has_grf_textures(bool loaded) override { textures_loaded = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {384.0F, 340.0F}; }
  // Closed: nothing. Open: draws the window, writes the player's edits into
  // `data.companion_ai` and returns the intents of its bottom buttons.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window and drops an open option list.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    open_dropdown.reset();
    return {};
  }

  // Opens the window on tab `index` (at most the last tab) with the field
  // list at its top and no option list open; the tactic row stays.
  void open_at_tab(std::size_t index) {
    tab = std::min(index, kTabCount - 1);
    scroll = 0;
    open_dropdown.reset();
    open = true;
  }

  // The option list asked for while this frame's rows were drawn.
  struct PendingOverlay {
    ui_core::Rect rect;
    ui_core::WidgetId first_id = kFirstOption;
    std::span<const ChoiceOption> options;
  };

  bool open = false;
  bool textures_loaded = false;
  std::size_t tab = 0;
  std::size_t scroll = 0;      // first visible row, shared by tabs 0 and 1
  std::size_t tactic_row = 0;  // the row the tactic editor shows, shared by tabs 2 and 3
  std::optional<ui_core::WidgetId> open_dropdown;  // the box whose list is open
  helper::Dropdown dropdown;
  std::optional<PendingOverlay> pending_overlay;
  std::optional<ui_core::Rect> last_overlay;  // where the list was drawn last frame
};

}  // namespace kelvanor::ui_component::game
