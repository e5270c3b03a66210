#include <kelvanor/ui_component/game/first_places.hpp>

#include <algorithm>

namespace kelvanor::ui_component::game::first_places {

namespace {

constexpr float kTitleBar = 17.0F;
constexpr ui_core::Vec2 kInventoryOwn{0.0F, 100.0F};
constexpr ui_core::Vec2 kEquipmentOwn{0.0F, 210.0F};
constexpr ui_core::Rect kStorageOwnTitle{320.0F, 80.0F, 280.0F, kTitleBar};

constexpr float bottom(const ui_core::Rect& r) { return r.y + r.height; }

constexpr bool overlap(const ui_core::Rect& a, const ui_core::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

ui_core::Vec2 hotkey_bar(float screen_width, float top) {
  const float tallest = kHotkeyRowHeight * static_cast<float>(kHotkeyMostRows);
  const ui_core::Rect inventory_first{inventory().x, inventory().y, kInventoryFirstWidth,
                                      kInventoryFirstHeight};
  float clear_from = 0.0F;
  if (top < bottom(kBasicInfo)) clear_from = kBasicInfo.x + kBasicInfo.width;
  if (top < bottom(inventory_first) && top + tallest > inventory_first.y) {
    clear_from = std::max(clear_from, inventory_first.x + inventory_first.width);
  }
  return {std::max((screen_width - kHotkeyBarWidth) / 2.0F, clear_from), top};
}

ui_core::Vec2 inventory() {
  // The basic information window's buttons reach down to its last rows.
  return {kInventoryOwn.x, std::max(kInventoryOwn.y, bottom(kBasicInfo))};
}

ui_core::Vec2 equipment() {
  return {kEquipmentOwn.x, std::max(kEquipmentOwn.y, inventory().y + kInventoryFirstHeight)};
}

ui_core::Vec2 storage(float screen_width) {
  const auto bar_at = hotkey_bar(screen_width, 0.0F);
  const ui_core::Rect bar{bar_at.x, bar_at.y, kHotkeyBarWidth,
                          kHotkeyRowHeight * static_cast<float>(kHotkeyMostRows)};
  if (!overlap(bar, kStorageOwnTitle)) return {kStorageOwnTitle.x, kStorageOwnTitle.y};
  return {kStorageOwnTitle.x, bottom(bar)};
}

}  // namespace kelvanor::ui_component::game::first_places
