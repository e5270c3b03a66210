#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quest_windows_test {
namespace {

namespace events = kelvanor::game::event;
namespace qw = kelvanor::ui_component::game::quest_window;
using kelvanor::game::Quest;
using kelvanor::game::QuestObjective;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::game::QuestDetailWindow;
using kelvanor::ui_component::game::QuestWindow;
using kelvanor::ui_core::Rect;

// The list at its default place (0, 120): the list area from (20, 137),
// rows 36 high, "Ver" at (6, 298).
constexpr float kListY = 137;
constexpr float kRowStep = 36;

// Puts `quest` into the log as the quest messages would.
void hold(kelvanor::game::QuestLog& log, const Quest& quest) {
  kelvanor::game::QuestMissionData mission;
  mission.objectives = quest.objectives;
  mission.quest_id = quest.quest_id;
  mission.start_time = quest.start_time;
  if (quest.end_time != 0) mission.end_time = static_cast<std::int32_t>(quest.end_time);
  log.set_mission(mission);
  log.set_active(quest.quest_id, quest.active);
}

Quest make_quest(std::uint32_t id, bool active) {
  Quest quest;
  quest.quest_id = id;
  quest.active = active;
  return quest;
}

struct QuestList {
  Screen s;
  GameRecords records;
  QuestWindow window;

  QuestList() { window.open = true; }
  void add(std::uint32_t id, bool active) { hold(records.quests, make_quest(id, active)); }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y, bool right = false) {
    s.pointer(x, y);
    if (right) {
      s.right_press();
    } else {
      s.press();
    }
    auto f = frame();
    s.release();
    return f;
  }
  auto click_row(std::size_t i, bool right = false) {
    return click(100, kListY + kRowStep * static_cast<float>(i) + 18, right);
  }
  auto click_tab(int k) { return click(10, kListY + 31.333334F * static_cast<float>(k) + 15); }
  auto click_view() { return click(27, 308); }
  // The widths of the row separators drawn (one pixel high, below each row).
  template <class Frame>
  static std::vector<float> separator_widths(const Frame& f) {
    std::vector<float> widths;
    for (const auto& shape : shapes(f.calls())) {
      if (shape.bounds.height == 1 && shape.bounds.x == 20 && shape.top == qw::kSeparator) {
        widths.push_back(shape.bounds.width);
      }
    }
    return widths;
  }
};

TEST(QuestWindow, RowsAndScrollbarByTheNumberOfQuestsOnTheTab) {
  struct Case {
    std::size_t quests;
    std::size_t rows;
    float row_width;
    std::size_t largest_first_row;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{4, 4, 260, 0}, Case{5, 4, 247, 1}}) {
    SCOPED_TRACE(c.quests);
    QuestList l;
    for (std::uint32_t i = 0; i < c.quests; ++i) l.add(1000 + i, true);
    l.add(9000, false);  // on the other tab
    l.window.first_row = 9;
    const auto f = l.frame();
    const auto widths = QuestList::separator_widths(f);
    ASSERT_EQ(widths.size(), c.rows);
    for (const float w : widths) EXPECT_FLOAT_EQ(w, c.row_width);
    EXPECT_EQ(l.window.first_row, c.largest_first_row);
    EXPECT_FALSE(f.shows("Missão9000") || f.shows("Miss\xE3o9000"));
    EXPECT_EQ(f.shows("Miss\xE3o1000"), c.quests > 0 && c.largest_first_row == 0);
  }
}

TEST(QuestWindow, TabsFilterInLogOrderAndKeepTheSelection) {
  QuestList l;
  l.add(1, true);
  l.add(2, false);
  l.add(3, true);
  for (std::uint32_t i = 4; i < 10; ++i) l.add(i, false);
  (void)l.click_row(1);
  EXPECT_EQ(l.window.selected, 3U) << "tab 0 lists the active quests 1 and 3";

  l.window.first_row = 1;
  auto f = l.click_tab(1);
  EXPECT_EQ(l.window.tab, 1);
  f = l.frame();
  EXPECT_EQ(l.window.first_row, 0U);
  EXPECT_EQ(l.window.selected, 3U);
  EXPECT_TRUE(f.shows("Miss\xE3o2"));
  EXPECT_FALSE(f.shows("Miss\xE3o1"));

  // "Ver" still opens the quest selected on the other tab.
  f = l.click_view();
  ASSERT_EQ(f.events.size(), 1U);
  const auto* open = f.events[0].get_if<events::OpenQuestDetail>();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->quest_id, 3U);

  (void)l.click_tab(2);
  f = l.frame();
  EXPECT_TRUE(f.shows("Miss\xE3o1"));
  EXPECT_TRUE(f.shows("Miss\xE3o2"));
}

