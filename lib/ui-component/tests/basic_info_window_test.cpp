#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::ui_component::basic_info_window_test {
namespace {

using game::BasicInfoWindow;
using ::kelvanor::game::event::GameEventKind;
using test_support::find_text;
using test_support::GameRecords;
using test_support::image_of;
using test_support::Screen;
using test_support::Shape;
using ui_core::Color;
using ui_core::Rect;
using ui_core::UiDrawCall;

const std::string kBasic = "data/texture/유저인터페이스/basic_interface/";
constexpr Color kBlack = {0, 0, 0, 1};
constexpr Color kRed = {1, 0, 0, 1};
constexpr Color kHpLow = {0.8F, 0.2F, 0.2F, 1.0F};
constexpr Color kHpFill = {0.2F, 0.4F, 0.8F, 1.0F};
constexpr Color kHpTrail = {0.4F, 0.4F, 0.6F, 0.7F};

// The window at its default place, (0, 0), over a character with full HP
// and SP.
struct Basic {
  Screen s;
  GameRecords records;
  BasicInfoWindow window;

  Basic() {
    auto& c = records.character;
    c.name = "Bruno";
    c.hp = c.max_hp = 100;
    c.sp = c.max_sp = 50;
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
};

bool same_color(const Color& a, const Color& b) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(a[i] - b[i]) > 1e-6F) return false;
  }
  return true;
}

// The flat shapes of a colour, in drawing order.
std::vector<Rect> shapes_of(const std::vector<UiDrawCall>& calls, const Color& color) {
  std::vector<Rect> out;
  for (const Shape& shape : test_support::shapes(calls)) {
    if (same_color(shape.top, color)) out.push_back(shape.bounds);
  }
  return out;
}

// The rectangles drawn with an image, in drawing order.
std::vector<std::pair<std::string, Rect>> images(const std::vector<UiDrawCall>& calls) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const auto& call : calls) {
    if (const auto path = image_of(call); !path.empty())
      out.emplace_back(path, test_support::bounds(call));
  }
  return out;
}

TEST(BasicInfoWindow, HiddenDrawsAndTakesNothing) {
  Basic b;
  (void)b.frame();
  b.window.hidden = true;
  b.click(100, 60);
  const auto f = b.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_TRUE(f.output.overlay_calls.empty());
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(f.output.pointer_used);
  EXPECT_FALSE(b.s.window_rect(BasicInfoWindow::kId));
}

TEST(BasicInfoWindow, AnEmptyNameShowsUnknownInBothForms) {
  Basic b;
  b.records.character.name.clear();
  const auto full = b.frame();
  ASSERT_TRUE(find_text(full.calls(), "Unknown"));
  EXPECT_EQ(find_text(full.calls(), "Unknown")->x, 10.0F);
  b.window.compact = true;
  const auto compact = b.frame();
  ASSERT_TRUE(find_text(compact.calls(), "Unknown"));
  EXPECT_EQ(find_text(compact.calls(), "Unknown")->x, 18.0F);
}

TEST(BasicInfoWindow, HpGaugeTurnsRedBelowAQuarterInBothLooks) {
  struct Case {
    std::uint32_t hp;
    bool red;
  };
  for (const Case c : {Case{24, true}, Case{25, false}, Case{150, false}}) {
    SCOPED_TRACE(c.hp);
    Basic drawn;
    drawn.records.character.hp = c.hp;
    const auto d = drawn.frame();
    const auto fill = shapes_of(d.calls(), c.red ? kHpLow : kHpFill);
    ASSERT_EQ(fill.size(), 1U);
    const float width = 85.0F * std::min(1.0F, static_cast<float>(c.hp) / 100.0F);
    EXPECT_EQ((Rect{fill[0].x, fill[0].y, 0, fill[0].height}), (Rect{110, 22, 0, 8}));
    EXPECT_NEAR(fill[0].width, width, 1e-4);
    EXPECT_TRUE(shapes_of(d.calls(), c.red ? kHpFill : kHpLow).empty());

    Basic textured;
    textured.window.has_textures = true;
    textured.records.character.hp = c.hp;
    const auto t = images(textured.frame().calls());
    const std::string set = c.red ? "gzered_" : "gzeblue_";
    const auto left = std::find_if(t.begin(), t.end(), [&](const auto& image) {
      return image.second.x == 110 && image.second.y == 22;
    });
    ASSERT_NE(left, t.end());
    EXPECT_EQ(left->first, kBasic + set + "left.bmp");
  }
  // Above the maximum the hover text tells more than 100 %.
  Basic over;
  over.records.character.hp = 150;
  over.s.pointer(150, 30);
  EXPECT_EQ(over.frame().overlay_texts, std::vector<std::string>{"150.0%"});
}

