#include <kelvanor/client_core/sdl_input.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/login_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvanor::client_core::sdl_input_test {
namespace {

using ui_core::KeyCode;
namespace ev = ui_core::event;

TEST(SdlKeyCodes, ScancodesMapToTheirKeyPositions) {
  struct Case {
    SDL_Scancode scancode;
    std::optional<KeyCode> expected;
  };
  for (const auto& c : std::vector<Case>{{SDL_SCANCODE_A, KeyCode::KeyA},
                                         {SDL_SCANCODE_Z, KeyCode::KeyZ},
                                         {SDL_SCANCODE_1, KeyCode::Digit1},
                                         {SDL_SCANCODE_9, KeyCode::Digit9},
                                         {SDL_SCANCODE_0, KeyCode::Digit0},
                                         {SDL_SCANCODE_F1, KeyCode::F1},
                                         {SDL_SCANCODE_F12, KeyCode::F12},
                                         {SDL_SCANCODE_F13, KeyCode::F13},
                                         {SDL_SCANCODE_F24, KeyCode::F24},
                                         {SDL_SCANCODE_KP_1, KeyCode::Numpad1},
                                         {SDL_SCANCODE_KP_9, KeyCode::Numpad9},
                                         {SDL_SCANCODE_KP_0, KeyCode::Numpad0},
                                         {SDL_SCANCODE_RETURN, KeyCode::Enter},
                                         {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
                                         {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
                                         {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::IntlBackslash},
                                         {SDL_SCANCODE_RGUI, KeyCode::SuperRight},
                                         {SDL_SCANCODE_UNKNOWN, std::nullopt},
                                         {SDL_SCANCODE_MUTE, std::nullopt}}) {
    EXPECT_EQ(key_code_from_scancode(c.scancode), c.expected) << SDL_GetScancodeName(c.scancode);
  }
}

SDL_Event key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0,
                    Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

const ui_core::UiEvent& ui_event(const WindowEvent& event) {
  return std::get<window_event::Input>(event).event;
}

TEST(SdlEvents, KeysCarryPositionAndLogicalKeyButNoText) {
  const auto down = translate_sdl_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_Q, 'a', 0, 1));
  ASSERT_EQ(down.size(), 1U);
  const auto& key = std::get<ev::Key>(ui_event(down[0]));
  EXPECT_EQ(key.physical, KeyCode::KeyQ);
  EXPECT_EQ(std::get<ev::CharacterKey>(key.logical).text, "a");
  EXPECT_FALSE(key.text.has_value());
  EXPECT_TRUE(key.pressed);
  EXPECT_TRUE(key.repeat);

  const auto enter =
      translate_sdl_event(key_event(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER));
  ASSERT_EQ(enter.size(), 1U);
  const auto& released = std::get<ev::Key>(ui_event(enter[0]));
  EXPECT_EQ(std::get<ev::NamedKey>(released.logical), ev::NamedKey::Enter);
  EXPECT_FALSE(released.pressed);
}

TEST(SdlEvents, ModifierKeysAlsoReportTheNewModifierState) {
  struct Case {
    Uint32 type;
    SDL_Scancode scancode;
    Uint16 mod_before;
    ev::ModifiersChanged expected;
  };
  for (const auto& c : std::vector<Case>{
           {SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_NONE, {true, false, false}},
           {SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_LALT, {false, true, true}},
           {SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_LALT | KMOD_LCTRL, {true, false, false}},
           // The other Ctrl still holds.
           {SDL_KEYUP, SDL_SCANCODE_RCTRL, KMOD_LCTRL | KMOD_RCTRL, {true, false, false}}}) {
    const auto events = translate_sdl_event(key_event(c.type, c.scancode, 0, c.mod_before));
    ASSERT_EQ(events.size(), 2U);
    const auto& mods = std::get<ev::ModifiersChanged>(ui_event(events[1]));
    EXPECT_EQ(mods.ctrl, c.expected.ctrl) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(mods.shift, c.expected.shift);
    EXPECT_EQ(mods.alt, c.expected.alt);
  }
}

TEST(SdlEvents, TextInputTypesWithoutAKeyPosition) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strcpy(event.text.text, "\xC3\xA7");  // ç
  const auto events = translate_sdl_event(event);
  ASSERT_EQ(events.size(), 1U);
  const auto& key = std::get<ev::Key>(ui_event(events[0]));
  EXPECT_FALSE(key.physical.has_value());
  EXPECT_EQ(key.text, "\xC3\xA7");
  EXPECT_EQ(std::get<ev::CharacterKey>(key.logical).text, "\xC3\xA7");
}

TEST(SdlEvents, QuitAndWindowCloseAreCloseRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const auto& event : {quit, close}) {
    const auto events = translate_sdl_event(event);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<window_event::CloseRequested>(events[0]));
  }
}

TEST(SdlEvents, MouseButtonsAndWheel) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  const auto pressed = translate_sdl_event(press);
  ASSERT_EQ(pressed.size(), 1U);
  const auto& button = std::get<ev::MouseButton>(ui_event(pressed[0]));
  EXPECT_EQ(button.button, ev::PointerButton::Right);
  EXPECT_TRUE(button.pressed);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0F;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  const auto turned = translate_sdl_event(wheel);
  ASSERT_EQ(turned.size(), 1U);
  EXPECT_EQ(std::get<ev::Wheel>(ui_event(turned[0])).dy, -1.0);
}

TEST(SdlEvents, ARemovedOutputDeviceCarriesItsId) {
  SDL_Event removed{};
  removed.type = SDL_AUDIODEVICEREMOVED;
  removed.adevice.which = 3;
  const auto events = translate_sdl_event(removed);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(std::get<window_event::AudioDeviceRemoved>(events[0]).device, 3U);
  removed.adevice.iscapture = 1;
  EXPECT_TRUE(translate_sdl_event(removed).empty()) << "a capture device is not the output";
}

