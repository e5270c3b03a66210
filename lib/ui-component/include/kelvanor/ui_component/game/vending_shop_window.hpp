// The window of another player's vending shop (id 2400) and, drawn by the
// same object, its buying list (id 2420): the player drags rows of the shop
// into the buying list, an amount prompt (id 2440, its box 2443) asking how
// many when a row has more than one piece; Buy returns one purchase intent
// (377) with every line and closes both windows. The window checks neither
// zeny nor weight: the server's answer decides the purchase.
//
// Drags from the shop list carry the kind 2400 and the row's position in
// the list.
//
// Threads: main thread only.
// Failure: nothing fails; drops of another kind or of a row that is gone,
// amounts of 0 or less, rows without stock and prompt answers that are no
// number are ignored.
#pragma once

#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace vending_shop_window {

inline constexpr ui_core::WidgetId kScrollUp = 2405;
inline constexpr ui_core::WidgetId kScrollDown = 2406;
inline constexpr ui_core::WidgetId kScrollThumb = 2407;
inline constexpr ui_core::WidgetId kShopGrip = 2408;
inline constexpr ui_core::WidgetId kFirstShopRow = 2410;  // + visible row
inline constexpr ui_core::WidgetId kBuyingWindow = 2420;
inline constexpr ui_core::WidgetId kBuy = 2421;
inline constexpr ui_core::WidgetId kCancel = 2422;
inline constexpr ui_core::WidgetId kBuyingGrip = 2423;
inline constexpr ui_core::WidgetId kFirstBuyingLine = 2430;  // + line
inline constexpr ui_core::WidgetId kAmountPrompt = 2440;     // its box is 2443
inline constexpr ui_core::WidgetId kPromptWindow = kAmountPrompt + 3;

inline constexpr float kRowHeight = 30.0F;
inline constexpr std::size_t kMinRows = 2;
inline constexpr std::size_t kMaxRows = 9;

// An amount above 0 right-aligned to end at x + 24, on the baseline y + 23.
void draw_amount(ui_core::UiFrame& frame, float x, float y, std::int16_t amount);

// A shop row's name in the width it has: one line when it fits; else up to
// two lines split at white space (the second cut with "…"), or one cut line
// when the first word alone fills the first line.
[[nodiscard]] std::vector<std::string> fit_name(std::string_view name, float max_width,
                                                const ui_core::FontAtlas& font);

}  // namespace vending_shop_window

// A row of another player's shop: the same record as the own shop's.
using ShopRow = MyShopRow;

// One line of the buying list.
struct StagedBuy {
  std::string name;
  std::optional<std::string> icon;
  std::uint32_t price = 0;
  std::uint16_t index = 0;  // the item's index in the vendor's cart
  std::int16_t amount = 0;  // 1 to the row's stock when staged
};

// A resize grip's drag, shared by both windows' grips.
struct VendingResizeDrag {
  bool active = false;
  ui_core::WidgetId id = 0;
  float press_y = 0.0F;
  std::size_t rows_at_press = 0;
};

class VendingShopWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2400;
  static constexpr std::size_t kDefaultRows = 8;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the amount prompt's look.
  void set_has_grf_textures(bool loaded) override;
  // The buttons' size from "btn_buy.bmp" when known, and the prompt's frame
  // corners.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // 280 x (30 × shop rows + 57).
  [[nodiscard]] ui_core::Vec2 window_size() const override;
  // Closed: nothing. Open: the shop list, the buying list and the prompt,
  // the prompt the frame's only modal window while it is open.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open_; }
  // Closes the prompt when one is open, else the window; no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  [[nodiscard]] bool owns_keyboard(const WindowData& /*data*/) const override {
    return prompt.has_value();
  }

  // Shows another player's shop with an empty buying list; opens only when
  // it offers something.
  void open(std::uint32_t account_id, std::uint32_t unique_id, std::string shop_title,
            std::vector<ShopRow> list);
  // Closes and drops the rows, the buying list and the prompt.
  void close();
  // Adds `amount` pieces of shop row `row` to the buying list, never more
  // than its stock.
  void stage(std::size_t row, std::int16_t amount);
  // Pieces of the row with `index` were bought: a row sold out leaves with
  // its buying line, and the window closes with the last row.
  void record_sale(std::uint16_t index, std::uint16_t amount);

  bool open_ = false;
  std::uint32_t vendor_account_id = 0;
  std::uint32_t shop_id = 0;
  std::string title;
  std::vector<ShopRow> rows;
  std::vector<StagedBuy> staged;
  VendingResizeDrag resize;
  std::optional<std::size_t> pending_row;  // the row the open prompt is for
  std::optional<InputDialog> prompt;
  InputDialogFrame prompt_frame;
  std::size_t list_scroll = 0;              // the first visible shop row
  std::size_t shop_rows = kDefaultRows;     // visible rows of the shop list, 2 to 9
  std::size_t buying_rows = kDefaultRows;   // visible rows of the buying list, 2 to 9
  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_buy.bmp"
  bool has_textures = false;

 private:
  void build_shop(ui_core::UiFrame& frame);
  void build_buying(ui_core::UiFrame& frame, std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_prompt(ui_core::UiFrame& frame);
  // A row dropped on the buying list: the prompt for a stock of 2 or more,
  // else one piece.
  void drop_row(std::size_t row);
  // The grip at the bottom-right of a window `height` high at (x, y).
  void resize_grip(std::size_t& row_count, ui_core::UiFrame& frame, ui_core::WidgetId id, float x,
                   float y, float height);
};

}  // namespace kelvanor::ui_component::game
