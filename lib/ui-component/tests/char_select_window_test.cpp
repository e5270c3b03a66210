#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/account/char_select_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace char_select_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::CharacterInfo;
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
using kelvanor::ui_component::account::CharSelectWindow;
using kelvanor::ui_component::account::CharSlotView;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
namespace event = kelvanor::ui_core::event;

CharacterInfo character(std::string name, std::uint32_t gid, std::uint8_t slot) {
  CharacterInfo c;
  c.name = std::move(name);
  c.gid = gid;
  c.char_num = slot;
  return c;
}

// An event reduced to what the window decides: its kind, its slot or
// character id, and the birth date.
struct Event {
  GameEventKind kind{};
  std::uint32_t value = 0;
  std::string text;
  friend bool operator==(const Event&, const Event&) = default;
};
void PrintTo(const Event& e, std::ostream* os) {
  *os << kelvanor::game::event::to_string(e.kind) << " " << e.value << " '" << e.text << "'";
}

Event read(const GameEvent& e) {
  if (const auto* p = e.get_if<events::SelectCharacter>()) return {e.kind(), p->slot, ""};
  if (const auto* p = e.get_if<events::OpenCharCreate>()) return {e.kind(), p->slot, ""};
  if (const auto* p = e.get_if<events::ReserveCharacterDeletion>()) {
    return {e.kind(), p->character_id, ""};
  }
  if (const auto* p = e.get_if<events::ConfirmCharacterDeletion>()) {
    return {e.kind(), p->character_id, p->birth_date};
  }
  if (const auto* p = e.get_if<events::CancelCharacterDeletion>()) {
    return {e.kind(), p->character_id, ""};
  }
  EXPECT_EQ(e.kind(), GameEventKind::BackToServerList);
  return {e.kind(), 0, ""};
}

Event play(std::uint32_t slot) { return {GameEventKind::SelectCharacter, slot, ""}; }
Event create(std::uint32_t slot) { return {GameEventKind::OpenCharCreate, slot, ""}; }
Event reserve(std::uint32_t id) { return {GameEventKind::ReserveCharacterDeletion, id, ""}; }
Event confirm(std::uint32_t id, std::string date) {
  return {GameEventKind::ConfirmCharacterDeletion, id, std::move(date)};
}
Event cancel(std::uint32_t id) { return {GameEventKind::CancelCharacterDeletion, id, ""}; }
const Event kBack{GameEventKind::BackToServerList, 0, ""};

// The window at (224, 213) on a 1024 × 768 surface; the clock makes two
// quick presses a double click.
constexpr float kX = 224;
constexpr float kY = 213;

struct Select {
  Screen s;
  CharSelectWindow window;
  std::vector<Event> events;
  std::size_t draw_calls = 0;
  // A message dialog over the window owns the keyboard.
  bool keyboard_claimed = false;

  explicit Select(std::vector<CharacterInfo> characters) : window(std::move(characters)) {
    s.ctx.handle_event(event::Resized{1024, 768});
    const auto start = s.ctx.last_click_time + std::chrono::seconds(5);
    s.ctx.clock = [start] { return start; };
  }
  std::vector<UiDrawCall> frame() {
    std::vector<GameEvent> raised;
    auto out = s.frame([&](UiFrame& f) {
      f.keyboard_claimed = keyboard_claimed;
      raised = window.build(f);
    });
    events.clear();
    for (const auto& e : raised) events.push_back(read(e));
    draw_calls = out.draw_calls.size();
    return std::move(out.draw_calls);
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
  void double_click(float x, float y) {
    click(x, y);
    click(x, y);
  }
  std::size_t slot() const { return window.selected_slot(); }
};

// Where to click: the slot boxes, page arrows and buttons.
float slot_x(std::size_t j) { return kX + std::array<float, 3>{60, 224, 386}[j] + 60; }
constexpr float kSlotY = kY + 100;
constexpr float kPrevX = kX + 46;
constexpr float kNextX = kX + 529;
constexpr float kArrowY = kY + 111;
constexpr float kRightButtonX = kX + 505;  // OK or Criar
constexpr float kBackX = kX + 551;
constexpr float kDeleteX = kX + 25;
constexpr float kButtonY = kY + 328;
// The prompt at (x + 138, y + 101).
constexpr float kPromptOkX = kX + 138 + 229;
constexpr float kPromptCancelX = kX + 138 + 275;
constexpr float kPromptButtonY = kY + 101 + 125;

TEST(CharSelectWindow, FirstSelectionIsTheLowestSlot) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> slots;
    std::size_t page, page_index;
  };
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"slots 7 and 4", {7, 4}, 1, 1},
      {"a negative slot byte is slot 0", {3, 0xFF}, 0, 0},
      {"past the last page", {12}, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CharacterInfo> characters;
    for (const auto slot : c.slots) characters.push_back(character("c", slot + 1U, slot));
    const CharSelectWindow w(characters);
    EXPECT_EQ(w.page, c.page);
    EXPECT_EQ(w.page_index, c.page_index);
    EXPECT_EQ(w.total_slots, 9U);
    EXPECT_FALSE(w.delete_prompt || w.status_text || w.sprite_split || w.has_textures);
  }
}

