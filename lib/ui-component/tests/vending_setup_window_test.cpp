#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>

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

namespace kelvanor::ui_component::vending_setup_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::SetupSlot;
using game::VendingSetupWindow;
using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::image_of;
using test_support::Screen;

constexpr GameEventKind kOpenShop{369};
constexpr GameEventKind kCancelSetup{370};

// The available-items window as one more window of the frame.
struct AvailableView {
  VendingSetupWindow& window;
  auto build(ui_core::UiFrame& f, const WindowData& data) {
    return window.build_available(f, data);
  }
};

std::string icon_of(std::int16_t index) {
  return "data/texture/유저인터페이스/item/icon" + std::to_string(index) + ".bmp";
}

// Both windows at their default places: the setup window at (100, 70), its
// rows from y 121, 32 apart; the available-items grid from the window's
// (8, 25), cells 32 apart.
struct VendingScreen {
  Screen s;
  GameRecords records;
  VendingSetupWindow window;
  AvailableView available{window};

  auto frame() { return s.windows_frame(records.data(), window, available); }

  explicit VendingScreen(bool textures = false, std::uint16_t count = 3) {
    window.set_has_grf_textures(textures);
    auto& cart = records.character.cart.items;
    cart.append(test_support::make_item(3, ItemType::Etc, 5));
    auto unknown = test_support::make_item(7, ItemType::Armor, 1);
    unknown.identified = false;
    cart.append(std::move(unknown));
    cart.append(test_support::make_item(9, ItemType::Etc, 2));
    window.open(count);
    frame();
  }

  static std::pair<float, float> slot_cell(int row) {
    return {119.0F, 137.0F + 32.0F * static_cast<float>(row)};
  }
  static std::pair<float, float> price_field(int row) {
    return {470.0F, 137.0F + 32.0F * static_cast<float>(row)};
  }
  [[nodiscard]] std::pair<float, float> grid_cell(int k) const {
    const auto rect = s.window_rect(VendingSetupWindow::kAvailableId);
    return {rect->x + 24.0F + 32.0F * static_cast<float>(k % 8),
            rect->y + 41.0F + 32.0F * static_cast<float>(k / 8)};
  }
  // Footer buttons of the default 42 x 20 size.
  static std::pair<float, float> cancel() { return {513.0F, 270.0F}; }
  static std::pair<float, float> ok() { return {467.0F, 270.0F}; }
  static std::pair<float, float> reset() { return {421.0F, 270.0F}; }

  auto click(std::pair<float, float> at) {
    s.pointer(at.first, at.second);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  void type_price(int row, std::string_view text) {
    click(price_field(row));
    s.type(text);
    frame();
  }
  // A real drag from one place to another; the frame after sees the drop.
  void drag(std::pair<float, float> from, std::pair<float, float> to) {
    s.pointer(from.first, from.second);
    s.press();
    frame();
    s.pointer(to.first, to.second);
    frame();
    s.release();
    frame();
  }
  // A drag of `kind` from elsewhere, dropped at `to`.
  void drop(std::pair<float, float> to, std::uint32_t kind, std::uint64_t value) {
    const auto data = records.data();
    test_support::drop_at(s, to.first, to.second, kind, value, [&](ui_core::UiFrame& f) {
      (void)window.build(f, data);
      (void)window.build_available(f, data);
    });
    frame();
  }
  void stage(std::size_t slot, std::int16_t index, std::string price) {
    const Item* item = records.character.cart.get_item(index);
    window.slots.at(slot).item = SetupSlot::StagedItem{item->icon_path(), index, item->amount};
    window.slots.at(slot).price.text = std::move(price);
  }
};

bool shows_icon(const std::vector<ui_core::UiDrawCall>& calls, std::int16_t index) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const auto& call) { return image_of(call) == icon_of(index); });
}

std::optional<SetupSlot::StagedItem> staged(const VendingSetupWindow& w, std::size_t slot) {
  return w.slots.at(slot).item;
}

