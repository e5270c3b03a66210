// The statuses of the units in view and the local character's parameters.
// A status turns into the reaction of its value: keyed auras per (unit,
// status) while it lasts, one-shot effects when it starts and ends, its
// sound, or one of the special cases (pushcart, devil).
#include "events/status.hpp"

#include "events/table_words.hpp"
#include "events/unit_state.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/status_icon.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

namespace status_detail {

namespace ev = game::event;
using effects::status_buff::StatusReaction;
using effects::status_buff::StatusSound;
using effects::status_buff::StatusSpecial;
using models::enums::EffectId;

constexpr std::uint16_t kRunIcon = 133;
constexpr std::uint16_t kTingIcon = 134;
constexpr std::uint16_t kBladestopIcon = 85;
constexpr std::uint16_t kBaseLevelParameter = 11;
constexpr std::uint16_t kSpParameter = 7;
constexpr std::int16_t kDevilLevels = 10;

constexpr std::array<EffectId, kDevilLevels> kDevilAuras{
    EffectId::Devil1, EffectId::Devil2, EffectId::Devil3, EffectId::Devil4, EffectId::Devil5,
    EffectId::Devil6, EffectId::Devil7, EffectId::Devil8, EffectId::Devil9, EffectId::Devil10,
};

auto& status_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::status");
  return logger;
}

// One icon value to its bit.
using IconBit = std::pair<std::uint16_t, std::uint32_t>;

// A row: the bit, then the icon values that set it.
std::vector<IconBit> read_icon_bits() {
  std::vector<IconBit> table;
  for (const auto row : events::status::status_opt3_bit_rows()) {
    const auto words = events::table_words(row);
    const auto bit = words.empty() ? std::nullopt : events::table_number(words[0]);
    std::vector<IconBit> icons;
    bool good = bit.has_value() && words.size() >= 2;
    for (std::size_t i = 1; good && i < words.size(); ++i) {
      const auto icon = events::table_number(words[i]);
      good = icon && *icon <= std::numeric_limits<std::uint16_t>::max();
      if (good) icons.emplace_back(static_cast<std::uint16_t>(*icon), *bit);
    }
    if (!good) {
      status_log()->error("Status opt3 bit table: bad row \"{}\"", row);
      continue;
    }
    table.insert(table.end(), icons.begin(), icons.end());
  }
  return table;
}

void despawn_status_aura(App& app, std::uint32_t id, std::uint16_t status) {
  auto& auras = app.game.game_state.effect_keys.status_auras;
  if (const auto it = auras.find({id, status}); it != auras.end()) {
    app.world.effect_queue.despawn(it->second);
    auras.erase(it);
  }
}

// Spawns the aura list under one new key recorded for (unit, status).
void spawn_status_aura(App& app, std::uint32_t id, std::uint16_t status,
                       std::span<const EffectId> aura, std::uint32_t duration_ms,
                       std::optional<std::uint8_t> count) {
  auto& keys = app.game.game_state.effect_keys;
  const auto key = keys.allocate();
  for (const auto effect : aura) {
    app.world.effect_queue.spawn_on_keyed_for_with_count(effect, id, key, duration_ms, count);
  }
  keys.status_auras[{id, status}] = key;
}

// The known icon's effect on the unit and the local icons; its reaction.
std::optional<StatusReaction> apply_icon(App& app, const ev::StatusIconChanged& p, std::uint32_t id,
                                         bool local, models::enums::ClientEffectIcon icon) {
  auto& state = app.game.game_state;
  auto* unit = state.world.entities.get_mut(id);
  const auto value = p.index;
  if (unit != nullptr) {
    if (value == kRunIcon) {
      unit->running = p.state;
    } else if (value == kTingIcon && p.state) {
      unit->running = false;
    }
  }
  if (local) {
    app.track_player_status(value, p.state, static_cast<std::uint32_t>(p.val0), p.remain_ms);
  }
  if (const auto bit = events::status::opt3_bit_of_icon(value)) {
    if (unit != nullptr) {
      unit->opt3 = p.state ? (unit->opt3 | *bit) : (unit->opt3 & ~*bit);
    }
    auto& opt3_auras = state.effect_keys.opt3_auras;
    if (const auto it = opt3_auras.find({id, *bit}); it != opt3_auras.end()) {
      app.world.effect_queue.despawn(it->second);
      opt3_auras.erase(it);
    }
    if (value == kBladestopIcon && !p.state && unit != nullptr) {
      unit->incapacitated = false;
      unit->action_override = game::ActionOverride{};
    }
  }
  return effects::status_buff::status_reaction(icon);
}

