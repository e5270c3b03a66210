#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace npc_dialog_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::NpcDialogData;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::game::NpcDialogWindow;
using kelvanor::ui_core::event::NamedKey;

constexpr std::uint32_t kNpc = 77;

// The dialog on an 800 x 600 screen, built alone each frame.
struct Dialog {
  Screen s;
  GameRecords records;
  NpcDialogWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
  // A left click at (x, y) after a frame that places the windows.
  auto click(float x, float y) {
    (void)frame();
    s.pointer(x, y);
    s.press();
    auto out = frame();
    s.release();
    return out;
  }
  NpcDialogData& data() { return window.data; }
};

std::string numbered_lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += '\n';
    text += "line" + std::to_string(i);
  }
  return text;
}

TEST(NpcDialogWindow, SaysJoinUntilNextThenTheNextSayReplacesThePage) {
  Dialog d;
  d.data().open_text(kNpc, "Bom dia");
  d.data().open_text(kNpc, "viajante");
  d.data().waiting_for_next = true;
  auto shown = d.frame();
  EXPECT_TRUE(shown.events.empty());
  const auto first = find_text(shown.calls(), "Bom dia");
  const auto second = find_text(shown.calls(), "viajante");
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(second->y - first->y, 16.0F);

  d.s.key(NamedKey::Enter);
  auto answered = d.frame();
  ASSERT_EQ(event_kinds(answered.events), std::vector{GameEventKind::NpcNext});
  EXPECT_EQ(answered.events[0].get<events::NpcNext>()->npc_id, kNpc);
  EXPECT_TRUE(answered.calls().empty());
  EXPECT_TRUE(d.data().clear_on_next_text);
  EXPECT_FALSE(d.data().waiting_for_next);

  d.data().open_text(kNpc, "Adeus");
  auto next = d.frame();
  EXPECT_TRUE(find_text(next.calls(), "Adeus"));
  EXPECT_FALSE(find_text(next.calls(), "Bom dia"));
}

TEST(NpcDialogWindow, TextWindowGrowsSixteenPixelsALineAboveTheFloor) {
  struct Case {
    int lines;
    bool next;
    float height;
  };
  const Case cases[] = {
      {1, false, 180.0F}, {8, true, 180.0F},   {9, true, 188.0F},
      {10, true, 204.0F}, {10, false, 180.0F}, {11, false, 192.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Dialog d;
    d.data().open_text(kNpc, numbered_lines(c.lines));
    d.data().waiting_for_next = c.next;
    (void)d.frame();
    const auto rect = d.s.window_rect(610);
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->height, c.height);
    EXPECT_FLOAT_EQ(rect->width, 280.0F);
  }
}

TEST(NpcDialogWindow, MenuArrowsScrollFourRowsAndEnterAnswersUnhovered) {
  Dialog d;
  d.data().open_text(kNpc, "Escolha");
  d.data().show_menu(kNpc, {"a", "b", "c", "d", "e", "f"});
  d.data().menu_selection = 3;
  d.s.pointer(5, 5);
  auto start = d.frame();
  EXPECT_TRUE(find_text(start.calls(), "1. a"));
  EXPECT_FALSE(find_text(start.calls(), "5. e"));

  d.s.key(NamedKey::ArrowDown);
  auto down = d.frame();
  EXPECT_EQ(d.data().menu_selection, 4U);
  EXPECT_EQ(d.data().menu_scroll, 1U);
  EXPECT_FALSE(find_text(down.calls(), "1. a"));
  EXPECT_TRUE(find_text(down.calls(), "2. b"));
  EXPECT_TRUE(find_text(down.calls(), "5. e"));
  EXPECT_FALSE(find_text(down.calls(), "6. f"));
  // The selected row's highlight leaves room for the scrollbar.
  bool highlighted = false;
  for (const auto& shape : shapes(down.calls())) {
    if (shape.bounds.height == 20.0F && shape.top[3] == 0.5F) {
      EXPECT_FLOAT_EQ(shape.bounds.width, 251.0F);
      highlighted = true;
    }
  }
  EXPECT_TRUE(highlighted);

  for (int i = 0; i < 4; ++i) {
    d.s.key(NamedKey::ArrowUp);
    (void)d.frame();
  }
  EXPECT_EQ(d.data().menu_selection, 0U);
  EXPECT_EQ(d.data().menu_scroll, 0U);

  d.s.key(NamedKey::ArrowDown);
  d.s.key(NamedKey::Enter);
  auto chosen = d.frame();
  ASSERT_EQ(event_kinds(chosen.events), std::vector{GameEventKind::NpcMenuSelect});
  EXPECT_EQ(chosen.events[0].get<events::NpcMenuSelect>()->choice, 2);
  EXPECT_TRUE(chosen.calls().empty());
  EXPECT_EQ(d.data().state, NpcDialogData::kText);
  EXPECT_TRUE(d.data().menu_options.empty());
}

