#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace companion_skill_windows_test {
namespace {

namespace events = kelvanor::game::event;
namespace ts = kelvanor::test_support;
using events::GameEventKind;
using events::UpgradeSkill;
using events::UseCompanionSkill;
using kelvanor::game::companion::HomunculusState;
using kelvanor::game::companion::MercenaryState;
using kelvanor::game::skill::SkillData;
using kelvanor::models::enums::SkillEnum;
using kelvanor::models::enums::SkillTargetType;
using kelvanor::ui_component::game::HomunSkillWindow;
using kelvanor::ui_component::game::MercenarySkillWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;

// Both windows stand at their default place (240, 340): row j spans
// y 357 + 36 j to 36 pixels lower over the whole width, the footer's
// buttons stand at y 539, "Fechar" from x 422 and "Usar" from x 376.
constexpr float kLeft = 240;
constexpr float kTop = 340;
constexpr Color kDrawnFill = {0.3F, 0.3F, 0.4F, 0.4F};
constexpr Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kBlackText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kWhiteText = {1.0F, 1.0F, 1.0F, 1.0F};

float row_top(std::size_t j) { return kTop + 17 + 36 * static_cast<float>(j); }

SkillData companion_skill(SkillEnum which, std::int16_t level = 3, std::uint16_t sp = 8,
                          std::uint8_t upgradable = 0,
                          SkillTargetType type = SkillTargetType::Target) {
  SkillData s;
  s.skill = which;
  s.level = level;
  s.sp = sp;
  s.upgradable = upgradable;
  s.target_type = type;
  return s;
}

const std::vector<SkillEnum> kSixSkills = {SkillEnum::HlifHeal,   SkillEnum::HlifAvoid,
                                           SkillEnum::HlifBrain,  SkillEnum::HlifChange,
                                           SkillEnum::HamiCastle, SkillEnum::HamiDefence};

// One of the two windows, open, over a companion with the given skills.
template <class W>
struct SkillScreen {
  ts::Screen s;
  ts::GameRecords records;
  W window;

  explicit SkillScreen(std::vector<SkillData> skills = {companion_skill(SkillEnum::HlifHeal)}) {
    window.open = true;
    if constexpr (std::is_same_v<W, HomunSkillWindow>) {
      records.homunculus = HomunculusState::new_(1);
      records.homunculus->skills = std::move(skills);
    } else {
      records.mercenary = MercenaryState::new_(2);
      records.mercenary->skills = std::move(skills);
    }
  }
  void drop_companion() {
    records.homunculus.reset();
    records.mercenary.reset();
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  // A frame after a press (and release) at (x, y).
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
    return frame();
  }
  // The drag under way after one more frame with the pointer at (x, y).
  std::optional<kelvanor::ui_core::DragPayload> drag_after_moving_to(float x, float y) {
    s.pointer(x, y);
    std::optional<kelvanor::ui_core::DragPayload> payload;
    const auto data = records.data();
    s.frame([&](UiFrame& f) {
      (void)window.build(f, data);
      (void)f.draw_drag_icon();
      payload = f.drag_info();
    });
    return payload;
  }
};

// The flat fills whose box is row j's.
std::size_t row_fills(const std::vector<kelvanor::ui_core::UiDrawCall>& calls, std::size_t j,
                      const Color& fill) {
  const auto shapes = ts::shapes(calls);
  return static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [&](const auto& sh) {
    return sh.bounds == Rect{kLeft, row_top(j), 232, 36} && sh.top == fill;
  }));
}

