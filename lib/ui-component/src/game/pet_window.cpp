#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/rename_field.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kPetCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kPetCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kPetRenameFaces = {KELVANOR_UI "btn_rewrite.bmp",
                                                             KELVANOR_UI "btn_rewrite_a.bmp",
                                                             KELVANOR_UI "btn_rewrite_b.bmp"};

constexpr std::array<std::string_view, 9> kPetWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    kPetCloseOff,
    kPetCloseOn,
    kPetRenameFaces[0],
    kPetRenameFaces[1],
    kPetRenameFaces[2],
    KELVANOR_UI "basic_interface/txtbox_btn_a.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_b.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_c.bmp",
};
#undef KELVANOR_UI

constexpr float kPetWidth = 280.0F;
constexpr float kPetHeight = 160.0F;
constexpr Color kPetBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kPetShadow = {0.0F, 1.0F, 0.0F, 1.0F};
constexpr Color kPetSkinnedLabel = {0.14F, 0.2F, 0.38F, 1.0F};
constexpr Color kPetDrawnLabel = {0.45F, 0.65F, 1.0F, 1.0F};

}  // namespace

namespace pet_window {

std::string_view hunger_word(std::int16_t hunger) {
  if (hunger < 10) return "Very Hungry";
  if (hunger < 25) return "Hungry";
  if (hunger < 75) return "Neutral";
  if (hunger < 90) return "Satisfied";
  return "Stuffed";
}

std::string_view intimacy_word(std::int16_t intimacy) {
  if (intimacy < 100) return "Awkward";
  if (intimacy < 250) return "Shy";
  if (intimacy < 750) return "Neutral";
  if (intimacy < 900) return "Cordial";
  return "Loyal";
}

}  // namespace pet_window

std::span<const std::string_view> PetWindow::grf_texture_paths() { return kPetWindowPaths; }

void PetWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kPetRenameFaces[0], rename_button_size);
}

std::vector<GameEvent> PetWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const auto& pet = data.pet;
  const bool textured = has_textures;
  const chrome::TexturesFlagScope look(frame, textured);
  command_dropdown.just_opened = false;
  const Color& label_color = textured ? kPetSkinnedLabel : kPetDrawnLabel;

  const ui_core::Rect rect = frame.window_at(kId, kPetWidth, kPetHeight, kTitleBarHeight, 250, 140);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(kId, rect);

  chrome::draw_titlebar(frame, x, y, kPetWidth, kTitleBarHeight, textured);
  frame.text(x + 16, y + 13, "Pet Information", kPetBlack);
  // The rest of this frame is still drawn after a close.
  if (chrome::title_box(frame, kCloseBox, {x + 266, y + 3, 11, 11}, textured, kPetCloseOn,
                        kPetCloseOff, U'x')) {
    open = false;
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, kPetWidth, kPetHeight - kTitleBarHeight,
                         textured);
  if (textured) chrome::draw_textured_quad(frame, x + 6, y + 23, 100, 110, pet.illust_path());

  // The name, or the field that renames the pet once; the rows below step
  // up by two pixels once the field is gone.
  float step = 18;
  if (pet.name_changed) {
    frame.text_with_shadow(x + 112, y + 35, pet.name, kPetBlack, kPetShadow);
  } else {
    step = 20;
    const float field_width = std::max(40.0F, 158.0F - rename_button_size.x);
    const ui_core::TextFieldStyle style =
        textured ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                 : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
    (void)frame.text_input(kNameField, {x + 112, y + 23, field_width, 14}, name_input, style);
    const ui_core::Rect button{x + 116 + field_width, y + 23, rename_button_size.x,
                               std::min(rename_button_size.y, 16.0F)};
    if (frame
            .button(kRenameButton, button, kPetRenameFaces[0], kPetRenameFaces[1],
                    kPetRenameFaces[2], "Name")
            .clicked) {
      if (auto name = take_new_name(name_input)) {
        out.push_back(GameEvent::make(events::RenamePet{std::move(*name)}));
      }
    }
  }

  // The record keeps the server's signed values in unsigned fields.
  const auto level = static_cast<std::int16_t>(pet.level);
  const auto hunger = static_cast<std::int16_t>(pet.fullness);
  const auto intimacy = static_cast<std::int16_t>(pet.intimacy);
  const std::array<std::pair<std::string_view, std::string>, 4> rows = {{
      {"Level", fmt::to_string(level)},
      {"Hunger", std::string(pet_window::hunger_word(hunger))},
      {"Intimacy", std::string(pet_window::intimacy_word(intimacy))},
      {"Accessory", pet.accessory == 0 ? "Not equipped" : "Equipped"},
  }};
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const float line = y + 35 + step + 18 * static_cast<float>(j);
    frame.text_bold(x + 112, line, rows[j].first, label_color);
    frame.text_right(x + 274, line, rows[j].second, kPetBlack);
  }

  const ui_core::Rect screen{0, 0, frame.ctx.screen_size.x, frame.ctx.screen_size.y};
  const auto box = command_dropdown.show(frame, kCommandBox, {x + 112, y + 97 + step, 162, 16},
                                         "Command", pet_window::kCommands.size(), screen, false);
  if (box.list) {
    std::array<std::string, pet_window::kCommands.size()> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i] = std::string(pet_window::kCommands[i].label);
    }
    if (const auto chosen =
            command_dropdown.show_overlay(frame, *box.list, kFirstCommandLine, labels)) {
      if (*chosen == 0) {
        out.push_back(GameEvent::from_kind(GameEventKind::AskFeedPet));
      } else {
        out.push_back(
            GameEvent::make(events::PetCommand{pet_window::kCommands.at(*chosen).command}));
      }
    }
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