TEST(BasicInfoWindow, TexturedGaugeCapsFollowTheFillAndAnEmptyOneDrawsNothing) {
  Basic b;
  b.window.has_textures = true;
  auto& c = b.records.character;
  c.hp = 50;  // half: a middle of floor(0.5 x 77) = 38
  c.sp = 0;
  const auto drawn = images(b.frame().calls());
  const std::vector<std::pair<std::string, Rect>> hp = {
      {kBasic + "gzeblue_left.bmp", {110, 22, 4, 8}},
      {kBasic + "gzeblue_mid.bmp", {114, 22, 38, 8}},
      {kBasic + "gzeblue_right.bmp", {152, 22, 4, 8}},
  };
  std::vector<std::pair<std::string, Rect>> gauges;
  for (const auto& image : drawn) {
    if (image.first.find("gze") != std::string::npos) gauges.push_back(image);
  }
  EXPECT_EQ(gauges, hp) << "the empty SP gauge draws no part at all";

  // The drawn look keeps the dark track and the trail.
  Basic fallback;
  fallback.records.character.hp = 0;
  const auto calls = fallback.frame().calls();
  EXPECT_EQ(shapes_of(calls, {0.15F, 0.15F, 0.15F, 0.9F}).at(0), (Rect{110, 22, 85, 8}));
  EXPECT_EQ(shapes_of(calls, kHpTrail), std::vector<Rect>{(Rect{110, 22, 85, 8})});
  EXPECT_TRUE(shapes_of(calls, kHpLow).empty());
}

TEST(BasicInfoWindow, WeightTurnsRedFromHalfTheLimit) {
  struct Case {
    std::uint32_t weight;
    std::uint32_t limit;
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {500, 1000, "Weight : 50 / 100", kRed},
      {499, 1000, "Weight : 49 / 100", kBlack},
      {500, 0, "Weight : 50 / 0", kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Basic b;
    b.records.character.inventory.weight = c.weight;
    b.records.character.inventory.max_weight = c.limit;
    const auto run = find_text(b.frame().calls(), c.text);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->x, 5.0F);
    EXPECT_EQ(run->y, 115.0F);
    test_support::expect_color(run->color, c.color);
  }
}

TEST(BasicInfoWindow, ZenyIsGroupedByThousandsAfterTheWeight) {
  struct Case {
    std::int32_t zeny;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},          {999, "999"},
      {1000, "1,000"},   {1234567, "1,234,567"},
      {-1234, "-1,234"}, {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::basic_info_window::format_zeny(c.zeny), c.text);
    Basic b;
    b.records.character.inventory.zeny = static_cast<std::uint32_t>(c.zeny);
    const auto run = find_text(b.frame().calls(), std::string("Zeny : ") + c.text);
    ASSERT_TRUE(run);
    // "Weight : 0 / 0" is 14 characters of 8 pixels.
    EXPECT_EQ(run->x, 5.0F + 14 * 8 + 8);
  }
}

TEST(BasicInfoWindow, ExperienceHoverTruncatesWhileTheCompactLineRounds) {
  for (const std::uint32_t exp : {1234U, 1239U}) {
    SCOPED_TRACE(exp);
    Basic b;
    auto& c = b.records.character;
    c.base_exp = exp;
    c.next_base_exp = 10000;
    c.job_exp = exp;
    c.next_job_exp = 10000;
    b.s.pointer(100, 80);
    EXPECT_EQ(b.frame().overlay_texts, std::vector<std::string>{"12.3%"});
    b.s.pointer(100, 90);
    EXPECT_EQ(b.frame().overlay_texts, std::vector<std::string>{"12.3%"});
  }
  Basic b;
  b.records.character.base_level = 12;
  b.records.character.job_level = 7;
  b.records.character.base_exp = 1239;
  b.records.character.next_base_exp = 10000;
  b.window.compact = true;
  const auto f = b.frame();
  const std::string text = "Lv.12 / Novice / Lv.7 / Exp. 12.4%";
  const auto line = find_text(f.calls(), text);
  ASSERT_TRUE(line) << ::testing::PrintToString(f.texts);
  EXPECT_EQ(line->x + static_cast<float>(text.size()) * 8, 262.0F) << "right-aligned at x + 262";
  EXPECT_TRUE(find_text(f.calls(), "HP. 100 / 100 | SP. 50 / 50"));
}

