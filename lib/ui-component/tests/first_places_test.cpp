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
#include <set>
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
// The tab column: 20 wide down the left edge, between the title bar and
// the footer.
Rect tabs_of(const Rect& r, float footer) {
  return {r.x, r.y + 17.0F, 20.0F, r.height - 17.0F - footer};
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
// with the minimap and a trade with "Bia" of level 30; the windows `saved`
// names take the places it gives them, as from a saved layout.
std::vector<Placed> first_placed(kelvanor::ui_core::Vec2 screen, std::uint8_t rows,
                                 const kelvanor::ui_core::WindowPositions& saved = {}) {
  Screen s;
  s.ctx.screen_size = screen;
  s.saved = saved;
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
  Placed basic_info{"the basic information window", b, {title_of(b)}, false, false, {}};
  // Two columns of four menu buttons, 30 x 20, 4 apart, from 18 down.
  for (int row = 0; row < 4; ++row) {
    for (const float left : {208.0F, 242.0F}) {
      basic_info.kept_in_view.push_back(
          {b.x + left, b.y + 18.0F + 24.0F * static_cast<float>(row), 30.0F, 20.0F});
    }
  }
  basic_info.calls = calls["basic"];
  out.push_back(basic_info);
  // The title bars hold the collapse and close boxes at their right ends.
  const Rect i = placed("the inventory", InventoryWindow::kId);
  out.push_back({"the inventory",
                 i,
                 {title_of(i), tabs_of(i, 19.0F), footer_of(i, 19.0F)},
                 false,
                 false,
                 calls["inventory"]});
  const Rect e = placed("the equipment window", EquipmentWindow::kId);
  out.push_back({"the equipment window", e, {title_of(e)}, false, false, calls["equipment"]});
  const Rect st = placed("storage", StorageWindow::kId);
  out.push_back({"storage",
                 st,
                 {title_of(st), tabs_of(st, 27.0F), footer_of(st, 27.0F)},
                 false,
                 true,
                 calls["storage"]});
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

// The smallest screen on which every window keeps its first place clear of
// the others: the inventory (281) beside the trade window (500), the trade
// window (355 high) under the hotkey bar at its four rows (136).
constexpr kelvanor::ui_core::Vec2 kLeastScreen{281.0F + 500.0F, 136.0F + 355.0F};

// Which window lies over which one's title bar (with its boxes), tabs or
// buttons, as "<over> / <under>", among the windows first placed together.
// Left out, as no fault: a window of the normal layer under the hotkey bar
// or the minimap's picture (no click raises it over them), storage and the
// trade window over each other (they share their place), and the bar over
// the minimap's picture where the top edge holds no room for the bar
// beside it (stacked above it, the minimap's buttons stay clear).
std::set<std::string> covered(kelvanor::ui_core::Vec2 screen, std::uint8_t rows,
                              const kelvanor::ui_core::WindowPositions& saved = {}) {
  const auto windows = first_placed(screen, rows, saved);
  std::set<std::string> out;
  for (const auto& over : windows) {
    for (const auto& under : windows) {
      if (&over == &under) continue;
      if (!over.above && under.above) continue;
      if (over.right_of_the_column && under.right_of_the_column) continue;
      if (!bar_beside_minimap(screen) && over.name == "the minimap" &&
          under.name == "the hotkey bar") {
        continue;
      }
      for (const auto& part : under.kept_in_view) {
        if (overlap(over.rect, part)) out.insert(over.name + " / " + under.name);
      }
    }
  }
  return out;
}

// At the default interface scale (1.25) and at 1, on the screens of an
// 800 x 600 window and larger, at the least screen and wider, no window's
// first place covers another's title bar, close box, tabs or buttons,
// whatever rows the hotkey bar shows, with the trade window open beside
// the inventory and the equipment window.
TEST(FirstPlaces, NoWindowCoversAnothersTitleOrButtons) {
  const kelvanor::ui_core::Vec2 screens[] = {kLeastScreen,       {800.0F, 600.0F},
                                             {819.2F, 614.4F},   {1024.0F, 768.0F},
                                             {1280.0F, 1024.0F}, {1920.0F, 1080.0F}};
  for (const auto screen : screens) {
    for (std::uint8_t rows = 1; rows <= HotkeyBar::kMaxRows; ++rows) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << ", " << int{rows} << " hotkey rows");
      EXPECT_EQ(covered(screen, rows), std::set<std::string>{});
    }
  }
}

// One pixel narrower than the least screen the trade window lies over the
// inventory's close box; one pixel lower the bar's fourth row lies over the
// trade window's title.
TEST(FirstPlaces, LeastScreenIsTheSmallestWhereNoWindowGivesWay) {
  const kelvanor::ui_core::Vec2 least = kLeastScreen;
  EXPECT_EQ(covered({least.x - 1.0F, least.y}, 1),
            (std::set<std::string>{"the trade window / the inventory"}));
  EXPECT_EQ(covered({least.x, least.y - 1.0F}, 3), std::set<std::string>{});
  EXPECT_EQ(covered({least.x, least.y - 1.0F}, 4),
            std::set<std::string>{"the hotkey bar / the trade window"});
}

