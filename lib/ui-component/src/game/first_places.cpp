#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::ui_component::game::first_places {

namespace {

using ui_core::Rect;
using ui_core::Vec2;

constexpr float kTitleBar = 17.0F;
constexpr float kHotkeyBarTallest =
    HotkeyBarWindow::kRowHeight * static_cast<float>(::kelvanor::game::hotkey::HotkeyBar::kMaxRows);
constexpr float kEquipmentWidth = 280.0F;
constexpr float kEquipmentFirstHeight = 147.0F;
constexpr float kInventoryFooter = 19.0F;
constexpr float kTabColumn = 20.0F;
// The basic information window's summary (name, levels, gauges) left of
// its menu buttons.
constexpr float kBasicSummaryWidth = 200.0F;
constexpr float kStorageWidth = 280.0F;
constexpr float kStorageFirstHeight =
    static_cast<float>(StorageWindow::kMinRows) * 32.0F + 44.0F;  // its least rows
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
  kChat,
  kFriends,
  kStorage,
  kTrade,
  kEmotion,
  // A context menu, placed where it opens (`context_menu`).
  kPopupMenu,
  kCount
};

// How a place is judged: by how many kept parts it covers of the first
// rank, then of the second, and so on; the nearest of the best places to
// the window's own wins.
enum Rank : std::uint8_t {
  // The windows above the others (the minimap, the bar's first row): no
  // click raises a window over them.
  kAbove,
  kMenu,    // the basic information window
  kColumn,  // the inventory and the equipment window
  // Storage and the trade window: the other's title bar not wholly
  // covered, so that a click on it raises that window.
  kTitleInView,
  kChatControls,  // the chat window's scroll arrows and its two buttons
  kApart,         // storage and the trade window: nothing of the other covered
  kTallestBar,    // the hotkey bar at its four rows
  // The chat window, raised by a click, over this window's title and
  // buttons.
  kUnderChat,
  kRanks
};
using Cost = std::array<int, kRanks>;

// Which covers of one window count.
enum class Side : std::uint8_t {
  Both,         // this window over the other's parts, or the other over its own
  Theirs,       // this window over the other's parts
  Own,          // the other window over this one's parts
  TitleInView,  // either window over the whole of the other's title bar
};

struct Keep {
  Name other;
  Rank rank;
  Side side = Side::Both;
  bool first_row = false;  // of the hotkey bar, its first row only
};

// Which way a window looks for its place.
enum class Move : std::uint8_t { Fixed, Down, Right, Any };

constexpr std::size_t kMaxParts = 4;
struct Parts {
  std::array<Rect, kMaxParts> at{};
  std::size_t count = 0;
};

struct Entry {
  // Stands in the stacking layer over the normal windows, so that no click
  // brings another over it.
  bool above = false;
  Move move = Move::Fixed;
  Vec2 size;  // at its tallest first size
  // What must stay in view, from its top-left: its title bar (or its part
  // that holds the text), its tabs, its buttons; a window kept whole is
  // split into the parts whose cover matters apart.
  Parts parts;
  Rect title;  // the whole title bar
  std::span<const Keep> keeps;
};

constexpr Parts whole(float width, float height) { return {{{{0.0F, 0.0F, width, height}}}, 1}; }

constexpr Keep kInventoryKeeps[] = {{kBasic, kMenu}};
constexpr Keep kEquipmentKeeps[] = {{kBasic, kMenu}, {kInventory, kColumn}};
// The bar keeps the top edge: below the minimap it would stand over the
// middle of the world and of the windows centred there, so where the top
// edge leaves no room beside the minimap, the bar lies over the minimap's
// left part (the in-game screen stacks it above the minimap).
constexpr Keep kBarKeeps[] = {
    {kBasic, kMenu}, {kInventory, kColumn}, {kEquipment, kColumn}, {kMinimap, kApart}};
constexpr Keep kFriendsKeeps[] = {
    {kMinimap, kAbove},    {kBar, kAbove, Side::Both, true},
    {kBasic, kMenu},       {kInventory, kColumn},
    {kEquipment, kColumn}, {kChat, kChatControls, Side::Theirs},
    {kBar, kTallestBar},   {kChat, kUnderChat, Side::Own},
};
// Storage and the trade window share the place right of the left column
// and keep clear of each other where the screen leaves room; where it
// does not, each leaves the other's title bar partly in view. `other` is
// the other of the two.
constexpr std::array<Keep, 10> shared_place_keeps(Name other) {
  return {{
      {kMinimap, kAbove},
      {kBar, kAbove, Side::Both, true},
      {kBasic, kMenu},
      {kInventory, kColumn},
      {kEquipment, kColumn},
      {other, kTitleInView, Side::TitleInView},
      {kChat, kChatControls, Side::Theirs},
      {other, kApart},
      {kBar, kTallestBar},
      {kChat, kUnderChat, Side::Own},
  }};
}
constexpr auto kStorageKeeps = shared_place_keeps(kTrade);
constexpr auto kTradeKeeps = shared_place_keeps(kStorage);
// A menu stands over every window, where the pointer opened it: only the
// chat window's controls, which it would hide, send it elsewhere.
constexpr Keep kPopupMenuKeeps[] = {{kChat, kChatControls, Side::Theirs}};

