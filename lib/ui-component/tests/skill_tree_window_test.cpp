#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::skill_tree_window_test {
namespace {

using game::SkillTreeWindow;
using ::kelvanor::game::event::GameEventKind;
using ::kelvanor::game::event::UpgradeSkill;
using ::kelvanor::game::event::UseSkill;
using ::kelvanor::game::skill::SkillData;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
using test_support::find_text;
using test_support::GameRecords;
using test_support::Screen;

SkillData skill(SkillEnum which, std::int16_t level, SkillTargetType type = SkillTargetType::Target,
                std::uint16_t sp = 8) {
  SkillData s;
  s.skill = which;
  s.level = level;
  s.use_level_ = level;
  s.sp = sp;
  s.target_type = type;
  return s;
}

// The window at its default place, (400, 100): row i spans y 117 + 36 i
// to 36 pixels lower, from x 406 to 650.
struct Tree {
  Screen s;
  GameRecords records;
  SkillTreeWindow window;

  Tree() { window.open = true; }
  void learn(std::vector<SkillData> skills) { records.skills.set_skills(std::move(skills)); }
  auto frame() { return s.windows_frame(records.data(), window); }
  static float row_top(int i) { return 117.0F + 36.0F * static_cast<float>(i); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
  void double_click(float x, float y) {
    click(x, y);
    s.press();
    s.release();
  }
  // A frame that also moves an armed drag on, as the in-game assembly
  // does; the drag under way after it, if any.
  std::optional<ui_core::DragPayload> drag_frame() {
    std::optional<ui_core::DragPayload> payload;
    const auto data = records.data();
    s.frame([&](ui_core::UiFrame& f) {
      (void)window.build(f, data);
      (void)f.draw_drag_icon();
      payload = f.drag_info();
    });
    return payload;
  }
};

TEST(SkillTreeWindow, TheScrollbarStopsSevenRowsBeforeTheEnd) {
  for (const std::size_t n : {10U, 7U}) {
    SCOPED_TRACE(n);
    Tree t;
    std::vector<SkillData> skills;
    for (std::size_t k = 0; k < n; ++k) {
      skills.push_back(skill(*SkillEnum::from_index(k + 1), 1));
    }
    t.learn(skills);
    t.window.scroll_row = 9;
    (void)t.frame();
    EXPECT_EQ(t.window.scroll_row, n - 7);
  }
  // From row 3 the first visible row shows the fourth skill.
  Tree t;
  t.learn({skill(SkillEnum::SmSword, 1), skill(SkillEnum::SmTwohand, 1),
           skill(SkillEnum::SmRecovery, 1), skill(SkillEnum::SmBash, 1),
           skill(SkillEnum::SmProvoke, 1), skill(SkillEnum::SmMagnum, 1),
           skill(SkillEnum::SmEndure, 1), skill(SkillEnum::MgSight, 1)});
  t.window.scroll_row = 1;
  const auto f = t.frame();
  const auto first = find_text(f.calls(), "SM_TWOHAND");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->y, Tree::row_top(0) + 14);
  EXPECT_FALSE(find_text(f.calls(), "SM_SWORD"));
}

TEST(SkillTreeWindow, PassiveAndUnlearnedSkillsCannotBeUsedOrDragged) {
  struct Case {
    SkillData skill;
    const char* sp_text;
    float icon_alpha;
  };
  const Case cases[] = {
      {skill(SkillEnum::SmSword, 5, SkillTargetType::Passive), "Passiva", 1.0F},
      {skill(SkillEnum::SmBash, 0), "Sp : 8", 0.5F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sp_text);
    Tree t;
    // Both would offer a level choice if they were usable.
    t.records.tables.skill_use_levels.force_level_select(c.skill.skill);
    t.learn({c.skill});
    const float y = Tree::row_top(0) + 18;
    (void)t.frame();
    t.double_click(600, y);
    auto f = t.frame();
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(find_text(f.calls(), c.sp_text));
    EXPECT_FALSE(find_text(f.calls(), ">")) << "no level boxes";
    int icons = 0;
    for (const auto& call : f.calls()) {
      if (test_support::image_of(call) == c.skill.icon_path()) {
        ++icons;
        EXPECT_EQ(call.vertices[0].color[3], c.icon_alpha);
      }
    }
    EXPECT_EQ(icons, 1);
    // The tooltip still shows.
    EXPECT_FALSE(f.overlay_texts.empty());
    t.s.press();
    (void)t.drag_frame();
    t.s.pointer(620, y);
    EXPECT_FALSE(t.drag_frame());
  }
}

TEST(SkillTreeWindow, PlusOnlyWithSkillPointsAndItAsksForTheSkill) {
  for (const std::uint32_t points : {0U, 1U}) {
    SCOPED_TRACE(points);
    Tree t;
    auto bash = skill(SkillEnum::SmBash, 3);
    bash.upgradable = 1;
    t.learn({bash});
    t.records.character.skill_points = points;
    auto f = t.frame();
    EXPECT_EQ(f.shows("+"), points > 0);
    EXPECT_TRUE(find_text(f.calls(), "Pontos de habilidade: " + std::to_string(points)));
    if (points == 0) continue;
    // The "+" at x + 197 - 16, 10 pixels into the row.
    t.click(589, Tree::row_top(0) + 18);
    f = t.frame();
    ASSERT_EQ(f.events.size(), 1U) << "the press on the button neither uses nor drags";
    ASSERT_EQ(f.events[0].kind(), GameEventKind::UpgradeSkill);
    EXPECT_EQ(f.events[0].get<UpgradeSkill>()->skill_id, SkillEnum(SkillEnum::SmBash).id());
  }
}

TEST(SkillTreeWindow, TheLevelBoxesChooseTheUseLevelFromTheNextFrame) {
  Tree t;
  auto bash = skill(SkillEnum::SmBash, 5);
  bash.use_level_ = 3;
  t.learn({bash});
  t.records.tables.skill_use_levels =
      ::kelvanor::game::data_table::SkillUseLevelTable::from_entries(
          {{"SM_BASH", {8, 9, 10, 11, 12}}});
  auto f = t.frame();
  const float r = Tree::row_top(0);
  ASSERT_TRUE(find_text(f.calls(), "Lv : 3 / 5"));
  EXPECT_TRUE(find_text(f.calls(), "Sp : 10"));
  // "Lv : 3 / 5" is 10 characters, so ">" stands at x + 53 + 80.
  const auto higher = find_text(f.calls(), ">");
  ASSERT_TRUE(higher);
  EXPECT_EQ(higher->x, 533.0F);
  EXPECT_EQ(higher->y, r + 28);
  t.click(538, r + 24);
  f = t.frame();
  EXPECT_TRUE(find_text(f.calls(), "Lv : 3 / 5")) << "the change applies after the rows";
  EXPECT_TRUE(f.events.empty());
  f = t.frame();
  EXPECT_TRUE(find_text(f.calls(), "Lv : 4 / 5"));
  EXPECT_TRUE(find_text(f.calls(), "Sp : 11"));
  for (int i = 0; i < 2; ++i) {
    t.click(538, r + 24);
    (void)t.frame();
  }
  EXPECT_TRUE(find_text(t.frame().calls(), "Lv : 5 / 5"));
  // A double click on a box changes the level but uses nothing.
  t.double_click(443, r + 24);
  f = t.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(t.records.skills.get_skill_mut(SkillEnum::SmBash)->use_level(), 4);
}

TEST(SkillTreeWindow, DoubleClickUsesTheSkillAtItsClampedLevel) {
  Tree t;
  auto bash = skill(SkillEnum::SmBash, 4);
  bash.use_level_ = 9;  // more than learned: used at 4
  t.learn({skill(SkillEnum::SmSword, 1, SkillTargetType::Passive), bash});
  (void)t.frame();
  t.double_click(600, Tree::row_top(1) + 18);
  const auto f = t.frame();
  ASSERT_EQ(f.events.size(), 1U);
  ASSERT_EQ(f.events[0].kind(), GameEventKind::UseSkill);
  const auto* use = f.events[0].get<UseSkill>();
  EXPECT_EQ(use->skill_id, SkillEnum(SkillEnum::SmBash).id());
  EXPECT_EQ(use->level, 4);
}

TEST(SkillTreeWindow, PressAndMoveDragsTheNumericSkillId) {
  Tree t;
  t.learn({skill(SkillEnum::SmBash, 2)});
  (void)t.drag_frame();
  t.s.pointer(600, Tree::row_top(0) + 18);
  t.s.press();
  EXPECT_FALSE(t.drag_frame()) << "armed, not yet moved";
  t.s.pointer(606, Tree::row_top(0) + 18);
  const auto payload = t.drag_frame();
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->kind, 1200U);
  EXPECT_EQ(payload->value, SkillEnum(SkillEnum::SmBash).id());
}

