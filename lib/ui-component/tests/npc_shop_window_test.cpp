#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace npc_shop_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::ShopBasketItem;
using kelvanor::game::ShopBuyItem;
using kelvanor::game::ShopMode;
using kelvanor::game::ShopSellItem;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::make_item;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::NpcShopWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::event::NamedKey;

using Point = std::pair<float, float>;

ShopBuyItem buy_row(std::int16_t n, ItemType type, std::int32_t price, std::int32_t charged) {
  return {make_item(n, type), price, charged};
}

// A stackable potion, a sword, and a herb whose price 1000 is charged 900.
std::vector<ShopBuyItem> buy_list() {
  return {buy_row(1, ItemType::Healing, 50, 50), buy_row(2, ItemType::Weapon, 5000, 5000),
          buy_row(3, ItemType::Etc, 1000, 900)};
}

// A stack of 30 (inventory index 4) and a single armour (index 5).
std::vector<ShopSellItem> sell_list() {
  return {{make_item(4, ItemType::Etc, 30), 100, 50}, {make_item(5, ItemType::Armor, 1), 200, 100}};
}

struct Frame {
  std::vector<GameEvent> events;
  std::vector<UiDrawCall> calls;
  std::vector<kelvanor::ui_core::WidgetId> modal;
};

// The shop on an 800 x 600 screen, each frame built as the in-game
// assembly does: the modal set first, then the shop, then the drag icon.
struct Shop {
  Screen s;
  GameRecords records;
  NpcShopWindow window;

  void open_buy(std::vector<ShopBuyItem> rows = buy_list()) {
    window.data.open_buy(77, std::move(rows));
  }
  void open_sell() { window.data.open_sell(77, sell_list()); }

  Frame frame(const std::function<void(UiFrame&)>& also = {}) {
    Frame out;
    const auto data = records.data();
    out.calls = s.frame([&](UiFrame& f) {
                   window.setup_modal(f);
                   out.modal = f.modal_ids;
                   out.events = window.build(f, data);
                   if (also) also(f);
                   (void)f.draw_drag_icon();
                 }).draw_calls;
    return out;
  }
  [[nodiscard]] Rect rect(kelvanor::ui_core::WidgetId id) const {
    const auto r = s.window_rect(id);
    EXPECT_TRUE(r.has_value()) << id;
    return r.value_or(Rect{});
  }
  // The middle of list slot j and of basket slot k, as placed last frame.
  [[nodiscard]] Point list_slot(int j) const {
    const auto r = rect(701);
    return {r.x + 140, r.y + 38 + 32.0F * static_cast<float>(j)};
  }
  [[nodiscard]] Point basket_slot(int k) const {
    const auto r = rect(702);
    return {r.x + 140, r.y + 38 + 32.0F * static_cast<float>(k)};
  }
  [[nodiscard]] Point buy_button() const {
    const auto r = rect(702);
    return {r.x + 260 - 84 + 21, r.y + r.height - 13};
  }
  [[nodiscard]] Point cancel_button() const {
    const auto r = rect(702);
    return {r.x + 265 - 42 + 21, r.y + r.height - 13};
  }
  Frame click(Point at) {
    s.pointer(at.first, at.second);
    frame();  // the pointer is seen over the window first
    s.press();
    auto out = frame();
    s.release();
    return out;
  }
  Frame double_click(Point at) {
    s.pointer(at.first, at.second);
    frame();
    s.press();
    s.release();
    s.press();
    s.release();
    return frame();
  }
  // Press at `from`, move to `to` and release there; the releasing frame.
  Frame drag(Point from, Point to, const std::function<void()>& meanwhile = {}) {
    s.pointer(from.first, from.second);
    frame();
    s.press();
    frame();
    s.pointer(to.first, to.second);
    frame();
    if (meanwhile) meanwhile();
    frame();
    s.release();
    return frame();
  }
  // Types into the open prompt (its text preselected) and presses Enter.
  Frame answer(const std::string& text) {
    if (text.empty()) {
      s.key(NamedKey::Backspace);
    } else {
      s.type(text);
    }
    frame();
    s.key(NamedKey::Enter);
    return frame();
  }
  [[nodiscard]] std::string prompt_text() const {
    return window.quantity_prompt ? window.quantity_prompt->dialog.input.text : "<none>";
  }
};