TEST(CompanionSkillWindows, PlusOnlyForARaisableSkillWhileThereArePoints) {
  struct Case {
    const char* name;
    std::uint16_t points;
    std::uint8_t upgradable;
    bool plus;
  };
  const Case cases[] = {
      {"no points", 0, 1, false},
      {"not raisable", 5, 0, false},
      {"raisable with points", 5, 1, true},
      // The server's points are a signed 16-bit value.
      {"points read as negative", 0xFFFF, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkillScreen<HomunSkillWindow> t({companion_skill(SkillEnum::HlifHeal, 3, 8, c.upgradable),
                                     companion_skill(SkillEnum::HlifAvoid, 2, 12)});
    t.records.homunculus->skill_points = c.points;
    const auto f = t.frame();
    EXPECT_EQ(f.shows("+"), c.plus);
    // "Sp : 8" (48 pixels) ends at 224, or 4 left of the 16-wide "+".
    const auto sp = ts::find_text(f.calls(), "Sp : 8");
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->x + 48, kLeft + (c.plus ? 204 : 224));
    EXPECT_EQ(sp->y, row_top(0) + 24);
    const auto other = ts::find_text(f.calls(), "Sp : 12");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->x + 56, kLeft + 224) << "the second skill is never raisable";
    EXPECT_TRUE(ts::find_text(
        f.calls(), "Skill Point: " + std::to_string(static_cast<std::int16_t>(c.points))));
    if (!c.plus) continue;
    // The "+" of row 0 at (448, 367): one 216, no selection, no drag.
    t.window.selected = 1;
    const auto raised = t.click(kLeft + 216, row_top(0) + 18);
    ASSERT_EQ(raised.events.size(), 1U);
    ASSERT_EQ(raised.events[0].kind(), GameEventKind::UpgradeSkill);
    EXPECT_EQ(raised.events[0].get<UpgradeSkill>()->skill_id, SkillEnum(SkillEnum::HlifHeal).id());
    EXPECT_EQ(t.window.selected, 1U);
    t.s.press();
    (void)t.frame();
    EXPECT_FALSE(t.drag_after_moving_to(kLeft + 100, row_top(0) + 18));
    t.s.release();
  }
}

TEST(CompanionSkillWindows, ShowTheFirstFiveSkillsWithIconNameAndLevel) {
  std::vector<SkillData> skills;
  for (std::size_t k = 0; k < kSixSkills.size(); ++k) {
    skills.push_back(companion_skill(kSixSkills[k], static_cast<std::int16_t>(k + 1)));
  }
  SkillScreen<HomunSkillWindow> t(skills);
  const auto f = t.frame();
  EXPECT_EQ(t.s.window_rect(HomunSkillWindow::kId), (Rect{kLeft, kTop, 232, 221}));
  const auto title = ts::find_text(f.calls(), "Homunculus Skill List");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, kLeft + 16);
  EXPECT_EQ(title->y, kTop + 13);
  for (std::size_t j = 0; j < 5; ++j) {
    SCOPED_TRACE(j);
    const auto name = ts::find_text(f.calls(), SkillEnum(kSixSkills[j]).to_name());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->x, kLeft + 40);
    EXPECT_EQ(name->y, row_top(j) + 14);
    const auto level = ts::find_text(f.calls(), "Lv : " + std::to_string(j + 1));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->x, kLeft + 40);
    EXPECT_EQ(level->y, row_top(j) + 28);
    const std::string icon = skills[j].icon_path();
    const auto icon_call = std::find_if(f.calls().begin(), f.calls().end(), [&](const auto& call) {
      return ts::image_of(call) == icon;
    });
    ASSERT_NE(icon_call, f.calls().end());
    EXPECT_EQ(ts::bounds(*icon_call), (Rect{kLeft + 8, row_top(j) + 6, 24, 24}));
  }
  EXPECT_FALSE(ts::find_text(f.calls(), SkillEnum(kSixSkills[5]).to_name()));
  EXPECT_FALSE(ts::find_text(f.calls(), "Lv : 6"));
  // Only the selected first row is filled while the pointer is away.
  EXPECT_EQ(row_fills(f.calls(), 0, kDrawnFill), 1U);
  EXPECT_EQ(row_fills(f.calls(), 1, kDrawnFill), 0U);
}

