#include <kelvanor/client_core/ui/escape.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/client_core/ui/registry.hpp>

#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/item_pickup_notification.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace kelvanor::client_core::ui::in_game {

namespace {

using game::event::GameEventKind;
namespace event = game::event;
namespace draw = ui_core::draw;

constexpr float kMaxOverlayStep = 0.1F;
// Toasts: the first one's pen line, the gap between two, how long one stays
// opaque and how long it then fades.
constexpr float kToastBaseline = 90.0F;
constexpr float kToastGap = 4.0F;
constexpr float kToastOpaqueSeconds = 3.0F;
constexpr float kToastBoxAlpha = 0.8F;
// The banner: how fast the box opens to its half-width, where the text
// starts and how fast it scrolls, the box's rows and its opacity.
constexpr float kBannerOpenSpeed = 500.0F;
constexpr float kBannerHalfWidth = 250.0F;
constexpr float kBannerTextStart = 500.0F;
constexpr float kBannerScrollSpeed = 50.0F;
constexpr float kBannerTop = 40.0F;
constexpr float kBannerHeight = 24.0F;
constexpr float kBannerBoxAlpha = 0.7F;
// The hotkey slots a drag off the bar can empty.
constexpr std::uint64_t kLastHotkeySlot = 35;
constexpr std::uint32_t kInventoryDragKind = ui_component::game::InventoryWindow::kId;

// The item that brings a dead character back, and the map flag bits that
// forbid it.
constexpr std::uint16_t kResurrectionToken = 7621;
constexpr std::uint64_t kNoTokenFlagBits = 0x7;

std::array<float, 3> quest_mark_colour(std::uint8_t code) {
  switch (code) {
    case 2:
      return {0.2F, 0.9F, 0.2F};
    case 3:
      return {0.7F, 0.3F, 0.9F};
    default:
      return {1.0F, 0.9F, 0.1F};
  }
}

// A cell coordinate rounded to the nearest cell and kept in 0..65535 (NaN
// gives 0).
std::uint16_t cell_of(float v) {
  if (!(v > 0.0F)) return 0;
  return static_cast<std::uint16_t>(std::min(std::round(v), 65535.0F));
}

std::uint32_t own_account_id(const GameState& state) {
  const auto& session = state.session.login_session;
  return session ? session->account_id : 0;
}

std::optional<std::array<std::int32_t, 2>> map_dimensions(const GameState& state) {
  const auto& grid = state.session.walk_grid;
  if (!grid) return std::nullopt;
  return std::array{grid->width, grid->height};
}

// Takes the intents of `kind` out of the list, in order.
std::vector<GameEvent> take_kind(std::vector<GameEvent>& intents, GameEventKind kind) {
  std::vector<GameEvent> taken;
  std::vector<GameEvent> kept;
  for (auto& intent : intents) {
    (intent.kind() == kind ? taken : kept).push_back(std::move(intent));
  }
  intents = std::move(kept);
  return taken;
}

bool holds_kind(const std::vector<GameEvent>& intents, GameEventKind kind) {
  return std::ranges::any_of(intents, [&](const GameEvent& e) { return e.kind() == kind; });
}

void append(std::vector<GameEvent>& to, std::vector<GameEvent>&& from) {
  std::ranges::move(from, std::back_inserter(to));
}

// Runs a prompt that closes on its confirm intent or on the close marker;
// the marker never leaves here. Whether it confirmed.
template <typename Dialog>
bool run_prompt(std::optional<Dialog>& slot, GameEventKind confirm, ui_core::UiFrame& frame,
                const ui_component::WindowData& data, std::vector<GameEvent>& intents) {
  if (!slot) return false;
  auto built = slot->build(frame, data);
  const bool confirmed = holds_kind(built, confirm);
  if (confirmed || holds_kind(built, GameEventKind::CloseTransientDialog)) slot.reset();
  (void)take_kind(built, GameEventKind::CloseTransientDialog);
  append(intents, std::move(built));
  return confirmed;
}

// Gives a prompt sharing the drop-quantity look its flag and, with the
// bitmaps loaded, their sizes.
template <typename Dialog>
void share_dialog_look(Dialog& dialog, bool textures,
                       const ui_core::TextureSizeLookup& texture_size) {
  dialog.set_has_grf_textures(textures);
  if (textures && texture_size) dialog.set_texture_sizes(texture_size);
}

void copy_into_world_map(const GameState& state, ui_component::game::WorldMapWindow& map) {
  map.current_map = state.session.current_map;
  if (const auto size = map_dimensions(state)) map.map_size = *size;
  if (const auto* player = state.world.entities.player()) {
    const auto p = player->movement.position();
    map.player_position = std::array{p.x, p.y};
    map.player_direction = player->body_direction;
  }
}

void feed_hotkey_bar(const GameState& state, bool battle_mode, Windows& windows) {
  auto& bar = windows.hotkey_bar_window;
  bar.chat_typing = windows.chat.input_active;
  bar.battle_mode = battle_mode;
  bar.companion_skills.clear();
  const auto& companions = state.companions;
  if (companions.mercenary) {
    std::ranges::copy(companions.mercenary->skills, std::back_inserter(bar.companion_skills));
  }
  if (companions.homunculus) {
    std::ranges::copy(companions.homunculus->skills, std::back_inserter(bar.companion_skills));
  }
}

void feed_minimap(GameState& state, Windows& windows, float frame_time) {
  auto& minimap = windows.minimap;
  if (const auto* player = state.world.entities.player()) {
    const auto p = player->movement.position();
    minimap.player_position = std::array{p.x, p.y};
    minimap.player_direction = player->body_direction;
  }
  if (const auto size = map_dimensions(state)) minimap.map_size = *size;
  state.minimap_marks.prune(frame_time);
  minimap.markers = minimap_markers(state, own_account_id(state));
}

}  // namespace

