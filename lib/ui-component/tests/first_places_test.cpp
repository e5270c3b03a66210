#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace first_places_test {
namespace {

using kelvanor::game::cooldown::CooldownTracker;
using kelvanor::game::hotkey::HotkeyBar;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using namespace kelvanor::ui_component::game;

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A window as first placed, and the parts of it that must stay in view:
// its title bar and its buttons.
struct Placed {
  std::string name;
  Rect rect;
  std::vector<Rect> kept_in_view;
};

Rect title_of(const Rect& r) { return {r.x, r.y, r.width, 17.0F}; }
// The footer row with its buttons (Close, the resize grip).
Rect footer_of(const Rect& r, float height) {
  return {r.x, r.y + r.height - height, r.width, height};
}

// The five windows opened together on a fresh screen, the hotkey bar
// showing `rows` rows, each at its first place without the archive's
// pictures.
std::vector<Placed> first_placed(kelvanor::ui_core::Vec2 screen, std::uint8_t rows) {
  Screen s;
  s.ctx.screen_size = screen;
  GameRecords records;
  records.character.storage.open = true;
  BasicInfoWindow basic;
  InventoryWindow inventory;
  inventory.open = true;
  EquipmentWindow equipment;
  equipment.open = true;
  StorageWindow storage;
  HotkeyBarWindow bar_window;
  HotkeyBar bar;
  bar.visible_rows = rows;
  CooldownTracker cooldowns;
  (void)s.frame([&](UiFrame& f) {
    const auto data = records.data();
    (void)basic.build(f, data);
    (void)inventory.build(f, data);
    (void)equipment.build(f, data);
    (void)storage.build(f, data);
    (void)bar_window.build(f, data, bar, cooldowns);
  });
  std::vector<Placed> out;
  const auto placed = [&](const char* name, kelvanor::ui_core::WidgetId id) {
    const auto rect = s.window_rect(id);
    EXPECT_TRUE(rect) << name << " is not placed";
    return rect.value_or(Rect{});
  };
  const Rect b = placed("the basic information window", BasicInfoWindow::kId);
  Placed basic_info{"the basic information window", b, {title_of(b)}};
  // Two columns of four menu buttons, 30 x 20, 4 apart, from 18 down.
  for (int row = 0; row < 4; ++row) {
    for (const float left : {208.0F, 242.0F}) {
      basic_info.kept_in_view.push_back(
          {b.x + left, b.y + 18.0F + 24.0F * static_cast<float>(row), 30.0F, 20.0F});
    }
  }
  out.push_back(basic_info);
  const Rect i = placed("the inventory", InventoryWindow::kId);
  out.push_back({"the inventory", i, {title_of(i), footer_of(i, 19.0F)}});
  const Rect e = placed("the equipment window", EquipmentWindow::kId);
  out.push_back({"the equipment window", e, {title_of(e)}});
  const Rect st = placed("storage", StorageWindow::kId);
  out.push_back({"storage", st, {title_of(st), footer_of(st, 27.0F)}});
  // The bar is all slots and its close box.
  const Rect h = placed("the hotkey bar", HotkeyBarWindow::kId);
  out.push_back({"the hotkey bar", h, {h}});
  return out;
}

// On the screens of 800 x 600 and 1024 x 768 windows, at the default
// interface scale (1.25) and at 1, no window's first place covers another's
// title bar or buttons, whatever rows the hotkey bar shows.
TEST(FirstPlaces, NoWindowCoversAnothersTitleOrButtons) {
  const kelvanor::ui_core::Vec2 screens[] = {
      {640.0F, 480.0F}, {819.2F, 614.4F}, {800.0F, 600.0F}, {1024.0F, 768.0F}};
  for (const auto screen : screens) {
    for (std::uint8_t rows = 1; rows <= first_places::kHotkeyMostRows; ++rows) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << ", " << int{rows} << " hotkey rows");
      const auto windows = first_placed(screen, rows);
      for (const auto& over : windows) {
        for (const auto& under : windows) {
          if (&over == &under) continue;
          for (const auto& part : under.kept_in_view) {
            EXPECT_FALSE(overlap(over.rect, part))
                << over.name << " at (" << over.rect.x << ", " << over.rect.y
                << ") covers a title or button of " << under.name << " at (" << under.rect.x << ", "
                << under.rect.y << ")";
          }
        }
      }
    }
  }
}

// Each window keeps its own first place where nothing of another lies
// under it: the inventory and the equipment window move down the left
// column only as far as the windows above them reach, and storage keeps
// (320, 80) where the hotkey bar leaves its title bar clear.
TEST(FirstPlaces, OwnPlacesAreKeptWhereNothingIsCovered) {
  EXPECT_EQ(first_places::inventory(), (kelvanor::ui_core::Vec2{0.0F, 120.0F}));
  EXPECT_EQ(first_places::equipment(), (kelvanor::ui_core::Vec2{0.0F, 228.0F}));
  struct Case {
    float width;
    kelvanor::ui_core::Vec2 storage;
  };
  const Case cases[] = {
      {640.0F, {320.0F, 136.0F}},   // the bar beside the basic information window
      {1280.0F, {320.0F, 136.0F}},  // the bar in the middle, over storage's title
      {1516.0F, {320.0F, 80.0F}},   // the bar right of storage
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(first_places::storage(c.width), c.storage);
  }
}

}  // namespace
}  // namespace first_places_test
