// The NPC shop window: two movable windows shown together while a shop is
// open, the shop's list (id 701) and the basket (id 702), and an amount
// prompt (id 709, its box 712) shown on demand. The player moves rows from
// the list into the basket (drag and drop or double click), takes them back
// out the same ways, and confirms the basket with one button: the window
// then returns the whole basket as one request and closes its shop at once.
// It owns the shop's record (`data`), which the event handling fills when
// an NPC's buy or sell list arrives; a shop is open while that record's
// mode is not closed. The window never talks to the network: it returns
// intents (114 buy, 115 sell, 116 leave, 225 item information).
//
// Drags between the two windows carry the kind of the window they started
// in (701 a list row, whose value is the row of the current list; 702 a
// basket row, whose value is its basket position).
//
// Threads: main thread only.
// Failure: nothing fails; a drop or a prompt answer naming a row beyond the
// current list or a position beyond the basket changes nothing, an amount
// that is no positive 16-bit number changes nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/npc_shop.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace npc_shop_id {
inline constexpr ui_core::WidgetId kListWindow = 701;    // also a list row's drag kind
inline constexpr ui_core::WidgetId kBasketWindow = 702;  // also a basket row's drag kind
inline constexpr ui_core::WidgetId kConfirm = 703;
inline constexpr ui_core::WidgetId kCancel = 704;
inline constexpr ui_core::WidgetId kListScrollUp = 707;
inline constexpr ui_core::WidgetId kListScrollDown = 708;
inline constexpr ui_core::WidgetId kAmountPrompt = 709;  // its box is 709 + 3
inline constexpr ui_core::WidgetId kPromptWindow = 712;
inline constexpr ui_core::WidgetId kListScrollThumb = 710;
inline constexpr ui_core::WidgetId kBasketScrollUp = 711;
inline constexpr ui_core::WidgetId kBasketScrollDown = 712;
inline constexpr ui_core::WidgetId kBasketScrollThumb = 713;
inline constexpr ui_core::WidgetId kResizeGrip = 714;
inline constexpr ui_core::WidgetId kSkipPrompt = 715;
inline constexpr ui_core::WidgetId kFirstListRow = 720;    // + slot
inline constexpr ui_core::WidgetId kFirstBasketRow = 780;  // + slot
// The item information window, kept usable while the shop holds the mouse.
inline constexpr ui_core::WidgetId kItemInfo = 1000;
}  // namespace npc_shop_id

// The open amount prompt: `index` is a basket position when `from_basket`
// (the amount is taken out), else a row of the current list (it is added).
struct NpcShopQuantityPrompt {
  bool from_basket = false;
  std::size_t index = 0;
  InputDialog dialog;
};

class NpcShopWindow final : public Window {
 public:
  static constexpr std::size_t kDefaultVisibleRows = 7;
  static constexpr std::size_t kMinVisibleRows = 2;
  static constexpr std::size_t kMaxVisibleRows = 9;
  // The largest amount one basket row holds.
  static constexpr std::int16_t kMaxBasketAmount = 32767;

  // The nine frame pieces, the two buttons' pictures, the chrome, the grip,
  // the check box and the scrollbar's pictures: 29 paths.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The buttons' size from "btn_ok.bmp" when known; the prompt's frame
  // corners, and the prompt's skinned look from now on.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // While a shop is open, only the two windows, the item information
  // window and an open prompt's box take the pointer this frame.
  void setup_modal(ui_core::UiFrame& frame) const;
  // Draws the list, the basket and the prompt, in that order, and returns
  // the frame's intents in that order; nothing while closed.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);
  // Escape on the open shop: closes the amount prompt when one is open (no
  // intent), else asks to leave the shop (116).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape();
  // Closes the shop's record, drops the prompt and brings the window's
  // rows back to their defaults; the check box and the look stay.
  void close();
  [[nodiscard]] bool is_open() const { return data.mode != ::kelvanor::game::ShopMode::Closed; }

  // Puts row `row` of the current list into the basket: one piece of a
  // row that needs no amount, the whole rest of a sold stack while the
  // check box is set, else through the amount prompt.
  void drop_on_output(std::size_t row, const WindowData& data);
  // Takes basket position `position` back out: whole for one piece or
  // while the check box is set, else through the amount prompt.
  void drop_on_input(std::size_t position, const WindowData& data);
  // Opens the amount prompt labelled `label`, replacing an open one.
  void open_qty_popup(bool from_basket, std::size_t index, std::string label);

  ::kelvanor::game::NpcShopData data;
  // A drag of the list's resize grip has begun since the shop last closed,
  // and the list's row count then.
  bool resizing = false;
  std::size_t resize_start_rows = 0;
  std::optional<NpcShopQuantityPrompt> quantity_prompt;
  // What the prompt is given every frame: its frame pieces and look.
  helper::DialogContainer prompt_container;
  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_ok.bmp"
  std::size_t list_first_row = 0;
  std::size_t basket_first_row = 0;
  std::size_t visible_rows = kDefaultVisibleRows;  // row slots of the list
  bool has_textures = false;
  // Moves whole amounts without asking (the footer's check box).
  bool skip_quantity_prompt = true;

 private:
  void build_list_window(ui_core::UiFrame& frame, const WindowData& data,
                         std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_output_window(ui_core::UiFrame& frame, const WindowData& data,
                           std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_prompt(ui_core::UiFrame& frame);
  // The list window's height for its current rows.
  [[nodiscard]] float list_height() const;
};

}  // namespace kelvanor::ui_component::game