TEST(CompanionSkillWindows, AnAbsentCompanionHidesTheWindowAndItsSelectionComesBack) {
  SkillScreen<MercenarySkillWindow> t({companion_skill(SkillEnum::MsBash),
                                       companion_skill(SkillEnum::MsMagnum),
                                       companion_skill(SkillEnum::MsParrying)});
  (void)t.click(kLeft + 100, row_top(2) + 10);
  ASSERT_EQ(t.window.selected, 2U);
  t.drop_companion();
  t.s.pointer(kLeft + 100, row_top(1) + 10);
  t.s.press();
  t.s.release();
  const auto absent = t.frame();
  EXPECT_TRUE(absent.calls().empty());
  EXPECT_TRUE(absent.output.overlay_calls.empty());
  EXPECT_TRUE(absent.events.empty());
  EXPECT_FALSE(t.s.window_rect(MercenarySkillWindow::kId));
  EXPECT_TRUE(t.window.wants_escape(t.records.data())) << "Escape still closes it";

  t.records.mercenary = MercenaryState::new_(2);
  t.records.mercenary->skills = {companion_skill(SkillEnum::MsBash),
                                 companion_skill(SkillEnum::MsMagnum),
                                 companion_skill(SkillEnum::MsParrying)};
  t.s.pointer(-50, -50);
  const auto back = t.frame();
  EXPECT_EQ(t.window.selected, 2U);
  EXPECT_EQ(row_fills(back.calls(), 2, kDrawnFill), 1U);
  EXPECT_EQ(row_fills(back.calls(), 0, kDrawnFill), 0U);

  EXPECT_TRUE(t.window.on_escape(t.records.data()).empty());
  EXPECT_FALSE(t.window.open);
  EXPECT_TRUE(t.frame().calls().empty());
}

template <class W>
void expect_double_click_uses_once_and_press_drags(std::uint8_t companion_kind) {
  SkillScreen<W> t(
      {companion_skill(SkillEnum::HlifHeal, 4), companion_skill(SkillEnum::HlifAvoid, 5)});
  (void)t.frame();
  // Pressed twice, the button held after the second press.
  t.s.pointer(kLeft + 100, row_top(1) + 18);
  t.s.press();
  t.s.release();
  t.s.press();
  const auto used = t.frame();
  ASSERT_EQ(used.events.size(), 1U);
  ASSERT_EQ(used.events[0].kind(), GameEventKind::UseCompanionSkill);
  const auto* use = used.events[0].template get<UseCompanionSkill>();
  EXPECT_EQ(use->companion_kind, companion_kind);
  EXPECT_EQ(use->skill_id, SkillEnum(SkillEnum::HlifAvoid).id());
  EXPECT_EQ(use->level, 5);
  EXPECT_EQ(t.window.selected, 1U);
  EXPECT_FALSE(t.drag_after_moving_to(kLeft + 120, row_top(1) + 30)) << "moved, still held";
  t.s.release();
  (void)t.frame();

  // Much later, a single press selects row 0 and arms a drag of its skill.
  t.s.ctx.last_click_time -= std::chrono::seconds(5);
  t.s.pointer(kLeft + 100, row_top(0) + 18);
  t.s.press();
  EXPECT_FALSE(t.drag_after_moving_to(kLeft + 100, row_top(0) + 18)) << "armed, not moved";
  EXPECT_EQ(t.window.selected, 0U);
  const auto payload = t.drag_after_moving_to(kLeft + 110, row_top(0) + 18);
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->kind, W::kId);
  EXPECT_EQ(payload->value, SkillEnum(SkillEnum::HlifHeal).id());
  t.s.release();
}

TEST(CompanionSkillWindows, DoubleClickUsesOnceWithoutADragAndAPressDragsTheSkill) {
  {
    SCOPED_TRACE("homunculus");
    expect_double_click_uses_once_and_press_drags<HomunSkillWindow>(0);
  }
  {
    SCOPED_TRACE("mercenary");
    expect_double_click_uses_once_and_press_drags<MercenarySkillWindow>(1);
  }
}