constexpr Rect kStorageTitle{0.0F, 0.0F, kStorageWidth, kTitleBar};
constexpr Rect kTradeTitle{0.0F, 0.0F, TradeWindow::kWidth, TradeWindow::kTitleHeight};
constexpr Vec2 kFriendsSize = PartyFriendsWindow::kSize;
constexpr Vec2 kEmotionSize = EmotionWindow::kSize;

constexpr std::array<Entry, kCount> kTable = {{
    {false,
     Move::Fixed,
     {kBasicInfo.width, kBasicInfo.height},
     {{{{0.0F, 0.0F, kBasicInfo.width, kTitleBar},
        {0.0F, kTitleBar, kBasicSummaryWidth, kBasicInfo.height - kTitleBar},
        {kBasicSummaryWidth, kTitleBar, kBasicInfo.width - kBasicSummaryWidth,
         kBasicInfo.height - kTitleBar}}},
      3},
     {},
     {}},
    {false,
     Move::Down,
     {kInventoryFirstWidth, kInventoryFirstHeight},
     {{{{0.0F, 0.0F, kInventoryFirstWidth, kTitleBar},
        {0.0F, kTitleBar, kTabColumn, kInventoryFirstHeight - kTitleBar - kInventoryFooter},
        {kTabColumn, kTitleBar, kInventoryFirstWidth - kTabColumn,
         kInventoryFirstHeight - kTitleBar - kInventoryFooter},
        {0.0F, kInventoryFirstHeight - kInventoryFooter, kInventoryFirstWidth, kInventoryFooter}}},
      4},
     {},
     kInventoryKeeps},
    {false,
     Move::Down,
     {kEquipmentWidth, kEquipmentFirstHeight},
     whole(kEquipmentWidth, kEquipmentFirstHeight),
     {},
     kEquipmentKeeps},
    {true,
     Move::Fixed,
     {MinimapWindow::kSize, MinimapWindow::kSize},
     whole(MinimapWindow::kSize, MinimapWindow::kSize),
     {},
     {}},
    {true,
     Move::Right,
     {HotkeyBarWindow::kWidth, kHotkeyBarTallest},
     whole(HotkeyBarWindow::kWidth, kHotkeyBarTallest),
     {},
     kBarKeeps},
    // Its parts follow its size (`ChatWindow::controls`).
    {false, Move::Fixed, {}, {}, {}, {}},
    {false,
     Move::Any,
     kFriendsSize,
     {{{{0.0F, 0.0F, kFriendsSize.x, kTitleBar},
        {0.0F, PartyFriendsWindow::kButtonBarTop, kFriendsSize.x,
         kFriendsSize.y - PartyFriendsWindow::kButtonBarTop}}},
      2},
     {},
     kFriendsKeeps},
    {false,
     Move::Any,
     {kStorageWidth, kStorageFirstHeight},
     {{{kStorageTitle,
        {0.0F, kTitleBar, kTabColumn, kStorageFirstHeight - kTitleBar - kStorageFooter},
        {0.0F, kStorageFirstHeight - kStorageFooter, kStorageWidth, kStorageFooter}}},
      3},
     kStorageTitle,
     kStorageKeeps},
    {false,
     Move::Any,
     {TradeWindow::kWidth, TradeWindow::kHeight},
     {{{{0.0F, 0.0F, kTradeTitleText, TradeWindow::kTitleHeight},
        {0.0F, kTradeButtonsTop, TradeWindow::kWidth, kTradeButtonsHeight}}},
      2},
     kTradeTitle,
     kTradeKeeps},
    {false,
     Move::Any,
     kEmotionSize,
     {{{{0.0F, 0.0F, kEmotionSize.x, kTitleBar},
        {0.0F, kTitleBar, kEmotionSize.x, kEmotionSize.y - kTitleBar}}},
      2},
     {},
     // Opened over the world now and then, it keeps clear of what the party
     // and friends window keeps clear of.
     kFriendsKeeps},
    // Its size is the menu's (`context_menu`).
    {true, Move::Any, {}, {}, {}, kPopupMenuKeeps},
}};

