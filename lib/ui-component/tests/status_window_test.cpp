#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::ui_component::status_window_test {
namespace {

using game::StatusWindow;
using ::kelvanor::game::event::GameEventKind;
using ::kelvanor::game::event::RaiseStat;
using test_support::find_text;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::Color;
using ui_core::Rect;

constexpr Color kDrawnArrow = {0.7F, 0.7F, 0.3F, 1.0F};
constexpr Color kDrawnArrowHovered = {0.95F, 0.95F, 0.4F, 1.0F};

// The window at its default place, (60, 140): stat rows at y 172 + 16k.
struct Status {
  Screen s;
  GameRecords records;
  StatusWindow window;

  Status() { window.open = true; }
  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
  // The combat value of a status parameter (41 to 53).
  void combat(std::uint16_t parameter, std::int32_t value) {
    records.character.combat_values.at(parameter - 41U) = static_cast<std::uint32_t>(value);
  }
};

// The raise boxes drawn: flat quads of the drawn arrow's colours.
std::vector<Rect> raise_boxes(const std::vector<ui_core::UiDrawCall>& calls) {
  std::vector<Rect> out;
  for (const auto& shape : test_support::shapes(calls)) {
    if (shape.top == kDrawnArrow || shape.top == kDrawnArrowHovered) out.push_back(shape.bounds);
  }
  return out;
}

TEST(StatusWindow, RaiseBoxOnlyWhenTheCostIsDueAndPaid) {
  struct Case {
    std::uint16_t cost;
    std::uint32_t points;
    bool box;
  };
  for (const Case c : {Case{5, 5, true}, Case{6, 5, false}, Case{0, 100, false}}) {
    SCOPED_TRACE(c.cost);
    Status st;
    st.records.character.stat_costs[0] = c.cost;
    st.records.character.status_points = c.points;
    const auto f = st.frame();
    EXPECT_EQ(raise_boxes(f.calls()),
              (c.box ? std::vector<Rect>{{149, 163, 11, 11}} : std::vector<Rect>{}));
    // The cost is printed whether or not the box shows, ending at x + 108.
    const auto cost = test_support::placed_texts(f.calls());
    const auto printed = std::find_if(cost.begin(), cost.end(), [&](const auto& run) {
      return run.y == 172 && run.x + static_cast<float>(run.text.size()) * 8 == 168;
    });
    ASSERT_NE(printed, cost.end());
    EXPECT_EQ(printed->text, std::to_string(c.cost));
  }
}

TEST(StatusWindow, BonusesAndTwoPartValuesCarryASpacedSign) {
  Status st;
  auto& c = st.records.character;
  c.stat_bonuses[0] = 0;
  c.stat_bonuses[1] = static_cast<std::uint16_t>(-2);
  c.stat_bonuses[2] = 7;
  st.combat(41, 120);  // ATK
  st.combat(42, 0);
  st.combat(45, 10);  // DEF
  st.combat(46, -3);
  st.combat(43, 5);  // MATK shows 44 first
  st.combat(44, 80);
  st.combat(49, 150);  // HIT
  st.combat(52, 33);   // CRIT
  c.status_points = 48;
  const auto f = st.frame();
  const auto at = [&](const char* text) { return find_text(f.calls(), text); };
  // Bonuses at x + 70: none for 0.
  ASSERT_TRUE(at("- 2"));
  EXPECT_EQ(at("- 2")->x, 130.0F);
  EXPECT_EQ(at("- 2")->y, 188.0F);
  ASSERT_TRUE(at("+ 7"));
  EXPECT_EQ(at("+ 7")->y, 204.0F);
  for (const auto& run : test_support::placed_texts(f.calls())) {
    EXPECT_FALSE(run.x == 130.0F && run.y == 172.0F) << "a zero bonus prints nothing";
  }
  for (const char* text : {"120 + 0", "10 - 3", "80 + 5", "150", "33", "48"}) {
    EXPECT_TRUE(at(text)) << text;
  }
  EXPECT_EQ(at("120 + 0")->x + 7 * 8, 253.0F) << "ends at x + 193";
}

TEST(StatusWindow, NumberTexts) {
  EXPECT_EQ(game::status_window::signed_part(0), "+ 0");
  EXPECT_EQ(game::status_window::signed_part(35), "+ 35");
  EXPECT_EQ(game::status_window::signed_part(-3), "- 3");
  EXPECT_EQ(game::status_window::signed_part(std::numeric_limits<std::int32_t>::min()),
            "- 2147483648");
  struct Case {
    std::int32_t aspd;
    std::int64_t shown;
  };
  for (const Case c : {Case{1500, 50}, Case{2100, 0}, Case{1555, 44}, Case{0, 200}}) {
    EXPECT_EQ(game::status_window::displayed_aspd(c.aspd), c.shown) << c.aspd;
  }
  Status st;
  st.combat(53, 1500);
  const auto run = find_text(st.frame().calls(), "50");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->x + 16, 335.0F) << "ends at x + 275";
  EXPECT_EQ(run->y, 220.0F);
}

