#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/login_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace login_window_test {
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
using kelvanor::ui_component::account::draw_background;
using kelvanor::ui_component::account::LoginWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
namespace event = kelvanor::ui_core::event;

// The login screen as the client core drives it: a 1024 × 768 surface, the
// keyboard forced to the window's focus index every frame.
struct Login {
  Screen s;
  LoginWindow window;
  std::vector<GameEvent> events;
  bool keyboard_claimed = false;

  Login() { s.ctx.handle_event(event::Resized{1024, 768}); }

  std::vector<UiDrawCall> frame() {
    auto out = s.frame(
        [&](UiFrame& f) {
          f.keyboard_claimed = keyboard_claimed;
          events = window.build(f);
        },
        true, window.focus_index);
    return out.draw_calls;
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
  }
};

// The window sits centred: (1024 − 360) / 2, (768 − 190) / 2.
constexpr float kX = 332;
constexpr float kY = 289;

TEST(LoginWindow, LayoutAtTheCentreOfTheSurface) {
  Login l;
  const auto calls = l.frame();
  ASSERT_GE(calls.size(), 8U);
  const kelvanor::ui_core::Color gold = {0.78F, 0.58F, 0.22F, 1.0F};
  const Rect quads[] = {{kX, kY, 360, 190},
                        {kX, kY, 360, 2},
                        {kX, kY + 188, 360, 2},
                        {kX, kY, 2, 190},
                        {kX + 358, kY, 2, 190}};
  for (std::size_t i = 0; i < std::size(quads); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(is_white(calls[i]));
    EXPECT_EQ(bounds(calls[i]), quads[i]);
    expect_color(top_color(calls[i]),
                 i == 0 ? kelvanor::ui_core::Color{0.055F, 0.075F, 0.12F, 0.96F} : gold);
  }
  // Title and labels: the fake glyph stands 1 right of the pen and 9 above
  // the baseline; spaces have no quad, the dash the fake font lacks reads
  // "?" and an accented letter its low byte.
  struct Label {
    std::size_t call;
    std::string text;
    float x, baseline;
  };
  const Label labels[] = {{5, "Merovance?Entrar", kX + 18, kY + 27},
                          {6, "Usu\xE1rio", kX + 22, kY + 69},
                          {7, "Senha", kX + 22, kY + 105}};
  for (const auto& label : labels) {
    SCOPED_TRACE(label.text);
    ASSERT_TRUE(is_text(calls[label.call]));
    EXPECT_EQ(glyph_text(calls[label.call]), label.text);
    EXPECT_EQ(bounds(calls[label.call]).x, label.x + 1);
    EXPECT_EQ(bounds(calls[label.call]).y, label.baseline - 9);
    expect_color(top_color(calls[label.call]), {0.96F, 0.91F, 0.78F, 1.0F});
  }
  EXPECT_EQ(captioned_button(calls, "Entrar"), (Rect{kX + 244, kY + 147, 92, 25}));
  EXPECT_EQ(captioned_button(calls, "Sair"), (Rect{kX + 144, kY + 147, 92, 25}));
  EXPECT_EQ(captioned_button(calls, "Lembrar:n\xE3o"), (Rect{kX + 22, kY + 123, 116, 22}));
  EXPECT_TRUE(l.events.empty());
}

TEST(LoginWindow, TabFlipsTheFieldAndPutsTheCaretAtTheEnd) {
  Login l;
  l.window.username.text = "ana";
  l.window.password.text = "segredo";
  l.s.key(event::NamedKey::Tab);
  l.frame();
  EXPECT_EQ(l.window.focus_index, 1);
  EXPECT_EQ(l.window.password.cursor, 7U);
  EXPECT_EQ(l.window.username.cursor, 0U);
  // Typed keys of the next frame go to the password.
  l.s.type("x");
  l.frame();
  EXPECT_EQ(l.window.password.text, "segredox");

  l.s.key(event::NamedKey::Tab);
  l.frame();
  EXPECT_EQ(l.window.focus_index, 0);
  EXPECT_EQ(l.window.username.cursor, 3U);
}

TEST(LoginWindow, ClickIntoAFieldMovesTheFocusIndex) {
  Login l;
  l.click(kX + 150, kY + 95);
  l.frame();
  EXPECT_EQ(l.window.focus_index, 1);
  l.s.release();
  l.s.type("z");
  l.frame();
  EXPECT_EQ(l.window.password.text, "z");
  EXPECT_EQ(l.window.username.text, "");
}

TEST(LoginWindow, LoginNeedsBothFieldsAndAFreeKeyboard) {
  struct Case {
    const char* name;
    std::string user, password;
    bool enter, click_enter, claimed;
    bool login;
  };
  const Case cases[] = {
      {"Enter", "ana", "pw", true, false, false, true},
      {"button", "ana", "pw", false, true, false, true},
      {"Enter and the button in one frame: one login", "ana", "pw", true, true, false, true},
      {"Enter while a dialog owns the keyboard", "ana", "pw", true, false, true, false},
      {"the button while a dialog owns the keyboard", "ana", "pw", false, true, true, true},
      {"no password", "ana", "", true, true, false, false},
      {"no user name", "", "pw", true, true, false, false},
      {"blanks are a name, sent as typed", " a ", " ", true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Login l;
    l.window.username.text = c.user;
    l.window.password.text = c.password;
    l.keyboard_claimed = c.claimed;
    if (c.enter) l.s.key(event::NamedKey::Enter);
    if (c.click_enter) l.click(kX + 290, kY + 160);
    l.frame();
    if (!c.login) {
      EXPECT_TRUE(l.events.empty());
      continue;
    }
    ASSERT_EQ(l.events.size(), 1U);
    const auto* login = l.events[0].get<events::SubmitLogin>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->user_name, c.user);
    EXPECT_EQ(login->password, c.password);
  }
}