TEST(CharSelectWindow, SelectionWrapsOverTheNineSlots) {
  enum Press { Next, Prev, Right, Left };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> slots;
    std::optional<std::size_t> start;
    std::vector<Press> presses;
    std::vector<std::size_t> after_each;
  };
  const Case cases[] = {
      {"pages from 4", {4, 7}, std::nullopt, {Next, Next, Prev}, {7, 1, 7}},
      {"ArrowRight on 8", {}, 8, {Right}, {0}},
      {"ArrowLeft on 0", {}, 0, {Left}, {8}},
      {"from slot 12", {12}, std::nullopt, {Right}, {4}},
      {"both arrows in one frame", {}, 5, {Left}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CharacterInfo> characters;
    for (const auto slot : c.slots) characters.push_back(character("c", slot + 1U, slot));
    Select sel(characters);
    if (c.start) {
      sel.window.page = *c.start / 3;
      sel.window.page_index = *c.start % 3;
    }
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      switch (c.presses[i]) {
        case Next:
          sel.click(kNextX, kArrowY);
          break;
        case Prev:
          sel.click(kPrevX, kArrowY);
          break;
        case Right:
          sel.s.key(event::NamedKey::ArrowRight);
          break;
        case Left:
          sel.s.key(event::NamedKey::ArrowLeft);
          break;
      }
      sel.frame();
      EXPECT_EQ(sel.slot(), c.after_each[i]) << i;
      EXPECT_TRUE(sel.events.empty());
    }
  }
  // Left then right in one frame: back where it started.
  Select sel({});
  sel.s.key(event::NamedKey::ArrowLeft);
  sel.s.key(event::NamedKey::ArrowRight);
  sel.frame();
  EXPECT_EQ(sel.slot(), 0U);
  // No slots: nothing moves.
  sel.window.total_slots = 0;
  sel.s.key(event::NamedKey::ArrowLeft);
  sel.frame();
  EXPECT_EQ(sel.slot(), 0U);
}

TEST(CharSelectWindow, EmptyListCreatesInSlotZero) {
  Select sel({});
  sel.click(kRightButtonX, kButtonY);
  auto calls = sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{create(0)});
  EXPECT_EQ(captioned_button(calls, "Criar"), (Rect{kX + 484, kY + 318, 42, 20}));
  EXPECT_FALSE(captioned_button(calls, "Excluir").has_value());
  EXPECT_TRUE(sel.window.visible_slot_views().empty());

  sel.s.key(event::NamedKey::Enter);
  sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{create(0)});
}

TEST(CharSelectWindow, DoubleClickPlaysOrCreatesThatSlot) {
  Select sel({character("Ana", 11, 1)});
  EXPECT_EQ(sel.slot(), 1U);
  sel.double_click(slot_x(2), kSlotY);
  sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{create(2)});
  EXPECT_EQ(sel.slot(), 2U);

  sel.double_click(slot_x(1), kSlotY);
  sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{play(1)});
  // A single click only selects.
  sel.s.pointer(0, 0);
  sel.frame();
  sel.click(slot_x(0), kSlotY);
  sel.frame();
  EXPECT_TRUE(sel.events.empty());
  EXPECT_EQ(sel.slot(), 0U);
}