TEST(NpcShopWindow, WindowsTakeTheirDefaultPlacesAndGrowWithTheList) {
  struct Case {
    const char* what;
    std::size_t rows;
    float list_height;
    float basket_y;
    bool scrollbar;
  };
  const Case cases[] = {
      {"an empty list", 0, 118, 100, false},
      {"three rows", 3, 150, 132, false},
      {"ten rows: seven slots", 10, 278, 260, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.window.set_has_grf_textures(true);
    std::vector<ShopBuyItem> rows;
    for (std::size_t i = 0; i < c.rows; ++i) {
      rows.push_back(buy_row(static_cast<std::int16_t>(i), ItemType::Etc, 10, 10));
    }
    shop.open_buy(rows);
    const auto f = shop.frame();
    EXPECT_EQ(shop.rect(701), (Rect{100, 100, 280, c.list_height}));
    EXPECT_EQ(shop.rect(702), (Rect{390, c.basket_y, 280, 118}));
    std::size_t arrows = 0;
    for (const auto& call : f.calls) {
      arrows += image_of(call) == "data/texture/유저인터페이스/scroll0up.bmp" ? 1 : 0;
    }
    EXPECT_EQ(arrows, c.scrollbar ? 1U : 0U);
    EXPECT_TRUE(find_text(f.calls, "Itens da loja"));
    EXPECT_TRUE(find_text(f.calls, "Itens para comprar"));
    EXPECT_TRUE(find_text(f.calls, "Informe a quantidade."));
    EXPECT_TRUE(find_text(f.calls, "Total: 0 Zeny"));
    EXPECT_EQ(f.modal, (std::vector<kelvanor::ui_core::WidgetId>{701, 702, 1000}));
  }
}

TEST(NpcShopWindow, AClosedShopDrawsNothingAndHoldsNoInput) {
  Shop shop;
  const auto f = shop.frame();
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.modal.empty());
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(shop.s.window_rect(701));
}

TEST(NpcShopWindow, RowsShowTheirAmountsNamesAndPrices) {
  Shop shop;
  shop.records.tables.messages.texts.resize(296);
  shop.records.tables.messages.texts[295] = "Mover tudo";
  shop.open_buy();
  auto f = shop.frame();
  EXPECT_TRUE(find_text(f.calls, "50 Z"));
  EXPECT_TRUE(find_text(f.calls, "1,000 -> 900 Z"));
  EXPECT_TRUE(find_text(f.calls, "Item3"));
  EXPECT_TRUE(find_text(f.calls, "Mover tudo"));

  // 30000 pieces at 100000: the exact 64-bit product, "Z" drawn apart.
  shop.window.data.buy_items[0].discount_price = 100000;
  shop.window.data.basket = {{0, 30000}};
  f = shop.frame();
  const auto line = find_text(f.calls, "3,000,000,000");
  ASSERT_TRUE(line);
  const auto unit = find_text(f.calls, "Z");
  ASSERT_TRUE(unit);
  EXPECT_FLOAT_EQ(unit->x, 390 + 267);
  EXPECT_TRUE(find_text(f.calls, "Total: 3,000,000,000 Zeny"));

  // Selling: the titles and, left of each icon, what is left to sell.
  shop.open_sell();
  shop.window.data.basket = {{0, 12}};
  f = shop.frame();
  EXPECT_FALSE(find_text(f.calls, "Itens da loja"));
  EXPECT_TRUE(find_text(f.calls, "Itens para vender"));
  const auto left = find_text(f.calls, "18");
  ASSERT_TRUE(left);
  EXPECT_FLOAT_EQ(left->y, 122 + 30);
}

