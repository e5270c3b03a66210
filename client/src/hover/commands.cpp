// The small input actions that are not the left click: the action bound to
// a key chord, the chat shortcuts, the mouse commands given to the
// companions, and the flags that tell the camera how a drag may move it.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>
#include "core/unit_codes.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto& commands_log() {
  static const auto logger = common::logger("kelvanor_client::hover");
  return logger;
}

using game::keybinding::HotkeyAction;
using ui_component::game::PartyFriendsTab;

using unit_codes::kOptionHiding;
// The health-state bit that keeps a Star Gladiator's view on the ground.
constexpr std::uint16_t kHealthSkyBlocked = 0x10;
using unit_codes::kActionSitDown;
using unit_codes::kActionStandUp;

// The party and friends window's toggle for one tab: closes it when it shows
// that tab, else shows the tab.
void toggle_tab(ui_component::game::PartyFriendsWindow& window, PartyFriendsTab tab) {
  if (window.open && window.tab == tab) {
    window.open = false;
  } else {
    window.open_on(tab);
  }
}

bool is_star_gladiator(std::uint16_t job) {
  const auto name = models::enums::JobName::try_from_value(job);
  return name && *name == models::enums::JobName::StarGladiator;
}

}  // namespace

void App::dispatch_action(HotkeyAction action) {
  auto& windows = world.windows;
  const auto& state = game.game_state;
  const auto& config = screens.config;
  const auto* player = state.world.entities.player();
  switch (action) {
    case HotkeyAction::ToggleInventory:
      windows.inventory.open = !windows.inventory.open;
      break;
    case HotkeyAction::ToggleEquipment:
      windows.equipment.open = !windows.equipment.open;
      break;
    case HotkeyAction::ToggleSkillTree:
      windows.skill_tree.open = !windows.skill_tree.open;
      break;
    case HotkeyAction::ToggleStatus:
      windows.status.open = !windows.status.open;
      break;
    case HotkeyAction::ToggleBasicInfo:
      windows.basic_info.hidden = !windows.basic_info.hidden;
      break;
    case HotkeyAction::ToggleShortcutList:
      if (windows.shortcut_list.open) {
        windows.shortcut_list.open = false;
      } else {
        windows.shortcut_list.set_bindings(config.shortcut_commands);
        windows.shortcut_list.open = true;
      }
      break;
    case HotkeyAction::ToggleEmotion:
      windows.emotion.open = !windows.emotion.open;
      break;
    case HotkeyAction::ToggleQuest:
      windows.quest.open = !windows.quest.open;
      break;
    case HotkeyAction::ToggleCart:
      if (player != nullptr && player->has_cart) windows.cart.open = !windows.cart.open;
      break;
    case HotkeyAction::ToggleGuild:
      if (!state.guild) {
        windows.chat.add_system("You are not in a guild.");
      } else {
        windows.guild.open = !windows.guild.open;
        if (windows.guild.open) windows.guild.reset_view();
      }
      break;
    case HotkeyAction::ToggleChatRoomCreate:
      windows.chat_room_create.toggle();
      break;
    case HotkeyAction::ToggleParty:
      toggle_tab(windows.party_friends, PartyFriendsTab::Party);
      break;
    case HotkeyAction::ToggleFriends:
      toggle_tab(windows.party_friends, PartyFriendsTab::Friends);
      break;
    case HotkeyAction::ToggleHomunculus:
      if (state.companions.homunculus) windows.homunculus.open = !windows.homunculus.open;
      break;
    case HotkeyAction::ToggleMercenary:
      if (state.companions.mercenary) windows.mercenary.open = !windows.mercenary.open;
      break;
    case HotkeyAction::TogglePet:
      if (state.companions.pet) windows.pet.open = !windows.pet.open;
      break;
    case HotkeyAction::ToggleSoundOptions: {
      auto& sound = windows.sound_options;
      sound.bgm_volume = config.bgm_volume;
      sound.sfx_volume = config.sfx_volume;
      sound.bgm_enabled = config.bgm_enabled;
      sound.sfx_enabled = config.sfx_enabled;
      sound.stereo = config.custom.sound.stereo;
      sound.play_when_unfocused = config.custom.sound.play_when_unfocused;
      sound.open = !sound.open;
      break;
    }
    case HotkeyAction::ToggleGraphicOptions:
      if (windows.graphic_options.open) {
        windows.graphic_options.open = false;
      } else {
        ui_component::game::GraphicValues values;
        values.dpi_scale = config.dpi_scale;
        values.fullscreen = config.fullscreen;
        values.fog = config.fog;
        values.show_skill_effects = config.show_skill_effects;
        values.display = config.display;
        values.snap = config.snap;
        values.refuse_trade = config.refuse_trade;
        values.refuse_party_invite = config.refuse_party_invite;
        values.bold_name_plates = config.accessibility.bold_name_plates;
        values.filter_world = config.custom.filtering.world;
        values.filter_effects = config.custom.filtering.effects;
        values.filter_sprites = config.custom.filtering.sprites;
        values.sprite_upscale = config.custom.filtering.sprite_upscale;
        windows.graphic_options.set_values(values);
        windows.graphic_options.open = true;
      }
      break;
    case HotkeyAction::SitStand: {
      if (player == nullptr || (player->effect_state & kOptionHiding) != 0) break;
      const auto act =
          player->state == game::EntityState::Sitting ? kActionStandUp : kActionSitDown;
      auto bytes = network::sender::build_action_request_packet(0, act, network.packet_version);
      if (!bytes.empty()) send_request(std::move(bytes));
      break;
    }
    case HotkeyAction::CycleMinimap:
      windows.minimap.mode = static_cast<std::uint8_t>((windows.minimap.mode + 1) % 3);
      break;
    case HotkeyAction::MercenaryFollow:
      if (state.companions.mercenary && state.companions.mercenary->id != 0) {
        push_owner_command_to(true, ai::owner_command::Standby{}, false);
      }
      break;
    case HotkeyAction::ToggleWorldMap:
      windows.world_map.toggle();
      break;
  }
}