// Where the screen holds no room for them all (640 x 480: an 800 x 600
// window at 1.25, a 640 x 480 one at 1), only the trade window gives way:
// it stands at the right edge as low as the screen keeps it, over the
// inventory's and the equipment window's right parts, their boxes with
// them, and clear of the basic information window, the inventory's tabs,
// storage's place and the minimap; a click on the inventory raises it over
// the trade window's title. A bar of four rows lies over that title's top.
TEST(FirstPlaces, At640x480OnlyTheTradeWindowGivesWay) {
  const std::set<std::string> trade_over_the_column = {"the inventory / the trade window",
                                                       "the trade window / the equipment window",
                                                       "the trade window / the inventory"};
  for (std::uint8_t rows = 1; rows <= HotkeyBar::kMaxRows; ++rows) {
    SCOPED_TRACE(testing::Message() << int{rows} << " hotkey rows");
    auto expected = trade_over_the_column;
    if (rows == 4) expected.insert("the hotkey bar / the trade window");
    EXPECT_EQ(covered({640.0F, 480.0F}, rows), expected);
  }
}

// Narrower than the left column (281) and the bar (308) side by side (a
// 640 x 480 window at 125 % leaves 512 x 384), the bar stands at the right
// end of the top edge, over the basic information window's buttons and
// the minimap, and leaves clear the name, levels and bars of the basic
// information window.
TEST(FirstPlaces, TooNarrowForTheBarItStandsAtTheRightEnd) {
  for (const kelvanor::ui_core::Vec2 screen :
       {kelvanor::ui_core::Vec2{512.0F, 384.0F}, kelvanor::ui_core::Vec2{588.0F, 480.0F}}) {
    for (std::uint8_t rows = 1; rows <= HotkeyBar::kMaxRows; ++rows) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << ", " << int{rows} << " hotkey rows");
      const auto windows = first_placed(screen, rows);
      const auto find = [&](const std::string& name) {
        return std::find_if(windows.begin(), windows.end(),
                            [&](const Placed& w) { return w.name == name; })
            ->rect;
      };
      const Rect bar = find("the hotkey bar");
      const Rect basic = find("the basic information window");
      EXPECT_EQ(bar.x + bar.width, screen.x);
      EXPECT_FALSE(overlap(bar, {basic.x, basic.y, 200.0F, basic.height}))
          << "the bar at " << bar.x << " covers the basic information window's name or bars";
    }
  }
}

// A window's first place keeps clear of where the windows before it
// stand, not of where they would first stand: a hotkey bar whose place was
// kept from a smaller screen (a saved layout) leaves storage's and the
// trade window's titles clear on every larger one, and the left column
// goes up where the window above it was moved away.
TEST(FirstPlaces, KeepClearOfWhereTheWindowsBeforeStand) {
  using kelvanor::ui_core::Vec2;
  const Vec2 smaller[] = {{640.0F, 480.0F}, kLeastScreen, {800.0F, 600.0F}};
  const Vec2 larger[] = {{819.2F, 614.4F},
                         {1024.0F, 768.0F},
                         {1280.0F, 1024.0F},
                         {1640.0F, 1024.0F},
                         {1920.0F, 1080.0F}};
  for (const auto from : smaller) {
    const Vec2 kept = first_places::hotkey_bar(from, 0.0F);
    for (const auto to : larger) {
      SCOPED_TRACE(testing::Message()
                   << "the bar at (" << kept.x << ", " << kept.y << ") from " << from.x << " x "
                   << from.y << " at " << to.x << " x " << to.y);
      EXPECT_EQ(covered(to, HotkeyBar::kMaxRows, {{HotkeyBarWindow::kId, kept}}),
                std::set<std::string>{});
    }
  }
  // Where the bar's own first place leaves storage and the trade window
  // their own places, a bar kept at (281, 0) sends them under it.
  const Vec2 wide{1640.0F, 1024.0F};
  const first_places::Standing bar_kept{.hotkey_bar = Vec2{281.0F, 0.0F}};
  EXPECT_EQ(first_places::storage(wide), (Vec2{320.0F, 80.0F}));
  EXPECT_EQ(first_places::storage(wide, bar_kept), (Vec2{320.0F, 136.0F}));
  EXPECT_EQ(first_places::trade(wide), (Vec2{300.0F, 100.0F}));
  EXPECT_EQ(first_places::trade(wide, bar_kept), (Vec2{300.0F, 136.0F}));
  // The basic information window moved off the corner: the inventory keeps
  // its own place, and the equipment window under it.
  const first_places::Standing basic_moved{.basic_info = Vec2{400.0F, 300.0F}};
  EXPECT_EQ(first_places::inventory(basic_moved), (Vec2{0.0F, 100.0F}));
  EXPECT_EQ(first_places::equipment(basic_moved), (Vec2{0.0F, 210.0F}));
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
