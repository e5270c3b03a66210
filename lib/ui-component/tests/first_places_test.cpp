#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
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
// its title bar (or the text on it) and its buttons.
struct Placed {
  std::string name;
  Rect rect;
  std::vector<Rect> kept_in_view;
  // Stands in the stacking layer over the other windows (the hotkey bar,
  // the minimap): no click raises another window over it.
  bool above = false;
  // May stand over the left column where the screen leaves it no other
  // clear place.
  bool right_of_the_column = false;
  // Its draw calls in the frame.
  std::vector<kelvanor::ui_core::UiDrawCall> calls;
};

Rect title_of(const Rect& r) { return {r.x, r.y, r.width, 17.0F}; }
// The footer row with its buttons (Close, the resize grip).
Rect footer_of(const Rect& r, float height) {
  return {r.x, r.y + r.height - height, r.width, height};
}
// Where the glyphs of `calls` reach across, left and right.
std::pair<float, float> text_reach(const std::vector<kelvanor::ui_core::UiDrawCall>& calls) {
  float left = 1e9F;
  float right = -1e9F;
  for (const auto& call : calls) {
    if (!kelvanor::test_support::is_text(call)) continue;
    for (const auto& v : call.vertices) {
      left = std::min(left, v.position[0]);
      right = std::max(right, v.position[0]);
    }
  }
  return {left, right};
}

// Whether the top edge holds the hotkey bar between the left column (281
// wide) and the minimap (130 from the right edge).
bool bar_beside_minimap(kelvanor::ui_core::Vec2 screen) {
  return screen.x >= 281.0F + 308.0F + 130.0F;
}

