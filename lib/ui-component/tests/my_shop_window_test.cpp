#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/helper/colors.hpp>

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

namespace kelvanor::ui_component::my_shop_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::MyShopRow;
using game::MyShopWindow;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::runs_at;
using test_support::Screen;

constexpr GameEventKind kCloseOwnShop{371};
constexpr std::string_view kScrollUp = "data/texture/유저인터페이스/scroll0up.bmp";

MyShopRow own_row(std::uint16_t index, std::uint16_t amount, std::uint32_t price = 1000,
                  std::optional<std::string> icon = std::nullopt) {
  MyShopRow row;
  row.item.index = index;
  row.item.count = amount;
  row.item.price = price;
  row.name = "Item" + std::to_string(index);
  row.icon = std::move(icon);
  return row;
}

std::vector<MyShopRow> own_rows(std::size_t n) {
  std::vector<MyShopRow> rows;
  for (std::size_t i = 0; i < n; ++i) rows.push_back(own_row(static_cast<std::uint16_t>(i), 5));
  return rows;
}

// The own shop at its default place (300, 100): row i's top at 123 + 22 i.
struct OwnShopScreen {
  Screen s;
  GameRecords records;
  MyShopWindow window;

  explicit OwnShopScreen(std::vector<MyShopRow> rows, bool textures = false,
                         std::string title = "Loja") {
    window.set_has_grf_textures(textures);
    window.open(std::move(title), std::move(rows));
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

TEST(MyShopWindow, SizeTitleAndScrollbarFollowTheRows) {
  struct Case {
    std::size_t rows;
    float height;
    bool bar;
  };
  for (const bool textures : {false, true}) {
    for (const Case& c : {Case{0, 79, false}, Case{1, 79, false}, Case{8, 233, false},
                          Case{9, 233, true}, Case{20, 233, true}}) {
      SCOPED_TRACE(::testing::Message() << c.rows << " rows, textures " << textures);
      OwnShopScreen v(own_rows(c.rows), textures);
      EXPECT_EQ(v.window.window_size(), (ui_core::Vec2{300, c.height}));
      const auto f = v.frame();
      EXPECT_EQ(v.s.window_rect(MyShopWindow::kId), (ui_core::Rect{300, 100, 300, c.height}));
      if (textures) {
        EXPECT_EQ(test_support::image_quads(f.calls(), kScrollUp) > 0, c.bar);
      }
      // The bar narrows the rows: the amounts move left.
      if (const auto amount = test_support::find_text(f.calls(), "x5")) {
        EXPECT_EQ(amount->x, c.bar ? 537 : 550);
      }
      EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "x5"),
                static_cast<std::ptrdiff_t>(std::min<std::size_t>(c.rows, 8)));
      if (c.rows == 0 && !textures) {
        // Only the title and the Close button's caption.
        EXPECT_EQ(f.texts, (std::vector<std::string>{"MyShop-Loja", "Fechar"}));
      }
    }
  }
  // Without a title the window says only what it is.
  OwnShopScreen untitled({}, false, "");
  EXPECT_TRUE(untitled.frame().shows("MyShop"));
}