TEST(QuestWindow, ViewIsInertWithoutASelectionAndTheSelectionLeavesWithItsQuest) {
  QuestList l;
  l.add(7, true);
  EXPECT_TRUE(l.click_view().events.empty());
  (void)l.click_row(0);
  ASSERT_EQ(l.window.selected, 7U);
  l.records.quests.clear();
  (void)l.frame();
  EXPECT_FALSE(l.window.selected);
  EXPECT_TRUE(l.click_view().events.empty());
}

TEST(QuestWindow, RightClickSelectsAndAsksForTheOtherActiveState) {
  for (const bool active : {true, false}) {
    QuestList l;
    l.add(42, active);
    l.window.tab = 2;
    const auto f = l.click_row(0, true);
    EXPECT_EQ(l.window.selected, 42U);
    ASSERT_EQ(f.events.size(), 1U);
    const auto* change = f.events[0].get_if<events::SetQuestActive>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->quest_id, 42U);
    EXPECT_EQ(change->active, active ? 0 : 1);
  }
}

TEST(QuestWindow, ClosedByCloseBoxFecharAndEscape) {
  for (int how = 0; how < 3; ++how) {
    QuestList l;
    (void)l.frame();
    EXPECT_TRUE(l.window.wants_escape(l.records.data()));
    if (how == 0) (void)l.click(271, 128);
    if (how == 1) (void)l.click(250, 308);
    if (how == 2) {
      EXPECT_TRUE(l.window.on_escape(l.records.data()).empty());
    }
    EXPECT_FALSE(l.window.open) << how;
    EXPECT_TRUE(l.frame().calls().empty());
  }
}

TEST(QuestWindow, NamesAndIconsFromTheDisplayTable) {
  QuestList l;
  l.add(5, true);
  l.records.tables.quests.quests[5] = {"Caça aos Porings", "poring", "", "", ""};
  l.window.set_has_grf_textures(true);
  const auto f = l.frame();
  EXPECT_TRUE(find_text(f.calls(),
                        "Ca\xE7"
                        "aaosPorings"));
  bool icon = false;
  for (const auto& call : f.calls())
    icon = icon || image_of(call).find("poring") != std::string::npos;
  EXPECT_TRUE(icon);
}

// The detail at its default place (370, 60).
constexpr float kDetailX = 370;
constexpr float kDetailY = 60;

struct Detail {
  Screen s;
  GameRecords records;
  QuestDetailWindow window;

  explicit Detail(Quest quest) {
    hold(records.quests, quest);
    window.open(quest.quest_id);
  }
  auto frame() { return s.windows_frame(records.data(), window); }
};

TEST(QuestDetailWindow, ExpiryLineAsAUtcDate) {
  struct Case {
    std::uint32_t end_time;
    std::optional<std::string> line;
  };
  for (const auto& c :
       {Case{0, std::nullopt}, Case{1, "~ 1970/01/01 00:00"},
        Case{1700000000, "~ 2023/11/14 22:13"}, Case{951782400, "~ 2000/02/29 00:00"}}) {
    SCOPED_TRACE(c.end_time);
    Quest quest = make_quest(11, true);
    quest.end_time = c.end_time;
    Detail d(quest);
    const auto f = d.frame();
    ASSERT_TRUE(d.window.open_);
    std::size_t tilde_lines = 0;
    for (const auto& text : f.texts) tilde_lines += text.starts_with("~") ? 1 : 0;
    EXPECT_EQ(tilde_lines, c.line ? 1U : 0U);
    if (c.line) {
      EXPECT_EQ(qw::expiry_text(c.end_time), *c.line);
      const auto drawn = find_text(f.calls(), *c.line);
      ASSERT_TRUE(drawn);
      EXPECT_FLOAT_EQ(drawn->x, kDetailX + 120);
      EXPECT_FLOAT_EQ(drawn->y, kDetailY + 68);
      expect_color(drawn->color, qw::kExpiry);
    }
  }
}

