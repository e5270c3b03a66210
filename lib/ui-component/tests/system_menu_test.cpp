#include <kelvanor/ui_component/game/system_menu.hpp>

#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace system_menu_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::game::MenuButton;
using kelvanor::ui_component::game::SystemMenu;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;

// A caption as the glyph calls read it back: without its spaces.
std::string glyphs(std::string caption) {
  std::erase(caption, ' ');
  return caption;
}

struct Frame {
  std::vector<GameEvent> events;
  std::vector<UiDrawCall> calls;
};

struct Menu {
  Screen s;
  SystemMenu menu;

  Frame frame() {
    Frame out;
    out.calls = s.frame([&](UiFrame& f) { out.events = menu.build(f); }).draw_calls;
    return out;
  }
  // Clicks the centre of the captioned button after a frame that shows it.
  Frame click(const std::string& caption) {
    const auto before = frame();
    const auto rect = captioned_button(before.calls, glyphs(caption));
    EXPECT_TRUE(rect) << caption;
    if (!rect) return {};
    s.pointer(rect->x + rect->width / 2, rect->y + rect->height / 2);
    s.press();
    auto out = frame();
    s.release();
    return out;
  }
};

TEST(SystemMenu, EntriesByModeAndLook) {
  using enum MenuButton;
  struct Case {
    bool death;
    bool offered;
    bool textures;
    std::vector<MenuButton> entries;
    float height;
  };
  const Case cases[] = {
      {false,
       false,
       false,
       {Continue, Graphics, Sound, ShortcutList, KeyBindings, CharacterSelect, Quit},
       216.0F},
      {false,
       true,
       true,
       {CharacterSelect, Graphics, Sound, ShortcutList, KeyBindings, Quit, Continue},
       216.0F},
      {true, true, false, {SavePoint, Resurrect, CharacterSelect, Quit}, 132.0F},
      {true, false, true, {SavePoint, CharacterSelect, Quit}, 104.0F},
  };
  for (const auto& c : cases) {
    Menu m;
    m.menu.visible = true;
    m.menu.death_mode = c.death;
    m.menu.resurrection_offered = c.offered;
    m.menu.has_textures = c.textures;
    EXPECT_EQ(m.menu.entries(), c.entries);
    const auto out = m.frame();
    const auto all = shapes(out.calls);
    ASSERT_FALSE(all.empty());
    const Rect box = all[0].bounds;
    EXPECT_FLOAT_EQ(box.height, c.height);
    EXPECT_FLOAT_EQ(box.width, 210.0F);
    EXPECT_FLOAT_EQ(box.x, 295.0F);
    EXPECT_FLOAT_EQ(box.y, std::floor((600.0F - c.height) / 2));
  }
  Menu hidden;
  EXPECT_TRUE(hidden.frame().calls.empty());
}

TEST(SystemMenu, CharacterSelectAsksThenCancelReturnsAndOkRestartsOnce) {
  Menu m;
  m.menu.visible = true;
  EXPECT_TRUE(m.click("Selecionar personagem").events.empty());
  EXPECT_EQ(m.menu.confirmation_state, SystemMenu::kAskCharacterSelect);
  EXPECT_TRUE(m.click("Voltar").events.empty());
  EXPECT_EQ(m.menu.confirmation_state, SystemMenu::kNoQuestion);
  EXPECT_TRUE(captioned_button(m.frame().calls, "Selecionarpersonagem"));

  (void)m.click("Selecionar personagem");
  const auto ok = m.click("OK");
  EXPECT_EQ(event_kinds(ok.events), std::vector{GameEventKind::ReturnToCharacterSelect});
  EXPECT_FALSE(m.menu.visible);
  EXPECT_TRUE(m.frame().events.empty());
}

TEST(SystemMenu, QuitAsksAndEnterConfirms) {
  Menu m;
  m.menu.visible = true;
  (void)m.click("Sair do jogo");
  m.s.key(kelvanor::ui_core::event::NamedKey::Enter);
  EXPECT_EQ(event_kinds(m.frame().events), std::vector{GameEventKind::RequestQuit});
  EXPECT_FALSE(m.menu.visible);
}

TEST(SystemMenu, SettingsEntriesAnswerAndHide) {
  const std::pair<const char*, GameEventKind> cases[] = {
      {"Graficos", GameEventKind::ToggleGraphicOptions},
      {"Som", GameEventKind::ToggleSoundOptions},
      {"Lista de atalhos", GameEventKind::ToggleShortcutList},
      {"Configurar teclas", GameEventKind::ToggleHotkeyConfig},
  };
  for (const auto& [caption, kind] : cases) {
    Menu m;
    m.menu.visible = true;
    EXPECT_EQ(event_kinds(m.click(caption).events), std::vector{kind}) << caption;
    EXPECT_FALSE(m.menu.visible);
  }
  Menu m;
  m.menu.visible = true;
  EXPECT_TRUE(m.click("Continuar").events.empty());
  EXPECT_FALSE(m.menu.visible);
}

TEST(SystemMenu, DeathModeEntriesRepeatAndKeepTheMenu) {
  Menu m;
  m.menu.show_death_mode();
  m.menu.resurrection_offered = true;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(event_kinds(m.click("Voltar ao ponto salvo").events),
              std::vector{GameEventKind::ReturnToSavePoint});
    EXPECT_TRUE(m.menu.visible);
  }
  EXPECT_EQ(event_kinds(m.click("Ressuscitar").events), std::vector{GameEventKind::ResurrectHere});
  EXPECT_TRUE(m.menu.visible);
}

TEST(SystemMenu, EscapeEndsTheQuestionBeforeHiding) {
  Menu m;
  m.menu.visible = true;
  (void)m.click("Sair do jogo");
  m.menu.on_escape();
  EXPECT_TRUE(m.menu.visible);
  EXPECT_TRUE(captioned_button(m.frame().calls, "Sairdojogo"));
  m.menu.on_escape();
  EXPECT_FALSE(m.menu.visible);
}

// A question dropped unanswered (the player left the zone server or lost
// the connection) takes the menu that asked it, but not the menu of the
// dead, and Enter afterwards answers nothing.
TEST(SystemMenu, ADroppedQuestionAnswersNothingAndTakesTheMenuOutsideDeath) {
  for (const bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "dead" : "alive");
    Menu m;
    if (dead) {
      m.menu.show_death_mode();
    } else {
      m.menu.visible = true;
    }
    (void)m.click("Selecionar personagem");
    ASSERT_TRUE(m.menu.asks());
    m.menu.drop_question();
    EXPECT_FALSE(m.menu.asks());
    EXPECT_EQ(m.menu.visible, dead);
    m.s.key(kelvanor::ui_core::event::NamedKey::Enter);
    EXPECT_TRUE(m.frame().events.empty());
    EXPECT_EQ(static_cast<bool>(captioned_button(m.frame().calls, "Selecionarpersonagem")), dead);
  }
}

TEST(SystemMenu, TextureSizesGoToTheConfirmation) {
  SystemMenu menu;
  menu.set_texture_sizes(
      kelvanor::test_support::size_lookup({{"data/texture/유저인터페이스/btn_ok.bmp", {40, 18}}}));
  EXPECT_FLOAT_EQ(menu.confirmation.button_size.x, 40.0F);
  EXPECT_FLOAT_EQ(menu.confirmation.box_size.x, 220.0F);
  EXPECT_TRUE(menu.confirmation.has_grf_textures());
}

}  // namespace
}  // namespace system_menu_test
