#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::vending_shop_window_test {
namespace {

namespace events = ::kelvanor::game::event;
namespace shop = game::vending_shop_window;
using events::GameEventKind;
using game::ShopRow;
using game::StagedBuy;
using game::VendingShopWindow;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::event::NamedKey;

constexpr GameEventKind kBuyFromShop{377};
constexpr std::uint32_t kVendorId = 150501;
constexpr std::uint32_t kShopId = 42;

ShopRow vendor_row(std::uint16_t index, std::uint16_t stock, std::uint32_t price,
                   std::string name) {
  ShopRow row;
  row.item.index = index;
  row.item.count = stock;
  row.item.price = price;
  row.name = std::move(name);
  row.icon = "data/texture/유저인터페이스/item/icon" + std::to_string(index) + ".bmp";
  return row;
}

// Row 0: index 2, one piece at 100; row 1: index 7, 50 pieces at 1,000;
// row 2: index 9, 3 pieces at 20.
std::vector<ShopRow> vendor_rows() {
  return {vendor_row(2, 1, 100, "Apple"), vendor_row(7, 50, 1000, "Potion"),
          vendor_row(9, 3, 20, "Arrow")};
}

// The shop at its default (260, 120), rows from y 143, 30 apart; the buying
// list pushed in by the screen's edge to (520, 120).
struct ShopScreen {
  Screen s;
  GameRecords records;
  VendingShopWindow window;

  explicit ShopScreen(bool textures = false, std::vector<ShopRow> rows = vendor_rows()) {
    window.set_has_grf_textures(textures);
    window.open(kVendorId, kShopId, "Loja", std::move(rows));
    (void)s.windows_frame(records.data(), window);
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  // Held from one point to another, each seen by a frame; the last frame's
  // intents.
  auto drag(float x0, float y0, float x1, float y1) {
    s.pointer(x0, y0);
    s.press();
    frame();
    s.pointer(x1, y1);
    frame();
    s.release();
    return frame();
  }
  [[nodiscard]] ui_core::Rect buying() const { return *s.window_rect(shop::kBuyingWindow); }
  // Shop row `i` dragged onto the buying list.
  void drag_row(int i) {
    const auto b = buying();
    drag(300, 158 + 30.0F * static_cast<float>(i), b.x + 100, b.y + 60);
  }
  void enter(std::string_view typed) {
    s.type(typed);
    frame();
    s.key(NamedKey::Enter);
    frame();
  }
  // The footer buttons of the default 42 x 20 size.
  [[nodiscard]] std::pair<float, float> cancel_button() const {
    const auto b = buying();
    return {b.x + 280 - 19 - 21, b.y + b.height - 15};
  }
  [[nodiscard]] std::pair<float, float> buy_button() const {
    const auto [x, y] = cancel_button();
    return {x - 45, y};
  }
};

std::vector<std::pair<std::uint16_t, std::int16_t>> lines_of(const VendingShopWindow& w) {
  std::vector<std::pair<std::uint16_t, std::int16_t>> out;
  for (const StagedBuy& line : w.staged) out.emplace_back(line.index, line.amount);
  return out;
}
using Lines = std::vector<std::pair<std::uint16_t, std::int16_t>>;

TEST(VendingShopWindow, DraggedRowsAreStagedOnceOrThroughThePrompt) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    ShopScreen v(textures);
    // One piece in stock: staged at once, and never more than one.
    v.drag_row(0);
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}}));
    v.drag_row(0);
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}}));
    EXPECT_FALSE(v.window.prompt);

    // Fifty: the prompt asks, "50" selected; 80 buys the 50 there are.
    v.drag_row(1);
    ASSERT_TRUE(v.window.prompt);
    EXPECT_EQ(v.window.pending_row, 1U);
    EXPECT_EQ(v.window.prompt->input.text, "50");
    EXPECT_TRUE(v.window.owns_keyboard(v.records.data()));
    v.enter("80");
    EXPECT_FALSE(v.window.prompt);
    EXPECT_FALSE(v.window.pending_row);
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}, {7, 50}}));
    // Again with 30: the line stays at the stock.
    v.drag_row(1);
    v.enter("30");
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}, {7, 50}}));
    // Three, asked for two; then a text that is no number stages nothing.
    v.drag_row(2);
    v.enter("2");
    v.drag_row(2);
    v.window.prompt->input.text.clear();
    v.s.key(NamedKey::Enter);
    v.frame();
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}, {7, 50}, {9, 2}}));
    const auto f = v.frame();
    EXPECT_TRUE(f.shows("Total:50,140Zeny"));

    // Drops of another kind, or of a row that is not there, are ignored.
    const auto b = v.buying();
    for (const auto& [kind, value] : {std::pair<std::uint32_t, std::uint64_t>{800, 0},
                                      {2300, 0},
                                      {2400, 3},
                                      {2400, 1U << 20}}) {
      // Below the lines, where a press removes none.
      test_support::drop_at(v.s, b.x + 100, b.y + 200, kind, value, [&](ui_core::UiFrame& fr) {
        (void)v.window.build(fr, v.records.data());
      });
      v.frame();
      EXPECT_FALSE(v.window.prompt);
      EXPECT_EQ(v.window.staged.size(), 3U);
    }
  }
}