void App::trigger_shortcut(std::size_t index) {
  const auto& commands = screens.config.shortcut_commands;
  if (index >= commands.size()) return;
  // A copy: the chat command may change the settings it came from.
  const std::string text = commands[index];
  if (!text.empty()) run_chat_command(text);
}

void App::issue_owner_command(std::uint8_t companion, std::optional<std::uint32_t> target) {
  const bool mercenary = companion == 1;
  const bool reserved = input.shift_held;
  auto& targets = hover.companion_targets;
  auto& attack = mercenary ? targets.mercenary_attack : targets.homunculus_attack;
  auto& move = mercenary ? targets.mercenary_move : targets.homunculus_move;
  const auto& state = game.game_state;
  const auto& entities = state.world.entities;

  const game::Entity* unit = target ? entities.get(*target) : nullptr;
  bool attackable = false;
  if (unit != nullptr) {
    const bool fighting_map =
        (state.session.map_property_type >= 1 && state.session.map_property_type <= 5) ||
        (state.session.map_property_flags & 0x3) != 0;
    attackable =
        unit->type == game::EntityType::Monster ||
        (unit->type == game::EntityType::Player && fighting_map && entities.player_id() != target);
  }
  if (attackable) {
    if (reserved) {
      push_owner_command_to(mercenary, ai::owner_command::Attack{*target}, true);
    } else if (attack == target) {
      // The second click on the marked unit sends the order.
      attack.reset();
      push_owner_command_to(mercenary, ai::owner_command::Attack{*target}, false);
    } else {
      attack = target;
      move.reset();
    }
    return;
  }
  // No unit to attack: the companion walks to the hovered cell.
  if (!view.renderer || !state.session.map_loaded) return;
  const auto cell = hovered_cell();
  if (!cell) return;
  if (!reserved) {
    attack.reset();
    move = cell;
  }
  push_owner_command_to(mercenary, ai::owner_command::Move{(*cell)[0], (*cell)[1]}, reserved);
}

void App::push_owner_command_to(bool is_mercenary, ai::OwnerCommand command, bool reserved) {
  auto& companions = game.game_state.companions;
  ai::CompanionAi* engine = nullptr;
  if (is_mercenary) {
    if (companions.mercenary && companions.mercenary->id != 0) engine = &companions.mercenary->ai;
  } else if (companions.homunculus && !companions.homunculus->away &&
             companions.homunculus->id != 0) {
    engine = &companions.homunculus->ai;
  }
  if (engine == nullptr) {
    commands_log()->info("push_owner_command_to: no companion AI (is_mercenary={}) — dropped",
                         is_mercenary);
    return;
  }
  commands_log()->info("push_owner_command_to: is_mercenary={} reserved={}", is_mercenary,
                       reserved);
  (reserved ? engine->reserved_slot : engine->command_slot) = std::move(command);
  if (is_mercenary) companion.mercenary_wait_reported = false;
}

renderer::CameraControlFlags App::camera_control() const {
  const auto& state = game.game_state;
  const auto& session = state.session.login_session;
  renderer::CameraControlFlags flags;
  flags.restricted = state.session.indoor;
  // A look of the interface only: the server decides what the account may do.
  flags.gm_account = screens.config.is_gm_account(session ? session->account_id : 0);
  flags.shift = input.shift_held;
  flags.ctrl = input.ctrl_held;
  flags.alt = input.alt_held;
  if (const auto* player = state.world.entities.player()) {
    const auto* devil = state.skills.get_skill_mut(models::enums::SkillEnum::SgDevil);
    flags.sky_view =
        player->state == game::EntityState::Sitting && is_star_gladiator(player->class_) &&
        (player->health_state & kHealthSkyBlocked) == 0 && (devil == nullptr || devil->level == 0);
  }
  flags.free_camera = screens.config.free_camera;
  return flags;
}

}  // namespace kelvanor::client_core
