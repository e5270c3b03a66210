#include <kelvanor/client_core/game_state.hpp>

#include "events/units.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include <fmt/format.h>

#include <utility>

namespace kelvanor::client_core {

namespace ev = game::event;

namespace {

// The answer byte of the join and alliance messages.
std::uint8_t answer_byte(bool yes) { return yes ? 1 : 0; }

}  // namespace

namespace confirm {

ConfirmCallback guild_invitation(std::uint32_t guild_id) {
  return [guild_id](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerGuildInvite{guild_id, answer_byte(yes)});
  };
}

ConfirmCallback guild_alliance(std::uint32_t account_id) {
  return [account_id](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerGuildAlliance{account_id, answer_byte(yes)});
  };
}

ConfirmCallback party_invitation(std::uint32_t party_id) {
  return [party_id](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerPartyInvite{party_id, answer_byte(yes)});
  };
}

ConfirmCallback friend_request(std::uint64_t account_and_character) {
  return [account_and_character](bool yes) -> std::optional<GameEvent> {
    const auto account_id = static_cast<std::uint32_t>(account_and_character >> 32);
    const auto character_id = static_cast<std::uint32_t>(account_and_character);
    return GameEvent::make(ev::AnswerFriendRequest{account_id, character_id, answer_byte(yes)});
  };
}

ConfirmCallback storage_password() {
  return [](bool yes) -> std::optional<GameEvent> {
    if (!yes) return std::nullopt;
    // Mode 0: the window opens for setting a new password.
    return GameEvent::make(ev::BeginStoragePasswordSetup{0});
  };
}

ConfirmCallback adoption() {
  return [](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerAdoption{answer_byte(yes)});
  };
}

ConfirmCallback marriage_proposal() {
  return [](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerMarriageProposal{0, 0, yes});
  };
}

ConfirmCallback star_place(std::uint8_t which) {
  return [which](bool yes) -> std::optional<GameEvent> {
    if (!yes) return std::nullopt;
    return GameEvent::make(ev::AgreeStarPlace{which});
  };
}

ConfirmCallback trade_request() {
  return [](bool yes) -> std::optional<GameEvent> {
    return GameEvent::make(ev::AnswerTradeRequest{yes});
  };
}

}  // namespace confirm

void warn_in_view_full(std::string_view kind, std::uint32_t refused) {
  // A server sending ever new ids would otherwise take all memory.
  common::logger("kelvanor_client_core::game_state")
      ->warn("{} {} on the map: {} and any further new one are not kept", game::kMaxInView, kind,
             refused);
}

bool World::launch_arrow(const game::arrow::ArrowProjectile& arrow) {
  if (arrows.size() >= kMaxArrows) {
    if (!std::exchange(arrow_bound_reported_, true)) {
      common::logger("kelvanor_client_core::game_state")
          ->warn("{} arrows in flight: any further arrow is not shown", kMaxArrows);
    }
    return false;
  }
  arrows.push_back(arrow);
  return true;
}

void GraffitiQueue::WaitingRows::warn_full(Row refused) {
  warn_in_view_full(kGraffitiKind, refused);
}

void GraffitiQueue::push(std::uint32_t id) {
  if (!ids_.contains(id)) (void)ids_.append(id);
}

std::optional<std::uint32_t> GraffitiQueue::pop() {
  if (ids_.empty()) return std::nullopt;
  const std::uint32_t id = ids_.front();
  (void)ids_.remove(id);
  return id;
}

void World::clear_map_scoped() {
  floor_items.clear();
  arrows.clear();
  skill_units.clear();
  ground_effects.clear();
  scheduled_hits.clear();
  traps.clear();
  freeze_shatters.clear();
  graffiti.clear();
  graffiti_waiting.clear();
  cast_marks.clear();
  talk_boxes.clear();
}

std::optional<GameEvent> PendingConfirms::dispatch(ui_component::game::ConfirmResult outcome) {
  ConfirmCallback callback = std::move(confirm);
  confirm = ConfirmCallback{};
  if (!callback) return std::nullopt;
  return callback(outcome == ui_component::game::ConfirmResult::Ok);
}

GameState GameState::create(bool refuse_party_invite) {
  GameState state;
  state.prefs.refuse_party_invite = refuse_party_invite;
  // Read from the working directory, beside "config.json"; a missing file
  // gives the defaults and stays missing until the player applies settings.
  state.companions.ai_config = ai::CompanionAiConfig::load_or_default(kCompanionAiFile);
  return state;
}

void GameState::arm_confirm(ui::Windows& windows, std::string message, ConfirmCallback callback) {
  // A trade question replaced is answered by nobody: its requester goes.
  confirms.forget_trade_requester();
  confirms.confirm = std::move(callback);
  windows.confirm_dialog.show_confirm(std::move(message));
}

void GameState::drop_confirm(ui::Windows& windows) {
  windows.confirm_dialog.dismiss();
  confirms.confirm = {};
}

bool GameState::begin_trade_request(ui::Windows& windows, std::string_view requester,
                                    std::uint32_t requester_id, bool refuse) {
  if (refuse) return refuse;
  arm_confirm(windows, fmt::format("Do you want to trade with {}?", requester),
              confirm::trade_request());
  confirms.trade_partner_id = requester_id;
  confirms.trade_partner_name = std::string(requester);
  confirms.trade_request_pending = true;
  return refuse;
}

void GameState::reset_effects(effects::EffectQueue& queue) {
  const bool enabled = queue.enabled;
  queue = effects::EffectQueue{};
  queue.enabled = enabled;
  effect_keys = events::EffectKeys{};
  schedulers.clouds.forget_spawned();
  schedulers.ambient_effects.mark_unspawned();
}

void GameState::apply_window_state(ui::Windows& windows,
                                   const client::config::WindowState& saved) const {
  if (saved.empty()) return;
  if (const auto it = saved.find(ui_component::game::InventoryWindow::kId); it != saved.end()) {
    if (it->second.open) windows.inventory.open = true;
    windows.inventory.collapsed = it->second.collapsed;
  }
  if (const auto it = saved.find(ui_component::game::EquipmentWindow::kId); it != saved.end()) {
    windows.equipment.open = it->second.open;
    windows.equipment.collapsed = it->second.collapsed;
  }
  if (const auto it = saved.find(ui_component::game::SkillTreeWindow::kId); it != saved.end()) {
    if (it->second.open) windows.skill_tree.open = true;
  }
  if (const auto it = saved.find(ui_component::game::ChatWindow::kId); it != saved.end()) {
    const auto& entry = it->second;
    windows.chat.pending_size = !entry.open ? 0 : (entry.collapsed ? 1 : 5);
  }
}

client::config::window_events::WindowFlags GameState::extract_window_state(
    const ui::Windows& windows, const ui_core::StateCache& ui_state) const {
  const auto chat_step = ui_component::game::ChatWindow::get_size_index(ui_state);
  return {
      {ui_component::game::InventoryWindow::kId,
       {windows.inventory.open, windows.inventory.collapsed}},
      {ui_component::game::EquipmentWindow::kId,
       {windows.equipment.open, windows.equipment.collapsed}},
      {ui_component::game::SkillTreeWindow::kId, {windows.skill_tree.open, false}},
      {ui_component::game::ChatWindow::kId, {chat_step != 0, chat_step == 1}},
  };
}

}  // namespace kelvanor::client_core
