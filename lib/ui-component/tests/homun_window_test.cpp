#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace homun_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace hw = kelvanor::ui_component::game::homun_window;
namespace ts = kelvanor::test_support;
using events::GameEventKind;
using kelvanor::game::companion::HomunculusState;
using kelvanor::ui_component::game::HomunWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;

#define KELVANOR_UI "data/texture/유저인터페이스/"
const std::string kBackground = KELVANOR_UI "basic_interface/homuninfo_bg.bmp";
const std::string kRedCap = KELVANOR_UI "basic_interface/gzered_left.bmp";
const std::string kBlueCap = KELVANOR_UI "basic_interface/gzeblue_left.bmp";
const std::string kRenameImage = KELVANOR_UI "btn_rewrite.bmp";
const std::string kDeleteImage = KELVANOR_UI "btn_del.bmp";
const std::string kSkillImage = KELVANOR_UI "btn_skill.bmp";
const std::string kFeedImage = KELVANOR_UI "btn_feed.bmp";
#undef KELVANOR_UI

// The window stands at its default place (200, 120).
constexpr float kX = 200;
constexpr float kY = 120;
constexpr Color kExpBlue = {0.26F, 0.38F, 0.65F, 1.0F};
constexpr Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kGreen = {0.0F, 1.0F, 0.0F, 1.0F};
constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};

struct Homun {
  ts::Screen s;
  ts::GameRecords records;
  HomunWindow window;

  explicit Homun(bool textured = false) {
    HomunculusState h = HomunculusState::new_(1);
    h.name = "Lif";
    h.level = 12;
    h.hp = 300;
    h.max_hp = 400;
    h.sp = 20;
    h.max_sp = 100;
    h.exp = 50;
    h.next_exp = 200;
    h.hunger = 60;
    h.intimacy = 500;
    h.fighting_values = {11, 12, 13, 14, 15, 16, 17, 500};
    records.homunculus = h;
    window.open = true;
    window.set_has_grf_textures(textured);
  }
  HomunculusState& homun() { return *records.homunculus; }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

// The flat shapes whose box starts at (x, y).
std::vector<ts::Shape> shapes_at(const std::vector<UiDrawCall>& calls, float x, float y) {
  std::vector<ts::Shape> out;
  for (const auto& shape : ts::shapes(calls)) {
    if (shape.bounds.x == x && shape.bounds.y == y) out.push_back(shape);
  }
  return out;
}

bool draws_image(const std::vector<UiDrawCall>& calls, const std::string& path) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const UiDrawCall& c) { return ts::image_of(c) == path; });
}

// The top colour of the texture-less gauge's fill in red or blue.
Color drawn_gauge_fill(bool red) {
  const auto calls = ts::drawn(
      [&](UiFrame& f) { kelvanor::ui_component::helper::fallback::gauge(f, 0, 0, 85, 9, 1, red); });
  return ts::shapes(calls).back().top;
}

TEST(HomunWindow, DrawsNothingWhileClosedOrWithoutAHomunculus) {
  Homun h;
  h.records.homunculus.reset();
  const auto data = h.records.data();
  const auto f = h.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(h.s.window_rect(HomunWindow::kId));
  EXPECT_TRUE(h.window.wants_escape(data)) << "Escape still closes the open window";
  EXPECT_TRUE(h.window.on_escape(data).empty());
  EXPECT_FALSE(h.window.open);
  EXPECT_FALSE(h.window.wants_escape(data));

  Homun closed;
  closed.window.open = false;
  EXPECT_TRUE(closed.frame().calls().empty());
}

