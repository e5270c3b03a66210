// Keys, the cursor and the mouse buttons after the interface has seen them:
// hotkey capture, game hotkeys and emotion keys, the Alt+digit shortcuts,
// the F11 switches, the camera drag and reset, the left click into the
// world and the right-click menus.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/key_code.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <string>

namespace kelvanor::client_core {

namespace {

using game::keybinding::HotkeyAction;
using game::keybinding::KeyChord;
using ui_core::KeyCode;
namespace menu = ui_component::game::context_menu_action;

constexpr auto kDoubleClickWindow = std::chrono::milliseconds(400);
constexpr float kDoubleClickDistance = 5.0F;
constexpr float kResetDistance = 300.0F;
constexpr float kResetPitch = 0.87266463F;  // 50 degrees
constexpr std::uint8_t kMinimapModes = 3;

// The shortcut slot of a digit key (Digit0 is the tenth).
std::optional<std::size_t> shortcut_slot(KeyCode code) {
  constexpr std::array<KeyCode, 10> kDigits{
      KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4, KeyCode::Digit5,
      KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9, KeyCode::Digit0};
  for (std::size_t slot = 0; slot < kDigits.size(); ++slot) {
    if (kDigits[slot] == code) return slot;
  }
  return std::nullopt;
}

}  // namespace

bool App::homunculus_usable() const {
  const auto& homunculus = game.game_state.companions.homunculus;
  return homunculus && homunculus->id != 0 && !homunculus->away;
}

bool App::mercenary_usable() const {
  const auto& mercenary = game.game_state.companions.mercenary;
  return mercenary && mercenary->id != 0;
}

void App::route_input(const ui_core::UiEvent& event) {
  if (const auto* modifiers = std::get_if<ui_core::event::ModifiersChanged>(&event)) {
    input.alt_held = modifiers->alt;
    input.shift_held = modifiers->shift;
    input.ctrl_held = modifiers->ctrl;
  } else if (const auto* key = std::get_if<ui_core::event::Key>(&event)) {
    if (key->pressed) handle_key_press(key->physical);
  } else if (const auto* moved = std::get_if<ui_core::event::PointerMoved>(&event)) {
    handle_cursor_move(moved->x, moved->y);
  } else if (const auto* button = std::get_if<ui_core::event::MouseButton>(&event)) {
    handle_mouse_button(button->button, button->pressed);
  }
}

void App::handle_key_press(std::optional<ui_core::KeyCode> physical) {
  auto& windows = world.windows;
  auto& capture = windows.hotkey_config;
  if (capture.open && capture.is_capturing()) {
    if (physical == KeyCode::Escape) {
      capture.cancel_capture();
    } else if (physical) {
      const auto name = ui_core::key_code_name(*physical);
      if (!game::keybinding::is_modifier_key(name)) {
        capture.capture_key(
            KeyChord{std::string(name), input.alt_held, input.ctrl_held, input.shift_held});
      }
    }
    // The key neither closes a window nor types into a field.
    if (screens.ui_context) {
      screens.ui_context->escape_pressed = false;
      screens.ui_context->discard_typed_text();
    }
    return;
  }
  if (!physical || game.game_state.session.screen != screen::kInGame) return;

  const KeyChord chord{std::string(ui_core::key_code_name(*physical)), input.alt_held,
                       input.ctrl_held, input.shift_held};
  const auto action = screens.config.keybindings.action_for(chord);
  if (action == HotkeyAction::CycleMinimap) {
    auto& mode = windows.minimap.mode;
    mode = static_cast<std::uint8_t>((mode + 1) % kMinimapModes);
    return;
  }
  if ((windows.chat.input_active && !input.alt_held && !input.ctrl_held) ||
      (windows.system_menu.visible && windows.system_menu.death_mode)) {
    return;
  }
  if (const auto slot = shortcut_slot(*physical); slot && input.alt_held) {
    trigger_shortcut(*slot);
    return;
  }
  if (*physical == KeyCode::KeyP && input.ctrl_held) return;
  if (*physical == KeyCode::F11) {
    if (view.renderer) {
      if (auto& selector = view.renderer->grid_selector()) {
        selector->overlay_shown = !selector->overlay_shown;
      }
    }
    game.game_state.show_unit_boxes = !game.game_state.show_unit_boxes;
    return;
  }
  if (action) {
    dispatch_action(*action);
  } else if (const auto emotion = screens.config.emotion_keys.emote_for(chord)) {
    screens.pending_ui_events.push_back(GameEvent::make(game::event::SendEmotion{*emotion}));
  }
}

void App::handle_cursor_move(double x, double y) {
  const double scale = screens.ui_context ? screens.ui_context->scale_factor : 1.0;
  input.cursor = {x / scale, y / scale};
  input.pointer_over_ui = ui_core::on_interface(
      input.interface_rects,
      {static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])});
  if (game.game_state.session.screen != screen::kInGame || !input.right_held) return;
  if (input.drag_anchor) {
    const auto dx = static_cast<float>(input.cursor[0] - (*input.drag_anchor)[0]);
    const auto dy = static_cast<float>(input.cursor[1] - (*input.drag_anchor)[1]);
    if (std::abs(dx) > 1.0F || std::abs(dy) > 1.0F) input.right_drag_moved = true;
    const auto flags = camera_control();
    if (view.renderer) view.renderer->camera().apply_drag(dx, dy, flags);
  }
  input.drag_anchor = input.cursor;
}