template <class W>
void expect_footer(const std::string& title, std::uint8_t companion_kind) {
  SkillScreen<W> t(
      {companion_skill(SkillEnum::HlifHeal, 2), companion_skill(SkillEnum::HlifAvoid, 7)});
  if constexpr (std::is_same_v<W, HomunSkillWindow>) t.records.homunculus->skill_points = 9;
  auto f = t.frame();
  EXPECT_TRUE(ts::find_text(f.calls(), title));
  const auto points =
      ts::find_text(f.calls(), companion_kind == 0 ? "Skill Point: 9" : "Skill Point: 0");
  ASSERT_TRUE(points);
  EXPECT_EQ(points->x, kLeft + 8);
  EXPECT_EQ(points->y, kTop + 212);
  EXPECT_EQ(ts::captioned_button(f.calls(), "Fechar"), (Rect{kLeft + 182, kTop + 199, 42, 20}));
  EXPECT_EQ(ts::captioned_button(f.calls(), "Usar"), (Rect{kLeft + 136, kTop + 199, 42, 20}));

  // "Usar" uses the selection (the second row) ...
  t.window.selected = 1;
  f = t.click(kLeft + 150, kTop + 209);
  ASSERT_EQ(f.events.size(), 1U);
  const auto* use = f.events[0].template get<UseCompanionSkill>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->companion_kind, companion_kind);
  EXPECT_EQ(use->skill_id, SkillEnum(SkillEnum::HlifAvoid).id());
  EXPECT_EQ(use->level, 7);
  // ... and nothing once the list is shorter than the selection.
  t.window.selected = 2;
  t.s.ctx.last_click_time -= std::chrono::seconds(5);
  EXPECT_TRUE(t.click(kLeft + 150, kTop + 209).events.empty());
  // "Fechar" closes the window after this frame.
  t.s.ctx.last_click_time -= std::chrono::seconds(5);
  f = t.click(kLeft + 200, kTop + 209);
  EXPECT_FALSE(t.window.open);
  EXPECT_TRUE(ts::find_text(f.calls(), title)) << "the frame is drawn to its end";
  EXPECT_TRUE(t.frame().calls().empty());
  EXPECT_EQ(t.window.selected, 2U) << "the selection is kept while closed";
}

TEST(CompanionSkillWindows, FooterPointsButtonsAndTheUseButton) {
  {
    SCOPED_TRACE("homunculus");
    expect_footer<HomunSkillWindow>("Homunculus Skill List", 0);
  }
  {
    SCOPED_TRACE("mercenary");
    expect_footer<MercenarySkillWindow>("Mercenary Soldier Skill List", 1);
  }
}

TEST(CompanionSkillWindows, TheTitleCloseBoxClosesAfterTheFrame) {
  SkillScreen<HomunSkillWindow> t;
  (void)t.frame();
  const auto f = t.click(kLeft + 222, kTop + 7);
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(t.window.open);
  EXPECT_TRUE(ts::find_text(f.calls(), "HLIF_HEAL"));
  EXPECT_TRUE(t.frame().calls().empty());
}