TEST(LoginWindow, SairQuitsAndEscapeDoesNothing) {
  Login l;
  l.s.key(event::NamedKey::Escape);
  l.frame();
  EXPECT_TRUE(l.events.empty());

  l.click(kX + 190, kY + 160);
  l.frame();
  ASSERT_EQ(l.events.size(), 1U);
  const auto* exit = l.events[0].get<events::Disconnected>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->reason, "User exit");
}

TEST(LoginWindow, RememberToggleFlipsAtOnceAndShowsNextFrame) {
  Login l;
  l.window.username.text = "ana";
  l.window.password.text = "pw";
  l.click(kX + 50, kY + 130);
  auto calls = l.frame();
  EXPECT_TRUE(l.window.remember);
  // The player's own choice: the login that follows stores it.
  EXPECT_TRUE(l.window.remember_shown);
  EXPECT_TRUE(captioned_button(calls, "Lembrar:n\xE3o").has_value());
  EXPECT_TRUE(l.events.empty());
  l.s.release();

  l.s.key(event::NamedKey::Enter);
  calls = l.frame();
  EXPECT_TRUE(captioned_button(calls, "Lembrar:sim").has_value());
  ASSERT_EQ(l.events.size(), 1U);
  EXPECT_EQ(l.events[0].kind(), GameEventKind::SubmitLogin);
  EXPECT_TRUE(l.window.remember);
}

// The kept settings as the first frame shows them: the keyboard waits in
// the password field only when a kept name is filled in, so that a player
// who types the name first sends it as the name.
TEST(LoginWindow, KeptSettingsFillTheNameAndPlaceTheKeyboard) {
  struct Case {
    const char* name;
    bool keep;
    std::string saved;
    std::string shown_name;
    std::string typed_into_name;
    std::string typed_into_password;
  };
  const Case cases[] = {
      {"kept on with a name", true, "ana", "ana", "ana", "x"},
      {"kept on without a name", true, "", "", "x", ""},
      {"kept off: the name is not shown", false, "ana", "", "x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Login l;
    l.window.show_kept_login(c.keep, c.saved);
    EXPECT_EQ(l.window.remember, c.keep);
    EXPECT_TRUE(l.window.remember_shown);
    EXPECT_EQ(l.window.username.text, c.shown_name);
    EXPECT_EQ(l.window.username.cursor, 0U);
    l.s.type("x");
    const auto calls = l.frame();
    EXPECT_TRUE(captioned_button(calls, c.keep ? "Lembrar:sim" : "Lembrar:n\xE3o").has_value());
    EXPECT_EQ(l.window.username.text, c.typed_into_name);
    EXPECT_EQ(l.window.password.text, c.typed_into_password);
  }
}

TEST(LoginWindow, FieldsTakeUpTo23BytesBeforeACharacter) {
  struct Case {
    std::size_t before;
    std::string typed;
    std::size_t after;
  };
  // "€" is 3 bytes: a 22-byte name still takes it.
  const Case cases[] = {{22, "\xE2\x82\xAC", 25}, {23, "a", 23}, {22, "a", 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Login l;
    l.window.username.text = std::string(c.before, 'n');
    l.window.username.cursor = c.before;
    l.s.type(c.typed);
    l.frame();
    EXPECT_EQ(l.window.username.text.size(), c.after);
  }
}

TEST(LoginWindow, PasswordShowsOneStarPerCharacter) {
  Login l;
  l.window.password.text = "\xC3\xA7\xC3\xA3o";  // "ção"
  const auto calls = l.frame();
  const Rect field{kX + 112, kY + 89, 224, 22};
  std::vector<std::string> shown;
  for (const auto& call : calls) {
    if (is_text(call) && field.contains({bounds(call).x, bounds(call).y})) {
      shown.push_back(glyph_text(call));
    }
  }
  EXPECT_EQ(shown, std::vector<std::string>{"***"});
}

TEST(AccountBackground, OneWhiteQuadOverTheSurfaceOrNothing) {
  Screen s;
  s.ctx.handle_event(event::Resized{1024, 768});
  const std::string path = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80/kvl_title.bmp";
  auto out = s.frame([&](UiFrame& f) { draw_background(f, path); });
  ASSERT_EQ(out.draw_calls.size(), 1U);
  const UiDrawCall& quad = out.draw_calls[0];
  EXPECT_EQ(image_of(quad), path);
  ASSERT_EQ(quad.vertices.size(), 4U);
  const float corners[4][4] = {{0, 0, 0, 0}, {1024, 0, 1, 0}, {0, 768, 0, 1}, {1024, 768, 1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.vertices[i].position[0], corners[i][0]);
    EXPECT_EQ(quad.vertices[i].position[1], corners[i][1]);
    EXPECT_EQ(quad.vertices[i].tex_coord[0], corners[i][2]);
    EXPECT_EQ(quad.vertices[i].tex_coord[1], corners[i][3]);
    expect_color(kelvanor::test_support::color_of(quad.vertices[i]), {1, 1, 1, 1});
  }
  EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));

  out = s.frame([&](UiFrame& f) { draw_background(f, std::nullopt); });
  EXPECT_TRUE(out.draw_calls.empty());
}

}  // namespace
}  // namespace login_window_test