// Under the test display's US layout the letter keys print their letters.
TEST(SdlKeyLabels, LayoutGivesTheLettersOfTheKeys) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const auto labels = sdl_key_labels();
  EXPECT_EQ(labels.label(KeyCode::KeyQ), "q");
  EXPECT_EQ(labels.label(KeyCode::Digit1), "1");
  EXPECT_FALSE(labels.label(KeyCode::F1).has_value());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Typing as SDL delivers it: events pushed into SDL's own queue in the order
// the window system produces them (a key-down, the text it types, a
// key-up), polled back, translated and folded into a toolkit screen; one
// interface frame after each step.
class SdlTyping : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void push_key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    push(key_event(type, scancode, SDL_GetKeyFromScancode(scancode), mod));
  }
  static void push_text(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text.c_str(), sizeof event.text.text - 1);
    push(event);
  }

  // Each ASCII character as its key's press, its text and its release.
  static void type(const std::string& text) {
    for (const char c : text) {
      const SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(c));
      push(key_event(SDL_KEYDOWN, scancode, c));
      push_text(std::string(1, c));
      push(key_event(SDL_KEYUP, scancode, c));
    }
  }
  // A key that types nothing, pressed and released.
  static void tap(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    push_key(SDL_KEYDOWN, scancode, mod);
    push_key(SDL_KEYUP, scancode, mod);
  }

  // Everything queued, through the translation, into the screen's context.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      for (const auto& translated : translate_sdl_event(event)) {
        if (const auto* in = std::get_if<window_event::Input>(&translated)) {
          screen.ctx.handle_event(in->event);
        }
      }
    }
  }

  test_support::Screen screen;
};

TEST_F(SdlTyping, TextReachesAFocusedFieldOnceAndEditingKeysWork) {
  using Step = std::function<void()>;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
    bool digits_only = false;
    std::size_t max_len = 64;
  };
  const auto text = [](std::string t) { return Step{[t] { push_text(t); }}; };
  const auto keys = [](std::string t) { return Step{[t] { type(t); }}; };
  const auto tap_key = [](SDL_Scancode k) { return Step{[k] { tap(k); }}; };
  const std::vector<Case> cases{
      {"typed word", {keys("tester")}, "tester"},
      {"space bar", {keys("a b")}, "a b"},
      {"several-byte text", {text("\xC3\xA7\xC3\xA3o")}, "\xC3\xA7\xC3\xA3o"},
      {"backspace", {keys("ab"), tap_key(SDL_SCANCODE_BACKSPACE)}, "a"},
      {"arrows move the caret",
       {keys("ac"), tap_key(SDL_SCANCODE_LEFT), keys("b"), tap_key(SDL_SCANCODE_RIGHT), keys("d")},
       "abcd"},
      {"digits only", {keys("1x2")}, "12", true},
      {"byte limit", {keys("abcdef")}, "abcd", false, 4},
      // Enter and Tab type nothing into the field.
      {"enter and tab", {keys("a"), tap_key(SDL_SCANCODE_RETURN), tap_key(SDL_SCANCODE_TAB)}, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_core::TextInput field;
    field.digits_only = c.digits_only;
    field.max_len = c.max_len;
    for (const auto& step : c.steps) {
      step();
      pump();
      screen.frame(
          [&](ui_core::UiFrame& f) {
            (void)f.text_input(7, {10, 10, 200, 22}, field, ui_core::text_field_style::Themed{});
          },
          false, 7);
    }
    EXPECT_EQ(field.text, c.expected);
  }
}

TEST_F(SdlTyping, PasteInsertsTheClipboardTextOnce) {
  ASSERT_EQ(SDL_SetClipboardText("\xC3\xA7ola\tdo"), 0) << SDL_GetError();
  screen.ctx.clipboard = std::make_shared<SdlClipboard>();
  ui_core::TextInput field;
  field.max_len = 64;
  // Ctrl+V types no text of its own: SDL drops the control character.
  push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
  tap(SDL_SCANCODE_V, KMOD_LCTRL);
  push_key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  type("x");
  pump();
  screen.frame(
      [&](ui_core::UiFrame& f) {
        (void)f.text_input(7, {10, 10, 200, 22}, field, ui_core::text_field_style::Themed{});
      },
      false, 7);
  EXPECT_EQ(field.text, "\xC3\xA7oladox");
}

TEST_F(SdlTyping, LoginWindowTabMovesTheFocusAndEnterRaisesOneLogin) {
  namespace account = ui_component::account;
  account::LoginWindow login;
  std::vector<game::event::GameEvent> intents;
  const auto frame = [&] {
    pump();
    screen.frame(
        [&](ui_core::UiFrame& f) {
          for (auto& intent : login.build(f)) intents.push_back(std::move(intent));
        },
        true, login.focus_index);
  };
  type("tester");
  frame();
  tap(SDL_SCANCODE_TAB);
  frame();
  EXPECT_EQ(login.focus_index, account::login_window_id::kPassword);
  type("segredo");
  frame();
  tap(SDL_SCANCODE_RETURN);
  frame();
  frame();
  EXPECT_EQ(login.username.text, "tester");
  EXPECT_EQ(login.password.text, "segredo");
  ASSERT_EQ(intents.size(), 1U);
  const auto* submitted = intents[0].get<game::event::SubmitLogin>();
  ASSERT_NE(submitted, nullptr);
  EXPECT_EQ(submitted->user_name, "tester");
  EXPECT_EQ(submitted->password, "segredo");
}

}  // namespace
}  // namespace kelvanor::client_core::sdl_input_test