TEST(CompanionSkillWindows, TextureSizesLookAndReportedSize) {
  HomunSkillWindow homun;
  MercenarySkillWindow merc;
  const auto lookup = ts::size_lookup({
      {"data/texture/유저인터페이스/btn_use.bmp", {50, 22}},
      {"data/texture/유저인터페이스/basic_interface/btn_close.bmp", {44, 18}},
      {"data/texture/유저인터페이스/basic_interface/skill_up_a.bmp", {14, 12}},
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {5, 6}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {7, 6}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {5, 9}},
  });
  homun.set_texture_sizes(lookup);
  merc.set_texture_sizes(lookup);
  EXPECT_EQ(homun.use_button_size, (kelvanor::ui_core::Vec2{50, 22}));
  EXPECT_EQ(homun.close_button_size, (kelvanor::ui_core::Vec2{44, 18}));
  EXPECT_EQ(homun.skill_up_size, (kelvanor::ui_core::Vec2{14, 12}));
  EXPECT_EQ(merc.use_button_size, (kelvanor::ui_core::Vec2{50, 22}));
  EXPECT_EQ(merc.close_button_size, (kelvanor::ui_core::Vec2{44, 18}));
  for (const auto* box : {&homun.container, &merc.container}) {
    EXPECT_TRUE(box->has_textures);
    EXPECT_EQ(box->right, 7.0F);
    EXPECT_EQ(box->bottom, 9.0F);
  }
  homun.set_has_grf_textures(true);
  EXPECT_TRUE(homun.container.skinned);
  homun.set_has_grf_textures(false);
  EXPECT_FALSE(homun.container.skinned);
  EXPECT_EQ(homun.window_size(), (kelvanor::ui_core::Vec2{232, 221}));
  EXPECT_EQ(merc.window_size(), (kelvanor::ui_core::Vec2{232, 221}));
  EXPECT_EQ(HomunSkillWindow::grf_texture_paths().size(), 22U);
  EXPECT_EQ(MercenarySkillWindow::grf_texture_paths().size(), 19U);

  // The window's own look for its build only.
  SkillScreen<MercenarySkillWindow> t;
  t.window.set_has_grf_textures(true);
  bool after = true;
  const auto data = t.records.data();
  t.s.frame([&](UiFrame& f) {
    (void)t.window.build(f, data);
    after = f.textures_loaded;
  });
  EXPECT_FALSE(after);
}

// ---- the tooltip

struct TooltipCase {
  const char* name;
  SkillData skill;
  std::vector<std::string> description;
  std::vector<std::string> lines;  // as drawn, spaces left out
  float width;
};

TEST(CompanionSkillTooltip, LinesWrapAndBoxSize) {
  using kelvanor::ui_component::game::homun_skill_window::draw_companion_skill_tooltip;
  const TooltipCase cases[] = {
      {"no SP cost, no description",
       companion_skill(SkillEnum::HlifHeal, 2, 0, 0, SkillTargetType::Passive),
       {},
       {"HLIF_HEAL", "Type:Passive", "Lv:2"},
       // "HLIF_HEAL" and "Type: Passive" are the widest, 13 characters.
       13 * 8 + 16},
      {"SP cost and a wrapped coloured description",
       companion_skill(SkillEnum::HlifAvoid, 1, 20, 0, SkillTargetType::MySelf),
       {"Cura.", "^ff0000aaaa bbbb cccc dddd eeee ffff gggg"},
       {"HLIF_AVOID", "Type:Self", "Lv:1", "SPCost:20", "Cura.", "aaaabbbbccccddddeeee",
        "ffffgggg"},
       // "aaaa bbbb cccc dddd eeee": 24 characters; its code takes no width.
       24 * 8 + 16},
  };
  for (const TooltipCase& c : cases) {
    SCOPED_TRACE(c.name);
    ts::GameRecords records;
    if (!c.description.empty()) {
      records.tables.skill_descriptions.descriptions[std::string(c.skill.skill.to_name())] =
          c.description;
    }
    kelvanor::ui_component::helper::DialogContainer box;
    ts::Screen s;
    const auto out = s.frame([&](UiFrame& f) {
      draw_companion_skill_tooltip(f, box, records.tables, c.skill, 300, 50);
    });
    EXPECT_TRUE(out.draw_calls.empty());
    EXPECT_EQ(ts::text_runs(out.overlay_calls), c.lines);
    const auto shapes = ts::shapes(out.overlay_calls);
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].bounds,
              (Rect{300, 50, c.width, 16 * static_cast<float>(c.lines.size()) + 16}));
    // Line i on the baseline 50 + 8 + 16 (i + 1), white on the dark box,
    // the coloured line and its continuation red.
    const auto placed = ts::placed_texts(out.overlay_calls);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].x, 308) << i;
      EXPECT_EQ(placed[i].y, 50 + 8 + 16 * static_cast<float>(i + 1)) << i;
      const bool red = placed[i].text.rfind("aaaa", 0) == 0 || placed[i].text == "ffffgggg";
      EXPECT_EQ(placed[i].color, red ? kRed : kWhiteText) << i;
    }
  }
}