TEST(StatusWindow, TheAgiBoxAsksOnceForOnePoint) {
  Status st;
  auto& c = st.records.character;
  c.status_points = 20;
  c.stat_costs = {2, 3, 4, 0, 2, 2};
  (void)st.frame();
  // AGI's box: row 1, 16 pixels under STR's.
  st.click(154, 184);
  const auto f = st.frame();
  ASSERT_EQ(f.events.size(), 1U);
  ASSERT_EQ(f.events[0].kind(), GameEventKind::RaiseStat);
  const auto* raise = f.events[0].get<RaiseStat>();
  EXPECT_EQ(raise->stat_type, 14);
  EXPECT_EQ(raise->amount, 1);
  EXPECT_EQ(raise_boxes(f.calls()).size(), 5U) << "no box for INT's cost of 0";
}

TEST(StatusWindow, CollapseLeavesTheBarThisFrameAndStillTakesTheWholeArea) {
  Status st;
  (void)st.frame();
  st.click(60 + 276 - 22 + 5, 148);  // the collapse box
  auto f = st.frame();
  EXPECT_TRUE(st.window.collapsed);
  EXPECT_TRUE(f.shows("Atributos"));
  EXPECT_FALSE(f.shows("STR"));
  // Below the bar, where the body was, the window still takes the pointer.
  st.s.pointer(200, 240);
  f = st.frame();
  EXPECT_EQ(st.s.window_rect(StatusWindow::kId)->height, 17.0F);
  EXPECT_TRUE(f.output.pointer_used);
  EXPECT_TRUE(f.events.empty());
}

TEST(StatusWindow, EscapeAndTheCloseBoxClose) {
  Status st;
  const auto data = st.records.data();
  EXPECT_TRUE(st.window.wants_escape(data));
  EXPECT_TRUE(st.window.on_escape(data).empty());
  EXPECT_FALSE(st.window.open);
  EXPECT_FALSE(st.window.wants_escape(data));
  EXPECT_TRUE(st.frame().calls().empty());

  st.window.open = true;
  (void)st.frame();
  st.click(60 + 277 - 11 + 5, 148);
  const auto f = st.frame();
  EXPECT_FALSE(st.window.open);
  EXPECT_TRUE(f.shows("STR")) << "the closing frame is drawn to its end";
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(st.frame().calls().empty());
}

TEST(StatusWindow, TexturedBoxesAndSizes) {
  const std::string basic = "data/texture/유저인터페이스/basic_interface/";
  Status st;
  st.window.set_texture_sizes(test_support::size_lookup(
      {{basic + "sys_close_off.bmp", {12, 12}}, {basic + "arw_right.bmp", {10, 9}}}));
  st.window.has_textures = true;
  EXPECT_EQ(st.window.close_size, (ui_core::Vec2{12, 12}));
  EXPECT_EQ(st.window.arrow_size, (ui_core::Vec2{10, 9}));
  st.records.character.status_points = 9;
  st.records.character.stat_costs = {2, 2, 0, 0, 0, 0};
  std::vector<Rect> arrows;
  const auto f = st.frame();
  for (const auto& call : f.calls()) {
    if (test_support::image_of(call) == basic + "arw_right.bmp")
      arrows.push_back(test_support::bounds(call));
  }
  // Rows of the arrow's height plus 5.
  EXPECT_EQ(arrows, (std::vector<Rect>{{149, 163, 10, 9}, {149, 177, 10, 9}}));
}

}  // namespace
}  // namespace kelvanor::ui_component::status_window_test