TEST(MyShopWindow, RowShowsIconNamePriceAndAmount) {
  struct Case {
    const char* what;
    std::optional<std::string> icon;
    bool scrolled;
    float name_x;
  };
  const std::string icon = "data/texture/유저인터페이스/item/potion.bmp";
  for (const Case& c : {Case{"icon", icon, false, 330}, Case{"no icon", std::nullopt, false, 308},
                        Case{"scrollbar", icon, true, 330}}) {
    SCOPED_TRACE(c.what);
    auto rows = own_rows(c.scrolled ? 9 : 0);
    rows.insert(rows.begin(), own_row(40, 5, 1000, c.icon));
    OwnShopScreen v(std::move(rows));
    const auto f = v.frame();
    const float w = c.scrolled ? 275 : 288;
    // Row 0: top 123, baseline 139.
    const auto runs = runs_at(f.calls(), 139);
    ASSERT_EQ(runs.size(), 4U);
    EXPECT_EQ(runs[0].text, "Item40");
    EXPECT_EQ(runs[0].x, c.name_x);
    // The price in its style, its shadow one pixel to the right first.
    const auto style = helper::colors::price_style(1000);
    ASSERT_TRUE(style.shadow);
    EXPECT_EQ(runs[1].text, "1,000z");
    EXPECT_EQ(runs[1].x, 300 + w - 128);
    test_support::expect_color(runs[1].color, style.colour);
    EXPECT_EQ(runs[2].text, "1,000z");
    EXPECT_EQ(runs[2].x, 300 + w - 127);
    test_support::expect_color(runs[2].color, *style.shadow);
    EXPECT_EQ(runs[3].text, "x5");
    EXPECT_EQ(runs[3].x, 300 + w - 38);
    const auto drawn_icon = std::find_if(f.calls().begin(), f.calls().end(), [&](const auto& call) {
      return test_support::image_of(call) == icon;
    });
    EXPECT_EQ(drawn_icon != f.calls().end(), c.icon.has_value());
    if (c.icon) {
      EXPECT_EQ(test_support::bounds(*drawn_icon), (ui_core::Rect{308, 125, 18, 18}));
    }
  }
}

TEST(MyShopWindow, SalesLowerOrRemoveRowsAndTheWindowStaysOpen) {
  struct Case {
    std::uint16_t index;
    std::uint16_t sold;
    std::optional<std::int16_t> left;  // none: the row is gone
  };
  for (const Case& c : {Case{2, 3, 2}, Case{2, 5, std::nullopt}, Case{2, 7, std::nullopt},
                        Case{9, 3, 5}, Case{2, 0xFFFF, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.index << " sold " << c.sold);
    OwnShopScreen v({own_row(2, 5)});
    v.window.record_sale(c.index, c.sold);
    EXPECT_TRUE(v.window.open_);
    const auto f = v.frame();
    if (c.left) {
      ASSERT_EQ(v.window.rows.size(), 1U);
      EXPECT_TRUE(f.shows("x" + std::to_string(*c.left)));
    } else {
      EXPECT_TRUE(v.window.rows.empty());
      EXPECT_EQ(v.s.window_rect(MyShopWindow::kId)->height, 79);
    }
  }
}

TEST(MyShopWindow, CloseAndEscapeOnlyAskToCloseTheShop) {
  for (const bool textures : {false, true}) {
    SCOPED_TRACE(textures);
    OwnShopScreen v(own_rows(2), textures);
    v.s.textures_loaded = !textures;
    v.frame();
    // Close: 42 x 20, 5 from the bottom-right corner of (300, 100, 300, 101).
    const auto f = v.click(300 + 300 - 5 - 21, 100 + 101 - 5 - 10);
    EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kCloseOwnShop});
    EXPECT_TRUE(v.window.open_);
    const auto data = v.records.data();
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(v.window.wants_escape(data));
      EXPECT_EQ(event_kinds(v.window.on_escape(data)), std::vector<GameEventKind>{kCloseOwnShop});
      EXPECT_TRUE(v.window.open_);
    }
    // The client core's close: the rows go, the title stays.
    v.window.close();
    EXPECT_FALSE(v.window.wants_escape(data));
    EXPECT_TRUE(v.window.rows.empty());
    EXPECT_EQ(v.window.title, "Loja");
    bool restored = textures;
    v.s.frame([&](ui_core::UiFrame& fr) {
      v.window.open_ = true;
      (void)v.window.build(fr, data);
      restored = fr.textures_loaded;
    });
    EXPECT_EQ(restored, !textures);
  }
}

TEST(MyShopWindow, ButtonSizeFromItsPictureAndKnownPaths) {
  MyShopWindow window;
  window.set_texture_sizes(test_support::size_lookup({}));
  EXPECT_EQ(window.button_size, (ui_core::Vec2{42, 20}));
  window.set_texture_sizes(
      test_support::size_lookup({{"data/texture/유저인터페이스/btn_cancel.bmp", {50, 22}}}));
  EXPECT_EQ(window.button_size, (ui_core::Vec2{50, 22}));
  const auto known = resources::all_static_paths();
  for (const auto path : MyShopWindow::grf_texture_paths()) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::my_shop_window_test
