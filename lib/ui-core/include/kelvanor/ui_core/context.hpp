// The input side of the toolkit: `UiContext` folds the window's events into
// per-frame input (typed characters, pressed keys, clicks, wheel) and
// persistent input (pointer, held button, modifiers, screen size) that the
// frame and its widgets read. The events are the toolkit's own six kinds; the
// client translates its window system's events into them.
//
// Threads: main thread only.
// Failure: nothing fails; a clipboard without text makes a paste do nothing,
// a key without a known physical code is not recorded but still types.
#pragma once

#include <kelvanor/ui_core/key_code.hpp>
#include <kelvanor/ui_core/key_layout.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::ui_core {

namespace event {

// The drawing area's new size in physical pixels.
struct Resized {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The pointer's position in physical pixels.
struct PointerMoved {
  double x = 0.0;
  double y = 0.0;
};

struct ModifiersChanged {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

enum class WheelUnit : std::uint8_t { Line, Pixel };
struct Wheel {
  WheelUnit unit = WheelUnit::Line;
  double dx = 0.0;
  double dy = 0.0;  // positive away from the player
};

enum class PointerButton : std::uint8_t { Left, Right, Middle, Other };
struct MouseButton {
  PointerButton button = PointerButton::Left;
  bool pressed = true;
};

// Logical keys the toolkit reacts to by name; every other named key is `Other`.
enum class NamedKey : std::uint8_t {
  Enter,
  Tab,
  Escape,
  Backspace,
  Delete,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
  Space,
  Other,
};
// A logical key that is a character (the layout's character for the key).
struct CharacterKey {
  std::string text;
};
// An unidentified or dead logical key.
struct UnidentifiedKey {};
using LogicalKey = std::variant<NamedKey, CharacterKey, UnidentifiedKey>;

// A key press or release; the keyboard's automatic repeats are presses.
// The text is the only thing a press types (filtered); the logical key only
// raises the named keys' flags. A window system that reports typed text
// apart from its key press sends the press without text and the text as a
// press without a key position.
struct Key {
  std::optional<KeyCode> physical{};  // none when the key position is unknown
  LogicalKey logical = UnidentifiedKey{};
  std::optional<std::string> text{};  // what the press types, UTF-8
  bool pressed = true;
  bool repeat = false;
};

// Any other window event (focus, pointer entering or leaving, close, ...).
struct Other {};

}  // namespace event

using UiEvent = std::variant<event::Resized, event::PointerMoved, event::ModifiersChanged,
                             event::Wheel, event::MouseButton, event::Key, event::Other>;

// Clipboard text access, implemented by the platform layer.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text; none when it is unavailable or holds no text.
  [[nodiscard]] virtual std::optional<std::string> text() = 0;
};

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// The character filter of typed and pasted text: 32 to 126 and 160 and above.
[[nodiscard]] constexpr bool passes_character_filter(char32_t c) {
  return (c >= 32 && c <= 126) || c >= 160;
}

// One step of a frame's editing of a text field: a typed character or a
// press of an editing key, kept in the order they arrived so that a field
// applies "Backspace, then N" as the player typed it.
struct TextEdit {
  enum class Kind : std::uint8_t { Character, Backspace, Delete, ArrowLeft, ArrowRight };
  Kind kind = Kind::Character;
  char32_t character = 0;  // the typed character (`Character` only)
  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// Function keys with a flag: F1 to F10, then F12 (F11 has none).
inline constexpr std::size_t kFunctionKeyFlags = 11;

struct UiContext {
  // A context for a drawing area of the given logical size; the clock is
  // the monotonic clock of double clicks (tests inject their own).
  UiContext(float width, float height, MonotonicClock clock = std::chrono::steady_clock::now);

  // Folds one window event into the input.
  void handle_event(const UiEvent& event);
  // Appends the characters of `text` that pass the character filter.
  void inject_pasted_text(std::string_view text);
  // Forgets this frame's typed characters (a key taken for something else
  // must not also type); the editing keys stay.
  void discard_typed_text();
  // This frame's left press goes to the world: no widget takes it as a
  // click or a double click, while the pop-ups that close on any press
  // still see it (`left_pressed_any` stays).
  void give_press_to_world();
  // Clears the per-frame input after a redraw.
  void end_frame();

  std::vector<char32_t> typed_chars;  // per frame, in arrival order
  // Per frame: the typed characters and the editing keys' presses (repeats
  // included) together, in arrival order.
  std::vector<TextEdit> text_edits;
  std::vector<KeyCode> pressed_keys;  // per frame, repeats included, in arrival order
  // The last left press that was not a double click's second press (moved
  // back 1 s after a double click).
  std::chrono::steady_clock::time_point last_click_time;
  KeyLabels key_labels;
  std::uint64_t now_ms = 0;  // written by the client every frame
  Vec2 last_click_pos;
  Vec2 screen_size;    // logical pixels
  Vec2 pointer;        // logical pixels
  float wheel = 0.0F;  // per frame; a consumer sets it to 0 when it takes it
  // Physical pixels per logical pixel; divided by, so never 0 or infinite.
  float scale_factor = 1.0F;
  bool left_pressed = false;      // per frame; cleared when the press goes to the world
  bool left_pressed_any = false;  // per frame; kept when the press goes to the world
  bool double_clicked = false;    // per frame; cleared with `left_pressed`
  bool left_down = false;
  bool right_pressed = false;  // per frame
  // The named keys pressed this frame.
  bool backspace_pressed = false;
  bool enter_pressed = false;
  bool tab_pressed = false;
  bool escape_pressed = false;
  bool left_arrow_pressed = false;
  bool right_arrow_pressed = false;
  bool delete_pressed = false;
  bool up_arrow_pressed = false;
  bool down_arrow_pressed = false;
  std::array<bool, kFunctionKeyFlags> f_key_pressed{};  // per frame
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool fixed_account_windows = false;

  // Reached on a paste key; none: pasting does nothing.
  std::shared_ptr<Clipboard> clipboard;
  MonotonicClock clock;

 private:
  void handle(const event::MouseButton& button);
  void handle(const event::Key& key);
};

}  // namespace kelvanor::ui_core
