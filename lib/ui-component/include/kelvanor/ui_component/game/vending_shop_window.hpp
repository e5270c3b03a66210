// The window of another player's vending shop (id 2400). This form holds its open flag and the
// starting values it lays out with, and the archive bitmaps it draws with; open, it takes its place
// on the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class VendingShopWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2400;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {280.0F, 30.0F * static_cast<float>(shop_rows) + 57.0F};
  }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Shows another player's shop; opens only when it offers something.
  void open(std::uint32_t account_id, std::uint32_t unique_id, std::string shop_title,
            std::vector<VendorRow> list) {
    vendor_account_id = account_id;
    shop_id = unique_id;
    title = std::move(shop_title);
    entries = std::move(list);
    shop_rows = entries.size();
    open_ = !entries.empty();
  }
  // Pieces of the entry with `index` were bought; the window closes when
  // nothing is left to buy.
  void record_sale(std::uint16_t index, std::uint16_t amount) {
    take_vendor_stock(entries, index, amount);
    shop_rows = entries.size();
    if (entries.empty()) open_ = false;
  }

  bool open_ = false;
  std::size_t shop_rows = 0;  // the rows the shop offers
  std::uint32_t vendor_account_id = 0;
  std::uint32_t shop_id = 0;
  std::string title;
  std::vector<VendorRow> entries;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
