#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace graphic_options_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace gow = kelvanor::ui_component::game::graphic_options_window;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::GraphicOptionsWindow;
using kelvanor::ui_component::game::GraphicValues;
using Settings = events::ApplyGraphicsSettings;

// The window's default place on the 800 x 600 screen, and its rows' step.
constexpr float kX = 260;
constexpr float kY = 150;
float row_top(int row) { return kY + 28 + 22.0F * static_cast<float>(row); }

// Every switch off, the scale at 100 %.
GraphicValues all_off() {
  GraphicValues v;
  v.dpi_scale = 100.0F;
  v.display = {};
  v.display.show_other_damage = false;
  v.display.show_other_cast_bars = false;
  v.display.show_level_aura = false;
  v.snap = {false, false, false};
  return v;
}

struct GraphicScreen {
  Screen s;
  GameRecords records;
  GraphicOptionsWindow window;

  GraphicScreen() {
    window.set_values(all_off());
    window.open = true;
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  // A click at screen point (x, y); the frame that sees it.
  auto click(float x, float y) {
    return s.click_at(x, y, [this] { return frame(); });
  }
};

std::vector<Settings> applied(const std::vector<events::GameEvent>& intents) {
  std::vector<Settings> out;
  for (const auto& e : intents) {
    const auto* p = e.get<Settings>();
    EXPECT_NE(p, nullptr);
    if (p != nullptr) out.push_back(*p);
  }
  return out;
}

TEST(GraphicOptionsWindow, ScaleSnapsToTheListByWholeDistances) {
  struct Case {
    float scale;
    std::size_t index;
  };
  const Case cases[] = {
      {112.5F, 1},  // keys 37, 12, 12: the earlier step
      {87.9F, 0},   // keys 12 and 12 once the fractions go: 75 % though 100 is nearer
      {300.0F, 5},  // beyond the list
      {std::numeric_limits<float>::quiet_NaN(), 0},  // every key 0
      {150.0F, 3},
      {1.0e20F, 0},  // every key saturated
      {-40.0F, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(gow::scale_index_for(c.scale), c.index);
    GraphicOptionsWindow window;
    GraphicValues values = all_off();
    values.dpi_scale = c.scale;
    window.set_values(values);
    EXPECT_EQ(window.scale_index, c.index);
  }
}

TEST(GraphicOptionsWindow, EachBoxSendsItsOwnValueInTheIntent) {
  struct Case {
    const char* label;
    int row;
    float column;
    std::function<bool(const Settings&)> field;
  };
  const Case cases[] = {
      {"Tela cheia", 0, 185, [](const Settings& s) { return s.fullscreen; }},
      {"Mapa", 1, 92, [](const Settings& s) { return s.filter_world; }},
      {"Efeitos", 1, 152, [](const Settings& s) { return s.filter_effects; }},
      {"Sprites", 1, 220, [](const Settings& s) { return s.filter_sprites; }},
      {"Ampliar sprites", 2, 92, [](const Settings& s) { return s.sprite_upscale; }},
      {"Neblina", 3, 10, [](const Settings& s) { return s.fog; }},
      {"Efeitos de habilidades", 4, 10, [](const Settings& s) { return s.show_skill_effects; }},
      {"Aura do nivel 99", 5, 10, [](const Settings& s) { return s.show_level_aura; }},
      {"Mostrar dano de outros jogadores", 6, 10,
       [](const Settings& s) { return s.show_other_damage; }},
      {"Mostrar conjuracao de outros", 7, 10,
       [](const Settings& s) { return s.show_other_cast_bars; }},
      // The name boxes are ticked while the name shows: unticking hides it.
      {"Jogador", 8, 92, [](const Settings& s) { return s.hide_name_player; }},
      {"Monstro", 8, 152, [](const Settings& s) { return s.hide_name_monster; }},
      {"NPC", 8, 220, [](const Settings& s) { return s.hide_name_npc; }},
      {"Troca", 9, 92, [](const Settings& s) { return s.refuse_trade; }},
      {"Grupo", 9, 152, [](const Settings& s) { return s.refuse_party_invite; }},
      {"Monstro", 10, 92, [](const Settings& s) { return s.snap_monster_no_skill; }},
      {"Habilidade", 10, 165, [](const Settings& s) { return s.snap_monster_skill; }},
      {"Item", 10, 220, [](const Settings& s) { return s.snap_item; }},
      {"Melhorias de acessibilidade", 11, 10, [](const Settings& s) { return s.bold_name_plates; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " row " << c.row);
    GraphicScreen w;
    const auto before = w.frame();
    const auto label = find_text(before.calls(), c.label);
    ASSERT_TRUE(label);
    const auto out = applied(w.click(kX + c.column + 5, row_top(c.row) + 3.5F + 5).events);
    ASSERT_EQ(out.size(), 1U);
    const Settings& s = out[0];
    EXPECT_TRUE(c.field(s));
    const std::array all = {s.show_other_damage,
                            s.show_other_cast_bars,
                            s.hide_name_player,
                            s.hide_name_monster,
                            s.hide_name_npc,
                            s.show_level_aura,
                            s.snap_monster_no_skill,
                            s.snap_monster_skill,
                            s.snap_item,
                            s.fullscreen,
                            s.fog,
                            s.show_skill_effects,
                            s.refuse_trade,
                            s.refuse_party_invite,
                            s.bold_name_plates,
                            s.filter_world,
                            s.filter_effects,
                            s.filter_sprites,
                            s.sprite_upscale};
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 1);
    EXPECT_FLOAT_EQ(s.scale_percent, 100.0F);
    EXPECT_TRUE(s.save);
    // Nothing more without another click.
    EXPECT_TRUE(w.frame().events.empty());
  }
}

TEST(GraphicOptionsWindow, ScaleListSendsOnlyANewEntry) {
  GraphicScreen w;
  const float box_x = kX + 75 + 40;
  const float box_y = row_top(0) + 8;
  // The list opens under the box, 16 pixels a line.
  const auto line_y = [&](int line) { return row_top(0) + 16 + 16.0F * line + 8; };
  EXPECT_TRUE(w.click(box_x, box_y).events.empty());
  EXPECT_TRUE(w.window.scale_dropdown.open);
  EXPECT_TRUE(w.click(box_x, line_y(1)).events.empty());
  EXPECT_FALSE(w.window.scale_dropdown.open);
  EXPECT_EQ(w.window.scale_index, 1U);

  (void)w.click(box_x, box_y);
  const auto out = applied(w.click(box_x, line_y(3)).events);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_FLOAT_EQ(out[0].scale_percent, 150.0F);
  EXPECT_EQ(w.window.scale_index, 3U);
  const auto shown = w.frame();
  EXPECT_TRUE(find_text(shown.calls(), "150%"));
  EXPECT_FALSE(find_text(shown.calls(), "100%"));
}

TEST(GraphicOptionsWindow, ListStaysOpenOverAKeyCloseButNotOverEscapeOrTheCloseBox) {
  GraphicScreen w;
  (void)w.click(kX + 75 + 40, row_top(0) + 8);
  ASSERT_TRUE(w.window.scale_dropdown.open);
  // The key closes only the window.
  w.window.open = false;
  EXPECT_TRUE(w.frame().calls().empty());
  w.window.set_values(all_off());
  w.window.open = true;
  EXPECT_TRUE(w.window.scale_dropdown.open);
  EXPECT_TRUE(find_text(w.frame().calls(), "175%"));

  const auto data = w.records.data();
  EXPECT_TRUE(w.window.wants_escape(data));
  EXPECT_TRUE(w.window.on_escape(data).empty());
  EXPECT_FALSE(w.window.open);
  EXPECT_FALSE(w.window.scale_dropdown.open);
  EXPECT_FALSE(w.window.wants_escape(data));

  w.window.open = true;
  (void)w.click(kX + 75 + 40, row_top(0) + 8);
  ASSERT_TRUE(w.window.scale_dropdown.open);
  const auto closing = w.click(kX + 265 + 5, kY + 4 + 5);
  EXPECT_TRUE(closing.events.empty());
  EXPECT_FALSE(find_text(closing.calls(), "Neblina"));
  EXPECT_FALSE(w.window.open);
  EXPECT_FALSE(w.window.scale_dropdown.open);
}

TEST(GraphicOptionsWindow, TakesItsDefaultPlaceWithTitle) {
  GraphicScreen w;
  const auto out = w.frame();
  EXPECT_EQ(w.s.window_rect(GraphicOptionsWindow::kId),
            (kelvanor::ui_core::Rect{kX, kY, 280, 300}));
  const auto title = find_text(out.calls(), "Configuracoes graficas");
  ASSERT_TRUE(title);
  EXPECT_FLOAT_EQ(title->x, kX + 20);
  EXPECT_FLOAT_EQ(title->y, kY + 15);
  EXPECT_TRUE(find_text(out.calls(), "100%"));
}

}  // namespace
}  // namespace graphic_options_window_test