void refresh_party(GameState& state) {
  if (!state.party) return;
  const auto own = own_account_id(state);
  const auto& entities = state.world.entities;
  const auto& character = state.character;
  state.party->members.update_all([&](game::party::PartyMember& member) {
    if (member.account_id == own) {
      member.hp = static_cast<std::int32_t>(character.hp);
      member.max_hp = static_cast<std::int32_t>(character.max_hp);
      if (const auto* player = entities.player()) {
        const auto p = player->movement.position();
        member.x = cell_of(p.x);
        member.y = cell_of(p.y);
      }
      return;
    }
    const auto* unit = entities.get(entities.resolve_key(member.account_id));
    if (unit == nullptr) return;
    if (unit->hp && unit->max_hp) {
      member.hp = static_cast<std::int32_t>(*unit->hp);
      member.max_hp = static_cast<std::int32_t>(*unit->max_hp);
    }
    const auto p = unit->movement.position();
    member.x = cell_of(p.x);
    member.y = cell_of(p.y);
    member.has_position = true;
  });
}

ui_component::WindowData window_data(GameState& state, Windows& windows) {
  auto& companions = state.companions;
  const auto account_id = own_account_id(state);
  const auto& session = state.session.login_session;
  return ui_component::WindowData{
      .character = state.character,
      .tables = state.tables,
      .friends = state.friends,
      .quests = state.quests,
      .pet = companions.pet_state,
      .companion_ai = companions.ai_config,
      .party = state.party ? &*state.party : nullptr,
      .guild = state.guild ? &*state.guild : nullptr,
      .homunculus = companions.homunculus ? &*companions.homunculus : nullptr,
      .mercenary = companions.mercenary ? &*companions.mercenary : nullptr,
      .account_id = account_id,
      .char_id = session ? session->char_id : 0,
      .job = state.world.entities.player_job(),
      .skills = state.skills,
      .cart_window_open = &windows.cart.open,
      .no_item_amount_question = windows.no_item_amount_question,
  };
}

bool keyboard_owned(Windows& windows, const ui_component::WindowData& data) {
  if (windows.confirm_dialog.state || windows.warp_list.open_ ||
      windows.item_list_selection.open_ || windows.drop_quantity || windows.guild_expel ||
      windows.skill_talkbox || (windows.card_insert && windows.card_insert->is_open()) ||
      windows.npc_dialog.is_showing() || windows.npc_shop.is_open() ||
      windows.system_menu.visible) {
    return true;
  }
  return std::ranges::any_of(REGISTRY, [&](const RegistryEntry& entry) {
    return entry.accessor != nullptr && entry.accessor(windows)->owns_keyboard(data);
  });
}

void build_registry_windows(Windows& windows, ui_core::UiFrame& frame,
                            const ui_component::WindowData& data, std::vector<GameEvent>& intents) {
  const auto order = frame.get_z_order();
  frame.compute_hovered_window(order);
  for (const auto id : order) dispatch_window(windows, id, frame, data, intents);
  for (const auto& entry : REGISTRY) {
    if (std::ranges::find(order, entry.id) == order.end()) {
      dispatch_window(windows, entry.id, frame, data, intents);
    }
  }
}