TEST(VendingSetupWindow, OpeningGivesAtLeastOneSlotAndScrollsFromFive) {
  struct Case {
    std::uint16_t count;
    std::size_t slots;
    std::size_t max_scroll;
    bool bar;
  };
  for (const Case& c :
       {Case{0, 1, 0, false}, Case{4, 4, 0, false}, Case{5, 5, 1, true}, Case{12, 12, 8, true}}) {
    SCOPED_TRACE(c.count);
    VendingScreen v(true, c.count);
    v.window.shop_name.text = "old";
    v.window.slot_scroll = 3;
    v.window.grid_scroll = 2;
    v.window.open(c.count);
    EXPECT_EQ(v.window.slots.size(), c.slots);
    EXPECT_EQ(v.window.slot_count, c.slots);
    EXPECT_TRUE(v.window.shop_name.text.empty());
    EXPECT_EQ(v.window.slot_scroll, 0U);
    EXPECT_EQ(v.window.grid_scroll, 0U);
    v.window.slot_scroll = 20;
    const auto f = v.frame();
    EXPECT_EQ(v.window.slot_scroll, c.max_scroll);
    EXPECT_EQ(test_support::image_quads(f.calls(), "data/texture/유저인터페이스/scroll0up.bmp") > 0,
              c.bar);
  }
  // Closing removes the slots and keeps the count.
  VendingScreen v(false, 6);
  v.window.close();
  EXPECT_FALSE(v.window.open_);
  EXPECT_TRUE(v.window.slots.empty());
  EXPECT_EQ(v.window.slot_count, 6);
  const auto f = v.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_FALSE(v.s.window_rect(VendingSetupWindow::kAvailableId));
}

TEST(VendingSetupWindow, PricesAreDigitsGroupedByThousands) {
  struct Case {
    std::string_view typed;
    std::string_view shown;
  };
  for (const Case& c : {Case{"12a3", "123"}, Case{"0001000", "1,000"},
                        Case{"1234567890", "123,456,789"}, Case{"0", "0"}, Case{"abc", ""}}) {
    SCOPED_TRACE(c.typed);
    VendingScreen v;
    v.type_price(1, c.typed);
    EXPECT_EQ(v.window.slots[1].price.text, c.shown);
    EXPECT_EQ(v.window.slots[1].price.cursor, c.shown.size());
    const auto f = v.frame();
    if (!c.shown.empty()) {
      EXPECT_TRUE(test_support::find_text(f.calls(), c.shown));
    }
    // The grey hint stands in every empty price field.
    const auto hints = std::count(f.texts.begin(), f.texts.end(), "0,000");
    EXPECT_EQ(hints, c.shown.empty() ? 3 : 2);
  }
  // Pasted text goes through the same rule.
  EXPECT_EQ(game::vending_setup_window::reformat_price("x9 9.9-9"), "9,999");
  EXPECT_EQ(game::vending_setup_window::reformat_price("0000000000000"), "0");
}

TEST(VendingSetupWindow, CollectedItemsAreStagedSlotsWithAPositivePrice) {
  struct Case {
    std::string price;
    std::optional<std::int32_t> sold_for;
  };
  const Case cases[] = {
      {"1,000", 1000},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"abc", std::nullopt},
      {"-5", std::nullopt},
      {" 42\u3000", 42},
      {"+7", 7},
      {"2147483648", std::nullopt},
      {"1 2", std::nullopt},
      {"++7", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    VendingScreen v;
    v.stage(1, 9, c.price);
    v.window.slots[0].price.text = "500";  // no item: never sold
    const auto rows = v.window.collect_items();
    if (!c.sold_for) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].inventory_index, 9);
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_EQ(rows[0].price, *c.sold_for);
  }
}