TEST(SkillTreeWindow, TheTooltipNamesTypeAndOnlyAPositiveSpCost) {
  for (const std::uint16_t sp : {0, 12}) {
    SCOPED_TRACE(sp);
    Tree t;
    t.learn({skill(SkillEnum::MgSight, 1, SkillTargetType::MySelf, sp)});
    t.records.tables.skill_descriptions.descriptions["MG_SIGHT"] = {"Revela inimigos.",
                                                                    "^ff0000Nivel 1^000000"};
    t.s.pointer(600, Tree::row_top(0) + 18);
    const auto f = t.frame();
    // Spaces draw no glyph, and the fake atlas reads back the low byte of
    // "ó".
    std::vector<std::string> want = {"MG_SIGHT", "Tipo:Pr\xF3priopersonagem"};
    if (sp > 0) want.emplace_back("CustodeSP:12");
    want.emplace_back("Revelainimigos.");
    want.emplace_back("Nivel1");
    EXPECT_EQ(f.overlay_texts, want);
  }
  EXPECT_EQ(game::skill_tree_window::target_type_name(SkillTargetType::Trap), "Armadilha");
  EXPECT_EQ(game::skill_tree_window::target_type_name(SkillTargetType::Friend), "Desconhecido");
  EXPECT_EQ(game::skill_tree_window::target_type_name(SkillTargetType::Ground), "Terreno");
}

