#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::ui_component::game::first_places {

namespace {

constexpr float kTitleBar = 17.0F;
constexpr float kHotkeyBarTallest =
    HotkeyBarWindow::kRowHeight * static_cast<float>(::kelvanor::game::hotkey::HotkeyBar::kMaxRows);
constexpr float kEquipmentWidth = 280.0F;
constexpr float kEquipmentFirstHeight = 147.0F;
constexpr float kStorageWidth = 280.0F;
constexpr float kStorageFirstHeight = 8.0F * 32.0F + 44.0F;  // its least rows
constexpr float kStorageFooter = 27.0F;
constexpr float kTradeButtonsTop = 332.0F;
constexpr float kTradeButtonsHeight = 20.0F;

// The windows in the order they are placed.
enum Name : std::uint8_t {
  kBasic,
  kInventory,
  kEquipment,
  kMinimap,
  kBar,
  kStorage,
  kTrade,
  kCount
};

constexpr std::uint8_t bit(Name n) { return static_cast<std::uint8_t>(1U << n); }

// Which way a window leaves its own place.
enum class Move : std::uint8_t { Fixed, Down, Right, DownOrLeft };

struct Entry {
  // Stands in the stacking layer over the normal windows, so that no click
  // brings another over it.
  bool above = false;
  Move move = Move::Fixed;
  ui_core::Vec2 size;  // at its tallest first size
  // What must stay in view, from its top-left: the title bar (or its part
  // that holds the text) and the footer or button row; a window kept whole
  // has one band of its full size.
  ui_core::Rect title;
  ui_core::Rect footer;
  // Of the windows placed before it: those it always keeps clear of, and
  // those it keeps clear of too where the screen leaves room.
  std::uint8_t must = 0;
  std::uint8_t wants = 0;
};

constexpr std::uint8_t kLeftColumn = bit(kBasic) | bit(kInventory) | bit(kEquipment);

constexpr ui_core::Rect whole(float width, float height) { return {0.0F, 0.0F, width, height}; }

// Storage and the trade window share the place right of the left column;
// they keep clear of what stands before them, not of each other. The bar
// keeps the top edge: below the minimap it would stand over the middle of
// the world and of the windows centred there, so where the top edge leaves
// no room beside the minimap, the bar lies over the minimap's left part
// (the in-game screen stacks it above the minimap).
constexpr std::array<Entry, kCount> kTable = {{
    {false,
     Move::Fixed,
     {kBasicInfo.width, kBasicInfo.height},
     whole(kBasicInfo.width, kBasicInfo.height),
     {},
     0,
     0},
    {false,
     Move::Down,
     {kInventoryFirstWidth, kInventoryFirstHeight},
     whole(kInventoryFirstWidth, kInventoryFirstHeight),
     {},
     bit(kBasic),
     0},
    {false,
     Move::Down,
     {kEquipmentWidth, kEquipmentFirstHeight},
     whole(kEquipmentWidth, kEquipmentFirstHeight),
     {},
     bit(kBasic) | bit(kInventory),
     0},
    {true,
     Move::Fixed,
     {MinimapWindow::kSize, MinimapWindow::kSize},
     whole(MinimapWindow::kSize, MinimapWindow::kSize),
     {},
     0,
     0},
    {true,
     Move::Right,
     {HotkeyBarWindow::kWidth, kHotkeyBarTallest},
     whole(HotkeyBarWindow::kWidth, kHotkeyBarTallest),
     {},
     kLeftColumn,
     bit(kMinimap)},
    {false,
     Move::DownOrLeft,
     {kStorageWidth, kStorageFirstHeight},
     {0.0F, 0.0F, kStorageWidth, kTitleBar},
     {0.0F, kStorageFirstHeight - kStorageFooter, kStorageWidth, kStorageFooter},
     bit(kMinimap) | bit(kBar),
     kLeftColumn},
    {false,
     Move::DownOrLeft,
     {TradeWindow::kWidth, TradeWindow::kHeight},
     {0.0F, 0.0F, kTradeTitleText, TradeWindow::kTitleHeight},
     {0.0F, kTradeButtonsTop, TradeWindow::kWidth, kTradeButtonsHeight},
     bit(kMinimap) | bit(kBar),
     kLeftColumn},
}};

constexpr float right(const ui_core::Rect& r) { return r.x + r.width; }
constexpr float bottom(const ui_core::Rect& r) { return r.y + r.height; }

constexpr bool overlap(const ui_core::Rect& a, const ui_core::Rect& b) {
  return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}

constexpr ui_core::Rect at(const ui_core::Rect& band, const ui_core::Rect& window) {
  return {window.x + band.x, window.y + band.y, band.width, band.height};
}

// Whether window `over` at `o` lies over what must stay in view of `under`
// at `u`; a window of the normal layer never lies over one above it.
bool covers(Name over, const ui_core::Rect& o, Name under, const ui_core::Rect& u) {
  const Entry& kept = kTable[under];
  if (!kTable[over].above && kept.above) return false;
  return overlap(o, at(kept.title, u)) ||
         (kept.footer.height > 0.0F && overlap(o, at(kept.footer, u)));
}

// Kept on the screen as the toolkit keeps a window; one larger than the
// screen sits at its top-left edge.
ui_core::Vec2 on_screen(ui_core::Vec2 p, ui_core::Vec2 size, ui_core::Vec2 screen) {
  return {std::fmin(std::fmax(screen.x - size.x, 0.0F), std::fmax(p.x, 0.0F)),
          std::fmin(std::fmax(screen.y - size.y, 0.0F), std::fmax(p.y, 0.0F))};
}

ui_core::Vec2 own_place(Name name, ui_core::Vec2 screen, float bar_top) {
  switch (name) {
    case kBasic:
      return {kBasicInfo.x, kBasicInfo.y};
    case kInventory:
      return {0.0F, 100.0F};
    case kEquipment:
      return {0.0F, 210.0F};
    case kMinimap:
      return {std::max(screen.x - MinimapWindow::kSize - 2.0F, 0.0F), 2.0F};
    case kBar:
      return {(screen.x - HotkeyBarWindow::kWidth) / 2.0F, bar_top};
    case kStorage:
      return {320.0F, 80.0F};
    case kTrade:
    case kCount:
      break;
  }
  return {300.0F, 100.0F};
}

using Placed = std::array<ui_core::Rect, kCount>;

bool clear(Name name, const ui_core::Rect& r, const Placed& placed, std::uint8_t mask) {
  for (std::uint8_t b = 0; b < name; ++b) {
    if ((mask & (1U << b)) == 0) continue;
    const auto other = static_cast<Name>(b);
    if (covers(name, r, other, placed[b]) || covers(other, placed[b], name, r)) return false;
  }
  return true;
}

// The window's first place among those before it: its own, else the
// nearest clear one in its direction (rows from the top, and in a row the
// nearest to its own left edge), first clear of all it keeps clear of where
// there is room, then of those it always keeps clear of.
ui_core::Vec2 settle(Name name, ui_core::Vec2 screen, float bar_top, const Placed& placed) {
  const Entry& e = kTable[name];
  const ui_core::Vec2 own = on_screen(own_place(name, screen, bar_top), e.size, screen);
  if (e.move == Move::Fixed) return own;
  const std::uint8_t all = e.must | e.wants;
  std::vector<float> xs{own.x};
  std::vector<float> ys{own.y};
  for (std::uint8_t b = 0; b < name; ++b) {
    if ((all & (1U << b)) == 0) continue;
    const auto& r = placed[b];
    if (e.move != Move::Right && bottom(r) > own.y) ys.push_back(bottom(r));
    if (e.move == Move::Right && right(r) > own.x) xs.push_back(right(r));
    if (e.move == Move::DownOrLeft && r.x - e.size.x < own.x && r.x - e.size.x >= 0.0F) {
      xs.push_back(r.x - e.size.x);
    }
  }
  std::ranges::sort(ys);
  std::ranges::sort(xs, {}, [&](float x) { return std::fabs(x - own.x); });
  for (const std::uint8_t mask : {all, e.must}) {
    for (const float y : ys) {
      for (const float x : xs) {
        const auto p = on_screen({x, y}, e.size, screen);
        if (clear(name, {p.x, p.y, e.size.x, e.size.y}, placed, mask)) return p;
      }
    }
  }
  // Nothing is clear: as far down as the screen allows, where the fewest
  // rows of the bar reach; the bar as far right as it allows, over the
  // right end of the left column (the basic information window's buttons,
  // its name and bars left clear) and the minimap.
  if (e.move == Move::Right)
    return on_screen({*std::ranges::max_element(xs), own.y}, e.size, screen);
  return on_screen({own.x, ys.back()}, e.size, screen);
}

// Where each window of the table stands, by name, when known.
using Known = std::array<std::optional<ui_core::Vec2>, kCount>;

Known known(const Standing& standing) {
  Known k{};
  k[kBasic] = standing.basic_info;
  k[kInventory] = standing.inventory;
  k[kEquipment] = standing.equipment;
  k[kBar] = standing.hotkey_bar;
  return k;
}

// The windows before `name` where they stand (kept on the screen, as the
// toolkit will keep them), else at their own first places; then `name`
// among them.
ui_core::Vec2 first_place(Name name, ui_core::Vec2 screen, const Standing& standing,
                          float bar_top = 0.0F) {
  const Known at = known(standing);
  Placed placed{};
  ui_core::Vec2 p{};
  for (std::uint8_t n = 0; n <= name; ++n) {
    const auto each = static_cast<Name>(n);
    p = n < name && at[n] ? on_screen(*at[n], kTable[n].size, screen)
                          : settle(each, screen, bar_top, placed);
    placed[n] = {p.x, p.y, kTable[n].size.x, kTable[n].size.y};
  }
  return p;
}

// The left column does not depend on the screen while it is larger than
// the column.
constexpr ui_core::Vec2 kRoomy{4096.0F, 4096.0F};

}  // namespace

Standing standing(const ui_core::UiFrame& frame) {
  return {frame.window_position(BasicInfoWindow::kId), frame.window_position(InventoryWindow::kId),
          frame.window_position(EquipmentWindow::kId), frame.window_position(HotkeyBarWindow::kId)};
}

ui_core::Vec2 inventory(const Standing& standing) {
  return first_place(kInventory, kRoomy, standing);
}
ui_core::Vec2 equipment(const Standing& standing) {
  return first_place(kEquipment, kRoomy, standing);
}
ui_core::Vec2 minimap(ui_core::Vec2 screen) { return first_place(kMinimap, screen, {}); }
ui_core::Vec2 hotkey_bar(ui_core::Vec2 screen, float top, const Standing& standing) {
  return first_place(kBar, screen, standing, top);
}
ui_core::Vec2 storage(ui_core::Vec2 screen, const Standing& standing) {
  return first_place(kStorage, screen, standing);
}
ui_core::Vec2 trade(ui_core::Vec2 screen, const Standing& standing) {
  return first_place(kTrade, screen, standing);
}

}  // namespace kelvanor::ui_component::game::first_places