TEST(CharSelectWindow, EventsOfOneFrameInTheirOrder) {
  struct Case {
    const char* name;
    float click_x, click_y;
    bool double_click, enter, escape;
    std::vector<Event> want;
  };
  const Case cases[] = {
      {"double click, Enter, Escape",
       slot_x(0),
       kSlotY,
       true,
       true,
       true,
       {play(0), play(0), kBack}},
      {"OK, Enter, Escape", kRightButtonX, kButtonY, false, true, true, {play(0), play(0), kBack}},
      {"Voltar, Enter", kBackX, kButtonY, false, true, false, {kBack, play(0)}},
      // The prompt Excluir opens is not open yet for this frame's keys.
      {"Excluir, Enter, Escape",
       kDeleteX,
       kButtonY,
       false,
       true,
       true,
       {reserve(11), play(0), kBack}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select sel({character("Ana", 11, 0)});
    if (c.double_click) {
      sel.double_click(c.click_x, c.click_y);
    } else {
      sel.click(c.click_x, c.click_y);
    }
    if (c.enter) sel.s.key(event::NamedKey::Enter);
    if (c.escape) sel.s.key(event::NamedKey::Escape);
    sel.frame();
    EXPECT_EQ(sel.events, c.want);
  }
}

// While a message dialog owns the keyboard, the Enter and Escape that
// answer it choose, leave or confirm nothing here; a click still acts.
TEST(CharSelectWindow, EnterAndEscapeBelongToAnOpenDialog) {
  for (const bool prompt : {false, true}) {
    SCOPED_TRACE(prompt);
    Select sel({character("Ana", 11, 0)});
    if (prompt) sel.window.open_delete_dialog(11);
    sel.keyboard_claimed = true;
    sel.s.key(event::NamedKey::Enter);
    sel.s.key(event::NamedKey::Escape);
    sel.frame();
    EXPECT_TRUE(sel.events.empty());
    EXPECT_EQ(sel.window.delete_prompt.has_value(), prompt);
  }
  Select sel({character("Ana", 11, 0)});
  sel.keyboard_claimed = true;
  sel.click(kRightButtonX, kButtonY);
  sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{play(0)});
}

TEST(CharSelectWindow, ExcluirOpensThePromptDrawnFromTheNextFrame) {
  Select sel({character("Ana", 11, 0), character("Bia", 12, 1)});
  sel.window.set_delete_status("old status");
  sel.click(kDeleteX, kButtonY);
  sel.frame();
  EXPECT_EQ(sel.events, std::vector<Event>{reserve(11)});
  ASSERT_TRUE(sel.window.delete_prompt.has_value());
  EXPECT_EQ(sel.window.delete_prompt->char_id, 11U);
  EXPECT_FALSE(sel.window.status_text.has_value());
  EXPECT_EQ(sel.window.sprite_split, sel.draw_calls);

  const auto calls = sel.frame();
  const std::size_t split = sel.window.sprite_split.value();
  ASSERT_LT(split, calls.size());
  // The prompt begins with the dimming over the whole window.
  EXPECT_EQ(bounds(calls[split]), (Rect{kX, kY, 576, 342}));
  expect_color(top_color(calls[split]), {0, 0, 0, 0.55F});
  bool question = false;
  for (std::size_t i = split; i < calls.size(); ++i) {
    question |= is_text(calls[i]) && glyph_text(calls[i]) == "DeleteAna?";
  }
  EXPECT_TRUE(question);
  EXPECT_EQ(captioned_button(calls, "Voltar"), (Rect{kX + 530, kY + 318, 42, 20}));
  EXPECT_TRUE(std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(split), calls.end(),
                          [](const UiDrawCall& c) { return glyph_text(c) == "Voltar"; }));

  // While it is open the window underneath is inert.
  struct Input {
    const char* name;
    float x, y;
    bool arrow;
  };
  const Input inert[] = {
      {"slot click", slot_x(1), kSlotY, false}, {"OK", kRightButtonX, kButtonY, false},
      {"Voltar", kBackX, kButtonY, false},      {"Excluir", kDeleteX, kButtonY, false},
      {"page arrow", kNextX, kArrowY, false},   {"arrow key", -10, -10, true}};
  for (const auto& input : inert) {
    SCOPED_TRACE(input.name);
    sel.click(input.x, input.y);
    if (input.arrow) sel.s.key(event::NamedKey::ArrowRight);
    sel.frame();
    EXPECT_TRUE(sel.events.empty());
    EXPECT_EQ(sel.slot(), 0U);
    EXPECT_EQ(sel.window.delete_prompt->char_id, 11U);
  }
}