TEST(NpcShopWindow, ListRowsEnterTheBasket) {
  // Buying: the sword by double click, twice, stays one piece; the potion
  // dragged over always asks, with an empty field.
  Shop shop;
  shop.open_buy();
  shop.frame();
  shop.double_click(shop.list_slot(1));
  shop.double_click(shop.list_slot(1));
  EXPECT_EQ(shop.window.data.basket, (std::vector<ShopBasketItem>{{1, 1}}));
  EXPECT_EQ(shop.window.data.selected_row, 1U);
  for (const bool skip : {true, false}) {
    shop.window.skip_quantity_prompt = skip;
    shop.drag(shop.list_slot(0), shop.basket_slot(1));
    ASSERT_TRUE(shop.window.quantity_prompt);
    EXPECT_FALSE(shop.window.quantity_prompt->from_basket);
    EXPECT_EQ(shop.window.quantity_prompt->index, 0U);
    EXPECT_EQ(shop.prompt_text(), "");
    shop.window.quantity_prompt.reset();
  }

  // Selling: with the box set the stack of 30 moves whole and leaves the
  // list; with it cleared the prompt asks, offering the 30.
  struct Case {
    bool skip;
    std::vector<ShopBasketItem> basket;
    std::string prompt;
  };
  const Case cases[] = {{true, {{0, 30}}, "<none>"}, {false, {}, "30"}};
  for (const auto& c : cases) {
    Shop sell;
    sell.open_sell();
    sell.window.skip_quantity_prompt = c.skip;
    sell.frame();
    sell.double_click(sell.list_slot(0));
    EXPECT_EQ(sell.window.data.basket, c.basket);
    EXPECT_EQ(sell.prompt_text(), c.prompt);
    if (c.skip) {
      EXPECT_EQ(sell.window.data.visible_sell_indices(), (std::vector<std::size_t>{1}));
    }
  }
}

TEST(NpcShopWindow, BasketRowsGoBackWholeOrByTheAnsweredAmount) {
  struct Case {
    std::string answer;
    std::vector<ShopBasketItem> basket;
  };
  const Case cases[] = {
      {"2", {{0, 3}}}, {"5", {}}, {"7", {}}, {"", {{0, 5}}},  // an emptied field changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Shop shop;
    shop.open_buy();
    shop.window.skip_quantity_prompt = false;
    shop.window.data.basket = {{0, 5}};
    shop.frame();
    shop.drag(shop.basket_slot(0), shop.list_slot(2));
    ASSERT_EQ(shop.prompt_text(), "5");
    EXPECT_TRUE(shop.window.quantity_prompt->from_basket);
    const auto f = shop.answer(c.answer);
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(shop.window.data.basket, c.basket);
    EXPECT_FALSE(shop.window.quantity_prompt);
  }
  // With the box set, a double click takes the row back whole.
  Shop shop;
  shop.open_buy();
  shop.window.data.basket = {{0, 5}, {1, 1}};
  shop.frame();
  shop.double_click(shop.basket_slot(0));
  EXPECT_EQ(shop.window.data.basket, (std::vector<ShopBasketItem>{{1, 1}}));
}

TEST(NpcShopWindow, TheConfirmButtonSendsTheBasketAndClosesAtOnce) {
  Shop empty;
  empty.open_buy();
  empty.frame();
  EXPECT_TRUE(empty.click(empty.buy_button()).events.empty());
  EXPECT_EQ(empty.window.data.mode, ShopMode::Buy);

  Shop buy;
  buy.open_buy();
  buy.window.data.basket = {{2, 4}, {0, 3}, {1, 1}};
  buy.window.list_first_row = 1;
  buy.window.visible_rows = 3;
  buy.frame();
  auto f = buy.click(buy.buy_button());
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::NpcBuy});
  const auto& orders = f.events[0].get_if<events::NpcBuy>()->orders;
  ASSERT_EQ(orders.size(), 3U);
  EXPECT_EQ(orders[0].count, 4);
  EXPECT_EQ(orders[0].item_id, 503);
  EXPECT_EQ(orders[1].item_id, 501);
  EXPECT_EQ(orders[2].item_id, 502);
  EXPECT_EQ(buy.window.data.mode, ShopMode::Closed);
  EXPECT_EQ(buy.window.list_first_row, 0U);
  EXPECT_EQ(buy.window.visible_rows, 7U);
  EXPECT_TRUE(buy.frame().calls.empty());

  Shop sell;
  sell.open_sell();
  sell.window.data.basket = {{1, 1}, {0, 12}};
  sell.frame();
  f = sell.click(sell.buy_button());
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::NpcSell});
  const auto& sold = f.events[0].get_if<events::NpcSell>()->orders;
  ASSERT_EQ(sold.size(), 2U);
  EXPECT_EQ(sold[0].index, 5);
  EXPECT_EQ(sold[0].count, 1);
  EXPECT_EQ(sold[1].index, 4);
  EXPECT_EQ(sold[1].count, 12);
  EXPECT_FALSE(sell.window.is_open());
}

