#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mercenary_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace mw = kelvanor::ui_component::game::mercenary_window;
namespace ts = kelvanor::test_support;
using events::GameEventKind;
using kelvanor::game::companion::MercenaryState;
using kelvanor::ui_component::game::MercenaryWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;

#define KELVANOR_UI "data/texture/유저인터페이스/"
const std::string kRedCap = KELVANOR_UI "basic_interface/gzered_left.bmp";
const std::string kBlueCap = KELVANOR_UI "basic_interface/gzeblue_left.bmp";
const std::string kDismissImage = KELVANOR_UI "btn_fired.bmp";
const std::string kSkillImage = KELVANOR_UI "btn_skill.bmp";
#undef KELVANOR_UI

// The window stands at its default place (240, 140).
constexpr float kX = 240;
constexpr float kY = 140;
constexpr Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kSkinnedLabel = {0.14F, 0.2F, 0.38F, 1.0F};
constexpr Color kDrawnLabel = {0.45F, 0.65F, 1.0F, 1.0F};

struct Merc {
  ts::Screen s;
  ts::GameRecords records;
  MercenaryWindow window;

  explicit Merc(bool textured = false) {
    MercenaryState m = MercenaryState::new_(2);
    m.name = "Archer";
    m.level = 30;
    m.hp = 300;
    m.max_hp = 400;
    m.sp = 10;
    m.max_sp = 100;
    m.contract_expiry = 1700000000;
    m.summon_count = 7;
    m.kill_count = 1234;
    m.loyalty = 55;
    m.fighting_values = {21, 22, 23, 24, 25, 26, 27, 500};
    records.mercenary = m;
    window.open = true;
    window.set_has_grf_textures(textured);
  }
  MercenaryState& merc() { return *records.mercenary; }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

TEST(MercenaryWindow, DrawsNothingWhileClosedOrWithoutAMercenary) {
  Merc m;
  m.records.mercenary.reset();
  const auto data = m.records.data();
  const auto f = m.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(m.window.wants_escape(data));
  EXPECT_TRUE(m.window.on_escape(data).empty());
  EXPECT_FALSE(m.window.open);

  Merc closed;
  closed.window.open = false;
  EXPECT_TRUE(closed.frame().calls().empty());
}

TEST(MercenaryWindow, ExpiryIsTheUtcMonthDayHourAndMinute) {
  const struct {
    std::int32_t expiry;
    std::string text;
  } cases[] = {
      {1700000000, "11/14 22:13"},  // 22:13:20 on 14 November 2023
      {1709251200, "03/01 00:00"},  // midnight, 1 March 2024
      {951782400, "02/29 00:00"},   // midnight, 29 February 2000
      {59, "01/01 00:00"},         {2147483647, "01/19 03:14"}, {0, "-"}, {-1, "-"},
      {-2147483647 - 1, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(mw::expiry_text(c.expiry), c.text) << c.expiry;

  // The record's unsigned field: 2^31 and above read as past.
  for (const auto& [stored, shown] : std::vector<std::pair<std::uint32_t, std::string>>{
           {1700000000, "11/14 22:13"}, {0, "-"}, {4294967295U, "-"}, {2147483648U, "-"}}) {
    Merc m;
    m.merc().contract_expiry = stored;
    const auto row = ts::runs_at(m.frame().calls(), kY + 109);
    ASSERT_EQ(row.size(), 2U);
    EXPECT_EQ(row[0].text, "Expiration");
    EXPECT_EQ(row[1].x, kX + 154);
    std::string glyphs = shown;  // spaces have no glyph
    glyphs.erase(std::remove(glyphs.begin(), glyphs.end(), ' '), glyphs.end());
    EXPECT_EQ(row[1].text, glyphs);
    ts::expect_color(row[1].color, kRed);
  }
}

TEST(MercenaryWindow, ButtonsStandRightAlignedByTheirTextureWidths) {
  const struct {
    std::optional<float> skill_width;
    std::optional<float> dismiss_width;
    float skill_x;
    float dismiss_x;
  } cases[] = {
      {std::nullopt, std::nullopt, 188, 142},
      {60, 50, 170, 116},
      {60, std::nullopt, 170, 124},
  };
  for (const auto& c : cases) {
    Merc m;
    std::map<std::string, kelvanor::ui_core::TextureSize> sizes;
    if (c.skill_width) sizes[kSkillImage] = {static_cast<std::uint32_t>(*c.skill_width), 20};
    if (c.dismiss_width) sizes[kDismissImage] = {static_cast<std::uint32_t>(*c.dismiss_width), 20};
    m.window.set_texture_sizes(ts::size_lookup(sizes));
    const auto f = m.frame();
    const auto skill = ts::captioned_button(f.calls(), "Skill");
    const auto dismiss = ts::captioned_button(f.calls(), "Dismiss");
    ASSERT_TRUE(skill && dismiss);
    EXPECT_EQ(skill->x, kX + c.skill_x);
    EXPECT_EQ(skill->y, kY + 41);
    EXPECT_EQ(dismiss->x, kX + c.dismiss_x);
    EXPECT_EQ(skill->x + skill->width, kX + 230);
  }
}

TEST(MercenaryWindow, CombatValuesWithLabelsInBothLooks) {
  for (const bool textured : {false, true}) {
    for (const auto& [delay, shown] :
         std::vector<std::pair<std::int16_t, std::string>>{{500, "150"}, {2100, "-10"}}) {
      Merc m(textured);
      m.merc().fighting_values[7] = delay;
      const auto f = m.frame();
      const std::vector<std::string> values = {"21", "22", "23", "24", "25", "26", "27", shown};
      const std::vector<std::string> labels = {"Atk", "Matk", "Hit",  "Critical",
                                               "Def", "Mdef", "Flee", "Aspd"};
      for (std::size_t k = 0; k < values.size(); ++k) {
        const auto row = ts::runs_at(f.calls(), kY + 31 + 21 * static_cast<float>(k));
        ASSERT_GE(row.size(), 2U) << k;
        EXPECT_EQ(row[0].text, labels[k]);
        EXPECT_EQ(row[0].x, kX + 10);
        ts::expect_color(row[0].color, textured ? kSkinnedLabel : kDrawnLabel);
        EXPECT_EQ(row[1].text, values[k]);
        EXPECT_EQ(row[1].x + 8 * static_cast<float>(values[k].size()), kX + 84);
      }
    }
  }
}

TEST(MercenaryWindow, NameLevelLoyaltySummonsAndKills) {
  Merc m;
  const auto f = m.frame();
  const auto name = ts::runs_at(f.calls(), kY + 31);
  const auto found =
      std::find_if(name.begin(), name.end(), [](const auto& run) { return run.text == "Archer"; });
  ASSERT_NE(found, name.end());
  EXPECT_EQ(found->x, kX + 128);
  ts::expect_color(found->color, kDrawnLabel);
  EXPECT_TRUE(ts::find_text(f.calls(), "lvl 30"));
  const auto loyalty = ts::runs_at(f.calls(), kY + 131);
  ASSERT_EQ(loyalty.size(), 3U);
  EXPECT_EQ(loyalty[1].text, "55");
  EXPECT_EQ(loyalty[1].x, kX + 146);
  EXPECT_EQ(loyalty[2].text, "Kill");
  const auto summons = ts::runs_at(f.calls(), kY + 147);
  ASSERT_EQ(summons.size(), 3U);
  EXPECT_EQ(summons[1].text, "7");
  EXPECT_EQ(summons[2].text, "1234");
  EXPECT_EQ(summons[2].x + 32, kX + 230);
}

TEST(MercenaryWindow, HpGaugeWarnsBelowAQuarterSpNeverAndEmptyWithoutMaximum) {
  const struct {
    std::uint32_t current;
    std::uint32_t maximum;
    std::string hp_cap;  // "": no gauge drawn
  } cases[] = {
      {99, 400, kRedCap},
      {100, 400, kBlueCap},
      {50, 0, ""},
  };
  for (const auto& c : cases) {
    Merc m(true);
    m.merc().hp = c.current;
    m.merc().max_hp = c.maximum;
    m.merc().sp = c.current;
    m.merc().max_sp = c.maximum;
    const auto f = m.frame();
    const auto cap_at = [&](float y) {
      std::vector<std::string> found;
      for (const auto& call : f.calls()) {
        const auto box = ts::bounds(call);
        if (box.x == kX + 116 && box.y == y) found.push_back(ts::image_of(call));
      }
      return found;
    };
    const auto hp = cap_at(kY + 65);
    const auto sp = cap_at(kY + 79);
    if (c.hp_cap.empty()) {
      EXPECT_TRUE(hp.empty() && sp.empty());
    } else {
      EXPECT_EQ(hp, std::vector<std::string>{c.hp_cap});
      EXPECT_EQ(sp, std::vector<std::string>{kBlueCap});
    }
    const std::string numbers = std::to_string(c.current) + "/" + std::to_string(c.maximum);
    EXPECT_EQ(ts::runs_at(f.calls(), kY + 74).back().text, numbers);
    EXPECT_EQ(ts::runs_at(f.calls(), kY + 88).back().text, numbers);
  }
}

TEST(MercenaryWindow, DismissAndSkillIntents) {
  {
    Merc m;
    const auto f = m.click(kX + 150, kY + 50);
    ASSERT_EQ(f.events.size(), 1U);
    const auto* dismiss = f.events[0].get_if<events::MercenaryCommand>();
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->command, 2);
  }
  Merc m;
  const auto f = m.click(kX + 200, kY + 50);
  EXPECT_EQ(ts::event_kinds(f.events),
            std::vector<GameEventKind>{GameEventKind::ToggleMercenarySkills});
}

TEST(MercenaryWindow, TextureSizesChangeOnlyTheFieldsOfKnownPaths) {
  MercenaryWindow w;
  w.set_texture_sizes(ts::size_lookup({{kBlueCap, {5, 11}}}));
  EXPECT_EQ(w.gauge_cap_width, 5.0F);
  EXPECT_EQ(w.dismiss_button_size, (kelvanor::ui_core::Vec2{42, 20}));
  EXPECT_EQ(w.skill_button_size, (kelvanor::ui_core::Vec2{42, 20}));
  EXPECT_EQ(w.window_size(), (kelvanor::ui_core::Vec2{236, 190}));
}

}  // namespace
}  // namespace mercenary_window_test