TEST(BasicInfoWindow, TheTitleBoxesSwitchTheFormFromTheNextFrame) {
  Basic b;
  (void)b.frame();
  b.click(272, 8);  // the compact box
  auto f = b.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(b.window.compact);
  EXPECT_EQ(b.s.window_rect(BasicInfoWindow::kId)->height, 120.0F) << "still full this frame";
  f = b.frame();
  EXPECT_EQ(b.s.window_rect(BasicInfoWindow::kId)->height, 33.0F);
  EXPECT_FALSE(f.shows("HP"));
  b.click(272, 8);  // the expand box, at the same place
  f = b.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(b.window.compact);
  // The corner box does nothing.
  b.click(8, 8);
  f = b.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(b.window.compact);
}

TEST(BasicInfoWindow, EachMenuButtonGivesItsOneIntent) {
  // Left column at x 208, right at 242, rows 24 apart from y 18.
  const std::array<GameEventKind, 8> kinds = {
      GameEventKind::ToggleSystemMenu, GameEventKind::ToggleStatus,
      GameEventKind::ToggleEquipment,  GameEventKind::ToggleInventory,
      GameEventKind::CycleMinimap,     GameEventKind::ToggleSkillTree,
      GameEventKind::ToggleParty,      GameEventKind::ToggleChatRoomCreate,
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    Basic b;
    (void)b.frame();
    b.click(i % 2 == 0 ? 223 : 257, 28 + 24 * static_cast<float>(i / 2));
    const auto f = b.frame();
    EXPECT_EQ(test_support::event_kinds(f.events), std::vector<GameEventKind>{kinds[i]});
  }
  // "Hab." hovered shows its tooltip at the pointer.
  Basic b;
  b.s.pointer(257, 78);
  EXPECT_EQ(b.frame().overlay_texts, std::vector<std::string>{"Habilidades(Alt+S)"});
}

TEST(BasicInfoWindow, HpTrailShrinksOverAboutASecondAndNeverLeadsARise) {
  Basic b;
  (void)b.frame();
  b.records.character.hp = 50;
  b.s.time += 1.0F / 60.0F;
  auto trail = shapes_of(b.frame().calls(), kHpTrail);
  ASSERT_EQ(trail.size(), 1U);
  EXPECT_GT(trail[0].width, 80.0F) << "the band reaches from 0.5 nearly to 1.0";
  for (int i = 0; i < 59; ++i) {
    b.s.time += 1.0F / 60.0F;
    (void)b.frame();
  }
  EXPECT_GT(b.window.hp_trail, 0.5F);
  EXPECT_LT(b.window.hp_trail, 0.53F) << "after a second only a sliver remains";
  for (int i = 0; i < 120; ++i) {
    b.s.time += 1.0F / 60.0F;
    (void)b.frame();
  }
  EXPECT_EQ(b.window.hp_trail, 0.5F);

  b.records.character.hp = 80;
  b.s.time += 1.0F / 60.0F;
  const auto calls = b.frame().calls();
  trail = shapes_of(calls, kHpTrail);
  ASSERT_EQ(trail.size(), 1U);
  EXPECT_EQ(trail[0], shapes_of(calls, kHpFill).at(0)) << "the fill covers the trail";
}

TEST(BasicInfoWindow, TextureListAndSizesInOrder) {
  const std::vector<std::string> names = {
      "basewin_bg",    "basewin_mini",   "gzered_left",    "gzered_mid",    "gzered_right",
      "gzeblue_left",  "gzeblue_mid",    "gzeblue_right",  "sys_base_off",  "sys_base_on",
      "sys_mini_off",  "sys_mini_on",    "btn_option_off", "btn_option_on", "btn_status_off",
      "btn_status_on", "btn_equip_off",  "btn_equip_on",   "btn_items_off", "btn_items_on",
      "btn_map_off",   "btn_map_on",     "btn_skill_off",  "btn_skill_on",  "btn_friend_off",
      "btn_friend_on", "btn_dialog_off", "btn_dialog_on",
  };
  const auto paths = BasicInfoWindow::grf_texture_paths();
  ASSERT_EQ(paths.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(paths[i], kBasic + names[i] + ".bmp");
  }
  BasicInfoWindow w;
  w.set_texture_sizes(test_support::size_lookup({
      {kBasic + "basewin_bg.bmp", {280, 120}},
      {kBasic + "gzeblue_left.bmp", {3, 9}},
      {kBasic + "sys_mini_off.bmp", {12, 12}},
  }));
  EXPECT_EQ(w.bg_size, (ui_core::Vec2{280, 120}));
  EXPECT_EQ(w.compact_bg_size, (ui_core::Vec2{0, 0})) << "not found: kept";
  EXPECT_EQ(w.gauge_cap_size, (ui_core::Vec2{3, 9}));
  EXPECT_EQ(w.menu_button_size, (ui_core::Vec2{30, 20}));
  EXPECT_EQ(w.sys_button_size, (ui_core::Vec2{12, 12}));
}

}  // namespace
}  // namespace kelvanor::ui_component::basic_info_window_test