TEST(CompanionSkillTooltip, TypeNamesAndTextColourOnTheSkinnedBox) {
  using kelvanor::ui_component::game::homun_skill_window::draw_companion_skill_tooltip;
  const struct {
    SkillTargetType type;
    const char* shown;
  } types[] = {
      {SkillTargetType::Passive, "Type:Passive"}, {SkillTargetType::Target, "Type:Target"},
      {SkillTargetType::Ground, "Type:Ground"},   {SkillTargetType::MySelf, "Type:Self"},
      {SkillTargetType::Party, "Type:Support"},   {SkillTargetType::Friend, "Type:Support"},
      {SkillTargetType::Trap, "Type:Trap"},
  };
  ts::GameRecords records;
  kelvanor::ui_component::helper::DialogContainer box;
  box.set_texture_sizes(ts::size_lookup({
      {"data/texture/유저인터페이스/sysbox_lu.bmp", {4, 4}},
      {"data/texture/유저인터페이스/sysbox_ru.bmp", {4, 4}},
      {"data/texture/유저인터페이스/sysbox_ld.bmp", {4, 4}},
  }));
  box.skinned = true;
  for (const auto& t : types) {
    SCOPED_TRACE(t.shown);
    ts::Screen s;
    const auto out = s.frame([&](UiFrame& f) {
      draw_companion_skill_tooltip(f, box, records.tables,
                                   companion_skill(SkillEnum::HlifHeal, 1, 0, 0, t.type), 0, 0);
    });
    const auto placed = ts::placed_texts(out.overlay_calls);
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_EQ(placed[1].text, t.shown);
    EXPECT_EQ(placed[1].color, kBlackText);
    EXPECT_EQ(ts::image_quads(out.overlay_calls, "data/texture/유저인터페이스/sysbox_lu.bmp"), 1U);
  }
}

TEST(CompanionSkillWindows, AHoveredRowShowsItsTooltipRightOfTheWindow) {
  SkillScreen<HomunSkillWindow> t(
      {companion_skill(SkillEnum::HlifHeal), companion_skill(SkillEnum::HlifAvoid)});
  t.s.pointer(kLeft + 100, row_top(1) + 5);
  const auto f = t.frame();
  ASSERT_FALSE(f.overlay_texts.empty());
  EXPECT_EQ(f.overlay_texts[0], "HLIF_AVOID");
  EXPECT_EQ(ts::shapes(f.output.overlay_calls)[0].bounds.x, kLeft + 236);
  EXPECT_EQ(ts::shapes(f.output.overlay_calls)[0].bounds.y, row_top(1));
  EXPECT_TRUE(f.output.pointer_on_control);
  // The hovered row and the selected one are both filled.
  EXPECT_EQ(row_fills(f.calls(), 0, kDrawnFill), 1U);
  EXPECT_EQ(row_fills(f.calls(), 1, kDrawnFill), 1U);
}

TEST(CompanionWindows, EveryFixedPathIsKnown) {
  std::vector<std::string_view> used;
  for (const auto paths :
       {HomunSkillWindow::grf_texture_paths(), MercenarySkillWindow::grf_texture_paths(),
        kelvanor::ui_component::game::MonsterInfoWindow::grf_texture_paths()}) {
    used.insert(used.end(), paths.begin(), paths.end());
  }
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace companion_skill_windows_test
