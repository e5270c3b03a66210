#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
// with the minimap, the chat window and a trade with "Bia" of level 30, and
// the party and friends window where `friends` says; the windows `saved`
// names take the places it gives them, as from a saved layout.
std::vector<Placed> first_placed(kelvanor::ui_core::Vec2 screen, std::uint8_t rows,
                                 const kelvanor::ui_core::WindowPositions& saved = {},
                                 bool friends = false) {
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
  ChatWindow chat;
  PartyFriendsWindow party;
  party.open = friends;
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
    drawn("chat", [&] { (void)chat.build(f, data); });
    drawn("party", [&] { (void)party.build(f, data); });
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
  Placed basic_info{"the basic information window", b, {title_of(b)}, false, {}};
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
                 calls["inventory"]});
  const Rect e = placed("the equipment window", EquipmentWindow::kId);
  out.push_back({"the equipment window", e, {title_of(e)}, false, calls["equipment"]});
  // The chat window: its scroll arrows, 14 square, at the right end of its
  // log, and its channel and size buttons, 10 square, in its input row.
  EXPECT_TRUE(chat.rect) << "the chat window is not placed";
  const Rect c = chat.rect.value_or(Rect{});
  const float log = c.height - 22.0F;
  const float s600 = c.width / 600.0F;
  out.push_back({"the chat window",
                 c,
                 {{c.x + c.width - 14.0F, c.y, 14.0F, 14.0F},
                  {c.x + c.width - 14.0F, c.y + log - 14.0F, 14.0F, 14.0F},
                  {c.x + c.width - 4.0F * s600 - 22.0F, c.y + log + 6.0F, 10.0F, 10.0F},
                  {c.x + c.width - 4.0F * s600 - 10.0F, c.y + log + 6.0F, 10.0F, 10.0F}},
                 false,
                 calls["chat"]});
  // The party and friends window: its title bar with its close box, its
  // button bar and its tabs under it.
  if (friends) {
    const Rect p = placed("the party and friends window", PartyFriendsWindow::kId);
    out.push_back({"the party and friends window",
                   p,
                   {title_of(p), {p.x, p.y + 137.0F, p.width, 41.0F}},
                   false,
                   calls["party"]});
  }
  const Rect st = placed("storage", StorageWindow::kId);
  out.push_back({"storage",
                 st,
                 {title_of(st), tabs_of(st, 27.0F), footer_of(st, 27.0F)},
                 false,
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
       calls["trade"]});
  // The minimap whole where the top edge leaves the bar room beside it;
  // else its zoom buttons in its top-right corner, the bar lying over its
  // left part.
  const Rect m = placed("the minimap", MinimapWindow::kId);
  const Rect zoom{m.x + m.width - 12.0F, m.y, 12.0F, 24.0F};
  out.push_back(
      {"the minimap", m, {bar_beside_minimap(screen) ? m : zoom}, true, calls["minimap"]});
  // The bar is all slots and its close box.
  const Rect h = placed("the hotkey bar", HotkeyBarWindow::kId);
  out.push_back({"the hotkey bar", h, {h}, true, calls["bar"]});
  return out;
}

// Where the windows stand: one of them where `at` says, or the chat window
// with the rectangle `r`.
first_places::Standing standing_with(
    std::optional<kelvanor::ui_core::Vec2> first_places::Standing::*window,
    kelvanor::ui_core::Vec2 at) {
  first_places::Standing s;
  s.*window = at;
  return s;
}
first_places::Standing chat_at(const Rect& r) {
  first_places::Standing s;
  s.chat = r;
  return s;
}

// The window of that name among those placed.
Rect rect_named(const std::vector<Placed>& windows, const std::string& name) {
  const auto found =
      std::find_if(windows.begin(), windows.end(), [&](const Placed& w) { return w.name == name; });
  EXPECT_NE(found, windows.end()) << name;
  return found != windows.end() ? found->rect : Rect{};
}