TEST(NpcShopWindow, CancelAndEscapeAskToLeave) {
  Shop shop;
  shop.open_buy();
  shop.window.data.basket = {{0, 2}};
  shop.frame();
  const auto f = shop.click(shop.cancel_button());
  EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::CloseNpcShop});
  EXPECT_EQ(shop.window.data.mode, ShopMode::Buy);
  EXPECT_EQ(shop.window.data.basket.size(), 1U);

  shop.window.open_qty_popup(true, 0, "Item1");
  EXPECT_EQ(shop.frame().modal, (std::vector<kelvanor::ui_core::WidgetId>{701, 702, 1000, 712}));
  EXPECT_TRUE(shop.window.on_escape().empty());
  EXPECT_FALSE(shop.window.quantity_prompt);
  EXPECT_EQ(event_kinds(shop.window.on_escape()),
            std::vector<GameEventKind>{GameEventKind::CloseNpcShop});
  EXPECT_EQ(shop.window.data.mode, ShopMode::Buy);
}

TEST(NpcShopWindow, OnlySellingLetsTheCheckBoxChange) {
  for (const bool selling : {false, true}) {
    Shop shop;
    if (selling) {
      shop.open_sell();
    } else {
      shop.open_buy({buy_row(1, ItemType::Etc, 1, 1)});
    }
    shop.frame();
    // The box of the two-slot list: (112, 198), 12 x 12.
    shop.click({118, 204});
    EXPECT_EQ(shop.window.skip_quantity_prompt, !selling);
  }
}

TEST(NpcShopWindow, RightClicksShowTheRowsItem) {
  Shop shop;
  shop.open_buy();
  shop.window.data.basket = {{2, 1}};
  shop.frame();
  const std::pair<Point, std::uint16_t> rows[] = {{shop.list_slot(1), 502},
                                                  {shop.basket_slot(0), 503}};
  for (const auto& [at, id] : rows) {
    shop.s.pointer(at.first, at.second);
    shop.frame();
    shop.s.right_press();
    const auto f = shop.frame();
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ShowItemInfo});
    EXPECT_EQ(f.events[0].get_if<events::ShowItemInfo>()->item.item_id, id);
  }
}

