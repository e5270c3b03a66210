#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace text_prompt_windows_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEventKind;
using kelvanor::models::enums::SkillEnum;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::ShortcutListWindow;
using kelvanor::ui_component::game::SkillTalkboxDialog;
using kelvanor::ui_core::event::NamedKey;

// The list at its default place, (520, 160): row k's field at
// (580, 185 + 22k), 162 x 16; the emotion button 42 x 20 at (700, 418).
struct ShortcutList {
  Screen s;
  GameRecords records;
  ShortcutListWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
  void click_row(std::size_t row) { click(600.0F, 193.0F + 22.0F * static_cast<float>(row)); }
};

TEST(ShortcutListWindow, StoredTextsFillTheRowsAndEachEditIsReportedOnce) {
  ShortcutList l;
  l.window.set_bindings({"/sit", "/stand", "/bye"});
  l.window.open = true;
  auto first = l.frame();
  EXPECT_TRUE(first.events.empty()) << "opening reports nothing";
  EXPECT_EQ(l.window.entries[2].text, "/bye");
  EXPECT_EQ(l.window.entries[3].text, "");
  EXPECT_TRUE(first.shows("Alt+1"));
  EXPECT_TRUE(first.shows("Alt+0"));
  EXPECT_EQ(ShortcutListWindow::key_label(9), "Alt + 0");
  EXPECT_EQ(ShortcutListWindow::key_label(0), "Alt + 1");

  l.click_row(4);
  (void)l.frame();
  l.s.type("x");
  const auto edited = l.frame();
  ASSERT_EQ(edited.events.size(), 1U);
  const auto* change = edited.events[0].get<events::SetShortcutCommands>();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->commands[0], "/sit");
  EXPECT_EQ(change->commands[4], "x");
  EXPECT_EQ(change->commands[9], "");
  EXPECT_TRUE(l.frame().events.empty()) << "the next frame without typing";
}

TEST(ShortcutListWindow, ButtonTogglesTheEmotionWindowAndTheBoxesClose) {
  ShortcutList l;
  l.window.set_bindings({});
  l.window.open = true;
  (void)l.frame();
  for (int i = 0; i < 2; ++i) {
    l.click(720.0F, 428.0F);
    EXPECT_EQ(event_kinds(l.frame().events), std::vector{GameEventKind::ToggleEmotion});
  }
  // A stored text longer than a field takes is kept whole.
  const std::string long_text(30, 'a');
  l.window.set_bindings({long_text});
  EXPECT_EQ(l.window.entries[0].text, long_text);
  EXPECT_TRUE(l.frame().events.empty());

  EXPECT_TRUE(l.window.wants_escape(l.records.data()));
  EXPECT_TRUE(l.window.on_escape(l.records.data()).empty());
  EXPECT_FALSE(l.window.open);
  EXPECT_TRUE(l.frame().calls().empty()) << "closed: nothing drawn";

  l.window.open = true;
  (void)l.frame();
  l.click(741.0F, 168.0F);  // the close box, 11 x 11 at (736, 163)
  (void)l.frame();
  EXPECT_FALSE(l.window.open);
}

// The prompt is centred on the 800 x 600 screen; its keys reach it through
// its own field, which holds the keyboard while it is open.
TEST(SkillTalkboxDialog, AnswersWithTheCastOrCancels) {
  struct Case {
    const char* name;
    std::string typed;
    NamedKey key;
    std::optional<GameEventKind> answer;
  };
  const Case cases[] = {
      {"Enter with a message", "hello", NamedKey::Enter, GameEventKind::UseGroundSkillWithText},
      {"Enter on an empty field stays", "", NamedKey::Enter, std::nullopt},
      {"Escape cancels", "hello", NamedKey::Escape, GameEventKind::CloseTransientDialog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    GameRecords records;
    SkillTalkboxDialog dialog(SkillEnum::MsBash, 3, 120, 45);
    (void)s.windows_frame(records.data(), dialog);
    if (!c.typed.empty()) s.type(c.typed);
    s.key(c.key);
    const auto answered = s.windows_frame(records.data(), dialog);
    if (!c.answer) {
      EXPECT_TRUE(answered.events.empty());
      continue;
    }
    ASSERT_EQ(answered.events.size(), 1U);
    ASSERT_EQ(answered.events[0].kind(), *c.answer);
    if (*c.answer == GameEventKind::UseGroundSkillWithText) {
      const auto* cast = answered.events[0].get<events::UseGroundSkillWithText>();
      EXPECT_EQ(cast->text, "hello");
      EXPECT_EQ(cast->skill_id, SkillEnum(SkillEnum::MsBash).id());
      EXPECT_EQ(cast->level, 3);
      EXPECT_EQ(cast->x, 120);
      EXPECT_EQ(cast->y, 45);
    }
  }
}

}  // namespace
}  // namespace text_prompt_windows_test