bool holds(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The least screens on which no window's first place covers another's
// title bar, close box, tabs or buttons, whatever rows the hotkey bar
// shows: storage (280 x 300) under the trade window (500 x 355), right of
// the chat window's arrows (554), both under the bar at its four rows
// (136); or the two side by side right of the left column (281), storage's
// footer above the chat window (194 from the bottom edge).
constexpr kelvanor::ui_core::Vec2 kLeastTall{554.0F + 280.0F, 136.0F + 355.0F + 300.0F};
constexpr kelvanor::ui_core::Vec2 kLeastWide{281.0F + 280.0F + 500.0F, 136.0F + 300.0F + 194.0F};

// Which window lies over which one's title bar (with its boxes), tabs or
// buttons (the chat window's scroll arrows and buttons), as "<over> /
// <under>", among the windows first placed together. Left out, as no
// fault: a window of the normal layer under the hotkey bar or the
// minimap's picture (no click raises it over them), and the bar over the
// minimap's picture where the top edge holds no room for the bar beside it
// (stacked above it, the minimap's buttons stay clear).
using Covered = std::set<std::string>;

Covered covered_among(const std::vector<Placed>& windows, kelvanor::ui_core::Vec2 screen) {
  Covered out;
  for (const auto& over : windows) {
    for (const auto& under : windows) {
      if (&over == &under) continue;
      if (!over.above && under.above) continue;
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

Covered covered(kelvanor::ui_core::Vec2 screen, std::uint8_t rows,
                const kelvanor::ui_core::WindowPositions& saved = {}, bool friends = false) {
  return covered_among(first_placed(screen, rows, saved, friends), screen);
}

// What gives way on each screen, with every window open at its first
// place, as "<over> / <under>": on the least screens and larger nothing,
// one pixel smaller than either the first thing to give way, and on the
// screens of the usual windows (an 800 x 600 window at 125 % and at 100 %,
// the default 1024 x 768 window at 125 % and at 100 %, a 1366 x 768 one at
// 125 %) and at 512 x 384 (a 640 x 480 window at 125 %) the whole of it.
// The pairs the hotkey bar adds at two, three and four rows are listed
// apart. Wherever storage and the trade window lie over one another,
// neither covers the whole of the other's title bar from 800 x 600 up, so
// that a click on it raises that window.
TEST(FirstPlaces, WhatGivesWayOnEachScreen) {
  const std::string bar = "the hotkey bar / ";
  const Covered trade_over_storage = {"the trade window / storage"};
  const Covered storage_and_trade = {"storage / the trade window", "the trade window / storage"};
  const Covered chat_over_trade = {"the chat window / the trade window"};
  const Covered at512 = {"storage / the basic information window",
                         "storage / the equipment window",
                         "storage / the inventory",
                         "storage / the trade window",
                         "the basic information window / storage",
                         "the basic information window / the trade window",
                         "the chat window / storage",
                         "the chat window / the equipment window",
                         "the chat window / the inventory",
                         "the chat window / the trade window",
                         "the equipment window / storage",
                         "the equipment window / the trade window",
                         "the hotkey bar / the basic information window",
                         "the hotkey bar / the minimap",
                         "the hotkey bar / the trade window",
                         "the inventory / storage",
                         "the trade window / storage",
                         "the trade window / the basic information window",
                         "the trade window / the chat window",
                         "the trade window / the equipment window",
                         "the trade window / the inventory"};
  const Covered at640 = {"storage / the chat window",
                         "the chat window / storage",
                         "the chat window / the trade window",
                         "the inventory / the trade window",
                         "the trade window / storage",
                         "the trade window / the chat window",
                         "the trade window / the equipment window",
                         "the trade window / the inventory"};
  struct Case {
    kelvanor::ui_core::Vec2 screen;
    Covered at_one_row;
    // Added at two, three and four rows (each also at the rows above).
    std::array<Covered, 3> by_rows;
    bool titles_in_view = true;
  };
  const Case cases[] = {
      {kLeastTall, {}, {}},
      {kLeastWide, {}, {}},
      {{1024.0F, 819.2F}, {}, {}},
      {{1280.0F, 1024.0F}, {}, {}},
      {{1920.0F, 1080.0F}, {}, {}},
      // One pixel narrower or lower than the tall one, the trade window
      // goes under the chat window's log (its buttons under the raised
      // window); one pixel narrower than the wide one, storage and the
      // trade window meet, and one lower, storage goes up beside the bar.
      {{kLeastTall.x - 1.0F, kLeastTall.y}, chat_over_trade, {}},
      {{kLeastTall.x, kLeastTall.y - 1.0F}, chat_over_trade, {}},
      {{kLeastWide.x - 1.0F, kLeastWide.y}, storage_and_trade, {}},
      {{kLeastWide.x, kLeastWide.y - 1.0F}, {}, {{{}, {bar + "storage"}, {}}}},
      {{1093.0F, 614.4F}, {}, {{{}, {bar + "storage"}, {}}}},
      {{1024.0F, 768.0F}, chat_over_trade, {}},
      {{819.2F, 614.4F}, storage_and_trade, {{{bar + "the trade window"}, {}, {bar + "storage"}}}},
      {{800.0F, 600.0F}, trade_over_storage, {{{bar + "the trade window"}, {bar + "storage"}, {}}}},
      {{640.0F, 480.0F}, at640, {{{}, {}, {bar + "the trade window"}}}, false},
      {{512.0F, 384.0F}, at512, {{{}, {bar + "storage"}, {bar + "the inventory"}}}, false},
  };
  for (const auto& c : cases) {
    Covered expected = c.at_one_row;
    for (std::uint8_t rows = 1; rows <= HotkeyBar::kMaxRows; ++rows) {
      SCOPED_TRACE(testing::Message()
                   << c.screen.x << " x " << c.screen.y << ", " << int{rows} << " hotkey rows");
      if (rows > 1) expected.insert(c.by_rows[rows - 2].begin(), c.by_rows[rows - 2].end());
      const auto windows = first_placed(c.screen, rows);
      EXPECT_EQ(covered_among(windows, c.screen), expected);
      if (!c.titles_in_view) continue;
      const Rect st = rect_named(windows, "storage");
      const Rect t = rect_named(windows, "the trade window");
      EXPECT_FALSE(holds(t, title_of(st))) << "storage's title wholly under the trade window";
      EXPECT_FALSE(holds(st, {t.x, t.y, t.width, 16.0F}))
          << "the trade window's title wholly under storage";
    }
  }
}

// The chat window is no wider than the interface: its scroll arrows and
// its two buttons lie on the screen down to 512 x 384 (a 640 x 480 window
// at 125 %), and it keeps its 550 where the screen has them.
TEST(FirstPlaces, TheChatsArrowsAndButtonsLieOnTheScreen) {
  struct Case {
    kelvanor::ui_core::Vec2 screen;
    float width;
  };
  for (const auto& c : {Case{{512.0F, 384.0F}, 512.0F}, Case{{549.0F, 480.0F}, 549.0F},
                        Case{{640.0F, 480.0F}, 550.0F}, Case{{819.2F, 614.4F}, 550.0F}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    const auto windows = first_placed(c.screen, 1);
    const auto chat = std::find_if(windows.begin(), windows.end(),
                                   [](const Placed& w) { return w.name == "the chat window"; });
    ASSERT_NE(chat, windows.end());
    EXPECT_FLOAT_EQ(chat->rect.width, c.width);
    ASSERT_EQ(chat->kept_in_view.size(), 4U);
    for (const auto& part : chat->kept_in_view) {
      EXPECT_TRUE(holds({0.0F, 0.0F, c.screen.x, c.screen.y}, part))
          << "a part at (" << part.x << ", " << part.y << ") off the screen";
    }
  }
}

// The party and friends window keeps clear of the left column, the chat
// window and the hotkey bar wherever it can: right of the column under the
// bar at its four rows, or in the corner the bar leaves it; on a 640 x 480
// interface the raised chat window lies over its buttons and tabs, and on
// 512 x 384 it lies over the inventory's and the equipment window's parts.
// Storage and the trade window are not kept clear of it.
TEST(FirstPlaces, TheFriendsWindowStandsClearOfTheLeftColumn) {
  const std::string party = "the party and friends window";
  struct Case {
    kelvanor::ui_core::Vec2 screen;
    Covered expected;
  };
  const Case cases[] = {
      {{512.0F, 384.0F},
       {"the chat window / " + party, "the equipment window / " + party, "the inventory / " + party,
        party + " / the equipment window", party + " / the inventory"}},
      {{640.0F, 480.0F}, {"the chat window / " + party}},
      {{800.0F, 600.0F}, {}},
      {{819.2F, 614.4F}, {}},
      {{1024.0F, 768.0F}, {}},
      {{1920.0F, 1080.0F}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    Covered with_party;
    for (const auto& pair : covered(c.screen, HotkeyBar::kMaxRows, {}, true)) {
      if (pair.find(party) == std::string::npos) continue;
      if (pair.find("storage") != std::string::npos) continue;
      if (pair.find("the trade window") != std::string::npos) continue;
      with_party.insert(pair);
    }
    EXPECT_EQ(with_party, c.expected);
  }
  EXPECT_EQ(first_places::friends({819.2F, 614.4F}), (kelvanor::ui_core::Vec2{281.0F, 136.0F}));
  EXPECT_EQ(first_places::friends({1920.0F, 1080.0F}), (kelvanor::ui_core::Vec2{281.0F, 60.0F}));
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
      const Rect bar = rect_named(windows, "the hotkey bar");
      const Rect basic = rect_named(windows, "the basic information window");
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
// goes up where the window above it was moved away. A bar kept at the
// right end of a 512 x 384 interface stays over the basic information
// window's buttons: a kept place is the player's, and moves only when
// dragged.
TEST(FirstPlaces, KeepClearOfWhereTheWindowsBeforeStand) {
  using kelvanor::ui_core::Vec2;
  const Vec2 smaller[] = {{640.0F, 480.0F}, {800.0F, 600.0F}, {819.2F, 614.4F}};
  const Vec2 larger[] = {
      kLeastTall, kLeastWide, {1280.0F, 1024.0F}, {1640.0F, 1024.0F}, {1920.0F, 1080.0F}};
  for (const auto from : smaller) {
    const Vec2 kept = first_places::hotkey_bar(from, 0.0F);
    for (const auto to : larger) {
      SCOPED_TRACE(testing::Message()
                   << "the bar at (" << kept.x << ", " << kept.y << ") from " << from.x << " x "
                   << from.y << " at " << to.x << " x " << to.y);
      EXPECT_EQ(covered(to, HotkeyBar::kMaxRows, {{HotkeyBarWindow::kId, kept}}), Covered{});
    }
  }
  const Vec2 at512 = first_places::hotkey_bar({512.0F, 384.0F}, 0.0F);
  EXPECT_EQ(at512, (Vec2{204.0F, 0.0F}));
  EXPECT_EQ(covered({819.2F, 614.4F}, 1, {{HotkeyBarWindow::kId, at512}}),
            (Covered{"storage / the trade window", "the hotkey bar / the basic information window",
                     "the trade window / storage"}));
  // Where the bar's own first place leaves storage and the trade window
  // their own places, a bar kept at (281, 0) sends them under it.
  const Vec2 wide{1640.0F, 1024.0F};
  const auto bar_kept = standing_with(&first_places::Standing::hotkey_bar, {281.0F, 0.0F});
  EXPECT_EQ(first_places::storage(wide), (Vec2{320.0F, 80.0F}));
  EXPECT_EQ(first_places::storage(wide, bar_kept), (Vec2{320.0F, 136.0F}));
  EXPECT_EQ(first_places::trade(wide), (Vec2{300.0F, 380.0F}));
  EXPECT_EQ(first_places::trade(wide, bar_kept), (Vec2{600.0F, 100.0F}));
  // The basic information window moved off the corner: the inventory keeps
  // its own place, and the equipment window under it.
  const auto basic_moved = standing_with(&first_places::Standing::basic_info, {400.0F, 300.0F});
  EXPECT_EQ(first_places::inventory(basic_moved), (Vec2{0.0F, 100.0F}));
  EXPECT_EQ(first_places::equipment(basic_moved), (Vec2{0.0F, 210.0F}));
}

// Storage and the trade window keep clear of where the other already
// stands (opened before, moved or saved), and both of where the chat
// window stands; a hidden chat window holds no place.
TEST(FirstPlaces, StorageAndTheTradeWindowKeepClearOfWhereTheOthersStand) {
  using kelvanor::ui_core::Vec2;
  const Vec2 screen{1280.0F, 1024.0F};
  EXPECT_EQ(first_places::storage(screen), (Vec2{320.0F, 136.0F}));
  EXPECT_EQ(first_places::trade(screen), (Vec2{600.0F, 136.0F}));
  // Each where the other would first stand.
  EXPECT_EQ(first_places::trade(screen,
                                standing_with(&first_places::Standing::storage, {600.0F, 136.0F})),
            (Vec2{300.0F, 436.0F}));
  EXPECT_EQ(first_places::storage(screen,
                                  standing_with(&first_places::Standing::trade, {300.0F, 100.0F})),
            (Vec2{320.0F, 455.0F}));
  // The chat window moved up and made wider over storage's first place:
  // storage goes under it.
  const Rect chat{4.0F, 100.0F, 900.0F, 190.0F};
  EXPECT_EQ(first_places::storage(screen, chat_at(chat)), (Vec2{320.0F, 290.0F}));
  // In the game: the chat window moved up there by the player before
  // storage first opens.
  {
    Screen game;
    game.ctx.screen_size = screen;
    GameRecords records;
    ChatWindow chat_window;
    StorageWindow storage;
    (void)game.windows_frame(records.data(), chat_window);
    auto& moved = game.cache.get_or_default<ChatWindowState>(ChatWindow::kId);
    moved.x = chat.x;
    moved.y = chat.y;
    moved.width = chat.width;
    records.character.storage.open = true;
    (void)game.windows_frame(records.data(), chat_window, storage);
    EXPECT_EQ(game.window_rect(StorageWindow::kId), (Rect{320.0F, 290.0F, 280.0F, 300.0F}));
  }
  // On the default window storage stands above the chat window, clear of
  // the bar's first three rows; with the chat window hidden, under all
  // four.
  const Vec2 default_screen{819.2F, 614.4F};
  EXPECT_EQ(first_places::storage(default_screen), (Vec2{281.0F, 120.0F}));
  EXPECT_EQ(first_places::storage(default_screen, chat_at(Rect{})), (Vec2{281.0F, 136.0F}));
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
// (300, 100) where nothing else stands there.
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
      // No room beside the minimap: the bar over its left part; storage
      // under the bar, the trade window at the right edge under the basic
      // information window.
      {{640.0F, 480.0F}, {281.0F, 0.0F}, {320.0F, 136.0F}, {140.0F, 120.0F}},
      // The default window: storage under the basic information window's
      // bottom, right of the left column; the trade window above the chat
      // window, under the bar's first row.
      {{819.2F, 614.4F}, {281.0F, 0.0F}, {281.0F, 120.0F}, {319.2F, 34.0F}},
      // The bar in the middle; storage under it, the trade window beside.
      {{1280.0F, 1024.0F}, {486.0F, 0.0F}, {320.0F, 136.0F}, {600.0F, 136.0F}},
      // The bar right of storage, which keeps its own place; the trade
      // window under it.
      {{1640.0F, 1024.0F}, {666.0F, 0.0F}, {320.0F, 80.0F}, {300.0F, 380.0F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    EXPECT_EQ(first_places::minimap(c.screen), (Vec2{c.screen.x - 130.0F, 2.0F}));
    EXPECT_EQ(first_places::hotkey_bar(c.screen, 0.0F), c.bar);
    EXPECT_EQ(first_places::storage(c.screen), c.storage);
    EXPECT_EQ(first_places::trade(c.screen), c.trade);
  }
}

// The emoticon palette and a context menu stay on the screen and clear of
// the chat window's scroll arrows and buttons. The palette's own place
// (500, 200), 208 x 385, lies over the chat's upper arrow (540, 406 on an
// 800 x 600 screen) and is moved right of the chat window (554); a menu
// (120 x 18 a row) opened past an edge is moved back onto the screen, and
// one opened over the chat's controls goes to the nearest place clear of
// them. Wherever a menu opens, it lies on the screen and over none of them.
TEST(FirstPlaces, ThePaletteAndMenusStayOnTheScreenClearOfTheChatsControls) {
  using kelvanor::ui_core::Vec2;
  struct PaletteCase {
    Vec2 screen;
    Vec2 expected;
  };
  // Left of the minimap (510) and up from the bottom edge: clear of the
  // left column (281) and of the chat's arrows (540); the raised chat
  // window lies over its lower part.
  for (const auto& c : {PaletteCase{{640.0F, 480.0F}, {302.0F, 95.0F}},
                        PaletteCase{{800.0F, 600.0F}, {554.0F, 200.0F}},
                        // Just above the chat window (574).
                        PaletteCase{{1024.0F, 768.0F}, {500.0F, 189.0F}},
                        PaletteCase{{1280.0F, 1024.0F}, {500.0F, 200.0F}}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    const Vec2 at = first_places::emotion(c.screen);
    EXPECT_EQ(at, c.expected) << at.x << ", " << at.y;
  }

  struct MenuCase {
    Vec2 at;
    float rows;
    Vec2 expected;
  };
  const MenuCase menus[] = {
      {{100.0F, 100.0F}, 3.0F, {100.0F, 100.0F}},  // clear: where it opened
      {{750.0F, 580.0F}, 3.0F, {680.0F, 546.0F}},  // past the bottom-right corner
      {{790.0F, 10.0F}, 9.0F, {680.0F, 10.0F}},    // past the right edge
      // Over the upper arrow: just above the chat window.
      {{500.0F, 396.0F}, 3.0F, {500.0F, 352.0F}},
      // Over the lower arrow and the buttons, past the bottom: right of the
      // chat window.
      {{530.0F, 570.0F}, 3.0F, {554.0F, 546.0F}},
  };
  for (const auto& m : menus) {
    SCOPED_TRACE(testing::Message() << "a menu at " << m.at.x << ", " << m.at.y);
    const Vec2 at = first_places::context_menu(m.at, {120.0F, 18.0F * m.rows}, {800.0F, 600.0F});
    EXPECT_EQ(at, m.expected) << at.x << ", " << at.y;
  }

  for (const Vec2 screen : {Vec2{640.0F, 480.0F}, Vec2{800.0F, 600.0F}}) {
    const Rect c = ChatWindow::first_rect(screen);
    const float log = c.height - 22.0F;
    const float s600 = c.width / 600.0F;
    const Rect controls[] = {{c.x + c.width - 14.0F, c.y, 14.0F, 14.0F},
                             {c.x + c.width - 14.0F, c.y + log - 14.0F, 14.0F, 14.0F},
                             {c.x + c.width - 4.0F * s600 - 22.0F, c.y + log + 6.0F, 10.0F, 10.0F},
                             {c.x + c.width - 4.0F * s600 - 10.0F, c.y + log + 6.0F, 10.0F, 10.0F}};
    const Vec2 size{120.0F, 18.0F * 9.0F};
    for (float y = 0.0F; y < screen.y; y += 8.0F) {
      for (float x = 0.0F; x < screen.x; x += 8.0F) {
        const Vec2 p = first_places::context_menu({x, y}, size, screen);
        const Rect menu{p.x, p.y, size.x, size.y};
        ASSERT_TRUE(holds({0.0F, 0.0F, screen.x, screen.y}, menu))
            << "opened at " << x << ", " << y << " on " << screen.x << " x " << screen.y;
        for (const Rect& control : controls) {
          ASSERT_FALSE(overlap(menu, control))
              << "opened at " << x << ", " << y << " on " << screen.x << " x " << screen.y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace first_places_test
