#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/account/char_create_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace char_create_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::bounds;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::account::BaseStat;
using kelvanor::ui_component::account::CharCreateWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::Vec2;
namespace event = kelvanor::ui_core::event;
using Stats = std::array<std::uint8_t, 6>;

// The window on a 1024 × 768 surface: the stats layout at (224, 213), the
// compact one at (437, 241).
struct Create {
  Screen s;
  CharCreateWindow window;
  std::vector<GameEvent> events;
  // A message dialog over the window owns the keyboard.
  bool keyboard_claimed = false;

  explicit Create(bool with_stats) {
    s.ctx.handle_event(event::Resized{1024, 768});
    window.with_stats = with_stats;
    window.slot = 4;
  }
  Vec2 origin() const { return window.with_stats ? Vec2{224, 213} : Vec2{437, 241}; }
  std::vector<UiDrawCall> frame() {
    auto out = s.frame([&](UiFrame& f) {
      f.keyboard_claimed = keyboard_claimed;
      events = window.build(f);
    });
    return std::move(out.draw_calls);
  }
  // Clicks a point given relative to the window.
  void click(float dx, float dy) {
    s.pointer(origin().x + dx, origin().y + dy);
    s.press();
    s.release();
    frame();
  }
};

// Button centres relative to the window.
constexpr std::array<Vec2, 6> kStatButton = {Vec2{288, 68},  Vec2{209, 121}, Vec2{366, 122},
                                             Vec2{288, 261}, Vec2{209, 208}, Vec2{366, 208}};

void press_stat(Create& c, BaseStat stat) {
  const Vec2 at = kStatButton[static_cast<std::size_t>(stat)];
  c.click(at.x, at.y);
}

TEST(CharCreateWindow, StatButtonsMoveOnePointWithinEachPair) {
  Create c(true);
  for (int i = 0; i < 4; ++i) press_stat(c, BaseStat::Str);
  EXPECT_EQ(c.window.stats, (Stats{9, 5, 5, 1, 5, 5}));
  press_stat(c, BaseStat::Str);  // STR at 9: nothing
  EXPECT_EQ(c.window.stats, (Stats{9, 5, 5, 1, 5, 5}));
  press_stat(c, BaseStat::Int);
  EXPECT_EQ(c.window.stats, (Stats{8, 5, 5, 2, 5, 5}));
  press_stat(c, BaseStat::Luk);
  press_stat(c, BaseStat::Dex);
  EXPECT_EQ(c.window.stats, (Stats{8, 4, 4, 2, 6, 6}));
  EXPECT_TRUE(c.events.empty());

  // Any sequence keeps every pair at 10 and every stat within 1 to 9.
  std::mt19937 random(57);
  CharCreateWindow w;
  for (int i = 0; i < 2000; ++i) {
    w.raise_stat(static_cast<BaseStat>(random() % 6));
    const auto& s = w.stats;
    ASSERT_EQ(s[0] + s[3], 10);
    ASSERT_EQ(s[1] + s[5], 10);
    ASSERT_EQ(s[2] + s[4], 10);
    ASSERT_EQ(std::accumulate(s.begin(), s.end(), 0), 30);
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](int v) { return v >= 1 && v <= 9; }));
  }
}

