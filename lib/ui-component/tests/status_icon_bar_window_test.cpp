#include <kelvanor/game/status_icon.hpp>
#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::ui_component::status_icon_bar_window_test {
namespace {

using game::StatusIconBarWindow;
using kelvanor::game::ActiveStatus;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::Color;
using ui_core::Rect;

constexpr std::uint16_t kProvoke = 0;   // two description lines, beneficial
constexpr std::uint16_t kQuagmire = 8;  // two description lines, harmful
constexpr std::uint16_t kRiding = 27;   // no description
constexpr std::uint16_t kUnknown = 60000;
constexpr std::uint64_t kNow = 1'000'000;  // the clock at the screen's time of 1000 s

const Color kOrange{1.0F, 0.59F, 0.2F, 0.65F};
const Color kWhite{1.0F, 1.0F, 1.0F, 0.65F};

ActiveStatus untimed(std::uint16_t id, bool icon_ready = false) {
  return {.timed = false,
          .end = 9999,
          .start = 0,
          .value = 1,
          .status_id = id,
          .icon_ready = static_cast<std::uint8_t>(icon_ready ? 1 : 0)};
}
ActiveStatus timed(std::uint16_t id, std::uint64_t start, std::uint64_t end) {
  return {.timed = true, .end = end, .start = start, .value = 1, .status_id = id, .icon_ready = 0};
}

// The bar on a 1024 x 768 screen at 1000 s: the first column at x = 980.
struct Bar {
  Screen s;
  GameRecords records;
  StatusIconBarWindow window;
  ui_core::UiFrameOutput out;

  Bar() {
    s.ctx.handle_event(ui_core::event::Resized{1024, 768});
    s.time = 1000.0F;
  }
  void frame() {
    out =
        s.frame([&](ui_core::UiFrame& f) { EXPECT_TRUE(window.build(f, records.data()).empty()); });
  }
};

TEST(StatusIconBarWindow, NoStatusesDrawNothing) {
  Bar b;
  b.frame();
  EXPECT_TRUE(b.out.draw_calls.empty());
  EXPECT_TRUE(b.out.overlay_calls.empty());
}

TEST(StatusIconBarWindow, IconsFillAColumnThenStartOneToTheLeft) {
  ASSERT_EQ(kelvanor::game::status_icon::status_icon_info(kUnknown), nullptr);
  Bar b;
  // A status without a record is skipped and takes no place.
  b.records.character.active_statuses.push_back(untimed(kUnknown));
  for (int i = 0; i < 21; ++i) b.records.character.active_statuses.push_back(untimed(kRiding));
  b.frame();
  ASSERT_EQ(b.out.draw_calls.size(), 21U);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(test_support::bounds(b.out.draw_calls[i]), (Rect{980, 144.0F + 28.0F * i, 24, 24}))
        << "icon " << i;
  }
  EXPECT_EQ(test_support::bounds(b.out.draw_calls[20]), (Rect{952, 144, 24, 24}));
}

TEST(StatusIconBarWindow, IconIsTheEffectTextureOrTheCategoryColour) {
  Bar b;
  b.records.character.active_statuses = {untimed(kProvoke, true), untimed(kProvoke),
                                         untimed(kQuagmire), untimed(kRiding)};
  b.frame();
  const auto& calls = b.out.draw_calls;
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(test_support::image_of(calls[0]), "data/texture/effect/프로보크.tga");
  test_support::expect_color(test_support::top_color(calls[0]), {1, 1, 1, 1});
  test_support::expect_color(test_support::top_color(calls[1]), {0.61F, 0.79F, 0.61F, 0.55F});
  test_support::expect_color(test_support::top_color(calls[2]), {0.98F, 0.39F, 0.39F, 0.55F});
  test_support::expect_color(test_support::top_color(calls[3]), {0.75F, 0.75F, 0.98F, 0.55F});
  EXPECT_TRUE(test_support::is_white(calls[1]));
}

