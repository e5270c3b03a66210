#include <kelvanor/ui_component/game/minimap_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace minimap_window_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::Color;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Rect;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::MinimapMarker;
using kelvanor::ui_component::game::MinimapWindow;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrameOutput;

const std::string kMapImage = "data/texture/유저인터페이스/map/prontera.bmp";
const std::string kArrow = "data/texture/유저인터페이스/map/map_arrow.bmp";
// On the 800 x 600 screen the square's left edge.
constexpr float kX0 = 670.0F;

struct Minimap {
  Screen s;
  MinimapWindow window;

  Minimap() { window.set_map_texture(kMapImage); }
  UiFrameOutput frame() {
    return s.frame([this](kelvanor::ui_core::UiFrame& f) { (void)window.build(f); });
  }
};

const UiDrawCall* image_call(const std::vector<UiDrawCall>& calls, const std::string& path) {
  const auto it = std::find_if(calls.begin(), calls.end(),
                               [&](const UiDrawCall& c) { return image_of(c) == path; });
  return it == calls.end() ? nullptr : &*it;
}

// The texture window of the map picture: u_min, v_min, u_max, v_max.
std::array<float, 4> view_of(const std::vector<UiDrawCall>& calls) {
  const auto* image = image_call(calls, kMapImage);
  if (image == nullptr) return {-1, -1, -1, -1};
  return {image->vertices[0].tex_coord[0], image->vertices[0].tex_coord[1],
          image->vertices[3].tex_coord[0], image->vertices[3].tex_coord[1]};
}

// The arrow's centre: the middle of its first and last corners.
std::optional<std::pair<float, float>> arrow_centre(const std::vector<UiDrawCall>& calls) {
  const auto* arrow = image_call(calls, kArrow);
  if (arrow == nullptr) return std::nullopt;
  return std::pair{(arrow->vertices[0].position[0] + arrow->vertices[3].position[0]) / 2,
                   (arrow->vertices[0].position[1] + arrow->vertices[3].position[1]) / 2};
}

// The centres of the white 6 x 6 dots (the rims of kind-0 markers).
std::vector<std::pair<float, float>> dot_centres(const std::vector<UiDrawCall>& calls) {
  std::vector<std::pair<float, float>> out;
  for (const auto& call : calls) {
    if (call.vertices.size() != 4 || !kelvanor::test_support::is_white(call)) continue;
    const Rect r = bounds(call);
    if (r.width == 6 && r.height == 6 && call.vertices[0].color[0] == 1.0F) {
      out.emplace_back(r.x + 3, r.y + 3);
    }
  }
  return out;
}

MinimapMarker dot_at(float x, float y, std::optional<std::string> label = std::nullopt) {
  return {std::move(label), 0, 0, {}, {x, y}};
}