void apply_pushcart(App& app, const ev::StatusIconChanged& p, std::uint32_t id, bool local) {
  auto& state = app.game.game_state;
  auto* unit = state.world.entities.get_mut(id);
  if (p.state) {
    const auto cart = static_cast<std::uint8_t>(std::clamp(p.val0, 0, 255));
    if (unit != nullptr) {
      unit->has_cart = true;
      unit->cart_type = cart;
    }
    app.spawn_cart_visual(id, cart);
    if (local) {
      state.character.pushcart = cart;
      state.character.cart.has_cart = true;
      app.event_handling.player_status_flag = true;
    }
    return;
  }
  if (local) {
    state.character.cart.clear();
    state.character.cart.has_cart = false;
    state.character.pushcart.reset();
    app.event_handling.player_status_flag = false;
  }
  if (unit != nullptr) {
    unit->has_cart = false;
    unit->cart_type = 0;
  }
  state.sprites.carts.erase(id);
}

void apply_plain(App& app, const ev::StatusIconChanged& p, std::uint32_t id, bool local,
                 const StatusReaction& reaction) {
  despawn_status_aura(app, id, p.index);
  auto& queue = app.world.effect_queue;
  if (!p.state) {
    for (const auto effect : reaction.on_end) queue.spawn_on(effect, id);
    return;
  }
  // An aura lives on a unit in view: one for a unit the client does not
  // know would have nothing to follow and would stay until the map is left,
  // so a server naming ever new units would grow the auras without end.
  if (!reaction.aura.empty() && app.game.game_state.world.entities.get(id) != nullptr) {
    spawn_status_aura(app, id, p.index, reaction.aura, p.remain_ms, reaction.aura_count);
  }
  if (reaction.sound && (local || !reaction.self_only_sound)) {
    app.play_status_sound(id, *reaction.sound);
  }
  for (const auto effect : reaction.on_start) queue.spawn_on(effect, id);
}

}  // namespace status_detail

}  // namespace

