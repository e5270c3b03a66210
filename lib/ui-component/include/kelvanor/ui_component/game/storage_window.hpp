// The storage window (id 3800): the character's storage while the server
// holds it open, one item per row under three tabs, with the storage's fill
// count in its footer. The player takes items out (double click, or a row
// dragged onto the inventory, kind 3800), puts items in (an inventory or
// cart item dropped on the list, or an inventory item double-clicked while
// storage is open), asks for an item's information and closes storage;
// stacks go through an amount prompt that holds the pointer while open. It
// follows the storage's open flag and changes no game state but clearing
// storage when the player closes it.
//
// Threads: main thread only.
// Failure: nothing fails; an index that no longer names an item does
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

class StorageWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3800;
  static constexpr std::size_t kMinRows = 8;
  static constexpr std::size_t kMaxRows = 17;

  // What the amount prompt confirms.
  enum QtyKind : std::uint16_t { kToInventory = 0, kFromInventory = 1, kFromCart = 2 };

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the look of the amount prompts opened from now on.
  void set_has_grf_textures(bool loaded) override;
  // The tab column and Close button sizes, the prompt's frame corners and
  // its button size.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {280.0F, static_cast<float>(rows) * 32.0F + 44.0F};
  }
  // Nothing while storage is closed (an open prompt is dropped); otherwise
  // the frame's intents in this order: information requests in row order,
  // the withdrawal of a double click, the result of a drop, the confirmed
  // prompt, then the close request.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // Closes the prompt when one is open; otherwise clears storage and asks
  // the server to close it.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  // While the amount prompt is open.
  [[nodiscard]] bool owns_keyboard(const WindowData& data) const override;

  // Stores the inventory item at `index`: one at once (the store request),
  // a stack through the amount prompt; nothing for a missing item or an
  // amount below 1.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> begin_deposit_body(
      const WindowData& data, std::int16_t index);
  // Takes the storage item at `index` out: the system line "Cannot withdraw:
  // inventory is full." when 100 inventory entries hold no stack it could
  // join, else one at once or a stack through the amount prompt; nothing
  // for a missing item.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> begin_withdraw(
      const WindowData& data, std::int16_t index);
  // Opens the amount prompt for `amount` of the item at `index` (replacing
  // an open one): the amount preselected and the largest accepted.
  void open_qty_dialog(QtyKind kind, std::int16_t index, std::int16_t amount,
                       std::string_view item_name);
  // The move of `item` (at `index`) that `kind` names: one at once, the
  // whole stack when the player skips the amount question, else none yet
  // and the amount prompt opens.
  [[nodiscard]] std::optional<::kelvanor::game::event::GameEvent> ask_amount(
      const WindowData& data, QtyKind kind, std::int16_t index, const ::kelvanor::game::Item& item);
  // `rows` = n kept within 8 to 17.
  void set_rows(std::size_t n);

  std::uint8_t tab = 0;        // 0 "Usar", 1 "Equip.", 2 "Etc"
  std::size_t scroll_row = 0;  // the tab's item shown in the first row
  std::size_t rows = kMinRows;
  bool resizing = false;
  std::size_t resize_start_rows = 0;
  std::optional<InputDialog> qty_dialog;
  std::uint16_t qty_kind = kToInventory;
  std::int16_t qty_index = 0;  // the item the prompt is about
  InputDialogFrame dialog_frame;
  ui_core::Vec2 tab_size{20.0F, 96.0F};    // of "basic_interface/tab_itm_01.bmp"
  ui_core::Vec2 close_size{42.0F, 20.0F};  // of "basic_interface/btn_close.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
