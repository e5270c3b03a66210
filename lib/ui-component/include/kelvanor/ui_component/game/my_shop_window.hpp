// The window of the player's own open vending shop (id 2600): the shop's
// title, the items still on sale with their price and remaining amount, and
// Close. Close and Escape only ask the client core to close the shop (371);
// the window closes when the client core does so. Sales lower the amounts
// and remove sold-out rows while the window stays open.
//
// Threads: main thread only.
// Failure: nothing fails; a sale of an index no row has is ignored, a
// missing button picture keeps the 42 x 20 button size.
#pragma once

#include <kelvanor/game/event_records.hpp>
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

// One item of a vending shop, in the server's order: the server's record
// (its `count` read as the signed 16-bit stock, its `price` as a signed
// 32-bit number) with the item's display name and icon.
struct MyShopRow {
  ::kelvanor::game::event::VendorItem item;
  std::string name;
  std::optional<std::string> icon;
};

namespace my_shop_window {

inline constexpr ui_core::WidgetId kClose = 2601;
inline constexpr ui_core::WidgetId kScrollUp = 2602;
inline constexpr ui_core::WidgetId kScrollDown = 2603;
inline constexpr ui_core::WidgetId kScrollThumb = 2604;

// What a sale did to a shop's rows.
enum class Sale : std::uint8_t { UnknownIndex, Lowered, SoldOut };

// Lowers the stock of the first row with `index` by `amount` in 16 bits;
// a row left at 0 or less is removed.
Sale sell_from(std::vector<MyShopRow>& rows, std::uint16_t index, std::uint16_t amount);

}  // namespace my_shop_window

class MyShopWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2600;
  static constexpr std::size_t kMaxVisibleRows = 8;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The Close button's size from "btn_cancel.bmp" when known.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // 300 x (22 v + 57), v the rows shown: 1 to 8.
  [[nodiscard]] ui_core::Vec2 window_size() const override;
  // Closed: nothing. Open: the title, the rows and Close, which returns 371.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open_; }
  // Asks to close the shop (371); the window stays open.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  // Shows the player's shop under its title, at the top of its rows; opens
  // also without rows.
  void open(std::string shop_title, std::vector<MyShopRow> list);
  // Closes and drops the rows; the title stays until the next opening.
  void close();
  // Pieces of the row with `index` were sold; the window stays open.
  void record_sale(std::uint16_t index, std::uint16_t amount);

  bool open_ = false;
  std::string title;
  std::vector<MyShopRow> rows;
  std::size_t scroll = 0;                   // the first visible row
  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_cancel.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