constexpr float right(const Rect& r) { return r.x + r.width; }
constexpr float bottom(const Rect& r) { return r.y + r.height; }

constexpr bool overlap(const Rect& a, const Rect& b) {
  return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}

constexpr bool holds(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && right(inner) <= right(outer) &&
         bottom(inner) <= bottom(outer);
}

constexpr Rect at(const Rect& part, const Rect& window) {
  return {window.x + part.x, window.y + part.y, part.width, part.height};
}

// Where each window stands, by name; none for a window that is not there
// (the chat window hidden, or one placed after the window being placed
// that does not stand yet).
using Placed = std::array<std::optional<Rect>, kCount>;

Parts parts_of(Name name, const Rect& r) {
  if (name != kChat) return kTable[name].parts;
  Parts p;
  const auto c = ChatWindow::controls({0.0F, 0.0F, r.width, r.height});
  if (c.scroll_up) p.at[p.count++] = *c.scroll_up;
  if (c.scroll_down) p.at[p.count++] = *c.scroll_down;
  p.at[p.count++] = c.channel_button;
  p.at[p.count++] = c.size_button;
  return p;
}

// How many of the kept parts of `under` at `u` the window `over` at `o`
// lies over; a window of the normal layer never lies over one above it.
int covers(Name over, const Rect& o, Name under, const Rect& u) {
  if (!kTable[over].above && kTable[under].above) return 0;
  const auto parts = parts_of(under, u);
  int n = 0;
  for (std::size_t i = 0; i < parts.count; ++i) n += overlap(o, at(parts.at[i], u)) ? 1 : 0;
  return n;
}

int cost_of(Name name, const Rect& r, const Keep& keep, const Rect& other) {
  switch (keep.side) {
    case Side::Theirs:
      return covers(name, r, keep.other, other);
    case Side::Own:
      return covers(keep.other, other, name, r);
    case Side::TitleInView:
      return (holds(r, at(kTable[keep.other].title, other)) ? 1 : 0) +
             (holds(other, at(kTable[name].title, r)) ? 1 : 0);
    case Side::Both:
      break;
  }
  return covers(name, r, keep.other, other) + covers(keep.other, other, name, r);
}

Cost cost_at(Name name, const Rect& r, const Placed& placed) {
  Cost cost{};
  for (const Keep& keep : kTable[name].keeps) {
    const auto& other = placed[keep.other];
    if (!other) continue;
    Rect o = *other;
    if (keep.first_row) o.height = std::min(o.height, HotkeyBarWindow::kRowHeight);
    cost[keep.rank] += cost_of(name, r, keep, o);
  }
  return cost;
}

Cost operator+(Cost a, const Cost& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

constexpr Cost kNothingCovered{};

// Kept on the screen as the toolkit keeps a window; one larger than the
// screen sits at its top-left edge.
Vec2 on_screen(Vec2 p, Vec2 size, Vec2 screen) {
  return {std::fmin(std::fmax(screen.x - size.x, 0.0F), std::fmax(p.x, 0.0F)),
          std::fmin(std::fmax(screen.y - size.y, 0.0F), std::fmax(p.y, 0.0F))};
}

Vec2 own_place(Name name, Vec2 screen, float bar_top) {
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
    case kFriends:
      return {60.0F, 60.0F};
    case kEmotion:
      return {500.0F, 200.0F};
    case kStorage:
      return {320.0F, 80.0F};
    case kTrade:
      return {300.0F, 100.0F};
    case kChat:
    case kPopupMenu:
    case kCount:
      break;
  }
  return {};
}