void route_storage_intents(Windows& windows, const ui_component::WindowData& data,
                           std::vector<GameEvent>& intents) {
  auto deposits = take_kind(intents, GameEventKind::DepositToStorage);
  auto withdrawals = take_kind(intents, GameEventKind::WithdrawFromStorage);
  for (auto& deposit : deposits) {
    const auto* payload = deposit.get<event::DepositToStorage>();
    if (payload == nullptr) continue;
    append(intents, windows.storage.begin_deposit_body(data, payload->inventory_index));
  }
  for (auto& withdrawal : withdrawals) {
    const auto* payload = withdrawal.get<event::WithdrawFromStorage>();
    if (payload == nullptr) continue;
    append(intents, windows.storage.begin_withdraw(data, payload->storage_index));
  }
}

std::vector<ui_component::game::MinimapMarker> minimap_markers(const GameState& state,
                                                               std::uint32_t own_account_id) {
  using ui_component::game::MinimapMarker;
  std::vector<MinimapMarker> markers;
  const auto& current_map = state.session.current_map;
  if (state.party && current_map) {
    const auto here = game::map_key(*current_map);
    for (const auto& member : state.party->members) {
      // Offline members (status 0) are not marked.
      if (member.account_id == own_account_id || member.status != 1 || !member.has_position) {
        continue;
      }
      if (game::map_key(member.map_name) != here) continue;
      markers.push_back({member.name,
                         0,
                         static_cast<std::uint8_t>(member.leader == 1 ? 1 : 0),
                         {},
                         {static_cast<float>(member.x), static_cast<float>(member.y)}});
    }
  }
  if (state.guild) {
    for (const auto& member : state.guild->members) {
      if (member.account_id == own_account_id || !member.has_position) continue;
      markers.push_back(
          {std::nullopt, 1, 0, {}, {static_cast<float>(member.x), static_cast<float>(member.y)}});
    }
  }
  for (const auto& [npc, mark] : state.sprites.quest_markers) {
    markers.push_back({std::nullopt,
                       2,
                       0,
                       quest_mark_colour(mark.colour),
                       {static_cast<float>(mark.x), static_cast<float>(mark.y)}});
  }
  for (const auto& entry : state.minimap_marks.iter()) {
    const auto& mark = entry.second;
    const auto channel = [&mark](int shift) {
      return static_cast<float>((mark.colour >> shift) & 0xFFU) / 255.0F;
    };
    markers.push_back({std::nullopt,
                       2,
                       0,
                       {channel(16), channel(8), channel(0)},
                       {static_cast<float>(mark.x), static_cast<float>(mark.y)}});
  }
  if (const auto& boss = state.tracked_boss) {
    markers.push_back({boss->name,
                       2,
                       0,
                       {1.0F, 0.2F, 0.2F},
                       {static_cast<float>(boss->x), static_cast<float>(boss->y)}});
  }
  return markers;
}

void build_npc_windows(Windows& windows, ui_core::UiFrame& frame,
                       const ui_component::WindowData& data, std::vector<GameEvent>& intents) {
  append(intents, windows.status_icon_bar.build(frame, data));
  append(intents, windows.npc_dialog.build(frame, data));
  append(intents, windows.npc_shop.build(frame, data));
  append(intents, windows.warp_list.build(frame, data));
  append(intents, windows.item_list_selection.build(frame, data));
}

bool offers_token_resurrection(const GameState& state, const AppEvents& flags) {
  if (!flags.player_dead) return false;
  const auto& session = state.session;
  if (session.map_property_type >= 1 && session.map_property_type <= 5) return false;
  if ((session.map_property_flags & kNoTokenFlagBits) != 0) return false;
  // Asked every frame while dead: the first token is found at once, and
  // only a first token with no amount (which a server may send) has the
  // others looked at.
  const auto& inventory = state.character.inventory;
  const auto* first = inventory.find_by_item_id(kResurrectionToken);
  if (first == nullptr) return false;
  if (first->amount > 0) return true;
  return std::ranges::any_of(inventory.items, [](const auto& item) {
    return item.item_id == kResurrectionToken && item.amount > 0;
  });
}

