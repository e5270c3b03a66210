#include <kelvanor/ai/config.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace companion_ai_config_window_test {
namespace {

namespace ai = kelvanor::ai;
namespace ts = kelvanor::test_support;
using kelvanor::game::event::GameEventKind;
using kelvanor::ui_component::game::CompanionAiConfigWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;

// The window stands at its default place; its content starts 37 lower.
constexpr float kX = 160;
constexpr float kY = 90;
constexpr float kTop = kY + 37;
constexpr float kTabWidth = 384.0F / 7.0F;

// The centre of field-list row k's widgets: "-", "+", check box, choice box.
float row_mid(int k) { return kTop + 18.0F * static_cast<float>(k) + 8; }
constexpr float kMinusX = kX + 245 + 8;
constexpr float kPlusX = kX + 245 + 104 + 8;
constexpr float kCheckX = kX + 245 + 108 + 6;
constexpr float kChoiceX = kX + 245 + 60;
// The tactic editor's column c.
float column_mid(int c) { return kTop + 22 + 18.0F * static_cast<float>(c) + 8; }
constexpr float kColumnMinusX = kX + 235 + 8;
constexpr float kColumnPlusX = kX + 235 + 114 + 8;
constexpr float kColumnChoiceX = kX + 235 + 65;

struct AiSettings {
  ts::Screen s;
  ts::GameRecords records;
  CompanionAiConfigWindow window;

  explicit AiSettings(std::size_t tab = 0) {
    records.companion_ai = ai::CompanionAiConfig::default_();
    window.open_at_tab(tab);
  }
  ai::CompanionAiConfig& config() { return records.companion_ai; }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

// The flat shapes whose box is exactly `r`.
std::vector<ts::Shape> shapes_over(const std::vector<UiDrawCall>& calls, const Rect& r) {
  std::vector<ts::Shape> out;
  for (const auto& shape : ts::shapes(calls)) {
    if (std::abs(shape.bounds.x - r.x) < 1e-3F && std::abs(shape.bounds.y - r.y) < 1e-3F &&
        std::abs(shape.bounds.width - r.width) < 1e-3F &&
        std::abs(shape.bounds.height - r.height) < 1e-3F) {
      out.push_back(shape);
    }
  }
  return out;
}

// The first text run on the field-list row k (the label).
std::string row_label(const std::vector<UiDrawCall>& calls, int k) {
  const auto runs = ts::runs_at(calls, kTop + 18.0F * static_cast<float>(k) + 12);
  return runs.empty() ? std::string() : runs.front().text;
}

TEST(CompanionAiConfigWindow, ClosedDrawsNothingAndEscapeClosesWithTheList) {
  AiSettings a;
  a.window.open = false;
  const auto closed = a.frame();
  EXPECT_TRUE(closed.calls().empty());
  EXPECT_TRUE(closed.events.empty());

  a.window.open_at_tab(1);
  a.window.open_dropdown = 3230;
  EXPECT_TRUE(a.window.wants_escape(a.records.data()));
  EXPECT_TRUE(a.window.on_escape(a.records.data()).empty());
  EXPECT_FALSE(a.window.open);
  EXPECT_FALSE(a.window.open_dropdown);
  EXPECT_FALSE(a.window.wants_escape(a.records.data()));
}

TEST(CompanionAiConfigWindow, PlacesItselfWithTitleAndCloseBox) {
  AiSettings a;
  const auto f = a.frame();
  EXPECT_EQ(a.s.window_rect(CompanionAiConfigWindow::kId), (Rect{kX, kY, 384, 340}));
  const auto title = ts::find_text(f.calls(), "Companion AI Settings");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, kX + 16);
  EXPECT_EQ(title->y, kY + 13);
  a.click(kX + 375, kY + 8);
  EXPECT_FALSE(a.window.open);
}

TEST(CompanionAiConfigWindow, OpenAtTabPastTheLastShowsThePlaceholder) {
  AiSettings a;
  a.window.scroll = 9;
  a.window.tactic_row = 2;
  a.window.open_dropdown = 3233;
  a.window.open_at_tab(9);
  EXPECT_EQ(a.window.tab, 6U);
  EXPECT_EQ(a.window.scroll, 0U);
  EXPECT_EQ(a.window.tactic_row, 2U);
  EXPECT_FALSE(a.window.open_dropdown);
  const auto f = a.frame();
  const auto placeholder = ts::find_text(f.calls(), "This tab arrives with a later tier.");
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->x, kX + 6);
  EXPECT_EQ(placeholder->y, kTop + 24);
  ts::expect_color(placeholder->color, {1, 0, 0, 1});
  // Below the tabs only the placeholder and the three buttons' captions.
  std::vector<std::string> below;
  for (const auto& run : ts::placed_texts(f.calls())) {
    if (run.y > kTop) below.push_back(run.text);
  }
  EXPECT_EQ(below, (std::vector<std::string>{"Thistabarriveswithalatertier.", "Apply", "Revert",
                                             "Defaults"}));
}