TEST(NpcShopWindow, TheGripResizesTheListWithinTwoToNineSlots) {
  struct Case {
    float dy;
    std::size_t rows;
  };
  const Case cases[] = {{40, 8}, {16, 8}, {500, 9}, {-500, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    Shop shop;
    std::vector<ShopBuyItem> rows(12, buy_row(1, ItemType::Etc, 1, 1));
    shop.open_buy(rows);
    shop.frame();
    // The grip of the 7-slot list: (367, 365), 13 x 13.
    shop.s.pointer(373, 371);
    shop.frame();
    shop.s.press();
    shop.frame();
    shop.s.pointer(373, 371 + c.dy);
    shop.frame();
    EXPECT_EQ(shop.window.visible_rows, c.rows);
    EXPECT_TRUE(shop.window.resizing);
  }
}

TEST(NpcShopWindow, DropsOfOtherKindsOrOfAnOldListChangeNothing) {
  // An inventory item (kind 800) dragged over either window.
  for (const bool onto_basket : {false, true}) {
    Shop shop;
    shop.open_buy();
    shop.frame();
    const Point to = onto_basket ? shop.basket_slot(0) : shop.list_slot(0);
    shop.s.pointer(20, 500);
    shop.frame();
    shop.s.press();
    shop.frame([](UiFrame& f) { f.drag_source(800, 0, "", 24, 24); });
    shop.s.pointer(to.first, to.second);
    shop.frame();
    shop.frame();
    shop.s.release();
    const auto f = shop.frame();
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(shop.window.data.basket.empty());
    EXPECT_FALSE(shop.window.quantity_prompt);
  }
  // A row dragged while the list is replaced by a shorter one.
  Shop shop;
  shop.open_buy();
  shop.frame();
  shop.drag(shop.list_slot(2), shop.basket_slot(0),
            [&] { shop.open_buy({buy_row(9, ItemType::Weapon, 1, 1)}); });
  EXPECT_TRUE(shop.window.data.basket.empty());
}

TEST(NpcShopWindow, PromptAnswersNeverReachAnOldRowOrWrapTheAmount) {
  // The prompt for the herb stays open while a one-row list arrives.
  Shop shop;
  shop.open_buy();
  shop.window.open_qty_popup(false, 2, "Item3");
  shop.frame();
  shop.open_buy({buy_row(9, ItemType::Healing, 1, 1)});
  shop.answer("3");
  EXPECT_TRUE(shop.window.data.basket.empty());

  // Two answers of 30000 stop the row at 32767.
  Shop potions;
  potions.open_buy();
  for (int i = 0; i < 2; ++i) {
    potions.window.open_qty_popup(false, 0, "Item1");
    potions.frame();
    potions.answer("30000");
  }
  EXPECT_EQ(potions.window.data.basket, (std::vector<ShopBasketItem>{{0, 32767}}));
}

TEST(NpcShopWindow, TexturesChangeTheLookButNotTheIntents) {
  std::vector<std::vector<GameEventKind>> runs;
  for (const bool textures : {false, true}) {
    Shop shop;
    shop.window.set_has_grf_textures(textures);
    shop.open_buy();
    shop.frame();
    std::vector<GameEventKind> kinds;
    const auto keep = [&](const Frame& f) {
      for (const auto k : event_kinds(f.events)) kinds.push_back(k);
    };
    keep(shop.double_click(shop.list_slot(1)));
    keep(shop.drag(shop.list_slot(2), shop.basket_slot(0)));
    keep(shop.answer("4"));
    keep(shop.click(shop.cancel_button()));
    keep(shop.click(shop.buy_button()));
    EXPECT_EQ(shop.window.data.mode, ShopMode::Closed);
    runs.push_back(kinds);

    // Every fixed picture the shop draws is one the client knows.
    shop.open_buy();
    shop.window.data.basket = {{0, 1}};
    std::vector<ShopBuyItem> many(8, buy_row(1, ItemType::Etc, 1, 1));
    shop.window.data.buy_items.insert(shop.window.data.buy_items.end(), many.begin(), many.end());
    const auto known = kelvanor::resources::all_static_paths();
    for (const auto& call : shop.frame().calls) {
      const auto path = image_of(call);
      if (path.empty() || path.find("/item/") != std::string::npos) continue;
      EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
    }

    // The frame's look flag is the frame's again after the build.
    shop.open_buy();
    shop.s.textures_loaded = !textures;
    bool after = textures;
    shop.frame([&](UiFrame& f) { after = f.textures_loaded; });
    EXPECT_EQ(after, !textures);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0],
            (std::vector<GameEventKind>{GameEventKind::CloseNpcShop, GameEventKind::NpcBuy}));
}

TEST(NpcShopWindow, TextureSizesGiveTheButtonsAndThePromptFrame) {
  NpcShopWindow window;
  window.set_texture_sizes(kelvanor::test_support::size_lookup({
      {"data/texture/유저인터페이스/btn_ok.bmp", {50, 22}},
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {6, 7}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {8, 7}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {6, 9}},
  }));
  EXPECT_FLOAT_EQ(window.button_size.x, 50.0F);
  EXPECT_FLOAT_EQ(window.button_size.y, 22.0F);
  EXPECT_TRUE(window.prompt_container.has_textures);
  EXPECT_TRUE(window.prompt_container.skinned);
  EXPECT_FLOAT_EQ(window.prompt_container.bottom, 9.0F);
}

}  // namespace
}  // namespace npc_shop_window_test