TEST(HomunWindow, PlacesItselfAndShowsTheCombatValuesRightAligned) {
  Homun h;
  const auto f = h.frame();
  EXPECT_EQ(h.s.window_rect(HomunWindow::kId), (Rect{kX, kY, 280, 180}));
  const auto title = ts::find_text(f.calls(), "Homunculus Info");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, kX + 5);
  EXPECT_EQ(title->y, kY + 12);
  // Each value ends at x 79; the drawn look puts the bold label at 6.
  const std::vector<std::string> values = {"11", "12", "13", "14", "15", "16", "17", "150"};
  for (std::size_t k = 0; k < values.size(); ++k) {
    const auto row = ts::runs_at(f.calls(), kY + 34 + 18 * static_cast<float>(k));
    ASSERT_GE(row.size(), 2U) << k;
    EXPECT_EQ(row[0].x, kX + 6) << k;
    EXPECT_EQ(row[1].text, values[k]) << k;
    EXPECT_EQ(row[1].x + 8 * static_cast<float>(values[k].size()), kX + 79) << k;
  }
}

TEST(HomunWindow, AspdIsTheDelayFrom2000InSixteenBitsOverTenTruncated) {
  const struct {
    std::int16_t delay;
    std::int16_t shown;
  } cases[] = {
      {500, 150},
      {2000, 0},
      {1995, 0},
      {2100, -10},
      {0, 200},
      // 2000 + 32768 wraps to -30768; 2000 - 32767 is -30767.
      {-32768, -3076},
      {32767, -3076},
  };
  for (const auto& c : cases) EXPECT_EQ(hw::shown_aspd(c.delay), c.shown) << c.delay;
}

TEST(HomunWindow, IntimacyWordsByBand) {
  const struct {
    std::int16_t intimacy;
    std::string_view word;
  } cases[] = {
      {1001, "Unknown"},
      {1000, "Loyal"},
      {911, "Loyal"},
      {910, "Cordial"},
      {751, "Cordial"},
      {750, "Neutral"},
      {251, "Neutral"},
      {250, "Shy"},
      {101, "Shy"},
      {100, "Awkward"},
      {11, "Awkward"},
      {10, "Hate"},
      {4, "Hate"},
      {3, "Hate with passion"},
      {-5, "Hate with passion"},
  };
  for (const auto& c : cases) EXPECT_EQ(hw::intimacy_word(c.intimacy), c.word) << c.intimacy;

  Homun h;
  h.homun().intimacy = 910;
  const auto row = ts::runs_at(h.frame().calls(), kY + 169);
  ASSERT_EQ(row.size(), 3U);
  EXPECT_EQ(row[0].text, "Intimacy");
  EXPECT_EQ(row[1].text, ":");
  EXPECT_EQ(row[1].x, kX + 140);
  EXPECT_EQ(row[2].text, "Cordial");
  EXPECT_EQ(row[2].x, kX + 150);
}

TEST(HomunWindow, HpGaugeWarnsBelowAQuarterAndSpNever) {
  const Color red = drawn_gauge_fill(true);
  const Color blue = drawn_gauge_fill(false);
  const struct {
    std::uint32_t current;
    std::uint32_t maximum;
    std::string text;
    std::optional<bool> red;  // none: an empty gauge
  } cases[] = {
      {99, 400, "99/400", true},     {100, 400, "100/400", false},    {500, 400, "500/400", false},
      {50, 0, "50/0", std::nullopt}, {0, 400, "0/400", std::nullopt},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      Homun h(textured);
      h.homun().hp = c.current;
      h.homun().max_hp = c.maximum;
      h.homun().sp = c.current;
      h.homun().max_sp = c.maximum;
      const auto f = h.frame();
      for (const float row_y : {kY + 73, kY + 88}) {
        const bool hp = row_y == kY + 73;
        const auto trace = testing::Message()
                           << c.text << (hp ? " HP" : " SP") << " textured " << textured;
        const auto numbers = ts::runs_at(f.calls(), row_y + 7);
        ASSERT_EQ(numbers.size(), 1U) << trace;
        EXPECT_EQ(numbers[0].text, c.text) << trace;
        EXPECT_EQ(numbers[0].x, kX + 218) << trace;
        const bool want_red = hp && c.red.value_or(false);
        if (textured) {
          std::vector<std::string> caps;
          for (const auto& call : f.calls()) {
            const auto box = ts::bounds(call);
            if (box.x == kX + 117 && box.y == row_y) caps.push_back(ts::image_of(call));
          }
          if (!c.red) {
            EXPECT_TRUE(caps.empty()) << trace;
          } else {
            ASSERT_EQ(caps.size(), 1U) << trace;
            EXPECT_EQ(caps[0], want_red ? kRedCap : kBlueCap) << trace;
          }
          continue;
        }
        const auto parts = shapes_at(f.calls(), kX + 117, row_y);
        // The track, then the fill when there is one.
        ASSERT_EQ(parts.size(), c.red ? 2U : 1U) << trace;
        if (c.red) ts::expect_color(parts[1].top, want_red ? red : blue);
      }
    }
  }
}