TEST(CharCreateWindow, HairWrapsInBothLayouts) {
  struct Case {
    const char* name;
    bool with_stats;
    Vec2 at;
    std::uint16_t style, color;  // before
    std::uint16_t want_style, want_color;
  };
  const Case cases[] = {
      {"stats: style < on 1", true, {53, 141}, 1, 0, 25, 0},
      {"stats: style > on 25", true, {133, 141}, 25, 0, 1, 0},
      {"stats: style > on 3", true, {133, 141}, 3, 0, 4, 0},
      {"stats: colour ^ on 8", true, {93, 111}, 1, 8, 1, 0},
      {"stats: colour ^ on 2", true, {93, 111}, 1, 2, 1, 3},
      {"compact: style < on 1", false, {21, 195}, 1, 0, 25, 0},
      {"compact: style > on 25", false, {131, 195}, 25, 0, 1, 0},
      {"compact: colour < on 0", false, {21, 235}, 1, 0, 1, 8},
      {"compact: colour > on 8", false, {131, 235}, 1, 8, 1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Create c(k.with_stats);
    c.window.hair_style = k.style;
    c.window.hair_color = k.color;
    c.click(k.at.x, k.at.y);
    EXPECT_EQ(c.window.hair_style, k.want_style);
    EXPECT_EQ(c.window.hair_color, k.want_color);
  }
}

TEST(CharCreateWindow, SubmitNeedsANameThatIsNotBlank) {
  struct Case {
    const char* name;
    std::string typed;
    bool sent;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"spaces", "   ", false},
      {"ideographic space", "\xE3\x80\x80", false},
      {"tab and no-break space", "\t\xC2\xA0", false},
      {"blanks around a name are kept", " Ana ", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CharCreateWindow w;
    w.name.text = k.typed;
    w.slot = 2;
    w.error = "old";
    std::vector<GameEvent> out;
    w.try_submit(false, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(w.error, "old");
    w.try_submit(true, out);
    if (!k.sent) {
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(w.error, "Informe o nome do personagem.");
      continue;
    }
    // A valid name leaves the error line as it was.
    EXPECT_EQ(w.error, "old");
    ASSERT_EQ(out.size(), 1U);
    const auto* p = out[0].get<events::CreateCharacter>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, k.typed);
    EXPECT_EQ(p->slot, 2);
  }
}

// The Enter or Escape that answers a message dialog over the window
// creates and leaves nothing.
TEST(CharCreateWindow, EnterAndEscapeBelongToAnOpenDialog) {
  Create c(false);
  c.window.name.text = "Ana";
  c.keyboard_claimed = true;
  c.s.key(event::NamedKey::Enter);
  c.s.key(event::NamedKey::Escape);
  c.frame();
  EXPECT_TRUE(c.events.empty());
  c.keyboard_claimed = false;
  c.s.key(event::NamedKey::Enter);
  c.frame();
  ASSERT_EQ(c.events.size(), 1U);
  EXPECT_NE(c.events[0].get_if<events::CreateCharacter>(), nullptr);
}

TEST(CharCreateWindow, EventsCarryEverythingInBothLayouts) {
  for (const bool with_stats : {true, false}) {
    SCOPED_TRACE(with_stats);
    Create c(with_stats);
    c.window.name.text = "Bia";
    c.window.hair_style = 7;
    c.window.hair_color = 3;
    if (with_stats) c.window.stats = {9, 2, 6, 1, 4, 8};
    // Enter and Escape in one frame: the creation, then leaving.
    c.s.key(event::NamedKey::Enter);
    c.s.key(event::NamedKey::Escape);
    c.frame();
    ASSERT_EQ(c.events.size(), 2U);
    const auto* p = c.events[0].get<events::CreateCharacter>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "Bia");
    EXPECT_EQ(p->hair_style, 7);
    EXPECT_EQ(p->hair_color, 3);
    EXPECT_EQ(p->slot, 4);
    const Stats sent = {p->str, p->agi, p->vit, p->int_, p->dex, p->luk};
    EXPECT_EQ(sent, (with_stats ? Stats{9, 2, 6, 1, 4, 8} : Stats{5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(c.events[1].kind(), GameEventKind::CancelCharCreate);
    EXPECT_FALSE(c.events[1].has_payload());
  }
}

TEST(CharCreateWindow, CriarAndVoltarButtons) {
  struct Case {
    bool with_stats;
    Rect criar, voltar;
  };
  const Case cases[] = {{true, {484, 318, 42, 20}, {530, 318, 42, 20}},
                        {false, {58, 262, 42, 20}, {104, 262, 42, 20}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.with_stats);
    Create c(k.with_stats);
    c.window.has_textures = true;
    const auto calls = c.frame();
    const Vec2 o = c.origin();
    // Drawn in the toolkit's look with their captions, whatever the textures.
    EXPECT_EQ(captioned_button(calls, "Criar"), (Rect{o.x + k.criar.x, o.y + k.criar.y, 42, 20}));
    EXPECT_EQ(captioned_button(calls, "Voltar"),
              (Rect{o.x + k.voltar.x, o.y + k.voltar.y, 42, 20}));

    c.click(k.criar.x + 5, k.criar.y + 5);  // no name yet
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(c.window.error, "Informe o nome do personagem.");
    c.click(k.voltar.x + 5, k.voltar.y + 5);
    ASSERT_EQ(c.events.size(), 1U);
    EXPECT_EQ(c.events[0].kind(), GameEventKind::CancelCharCreate);
  }
}

TEST(CharCreateWindow, StatChartIsAFanHalfwayToTheButtonsAtFive) {
  CharCreateWindow w;
  const UiDrawCall chart = w.stat_chart({100, 50});
  ASSERT_EQ(chart.vertices.size(), 7U);
  EXPECT_TRUE(is_white(chart));
  EXPECT_EQ(chart.indices,
            (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1}));
  const float cx = 100 + 1726.0F / 6;
  const float cy = 50 + 988.0F / 6;
  EXPECT_NEAR(chart.vertices[0].position[0], cx, 1e-3);
  EXPECT_NEAR(chart.vertices[0].position[1], cy, 1e-3);
  // Corners in the order STR, VIT, LUK, INT, DEX, AGI.
  const std::array<std::size_t, 6> order = {0, 2, 5, 3, 4, 1};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Vec2 end = kStatButton[order[i]];
    EXPECT_NEAR(chart.vertices[i + 1].position[0], (cx + 100 + end.x) / 2, 1e-3);
    EXPECT_NEAR(chart.vertices[i + 1].position[1], (cy + 50 + end.y) / 2, 1e-3);
    expect_color(kelvanor::test_support::color_of(chart.vertices[i + 1]), {0.5F, 0.5F, 0.5F, 0.7F});
  }
  w.stats = {9, 5, 5, 1, 5, 5};
  const UiDrawCall raised = w.stat_chart({0, 0});
  EXPECT_NEAR(raised.vertices[1].position[1], 988.0F / 6 + 0.9F * (68 - 988.0F / 6), 1e-3);
  EXPECT_NEAR(raised.vertices[4].position[1], 988.0F / 6 + 0.1F * (261 - 988.0F / 6), 1e-3);
}

TEST(CharCreateWindow, StatsLayoutLooks) {
  Create c(true);
  c.window.error = "Nome em uso";
  auto calls = c.frame();
  const Vec2 o = c.origin();
  EXPECT_EQ(bounds(calls[0]), (Rect{o.x, o.y, 576, 342}));
  expect_color(top_color(calls[0]), {0.08F, 0.08F, 0.12F, 0.95F});
  EXPECT_EQ(glyph_text(calls[1]), "Criarpersonagem");
  EXPECT_EQ(bounds(calls[1]).x, o.x + (576 - 16 * 8) / 2 + 1);
  const auto chart = std::find_if(calls.begin(), calls.end(),
                                  [](const UiDrawCall& d) { return d.vertices.size() == 7; });
  ASSERT_NE(chart, calls.end());
  EXPECT_EQ(captioned_button(calls, "+"), (Rect{o.x + 270, o.y + 50, 36, 36}));
  // Stat values at x + 480, then the error line under the name field.
  std::vector<std::pair<std::string, Rect>> values;
  for (const auto& call : calls) {
    if (is_text(call) && bounds(call).x == o.x + 481) {
      values.emplace_back(glyph_text(call), bounds(call));
    }
  }
  ASSERT_EQ(values.size(), 6U);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(values[k].first, "5");
    EXPECT_EQ(values[k].second.y,
              std::round(o.y + 40 + 16 * static_cast<float>(k) + 16 / 1.5F) - 9);
  }
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const UiDrawCall& d) {
    return is_text(d) && glyph_text(d) == "Nomeemuso" && bounds(d).x == o.x + 63 &&
           bounds(d).y == o.y + 258 + 16 - 9;
  }));

  c.window.has_textures = true;
  calls = c.frame();
  EXPECT_EQ(image_of(calls[0]), "data/texture/유저인터페이스/login_interface/win_make.bmp");
  EXPECT_EQ(bounds(calls[0]), (Rect{o.x, o.y, 576, 342}));
}