TEST(VendingShopWindow, StagingAddsUpToTheStockWithoutWrapping) {
  struct Case {
    std::size_t row;
    std::int16_t first;
    std::int16_t second;
    std::optional<std::int16_t> line;
  };
  for (const Case& c : {Case{1, 30000, 30000, 30000}, Case{1, 20, 25, 45}, Case{1, 0, -5, {}},
                        Case{3, 1, 1, {}}, Case{2, 5, 1, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.row << ": " << c.first << " + " << c.second);
    auto rows = vendor_rows();
    rows[1].item.count = 30000;
    rows[2].item.count = 5;
    rows.push_back(vendor_row(11, 0, 10, "Empty"));  // row 3: no stock
    ShopScreen v(false, rows);
    v.window.stage(c.row, c.first);
    v.window.stage(c.row, c.second);
    if (!c.line) {
      EXPECT_TRUE(v.window.staged.empty());
    } else {
      ASSERT_EQ(v.window.staged.size(), 1U);
      EXPECT_EQ(v.window.staged[0].amount, *c.line);
    }
  }
}

TEST(VendingShopWindow, PressedLineLeavesAndTheTotalFollows) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    ShopScreen v(textures);
    v.window.stage(1, 3);
    v.window.stage(0, 1);
    auto f = v.frame();
    EXPECT_TRUE(f.shows("Total:3,100Zeny"));
    EXPECT_TRUE(f.shows("3,000Z"));
    const auto b = v.buying();
    // Line 0 (index 7) spans (x + 6, y + 23, 268, 30).
    v.click(b.x + 100, b.y + 38);
    EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}}));
    f = v.frame();
    EXPECT_TRUE(f.shows("Total:100Zeny"));
    EXPECT_FALSE(f.shows("3,000Z"));
  }
}

TEST(VendingShopWindow, BuyReturnsEveryLineAndCancelNothing) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    {
      ShopScreen v(textures);
      v.window.stage(1, 3);
      v.window.stage(0, 1);
      const auto [x, y] = v.buy_button();
      const auto f = v.click(x, y);
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kBuyFromShop});
      const auto* buy = f.events[0].get_if<events::BuyFromVendingShop>();
      EXPECT_EQ(buy->account_id, kVendorId);
      EXPECT_EQ(buy->shop_id, kShopId);
      ASSERT_EQ(buy->orders.size(), 2U);
      EXPECT_EQ(buy->orders[0].count, 3);
      EXPECT_EQ(buy->orders[0].index, 7);
      EXPECT_EQ(buy->orders[1].count, 1);
      EXPECT_EQ(buy->orders[1].index, 2);
      EXPECT_FALSE(v.window.open_);
      EXPECT_TRUE(v.frame().calls().empty());
    }
    {
      // Nothing staged: Buy does nothing.
      ShopScreen v(textures);
      const auto [x, y] = v.buy_button();
      EXPECT_TRUE(v.click(x, y).events.empty());
      EXPECT_TRUE(v.window.open_);
      // Cancel closes without an intent.
      v.window.stage(0, 1);
      const auto [cx, cy] = v.cancel_button();
      EXPECT_TRUE(v.click(cx, cy).events.empty());
      EXPECT_FALSE(v.window.open_);
      EXPECT_TRUE(v.window.rows.empty());
      EXPECT_TRUE(v.window.staged.empty());
    }
  }
  // The captions without textures.
  ShopScreen v;
  const auto f = v.frame();
  for (const char* shown : {"MerchantShop-Loja", "BuyingItems", "Compra", "Voltar"}) {
    EXPECT_TRUE(f.shows(shown)) << shown;
  }
}

TEST(VendingShopWindow, SalesRemoveSoldOutRowsAndTheirLines) {
  ShopScreen v;
  v.window.stage(0, 1);
  v.window.stage(1, 4);
  v.window.record_sale(7, 10);
  EXPECT_EQ(v.window.rows[1].item.count, 40);
  EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}, {7, 4}}));
  v.window.record_sale(2, 1);
  EXPECT_EQ(v.window.rows.size(), 2U);
  EXPECT_EQ(lines_of(v.window), (Lines{{7, 4}}));
  v.window.record_sale(55, 1);  // no such row
  EXPECT_EQ(v.window.rows.size(), 2U);
  v.window.record_sale(7, 40);
  v.window.record_sale(9, 3);
  EXPECT_TRUE(v.window.rows.empty());
  EXPECT_TRUE(v.window.staged.empty());
  EXPECT_FALSE(v.window.open_);
  // An empty list never opens it.
  v.window.open(kVendorId, kShopId, "Loja", {});
  EXPECT_FALSE(v.window.open_);
}

