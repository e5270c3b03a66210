// The window of the player's own open vending shop (id 2600). This form holds its open flag and the
// starting values it lays out with, and the archive bitmaps it draws with; open, it takes its place
// on the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event_records.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

// One entry of a vending shop as the shop windows list it: the server's
// record with the item's name and icon.
struct VendorRow {
  ::kelvanor::game::event::VendorItem item;
  std::string name;
  std::optional<std::string> icon_path;

  friend bool operator==(const VendorRow& a, const VendorRow& b) {
    return a.name == b.name && a.icon_path == b.icon_path && a.item.index == b.item.index &&
           a.item.item_id == b.item.item_id && a.item.count == b.item.count &&
           a.item.price == b.item.price;
  }
};

// Takes `amount` off the stock of the first entry with `index`; an entry
// whose stock runs out is removed. False when no entry has the index.
inline bool take_vendor_stock(std::vector<VendorRow>& entries, std::uint16_t index,
                              std::uint16_t amount) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [index](const VendorRow& r) { return r.item.index == index; });
  if (it == entries.end()) return false;
  if (amount >= it->item.count) {
    entries.erase(it);
  } else {
    it->item.count = static_cast<std::uint16_t>(it->item.count - amount);
  }
  return true;
}

class MyShopWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2600;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override;
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Shows the player's shop under its title; opens also without entries.
  void open(std::string shop_title, std::vector<VendorRow> list) {
    title = std::move(shop_title);
    entries = std::move(list);
    rows = entries.size();
    open_ = true;
  }
  void close() { open_ = false; }
  // Pieces of the entry with `index` were sold; the window stays open.
  void record_sale(std::uint16_t index, std::uint16_t amount) {
    take_vendor_stock(entries, index, amount);
    rows = entries.size();
  }

  bool open_ = false;
  std::size_t rows = 0;  // the rows the shop lists
  std::string title;
  std::vector<VendorRow> entries;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