TEST(CharSelectWindow, PromptConfirmsAndCancels) {
  struct Case {
    const char* name;
    bool ok, enter, cancel, escape;
    std::vector<Event> want;
    bool stays_open;
  };
  const Case cases[] = {
      {"Enter with an empty field", false, true, false, false, {confirm(11, "")}, true},
      {"OK", true, false, false, false, {confirm(11, "")}, true},
      {"Cancel", false, false, true, false, {cancel(11)}, false},
      {"Escape", false, false, false, true, {cancel(11)}, false},
      {"Enter and Escape", false, true, false, true, {confirm(11, ""), cancel(11)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select sel({character("Ana", 11, 0)});
    sel.window.open_delete_dialog(11);
    if (c.ok) sel.click(kPromptOkX, kPromptButtonY);
    if (c.cancel) sel.click(kPromptCancelX, kPromptButtonY);
    if (c.enter) sel.s.key(event::NamedKey::Enter);
    if (c.escape) sel.s.key(event::NamedKey::Escape);
    sel.frame();
    EXPECT_EQ(sel.events, c.want);
    EXPECT_EQ(sel.window.delete_prompt.has_value(), c.stays_open);
    sel.frame();
    EXPECT_EQ(sel.window.sprite_split == sel.draw_calls, !c.stays_open);
  }
}

TEST(CharSelectWindow, BirthDateIsTypedIntoTheClickedFieldAndSentAsTyped) {
  Select sel({character("Ana", 11, 0)});
  sel.window.open_delete_dialog(11);
  // The field at (px + 12, py + 17 + 1.6 L): typing only once it is clicked.
  sel.s.type("9");
  sel.frame();
  sel.click(kX + 138 + 50, kY + 101 + 17 + 25.6F + 9);
  sel.frame();
  for (const char* typed : {"9", "9", "x", "0", "1", "2", "3", "1", "2", "3"}) sel.s.type(typed);
  sel.s.key(event::NamedKey::Enter);
  sel.frame();
  // Digits only, at most 8 bytes.
  EXPECT_EQ(sel.events, std::vector<Event>{confirm(11, "99012312")});
}

TEST(CharSelectWindow, DeleteDialogOperations) {
  CharSelectWindow w({character("Ana", 11, 0), character("Bia", 12, 1)});
  w.set_delete_dialog_error("dropped");
  EXPECT_FALSE(w.delete_prompt.has_value());

  w.open_delete_dialog(11);
  w.delete_prompt->input.text = "9901";
  w.set_delete_dialog_error("wrong");
  w.set_delete_status("status");
  w.open_delete_dialog(11);  // the same character: kept as it is
  EXPECT_EQ(w.delete_prompt->input.text, "9901");
  EXPECT_EQ(w.delete_prompt->error, "wrong");
  EXPECT_EQ(w.status_text, "status");

  w.open_delete_dialog(12);  // another: afresh
  EXPECT_EQ(w.delete_prompt->char_id, 12U);
  EXPECT_EQ(w.delete_prompt->input.text, "");
  EXPECT_EQ(w.delete_prompt->input.max_len, 8U);
  EXPECT_TRUE(w.delete_prompt->input.digits_only);
  EXPECT_FALSE(w.delete_prompt->input.masked);
  EXPECT_FALSE(w.delete_prompt->error.has_value());
  EXPECT_FALSE(w.status_text.has_value());

  w.close_delete_dialog();
  EXPECT_FALSE(w.delete_prompt.has_value());
}

TEST(CharSelectWindow, RemovingTheSelectedCharacterTurnsOkIntoCriar) {
  Select sel({character("Ana", 11, 0), character("Bia", 12, 1), character("Ana2", 11, 4)});
  auto calls = sel.frame();
  EXPECT_TRUE(captioned_button(calls, "OK").has_value());
  sel.window.remove_character(99);
  EXPECT_EQ(sel.window.characters.size(), 3U);
  sel.window.remove_character(11);
  ASSERT_EQ(sel.window.characters.size(), 1U);
  EXPECT_EQ(sel.window.characters[0].name, "Bia");
  calls = sel.frame();
  EXPECT_EQ(sel.slot(), 0U);
  EXPECT_FALSE(captioned_button(calls, "OK").has_value());
  EXPECT_TRUE(captioned_button(calls, "Criar").has_value());
}

TEST(CharSelectWindow, InfoPanelShowsTheSlotsFirstCharacter) {
  CharacterInfo ana = character("Ana", 11, 0);
  ana.class_ = 65535;  // no job
  ana.level = 99;
  ana.exp = 4000000000;
  ana.hp = 120;
  ana.maxhp = 450;
  ana.sp = 0;
  ana.maxsp = 65535;
  ana.str = 1;
  ana.agi = 2;
  ana.vit = 3;
  ana.int_ = 4;
  ana.dex = 5;
  ana.luk = 9;
  Select sel({ana, character("Second", 12, 0)});
  const auto calls = sel.frame();
  std::vector<std::pair<std::string, Rect>> texts;
  for (const auto& call : calls) {
    if (is_text(call) && bounds(call).y > kY + 200 && bounds(call).y < kY + 310) {
      texts.emplace_back(glyph_text(call), bounds(call));
    }
  }
  const std::vector<std::string> want = {"Ana",        "1", "Unknown", "2", "99",      "3",
                                         "4000000000", "4", "120/450", "5", "0/65535", "9"};
  ASSERT_EQ(texts.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i]);
    EXPECT_EQ(texts[i].first, want[i]);
    EXPECT_EQ(texts[i].second.x, kX + (i % 2 == 0 ? 68 : 216) + 1);
    // Row k's baseline at y + 206 + 16 k + 16 / 1.5, snapped to the pixel.
    const float baseline = kY + 206 + 16 * static_cast<float>(i / 2) + 16.0F / 1.5F;
    EXPECT_EQ(texts[i].second.y, std::round(baseline) - 9);
  }
}

