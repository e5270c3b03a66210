#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace window_chrome_test {
namespace {

namespace chrome = kelvanor::ui_component::helper::window_chrome;
namespace palette = kelvanor::ui_component::helper::fallback::palette;
using kelvanor::test_support::bounds;
using kelvanor::test_support::drawn;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;

const std::string kBasic = "data/texture/유저인터페이스/basic_interface/";

// Image path (or "" for a flat call) and bounds of every call.
std::vector<std::pair<std::string, Rect>> pieces(const std::vector<UiDrawCall>& calls) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const auto& call : calls) out.emplace_back(image_of(call), bounds(call));
  return out;
}
using Pieces = std::vector<std::pair<std::string, Rect>>;

TEST(WindowChrome, GaugeCapsFollowTheFilledEnd) {
  struct Case {
    const char* name;
    float fraction;
    bool red;
    Pieces want;
  };
  const std::string blue = kBasic + "gzeblue_";
  const Case cases[] = {
      {"nearly empty: the two caps side by side",
       0.02F,
       false,
       {{blue + "left.bmp", {10, 5, 3, 8}}, {blue + "right.bmp", {13, 5, 3, 8}}}},
      {"full: caps at both ends",
       1.0F,
       false,
       {{blue + "left.bmp", {10, 5, 3, 8}},
        {blue + "mid.bmp", {13, 5, 94, 8}},
        {blue + "right.bmp", {107, 5, 3, 8}}}},
      {"over 1 behaves as 1",
       1.7F,
       true,
       {{kBasic + "gzered_left.bmp", {10, 5, 3, 8}},
        {kBasic + "gzered_mid.bmp", {13, 5, 94, 8}},
        {kBasic + "gzered_right.bmp", {107, 5, 3, 8}}}},
      {"half",
       0.5F,
       false,
       {{blue + "left.bmp", {10, 5, 3, 8}},
        {blue + "mid.bmp", {13, 5, 44, 8}},
        {blue + "right.bmp", {57, 5, 3, 8}}}},
      {"empty draws nothing", 0.0F, false, {}},
      {"below 0 draws nothing", -0.2F, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto calls = drawn(
        [&](UiFrame& f) { chrome::draw_gauge(f, 10, 5, 100, 8, 3, c.fraction, c.red, true); });
    EXPECT_EQ(pieces(calls), c.want);
  }
  // Without textures the drawn gauge always shows its track.
  for (const float fraction : {-0.2F, 0.0F, 1.7F}) {
    const auto calls =
        drawn([&](UiFrame& f) { chrome::draw_gauge(f, 10, 5, 100, 8, 3, fraction, false, false); });
    ASSERT_EQ(calls.size(), fraction > 0 ? 2U : 1U) << fraction;
    expect_color(top_color(calls[0]), palette::kInactiveCell);
    EXPECT_EQ(bounds(calls.back()).width, 100.0F);
  }
}

// The gauge's six pictures in their order, and the windows that draw a
// gauge load every one of them.
TEST(WindowChrome, TheGaugePicturesAreOneListTheGaugeWindowsLoad) {
  const auto paths = chrome::gauge_texture_paths();
  const std::vector<std::string> want = {kBasic + "gzered_left.bmp",  kBasic + "gzered_mid.bmp",
                                         kBasic + "gzered_right.bmp", kBasic + "gzeblue_left.bmp",
                                         kBasic + "gzeblue_mid.bmp",  kBasic + "gzeblue_right.bmp"};
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), want);
  namespace game = kelvanor::ui_component::game;
  for (const auto loaded :
       {game::BasicInfoWindow::grf_texture_paths(), game::HomunWindow::grf_texture_paths()}) {
    for (const auto path : paths) {
      EXPECT_NE(std::find(loaded.begin(), loaded.end(), path), loaded.end()) << path;
    }
  }
}