namespace events::status {

std::optional<std::uint32_t> opt3_bit_of_icon(std::uint16_t icon) {
  static const auto table = status_detail::read_icon_bits();
  const auto it = std::find_if(table.begin(), table.end(),
                               [icon](const auto& row) { return row.first == icon; });
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace events::status

void App::track_player_status(std::uint16_t icon, bool on, std::uint32_t value,
                              std::uint32_t duration_ms) {
  auto& character = game.game_state.character;
  if (!on) {
    character.clear_status(icon);
    return;
  }
  bool preloaded = false;
  const auto* info = game::status_icon::status_icon_info(icon);
  if (info != nullptr && !info->icon.empty() && view.renderer && assets.archive) {
    const std::vector<std::string> names{"data/texture/effect/" + std::string(info->icon)};
    preloaded = view.renderer->preload_textures(names, *assets.archive);
  }
  character.apply_status(icon, value, elapsed_ms(), duration_ms, preloaded);
}

void App::play_status_sound(std::uint32_t id, const effects::status_buff::StatusSound& sound) {
  namespace placement = effects::sfx_placement;
  const std::string wave(sound.wave);
  if (const auto* ui = std::get_if<placement::Interface>(&sound.placement)) {
    world.sound_queue.ui_at_depth(wave, ui->depth);
    return;
  }
  const auto at = entity_world_pos(id);
  if (!at) return;
  world.sound_queue.world_at_depth(wave, *at, effects::sfx_depth(sound.placement));
}

void App::handle_devil_blind_status(std::uint32_t id, std::uint16_t status, bool on,
                                    const std::optional<effects::status_buff::StatusSound>& sound) {
  auto& keys = game.game_state.effect_keys;
  if (!on) {
    status_detail::despawn_status_aura(*this, id, status);
    return;
  }
  if (keys.status_auras.contains({id, status})) return;
  const auto* devil = game.game_state.skills.get_skill_mut(models::enums::SkillEnum::SgDevil);
  if (devil == nullptr || devil->level < 1 || devil->level > status_detail::kDevilLevels) {
    return;
  }
  const auto key = keys.allocate();
  world.effect_queue.spawn_on_keyed(
      status_detail::kDevilAuras[static_cast<std::size_t>(devil->level - 1)], id, key);
  keys.status_auras[{id, status}] = key;
  world.effect_queue.spawn_on(models::enums::EffectId::Blackdevil, id);
  if (sound) play_status_sound(id, *sound);
}

void App::refresh_player_status_buffs() {
  const auto player = game.game_state.world.entities.player_id();
  if (!player) return;
  const auto statuses = game.game_state.character.active_statuses;
  const auto now = elapsed_ms();
  for (const auto& status : statuses) {
    const auto value = status.status_id;
    const auto reaction = effects::status_buff::reaction_for_efst(value);
    if (reaction && reaction->special == effects::status_buff::StatusSpecial::Blind) {
      handle_devil_blind_status(*player, value, true, std::nullopt);
      continue;
    }
    const auto aura = effects::status_buff::persistent_aura(value);
    if (!aura) continue;
    std::uint32_t duration = 0;
    if (status.timed) {
      // A status already past its end wears nothing: a duration of 0 would
      // keep its aura for good.
      if (status.end <= now) continue;
      duration = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(status.end - now, std::numeric_limits<std::uint32_t>::max()));
    }
    status_detail::despawn_status_aura(*this, *player, value);
    status_detail::spawn_status_aura(*this, *player, value, aura->aura, duration, aura->aura_count);
  }
  events::unit_state::follow_blind_overlay(*this, *player);
}

namespace events::status {

namespace ev = game::event;

void on_status_changed(App& app, EventLoop&, ev::StatusIconChanged& p) {
  auto& state = app.game.game_state;
  auto& entities = state.world.entities;
  const auto id = entities.resolve_key(p.aid);
  const bool local = entities.player_id() == id;

  std::optional<effects::status_buff::StatusReaction> reaction;
  if (const auto icon = models::enums::ClientEffectIcon::try_from_value(p.index)) {
    reaction = status_detail::apply_icon(app, p, id, local, *icon);
  } else {
    reaction = effects::status_buff::reaction_for_efst(p.index);
  }
  if (!reaction) return;

  if (local) {
    if (reaction->soul_link_flag) state.schedulers.light.night = p.state;
    if (reaction->illusion_flag) state.session.screen_ripple = p.state;
  }
  switch (reaction->special) {
    case effects::status_buff::StatusSpecial::Cart:
      status_detail::apply_pushcart(app, p, id, local);
      break;
    case effects::status_buff::StatusSpecial::Blind:
      if (local) app.handle_devil_blind_status(id, p.index, p.state, reaction->sound);
      break;
    case effects::status_buff::StatusSpecial::None:
      status_detail::apply_plain(app, p, id, local, *reaction);
      break;
  }
}

void on_parameter_changed(App& app, EventLoop&, ev::ParameterChanged& p) {
  auto& state = app.game.game_state;
  const auto [is_speed, speed] =
      state.character.apply_parameter_changed(p.var_id, static_cast<std::uint32_t>(p.value));
  if (is_speed) {
    if (auto* player = state.world.entities.player_mut()) {
      const auto ms_per_cell = static_cast<std::uint16_t>(speed);
      player->walk_speed = ms_per_cell;
      player->movement.ms_per_cell = ms_per_cell;
    }
    status_detail::status_log()->debug("player movement speed from server: {}", speed);
  }
  if (p.var_id == status_detail::kBaseLevelParameter) {
    if (const auto player = state.world.entities.player_id()) app.refresh_level_aura(*player);
  }
}

void on_recovered(App& app, EventLoop&, ev::HpSpRecovered& p) {
  auto& state = app.game.game_state;
  const auto player = state.world.entities.player_id();
  if (!player) return;
  const bool sp = p.var_id == status_detail::kSpParameter;
  game::damage_number::DamageNumber number;
  number.target = *player;
  number.amount = p.amount;
  number.kind = game::damage_number::kAmount;
  number.colour =
      sp ? game::damage_number::Rgb{0.0F, 0.0F, 1.0F} : game::damage_number::Rgb{0.0F, 1.0F, 0.0F};
  state.damage_numbers.add(number);
  app.world.effect_queue.spawn_on(
      sp ? models::enums::EffectId::Sptime : models::enums::EffectId::Hptime, *player);
}

void on_experience_gained(App& app, EventLoop&, ev::ExpGained& p) {
  auto& state = app.game.game_state;
  if (!state.show_exp_messages) return;
  const auto& character = state.character;
  const auto total = p.is_base ? character.next_base_exp : character.next_job_exp;
  const float percent =
      total == 0 ? 0.0F : static_cast<float>(p.amount) / static_cast<float>(total) * 100.0F;
  app.world.windows.chat.add_message(fmt::format("Gained {} {} experience ({:.2f}%)", p.amount,
                                                 p.is_base ? "base" : "job", percent),
                                     {0.0F, 1.0F, 0.0F, 1.0F},
                                     ui_component::game::ChatLineKind::System);
}

void on_stat_value_changed(App& app, EventLoop&, ev::StatValueChanged& p) {
  app.game.game_state.character.apply_status_changed(p.status_type, p.default_status,
                                                     p.plus_status);
}

}  // namespace events::status

}  // namespace kelvanor::client_core