TEST(CompanionAiConfigWindow, TabsSelectResetTheListAndShareOneScroll) {
  AiSettings a;
  const float tab_y = kY + 17 + 9;
  const auto tab_x = [](int i) { return kX + kTabWidth * static_cast<float>(i) + 27; };
  a.window.scroll = 12;
  a.window.open_dropdown = 3239;
  a.click(tab_x(0), tab_y);
  EXPECT_EQ(a.window.tab, 0U);
  EXPECT_EQ(a.window.scroll, 12U) << "the selected tab changes nothing";
  EXPECT_EQ(a.window.open_dropdown, 3239U);

  a.click(tab_x(1), tab_y);
  EXPECT_EQ(a.window.tab, 1U);
  EXPECT_EQ(a.window.scroll, 0U);
  EXPECT_FALSE(a.window.open_dropdown);
  // The selected tab in blue, the others in the texture-less grey, each a
  // pixel smaller than its tab.
  const auto f = a.frame();
  const auto selected = shapes_over(f.calls(), {kX + kTabWidth, kY + 17, kTabWidth - 1, 17});
  ASSERT_EQ(selected.size(), 1U);
  ts::expect_color(selected[0].top, {0.72F, 0.79F, 0.93F, 1});
  const auto other = shapes_over(f.calls(), {kX, kY + 17, kTabWidth - 1, 17});
  ASSERT_EQ(other.size(), 1U);
  ts::expect_color(other[0].top, {0.95F, 0.95F, 0.96F, 1});

  // One scroll for both lists: scrolled on the Merc tab, kept on return.
  a.window.scroll = 5;
  (void)a.frame();
  a.window.tab = 0;
  const auto homun = a.frame();
  EXPECT_EQ(a.window.scroll, 5U);
  EXPECT_EQ(row_label(homun.calls(), 0), "OpportunisticTarget");

  a.window.set_has_grf_textures(true);
  const auto textured = a.frame();
  const auto grey = shapes_over(textured.calls(), {kX + kTabWidth, kY + 17, kTabWidth - 1, 17});
  ASSERT_EQ(grey.size(), 1U);
  ts::expect_color(grey[0].top, {0.70F, 0.70F, 0.74F, 1});
}

TEST(CompanionAiConfigWindow, HomunListHas65RowsFifteenVisible) {
  AiSettings a;
  const auto first = a.frame();
  // The first row is the "Basic" header: a blue strip with white text.
  const auto header = shapes_over(first.calls(), {kX + 2, kTop, 367, 17});
  ASSERT_EQ(header.size(), 1U);
  ts::expect_color(header[0].top, {0.51F, 0.58F, 0.78F, 1});
  const auto basic = ts::runs_at(first.calls(), kTop + 12);
  ASSERT_FALSE(basic.empty());
  EXPECT_EQ(basic.front().text, "Basic");
  EXPECT_EQ(basic.front().x, kX + 6);
  ts::expect_color(basic.front().color, {1, 1, 1, 1});
  EXPECT_EQ(row_label(first.calls(), 1), "AggroHP%");
  EXPECT_EQ(ts::runs_at(first.calls(), kTop + 18 + 12).front().x, kX + 14);
  EXPECT_EQ(row_label(first.calls(), 14), "AutoSkill");
  EXPECT_EQ(row_label(first.calls(), 15), "") << "only 15 rows are drawn";

  // The last position shows rows 50 to 64.
  a.window.scroll = 1000;
  const auto last = a.frame();
  EXPECT_EQ(a.window.scroll, 50U);
  EXPECT_EQ(row_label(last.calls(), 0), "KiteThreshold");
  EXPECT_EQ(row_label(last.calls(), 13), "PVP");
  EXPECT_EQ(row_label(last.calls(), 14), "PVPMode");

  // The Merc list: 47 rows.
  a.window.tab = 1;
  a.window.scroll = 1000;
  const auto merc = a.frame();
  EXPECT_EQ(a.window.scroll, 32U);
  EXPECT_EQ(row_label(merc.calls(), 14), "PVPMode");
}