// The windows opened together on a fresh screen, the hotkey bar showing
// `rows` rows, each at its first place without the archive's pictures,
// with the minimap and a trade with "Bia" of level 30.
std::vector<Placed> first_placed(kelvanor::ui_core::Vec2 screen, std::uint8_t rows) {
  Screen s;
  s.ctx.screen_size = screen;
  GameRecords records;
  records.character.storage.open = true;
  records.character.trade.begin("Bia", 150777, 30, 0);
  BasicInfoWindow basic;
  InventoryWindow inventory;
  inventory.open = true;
  EquipmentWindow equipment;
  equipment.open = true;
  StorageWindow storage;
  TradeWindow trade;
  MinimapWindow minimap;
  HotkeyBarWindow bar_window;
  HotkeyBar bar;
  bar.visible_rows = rows;
  CooldownTracker cooldowns;
  std::map<std::string, std::vector<kelvanor::ui_core::UiDrawCall>> calls;
  (void)s.frame([&](UiFrame& f) {
    const auto data = records.data();
    const auto drawn = [&](const char* name, const auto& build) {
      const auto from = f.draw_calls.size();
      build();
      calls[name].assign(f.draw_calls.begin() + static_cast<std::ptrdiff_t>(from),
                         f.draw_calls.end());
    };
    drawn("basic", [&] { (void)basic.build(f, data); });
    drawn("inventory", [&] { (void)inventory.build(f, data); });
    drawn("equipment", [&] { (void)equipment.build(f, data); });
    drawn("storage", [&] { (void)storage.build(f, data); });
    drawn("trade", [&] { (void)trade.build(f, data); });
    drawn("minimap", [&] { (void)minimap.build(f); });
    drawn("bar", [&] { (void)bar_window.build(f, data, bar, cooldowns); });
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
  basic_info.calls = calls["basic"];
  out.push_back(basic_info);
  const Rect i = placed("the inventory", InventoryWindow::kId);
  out.push_back(
      {"the inventory", i, {title_of(i), footer_of(i, 19.0F)}, false, false, calls["inventory"]});
  const Rect e = placed("the equipment window", EquipmentWindow::kId);
  out.push_back({"the equipment window", e, {title_of(e)}, false, false, calls["equipment"]});
  const Rect st = placed("storage", StorageWindow::kId);
  out.push_back(
      {"storage", st, {title_of(st), footer_of(st, 27.0F)}, false, true, calls["storage"]});
  // The trade window's title where its text stands, and its button row.
  const Rect t = placed("the trade window", TradeWindow::kId);
  std::vector<kelvanor::ui_core::UiDrawCall> title_text;
  for (const auto& call : calls["trade"]) {
    if (kelvanor::test_support::is_text(call) && !call.vertices.empty() &&
        call.vertices.front().position[1] < t.y + 16.0F) {
      title_text.push_back(call);
    }
  }
  const auto [title_left, title_right] = text_reach(title_text);
  EXPECT_LT(title_left, title_right) << "the trade window's title";
  out.push_back(
      {"the trade window",
       t,
       {{title_left, t.y, title_right - title_left, 16.0F}, {t.x, t.y + 332.0F, t.width, 20.0F}},
       false,
       true,
       calls["trade"]});
  // The minimap whole where the top edge leaves the bar room beside it;
  // else its zoom buttons in its top-right corner, the bar lying over its
  // left part.
  const Rect m = placed("the minimap", MinimapWindow::kId);
  const Rect zoom{m.x + m.width - 12.0F, m.y, 12.0F, 24.0F};
  out.push_back(
      {"the minimap", m, {bar_beside_minimap(screen) ? m : zoom}, true, false, calls["minimap"]});
  // The bar is all slots and its close box.
  const Rect h = placed("the hotkey bar", HotkeyBarWindow::kId);
  out.push_back({"the hotkey bar", h, {h}, true, false, calls["bar"]});
  return out;
}

// On the screens of 800 x 600 and 1024 x 768 windows, at the default
// interface scale (1.25) and at 1, no window's first place covers another's
// title bar or buttons, whatever rows the hotkey bar shows; and no window
// of the normal layer lies under the hotkey bar or the minimap, which no
// click brings under it. Storage and the trade window share their place.
// On the narrowest screen, where no place right of the left column is
// clear of the bar and the minimap (281 + 280 + 130 wide), storage and the
// trade window may lie over the left column, which a click raises; where
// the top edge holds no room for the bar beside the minimap, the bar lies
// over the minimap's picture (stacked above it), never its buttons. A
// 4-row bar on the top edge leaves no room on a screen 480 high for the
// trade window (355 high) under it: there the window stands as low as the
// screen allows, its title clear of up to 3 rows.
TEST(FirstPlaces, NoWindowCoversAnothersTitleOrButtons) {
  const kelvanor::ui_core::Vec2 screens[] = {
      {640.0F, 480.0F}, {819.2F, 614.4F}, {800.0F, 600.0F}, {1024.0F, 768.0F}};
  for (const auto screen : screens) {
    const bool narrow = screen.x < 281.0F + 280.0F + 130.0F;
    for (std::uint8_t rows = 1; rows <= HotkeyBar::kMaxRows; ++rows) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << ", " << int{rows} << " hotkey rows");
      const auto windows = first_placed(screen, rows);
      for (const auto& over : windows) {
        for (const auto& under : windows) {
          if (&over == &under) continue;
          if (!over.above && under.above) continue;
          if (!bar_beside_minimap(screen) && over.name == "the minimap" &&
              under.name == "the hotkey bar") {
            continue;
          }
          if (rows == 4 && screen.y < 136.0F + 355.0F && over.name == "the hotkey bar" &&
              under.name == "the trade window") {
            continue;
          }
          if (over.right_of_the_column && under.right_of_the_column) continue;
          if (narrow && !over.above && !under.above &&
              (over.right_of_the_column || under.right_of_the_column)) {
            continue;
          }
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

// A tab's label stays on its tab: where it is wider than its tab (each
// of these, in the texture-less tabs 20 wide), it is cut at the tab's
// edges, never at the screen's left edge nor over the window beside it.
TEST(FirstPlaces, TabLabelsStayOnTheirTabs) {
  for (const kelvanor::ui_core::Vec2 screen :
       {kelvanor::ui_core::Vec2{640.0F, 480.0F}, kelvanor::ui_core::Vec2{1024.0F, 768.0F}}) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    const auto windows = first_placed(screen, 1);
    for (const auto& w : windows) {
      if (w.name != "the inventory" && w.name != "storage") continue;
      // The tab column: 20 wide down the left edge, under the title bar.
      const Rect tabs{w.rect.x, w.rect.y + 17.0F, 20.0F, w.rect.height - 17.0F - 19.0F};
      std::size_t labels = 0;
      for (const auto& call : w.calls) {
        if (!kelvanor::test_support::is_text(call) || call.vertices.empty()) continue;
        const auto& first = call.vertices.front();
        if (first.position[0] >= tabs.x + tabs.width || first.position[1] < tabs.y ||
            first.position[1] > tabs.y + tabs.height) {
          continue;
        }
        ++labels;
        const auto [left, right] = text_reach({call});
        EXPECT_GE(left, tabs.x) << w.name << "'s tab " << kelvanor::test_support::glyph_text(call);
        EXPECT_LE(right, tabs.x + tabs.width)
            << w.name << "'s tab " << kelvanor::test_support::glyph_text(call);
      }
      EXPECT_EQ(labels, 3U) << w.name << "'s tab labels";
    }
  }
}

// Each window keeps its own first place where nothing of another lies
// under it: the inventory and the equipment window move down the left
// column only as far as the windows above them reach; the hotkey bar
// stands in the middle of the top edge, beside the left column where the
// middle would cover it, and over the minimap's left part where the edge
// holds no room between them; storage keeps (320, 80) and the trade window
// (300, 100) where the bar and the minimap leave their titles clear.
TEST(FirstPlaces, OwnPlacesAreKeptWhereNothingIsCovered) {
  using kelvanor::ui_core::Vec2;
  EXPECT_EQ(first_places::inventory(), (Vec2{0.0F, 120.0F}));
  EXPECT_EQ(first_places::equipment(), (Vec2{0.0F, 228.0F}));
  struct Case {
    Vec2 screen;
    Vec2 bar;
    Vec2 storage;
    Vec2 trade;
  };
  const Case cases[] = {
      // No room beside the minimap: the bar over its left part, storage
      // under the bar, the trade window as low as the screen keeps it.
      {{640.0F, 480.0F}, {281.0F, 0.0F}, {320.0F, 136.0F}, {140.0F, 125.0F}},
      {{718.0F, 540.0F}, {281.0F, 0.0F}, {320.0F, 136.0F}, {218.0F, 136.0F}},
      // Room beside the minimap: the bar beside the left column, over the
      // titles of storage and the trade window, which go under it.
      {{719.0F, 540.0F}, {281.0F, 0.0F}, {320.0F, 136.0F}, {219.0F, 136.0F}},
      {{819.2F, 614.4F}, {281.0F, 0.0F}, {320.0F, 136.0F}, {300.0F, 136.0F}},
      // The bar in the middle.
      {{1280.0F, 1024.0F}, {486.0F, 0.0F}, {320.0F, 136.0F}, {300.0F, 136.0F}},
      // The bar right of storage and the trade window.
      {{1640.0F, 1024.0F}, {666.0F, 0.0F}, {320.0F, 80.0F}, {300.0F, 100.0F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    EXPECT_EQ(first_places::minimap(c.screen), (Vec2{c.screen.x - 130.0F, 2.0F}));
    EXPECT_EQ(first_places::hotkey_bar(c.screen, 0.0F), c.bar);
    EXPECT_EQ(first_places::storage(c.screen), c.storage);
    EXPECT_EQ(first_places::trade(c.screen), c.trade);
  }
}

}  // namespace
}  // namespace first_places_test
