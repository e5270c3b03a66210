// The inventory window (id 800): the character's items as a resizable grid
// of item cells under three tabs, with the number of inventory entries in
// its footer. The player uses, equips, stores and inspects items from it,
// drags them out (kind 800) and drops onto it what comes from storage, the
// cart (a stack above one through the amount prompt) and the equipment
// window. It returns intents and changes only its own fields and the
// inventory's selected tab; its open and collapsed flags are the ones the
// saved layout restores and captures.
//
// Threads: main thread only.
// Failure: nothing fails; a drop of something no longer there does
// nothing, a prompt answer that is no positive number gives no intent.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class InventoryWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 800;
  static constexpr bool kTextureSizeStep = true;

  static constexpr std::size_t kMinColumns = 7;
  static constexpr std::size_t kMaxColumns = 10;
  static constexpr std::size_t kMinRows = 2;
  static constexpr std::size_t kMaxRows = 6;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the look of the amount prompts opened from now on.
  void set_has_grf_textures(bool loaded) override;
  // The tab column's size ("tab_itm_01"), the prompt's frame corners and
  // its button size.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // The expanded size, whatever `collapsed` says.
  [[nodiscard]] ui_core::Vec2 window_size() const override;

  // Nothing while closed (an open prompt is dropped); otherwise the frame's
  // intents in this order: per cell the information request, then the
  // double-click result; then the result of a drop; then the confirmed
  // prompt.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // Closes the prompt when one is open, else the window; no intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  // While the amount prompt is open.
  [[nodiscard]] bool owns_keyboard(const WindowData& data) const override;

  // Opens the amount prompt for taking `amount` of the cart item at
  // `cart_index` (replacing an open one): the amount preselected and the
  // largest accepted.
  void open_cart_qty_dialog(std::int16_t cart_index, std::int16_t amount,
                            std::string_view item_name);

  // The window's own pictures, the scrollbar's, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();

  bool open = false;
  bool collapsed = false;
  std::size_t columns = kMinColumns;
  std::size_t rows = kMinRows;
  std::size_t scroll_row = 0;  // first visible grid row
  // (columns, rows) when the last resize drag began.
  std::optional<std::pair<std::size_t, std::size_t>> resize_start;
  ui_core::Vec2 tab_size{};  // of "tab_itm_01"; 0 until known
  std::optional<InputDialog> qty_dialog;
  std::int16_t qty_index = 0;  // the cart item the prompt is about
  // What every new prompt is given: its frame, button size and look.
  InputDialogFrame dialog_frame;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
