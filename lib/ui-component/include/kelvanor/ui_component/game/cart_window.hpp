// The cart window (id 1800): the cart's items as a grid of five columns
// and four visible rows, with the cart's weight in whole units. The player
// drags items out (kind 1800), drops inventory and storage items on the
// grid (a stack above one through an amount prompt that leaves the grid
// its pointer), takes a whole stack into the inventory with a double click,
// asks for an item's information, collapses the window to its title bar
// and hides it. It returns intents and changes only its own fields; its
// open flag is the one the key actions toggle.
//
// Threads: main thread only.
// Failure: nothing fails; a drop of something no longer there does
// nothing, a prompt answer that is no positive number gives no intent.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::game {
struct Item;
}  // namespace kelvanor::game

namespace kelvanor::ui_component::game {

class CartWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1800;

  // What the amount prompt confirms.
  enum QtyKind : std::uint16_t { kFromInventory = 0, kFromStorage = 1 };

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the look of the amount prompts opened from now on.
  void set_has_grf_textures(bool loaded) override;
  // The prompt's frame corners and its button size.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // The expanded size, whatever `collapsed` says.
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {197.0F, 172.0F}; }
  // Nothing while hidden (an open prompt is dropped); otherwise the frame's
  // intents in this order: per cell the information request, then the
  // double-click move; then the result of a drop; then the confirmed
  // prompt.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  // Closes the prompt when one is open, else hides the window; no intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  // While the amount prompt is open.
  [[nodiscard]] bool owns_keyboard(const WindowData& /*data*/) const override {
    return qty_dialog.has_value();
  }

  // Opens the amount prompt for `amount` of the item at `index` (replacing
  // an open one): the amount preselected and the largest accepted.
  void open_qty_dialog(QtyKind kind, std::int16_t index, std::int16_t amount,
                       std::string_view item_name);
  // The move of `item` (at `index`) that `kind` names: one at once, the
  // whole stack when the player skips the amount question, else none yet
  // and the amount prompt opens.
  [[nodiscard]] std::optional<::kelvanor::game::event::GameEvent> ask_amount(
      const WindowData& data, QtyKind kind, std::int16_t index, const ::kelvanor::game::Item& item);

  bool open = false;
  bool collapsed = false;
  std::size_t scroll_row = 0;  // first visible grid row of five items
  std::optional<InputDialog> qty_dialog;
  std::uint16_t qty_kind = kFromInventory;
  std::int16_t qty_index = 0;  // the item the prompt is about
  InputDialogFrame dialog_frame;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
