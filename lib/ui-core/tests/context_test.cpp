#include <kelvanor/ui_core/context.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace context_test {
namespace {

using kelvanor::ui_core::Clipboard;
using kelvanor::ui_core::KeyCode;
using kelvanor::ui_core::UiContext;
using kelvanor::ui_core::Vec2;
namespace event = kelvanor::ui_core::event;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class FakeClipboard : public Clipboard {
 public:
  explicit FakeClipboard(std::optional<std::string> text) : text_(std::move(text)) {}
  std::optional<std::string> text() override { return text_; }

 private:
  std::optional<std::string> text_;
};

// A context over a clock the test moves by hand.
struct Fixture {
  std::shared_ptr<Clock::time_point> now = std::make_shared<Clock::time_point>(Clock::now());
  UiContext ctx{800, 600, [now = now] { return *now; }};

  void advance(int ms) { *now += milliseconds(ms); }
  void modifiers(bool ctrl, bool shift) {
    ctx.handle_event(event::ModifiersChanged{ctrl, shift, false});
  }
  // A key press as the window system reports it: a position and a logical
  // key, no text.
  void key(std::optional<KeyCode> physical, event::LogicalKey logical, bool repeat = false) {
    ctx.handle_event(event::Key{physical, std::move(logical), std::nullopt, true, repeat});
  }
  // Typed text, reported apart from the press that typed it.
  void text(const std::string& typed) {
    ctx.handle_event(event::Key{std::nullopt, event::CharacterKey{typed}, typed, true, false});
  }
  // A letter key: its press, then the text it types (none with Ctrl held:
  // the window system drops control characters).
  void letter(KeyCode physical, const std::string& typed, bool repeat = false) {
    key(physical, event::CharacterKey{typed}, repeat);
    if (!ctx.ctrl) text(typed);
  }
  void left_click_at(float x, float y) {
    ctx.handle_event(event::PointerMoved{x, y});
    ctx.handle_event(event::MouseButton{event::PointerButton::Left, true});
    ctx.handle_event(event::MouseButton{event::PointerButton::Left, false});
  }
  std::u32string typed() const { return {ctx.typed_chars.begin(), ctx.typed_chars.end()}; }
};

TEST(UiContext, StartsEmptyAtTheGivenSize) {
  Fixture f;
  EXPECT_EQ(f.ctx.screen_size, (Vec2{800, 600}));
  EXPECT_EQ(f.ctx.pointer, (Vec2{0, 0}));
  EXPECT_EQ(f.ctx.scale_factor, 1.0F);
  EXPECT_EQ(f.ctx.last_click_time, *f.now);
  EXPECT_FALSE(f.ctx.left_down);
  EXPECT_FALSE(f.ctx.fixed_account_windows);
  EXPECT_TRUE(f.ctx.typed_chars.empty());
}

TEST(UiContext, PasteKeepsFilteredCharacters) {
  Fixture f;
  f.ctx.clipboard = std::make_shared<FakeClipboard>("a\tb\r\nc\xC3\xA9\xC2\x85");
  f.modifiers(true, false);
  f.letter(KeyCode::KeyV, "v");
  EXPECT_EQ(f.typed(), U"abc\u00E9");  // U+0085 is a control character
  EXPECT_TRUE(f.ctx.pressed_keys.empty());
}

TEST(UiContext, PasteKeys) {
  struct Case {
    const char* name;
    bool ctrl, shift;
    KeyCode key;
    std::optional<std::string> clipboard;
    std::u32string typed;
    std::vector<KeyCode> recorded;
  };
  const Case cases[] = {
      {"Ctrl+V", true, false, KeyCode::KeyV, "p", U"p", {}},
      {"Shift+Insert", false, true, KeyCode::Insert, "p", U"p", {}},
      {"Ctrl+Shift+Insert", true, true, KeyCode::Insert, "p", U"p", {}},
      {"Insert alone", false, false, KeyCode::Insert, "p", U"", {KeyCode::Insert}},
      {"Ctrl+Insert", true, false, KeyCode::Insert, "p", U"", {KeyCode::Insert}},
      {"V alone", false, false, KeyCode::KeyV, "p", U"v", {KeyCode::KeyV}},
      {"clipboard without text", true, false, KeyCode::KeyV, std::nullopt, U"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.ctx.clipboard = std::make_shared<FakeClipboard>(c.clipboard);
    f.modifiers(c.ctrl, c.shift);
    if (c.key == KeyCode::Insert) {
      f.key(c.key, event::NamedKey::Other);
    } else {
      f.letter(c.key, "v");
    }
    EXPECT_EQ(f.typed(), c.typed);
    EXPECT_EQ(f.ctx.pressed_keys, c.recorded);
  }
  Fixture no_clipboard;
  no_clipboard.modifiers(true, false);
  no_clipboard.letter(KeyCode::KeyV, "v");
  EXPECT_TRUE(no_clipboard.ctx.typed_chars.empty());
  EXPECT_TRUE(no_clipboard.ctx.pressed_keys.empty());
}

TEST(UiContext, TypingRecordsKeysAndFilteredText) {
  Fixture f;
  f.letter(KeyCode::KeyA, "a");
  f.letter(KeyCode::KeyA, "a", true);  // automatic repeats are presses
  f.letter(KeyCode::KeyA, "a", true);
  f.key(KeyCode::KeyB, event::CharacterKey{"b"});
  f.text("\x02");                                  // a control character as text is filtered out
  f.key(std::nullopt, event::CharacterKey{"x"});   // an unknown key position
  f.text("x");                                     // still types
  f.key(KeyCode::KeyC, event::UnidentifiedKey{});  // a dead key types nothing by itself
  f.letter(KeyCode::KeyD, "\xC3\xA7");
  f.text("\xC3\xA7\xC3\xA3o");  // composed text of several characters arrives whole
  f.ctx.handle_event(event::Key{KeyCode::KeyE, event::CharacterKey{"e"}, "e", false, false});
  EXPECT_EQ(f.typed(), U"aaax\u00E7\u00E7\u00E3o");
  EXPECT_EQ(f.ctx.pressed_keys,
            (std::vector<KeyCode>{KeyCode::KeyA, KeyCode::KeyA, KeyCode::KeyA, KeyCode::KeyB,
                                  KeyCode::KeyC, KeyCode::KeyD}));
}

// A field must see "Backspace, then N" as typed: the frame keeps the typed
// characters and the editing keys' presses in one list, in arrival order,
// each press (repeats too) once.
TEST(UiContext, TextEditsKeepArrivalOrder) {
  using event::NamedKey;
  using Kind = kelvanor::ui_core::TextEdit::Kind;
  Fixture f;
  f.ctx.clipboard = std::make_shared<FakeClipboard>("yz");
  f.key(KeyCode::Backspace, NamedKey::Backspace);
  f.letter(KeyCode::KeyN, "N");
  f.key(KeyCode::Backspace, NamedKey::Backspace, true);
  f.key(KeyCode::Delete, NamedKey::Delete);
  f.key(KeyCode::ArrowLeft, NamedKey::ArrowLeft);
  f.key(KeyCode::ArrowRight, NamedKey::ArrowRight);
  f.key(KeyCode::Enter, NamedKey::Enter);  // not an edit of the field
  f.modifiers(true, false);
  f.key(KeyCode::KeyV, event::CharacterKey{"v"});
  const std::vector<kelvanor::ui_core::TextEdit> expected{
      {Kind::Backspace, 0},    {Kind::Character, U'N'}, {Kind::Backspace, 0},
      {Kind::Delete, 0},       {Kind::ArrowLeft, 0},    {Kind::ArrowRight, 0},
      {Kind::Character, U'y'}, {Kind::Character, U'z'}};
  EXPECT_EQ(f.ctx.text_edits, expected);

  // A key taken for something else types nothing, its editing keys stay.
  f.ctx.discard_typed_text();
  EXPECT_TRUE(f.ctx.typed_chars.empty());
  ASSERT_EQ(f.ctx.text_edits.size(), 5U);
  EXPECT_EQ(f.ctx.text_edits.front().kind, Kind::Backspace);
  f.ctx.end_frame();
  EXPECT_TRUE(f.ctx.text_edits.empty());
}

TEST(UiContext, NamedKeysSetTheirFlags) {
  using event::NamedKey;
  struct Case {
    NamedKey key;
    bool UiContext::*flag;
  };
  const Case cases[] = {
      {NamedKey::Enter, &UiContext::enter_pressed},
      {NamedKey::Tab, &UiContext::tab_pressed},
      {NamedKey::Escape, &UiContext::escape_pressed},
      {NamedKey::Backspace, &UiContext::backspace_pressed},
      {NamedKey::Delete, &UiContext::delete_pressed},
      {NamedKey::ArrowLeft, &UiContext::left_arrow_pressed},
      {NamedKey::ArrowRight, &UiContext::right_arrow_pressed},
      {NamedKey::ArrowUp, &UiContext::up_arrow_pressed},
      {NamedKey::ArrowDown, &UiContext::down_arrow_pressed},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.key(std::nullopt, c.key);
    EXPECT_TRUE(f.ctx.*c.flag) << static_cast<int>(c.key);
    EXPECT_TRUE(f.ctx.typed_chars.empty());
    f.ctx.end_frame();
    EXPECT_FALSE(f.ctx.*c.flag);
  }
  // Space types exactly one space: its text, not its press.
  Fixture f;
  f.key(KeyCode::Space, NamedKey::Space);
  f.text(" ");
  f.key(KeyCode::ShiftLeft, NamedKey::Other);
  EXPECT_EQ(f.typed(), U" ");
  EXPECT_EQ(f.ctx.pressed_keys, (std::vector<KeyCode>{KeyCode::Space, KeyCode::ShiftLeft}));
  // A press that carries its own text (as other window systems report it)
  // types it once, and the Enter key's carriage return is filtered out.
  f.ctx.handle_event(event::Key{KeyCode::Space, NamedKey::Space, " ", true, false});
  f.ctx.handle_event(event::Key{KeyCode::Enter, NamedKey::Enter, "\r", true, false});
  EXPECT_EQ(f.typed(), U"  ");
  EXPECT_TRUE(f.ctx.enter_pressed);
}

TEST(UiContext, FunctionKeyFlags) {
  struct Case {
    KeyCode key;
    std::optional<std::size_t> flag;
  };
  const Case cases[] = {{KeyCode::F1, 0},
                        {KeyCode::F10, 9},
                        {KeyCode::F11, std::nullopt},
                        {KeyCode::F12, 10},
                        {KeyCode::F13, std::nullopt}};
  for (const auto& c : cases) {
    Fixture f;
    f.key(c.key, event::NamedKey::Other);
    EXPECT_EQ(f.ctx.pressed_keys, std::vector<KeyCode>{c.key});
    for (std::size_t i = 0; i < f.ctx.f_key_pressed.size(); ++i) {
      EXPECT_EQ(f.ctx.f_key_pressed[i], c.flag == i) << static_cast<int>(c.key) << " flag " << i;
    }
  }
}

TEST(UiContext, DoubleClickByTimeAndDistance) {
  struct Case {
    int gap_ms;
    float dx;
    bool double_click;
  };
  const Case cases[] = {{399, 4, true}, {400, 0, false}, {0, 5, false}, {399, 4.9F, true}};
  for (const auto& c : cases) {
    Fixture f;
    f.advance(1000);
    f.left_click_at(100, 100);
    EXPECT_FALSE(f.ctx.double_clicked);
    f.ctx.end_frame();
    f.advance(c.gap_ms);
    f.left_click_at(100 + c.dx, 100);
    EXPECT_EQ(f.ctx.double_clicked, c.double_click) << c.gap_ms << " ms, " << c.dx << " px";
    EXPECT_EQ(f.ctx.last_click_pos, (Vec2{100 + c.dx, 100}));
  }
  // Four quick presses make two double clicks, not three.
  Fixture f;
  std::vector<bool> doubles;
  for (int i = 0; i < 4; ++i) {
    f.advance(100);
    f.left_click_at(50, 50);
    doubles.push_back(f.ctx.double_clicked);
    f.ctx.end_frame();
  }
  EXPECT_EQ(doubles, (std::vector<bool>{false, true, false, true}));
}

TEST(UiContext, MouseButtons) {
  Fixture f;
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Left, true});
  EXPECT_TRUE(f.ctx.left_pressed && f.ctx.left_pressed_any && f.ctx.left_down);
  f.ctx.end_frame();
  EXPECT_TRUE(f.ctx.left_down);  // held across frames
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Left, false});
  EXPECT_FALSE(f.ctx.left_down);
  EXPECT_FALSE(f.ctx.left_pressed);
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Middle, true});
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Right, false});
  EXPECT_FALSE(f.ctx.right_pressed);
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Right, true});
  EXPECT_TRUE(f.ctx.right_pressed);
  EXPECT_FALSE(f.ctx.left_pressed);
  f.ctx.end_frame();

  // The second press of a double click, given to the world: no widget
  // takes it as a click or a double click, the pop-ups that close on any
  // press still see it.
  f.left_click_at(50, 50);
  f.ctx.end_frame();
  f.advance(100);
  f.left_click_at(50, 50);
  ASSERT_TRUE(f.ctx.double_clicked);
  f.ctx.give_press_to_world();
  EXPECT_FALSE(f.ctx.left_pressed || f.ctx.double_clicked);
  EXPECT_TRUE(f.ctx.left_pressed_any);
}

