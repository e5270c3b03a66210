#include <kelvanor/game/monster_info.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monster_info_window_test {
namespace {

namespace ts = kelvanor::test_support;
using kelvanor::game::monster_info::MonsterInfo;
using kelvanor::ui_component::game::MonsterInfoWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::Vec2;

// The fake atlas measures 8 pixels a character.
std::string chars(std::size_t n, char c = 'm') { return std::string(n, c); }

struct MonsterScreen {
  ts::Screen s;
  ts::GameRecords records;
  MonsterInfoWindow window;

  // Shows a monster, then puts the given lines in place of its own.
  void show(std::vector<std::string> lines) {
    window.show(MonsterInfo{});
    window.lines = std::move(lines);
  }
  auto frame() { return s.windows_frame(records.data(), window); }
};

TEST(MonsterInfoWindow, SizesItselfToItsWidestLineWithoutColourCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Vec2 size;
  };
  std::vector<std::string> ten(10, chars(12));
  ten[4] = "^ff0000" + chars(10) + "^00ff00" + chars(15);  // 25 characters: 200 pixels
  const Case cases[] = {
      {"ten lines, the widest 200 pixels", ten, {216, 173}},
      {"every line under 134 pixels", {chars(16), chars(10)}, {150, 61}},
      {"long only through its colour codes",
       {"^ff0000^00ff00^0000ff^ffffff" + chars(16)},
       {150, 47}},
      {"no lines", {}, {150, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonsterScreen t;
    t.show(c.lines);
    EXPECT_EQ(t.window.window_size(), (Vec2{150, 285})) << "until the first drawing";
    const auto f = t.frame();
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(t.window.window_size(), c.size);
    EXPECT_EQ(t.s.window_rect(MonsterInfoWindow::kId), (Rect{0, 120, c.size.x, c.size.y}));
  }
}

TEST(MonsterInfoWindow, DrawsTitleAndLinesInTheirColours) {
  MonsterScreen t;
  t.show({"Poring", "^ff0000Fire^000000 1"});
  const auto f = t.frame();
  const auto title = ts::find_text(f.calls(), "Monster Info");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, 16);
  EXPECT_EQ(title->y, 134);
  const auto first = ts::find_text(f.calls(), "Poring");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 8);
  EXPECT_EQ(first->y, 156);
  EXPECT_EQ(first->color, (Color{0, 0, 0, 1}));
  // The second line is one run starting red, on the next 14-pixel line.
  const auto second = ts::runs_at(f.calls(), 170);
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(second[0].text, "Fire1");
  EXPECT_EQ(second[0].color, (Color{1, 0, 0, 1}));
  // The shown monster's own lines replace nothing until the next `show`.
  MonsterInfo info;
  info.name = "Lunatic";
  MonsterInfoWindow real;
  real.show(info);
  EXPECT_EQ(real.lines, info.info_lines());
  EXPECT_EQ(real.info, info);
}

TEST(MonsterInfoWindow, ASecondShowReplacesTheLinesAndResizesInPlace) {
  MonsterScreen t;
  t.show({chars(30)});
  (void)t.frame();
  ASSERT_EQ(t.window.window_size(), (Vec2{256, 47}));
  // Dragged by its title bar to (100, 200).
  t.s.pointer(60, 125);
  t.s.press();
  (void)t.frame();
  t.s.pointer(160, 205);
  (void)t.frame();
  t.s.release();
  (void)t.frame();
  ASSERT_EQ(t.s.window_rect(MonsterInfoWindow::kId), (Rect{100, 200, 256, 47}));
  // A wider font later leaves the measured size alone.
  t.s.font.advance = 16;
  (void)t.frame();
  EXPECT_EQ(t.window.window_size(), (Vec2{256, 47}));
  t.s.font.advance = 8;

  t.show({chars(5), chars(5), chars(5)});
  EXPECT_EQ(t.window.window_size(), (Vec2{150, 285}));
  const auto f = t.frame();
  EXPECT_EQ(t.window.window_size(), (Vec2{150, 75}));
  EXPECT_EQ(t.s.window_rect(MonsterInfoWindow::kId), (Rect{100, 200, 150, 75}));
  EXPECT_EQ(ts::runs_at(f.calls(), 200 + 36 + 28).size(), 1U);
}

TEST(MonsterInfoWindow, TheCloseBoxAndEscapeClose) {
  for (const bool by_escape : {false, true}) {
    SCOPED_TRACE(by_escape ? "Escape" : "close box");
    MonsterScreen t;
    t.show({"Poring"});
    (void)t.frame();
    const auto data = t.records.data();
    ASSERT_TRUE(t.window.wants_escape(data));
    if (by_escape) {
      EXPECT_TRUE(t.window.on_escape(data).empty());
    } else {
      // The box 11 square at (150 - 14, 3).
      t.s.pointer(140, 127);
      t.s.press();
      t.s.release();
      const auto f = t.frame();
      EXPECT_TRUE(f.events.empty());
      EXPECT_TRUE(ts::find_text(f.calls(), "Monster Info"));
      EXPECT_FALSE(ts::find_text(f.calls(), "Poring")) << "nothing after the close box";
    }
    EXPECT_FALSE(t.window.is_open());
    EXPECT_TRUE(t.window.lines.empty());
    EXPECT_FALSE(t.window.wants_escape(data));
    EXPECT_EQ(t.window.window_size(), (Vec2{150, 285}));
    EXPECT_TRUE(t.frame().calls().empty());
  }
}

}  // namespace
}  // namespace monster_info_window_test
