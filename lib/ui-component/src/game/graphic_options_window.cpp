#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/titled_body.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kGraphicBoxOff = KELVANOR_UI "checkbox_0.bmp";
constexpr std::string_view kGraphicBoxOn = KELVANOR_UI "checkbox_1.bmp";
constexpr std::array<std::string_view, 10> kGraphicOptionsWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    KELVANOR_UI "basic_interface/sys_close_off.bmp",
    KELVANOR_UI "basic_interface/sys_close_on.bmp",
    kGraphicBoxOff,
    kGraphicBoxOn,
    KELVANOR_UI "basic_interface/txtbox_btn_a.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_b.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_c.bmp",
};
#undef KELVANOR_UI

constexpr float kGraphicWidth = 280.0F;
constexpr float kGraphicHeight = 300.0F;
constexpr float kGraphicRowStep = 22.0F;
constexpr ui_core::Color kGraphicText = {0.0F, 0.0F, 0.0F, 1.0F};

// The distance of a scale from a step as the list counts it.
std::uint32_t scale_key(float step, float scale) {
  const float distance = std::fabs(step - scale);
  if (std::isnan(distance)) return 0;
  if (distance >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(distance);
}

}  // namespace

namespace graphic_options_window {

std::size_t scale_index_for(float scale) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < kScaleSteps.size(); ++i) {
    if (scale_key(kScaleSteps[i], scale) < scale_key(kScaleSteps[best], scale)) best = i;
  }
  return best;
}

}  // namespace graphic_options_window

std::span<const std::string_view> GraphicOptionsWindow::grf_texture_paths() {
  return kGraphicOptionsWindowPaths;
}

std::vector<events::GameEvent> GraphicOptionsWindow::build(ui_core::UiFrame& frame,
                                                           const WindowData& /*data*/) {
  using graphic_options_window::kScaleSteps;
  std::vector<events::GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  scale_dropdown.just_opened = false;
  const ui_core::Rect rect =
      place_centred_window(frame, kId, kGraphicWidth, kGraphicHeight, titled_body::kTitleHeight);
  if (titled_body::draw(frame, rect, "Configuracoes graficas", kClose, has_textures)) {
    open = false;
    scale_dropdown.open = false;
    return out;
  }
  const float x = rect.x;
  const float y = rect.y;

  const float top = y + 28;
  const auto row_top = [&](int row) { return top + kGraphicRowStep * static_cast<float>(row); };
  const auto heading = [&](int row, std::string_view text) {
    frame.text(x + 10, row_top(row) + 13, text, kGraphicText);
  };
  bool changed = false;
  const auto box = [&](ui_core::WidgetId id, int row, float column, std::string_view label,
                       bool& value) {
    const float ry = row_top(row);
    changed |=
        frame.checkbox(id, {x + column, ry + 3.5F, 11, 11}, value, kGraphicBoxOff, kGraphicBoxOn)
            .clicked;
    frame.text(x + column + 15, ry + 13, label, kGraphicText);
  };
  // The name boxes tick a shown name; the settings keep whether it is
  // hidden.
  const auto shown_box = [&](ui_core::WidgetId id, int row, float column, std::string_view label,
                             bool& hidden) {
    bool shown = !hidden;
    box(id, row, column, label, shown);
    hidden = !shown;
  };

  heading(0, "Escala");
  const std::string scale_label =
      scale_index < kScaleSteps.size()
          ? fmt::format("{}%", static_cast<int>(kScaleSteps[scale_index]))
          : "";
  const auto scale_box = scale_dropdown.show(frame, kScaleBox, {x + 75, row_top(0), 100, 16},
                                             scale_label, kScaleSteps.size(), rect, false);
  box(4203, 0, 185, "Tela cheia", values.fullscreen);
  heading(1, "Filtro:");
  box(4218, 1, 92, "Mapa", values.filter_world);
  box(4219, 1, 152, "Efeitos", values.filter_effects);
  box(4220, 1, 220, "Sprites", values.filter_sprites);
  box(4221, 2, 92, "Ampliar sprites", values.sprite_upscale);
  box(4204, 3, 10, "Neblina", values.fog);
  box(4205, 4, 10, "Efeitos de habilidades", values.show_skill_effects);
  box(4206, 5, 10, "Aura do nivel 99", values.display.show_level_aura);
  box(4207, 6, 10, "Mostrar dano de outros jogadores", values.display.show_other_damage);
  box(4208, 7, 10, "Mostrar conjuracao de outros", values.display.show_other_cast_bars);
  heading(8, "Nomes:");
  shown_box(4209, 8, 92, "Jogador", values.display.hide_name_player);
  shown_box(4210, 8, 152, "Monstro", values.display.hide_name_monster);
  shown_box(4211, 8, 220, "NPC", values.display.hide_name_npc);
  heading(9, "Recusar:");
  box(4212, 9, 92, "Troca", values.refuse_trade);
  box(4213, 9, 152, "Grupo", values.refuse_party_invite);
  heading(10, "Cursor:");
  box(4214, 10, 92, "Monstro", values.snap.monster_no_skill);
  box(4215, 10, 165, "Habilidade", values.snap.monster_skill);
  box(4216, 10, 220, "Item", values.snap.item);
  box(4217, 11, 10, "Melhorias de acessibilidade", values.bold_name_plates);

  if (scale_dropdown.open && scale_box.list) {
    std::array<std::string, kScaleSteps.size()> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i] = fmt::format("{}%", static_cast<int>(kScaleSteps[i]));
    }
    if (const auto chosen = scale_dropdown.show_overlay(frame, *scale_box.list, kScaleRow0, labels);
        chosen && *chosen != scale_index) {
      scale_index = *chosen;
      changed = true;
    }
  }

  if (changed) {
    const auto& d = values.display;
    const auto& s = values.snap;
    const float scale = scale_index < kScaleSteps.size() ? kScaleSteps[scale_index] : 100.0F;
    out.push_back(events::GameEvent::make(events::ApplyGraphicsSettings{scale,
                                                                        d.show_other_damage,
                                                                        d.show_other_cast_bars,
                                                                        d.hide_name_player,
                                                                        d.hide_name_monster,
                                                                        d.hide_name_npc,
                                                                        d.show_level_aura,
                                                                        s.monster_no_skill,
                                                                        s.monster_skill,
                                                                        s.item,
                                                                        values.fullscreen,
                                                                        values.fog,
                                                                        values.show_skill_effects,
                                                                        values.refuse_trade,
                                                                        values.refuse_party_invite,
                                                                        values.bold_name_plates,
                                                                        values.filter_world,
                                                                        values.filter_effects,
                                                                        values.filter_sprites,
                                                                        values.sprite_upscale,
                                                                        true}));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