TEST(HomunWindow, HungerBarIsRedBelow25AndFullFrom100) {
  const struct {
    std::int16_t hunger;
    std::string text;
    float fill;  // 0: none
    Color color;
  } cases[] = {
      {24, "24/100", 24, kRed},        {25, "25/100", 25, kExpBlue},
      {100, "100/100", 102, kExpBlue}, {150, "150/100", 102, kExpBlue},
      {0, "0/100", 0, kRed},           {-5, "-5/100", 0, kRed},
  };
  for (const auto& c : cases) {
    Homun h;
    h.homun().hunger = c.hunger;
    const auto f = h.frame();
    // The numbers, left of "Unequipped" on the same line.
    const auto numbers = ts::runs_at(f.calls(), kY + 140);
    ASSERT_EQ(numbers.size(), 2U) << c.hunger;
    EXPECT_EQ(numbers[0].text, c.text);
    EXPECT_EQ(numbers[0].x + 8 * static_cast<float>(c.text.size() + 2), kX + 200);
    const auto fill = shapes_at(f.calls(), kX + 102, kY + 146);
    if (c.fill == 0) {
      EXPECT_TRUE(fill.empty()) << c.hunger;
      continue;
    }
    ASSERT_EQ(fill.size(), 1U) << c.hunger;
    EXPECT_EQ(fill[0].bounds, (Rect{kX + 102, kY + 146, c.fill, 4})) << c.hunger;
    ts::expect_color(fill[0].top, c.color);
  }
}

TEST(HomunWindow, ExperienceShowsTheLevelsNeedAndAClampedBar) {
  const struct {
    std::uint32_t exp;
    std::uint32_t next_exp;
    std::string shown;
    float fill;  // 0: none
  } cases[] = {
      {50, 200, "200", 25},        {50, 0, "0", 0},
      {0xFFFFFFFF, 200, "200", 0},                           // -1: counts as none
      {300, 200, "200", 102},      {5, 0xFFFFFFFF, "0", 0},  // a negative need shows 0
  };
  for (const auto& c : cases) {
    Homun h;
    h.homun().exp = c.exp;
    h.homun().next_exp = c.next_exp;
    const auto f = h.frame();
    const auto numbers = ts::runs_at(f.calls(), kY + 114);
    ASSERT_EQ(numbers.size(), 1U);
    EXPECT_EQ(numbers[0].text, c.shown);
    const auto fill = shapes_at(f.calls(), kX + 102, kY + 120);
    if (c.fill == 0) {
      EXPECT_TRUE(fill.empty()) << c.exp;
    } else {
      ASSERT_EQ(fill.size(), 1U);
      EXPECT_EQ(fill[0].bounds.width, c.fill);
    }
  }
}