TEST(UiContext, WheelPointerAndResizeInLogicalUnits) {
  Fixture f;
  f.ctx.handle_event(event::Wheel{event::WheelUnit::Pixel, 50, 120});
  EXPECT_EQ(f.ctx.wheel, 3.0F);
  f.ctx.handle_event(event::Wheel{event::WheelUnit::Line, 2, -1});
  EXPECT_EQ(f.ctx.wheel, 2.0F);
  f.ctx.scale_factor = 1.5F;
  f.ctx.handle_event(event::PointerMoved{300, 150});
  EXPECT_EQ(f.ctx.pointer, (Vec2{200, 100}));
  f.ctx.handle_event(event::Resized{1200, 900});
  EXPECT_EQ(f.ctx.screen_size, (Vec2{800, 600}));
  f.ctx.handle_event(event::ModifiersChanged{true, false, true});
  EXPECT_TRUE(f.ctx.ctrl && f.ctx.alt && !f.ctx.shift);
  f.ctx.handle_event(event::Other{});
  EXPECT_EQ(f.ctx.pointer, (Vec2{200, 100}));
  EXPECT_EQ(f.ctx.wheel, 2.0F);
  EXPECT_TRUE(f.ctx.ctrl);
}

TEST(UiContext, EndFrameClearsOnlyPerFrameInput) {
  Fixture f;
  f.ctx.handle_event(event::ModifiersChanged{true, true, true});
  f.ctx.handle_event(event::PointerMoved{30, 40});
  f.left_click_at(30, 40);
  f.left_click_at(30, 40);
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Left, true});
  f.ctx.handle_event(event::MouseButton{event::PointerButton::Right, true});
  f.ctx.handle_event(event::Wheel{event::WheelUnit::Line, 0, 1});
  for (const auto named :
       {event::NamedKey::Enter, event::NamedKey::Tab, event::NamedKey::Escape,
        event::NamedKey::Backspace, event::NamedKey::Delete, event::NamedKey::ArrowLeft,
        event::NamedKey::ArrowRight, event::NamedKey::ArrowUp, event::NamedKey::ArrowDown}) {
    f.key(std::nullopt, named);
  }
  f.key(KeyCode::F12, event::NamedKey::Other);
  f.ctx.typed_chars.push_back(U'z');
  const auto click_time = f.ctx.last_click_time;
  f.ctx.end_frame();

  UiContext fresh(1, 1);
  EXPECT_EQ(f.ctx.typed_chars, fresh.typed_chars);
  EXPECT_EQ(f.ctx.pressed_keys, fresh.pressed_keys);
  EXPECT_EQ(f.ctx.f_key_pressed, fresh.f_key_pressed);
  EXPECT_EQ(f.ctx.wheel, 0.0F);
  for (const bool flag :
       {f.ctx.left_pressed, f.ctx.left_pressed_any, f.ctx.double_clicked, f.ctx.right_pressed,
        f.ctx.enter_pressed, f.ctx.tab_pressed, f.ctx.escape_pressed, f.ctx.backspace_pressed,
        f.ctx.delete_pressed, f.ctx.left_arrow_pressed, f.ctx.right_arrow_pressed,
        f.ctx.up_arrow_pressed, f.ctx.down_arrow_pressed}) {
    EXPECT_FALSE(flag);
  }
  // Persistent input stays.
  EXPECT_TRUE(f.ctx.left_down);
  EXPECT_TRUE(f.ctx.ctrl && f.ctx.shift && f.ctx.alt);
  EXPECT_EQ(f.ctx.pointer, (Vec2{30, 40}));
  EXPECT_EQ(f.ctx.last_click_pos, (Vec2{30, 40}));
  EXPECT_EQ(f.ctx.last_click_time, click_time);
  EXPECT_EQ(f.ctx.screen_size, (Vec2{800, 600}));
}

}  // namespace
}  // namespace context_test