TEST(CharSelectWindow, BothLooks) {
  Select fallback({character("Ana", 11, 1)});
  auto calls = fallback.frame();
  EXPECT_EQ(bounds(calls[0]), (Rect{kX, kY, 576, 342}));
  expect_color(top_color(calls[0]), {0.94F, 0.95F, 0.92F, 0.98F});
  ASSERT_TRUE(is_text(calls[1]));
  EXPECT_EQ(glyph_text(calls[1]), "Selecionarpersonagem");
  EXPECT_EQ(bounds(calls[1]).x, kX + (576 - 21 * 8) / 2 + 1);
  // Slot 0's outline, then slot 1's outline and its blue mark.
  EXPECT_EQ(bounds(calls[2]), (Rect{kX + 60, kY + 44, 126, 1}));
  EXPECT_EQ(bounds(calls[10]), (Rect{kX + 224, kY + 44, 126, 1}));
  expect_color(top_color(calls[10]), {0.5F, 0.62F, 0.9F, 1});

  Select textured({character("Ana", 11, 1)});
  textured.window.has_textures = true;
  textured.s.textures_loaded = false;
  calls = textured.frame();
  EXPECT_EQ(image_of(calls[0]), "data/texture/유저인터페이스/login_interface/win_select.bmp");
  const auto box = std::find_if(calls.begin(), calls.end(), [](const UiDrawCall& c) {
    return image_of(c).ends_with("box_select.bmp");
  });
  ASSERT_NE(box, calls.end());
  EXPECT_EQ(bounds(*box), (Rect{kX + 224 - 5, kY + 40, 139, 144}));
  // Captioned buttons keep the drawn look.
  EXPECT_TRUE(captioned_button(calls, "OK").has_value());
}