TEST(StatusIconBarWindow, ClockWipeShowsTheShareOfTimeRun) {
  struct Case {
    const char* name;
    ActiveStatus status;
    bool wedge;
    Rect bounds;  // of the wedge
    Color color;
  };
  const Rect right_half{992, 144, 12, 24};
  const Rect whole{980, 144, 24, 24};
  const std::vector<Case> cases = {
      {"30 s left", timed(kProvoke, kNow - 10'000, kNow + 30'000), true, right_half, kOrange},
      {"10 min, 4.5 min in", timed(kProvoke, kNow - 270'000, kNow + 330'000), true, right_half,
       kWhite},
      {"ended already", timed(kProvoke, kNow - 100'000, kNow - 5'000), true, whole, kOrange},
      {"starts later", timed(kProvoke, kNow + 5'000, kNow + 605'000), false, {}, {}},
      {"just begun, last minute only", timed(kProvoke, kNow, kNow + 60'000), false, {}, {}},
      {"untimed", untimed(kProvoke), false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b;
    b.records.character.active_statuses = {c.status};
    b.frame();
    ASSERT_EQ(b.out.draw_calls.size(), c.wedge ? 2U : 1U);
    if (!c.wedge) continue;
    const auto& wedge = b.out.draw_calls[1];
    const Rect got = test_support::bounds(wedge);
    EXPECT_NEAR(got.x, c.bounds.x, 1e-3);
    EXPECT_NEAR(got.y, c.bounds.y, 1e-3);
    EXPECT_NEAR(got.width, c.bounds.width, 1e-3);
    EXPECT_NEAR(got.height, c.bounds.height, 1e-3);
    test_support::expect_color(test_support::color_of(wedge.vertices.front()), c.color);
  }
}

TEST(StatusIconBarWindow, WipeComparesTimesSigned) {
  // An end before the last minute's start and a start after now.
  EXPECT_FLOAT_EQ(StatusIconBarWindow::wipe_at(5'000, 100'000, 2'000).fraction, 0.0F);
  EXPECT_FLOAT_EQ(StatusIconBarWindow::wipe_at(0, 10, 0).fraction, 1.0F - 10.0F / 60000.0F);
  EXPECT_TRUE(StatusIconBarWindow::wipe_at(0, 10, 0).last_minute);
  EXPECT_FLOAT_EQ(StatusIconBarWindow::wipe_at(50'000, 40'000, 45'000).fraction, 1.0F);
}

TEST(StatusIconBarWindow, HoverShowsNameAndDescriptionLeftOfTheIcon) {
  Bar b;
  // Position 2 is the second icon drawn: the unknown status counts.
  b.records.character.active_statuses = {untimed(kRiding), untimed(kUnknown), untimed(kProvoke)};
  b.s.pointer(990, 180);
  b.frame();
  EXPECT_TRUE(b.out.pointer_on_control);
  const auto& overlay = b.out.overlay_calls;
  EXPECT_EQ(test_support::text_runs(overlay),
            (std::vector<std::string>{"Provoke", "ReducesVITDEF", "IncreasesATK"}));
  const Rect box = test_support::bounds(overlay.at(0));
  EXPECT_FLOAT_EQ(box.y, 172.0F);
  EXPECT_FLOAT_EQ(box.x + box.width, 980.0F - 6.0F);
  EXPECT_GE(box.x, 2.0F);
  const float line = b.s.font.line_height();
  EXPECT_FLOAT_EQ(box.height, 3.0F * line + 12.0F);
  const auto name = test_support::find_text(overlay, "Provoke");
  ASSERT_TRUE(name);
  EXPECT_FLOAT_EQ(name->x, box.x + 6.0F);
  test_support::expect_color(name->color, {0.61F, 0.79F, 0.61F, 1.0F});
  const auto second = test_support::find_text(overlay, "Increases ATK");
  ASSERT_TRUE(second);
  test_support::expect_color(second->color, {0.85F, 0.85F, 0.85F, 1.0F});

  // An empty description: the name alone.
  b.s.pointer(990, 150);
  b.frame();
  EXPECT_EQ(test_support::text_runs(b.out.overlay_calls),
            (std::vector<std::string>{"RidingVehicle"}));
  EXPECT_FLOAT_EQ(test_support::bounds(b.out.overlay_calls.at(0)).height, line + 12.0F);
}

TEST(StatusIconBarWindow, TooltipStaysRightOfTheScreenEdge) {
  Bar b;
  b.s.ctx.handle_event(ui_core::event::Resized{60, 768});
  b.records.character.active_statuses = {untimed(kProvoke)};
  b.s.pointer(20, 150);
  b.frame();
  ASSERT_FALSE(b.out.overlay_calls.empty());
  EXPECT_FLOAT_EQ(test_support::bounds(b.out.overlay_calls[0]).x, 2.0F);
}

}  // namespace
}  // namespace kelvanor::ui_component::status_icon_bar_window_test