TEST(SkillTreeWindow, TheCloseBoxEndsTheFrameAndFecharClosesFromTheNext) {
  Tree t;
  t.learn({skill(SkillEnum::SmBash, 2)});
  (void)t.frame();
  t.click(658, 108);
  auto f = t.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(t.window.open);
  EXPECT_FALSE(find_text(f.calls(), "SM_BASH")) << "nothing after the close box";
  EXPECT_FALSE(find_text(f.calls(), "Pontos de habilidade: 0"));
  EXPECT_TRUE(t.frame().calls().empty());

  t.window.open = true;
  (void)t.frame();
  t.click(641, 382);  // "Fechar", 42 x 20 ending at x + 262
  f = t.frame();
  EXPECT_TRUE(f.shows("Fechar"));
  EXPECT_FALSE(t.window.open);
  EXPECT_TRUE(t.frame().calls().empty());
}

TEST(SkillTreeWindow, TheFramesTexturesFlagIsLeftAsItIs) {
  Tree t;
  t.window.set_has_grf_textures(true);
  EXPECT_TRUE(t.window.tooltip_frame.skinned);
  t.learn({skill(SkillEnum::SmBash, 2)});
  bool inside = true;
  const auto data = t.records.data();
  t.s.frame([&](ui_core::UiFrame& f) {
    (void)t.window.build(f, data);
    inside = f.textures_loaded;
  });
  EXPECT_FALSE(inside) << "the screen's flag, not the window's";
}

}  // namespace
}  // namespace kelvanor::ui_component::skill_tree_window_test