TEST(MinimapWindow, ViewFollowsThePlayerAtEachZoom) {
  struct Case {
    const char* name;
    std::size_t zoom;
    std::array<std::int32_t, 2> map;
    std::optional<std::array<float, 2>> player;
    std::array<float, 4> view;
    std::optional<std::pair<float, float>> arrow;
  };
  const std::vector<Case> cases = {
      {"whole picture at zoom 1",
       0,
       {200, 200},
       std::array{50.0F, 150.0F},
       {0, 0, 1, 1},
       std::pair{kX0 + 32, 34.0F}},
      {"zoom 5 in the top-left corner",
       4,
       {200, 200},
       std::array{0.0F, 200.0F},
       {0, 0, 0.2F, 0.2F},
       std::pair{kX0, 2.0F}},
      {"zoom 5 in the bottom-right corner",
       4,
       {200, 200},
       std::array{200.0F, 0.0F},
       {0.8F, 0.8F, 1, 1},
       std::nullopt},
      {"zoom 2 in the middle",
       2,
       {200, 200},
       std::array{100.0F, 100.0F},
       {0.25F, 0.25F, 0.75F, 0.75F},
       std::pair{kX0 + 64, 66.0F}},
      // The longer side fits the picture: y spans only its middle half.
      {"wide map",
       0,
       {400, 200},
       std::array{200.0F, 0.0F},
       {0, 0, 1, 1},
       std::pair{kX0 + 64, 98.0F}},
      // Centred on (0.5 - W / 2D, 0.5 + H / 2D) = (0, 0.75), clamped.
      {"no player", 2, {400, 200}, std::nullopt, {0, 0.5F, 0.5F, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Minimap m;
    m.window.zoom_index = c.zoom;
    m.window.map_size = c.map;
    m.window.player_position = c.player;
    const auto out = m.frame();
    const auto view = view_of(out.draw_calls);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(view[i], c.view[i], 1e-6) << i;
    const auto arrow = arrow_centre(out.draw_calls);
    if (c.arrow) {
      ASSERT_TRUE(arrow.has_value());
      EXPECT_NEAR(arrow->first, c.arrow->first, 1e-3);
      EXPECT_NEAR(arrow->second, c.arrow->second, 1e-3);
    } else if (c.player) {
      // At the picture's far corner the arrow may fall just outside.
    } else {
      EXPECT_FALSE(arrow.has_value());
    }
  }
}

TEST(MinimapWindow, ArrowTurnsWithThePlayersFacing) {
  struct Case {
    std::uint8_t direction;
    std::pair<float, float> first_corner;  // from the centre
  };
  // The corner (-6, -6) turned by ((4 - d) mod 8) quarter pi plus pi.
  for (const auto& c :
       std::vector<Case>{{4, {6, 6}}, {0, {-6, -6}}, {6, {6, -6}}, {2, {-6, 6}}, {12, {6, 6}}}) {
    Minimap m;
    m.window.map_size = {100, 100};
    m.window.player_position = std::array{50.0F, 50.0F};
    m.window.player_direction = c.direction;
    const auto out = m.frame();
    const auto* arrow = image_call(out.draw_calls, kArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->vertices[0].position[0], kX0 + 64 + c.first_corner.first, 1e-4)
        << int(c.direction);
    EXPECT_NEAR(arrow->vertices[0].position[1], 66 + c.first_corner.second, 1e-4)
        << int(c.direction);
    EXPECT_EQ(arrow->indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  }
}

TEST(MinimapWindow, MarkersOnTheViewEdgeAreDrawnAndThoseBeyondAreNot) {
  Minimap m;
  m.window.map_size = {100, 100};
  m.window.markers = {dot_at(0, 50),   dot_at(-1, 50),  dot_at(100, 50),
                      dot_at(101, 50), dot_at(50, 100), dot_at(50, 101)};
  const auto dots = dot_centres(m.frame().draw_calls);
  EXPECT_EQ(dots,
            (std::vector<std::pair<float, float>>{{kX0, 66}, {kX0 + 128, 66}, {kX0 + 64, 2}}));
}

TEST(MinimapWindow, MarkerKindsAndColours) {
  Minimap m;
  m.window.map_size = {100, 100};
  m.window.markers = {{std::nullopt, 0, 1, {}, {50, 50}},
                      {std::nullopt, 0, 0, {}, {50, 50}},
                      {std::nullopt, 1, 0, {}, {50, 50}},
                      {std::nullopt, 2, 0, {0.2F, 0.4F, 0.6F}, {50, 50}},
                      {std::nullopt, 7, 0, {}, {50, 50}}};
  m.s.time = 0.25F;
  const auto calls = m.frame().draw_calls;
  // The map picture first, then the shapes in marker order.
  ASSERT_GE(calls.size(), 11U);
  const auto colour = [&](std::size_t i) {
    return kelvanor::test_support::color_of(calls.at(i).vertices.at(0));
  };
  const std::vector<std::pair<Color, Rect>> want = {
      {{1, 1, 1, 1}, {kX0 + 61, 63, 6, 6}},
      {{1.0F, 0.85F, 0.2F, 1}, {kX0 + 62, 64, 4, 4}},
      {{1, 1, 1, 1}, {kX0 + 61, 63, 6, 6}},
      {{0.3F, 0.9F, 1.0F, 1}, {kX0 + 62, 64, 4, 4}},
      {{1, 1, 1, 1}, {kX0 + 59, 61, 10, 10}},
      {{0.961F, 0.686F, 0.784F, 1}, {kX0 + 60, 62, 8, 8}},
      {{0.2F, 0.4F, 0.6F, 1}, {kX0 + 63, 62, 2, 8}},
      {{0.2F, 0.4F, 0.6F, 1}, {kX0 + 60, 65, 8, 2}},
      {{1, 1, 1, 1}, {kX0 + 61, 63, 6, 6}},
      {{0.3F, 0.9F, 1.0F, 1}, {kX0 + 62, 64, 4, 4}},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    kelvanor::test_support::expect_color(colour(i + 1), want[i].first);
    EXPECT_EQ(bounds(calls[i + 1]), want[i].second);
  }
  EXPECT_EQ(calls[5].vertices.size(), 3U) << "the guild member's triangle";
}

TEST(MinimapWindow, CrossBlinksEveryHalfSecond) {
  struct Case {
    float t;
    bool shown;
  };
  for (const auto& c : std::vector<Case>{{0.0F, true},
                                         {0.49F, true},
                                         {0.5F, false},
                                         {0.99F, false},
                                         {1.0F, true},
                                         {1.5F, false},
                                         {1.99F, false},
                                         {2.0F, true}}) {
    Minimap m;
    m.window.map_texture.reset();
    m.window.markers = {{std::nullopt, 2, 0, {1, 0, 0}, {0.5F, 0.5F}}};
    m.s.time = c.t;
    const auto calls = m.frame().draw_calls;
    const bool red = std::any_of(calls.begin(), calls.end(), [](const UiDrawCall& call) {
      return call.vertices.size() == 4 && call.vertices[0].color[0] == 1.0F &&
             call.vertices[0].color[1] == 0.0F;
    });
    EXPECT_EQ(red, c.shown) << c.t;
  }
}

TEST(MinimapWindow, TooltipNamesTheLastPartyMemberNearThePointer) {
  Minimap m;
  m.window.map_size = {128, 128};
  // One cell is one pixel: cell (x, y) stands at (670 + x, 130 - y).
  m.window.markers = {dot_at(60, 60, "Bea"),
                      dot_at(62, 61, "Cid"),
                      dot_at(70, 60, "Dan"),
                      dot_at(61, 60),
                      {"Boss", 2, 0, {1, 0, 0}, {61, 60}}};
  (void)m.frame();
  m.s.pointer(kX0 + 61, 70);
  const auto out = m.frame();
  EXPECT_EQ(kelvanor::test_support::text_runs(out.overlay_calls), std::vector<std::string>{"Cid"});
  m.s.pointer(kX0 + 66, 70);
  EXPECT_EQ(kelvanor::test_support::text_runs(m.frame().overlay_calls), std::vector<std::string>{})
      << "4 pixels from each";
}

TEST(MinimapWindow, ZoomButtonsStepWithinTheTable) {
  struct Case {
    std::size_t from;
    float y;  // the "+" button's row, or the "-" button's
    std::size_t to;
  };
  for (const auto& c : std::vector<Case>{{0, 8, 1}, {4, 8, 4}, {3, 8, 4}, {1, 20, 0}, {0, 20, 0}}) {
    Minimap m;
    m.window.zoom_index = c.from;
    (void)m.frame();
    m.s.pointer(kX0 + 122, c.y);
    m.s.press();
    (void)m.frame();
    EXPECT_EQ(m.window.zoom_index, c.to) << c.from << " at " << c.y;
  }
  Minimap m;
  const auto calls = m.frame().draw_calls;
  EXPECT_EQ(kelvanor::test_support::captioned_button(calls, "+"), (Rect{kX0 + 116, 2, 12, 12}));
  EXPECT_EQ(kelvanor::test_support::captioned_button(calls, "-"), (Rect{kX0 + 116, 14, 12, 12}));
}

TEST(MinimapWindow, HalfTransparentAndHiddenModes) {
  Minimap m;
  m.window.mode = 1;
  m.window.map_size = {100, 100};
  m.window.player_position = std::array{50.0F, 50.0F};
  m.window.markers = {dot_at(20, 20)};
  const auto half = m.frame();
  EXPECT_EQ(image_call(half.draw_calls, kMapImage)->vertices[0].color[3], 0.5F);
  EXPECT_EQ(image_call(half.draw_calls, kArrow)->vertices[0].color[3], 0.5F);
  EXPECT_EQ(half.draw_calls[1].vertices[0].color[3], 0.5F) << "the marker";
  const auto button = kelvanor::test_support::captioned_button(half.draw_calls, "+");
  ASSERT_TRUE(button.has_value());
  for (const auto& call : half.draw_calls) {
    if (bounds(call) == *button) {
      EXPECT_EQ(call.vertices[0].color[3], 1.0F);
    }
  }
  const auto stacked = m.s.stacking();
  EXPECT_NE(std::find(stacked.begin(), stacked.end(), MinimapWindow::kId), stacked.end());

  Minimap hidden;
  hidden.window.mode = 2;
  hidden.s.pointer(kX0 + 122, 8);
  hidden.s.press();
  const auto none = hidden.frame();
  EXPECT_TRUE(none.draw_calls.empty());
  EXPECT_FALSE(none.pointer_used);
  EXPECT_EQ(hidden.window.zoom_index, 0U);
  // Hidden, it keeps its place in the stacking order, under the windows of
  // its layer built after it (the hotkey bar).
  EXPECT_EQ(hidden.s.stacking(), (std::vector<kelvanor::ui_core::WidgetId>{MinimapWindow::kId}));
}

TEST(MinimapWindow, UntexturedSquareAndMapChange) {
  Minimap m;
  m.window.set_map_texture(std::nullopt);
  const auto calls = m.frame().draw_calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(bounds(calls[0]), (Rect{kX0, 2, 128, 128}));
  kelvanor::test_support::expect_color(kelvanor::test_support::color_of(calls[0].vertices[0]),
                                       {0.05F, 0.05F, 0.08F, 1.0F});
  m.window.zoom_index = 3;
  m.window.markers = {dot_at(1, 1)};
  m.window.on_map_changed();
  EXPECT_EQ(m.window.zoom_index, 0U);
  EXPECT_TRUE(m.window.markers.empty());
}

}  // namespace
}  // namespace minimap_window_test
