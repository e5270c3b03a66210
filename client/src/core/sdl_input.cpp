// The one file that turns SDL's input into the toolkit's.
#include <kelvanor/client_core/sdl_input.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>

#include <SDL.h>

#include <array>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

using ui_core::KeyCode;

// Scancodes that are not in a contiguous run below.
constexpr std::array<std::pair<SDL_Scancode, KeyCode>, 62> kSingleKeys{{
    {SDL_SCANCODE_RETURN, KeyCode::Enter},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equal},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::BracketLeft},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::BracketRight},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    // The key left of Enter on ISO boards sits where Backslash is on ANSI.
    {SDL_SCANCODE_NONUSHASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_RIGHT, KeyCode::ArrowRight},
    {SDL_SCANCODE_LEFT, KeyCode::ArrowLeft},
    {SDL_SCANCODE_DOWN, KeyCode::ArrowDown},
    {SDL_SCANCODE_UP, KeyCode::ArrowUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::NumpadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::NumpadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::NumpadSubtract},
    {SDL_SCANCODE_KP_PLUS, KeyCode::NumpadAdd},
    {SDL_SCANCODE_KP_ENTER, KeyCode::NumpadEnter},
    {SDL_SCANCODE_KP_0, KeyCode::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::NumpadDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::IntlBackslash},
    {SDL_SCANCODE_APPLICATION, KeyCode::ContextMenu},
    {SDL_SCANCODE_KP_EQUALS, KeyCode::NumpadEqual},
    {SDL_SCANCODE_KP_COMMA, KeyCode::NumpadComma},
    {SDL_SCANCODE_INTERNATIONAL1, KeyCode::IntlRo},
    {SDL_SCANCODE_INTERNATIONAL2, KeyCode::KanaMode},
    {SDL_SCANCODE_INTERNATIONAL3, KeyCode::IntlYen},
    {SDL_SCANCODE_INTERNATIONAL4, KeyCode::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, KeyCode::NonConvert},
    {SDL_SCANCODE_LANG1, KeyCode::Lang1},
    {SDL_SCANCODE_LANG2, KeyCode::Lang2},
    {SDL_SCANCODE_LANG3, KeyCode::Lang3},
    {SDL_SCANCODE_LANG4, KeyCode::Lang4},
    {SDL_SCANCODE_LANG5, KeyCode::Lang5},
    {SDL_SCANCODE_HELP, KeyCode::Help},
    {SDL_SCANCODE_LCTRL, KeyCode::ControlLeft},
    {SDL_SCANCODE_LSHIFT, KeyCode::ShiftLeft},
    {SDL_SCANCODE_LALT, KeyCode::AltLeft},
    {SDL_SCANCODE_LGUI, KeyCode::SuperLeft},
    {SDL_SCANCODE_RCTRL, KeyCode::ControlRight},
    {SDL_SCANCODE_RSHIFT, KeyCode::ShiftRight},
    {SDL_SCANCODE_RALT, KeyCode::AltRight},
    {SDL_SCANCODE_RGUI, KeyCode::SuperRight},
}};

// A contiguous run of scancodes mapped onto a contiguous run of key codes.
struct KeyRun {
  int first_scancode;
  int count;
  KeyCode first_code;
};
constexpr std::array<KeyRun, 6> kKeyRuns{{
    {SDL_SCANCODE_A, 26, KeyCode::KeyA},
    {SDL_SCANCODE_1, 9, KeyCode::Digit1},
    {SDL_SCANCODE_0, 1, KeyCode::Digit0},
    {SDL_SCANCODE_F1, 12, KeyCode::F1},
    {SDL_SCANCODE_F13, 12, KeyCode::F13},
    {SDL_SCANCODE_KP_1, 9, KeyCode::Numpad1},
}};

ui_core::event::LogicalKey logical_key(SDL_Keycode key) {
  using ui_core::event::NamedKey;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return NamedKey::Enter;
    case SDLK_TAB:
      return NamedKey::Tab;
    case SDLK_ESCAPE:
      return NamedKey::Escape;
    case SDLK_BACKSPACE:
      return NamedKey::Backspace;
    case SDLK_DELETE:
      return NamedKey::Delete;
    case SDLK_LEFT:
      return NamedKey::ArrowLeft;
    case SDLK_RIGHT:
      return NamedKey::ArrowRight;
    case SDLK_UP:
      return NamedKey::ArrowUp;
    case SDLK_DOWN:
      return NamedKey::ArrowDown;
    case SDLK_SPACE:
      return NamedKey::Space;
    case SDLK_UNKNOWN:
      return ui_core::event::UnidentifiedKey{};
    default:
      break;
  }
  // Printable keys carry their character (SDL keycodes of characters are
  // their code points); everything else is a named key we do not react to.
  if ((key & SDLK_SCANCODE_MASK) == 0) {
    if (auto label = ui_core::key_layout::printable_label(static_cast<char32_t>(key))) {
      return ui_core::event::CharacterKey{*label};
    }
  }
  return NamedKey::Other;
}

ui_core::event::PointerButton pointer_button(Uint8 button) {
  using ui_core::event::PointerButton;
  switch (button) {
    case SDL_BUTTON_LEFT:
      return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
      return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    default:
      return PointerButton::Other;
  }
}