TEST(HomunWindow, AccessoryShowsItsIconOnlyWhenItsNameIsKnown) {
  const struct {
    std::uint16_t accessory;
    bool in_table;
    bool icon;
  } cases[] = {{0, true, false}, {2210, false, false}, {2210, true, true}};
  for (const auto& c : cases) {
    Homun h;
    h.homun().accessory = c.accessory;
    if (c.in_table) h.records.tables.item_resources.identified[2210] = "ribbon";
    const auto f = h.frame();
    const std::string icon = kelvanor::resources::ui::item::icon("ribbon");
    EXPECT_EQ(draws_image(f.calls(), icon), c.icon) << c.accessory;
    const auto unequipped = ts::find_text(f.calls(), "Unequipped");
    EXPECT_EQ(unequipped.has_value(), !c.icon) << c.accessory;
    if (c.icon) {
      for (const auto& call : f.calls()) {
        if (ts::image_of(call) == icon) {
          EXPECT_EQ(ts::bounds(call), (Rect{kX + 235, kY + 122, 24, 24}));
        }
      }
    } else {
      EXPECT_EQ(unequipped->x, kX + 220);
      EXPECT_EQ(unequipped->y, kY + 140);
    }
  }
}

TEST(HomunWindow, RenameSendsTheTrimmedNameAndEmptiesTheField) {
  Homun h;
  h.click(kX + 150, kY + 30);  // the field takes the focus
  h.s.type("  Bob  ");
  h.frame();
  EXPECT_EQ(h.window.name_input.text, "  Bob  ");
  const auto f = h.click(kX + 240, kY + 28);
  ASSERT_EQ(f.events.size(), 1U);
  const auto* rename = f.events[0].get_if<events::RenameHomunculus>();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->name, "Bob");
  EXPECT_TRUE(h.window.name_input.text.empty());

  h.click(kX + 150, kY + 30);
  h.s.type("   ");
  h.frame();
  EXPECT_TRUE(h.click(kX + 240, kY + 28).events.empty());
  EXPECT_EQ(h.window.name_input.text, "   ");
}

TEST(HomunWindow, NameFieldKeeps23Bytes) {
  Homun h;
  h.click(kX + 150, kY + 30);
  h.s.type("abcdefghijklmnopqrstuvwx");
  h.frame();
  EXPECT_EQ(h.window.name_input.text, "abcdefghijklmnopqrstuvw");
}

TEST(HomunWindow, UsedRenameShowsTheShadowedNameInsteadOfTheField) {
  for (const bool textured : {false, true}) {
    Homun h(textured);
    h.homun().rename_flag = 1;
    const auto f = h.frame();
    // No "Name" button: the only "Name" left is the drawn look's label.
    EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "Name"), textured ? 0 : 1);
    const auto row = ts::runs_at(f.calls(), kY + 34);
    std::vector<ts::PlacedText> name;
    for (const auto& run : row) {
      if (run.text == "Lif") name.push_back(run);
    }
    ASSERT_EQ(name.size(), 2U) << textured;
    EXPECT_EQ(name[0].x, kX + 135);
    ts::expect_color(name[0].color, kBlack);
    EXPECT_EQ(name[1].x, kX + 136);
    ts::expect_color(name[1].color, kGreen);
    const auto label =
        std::find_if(row.begin(), row.end(), [](const auto& run) { return run.text == "Name"; });
    EXPECT_EQ(label != row.end(), !textured);
    if (label != row.end()) {
      EXPECT_EQ(label->x, kX + 100);
    }
  }
}