TEST(VendingSetupWindow, CartItemsMoveBetweenTheGridAndTheSlots) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    VendingScreen v(textures);
    // Cell 0 holds index 3; dropped on slot 0 the whole stack is staged.
    v.drag(v.grid_cell(0), VendingScreen::slot_cell(0));
    ASSERT_TRUE(staged(v.window, 0));
    EXPECT_EQ(staged(v.window, 0)->icon, icon_of(3));
    EXPECT_EQ(staged(v.window, 0)->index, 3);
    EXPECT_EQ(staged(v.window, 0)->amount, 5);
    auto f = v.frame();
    EXPECT_EQ(v.window.staged_indices(), std::vector<std::int16_t>{3});
    EXPECT_TRUE(f.shows("5"));
    // The grid moved up: index 7 now first, drawn grey (unidentified).
    const auto rect = v.s.window_rect(VendingSetupWindow::kAvailableId);
    const auto grey = std::find_if(f.calls().begin(), f.calls().end(),
                                   [](const auto& call) { return image_of(call) == icon_of(7); });
    ASSERT_NE(grey, f.calls().end());
    EXPECT_EQ(test_support::bounds(*grey), (ui_core::Rect{rect->x + 12, rect->y + 29, 24, 24}));
    test_support::expect_color(test_support::top_color(*grey), {0.67F, 0.67F, 0.67F, 1.0F});

    // Drops the slots refuse.
    struct Refused {
      const char* what;
      int row;
      std::uint32_t kind;
      std::uint64_t value;
    };
    for (const Refused& r :
         {Refused{"occupied slot", 0, 4900, 7}, Refused{"already staged", 1, 4900, 3},
          Refused{"another kind", 1, 800, 7}, Refused{"not in the cart", 1, 4900, 42},
          Refused{"beyond 16 bits", 1, 4900, 0x10007}}) {
      SCOPED_TRACE(r.what);
      v.drop(VendingScreen::slot_cell(r.row), r.kind, r.value);
      EXPECT_EQ(v.window.staged_indices(), std::vector<std::int16_t>{3});
    }
    v.drop(VendingScreen::slot_cell(2), 4900, 7);
    EXPECT_EQ(v.window.staged_indices(), (std::vector<std::int16_t>{3, 7}));

    // Back to the grid: the slot and its price empty, the item is offered
    // again.
    v.window.slots[0].price.text = "1,000";
    v.drag(VendingScreen::slot_cell(0), v.grid_cell(5));
    EXPECT_FALSE(staged(v.window, 0));
    EXPECT_TRUE(v.window.slots[0].price.text.empty());
    EXPECT_EQ(v.window.staged_indices(), std::vector<std::int16_t>{7});
    f = v.frame();
    EXPECT_TRUE(shows_icon(f.calls(), 3));
    // Another kind dropped on the grid changes nothing.
    v.drop(v.grid_cell(1), 4900, 7);
    EXPECT_EQ(v.window.staged_indices(), std::vector<std::int16_t>{7});
  }
}

TEST(VendingSetupWindow, FooterButtons) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    {
      // OK sends the priced slots and closes.
      VendingScreen v(textures);
      v.stage(0, 3, "1,000");
      v.stage(2, 7, "");
      v.window.shop_name.text = "Loja";
      const auto f = v.click(VendingScreen::ok());
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOpenShop});
      const auto* shop = f.events[0].get_if<events::OpenVendingShop>();
      EXPECT_EQ(shop->title, "Loja");
      ASSERT_EQ(shop->rows.size(), 1U);
      EXPECT_EQ(shop->rows[0].inventory_index, 3);
      EXPECT_EQ(shop->rows[0].count, 5);
      EXPECT_EQ(shop->rows[0].price, 1000);
      EXPECT_FALSE(v.window.open_);
      EXPECT_TRUE(v.window.slots.empty());
    }
    {
      // Only zero prices: OK does nothing.
      VendingScreen v(textures);
      v.stage(0, 3, "0");
      const auto f = v.click(VendingScreen::ok());
      EXPECT_TRUE(f.events.empty());
      EXPECT_TRUE(v.window.open_);
      EXPECT_TRUE(staged(v.window, 0));
    }
    {
      // An empty name goes as it is.
      VendingScreen v(textures);
      v.stage(1, 9, "15");
      const auto f = v.click(VendingScreen::ok());
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOpenShop});
      EXPECT_EQ(f.events[0].get_if<events::OpenVendingShop>()->title, "");
    }
    {
      // Reset empties everything and stays open.
      VendingScreen v(textures, 6);
      v.stage(0, 3, "1,000");
      v.stage(5, 9, "20");
      v.window.shop_name.text = "Loja";
      v.window.slot_scroll = 2;
      const auto f = v.click(VendingScreen::reset());
      EXPECT_TRUE(f.events.empty());
      EXPECT_TRUE(v.window.open_);
      EXPECT_EQ(v.window.slots.size(), 6U);
      EXPECT_TRUE(v.window.staged_indices().empty());
      EXPECT_TRUE(std::all_of(v.window.slots.begin(), v.window.slots.end(),
                              [](const SetupSlot& s) { return s.price.text.empty(); }));
      EXPECT_TRUE(v.window.shop_name.text.empty());
      EXPECT_EQ(v.window.slot_scroll, 0U);
    }
    {
      // Cancel and Escape each cancel once.
      VendingScreen v(textures);
      const auto f = v.click(VendingScreen::cancel());
      EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kCancelSetup});
      EXPECT_FALSE(v.window.open_);
      EXPECT_TRUE(v.frame().events.empty());

      VendingScreen e(textures);
      const auto data = e.records.data();
      EXPECT_TRUE(e.window.wants_escape(data));
      EXPECT_EQ(event_kinds(e.window.on_escape(data)), std::vector<GameEventKind>{kCancelSetup});
      EXPECT_FALSE(e.window.open_);
      EXPECT_TRUE(e.window.slots.empty());
      EXPECT_FALSE(e.window.wants_escape(data));
    }
  }
}