void App::handle_mouse_button(ui_core::event::PointerButton button, bool pressed) {
  using ui_core::event::PointerButton;
  if (button == PointerButton::Left && !pressed) {
    input.left_held = false;
    input.left_press_on_ui = false;
    return;
  }
  if (game.game_state.session.screen != screen::kInGame) return;
  if (button != PointerButton::Left && button != PointerButton::Right) return;
  // The unit a press acts on is the one where it lands, however far the
  // pointer went since the last frame hovered.
  if (pressed) hover_at_press();
  auto& actions = game.game_state.actions;
  const auto& record = hover.record;
  const auto unit_under_cursor =
      record.cursor_unit ? record.cursor_unit : record.hovered_vending_board;

  if (button == PointerButton::Left) {
    input.left_held = true;
    if (input.pointer_over_ui) {
      input.left_press_on_ui = true;
      return;
    }
    if (screens.ui_context) screens.ui_context->give_press_to_world();
    // A skill the player chose stays aimed under the order; only an item's
    // target selection, whose item is spent, keeps the click for itself.
    if (input.alt_held && mercenary_usable() && actions.pending_companion_move == 2 &&
        !actions.item_aim_pending()) {
      trace_left_click(true);
      issue_owner_command(1, unit_under_cursor);
      return;
    }
    hover.companion_targets.mercenary_attack.reset();
    handle_left_click();
    input.hold_click_timer_s = input::kHoldClickRepeatSeconds;
    return;
  }

  if (pressed) {
    input.right_held = true;
    const auto now = time.now();
    const auto dx = static_cast<float>(input.cursor[0] - input.right_press_position[0]);
    const auto dy = static_cast<float>(input.cursor[1] - input.right_press_position[1]);
    const bool double_click = input.right_press_time &&
                              now - *input.right_press_time < kDoubleClickWindow &&
                              std::sqrt(dx * dx + dy * dy) < kDoubleClickDistance;
    input.right_press_time = double_click ? std::nullopt : std::optional{now};
    input.right_press_position = input.cursor;
    if (double_click && !input.pointer_over_ui && !(input.alt_held && homunculus_usable())) {
      const auto flags = camera_control();
      if (view.renderer) {
        auto& camera = view.renderer->camera();
        if (input.ctrl_held) {
          camera.distance = camera.goal_distance = kResetDistance;
          if (input.shift_held) camera.pitch = camera.goal_pitch = kResetPitch;
        } else if (input.shift_held) {
          camera.pitch = camera.goal_pitch = kResetPitch;
        } else if (!flags.restricted) {
          camera.yaw = camera.goal_yaw = 0.0F;
        }
      }
    }
    input.right_drag_moved = false;
    input.right_press_player = record.hovered_player;
    input.right_press_target = unit_under_cursor;
    // A press on a window is the window's: every aim stays. On the world an
    // item's aim outlasts the press, as the item that casts it is spent;
    // a skill still walking into range is given up, and the unit it was
    // cast on is no longer the one walked to.
    if (!input.pointer_over_ui) {
      if (!actions.item_aim_pending()) actions.targeting_mode = kNoSkill;
      if (actions.pending_unit_skill != kNoSkill && actions.pending_unit_skill_flag != 0) {
        actions.attack_target.reset();
      }
      actions.pending_unit_skill = kNoSkill;
      actions.pending_unit_skill_flag = 0;
      actions.pending_ground_skill.reset();
      actions.pending_trap_skill = kNoSkill;
      actions.pending_companion_move = 2;
      actions.pending_companion_skill.reset();
    }
    return;
  }

  input.right_held = false;
  input.drag_anchor.reset();
  if (input.right_drag_moved || input.pointer_over_ui) return;
  const auto target = input.right_press_target;
  const auto player = input.right_press_player;
  input.right_press_target.reset();
  input.right_press_player.reset();
  if (input.alt_held && homunculus_usable()) {
    issue_owner_command(0, target);
    return;
  }
  hover.companion_targets.homunculus_attack.reset();
  const auto& companions = game.game_state.companions;
  const bool homunculus_out = companions.homunculus && !companions.homunculus->away;
  const bool on_homunculus = target && homunculus_out && companions.homunculus->id == *target;
  const bool on_mercenary = target && companions.mercenary && companions.mercenary->id == *target;
  const auto x = static_cast<float>(input.cursor[0]);
  const auto y = static_cast<float>(input.cursor[1]);
  if (on_homunculus) {
    const bool patrols = companions.homunculus->ai.patrolling;
    world.windows.context_menu.open_at(
        x, y,
        {{"Homunculus Info", menu::CompanionInfo{false}},
         {"Feed", menu::FeedHomunculus{}},
         {"Standby", menu::CompanionStandby{false}},
         {patrols ? "Stop Patrol" : "Patrol", menu::CompanionPatrol{false}},
         {"AI Settings", menu::CompanionAiSettings{}}});
  } else if (on_mercenary) {
    const bool patrols = companions.mercenary->ai.patrolling;
    world.windows.context_menu.open_at(
        x, y,
        {{"Mercenary Info", menu::CompanionInfo{true}},
         {"Standby", menu::CompanionStandby{true}},
         {patrols ? "Stop Patrol" : "Patrol", menu::CompanionPatrol{true}},
         {"AI Settings", menu::CompanionAiSettings{}}});
  } else if (!open_pet_context_menu(target)) {
    open_entity_context_menu(player);
  }
}

}  // namespace kelvanor::client_core