TEST(HomunWindow, ButtonsGiveTheirIntentsInWidgetOrder) {
  // Each button alone.
  const struct {
    float x;
    float y;
    GameEventKind kind;
  } buttons[] = {
      {kX + 190, kY + 50, GameEventKind::AskDeleteHomunculus},
      {kX + 240, kY + 50, GameEventKind::ToggleHomunculusSkills},
      {kX + 215, kY + 160, GameEventKind::HomunculusCommand},
  };
  for (const auto& b : buttons) {
    Homun h;
    const auto f = h.click(b.x, b.y);
    ASSERT_EQ(f.events.size(), 1U);
    EXPECT_EQ(f.events[0].kind(), b.kind);
    if (const auto* feed = f.events[0].get_if<events::HomunculusCommand>()) {
      EXPECT_EQ(feed->command, 1);
    }
  }
  // Buttons sized to overlap take one press together and answer in the
  // order they were built.
  Homun h;
  h.window.name_input.text = "Vani";
  h.window.set_texture_sizes(ts::size_lookup({{kRenameImage, {300, 300}},
                                              {kDeleteImage, {300, 300}},
                                              {kSkillImage, {300, 300}},
                                              {kFeedImage, {300, 300}}}));
  const auto f = h.click(kX + 250, kY + 170);
  EXPECT_EQ(ts::event_kinds(f.events),
            (std::vector<GameEventKind>{
                GameEventKind::RenameHomunculus, GameEventKind::AskDeleteHomunculus,
                GameEventKind::ToggleHomunculusSkills, GameEventKind::HomunculusCommand}));
}

TEST(HomunWindow, CloseBoxClosesAfterDrawingTheFrame) {
  Homun h;
  const auto f = h.click(kX + 270, kY + 7);
  EXPECT_FALSE(h.window.open);
  EXPECT_TRUE(ts::find_text(f.calls(), "Homunculus Info"));
  EXPECT_TRUE(h.frame().calls().empty());
}

TEST(HomunWindow, TexturedLookDrawsTheBackgroundWithoutLabels) {
  Homun h(true);
  h.window.set_texture_sizes(ts::size_lookup({{kBackground, {280, 180}}}));
  const auto f = h.frame();
  ASSERT_FALSE(f.calls().empty());
  EXPECT_EQ(ts::image_of(f.calls()[0]), kBackground);
  EXPECT_EQ(ts::bounds(f.calls()[0]), (Rect{kX, kY, 280, 180}));
  for (const std::string_view label : {"Atk", "Level", "EXP", "Hunger", "Accessory"}) {
    EXPECT_FALSE(ts::find_text(f.calls(), label)) << label;
  }
  // The buttons keep their captions.
  for (const std::string caption : {"Name", "Delete", "Skill", "Feed"}) {
    EXPECT_TRUE(ts::captioned_button(f.calls(), caption)) << caption;
  }
}

TEST(HomunWindow, TextureSizesChangeOnlyTheFieldsOfKnownPaths) {
  HomunWindow w;
  w.set_texture_sizes(ts::size_lookup({{kBlueCap, {6, 9}}, {kDeleteImage, {50, 22}}}));
  EXPECT_EQ(w.gauge_cap_width, 6.0F);
  EXPECT_EQ(w.delete_button_size, (kelvanor::ui_core::Vec2{50, 22}));
  EXPECT_EQ(w.background_size, (kelvanor::ui_core::Vec2{0, 0}));
  EXPECT_EQ(w.rename_button_size, (kelvanor::ui_core::Vec2{40, 16}));
  EXPECT_EQ(w.skill_button_size, (kelvanor::ui_core::Vec2{42, 20}));
  EXPECT_EQ(w.feed_button_size, (kelvanor::ui_core::Vec2{42, 20}));
  EXPECT_EQ(w.window_size(), (kelvanor::ui_core::Vec2{280, 180}));
}

// The three companion windows' bitmaps and the pet's default picture.
TEST(HomunWindow, CompanionWindowPathsAreKnown) {
  namespace gw = kelvanor::ui_component::game;
  std::vector<std::string_view> used = {kelvanor::game::pet::kDefaultIllustPath};
  for (const auto paths :
       {gw::HomunWindow::grf_texture_paths(), gw::MercenaryWindow::grf_texture_paths(),
        gw::PetWindow::grf_texture_paths()}) {
    used.insert(used.end(), paths.begin(), paths.end());
  }
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

}  // namespace
}  // namespace homun_window_test