TEST(QuestDetailWindow, FirstThreeObjectivesWithTheirCounts) {
  Quest quest = make_quest(12, true);
  for (int i = 0; i < 5; ++i) {
    QuestObjective objective;
    objective.name = "Monstro" + std::to_string(i);
    objective.count = static_cast<std::uint32_t>(i);
    objective.goal = 10;
    quest.objectives.push_back(objective);
  }
  Detail d(quest);
  const auto f = d.frame();
  for (int i = 0; i < 3; ++i) {
    const auto name = find_text(f.calls(), "Monstro" + std::to_string(i));
    ASSERT_TRUE(name) << i;
    EXPECT_FLOAT_EQ(name->y, kDetailY + 338 + 14.0F * static_cast<float>(i));
    EXPECT_TRUE(f.shows(std::to_string(i) + "/10"));
  }
  EXPECT_FALSE(f.shows("Monstro3"));
  EXPECT_FALSE(f.shows("3/10"));
}

TEST(QuestDetailWindow, LongDescriptionDrawsEveryLine) {
  Detail d(make_quest(13, true));
  std::string description;
  // Each word fills most of the 300-px width (8-px glyphs), one line each.
  for (int i = 0; i < 20; ++i) description += "linha" + std::string(25, 'a' + i) + " ";
  d.records.tables.quests.quests[13] = {"Longa", "", "", "Resumo", description};
  const auto f = d.frame();
  ASSERT_EQ(d.window.description_lines.size(), 20U);
  const auto last = find_text(f.calls(), "linha" + std::string(25, 't'));
  ASSERT_TRUE(last);
  EXPECT_FLOAT_EQ(last->y, kDetailY + 160 + 14 * 19);
  EXPECT_TRUE(f.shows("Resumo"));
  EXPECT_TRUE(f.shows("Longa"));
}

TEST(QuestDetailWindow, TitleAndPicturesFallBack) {
  // No display table: "Missão {id}". A table without the quest: the table's
  // own fallbacks.
  {
    Detail d(make_quest(14, true));
    EXPECT_TRUE(d.frame().shows("Miss\xE3o14"));
  }
  Detail d(make_quest(15, true));
  d.records.tables.quests.quests[99] = {"Outra", "", "", "", ""};
  d.window.set_has_grf_textures(true);
  const auto f = d.frame();
  EXPECT_TRUE(f.shows("UnknownQuest"));
  bool picture = false;
  for (const auto& call : f.calls()) {
    picture = picture || image_of(call).find("que_noimage") != std::string::npos;
  }
  EXPECT_TRUE(picture);
  EXPECT_NE(d.records.tables.quests.icon_texture(15).find("sg_feel"), std::string::npos);
}

TEST(QuestDetailWindow, ClosesItselfWhenTheQuestLeavesTheLog) {
  Detail d(make_quest(16, true));
  (void)d.frame();
  EXPECT_TRUE(d.s.window_rect(QuestDetailWindow::kId));
  EXPECT_EQ(*d.s.window_rect(QuestDetailWindow::kId), (Rect{kDetailX, kDetailY, 350, 375}));
  d.records.quests.clear();
  const auto f = d.frame();
  EXPECT_FALSE(d.window.open_);
  EXPECT_TRUE(f.calls().empty());
  EXPECT_TRUE(f.events.empty());
}

TEST(QuestDetailWindow, EscapeAndCloseBoxClose) {
  for (const bool by_escape : {false, true}) {
    Detail d(make_quest(17, true));
    (void)d.frame();
    EXPECT_TRUE(d.window.wants_escape(d.records.data()));
    if (by_escape) {
      EXPECT_TRUE(d.window.on_escape(d.records.data()).empty());
    } else {
      d.s.pointer(kDetailX + 341, kDetailY + 9);
      d.s.press();
      (void)d.frame();
      d.s.release();
    }
    EXPECT_FALSE(d.window.open_);
  }
}

}  // namespace
}  // namespace quest_windows_test