TEST(VendingShopWindow, GripsStopAtTwoAndNineRows) {
  struct Case {
    float moved;
    std::size_t rows;
    float shop_height;
  };
  for (const Case& c : {Case{-1000, 2, 117}, Case{1000, 9, 327}, Case{44, 9, 327},
                        Case{-44, 7, 267}, Case{14, 8, 297}}) {
    SCOPED_TRACE(c.moved);
    ShopScreen v;
    // The shop's grip: 16 square at (x + 264, y + height - 16).
    v.drag(260 + 272, 120 + 297 - 8, 260 + 272, 120 + 297 - 8 + c.moved);
    EXPECT_EQ(v.window.shop_rows, c.rows);
    EXPECT_EQ(v.window.window_size().y, c.shop_height);
    v.frame();
    EXPECT_EQ(v.s.window_rect(VendingShopWindow::kId)->height, c.shop_height);
    EXPECT_EQ(v.window.buying_rows, 8U);
    const auto b = v.buying();
    v.drag(b.x + 272, b.y + b.height - 8, b.x + 272, b.y + b.height - 8 + c.moved);
    EXPECT_EQ(v.window.buying_rows, c.rows);
    v.frame();
    EXPECT_EQ(v.buying().height, 30 * static_cast<float>(c.rows) + 77);
  }
}

TEST(VendingShopWindow, EscapeClosesThePromptFirst) {
  ShopScreen v;
  v.drag_row(1);
  ASSERT_TRUE(v.window.prompt);
  const auto data = v.records.data();
  EXPECT_TRUE(v.window.wants_escape(data));
  EXPECT_TRUE(v.window.on_escape(data).empty());
  EXPECT_FALSE(v.window.prompt);
  EXPECT_FALSE(v.window.pending_row);
  EXPECT_TRUE(v.window.open_);
  EXPECT_FALSE(v.window.owns_keyboard(data));
  EXPECT_TRUE(v.window.on_escape(data).empty());
  EXPECT_FALSE(v.window.open_);
  EXPECT_FALSE(v.window.wants_escape(data));
}

TEST(VendingShopWindow, ThePromptAloneTakesThePointer) {
  ShopScreen v;
  v.window.stage(0, 1);
  v.drag_row(1);
  ASSERT_TRUE(v.window.prompt);
  // A press on a buying line below the prompt changes nothing.
  const auto b = v.buying();
  const auto f = v.click(b.x + 100, b.y + 38);
  EXPECT_FALSE(f.calls().empty());
  EXPECT_EQ(lines_of(v.window), (Lines{{2, 1}}));
  EXPECT_TRUE(v.window.prompt);
}

TEST(VendingShopWindow, NamesFitTheirWidth) {
  struct Case {
    std::string name;
    float width;
    std::vector<std::string> lines;
  };
  // The test font: every character 8 pixels wide, "…" too.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQR", 144, {"ABCDEFGHIJKLMNOPQR"}},
      {"ABCDEFGHIJKLMNOPQRS", 144, {"ABCDEFGHIJKLMNOPQ…"}},
      {"Red Potion of the Great North", 80, {"Red Potion", "of the Gr…"}},
      {"Red Potion of", 80, {"Red Potion", "of"}},
      {"Superlongword x", 80, {"Superlongword", "x"}},
  };
  const test_support::FakeFontAtlas font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shop::fit_name(c.name, c.width, font), c.lines);
  }
  // Drawn in the row: one line centred, two lines at top + 12 and + 24.
  ShopScreen v(false, {vendor_row(2, 1, 100, "Potion"),
                       vendor_row(3, 1, 100, "Very Long Potion of Healing Magic")});
  const auto f = v.frame();
  const auto one = test_support::find_text(f.calls(), "Potion");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->x, 296);
  EXPECT_EQ(one->y, 143 + 19);
  const auto first = test_support::find_text(f.calls(), "Very Long Potion");
  const auto second = test_support::find_text(f.calls(), "of Healing Magic");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->y, 173 + 12);
  EXPECT_EQ(second->y, 173 + 24);
}

TEST(VendingShopWindow, TexturesSizesAndLook) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    ShopScreen v(textures);
    EXPECT_EQ(v.window.prompt_frame.textured, textures);
    v.s.textures_loaded = !textures;
    bool after = textures;
    v.s.frame([&](ui_core::UiFrame& fr) {
      (void)v.window.build(fr, v.records.data());
      after = fr.textures_loaded;
    });
    EXPECT_EQ(after, !textures);
  }
  VendingShopWindow window;
  window.set_texture_sizes(test_support::size_lookup({
      {"data/texture/유저인터페이스/btn_buy.bmp", {48, 21}},
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {5, 6}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {7, 6}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {5, 8}},
  }));
  EXPECT_EQ(window.button_size, (ui_core::Vec2{48, 21}));
  EXPECT_TRUE(window.prompt_frame.container.has_textures);
  EXPECT_EQ(window.prompt_frame.container.right, 7);
  const auto known = resources::all_static_paths();
  for (const auto path : VendingShopWindow::grf_texture_paths()) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::vending_shop_window_test