TEST(CompanionAiConfigWindow, NumberButtonsStepWithinTheRange) {
  // Aggro HP % (row 1, 0..100 step 5).
  const struct {
    std::int32_t stored;
    bool plus;
    std::int32_t written;
  } cases[] = {
      {100, true, 100}, {7, false, 2},     {2, false, 0},  {0, false, 0},
      {130, true, 100}, {130, false, 125}, {-9, false, 0}, {-9, true, -4},
  };
  for (const auto& c : cases) {
    AiSettings a;
    a.config().homunculus.aggro_hp = c.stored;
    a.click(c.plus ? kPlusX : kMinusX, row_mid(1));
    EXPECT_EQ(a.config().homunculus.aggro_hp, c.written) << c.stored << (c.plus ? " +" : " -");
  }
  // Shown as stored, centred between the buttons, also outside the range.
  AiSettings shown;
  shown.config().homunculus.aggro_hp = 130;
  const auto f = shown.frame();
  const auto value = ts::runs_at(f.calls(), kTop + 18 + 11);
  ASSERT_EQ(value.size(), 1U);
  EXPECT_EQ(value[0].text, "130");
  EXPECT_EQ(value[0].x + 12, kX + 245 + 16 + 44);
}

TEST(CompanionAiConfigWindow, RestOffsetsAndSkillDelaysKeepTheirOwnRanges) {
  // Homun rows: 29 "Rest X Offset", 30 "Rest Y Offset", 22 "Auto Skill Delay".
  AiSettings a;
  a.window.scroll = 20;
  a.config().homunculus.rest_x_off = -6;
  a.config().homunculus.rest_y_off = 6;
  a.click(kMinusX, row_mid(9));
  a.click(kPlusX, row_mid(10));
  EXPECT_EQ(a.config().homunculus.rest_x_off, -6);
  EXPECT_EQ(a.config().homunculus.rest_y_off, 6);
  a.click(kPlusX, row_mid(9));
  EXPECT_EQ(a.config().homunculus.rest_x_off, -5);

  a.config().homunculus.auto_skill_delay = 750;
  a.click(kPlusX, row_mid(2));
  EXPECT_EQ(a.config().homunculus.auto_skill_delay, 800);
  a.config().homunculus.auto_skill_delay = 1950;
  a.click(kPlusX, row_mid(2));
  EXPECT_EQ(a.config().homunculus.auto_skill_delay, 2000);
  a.click(kPlusX, row_mid(2));
  EXPECT_EQ(a.config().homunculus.auto_skill_delay, 2000);

  // Merc row 15 "Auto Skill Delay" stops at 750.
  AiSettings m(1);
  m.window.scroll = 5;
  m.config().mercenary.auto_skill_delay = 750;
  const auto f = m.click(kPlusX, row_mid(10));
  EXPECT_EQ(row_label(f.calls(), 10), "AutoSkillDelay");
  EXPECT_EQ(m.config().mercenary.auto_skill_delay, 750);
}

TEST(CompanionAiConfigWindow, ToggleShowsNonZeroCheckedAndWritesOneOrZero) {
  // Row 4 "Use Attack Skill".
  AiSettings a;
  a.config().homunculus.use_attack_skill = 5;
  const float box_top = kTop + 18 * 4 + 2;
  const auto f = a.frame();
  EXPECT_EQ(shapes_over(f.calls(), {kX + 245 + 110, box_top + 2, 8, 8}).size(), 1U)
      << "the check mark of a checked box";
  a.click(kCheckX, row_mid(4));
  EXPECT_EQ(a.config().homunculus.use_attack_skill, 0);
  a.click(kCheckX, row_mid(4));
  EXPECT_EQ(a.config().homunculus.use_attack_skill, 1);
}