// The places a window tries, nearest to its own first: its own, and those
// beside the edges of the windows it keeps clear of (and of the screen),
// along its direction.
std::vector<Vec2> candidates(Name name, Vec2 own, Vec2 size, Vec2 screen, const Placed& placed) {
  const Entry& e = kTable[name];
  std::vector<float> xs{own.x};
  std::vector<float> ys{own.y};
  const bool across = e.move == Move::Right || e.move == Move::Any;
  const bool down = e.move == Move::Down || e.move == Move::Any;
  if (across) xs.push_back(screen.x - size.x);
  if (e.move == Move::Any) {
    xs.push_back(0.0F);
    ys.push_back(0.0F);
    ys.push_back(screen.y - size.y);
  }
  for (const Keep& keep : e.keeps) {
    if (!placed[keep.other]) continue;
    const Rect& r = *placed[keep.other];
    if (across) xs.push_back(right(r));
    if (down) ys.push_back(bottom(r));
    if (e.move == Move::Any) {
      xs.push_back(r.x - size.x);
      ys.push_back(r.y - size.y);
      // Under each row the bar may show.
      if (keep.other == kBar) {
        for (float row = r.y + HotkeyBarWindow::kRowHeight; row < bottom(r);
             row += HotkeyBarWindow::kRowHeight) {
          ys.push_back(row);
        }
      }
    }
  }
  std::vector<Vec2> out;
  out.reserve(xs.size() * ys.size());
  for (const float y : ys) {
    for (const float x : xs) {
      if (e.move == Move::Down && y < own.y) continue;
      if (e.move == Move::Right && x < own.x) continue;
      const Vec2 p = on_screen({x, y}, size, screen);
      if (std::ranges::find(out, p) == out.end()) out.push_back(p);
    }
  }
  const auto distance = [&](Vec2 p) { return std::fabs(p.x - own.x) + std::fabs(p.y - own.y); };
  std::ranges::stable_sort(out, [&](Vec2 a, Vec2 b) {
    if (distance(a) != distance(b)) return distance(a) < distance(b);
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return out;
}

struct Settled {
  Vec2 at;
  Cost cost{};
};

Rect rect_at(Vec2 p, Vec2 size) { return {p.x, p.y, size.x, size.y}; }
Rect rect_of(Name name, Vec2 p) { return rect_at(p, kTable[name].size); }

// The first place of a window of `size` whose own place is `wanted` among
// those placed: the place that covers least, rank by rank; of several, the
// nearest to its own.
Settled settle_from(Name name, Vec2 wanted, Vec2 size, Vec2 screen, const Placed& placed) {
  const Vec2 own = on_screen(wanted, size, screen);
  if (kTable[name].move == Move::Fixed) return {own, cost_at(name, rect_at(own, size), placed)};
  std::optional<Settled> best;
  for (const Vec2 p : candidates(name, own, size, screen, placed)) {
    const Cost cost = cost_at(name, rect_at(p, size), placed);
    if (!best || cost < best->cost) best = Settled{p, cost};
    if (best->cost == kNothingCovered) break;
  }
  return *best;
}

Settled settle(Name name, Vec2 screen, float bar_top, const Placed& placed) {
  return settle_from(name, own_place(name, screen, bar_top), kTable[name].size, screen, placed);
}

// Storage before the trade window stands: the place that leaves the two
// together covering least, the trade window at its best place beside it.
Vec2 storage_beside_trade(Vec2 screen, Placed placed) {
  const Vec2 own = on_screen(own_place(kStorage, screen, 0.0F), kTable[kStorage].size, screen);
  std::optional<Settled> best;
  for (const Vec2 p : candidates(kStorage, own, kTable[kStorage].size, screen, placed)) {
    placed[kTrade].reset();
    placed[kStorage] = rect_of(kStorage, p);
    // The ranks before the title in view do not depend on the trade
    // window: a place that covers more of them than the best pair so far
    // cannot win.
    const Cost alone = cost_at(kStorage, *placed[kStorage], placed);
    if (best && std::lexicographical_compare(best->cost.begin(), best->cost.begin() + kTitleInView,
                                             alone.begin(), alone.begin() + kTitleInView)) {
      continue;
    }
    const Settled trade = settle(kTrade, screen, 0.0F, placed);
    placed[kTrade] = rect_of(kTrade, trade.at);
    const Cost both = cost_at(kStorage, *placed[kStorage], placed) + trade.cost;
    if (!best || both < best->cost) best = Settled{p, both};
    if (best->cost == kNothingCovered) break;
  }
  return best->at;
}

// Where the chat window stands, or first stands: its first size at its
// own place; none while it is hidden.
std::optional<Rect> chat_rect(Vec2 screen, const Standing& standing) {
  const Rect r = standing.chat.value_or(ChatWindow::first_rect(screen));
  if (r.width <= 0.0F || r.height <= 0.0F) return std::nullopt;
  return r;
}

// The windows whose places `name`'s place depends on: those it keeps clear
// of, and those theirs depend on. Only these are placed before it: the
// others cost nothing in its choice.
std::array<bool, kCount> needs(Name name) {
  std::array<bool, kCount> out{};
  for (const Keep& keep : kTable[name].keeps) {
    if (out[keep.other]) continue;
    out[keep.other] = true;
    if (keep.other < name) {
      const auto further = needs(keep.other);
      for (std::size_t n = 0; n < kCount; ++n) out[n] = out[n] || further[n];
    }
  }
  return out;
}

// The windows before `name` where they stand (kept on the screen, as the
// toolkit will keep them), else at their own first places; those after it
// that already stand; then `name` among them. Storage, where the trade
// window does not stand yet, takes its place beside the trade window's
// first one.
Vec2 first_place(Name name, Vec2 screen, const Standing& standing, float bar_top = 0.0F) {
  const std::array<std::optional<Vec2>, kCount> known = {
      standing.basic_info, standing.inventory, standing.equipment, std::nullopt,
      standing.hotkey_bar, std::nullopt,       std::nullopt,       standing.storage,
      standing.trade,      std::nullopt,       std::nullopt};
  Placed placed{};
  placed[kChat] = chat_rect(screen, standing);
  for (std::uint8_t n = 0; n < kCount; ++n) {
    if (n != name && known[n]) {
      placed[n] = rect_of(static_cast<Name>(n), on_screen(*known[n], kTable[n].size, screen));
    }
  }
  const auto place = [&](Name each) {
    if (each == kStorage && !placed[kTrade]) return storage_beside_trade(screen, placed);
    return settle(each, screen, bar_top, placed).at;
  };
  const auto needed = needs(name);
  for (std::uint8_t n = 0; n < name; ++n) {
    if (n == kChat || placed[n] || !needed[n]) continue;
    placed[n] = rect_of(static_cast<Name>(n), place(static_cast<Name>(n)));
  }
  return place(name);
}

// The left column does not depend on the screen while it is larger than
// the column.
constexpr Vec2 kRoomy{4096.0F, 4096.0F};

}  // namespace

Standing standing(const ui_core::UiFrame& frame) {
  Standing s{frame.window_position(BasicInfoWindow::kId),
             frame.window_position(InventoryWindow::kId),
             frame.window_position(EquipmentWindow::kId),
             frame.window_position(HotkeyBarWindow::kId),
             frame.window_position(StorageWindow::kId),
             frame.window_position(TradeWindow::kId),
             std::nullopt};
  if (const auto* chat = frame.cache.get<ChatWindowState>(ChatWindow::kId);
      chat != nullptr && chat->initialized) {
    s.chat = ChatWindow::rect_of(*chat).value_or(Rect{});
  }
  return s;
}

Vec2 inventory(const Standing& standing) { return first_place(kInventory, kRoomy, standing); }
Vec2 equipment(const Standing& standing) { return first_place(kEquipment, kRoomy, standing); }
Vec2 minimap(Vec2 screen) { return first_place(kMinimap, screen, {}); }
Vec2 hotkey_bar(Vec2 screen, float top, const Standing& standing) {
  return first_place(kBar, screen, standing, top);
}
Vec2 storage(Vec2 screen, const Standing& standing) {
  return first_place(kStorage, screen, standing);
}
Vec2 trade(Vec2 screen, const Standing& standing) { return first_place(kTrade, screen, standing); }
Vec2 friends(Vec2 screen, const Standing& standing) {
  return first_place(kFriends, screen, standing);
}
Vec2 emotion(Vec2 screen, const Standing& standing) {
  return first_place(kEmotion, screen, standing);
}
Vec2 context_menu(Vec2 at, Vec2 size, Vec2 screen, const Standing& standing) {
  Placed placed{};
  placed[kChat] = chat_rect(screen, standing);
  return settle_from(kPopupMenu, at, size, screen, placed).at;
}

Vec2 inventory(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(InventoryWindow::kId)) return *at;
  return inventory(standing(frame));
}
Vec2 equipment(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(EquipmentWindow::kId)) return *at;
  return equipment(standing(frame));
}
Vec2 hotkey_bar(const ui_core::UiFrame& frame, float top) {
  if (const auto at = frame.window_position(HotkeyBarWindow::kId)) return *at;
  return hotkey_bar(frame.ctx.screen_size, top, standing(frame));
}
Vec2 storage(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(StorageWindow::kId)) return *at;
  return storage(frame.ctx.screen_size, standing(frame));
}
Vec2 trade(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(TradeWindow::kId)) return *at;
  return trade(frame.ctx.screen_size, standing(frame));
}
Vec2 friends(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(PartyFriendsWindow::kId)) return *at;
  return friends(frame.ctx.screen_size, standing(frame));
}
Vec2 emotion(const ui_core::UiFrame& frame) {
  if (const auto at = frame.window_position(EmotionWindow::kId)) return *at;
  return emotion(frame.ctx.screen_size, standing(frame));
}
Vec2 context_menu(const ui_core::UiFrame& frame, Vec2 at, Vec2 size) {
  return context_menu(at, size, frame.ctx.screen_size, standing(frame));
}

}  // namespace kelvanor::ui_component::game::first_places
