#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace warp_list_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::WarpListWindow;
using kelvanor::ui_core::event::NamedKey;

constexpr std::uint16_t kSkill = 27;

struct Warp {
  Screen s;
  GameRecords records;
  WarpListWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
};

std::string sent_map(const std::vector<GameEvent>& out) {
  if (out.size() != 1 || out[0].kind() != GameEventKind::SelectWarpPoint) return "<none>";
  const auto* p = out[0].get<events::SelectWarpPoint>();
  EXPECT_EQ(p->skill_id, kSkill);
  return p->map_name;
}

TEST(WarpListWindow, DisplayNameDropsOnlyALowerCaseMapEnding) {
  const std::pair<const char*, const char*> cases[] = {
      {"vudirivi.gat", "vudirivi"},
      {"abc.rsw", "abc"},
      {"x.gnd", "x"},
      {"gat", "gat"},
      {".gat", ""},
      {"abc.GAT", "abc.GAT"},
      {"SavePoint", "SavePoint"},
      {"map.gatx", "map.gatx"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(WarpListWindow::display_name(name), shown);
}

TEST(WarpListWindow, ShowsShortNamesAndSendsTheWholeNameOnEnter) {
  Warp w;
  w.window.open(kSkill, {});
  EXPECT_FALSE(w.window.open_);
  w.window.open(kSkill, {"vudirivi.gat", "SavePoint", "abc.GAT"});
  ASSERT_TRUE(w.window.open_);
  w.s.pointer(5, 5);
  auto shown = w.frame();
  EXPECT_TRUE(shown.shows("vudirivi"));
  EXPECT_TRUE(shown.shows("abc.GAT"));
  EXPECT_TRUE(shown.output.pointer_used);

  w.s.key(NamedKey::ArrowUp);  // already on the first
  (void)w.frame();
  EXPECT_EQ(w.window.selection, 0U);
  for (int i = 0; i < 3; ++i) {
    w.s.key(NamedKey::ArrowDown);
    (void)w.frame();
  }
  EXPECT_EQ(w.window.selection, 2U);  // stops on the last
  w.s.key(NamedKey::ArrowUp);
  (void)w.frame();
  w.s.key(NamedKey::ArrowUp);
  w.s.key(NamedKey::Enter);
  const auto out = w.frame();
  EXPECT_EQ(sent_map(out.events), "vudirivi.gat");
  EXPECT_TRUE(out.calls().empty());
  EXPECT_FALSE(w.window.open_);
  EXPECT_TRUE(w.window.destinations.empty());
  EXPECT_EQ(w.window.skill_id, kSkill);
}

TEST(WarpListWindow, TwelveRowsSizeTheCentredBoxWithoutScrolling) {
  Warp w;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("map" + std::to_string(i) + ".gat");
  w.window.open(kSkill, names);
  auto out = w.frame();
  const auto rect = w.s.window_rect(4600);
  ASSERT_TRUE(rect);
  EXPECT_FLOAT_EQ(rect->height, 12 * 18 + 24 + 20);
  EXPECT_FLOAT_EQ(rect->width, 200.0F);
  EXPECT_FLOAT_EQ(rect->x, 300.0F);
  EXPECT_FLOAT_EQ(rect->y, 170.0F);
  EXPECT_TRUE(out.shows("map11"));

  // A list taller than the screen starts at its top edge.
  Warp tall;
  tall.window.open(kSkill, std::vector<std::string>(40, "far.gat"));
  (void)tall.frame();
  EXPECT_FLOAT_EQ(tall.s.window_rect(4600)->y, 0.0F);
}

TEST(WarpListWindow, CancelButtonAndEscapeRefuseAndNothingBeforeAnOffer) {
  Warp w;
  w.window.open(kSkill, {"a.gat", "b.gat"});
  (void)w.frame();
  // Cancel, the rightmost button of the 200 x 84 box at (300, 258).
  w.s.pointer(300 + 200 - 5 - 21, 258 + 84 - 4 - 10);
  w.s.press();
  const auto clicked = w.frame();
  EXPECT_EQ(sent_map(clicked.events), "cancel");
  EXPECT_FALSE(w.window.open_);

  w.window.open(kSkill, {"a.gat"});
  std::vector<GameEvent> escaped;
  w.window.cancel(escaped);
  EXPECT_EQ(sent_map(escaped), "cancel");

  WarpListWindow fresh;
  std::vector<GameEvent> none;
  fresh.cancel(none);
  fresh.confirm(none);
  EXPECT_TRUE(none.empty());
}

TEST(WarpListWindow, APressedRowBecomesTheSelectionAndOkSendsIt) {
  Warp w;
  w.window.open(kSkill, {"a.gat", "b.gat", "c.gat"});
  (void)w.frame();
  // Rows start 8 px into the box (200 x 90 at (300, 255)), 18 px each.
  w.s.pointer(350, 255 + 8 + 18 * 2 + 9);
  w.s.press();
  (void)w.frame();
  w.s.release();
  EXPECT_EQ(w.window.selection, 2U);
  w.s.pointer(300 + 200 - 5 - 42 - 3 - 21, 255 + 90 - 4 - 10);
  w.s.press();
  EXPECT_EQ(sent_map(w.frame().events), "c.gat");
}

}  // namespace
}  // namespace warp_list_window_test