TEST(CompanionAiConfigWindow, ChoiceShowsUnknownValuesAsAQuestionMark) {
  // Row 3 "Use Skill Only": the box text sits 3 right of the box.
  AiSettings a;
  const float text_y = kTop + 18 * 3 + 1 + 12;
  a.config().homunculus.use_skill_only = 1;
  auto runs = ts::runs_at(a.frame().calls(), text_y);
  ASSERT_EQ(runs.size(), 1U);
  EXPECT_EQ(runs[0].text, "SkillOnly");
  EXPECT_EQ(runs[0].x, kX + 245 + 3);
  a.config().homunculus.use_skill_only = 9;
  runs = ts::runs_at(a.frame().calls(), text_y);
  ASSERT_EQ(runs.size(), 1U);
  EXPECT_EQ(runs[0].text, "?");
}

TEST(CompanionAiConfigWindow, TheOpeningPressNeverPicksALaterPressDoes) {
  // Row 16 "Auto Mob Mode" at the bottom (scroll 2, slot 14): its list of
  // three opens above the box and ends on the box's top edge.
  AiSettings a;
  a.window.scroll = 2;
  a.config().homunculus.auto_mob_mode = 2;
  const float box_top = kTop + 18 * 14 + 1;
  const auto opened = a.click(kChoiceX, box_top);
  ASSERT_EQ(a.window.open_dropdown, 3230U + 3 * 14);
  EXPECT_EQ(a.config().homunculus.auto_mob_mode, 2) << "no pick on the opening press";
  ASSERT_TRUE(a.window.last_overlay);
  EXPECT_EQ(*a.window.last_overlay, (Rect{kX + 245, box_top - 48, 120, 48}));
  EXPECT_TRUE(std::find(opened.texts.begin(), opened.texts.end(), "Aggressive") !=
              opened.texts.end());

  a.click(kChoiceX, box_top - 48 + 8);  // line 0, "Disabled"
  EXPECT_EQ(a.config().homunculus.auto_mob_mode, 0);
  EXPECT_FALSE(a.window.open_dropdown);
  const auto after = a.frame();
  EXPECT_FALSE(a.window.last_overlay);
  EXPECT_TRUE(std::find(after.texts.begin(), after.texts.end(), "Aggressive") == after.texts.end());
}

TEST(CompanionAiConfigWindow, APressOnTheListDoesNotOpenTheBoxUnderIt) {
  // Row 18 "Auto Combo Mode" in slot 14 (scroll 4) opens upwards over the
  // box of row 16 "Auto Mob Mode" in slot 12.
  AiSettings a;
  a.window.scroll = 4;
  a.click(kChoiceX, row_mid(14));
  ASSERT_EQ(a.window.open_dropdown, 3230U + 3 * 14);
  (void)a.frame();
  // Line 1 ("Tactics") lies over the lower half of the other box.
  const float line1 = kTop + 18 * 14 + 1 - 48 + 16 + 8;
  ASSERT_GE(line1, kTop + 18 * 12 + 1);
  ASSERT_LE(line1, kTop + 18 * 12 + 16);
  a.click(kChoiceX, line1);
  EXPECT_EQ(a.config().homunculus.auto_combo_mode, 1);
  EXPECT_FALSE(a.window.open_dropdown);
  EXPECT_EQ(a.config().homunculus.auto_mob_mode, ai::HomunConfig{}.auto_mob_mode);
}

TEST(CompanionAiConfigWindow, TooltipOverTheLabel) {
  AiSettings a;
  a.s.pointer(kX + 20, row_mid(1));
  auto f = a.frame();
  EXPECT_EQ(f.overlay_texts, (std::vector<std::string>{"OnlyaggresswhileHPisabovethispercent."}));
  a.s.pointer(kX + 6, row_mid(1));
  f = a.frame();
  EXPECT_TRUE(f.overlay_texts.empty());
}

