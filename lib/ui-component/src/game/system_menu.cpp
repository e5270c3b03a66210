#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <kelvanor/ui_core/draw.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <array>
#include <cmath>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace event = ::kelvanor::game::event;
using event::GameEventKind;

constexpr std::array<std::string_view, 32> kSystemMenuPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_fix.bmp",
    "data/texture/유저인터페이스/esc_02a.bmp",
    "data/texture/유저인터페이스/esc_02b.bmp",
    "data/texture/유저인터페이스/esc_02c.bmp",
    "data/texture/유저인터페이스/esc_01a.bmp",
    "data/texture/유저인터페이스/esc_01b.bmp",
    "data/texture/유저인터페이스/esc_01c.bmp",
    "data/texture/유저인터페이스/esc_03a.bmp",
    "data/texture/유저인터페이스/esc_03b.bmp",
    "data/texture/유저인터페이스/esc_03c.bmp",
    "data/texture/유저인터페이스/esc_04a.bmp",
    "data/texture/유저인터페이스/esc_04b.bmp",
    "data/texture/유저인터페이스/esc_04c.bmp",
    "data/texture/유저인터페이스/esc_05a.bmp",
    "data/texture/유저인터페이스/esc_05b.bmp",
    "data/texture/유저인터페이스/esc_05c.bmp",
    "data/texture/유저인터페이스/esc_06a.bmp",
    "data/texture/유저인터페이스/esc_06b.bmp",
    "data/texture/유저인터페이스/esc_06c.bmp",
    "data/texture/유저인터페이스/esc_07a.bmp",
    "data/texture/유저인터페이스/esc_07b.bmp",
    "data/texture/유저인터페이스/esc_07c.bmp",
    "data/texture/유저인터페이스/esc_08a.bmp",
    "data/texture/유저인터페이스/esc_08b.bmp",
    "data/texture/유저인터페이스/esc_08c.bmp",
    "data/texture/유저인터페이스/win_msgbox.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
};

struct SystemMenuEntry {
  std::string_view caption;
  ui_core::WidgetId id;
};

// By `MenuButton` value.
constexpr std::array<SystemMenuEntry, 9> kSystemMenuEntries = {{
    {"Continuar", 500},
    {"Graficos", 506},
    {"Som", 501},
    {"Lista de atalhos", 507},
    {"Configurar teclas", 508},
    {"Selecionar personagem", 502},
    {"Sair do jogo", 503},
    {"Voltar ao ponto salvo", 504},
    {"Ressuscitar", 505},
}};

constexpr float kSystemMenuWidth = 210.0F;
constexpr float kSystemMenuStep = 28.0F;
constexpr ui_core::Color kSystemMenuBox{0.2F, 0.2F, 0.28F, 0.95F};
constexpr ui_core::Color kSystemMenuEdge{0.5F, 0.5F, 0.6F, 1.0F};

}  // namespace

std::span<const std::string_view> SystemMenu::grf_texture_paths() { return kSystemMenuPaths; }

void SystemMenu::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kOk[0], confirmation.button_size);
  read_size(lookup, dialog_buttons::kMessageBox, confirmation.box_size);
  confirmation.set_has_grf_textures(true);
}

std::vector<MenuButton> SystemMenu::entries() const {
  using enum MenuButton;
  if (death_mode) {
    if (resurrection_offered) return {SavePoint, Resurrect, CharacterSelect, Quit};
    return {SavePoint, CharacterSelect, Quit};
  }
  if (has_textures) {
    return {CharacterSelect, Graphics, Sound, ShortcutList, KeyBindings, Quit, Continue};
  }
  return {Continue, Graphics, Sound, ShortcutList, KeyBindings, CharacterSelect, Quit};
}

std::vector<event::GameEvent> SystemMenu::build(ui_core::UiFrame& frame) {
  if (!visible) return {};
  if (confirmation_state == kNoQuestion) return build_list(frame);
  return build_question(frame);
}

std::vector<event::GameEvent> SystemMenu::build_list(ui_core::UiFrame& frame) {
  std::vector<event::GameEvent> events;
  // The entries always take the toolkit's captioned look.
  const TexturedScope untextured(frame, false);
  const auto shown = entries();
  const float n = static_cast<float>(shown.size());
  const float h = kSystemMenuStep * n + 20.0F;
  const ui_core::Vec2 screen = frame.ctx.screen_size;
  const float x = std::floor((screen.x - kSystemMenuWidth) * 0.5F);
  const float y = std::floor((screen.y - h) * 0.5F);

  frame.ensure_in_z_order_with(system_menu_id::kWindow, ui_core::WindowOrder::Above);
  frame.enter_window(system_menu_id::kWindow, {x, y, kSystemMenuWidth, h});
  frame.interact(system_menu_id::kScreenClaim, {0.0F, 0.0F, screen.x, screen.y});

  push_edged_box(frame.draw_calls, {x, y, kSystemMenuWidth, h}, kSystemMenuBox, kSystemMenuEdge);

  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto button = shown[i];
    const auto& entry = kSystemMenuEntries.at(static_cast<std::size_t>(button));
    const ui_core::Rect rect{x + 10.0F, y + 12.0F + kSystemMenuStep * static_cast<float>(i), 190.0F,
                             24.0F};
    if (!frame.button(entry.id, rect, "", "", "", entry.caption).clicked) continue;
    const auto intent = [&](GameEventKind kind) {
      events.push_back(event::GameEvent::from_kind(kind));
    };
    switch (button) {
      case MenuButton::Continue:
        visible = false;
        break;
      case MenuButton::Graphics:
        intent(GameEventKind::ToggleGraphicOptions);
        visible = false;
        break;
      case MenuButton::Sound:
        intent(GameEventKind::ToggleSoundOptions);
        visible = false;
        break;
      case MenuButton::ShortcutList:
        intent(GameEventKind::ToggleShortcutList);
        visible = false;
        break;
      case MenuButton::KeyBindings:
        intent(GameEventKind::ToggleHotkeyConfig);
        visible = false;
        break;
      case MenuButton::CharacterSelect:
        confirmation_state = kAskCharacterSelect;
        break;
      case MenuButton::Quit:
        confirmation_state = kAskQuit;
        break;
      case MenuButton::SavePoint:
        intent(GameEventKind::ReturnToSavePoint);
        break;
      case MenuButton::Resurrect:
        intent(GameEventKind::ResurrectHere);
        break;
    }
  }
  return events;
}

std::vector<event::GameEvent> SystemMenu::build_question(ui_core::UiFrame& frame) {
  std::vector<event::GameEvent> events;
  *result = std::nullopt;
  confirmation.show("Tem certeza?", true,
                    [cell = result](ConfirmResult answer) { *cell = answer; });
  confirmation.build(frame);
  if (*result == ConfirmResult::Ok) {
    events.push_back(event::GameEvent::from_kind(confirmation_state == kAskCharacterSelect
                                                     ? GameEventKind::ReturnToCharacterSelect
                                                     : GameEventKind::RequestQuit));
    confirmation_state = kNoQuestion;
    visible = false;
  } else if (*result == ConfirmResult::Cancel) {
    confirmation_state = kNoQuestion;
  }
  return events;
}

void SystemMenu::on_escape() {
  if (confirmation_state != kNoQuestion) {
    confirmation_state = kNoQuestion;
    confirmation.dismiss();
  } else {
    visible = false;
  }
}

void SystemMenu::drop_question() {
  if (!asks()) return;
  confirmation_state = kNoQuestion;
  confirmation.dismiss();
  *result = std::nullopt;
  if (!death_mode) visible = false;
}

}  // namespace kelvanor::ui_component::game