void build_level_up(Windows& windows, ui_core::UiFrame& frame) {
  switch (windows.level_up.build(frame)) {
    case ui_component::game::LevelUpNotificationWindow::kBaseClicked:
      windows.status.open = true;
      break;
    case ui_component::game::LevelUpNotificationWindow::kJobClicked:
      windows.skill_tree.open = true;
      break;
    default:
      break;
  }
}

void run_confirmation(GameState& state, Windows& windows, ui_core::UiFrame& frame,
                      bool disconnected_at_start, std::vector<GameEvent>& intents) {
  auto& dialog = windows.confirm_dialog;
  const bool was_open = dialog.state.has_value();
  dialog.build(frame);
  auto& session = state.session;
  if (was_open && disconnected_at_start && !dialog.state) {
    // The notice of a lost connection ends the client once dismissed.
    session.disconnected = false;
    session.quit = true;
  }
  if (const auto answer = std::exchange(dialog.result, std::nullopt)) {
    if (auto intent = state.confirms.dispatch(*answer)) intents.push_back(std::move(*intent));
  }
}

void drop_released_drag(GameState& state, Windows& windows, ui_core::UiFrame& frame,
                        const ui_core::TextureSizeLookup& texture_size,
                        std::vector<GameEvent>& intents) {
  const auto released = frame.draw_drag_icon();
  if (!released) return;
  if (released->kind == ui_component::game::HotkeyBarWindow::kDragKind) {
    if (released->value > kLastHotkeySlot) return;
    auto& slot = windows.hotkey_bar.slots.at(released->value);
    if (slot.kind == game::hotkey::HotkeySlot::kEmpty) return;
    slot = game::hotkey::HotkeySlot{};
    intents.push_back(GameEvent::make(
        event::SetHotkey{static_cast<std::uint16_t>(released->value), false, 0, 0}));
    return;
  }
  // A drop the server has not answered holds the next one back: the drop's
  // intent says so in the chat.
  if (released->kind != kInventoryDragKind || frame.hovered_window) return;
  if (windows.equipment.open && !windows.equipment.collapsed) {
    windows.chat.add_system("Please close the Equipment window.");
    return;
  }
  if (released->value > 0xFFFFU) return;
  const auto index = static_cast<std::int16_t>(static_cast<std::uint16_t>(released->value));
  const auto* item = state.character.inventory.get_item(index);
  if (item == nullptr) return;
  if (const auto dropped = ui_component::game::amount_without_prompt(
          item->amount, windows.no_item_amount_question)) {
    intents.push_back(
        GameEvent::make(event::DropItem{static_cast<std::uint16_t>(index), *dropped}));
    return;
  }
  auto& dialog = windows.drop_quantity.emplace(index, item->amount, item->name);
  share_dialog_look(dialog, windows.drop_quantity_textures, texture_size);
}

void run_transient_dialogs(GameState& /*state*/, Windows& windows, ui_core::UiFrame& frame,
                           const ui_component::WindowData& data,
                           const ui_core::TextureSizeLookup& texture_size,
                           std::vector<GameEvent>& intents) {
  (void)run_prompt(windows.drop_quantity, GameEventKind::DropItem, frame, data, intents);
  if (windows.guild_expel) {
    share_dialog_look(*windows.guild_expel, windows.drop_quantity_textures, texture_size);
  }
  (void)run_prompt(windows.guild_expel, GameEventKind::ExpelGuildMember, frame, data, intents);
  if (windows.skill_talkbox) {
    share_dialog_look(*windows.skill_talkbox, windows.drop_quantity_textures, texture_size);
  }
  (void)run_prompt(windows.skill_talkbox, GameEventKind::UseGroundSkillWithText, frame, data,
                   intents);
  (void)run_prompt(windows.card_insert, GameEventKind::InsertCard, frame, data, intents);
}

float overlay_step(Windows& windows, float frame_time) {
  const auto previous = std::exchange(windows.overlay_time, frame_time);
  if (!previous) return 0.0F;
  const float step = frame_time - *previous;
  // A NaN step counts as none.
  if (!(step > 0.0F)) return 0.0F;
  return std::min(step, kMaxOverlayStep);
}

