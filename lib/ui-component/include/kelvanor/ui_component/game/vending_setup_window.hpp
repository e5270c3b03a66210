// The vending setup window (id 2300), where the player prepares a shop: a
// shop name and a fixed number of slots, each holding a cart item and a
// unit price; and, drawn by the same object, its side window of the cart
// items still available for the shop (id 4900). Items move between the two
// by drag and drop. The window only collects the shop and returns the
// opening or cancel intent; the client core sends the requests.
//
// Threads: main thread only. Failure: nothing fails; drops the window
// cannot take are ignored, and slots without a usable price are left out
// of the shop silently.
#pragma once

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace vending_setup_window {

inline constexpr ui_core::WidgetId kOk = 2301;
inline constexpr ui_core::WidgetId kCancel = 2302;
inline constexpr ui_core::WidgetId kShopName = 2303;
inline constexpr ui_core::WidgetId kScrollUp = 2304;
inline constexpr ui_core::WidgetId kScrollDown = 2305;
inline constexpr ui_core::WidgetId kScrollThumb = 2306;
inline constexpr ui_core::WidgetId kReset = 2307;
inline constexpr ui_core::WidgetId kFirstPrice = 2320;  // + visible row, 2320 to 2323
inline constexpr ui_core::WidgetId kFirstSlot = 2340;   // + visible row, 2340 to 2343
inline constexpr ui_core::WidgetId kGridScrollUp = 4901;
inline constexpr ui_core::WidgetId kGridScrollDown = 4902;
inline constexpr ui_core::WidgetId kGridScrollThumb = 4903;
inline constexpr ui_core::WidgetId kFirstCell = 4920;  // + cell, 4920 to 4951

// A price as the field shows it: its ASCII digits, at most the first nine,
// grouped by thousands ("0001000" -> "1,000"); empty without a digit.
[[nodiscard]] std::string reformat_price(std::string_view text);

}  // namespace vending_setup_window

// One shop slot: a price and, once an item was dragged onto it, that item.
struct SetupSlot {
  struct StagedItem {
    std::optional<std::string> icon;  // none when the item has no picture
    std::int16_t index = 0;           // the item's index in the cart
    std::int16_t amount = 0;          // the whole amount the cart holds
  };
  ui_core::TextInput price = text_field(13, false, true);
  std::optional<StagedItem> item;
};

class VendingSetupWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2300;
  static constexpr ui_core::WidgetId kAvailableId = 4900;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {440.0F, 215.0F}; }
  // Closed: nothing. Open: the name, the slots and the footer buttons; OK
  // with a priced item returns the opening intent, Cancel the cancel intent,
  // and both close the window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // The side window of the cart items not yet in a slot (id 4900); nothing
  // while the setup window is closed. Returns no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_available(
      ui_core::UiFrame& frame, const WindowData& data);
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open_; }
  // Closes the window and cancels the setup.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  // Opens with that many empty slots (at least one), an empty name and both
  // lists at their tops.
  void open(std::uint16_t count);
  // Closes and removes the slots; the count and the name stay.
  void close();
  // The slots that go on sale, in slot order: those holding an item with a
  // price above 0.
  [[nodiscard]] std::vector<::kelvanor::game::event::VendingSetupRow> collect_items() const;
  // The cart indices the slots hold, in slot order.
  [[nodiscard]] std::vector<std::int16_t> staged_indices() const;

  bool open_ = false;
  std::uint16_t slot_count = 0;
  std::vector<SetupSlot> slots;                   // slot_count of them while open
  std::size_t slot_scroll = 0;                    // the first visible slot
  std::size_t grid_scroll = 0;                    // the first visible row of the grid
  ui_core::TextInput shop_name = text_field(35);  // "Shop Name"
  ui_core::Vec2 button_size{42.0F, 20.0F};        // of "btn_ok.bmp"
  ui_core::Vec2 clear_button_size{42.0F, 20.0F};  // of "basic_interface/seekparty/btn_clear_a.bmp"
  bool has_textures = false;

 private:
  // Slot count empty slots, an empty name, both lists at their tops.
  void reset_slots();
  // A drop of an available item on slot `s`.
  void stage(std::size_t s, std::uint64_t value, const WindowData& data);
};

}  // namespace kelvanor::ui_component::game