TEST(NpcDialogWindow, EnterWithNextAndCloseSendsNextOnly) {
  Dialog d;
  d.data().open_text(kNpc, "Oi");
  d.data().waiting_for_next = true;
  d.data().wait_for_close();
  d.s.key(NamedKey::Enter);
  auto out = d.frame();
  EXPECT_EQ(event_kinds(out.events), std::vector{GameEventKind::NpcNext});
  EXPECT_FALSE(d.data().waiting_for_close);

  d.data().wait_for_close();
  d.s.key(NamedKey::Enter);
  out = d.frame();
  EXPECT_EQ(event_kinds(out.events), std::vector{GameEventKind::NpcClose});
  EXPECT_EQ(d.data().state, NpcDialogData::kNone);
  EXPECT_FALSE(d.window.is_showing());
}

TEST(NpcDialogWindow, EscapeClosesOnlyWhatMayBeClosed) {
  struct Case {
    const char* what;
    std::function<void(NpcDialogData&)> arm;
    std::vector<GameEventKind> kinds;
    std::uint8_t mode_after;
  };
  const Case cases[] = {
      {"only Next shown",
       [](NpcDialogData& c) {
         c.open_text(kNpc, "Oi");
         c.waiting_for_next = true;
       },
       {},
       NpcDialogData::kText},
      {"Close shown",
       [](NpcDialogData& c) {
         c.open_text(kNpc, "Oi");
         c.wait_for_close();
       },
       {GameEventKind::NpcClose},
       NpcDialogData::kNone},
      {"menu",
       [](NpcDialogData& c) { c.show_menu(kNpc, {"a"}); },
       {GameEventKind::NpcMenuSelect},
       NpcDialogData::kNone},
      {"buy or sell",
       [](NpcDialogData& c) {
         c.npc_id = kNpc;
         c.state = NpcDialogData::kBuyOrSell;
       },
       {},
       NpcDialogData::kNone},
      {"number",
       [](NpcDialogData& c) {
         c.npc_id = kNpc;
         c.state = NpcDialogData::kNumberInput;
       },
       {},
       NpcDialogData::kNumberInput},
      {"text",
       [](NpcDialogData& c) {
         c.npc_id = kNpc;
         c.state = NpcDialogData::kTextInput;
       },
       {},
       NpcDialogData::kTextInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NpcDialogWindow w;
    c.arm(w.data);
    const auto out = w.on_escape();
    EXPECT_EQ(event_kinds(out), c.kinds);
    EXPECT_EQ(w.data.state, c.mode_after);
    if (!out.empty() && out[0].kind() == GameEventKind::NpcMenuSelect) {
      EXPECT_EQ(out[0].get<events::NpcMenuSelect>()->choice, 255);
    }
  }
}

TEST(NpcDialogWindow, MenuCancelSendsTwoFiftyFiveAndOkTheSelection) {
  for (const bool ok : {false, true}) {
    Dialog d;
    d.data().show_menu(kNpc, {"a", "b"});
    d.data().menu_selection = 1;
    // The menu's default place is (200, 300), 280 x 120; Cancel is the
    // rightmost button, OK left of it.
    const float x = ok ? 200 + 280 - 5 - 42 - 3 - 42 + 21 : 200 + 280 - 5 - 21;
    const auto out = d.click(x, 300 + 120 - 4 - 10);
    ASSERT_EQ(event_kinds(out.events), std::vector{GameEventKind::NpcMenuSelect});
    EXPECT_EQ(out.events[0].get<events::NpcMenuSelect>()->choice, ok ? 2 : 255);
    EXPECT_EQ(d.data().state, NpcDialogData::kNone);
  }
}

TEST(NpcDialogWindow, BuySellWindowAnswersBuyOrSellAndCancelSendsNothing) {
  // The box (280 x 120) at (260, 400); three buttons from the right:
  // Cancel, Sell, Buy.
  struct Case {
    float x;
    std::vector<GameEventKind> kinds;
    std::uint8_t deal;
  };
  const Case cases[] = {
      {260 + 280 - 5 - 21, {}, 0},
      {260 + 280 - 5 - 42 - 3 - 21, {GameEventKind::NpcSelectDealType}, 1},
      {260 + 280 - 5 - 2 * 45 - 21, {GameEventKind::NpcSelectDealType}, 0},
  };
  for (const auto& c : cases) {
    Dialog d;
    d.data().npc_id = kNpc;
    d.data().state = NpcDialogData::kBuyOrSell;
    const auto out = d.click(c.x, 400 + 120 - 4 - 10);
    ASSERT_EQ(event_kinds(out.events), c.kinds);
    if (!out.events.empty()) {
      EXPECT_EQ(out.events[0].get<events::NpcSelectDealType>()->buy_or_sell, c.deal);
    }
    EXPECT_EQ(d.data().state, NpcDialogData::kNone);
  }
}

TEST(NpcDialogWindow, TextFieldStopsAtSeventyBytesAndEnterSendsIt) {
  Dialog d;
  d.data().npc_id = kNpc;
  d.data().state = NpcDialogData::kTextInput;
  (void)d.frame();  // the field takes the keyboard
  d.s.type(std::string(80, 'x'));
  (void)d.frame();
  EXPECT_EQ(d.window.input.text.size(), 70U);
  d.s.key(NamedKey::Enter);
  const auto out = d.frame();
  ASSERT_EQ(event_kinds(out.events), std::vector{GameEventKind::NpcInputText});
  EXPECT_EQ(out.events[0].get<events::NpcInputText>()->text, std::string(70, 'x'));
  EXPECT_TRUE(out.calls().empty());
  EXPECT_TRUE(d.window.input.text.empty());
  EXPECT_EQ(d.data().state, NpcDialogData::kNone);
}

TEST(NpcDialogWindow, NumberPromptTakesTenDigitsAndAnswersZeroAboveTheRange) {
  struct Case {
    const char* typed;
    std::int32_t sent;
  };
  const Case cases[] = {{"12345678901", 1234567890}, {"9999999999", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Dialog d;
    d.data().npc_id = kNpc;
    d.data().state = NpcDialogData::kNumberInput;
    auto shown = d.frame();
    EXPECT_TRUE(shown.shows("Digiteumnumero"));
    d.s.type(c.typed);
    (void)d.frame();
    EXPECT_LE(d.window.number_prompt->input.text.size(), 10U);
    d.s.key(NamedKey::Escape);
    (void)d.frame();
    ASSERT_TRUE(d.window.number_prompt);  // Escape leaves it open
    d.s.key(NamedKey::Enter);
    const auto out = d.frame();
    ASSERT_EQ(event_kinds(out.events), std::vector{GameEventKind::NpcInputNumber});
    EXPECT_EQ(out.events[0].get<events::NpcInputNumber>()->number, c.sent);
    EXPECT_FALSE(d.window.number_prompt);
    EXPECT_EQ(d.data().state, NpcDialogData::kNone);
  }
}

TEST(NpcDialogWindow, ShowsInEveryModeButNone) {
  NpcDialogWindow w;
  for (std::uint8_t mode = 0; mode <= 5; ++mode) {
    w.data.state = mode;
    EXPECT_EQ(w.is_showing(), mode != 0) << int(mode);
  }
  Dialog d;
  const auto out = d.frame();
  EXPECT_TRUE(out.calls().empty());
  EXPECT_FALSE(out.output.pointer_used);
}

TEST(NpcDialogWindow, TextureSizesComeFromTheirBitmaps) {
  NpcDialogWindow w;
  w.set_texture_sizes(kelvanor::test_support::size_lookup(
      {{"data/texture/유저인터페이스/btn_next.bmp", {50, 24}},
       {"data/texture/유저인터페이스/win_msgbox.bmp", {300, 130}},
       {"data/texture/유저인터페이스/sysbox_lu.bmp", {8, 9}},
       {"data/texture/유저인터페이스/sysbox_ru.bmp", {7, 9}},
       {"data/texture/유저인터페이스/sysbox_ld.bmp", {8, 6}}}));
  EXPECT_FLOAT_EQ(w.button_size.x, 50.0F);
  EXPECT_FLOAT_EQ(w.button_size.y, 24.0F);
  EXPECT_FLOAT_EQ(w.msgbox_size.x, 300.0F);
  EXPECT_TRUE(w.container.has_textures);
  NpcDialogWindow missing;
  missing.set_texture_sizes(kelvanor::test_support::size_lookup({}));
  EXPECT_FLOAT_EQ(missing.button_size.x, 42.0F);
  EXPECT_FALSE(missing.container.has_textures);
}

}  // namespace
}  // namespace npc_dialog_window_test