// The tactic editor's title line.
std::string tactic_title(const std::vector<UiDrawCall>& calls) {
  const auto runs = ts::runs_at(calls, kTop + 12);
  for (const auto& run : runs) {
    if (run.x == kX + 34) return run.text;
  }
  return {};
}

ai::Tactic tactic_with_id(std::uint32_t id) {
  ai::Tactic t = ai::Tactic::default_row();
  t.id = id;
  t.name = "Poring";
  return t;
}

TEST(CompanionAiConfigWindow, AddTakesTheSmallestFreeIdFrom1001) {
  AiSettings a(2);
  a.config().homun_tactics = {tactic_with_id(0), tactic_with_id(13), tactic_with_id(1001),
                              tactic_with_id(1003)};
  a.window.open_dropdown = 3230;
  a.click(kX + 262 + 16, kTop + 9);
  ASSERT_EQ(a.config().homun_tactics.size(), 5U);
  EXPECT_EQ(a.config().homun_tactics.back().id, 1002U);
  EXPECT_EQ(a.config().homun_tactics.back().name, "New");
  EXPECT_EQ(a.window.tactic_row, 4U);
  EXPECT_FALSE(a.window.open_dropdown);
  EXPECT_EQ(tactic_title(a.frame().calls()), "#1002New");
  a.click(kX + 262 + 16, kTop + 9);
  EXPECT_EQ(a.config().homun_tactics.back().id, 1004U);

  // Navigation stops at both ends.
  a.click(kX + 236 + 11, kTop + 8);
  EXPECT_EQ(a.window.tactic_row, 5U);
  for (int i = 0; i < 7; ++i) a.click(kX + 6 + 11, kTop + 8);
  EXPECT_EQ(a.window.tactic_row, 0U);
  EXPECT_EQ(tactic_title(a.frame().calls()), "#0Poring");
}

TEST(CompanionAiConfigWindow, DelKeepsTheFallbackRowsAndRepairsAnEmptyList) {
  const float del_x = kX + 320 + 16;
  AiSettings a(3);
  a.config().merc_tactics = {tactic_with_id(0), tactic_with_id(13)};
  a.click(del_x, kTop + 9);
  a.window.tactic_row = 1;
  a.click(del_x, kTop + 9);
  EXPECT_EQ(a.config().merc_tactics.size(), 2U);

  a.config().merc_tactics = {tactic_with_id(1500)};
  a.config().merc_tactics[0].name.clear();
  a.window.tactic_row = 0;
  EXPECT_EQ(tactic_title(a.frame().calls()), "#1500(unnamed)");
  a.click(del_x, kTop + 9);
  ASSERT_EQ(a.config().merc_tactics.size(), 1U);
  EXPECT_EQ(a.config().merc_tactics[0], ai::Tactic::default_row());
  EXPECT_EQ(tactic_title(a.frame().calls()), "#0Default");

  // An empty list, or a row index past its end, is repaired.
  a.config().merc_tactics.clear();
  a.window.tactic_row = 7;
  (void)a.frame();
  EXPECT_EQ(a.config().merc_tactics.size(), 1U);
  EXPECT_EQ(a.window.tactic_row, 0U);
}

TEST(CompanionAiConfigWindow, TacticColumnsEditTheShownRow) {
  AiSettings a(2);
  a.config().homun_tactics = {tactic_with_id(0), tactic_with_id(1001)};
  a.window.tactic_row = 1;
  ai::Tactic& row = a.config().homun_tactics[1];
  row.weight = 1.25F;
  // Column 11 "Weight x10": shown 13; "-" writes 12.
  const auto f = a.frame();
  const auto weight = ts::runs_at(f.calls(), kTop + 22 + 18 * 11 + 11);
  ASSERT_EQ(weight.size(), 1U);
  EXPECT_EQ(weight[0].text, "13");
  a.click(kColumnMinusX, column_mid(11));
  EXPECT_EQ(row.weight, 1.2F);

  // Column 1 "Skill Use".
  row.skill = ai::SkillUse::uses(99);
  a.click(kColumnPlusX, column_mid(1));
  EXPECT_EQ(row.skill, ai::SkillUse::always());
  row.skill = ai::SkillUse::never();
  a.click(kColumnMinusX, column_mid(1));
  EXPECT_EQ(row.skill, ai::SkillUse::once_at_level(1));
  const auto skill = ts::runs_at(a.frame().calls(), kTop + 22 + 18 + 11);
  ASSERT_EQ(skill.size(), 1U);
  EXPECT_EQ(skill[0].text, "-1");
  EXPECT_EQ(a.config().homun_tactics[0], tactic_with_id(0)) << "only the shown row changes";
}

