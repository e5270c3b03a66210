#include <kelvanor/client_core/ui/escape.hpp>
#include <kelvanor/client_core/ui/registry.hpp>

#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>
#include <kelvanor/formats/quoted.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace kelvanor::client_core::ui {

namespace escape {

std::string name_key(std::string_view name) {
  std::string key;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const char32_t c = ui_core::utf8::next_char(name, pos);
    if (c == U'_' || formats::is_unicode_white_space(c)) continue;
    // Character by character, so no mapping depends on its neighbours.
    std::string one;
    common::text::append_utf8(one, c);
    key += formats::unicode_lower(one);
  }
  return key;
}

std::optional<std::uint32_t> window_for_name(std::string_view name) {
  const auto key = name_key(name);
  for (const auto row : escape_name_rows()) {
    const auto tab = row.rfind('\t');
    if (tab == std::string_view::npos) continue;
    std::uint32_t id = 0;
    const auto digits = row.substr(tab + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc{} || end != digits.data() + digits.size()) continue;
    if (name_key(row.substr(0, tab)) == key) return id;
  }
  return std::nullopt;
}

}  // namespace escape

void EscapeState::set_excluded(const std::vector<std::string>& names) {
  static const auto logger = common::logger("kelvanor_client::ui::escape");
  excluded.clear();
  for (const auto& name : names) {
    if (const auto id = escape::window_for_name(name)) {
      excluded.push_back(*id);
    } else {
      logger->warn("custom.window.exclude_close_via_esc: unknown window {}, ignoring",
                   formats::quoted(name));
    }
  }
}

namespace in_game {

namespace {

// Step 1: while the chat line is typed into, Escape closes only it and no
// other step runs.
void close_chat_line(ui_component::game::ChatWindow& chat) {
  chat.input_active = false;
  chat.history_browsing = false;
  chat.unsent_text.clear();
  chat.input.text.clear();
  chat.input.cursor = 0;
  chat.input.selection_anchor.reset();
}

// Step 3: a cursor the player is aiming with; true when one was cancelled.
bool cancel_cursor(GameState& state) {
  auto& actions = state.actions;
  auto& companions = state.companions;
  if (actions.pending_companion_move != 2) {
    actions.pending_companion_move = 2;
    return true;
  }
  if (actions.targeting_mode != kNoSkill) {
    actions.targeting_mode = kNoSkill;
    return true;
  }
  if (companions.capture_awaiting || companions.capture_roulette != Companions::kRouletteClosed) {
    companions.capture_awaiting = false;
    companions.capture_roulette = Companions::kRouletteClosed;
    return true;
  }
  if (actions.marriage_proposal_pending) {
    actions.marriage_proposal_pending = false;
    return true;
  }
  return false;
}

// The topmost window of the stacking order that takes Escape, skipping the
// excluded ones and those the registry cannot reach; true when one took it.
bool walk_windows(Windows& windows, ui_core::UiFrame& frame, const ui_component::WindowData& data,
                  std::vector<GameEvent>& intents) {
  const auto order = frame.get_z_order();
  const auto& excluded = windows.escape.excluded;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (std::ranges::find(excluded, *it) != excluded.end()) continue;
    const auto accessor = registry_lookup(*it);
    if (accessor == nullptr) continue;
    auto* window = accessor(windows);
    if (!window->wants_escape(data)) continue;
    std::ranges::move(window->on_escape(data), std::back_inserter(intents));
    return true;
  }
  return false;
}

// Step 4: the first of the dialogs and windows that takes Escape; when
// none does, the attack stops or the system menu opens.
void window_chain(GameState& state, AppEvents& flags, Windows& windows, ui_core::UiFrame& frame,
                  const ui_component::WindowData& data, std::vector<GameEvent>& intents) {
  if (windows.context_menu.open) {
    windows.context_menu.close();
    return;
  }
  if (windows.card_insert) {
    windows.card_insert.reset();
    return;
  }
  if (windows.skill_talkbox) {
    windows.skill_talkbox.reset();
    return;
  }
  if (windows.guild_expel) {
    windows.guild_expel.reset();
    return;
  }
  if (windows.drop_quantity) {
    windows.drop_quantity.reset();
    return;
  }
  if (windows.confirm_dialog.escape()) return;
  if (windows.item_info.main_view) {
    std::ranges::move(windows.item_info.on_escape(data), std::back_inserter(intents));
    return;
  }
  if (windows.system_menu.visible && !flags.player_dead) {
    windows.system_menu.on_escape();
    return;
  }
  if (windows.item_list_selection.open_) {
    windows.item_list_selection.cancel(intents);
    return;
  }
  if (windows.warp_list.open_) {
    windows.warp_list.cancel(intents);
    return;
  }
  // Whatever its answer, the shop took the key.
  if (windows.npc_shop.is_open()) {
    std::ranges::move(windows.npc_shop.on_escape(), std::back_inserter(intents));
    return;
  }
  // Whatever its answer, a running conversation took the key.
  if (windows.npc_dialog.is_showing()) {
    std::ranges::move(windows.npc_dialog.on_escape(), std::back_inserter(intents));
    return;
  }
  if (walk_windows(windows, frame, data, intents)) return;
  auto& actions = state.actions;
  if (actions.attack_target) {
    actions.attack_target.reset();
    actions.continuous_attack = false;
  } else if (!flags.player_dead) {
    windows.system_menu.visible = true;
  }
}

}  // namespace

std::vector<GameEvent> run_escape_chain(GameState& state, AppEvents& flags, Windows& windows,
                                        ui_core::UiFrame& frame,
                                        const ui_component::WindowData& data) {
  std::vector<GameEvent> intents;
  auto& ctx = frame.ctx;
  // The keyboard is never claimed this early in the frame today; reading it
  // keeps Escape away from a dialog that owns the keyboard should that
  // change.
  const bool pressed = ctx.escape_pressed && !frame.keyboard_claimed;
  auto& guard = windows.escape.chat_guard;
  if (windows.chat.input_active) {
    if (pressed) {
      ctx.escape_pressed = false;
      close_chat_line(windows.chat);
      guard = frame.time;
    }
    return intents;
  }
  if (guard) {
    if (frame.time - *guard < escape::kChatGuardSeconds) {
      if (ctx.escape_pressed) ctx.escape_pressed = false;
      return intents;
    }
    guard.reset();
  }
  if (!pressed) return intents;
  ctx.escape_pressed = false;
  if (cancel_cursor(state)) return intents;
  window_chain(state, flags, windows, frame, data, intents);
  return intents;
}

}  // namespace in_game

}  // namespace kelvanor::client_core::ui
