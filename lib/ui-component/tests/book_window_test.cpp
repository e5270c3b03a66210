#include <kelvanor/game/book.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace book_window_test {
namespace {

using kelvanor::game::book::BookContent;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::game::BookWindow;
using kelvanor::ui_core::Rect;

// The book centred on the 800 x 600 screen.
constexpr float kBookX = 122.5F;
constexpr float kBookY = 72.5F;

BookContent numbered_book(std::size_t lines) {
  BookContent book;
  for (std::size_t i = 0; i < lines; ++i) book.lines.push_back("linha" + std::to_string(i + 1));
  return book;
}

struct Reader {
  Screen s;
  GameRecords records;
  BookWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    (void)frame();
    s.release();
  }
};

TEST(BookWindow, PagesOfTwentyFourLinesWithPrevAndNextWhereTheyLead) {
  struct Case {
    std::size_t lines;
    std::size_t pages;
    std::size_t last_page_lines;
  };
  for (const Case c : {Case{0, 1, 0}, Case{24, 1, 24}, Case{25, 2, 1}, Case{50, 3, 2}}) {
    SCOPED_TRACE(c.lines);
    Reader r;
    r.window.show(numbered_book(c.lines));
    auto f = r.frame();
    ASSERT_TRUE(r.s.window_rect(BookWindow::kId));
    EXPECT_EQ(*r.s.window_rect(BookWindow::kId), (Rect{kBookX, kBookY, 555, 455}));
    EXPECT_EQ(r.window.page_count(), c.pages);
    EXPECT_TRUE(f.shows("Book(1/" + std::to_string(c.pages) + ")"));
    EXPECT_FALSE(f.shows("Prev")) << "never on the first page";
    EXPECT_EQ(f.shows("Prox."), c.pages > 1);
    if (c.lines > 0) {
      EXPECT_TRUE(f.shows("linha1"));
      EXPECT_EQ(f.shows("linha24"), c.lines >= 24);
      EXPECT_FALSE(f.shows("linha25"));
    }
    for (std::size_t page = 1; page < c.pages; ++page) r.click(kBookX + 510, kBookY + 438);
    f = r.frame();
    EXPECT_EQ(r.window.page, c.pages - 1);
    EXPECT_FALSE(f.shows("Prox.")) << "never on the last page";
    EXPECT_EQ(f.shows("Prev"), c.pages > 1);
    if (c.pages > 1) {
      const std::size_t first = (c.pages - 1) * 24 + 1;
      EXPECT_TRUE(f.shows("linha" + std::to_string(first)));
      EXPECT_TRUE(f.shows("linha" + std::to_string(first + c.last_page_lines - 1)));
      EXPECT_FALSE(f.shows("linha" + std::to_string(first - 1)));
      r.click(kBookX + 40, kBookY + 438);
      EXPECT_EQ(r.window.page, c.pages - 2);
    }
  }
}

TEST(BookWindow, SecondShowReplacesTheBookAtItsFirstPage) {
  Reader r;
  r.window.show(numbered_book(30));
  (void)r.frame();
  r.click(kBookX + 510, kBookY + 438);
  ASSERT_EQ(r.window.page, 1U);
  BookContent other;
  other.lines = {"Outro livro"};
  r.window.show(other);
  const auto f = r.frame();
  EXPECT_EQ(r.window.page, 0U);
  EXPECT_TRUE(f.shows("Outrolivro"));
  EXPECT_FALSE(f.shows("linha1"));
  EXPECT_TRUE(f.shows("Book(1/1)"));
}

TEST(BookWindow, LongLinesWrapAtTheTextWidth) {
  Reader r;
  // 8-px glyphs: 62 characters fit into 500 px.
  BookContent book;
  book.lines = {std::string(40, 'a') + " " + std::string(40, 'b'), "", "fim"};
  r.window.show(book);
  (void)r.frame();
  EXPECT_EQ(r.window.wrapped_lines,
            (std::vector<std::string>{std::string(40, 'a'), std::string(40, 'b'), "", "fim"}));
}

TEST(BookWindow, PageInTheBookColourWithItsBorder) {
  struct Case {
    std::optional<std::array<float, 3>> colour;
    std::array<float, 3> expected;
  };
  for (const auto& c : {Case{std::nullopt, {0.96F, 0.96F, 0.86F}},
                        Case{std::array<float, 3>{1.0F, 0.5F, 0.0F}, {1.0F, 0.5F, 0.0F}}}) {
    Reader r;
    BookContent book;
    if (c.colour) book.colour = *c.colour;
    r.window.show(book);
    const auto f = r.frame();
    const auto drawn = shapes(f.calls());
    ASSERT_GE(drawn.size(), 5U);
    EXPECT_EQ(drawn[0].bounds, (Rect{kBookX, kBookY + 20, 555, 435}));
    expect_color(drawn[0].top, {c.expected[0], c.expected[1], c.expected[2], 1.0F});
    const Rect edges[] = {{kBookX, kBookY, 555, 1},
                          {kBookX, kBookY + 454, 555, 1},
                          {kBookX, kBookY, 1, 455},
                          {kBookX + 554, kBookY, 1, 455}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(drawn[1 + i].bounds, edges[i]);
      expect_color(drawn[1 + i].top, {0.4F, 0.35F, 0.28F, 1.0F});
    }
  }
}

TEST(BookWindow, CloseBoxAndEscapeCloseTheBook) {
  for (const bool by_escape : {false, true}) {
    Reader r;
    r.window.show(numbered_book(3));
    (void)r.frame();
    EXPECT_TRUE(r.window.wants_escape(r.records.data()));
    if (by_escape) {
      EXPECT_TRUE(r.window.on_escape(r.records.data()).empty());
    } else {
      r.click(kBookX + 545, kBookY + 9);
    }
    EXPECT_FALSE(r.window.is_open());
    EXPECT_FALSE(r.window.wants_escape(r.records.data()));
    EXPECT_TRUE(r.window.wrapped_lines.empty());
    const auto f = r.frame();
    EXPECT_TRUE(f.calls().empty());
  }
}

}  // namespace
}  // namespace book_window_test