TEST(VendingSetupWindow, ButtonCaptionsWithoutTextures) {
  VendingScreen v;
  const auto f = v.frame();
  for (const char* shown :
       {"OpenaShop", "ShopName", "Price:", "Voltar", "OK", "Zerar", "AvailableitemsforVending"}) {
    EXPECT_TRUE(f.shows(shown)) << shown;
  }
}

TEST(VendingSetupWindow, GridScrollsFromThirtyThreeEntries) {
  for (const std::size_t extra : {std::size_t{29}, std::size_t{30}}) {
    SCOPED_TRACE(extra);
    VendingScreen v(true);
    for (std::size_t i = 0; i < extra; ++i) {
      v.records.character.cart.items.append(
          test_support::make_item(static_cast<std::int16_t>(20 + i), ItemType::Etc, 1));
    }
    v.window.grid_scroll = 5;
    const auto f = v.frame();
    const bool scrolls = extra + 3 >= 33;
    EXPECT_EQ(v.window.grid_scroll, scrolls ? 1U : 0U);
    EXPECT_EQ(test_support::image_quads(f.calls(), "data/texture/유저인터페이스/scroll0up.bmp") > 0,
              scrolls);
    // One staged item brings 33 back to 32: the bar goes.
    if (scrolls) {
      v.stage(0, 3, "");
      const auto fewer = v.frame();
      EXPECT_EQ(v.window.grid_scroll, 0U);
      EXPECT_EQ(
          test_support::image_quads(fewer.calls(), "data/texture/유저인터페이스/scroll0up.bmp"),
          0U);
    }
  }
}

TEST(VendingSetupWindow, TexturesSizesAndLook) {
  for (const bool textures : {false, true}) {
    VendingScreen v(textures);
    v.s.textures_loaded = !textures;
    bool after = textures;
    const auto data = v.records.data();
    v.s.frame([&](ui_core::UiFrame& f) {
      (void)v.window.build(f, data);
      (void)v.window.build_available(f, data);
      after = f.textures_loaded;
    });
    EXPECT_EQ(after, !textures);
  }
  // Every fixed picture is one the client knows.
  const auto known = kelvanor::resources::all_static_paths();
  ASSERT_EQ(VendingSetupWindow::grf_texture_paths().size(), 19U);
  for (const auto path : VendingSetupWindow::grf_texture_paths()) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
  // Bigger buttons move the footer.
  VendingSetupWindow w;
  w.set_texture_sizes([](const std::string& path) -> std::optional<ui_core::TextureSize> {
    if (path == "data/texture/유저인터페이스/btn_ok.bmp") return ui_core::TextureSize{50, 24};
    if (path == "data/texture/유저인터페이스/basic_interface/seekparty/btn_clear_a.bmp") {
      return ui_core::TextureSize{60, 18};
    }
    return std::nullopt;
  });
  EXPECT_EQ(w.button_size, (ui_core::Vec2{50, 24}));
  EXPECT_EQ(w.clear_button_size, (ui_core::Vec2{60, 18}));
}

}  // namespace
}  // namespace kelvanor::ui_component::vending_setup_window_test
