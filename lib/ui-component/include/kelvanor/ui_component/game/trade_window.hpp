// The trade window: while a trade with another player is open it shows the
// partner (name, level and a disguised id), the items each side offers in
// two columns, the zeny field and the lock, execute and cancel buttons.
// Items come in by dragging them from the inventory window onto the
// player's column; a stack asks for its amount first. The window shows
// what the character's trade record holds; the client core fills, locks
// and ends the trade there. The window only writes the pending offer
// before each offer intent, and resets the record on cancel.
//
// Threads: main thread only. Failure: nothing fails; unreadable amounts
// offer nothing, and drops the trade cannot take are ignored.
#pragma once

#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game {
class CharNameCache;
}  // namespace kelvanor::game
namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table

namespace kelvanor::ui_component::game {

namespace trade_window {

// The window and widget ids.
inline constexpr ui_core::WidgetId kLock = 4101;
inline constexpr ui_core::WidgetId kExecute = 4102;
inline constexpr ui_core::WidgetId kCancel = 4103;
inline constexpr ui_core::WidgetId kZenyField = 4105;
inline constexpr ui_core::WidgetId kFirstOwnSlot = 4110;
inline constexpr ui_core::WidgetId kFirstPartnerSlot = 4120;
inline constexpr ui_core::WidgetId kAmountPrompt = 4130;  // its box is 4133

// The partner id's decimal digits, each written as the letter the fixed
// table gives it; anything but a digit is left out.
[[nodiscard]] std::string encode_gid(std::string_view digits);

// A button that cannot be pressed: its "_dis" picture over the rectangle,
// or, texture-less, a plain cell with the caption centred.
void draw_disabled(ui_core::UiFrame& frame, const ui_core::Rect& rect, std::string_view texture,
                   std::string_view caption, bool textured, const ui_core::Color& text_color);

}  // namespace trade_window

class TradeWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4100;
  // Its size and the height of its title bar, by which it is moved.
  static constexpr float kWidth = 500.0F;
  static constexpr float kHeight = 355.0F;
  static constexpr float kTitleHeight = 16.0F;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the look the amount prompt's frame takes.
  void set_has_grf_textures(bool loaded) override;
  // The amount prompt's frame pieces.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {500.0F, 355.0F}; }
  // Closed trade: empties the field, drops the prompt, draws nothing.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // While the trade is open.
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // Closes the prompt when one is open; otherwise cancels the trade.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  // While the amount prompt is open.
  [[nodiscard]] bool owns_keyboard(const WindowData& data) const override;

  // Empties the zeny field and drops the prompt.
  void reset_input();
  // Asks for the amount of the stack at inventory index `index`, `amount`
  // preselected; replaces a prompt already open.
  void open_qty_dialog(std::int16_t index, std::int16_t amount, std::string_view name);
  // One column of ten 28-pixel slots, 250 wide, at (x, top): slot cells,
  // icons, names cut to 22 characters, amounts and a tooltip on the
  // hovered slot; the locked look is a grey fill without slot cells.
  static void draw_item_column(ui_core::UiFrame& frame,
                               std::span<const ::kelvanor::game::Item> items, float x, float top,
                               ui_core::WidgetId first_id,
                               const ::kelvanor::game::data_table::DataTables& tables,
                               const ::kelvanor::game::CharNameCache& names, bool textured,
                               const ui_core::Color& text_color, bool locked);

  // The zeny the player will offer (4105): at most 10 digits.
  ui_core::TextInput zeny_input = text_field(10, false, true);
  // The inventory index the open amount prompt is for.
  std::int16_t prompt_index = 0;
  std::optional<InputDialog> quantity_prompt;
  // Frame sizes and look handed to the prompt when it opens.
  helper::DialogContainer prompt_container;
  bool has_textures = false;

 private:
  // The intents of an offer, recorded first as the pending offer.
  static void offer(::kelvanor::game::Character& character, std::int16_t index, std::int32_t amount,
                    std::vector<::kelvanor::game::event::GameEvent>& out);
  void handle_drop(ui_core::UiFrame& frame, const WindowData& data, const ui_core::Rect& column,
                   std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_prompt(ui_core::UiFrame& frame, ::kelvanor::game::Character& character,
                    std::vector<::kelvanor::game::event::GameEvent>& out);
};

}  // namespace kelvanor::ui_component::game