void draw_toasts(game::poptip::PoptipStack& toasts, float dt, ui_core::UiFrame& frame) {
  toasts.tick(dt);
  const auto& font = frame.font;
  const float h = font.line_height();
  const float screen_width = frame.ctx.screen_size.x;
  for (std::size_t i = 0; i < toasts.tips.size(); ++i) {
    const auto& tip = toasts.tips[i];
    const float w = font.measure_text(tip.text);
    const float x = screen_width / 2.0F - w / 2.0F;
    const float y = kToastBaseline - static_cast<float>(i) * (h + kToastGap);
    const float opacity = tip.age <= kToastOpaqueSeconds
                              ? 1.0F
                              : std::clamp(1.0F - (tip.age - kToastOpaqueSeconds), 0.0F, 1.0F);
    draw::push_flat_quad(frame.draw_calls, x - 4.0F, y - h / 2.0F - 4.0F, w + 8.0F, h + 8.0F,
                         {0.0F, 0.0F, 0.0F, kToastBoxAlpha * opacity});
    frame.text(x, y, tip.text, {1.0F, 1.0F, 1.0F, opacity});
  }
}

void draw_banner(game::banner::BannerState& banner, float dt, ui_core::UiFrame& frame) {
  if (!banner.current || !banner.clock) return;
  using game::banner::BannerPhase;
  auto& clock = *banner.clock;
  const auto& font = frame.font;
  float half_width = kBannerHalfWidth;
  float offset = kBannerTextStart;
  if (clock.phase == BannerPhase::Opening) {
    clock.value += kBannerOpenSpeed * dt;
    if (clock.value < kBannerHalfWidth) {
      half_width = clock.value;
    } else {
      clock = {BannerPhase::Scrolling, kBannerTextStart};
    }
  } else {
    clock.value -= kBannerScrollSpeed * dt;
    if (clock.value <= -font.measure_text(*banner.current)) {
      banner.advance();
      return;
    }
    offset = clock.value;
  }
  const float left = frame.ctx.screen_size.x / 2.0F - half_width;
  const float right = left + 2.0F * half_width;
  draw::push_flat_quad(frame.draw_calls, left, kBannerTop, right - left, kBannerHeight,
                       {0.0F, 0.0F, 0.0F, kBannerBoxAlpha});
  auto text = draw::text_vertices_clipped(*banner.current, left + offset,
                                          (font.ascent() + kBannerHeight) / 2.0F + kBannerTop,
                                          {1.0F, 1.0F, 1.0F, 1.0F}, font, left, right);
  if (!text.vertices.empty()) {
    frame.draw_calls.push_back(
        draw::to_draw_call(std::move(text), ui_core::texture_ref::FontAtlas{}));
  }
}

std::vector<GameEvent> build_in_game_ui(GameState& state, AppEvents& flags, Windows& windows,
                                        ui_core::UiFrame& frame,
                                        const ui_core::TextureSizeLookup& texture_size) {
  const bool disconnected_at_start = state.session.disconnected;
  windows.npc_shop.setup_modal(frame);
  refresh_party(state);
  const auto data = window_data(state, windows);
  if (windows.world_map.open) copy_into_world_map(state, windows.world_map);

  auto intents = run_escape_chain(state, flags, windows, frame, data);
  if (keyboard_owned(windows, data)) frame.keyboard_claimed = true;
  build_registry_windows(windows, frame, data, intents);
  route_storage_intents(windows, data, intents);
  // The minimap first: on a narrow screen the hotkey bar lies over its
  // left part, so that all the bar's slots and its close box stay in view.
  feed_minimap(state, windows, frame.time);
  append(intents, windows.minimap.build(frame));
  feed_hotkey_bar(state, flags.battle_mode, windows);
  append(intents,
         windows.hotkey_bar_window.build(frame, data, windows.hotkey_bar, state.cooldowns));
  build_npc_windows(windows, frame, data, intents);
  windows.system_menu.resurrection_offered = offers_token_resurrection(state, flags);
  append(intents, windows.system_menu.build(frame));
  append(intents, windows.item_info.build(frame, data));
  append(intents, windows.item_pickup.build(frame, data));
  run_confirmation(state, windows, frame, disconnected_at_start, intents);
  append(intents, windows.context_menu.build(frame));
  append(intents, windows.map_missing.build(frame));
  build_level_up(windows, frame);
  drop_released_drag(state, windows, frame, texture_size, intents);
  run_transient_dialogs(state, windows, frame, data, texture_size, intents);

  const float dt = overlay_step(windows, frame.time);
  draw_toasts(state.poptips, dt, frame);
  draw_banner(state.banner, dt, frame);
  if (frame.hovered_window) frame.ctx.wheel = 0.0F;
  return intents;
}

}  // namespace kelvanor::client_core::ui::in_game
