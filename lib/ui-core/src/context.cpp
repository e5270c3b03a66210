#include <kelvanor/ui_core/context.hpp>
#include <kelvanor/ui_core/overloaded.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <cmath>
#include <utility>

namespace kelvanor::ui_core {

namespace {

constexpr std::int64_t kDoubleClickMs = 400;
constexpr float kDoubleClickDistance = 5.0F;
// Pixel wheel deltas count as lines of this many pixels.
constexpr double kPixelsPerWheelLine = 40.0;

static_assert(static_cast<int>(KeyCode::F10) - static_cast<int>(KeyCode::F1) == 9);

// The flag index of F1 to F10 and F12.
std::optional<std::size_t> function_key_flag(KeyCode code) {
  const auto f1 = static_cast<int>(KeyCode::F1);
  const auto n = static_cast<int>(code) - f1 + 1;  // 1 for F1
  if (n >= 1 && n <= 10) return static_cast<std::size_t>(n - 1);
  if (code == KeyCode::F12) return 10;
  return std::nullopt;
}

}  // namespace

UiContext::UiContext(float width, float height, MonotonicClock clock_fn)
    : key_labels(KeyLabels::resolve()), screen_size{width, height}, clock(std::move(clock_fn)) {
  last_click_time = clock();
}

void UiContext::handle_event(const UiEvent& event) {
  std::visit(Overloaded{
                 [this](const event::Resized& e) {
                   screen_size = {static_cast<float>(e.width) / scale_factor,
                                  static_cast<float>(e.height) / scale_factor};
                 },
                 [this](const event::PointerMoved& e) {
                   pointer = {static_cast<float>(e.x / scale_factor),
                              static_cast<float>(e.y / scale_factor)};
                 },
                 [this](const event::ModifiersChanged& e) {
                   ctrl = e.ctrl;
                   shift = e.shift;
                   alt = e.alt;
                 },
                 [this](const event::Wheel& e) {
                   wheel += e.unit == event::WheelUnit::Line
                                ? static_cast<float>(e.dy)
                                : static_cast<float>(e.dy / kPixelsPerWheelLine);
                 },
                 [this](const event::MouseButton& e) { handle(e); },
                 [this](const event::Key& e) { handle(e); },
                 [](const event::Other&) {},
             },
             event);
}

void UiContext::handle(const event::MouseButton& e) {
  if (e.button == event::PointerButton::Right) {
    if (e.pressed) right_pressed = true;
    return;
  }
  if (e.button != event::PointerButton::Left) return;
  if (!e.pressed) {
    left_down = false;
    return;
  }
  const auto now = clock();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - last_click_time).count();
  left_pressed = true;
  left_pressed_any = true;
  left_down = true;
  auto recorded = now;
  const float distance = std::hypot(pointer.x - last_click_pos.x, pointer.y - last_click_pos.y);
  if (elapsed < kDoubleClickMs && distance < kDoubleClickDistance) {
    double_clicked = true;
    // A third quick press must not make a second double click.
    recorded = now - std::chrono::seconds(1);
  }
  last_click_time = recorded;
  last_click_pos = pointer;
}

void UiContext::handle(const event::Key& e) {
  if (!e.pressed) return;
  if (e.physical) {
    const bool paste =
        (ctrl && *e.physical == KeyCode::KeyV) || (shift && *e.physical == KeyCode::Insert);
    if (paste) {
      if (clipboard) {
        if (const auto text = clipboard->text()) inject_pasted_text(*text);
      }
      return;
    }
    pressed_keys.push_back(*e.physical);
    if (const auto flag = function_key_flag(*e.physical)) f_key_pressed[*flag] = true;
  }
  if (const auto* named = std::get_if<event::NamedKey>(&e.logical)) {
    const auto edit = [this](TextEdit::Kind kind) { text_edits.push_back({kind, 0}); };
    switch (*named) {
      case event::NamedKey::Enter:
        enter_pressed = true;
        break;
      case event::NamedKey::Tab:
        tab_pressed = true;
        break;
      case event::NamedKey::Escape:
        escape_pressed = true;
        break;
      case event::NamedKey::Backspace:
        backspace_pressed = true;
        edit(TextEdit::Kind::Backspace);
        break;
      case event::NamedKey::Delete:
        delete_pressed = true;
        edit(TextEdit::Kind::Delete);
        break;
      case event::NamedKey::ArrowLeft:
        left_arrow_pressed = true;
        edit(TextEdit::Kind::ArrowLeft);
        break;
      case event::NamedKey::ArrowRight:
        right_arrow_pressed = true;
        edit(TextEdit::Kind::ArrowRight);
        break;
      case event::NamedKey::ArrowUp:
        up_arrow_pressed = true;
        break;
      case event::NamedKey::ArrowDown:
        down_arrow_pressed = true;
        break;
      case event::NamedKey::Space:
      case event::NamedKey::Other:
        break;
    }
  }
  // What a press types is its text and nothing else, whatever its logical
  // key: window systems that deliver the text apart from the key press (as
  // a press without a key position) then type each character exactly once,
  // the space bar included.
  if (e.text) inject_pasted_text(*e.text);
}

void UiContext::inject_pasted_text(std::string_view text) {
  utf8::for_each_char(text, [this](char32_t c) {
    if (!passes_character_filter(c)) return;
    typed_chars.push_back(c);
    text_edits.push_back({TextEdit::Kind::Character, c});
  });
}

void UiContext::discard_typed_text() {
  typed_chars.clear();
  std::erase_if(text_edits,
                [](const TextEdit& edit) { return edit.kind == TextEdit::Kind::Character; });
}

void UiContext::give_press_to_world() {
  left_pressed = false;
  double_clicked = false;
}

void UiContext::end_frame() {
  left_pressed = false;
  left_pressed_any = false;
  double_clicked = false;
  right_pressed = false;
  backspace_pressed = false;
  enter_pressed = false;
  tab_pressed = false;
  escape_pressed = false;
  left_arrow_pressed = false;
  right_arrow_pressed = false;
  delete_pressed = false;
  up_arrow_pressed = false;
  down_arrow_pressed = false;
  f_key_pressed.fill(false);
  typed_chars.clear();
  text_edits.clear();
  pressed_keys.clear();
  wheel = 0.0F;
}

}  // namespace kelvanor::ui_core