// Pointer positions come in window (logical) units; the toolkit wants
// physical pixels.
double pixels_per_unit(Uint32 window_id) {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  if (window == nullptr) return 1.0;
  int w = 0;
  int h = 0;
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  return w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1.0;
}

WindowEvent input_event(ui_core::UiEvent event) { return window_event::Input{std::move(event)}; }

// The modifier state after a press or release of a modifier key; none for
// other keys. The event's own state may not yet count the key itself.
std::optional<ui_core::event::ModifiersChanged> modifiers_after(const SDL_KeyboardEvent& key,
                                                                bool pressed) {
  Uint16 bit = 0;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LCTRL:
      bit = KMOD_LCTRL;
      break;
    case SDL_SCANCODE_RCTRL:
      bit = KMOD_RCTRL;
      break;
    case SDL_SCANCODE_LSHIFT:
      bit = KMOD_LSHIFT;
      break;
    case SDL_SCANCODE_RSHIFT:
      bit = KMOD_RSHIFT;
      break;
    case SDL_SCANCODE_LALT:
      bit = KMOD_LALT;
      break;
    case SDL_SCANCODE_RALT:
      bit = KMOD_RALT;
      break;
    default:
      return std::nullopt;
  }
  const Uint16 mods = pressed ? (key.keysym.mod | bit) : (key.keysym.mod & ~bit);
  return ui_core::event::ModifiersChanged{(mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0,
                                          (mods & KMOD_ALT) != 0};
}

std::vector<WindowEvent> translate_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return {window_event::CloseRequested{}};
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The size the window has: SDL reports the size of a full screen that
      // no window manager granted.
      const auto size = renderer::device::window_pixel_size(SDL_GetWindowFromID(event.windowID));
      return {window_event::Resized{size.width, size.height}};
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return {window_event::Focused{true}};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return {window_event::Focused{false}};
    case SDL_WINDOWEVENT_EXPOSED:
      return {window_event::RedrawRequested{}};
    default:
      return {input_event(ui_core::event::Other{})};
  }
}

}  // namespace

std::optional<ui_core::KeyCode> key_code_from_scancode(int scancode) {
  for (const auto& [sdl, code] : kSingleKeys) {
    if (sdl == scancode) return code;
  }
  for (const auto& run : kKeyRuns) {
    if (scancode >= run.first_scancode && scancode < run.first_scancode + run.count) {
      return static_cast<KeyCode>(static_cast<int>(run.first_code) + scancode - run.first_scancode);
    }
  }
  return std::nullopt;
}

ui_core::KeyLabels sdl_key_labels() {
  ui_core::KeyLabels labels;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const auto code = key_code_from_scancode(scancode);
    if (!code) continue;
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    if (key == SDLK_UNKNOWN || (key & SDLK_SCANCODE_MASK) != 0) continue;
    if (auto label = ui_core::key_layout::printable_label(static_cast<char32_t>(key))) {
      labels.insert(*code, std::move(*label));
    }
  }
  return labels;
}

void register_sdl_key_labels() { ui_core::key_layout::set_os_source(sdl_key_labels); }

std::optional<std::string> SdlClipboard::text() {
  if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  SDL_free(text);
  // SDL answers an empty text when it cannot read the clipboard.
  if (out.empty()) return std::nullopt;
  return out;
}

std::vector<WindowEvent> translate_sdl_event(const SDL_Event& event) {
  namespace ev = ui_core::event;
  switch (event.type) {
    case SDL_QUIT:
      // An interrupt or the session manager: the same as closing the window.
      return {window_event::CloseRequested{}};
    case SDL_WINDOWEVENT:
      return translate_window(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto& key = event.key;
      ev::Key out;
      out.physical = key_code_from_scancode(key.keysym.scancode);
      out.logical = logical_key(key.keysym.sym);
      out.pressed = event.type == SDL_KEYDOWN;
      out.repeat = key.repeat != 0;
      // A press never types: what it types arrives after it as text input,
      // and the toolkit takes typed characters from text alone.
      if (const auto mods = modifiers_after(key, event.type == SDL_KEYDOWN)) {
        return {input_event(out), input_event(*mods)};
      }
      return {input_event(out)};
    }
    case SDL_TEXTINPUT: {
      // Whole characters, however many bytes each (the text of a composed
      // or non-ASCII character is one event); no key position, so the key
      // is recorded once, by its press.
      ev::Key out;
      out.text = std::string(event.text.text);
      out.logical = ev::CharacterKey{*out.text};
      out.pressed = true;
      return {input_event(std::move(out))};
    }
    case SDL_MOUSEMOTION: {
      const double scale = pixels_per_unit(event.motion.windowID);
      return {input_event(ev::PointerMoved{event.motion.x * scale, event.motion.y * scale})};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return {input_event(
          ev::MouseButton{pointer_button(event.button.button), event.type == SDL_MOUSEBUTTONDOWN})};
    case SDL_MOUSEWHEEL: {
      const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
      return {input_event(ev::Wheel{ev::WheelUnit::Line, event.wheel.preciseX * flip,
                                    event.wheel.preciseY * flip})};
    }
    case SDL_AUDIODEVICEREMOVED:
      // A removed output device carries the id it was opened under; the
      // sound manager tells whether it was its own.
      if (event.adevice.iscapture != 0) return {};
      return {window_event::AudioDeviceRemoved{event.adevice.which}};
    default:
      return {};
  }
}

}  // namespace kelvanor::client_core