TEST(CompanionAiConfigWindow, TacticChoicesShowUnknownFormsAndPickReplacesThem) {
  const struct {
    int column;
    std::int32_t form;
  } cases[] = {{0, 13}, {0, 14}, {0, 15}, {6, 7}, {6, 10}};
  for (const auto& c : cases) {
    AiSettings a(2);
    a.config().homun_tactics = {tactic_with_id(0)};
    ai::Tactic& row = a.config().homun_tactics[0];
    if (c.column == 0) {
      row.basic = ai::basic_tactic_from_number(c.form);
    } else {
      row.skill_class = ai::skill_class_from_number(c.form);
    }
    const float box_text_y = kTop + 22 + 18.0F * static_cast<float>(c.column) + 1 + 12;
    const auto runs = ts::runs_at(a.frame().calls(), box_text_y);
    ASSERT_EQ(runs.size(), 1U) << c.form;
    EXPECT_EQ(runs[0].text, "?") << c.form;
    // Open the list below the box, then pick its line 3.
    a.click(kColumnChoiceX, column_mid(c.column));
    const float line3 = kTop + 22 + 18.0F * static_cast<float>(c.column) + 16 + 48 + 8;
    a.click(kColumnChoiceX, line3);
    if (c.column == 0) {
      EXPECT_EQ(row.basic, ai::BasicTactic::AttackLow) << c.form;
    } else {
      EXPECT_EQ(row.skill_class, ai::SkillClass::Mob) << c.form;
    }
  }
}

TEST(CompanionAiConfigWindow, BottomButtonsOnlyAskTheClient) {
  const struct {
    float x;
    GameEventKind kind;
  } cases[] = {
      {kX + 6 + 16, GameEventKind::SaveCompanionAiConfig},
      {kX + 96 + 42, GameEventKind::ReloadCompanionAiConfig},
      {kX + 186 + 42, GameEventKind::ResetCompanionAiConfig},
  };
  for (const auto& c : cases) {
    AiSettings a;
    a.config().homunculus.aggro_hp = 35;
    const auto before = a.config();
    const auto f = a.click(c.x, kY + 319 + 9);
    ASSERT_EQ(f.events.size(), 1U);
    EXPECT_EQ(f.events[0].kind(), c.kind);
    EXPECT_EQ(a.config(), before);
    EXPECT_TRUE(a.window.open);
  }
}

TEST(CompanionAiConfigWindow, EditsSurviveASaveAndLoad) {
  AiSettings a;
  a.click(kMinusX, row_mid(1));  // Aggro HP % 60 -> 55
  a.click(kCheckX, row_mid(4));  // Use Attack Skill 1 -> 0
  a.window.tab = 2;
  a.click(kX + 262 + 16, kTop + 9);  // a new homunculus row
  a.click(kColumnPlusX, column_mid(11));
  ASSERT_EQ(a.config().homunculus.aggro_hp, 55);
  ASSERT_EQ(a.config().homunculus.use_attack_skill, 0);
  ASSERT_EQ(a.config().homun_tactics.back().name, "New");

  const ts::TempDir dir;
  const auto path = dir.path() / "companion_ai.json";
  ASSERT_TRUE(ai::CompanionAiConfig::save(a.config(), path));
  EXPECT_EQ(ai::CompanionAiConfig::load_or_default(path), a.config());
}

TEST(CompanionAiConfigWindow, EveryFixedPathIsKnown) {
  const auto known = kelvanor::resources::all_static_paths();
  ASSERT_EQ(CompanionAiConfigWindow::grf_texture_paths().size(), 30U);
  for (const auto path : CompanionAiConfigWindow::grf_texture_paths()) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace companion_ai_config_window_test