TEST(WindowChrome, TitleBarIconByTheRawPointerEdgesIncluded) {
  struct Case {
    float px, py;
    const char* icon;
  };
  // Title bar at (10, 20): the icon spans x 14 to 25, y 23 to 34.
  const Case cases[] = {{25, 34, "sys_base_on.bmp"},
                        {25.5F, 34, "sys_base_off.bmp"},
                        {14, 23, "sys_base_on.bmp"},
                        {300, 300, "sys_base_off.bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    const auto calls =
        drawn([](UiFrame& f) { chrome::draw_titlebar(f, 10, 20, 200, 17, true); }, c.px, c.py);
    EXPECT_EQ(pieces(calls), (Pieces{{kBasic + "titlebar_mid.bmp", {10, 20, 200, 17}},
                                     {kBasic + c.icon, {14, 23, 11, 11}}}));
  }
  const auto calls = drawn([](UiFrame& f) { chrome::draw_titlebar(f, 10, 20, 200, 17, false); });
  ASSERT_EQ(calls.size(), 3U);  // the drawn title bar
  expect_color(top_color(calls[0]), palette::kTitleTop);
}

TEST(WindowChrome, ContainerFooterAndQuads) {
  struct Case {
    const char* name;
    std::function<void(UiFrame&)> build;
    Pieces want;
  };
  const Case cases[] = {
      {"skinned container",
       [](UiFrame& f) { chrome::draw_container(f, 10, 20, 50, 30, true); },
       {{"", {10, 20, 50, 30}}, {"", {59, 20, 1, 30}}}},
      {"drawn container",
       [](UiFrame& f) { chrome::draw_container(f, 10, 20, 50, 30, false); },
       {{"", {10, 20, 50, 30}}, {"", {10, 20, 1, 30}}, {"", {59, 20, 1, 30}}}},
      {"skinned footer",
       [](UiFrame& f) { chrome::draw_footer(f, 10, 20, 50, 28, true); },
       {{kBasic + "btnbar_mid2.bmp", {10, 20, 50, 28}}}},
      {"drawn footer is the body",
       [](UiFrame& f) { chrome::draw_footer(f, 10, 20, 50, 28, false); },
       {{"", {10, 20, 50, 28}},
        {"", {10, 20, 1, 28}},
        {"", {59, 20, 1, 28}},
        {"", {13, 47, 44, 1}}}},
      {"rule", [](UiFrame& f) { chrome::draw_hline(f, 1, 2, 30); }, {{"", {1, 2, 30, 1}}}},
      {"push_quad keeps an empty rectangle",
       [](UiFrame& f) {
         chrome::push_quad(f, 1, 2, 0, 5, {1, 0, 0, 1});
       },
       {{"", {1, 2, 0, 5}}}},
      {"textured quad",
       [](UiFrame& f) { chrome::draw_textured_quad(f, 1, 2, 3, 4, "a.bmp"); },
       {{"a.bmp", {1, 2, 3, 4}}}},
      {"skinned system button",
       [](UiFrame& f) {
         chrome::draw_sys_button(f, 1, 2, 12, 12, true, true, "on.bmp", "off.bmp", U'x');
       },
       {{"on.bmp", {1, 2, 12, 12}}}},
      {"drawn system button",
       [](UiFrame& f) {
         chrome::draw_sys_button(f, 1, 2, 12, 10, false, false, "on.bmp", "off.bmp", U'x');
       },
       // Pen (1 + (12 − 8) / 2, 14 − 8 + 1): the fake glyph from 1 right, 9 up.
       {{"", {1, 2, 12, 12}}, {"", {4, -2, 6, 10}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pieces(drawn(c.build)), c.want);
  }
}

TEST(WindowChrome, ValueBarFillsWholePixels) {
  struct Case {
    const char* name;
    float fraction;
    bool textured;
    Pieces want;
  };
  const Case cases[] = {
      {"skinned, 0.999 of 50 is 49",
       0.999F,
       true,
       {{"", {10, 20, 52, 12}}, {"", {11, 21, 50, 10}}, {"", {11, 21, 49, 10}}}},
      {"drawn, over 1 is the full width",
       3.0F,
       false,
       {{"", {10, 20, 52, 12}}, {"", {11, 21, 50, 10}}}},
      {"zero has no fill", 0.0F, false, {{"", {10, 20, 52, 12}}}},
      {"not a number has no fill",
       std::nanf(""),
       true,
       {{"", {10, 20, 52, 12}}, {"", {11, 21, 50, 10}}}},
  };
  const kelvanor::ui_core::Color fill = {0, 1, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto calls = drawn([&](UiFrame& f) {
      chrome::draw_value_bar(f, 10, 20, 50, 10, c.fraction, fill, c.textured);
    });
    EXPECT_EQ(pieces(calls), c.want);
  }
  const auto calls =
      drawn([](UiFrame& f) { chrome::draw_exp_bar(f, 10, 20, 50, 10, 0.5F, false); });
  ASSERT_EQ(calls.size(), 2U);
  expect_color(top_color(calls[0]), {0.3F, 0.3F, 0.35F, 0.9F});
  expect_color(top_color(calls[1]), {0.26F, 0.38F, 0.65F, 1});
}

}  // namespace
}  // namespace window_chrome_test