TEST(CharCreateWindow, CompactLayoutLooks) {
  Create c(false);
  c.window.has_textures = true;
  auto calls = c.frame();
  const Vec2 o = c.origin();
  const auto image = [&](const std::string& name) {
    return std::find_if(calls.begin(), calls.end(),
                        [&](const UiDrawCall& d) { return image_of(d).ends_with(name); });
  };
  ASSERT_NE(image("win_make2.bmp"), calls.end());
  EXPECT_EQ(bounds(*image("win_make2.bmp")), (Rect{o.x, o.y + 17, 150, 240}));
  ASSERT_NE(image("name-edit.bmp"), calls.end());
  EXPECT_EQ(bounds(*image("name-edit.bmp")), (Rect{o.x + 40, o.y + 141, 96, 18}));
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const UiDrawCall& d) {
    return is_text(d) && glyph_text(d) == "Novopersonagem";
  }));
  EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                           [](const UiDrawCall& d) { return d.vertices.size() == 7; }));
}

TEST(CharCreateWindow, PreviewFollowsTheDraggedWindow) {
  for (const bool with_stats : {true, false}) {
    SCOPED_TRACE(with_stats);
    Create c(with_stats);
    c.frame();
    EXPECT_EQ(c.window.position, c.origin());
    // Drag by the title band 30 right and 20 down.
    c.s.pointer(c.origin().x + 5, c.origin().y + 5);
    c.s.press();
    c.frame();
    c.s.pointer(c.origin().x + 35, c.origin().y + 25);
    c.frame();
    c.s.release();
    c.frame();
    EXPECT_EQ(c.window.position, (Vec2{c.origin().x + 30, c.origin().y + 20}));
  }
}

TEST(CharCreateWindow, TexturePathsAreKnownAndInOrder) {
  const std::string ui = "data/texture/유저인터페이스/";
  std::vector<std::string> want = {ui + "login_interface/win_make.bmp",
                                   ui + "login_interface/win_make2.bmp",
                                   ui + "login_interface/name-edit.bmp",
                                   ui + "scroll1left.bmp",
                                   ui + "scroll1right.bmp",
                                   ui + "scroll0up.bmp",
                                   ui + "basic_interface/titlebar_mid.bmp",
                                   ui + "basic_interface/btnbar_mid2.bmp"};
  for (const char* button : {"btn_make", "btn_cancel"}) {
    for (const char* state : {"", "_a", "_b"}) want.push_back(ui + button + state + ".bmp");
  }
  const auto paths = CharCreateWindow::grf_texture_paths();
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), want);
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : paths) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace char_create_window_test