// On a screen narrower than the window (a 640 x 480 window at 125 %
// leaves 512 x 384), fixed in the middle as the game shows it or movable,
// the window takes the screen's width: its buttons, their captions, the
// slots and the page arrows stand on the screen, and the buttons act.
TEST(CharSelectWindow, FitsAScreenNarrowerThanItself) {
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed" : "movable");
    Select sel({character("Ana", 11, 0), character("Bia", 12, 4)});
    sel.s.ctx.fixed_account_windows = fixed;
    sel.s.ctx.handle_event(event::Resized{512, 384});
    const auto calls = sel.frame();
    const auto on_screen = [](const Rect& r) {
      return r.x >= 0.0F && r.x + r.width <= 512.0F && r.y >= 0.0F && r.y + r.height <= 384.0F;
    };
    for (const char* caption : {"Excluir", "OK", "Voltar"}) {
      SCOPED_TRACE(caption);
      const auto button = captioned_button(calls, caption);
      ASSERT_TRUE(button.has_value());
      EXPECT_TRUE(on_screen(*button)) << button->x << " .. " << button->x + button->width;
      for (const auto& call : calls) {
        if (is_text(call) && glyph_text(call) == caption) {
          EXPECT_TRUE(on_screen(bounds(call)));
        }
      }
    }
    for (const auto& view : sel.window.visible_slot_views()) {
      EXPECT_TRUE(on_screen({view.x - 63.0F, view.y - 110.0F, 126.0F, 132.0F})) << view.x;
    }
    for (const char* arrow : {"<", ">"}) {
      const auto it = std::find_if(calls.begin(), calls.end(), [&](const UiDrawCall& c) {
        return is_text(c) && glyph_text(c) == arrow;
      });
      ASSERT_NE(it, calls.end()) << arrow;
      EXPECT_TRUE(on_screen(bounds(*it))) << arrow;
    }
    const auto middle = [&](const char* caption) {
      const Rect b = captioned_button(calls, caption).value_or(Rect{});
      return std::pair{b.x + b.width / 2.0F, b.y + b.height / 2.0F};
    };
    const auto [back_x, back_y] = middle("Voltar");
    sel.click(back_x, back_y);
    sel.frame();
    EXPECT_EQ(sel.events, std::vector<Event>{kBack});
    const auto [delete_x, delete_y] = middle("Excluir");
    sel.click(delete_x, delete_y);
    sel.frame();
    EXPECT_EQ(sel.events, std::vector<Event>{reserve(11)});
  }
}

TEST(CharSelectWindow, SlotViewsOfTheCurrentPage) {
  CharSelectWindow w({character("Four", 1, 4), character("Three", 2, 3), character("Dup", 3, 3),
                      character("Five", 4, 5)});
  Select sel(w.characters);
  sel.frame();
  EXPECT_EQ(sel.window.position, (kelvanor::ui_core::Vec2{kX, kY}));
  // Slot 3 is selected: the first character in list order owns it.
  EXPECT_EQ(sel.window.visible_slot_views(),
            (std::vector<CharSlotView>{{1, kX + 123, kY + 154, true},
                                       {0, kX + 287, kY + 154, false},
                                       {3, kX + 449, kY + 154, false}}));
}

TEST(CharSelectWindow, TexturePathsAreKnownAndInOrder) {
  const std::string ui = "data/texture/유저인터페이스/";
  std::vector<std::string> want = {ui + "login_interface/win_select.bmp",
                                   ui + "login_interface/box_select.bmp", ui + "scroll1left.bmp",
                                   ui + "scroll1right.bmp"};
  for (const char* button : {"btn_ok", "btn_cancel", "btn_make", "btn_del"}) {
    for (const char* state : {"", "_a", "_b"}) want.push_back(ui + button + state + ".bmp");
  }
  for (const char* name : {"titlebar_mid", "btnbar_mid2", "sys_base_off", "sys_base_on"}) {
    want.push_back(ui + "basic_interface/" + name + ".bmp");
  }
  const auto paths = CharSelectWindow::grf_texture_paths();
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), want);
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : paths) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace char_select_window_test
