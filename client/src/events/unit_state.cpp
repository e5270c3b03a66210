#include "events/unit_state.hpp"

#include "events/table_words.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/world.hpp>

#include <algorithm>
#include <string>

namespace kelvanor::client_core::events::unit_state {

namespace {

namespace ev = game::event;
using models::enums::EffectId;

auto& unit_state_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::unit_state");
  return logger;
}

// One row: "player" or "other", the bit, then "held", effect names,
// "count=N" and "removal=EF_...".
std::optional<Opt3Aura> parse_row(std::string_view row) {
  const auto words = table_words(row);
  if (words.size() < 3 || (words[0] != "player" && words[0] != "other")) return std::nullopt;
  Opt3Aura aura;
  aura.player = words[0] == "player";
  const auto value = table_number(words[1]);
  if (!value) return std::nullopt;
  aura.value = *value;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const auto word = words[i];
    if (word == "held") {
      aura.held = true;
    } else if (word.starts_with("count=")) {
      const auto count = table_number(word.substr(6));
      if (!count || *count > 255) return std::nullopt;
      aura.count = static_cast<std::uint8_t>(*count);
    } else if (word.starts_with("removal=")) {
      const auto id = EffectId::try_from_string(word.substr(8));
      if (!id) return std::nullopt;
      aura.on_removal = *id;
    } else {
      const auto id = EffectId::try_from_string(word);
      if (!id) return std::nullopt;
      aura.effects.push_back(*id);
    }
  }
  if (aura.held == !aura.effects.empty()) return std::nullopt;
  return aura;
}

std::vector<Opt3Aura> read_table() {
  std::vector<Opt3Aura> table;
  for (const auto row : opt3_aura_rows()) {
    if (auto aura = parse_row(row)) {
      table.push_back(std::move(*aura));
    } else {
      unit_state_log()->error("Opt3 aura table: bad row \"{}\"", row);
    }
  }
  return table;
}

}  // namespace

const std::vector<Opt3Aura>& opt3_auras() {
  static const auto table = read_table();
  return table;
}

const Opt3Aura* find_opt3_aura(bool player, std::uint32_t value) {
  const auto& table = opt3_auras();
  const auto it = std::find_if(table.begin(), table.end(), [&](const Opt3Aura& aura) {
    return aura.player == player && aura.value == value;
  });
  return it == table.end() ? nullptr : &*it;
}

void on_unit_name(App& app, EventLoop&, ev::UnitNameReceived& p) {
  app.game.game_state.world.entities.apply_entity_name_received(p.id, p.name);
}

void on_character_name(App& app, EventLoop&, ev::CharacterNameReceived& p) {
  app.game.game_state.character.name_cache.insert(p.gid, std::move(p.name));
}

void on_unit_names(App& app, EventLoop&, ev::UnitNamesReceived& p) {
  app.game.game_state.world.entities.apply_entity_names_received(p.aid, p.cname, p.pname, p.gname,
                                                                 p.rname);
}

void on_unit_hp(App& app, EventLoop&, ev::UnitHpChanged& p) {
  auto& state = app.game.game_state;
  const auto hp = static_cast<std::uint32_t>(p.hp);
  const auto max_hp = static_cast<std::uint32_t>(p.max_hp);
  auto& units = state.world.entities;
  // The id is the member's account: another player's unit is known by it
  // through its alias.
  if (units.player_id() == p.aid) {
    state.character.hp = hp;
    state.character.max_hp = max_hp;
  } else if (auto* unit = units.get_mut(units.resolve_key(p.aid))) {
    unit->hp = hp;
    unit->max_hp = max_hp;
  }
}

void on_unit_state(App& app, EventLoop&, ev::UnitStateChanged& p) {
  app.handle_entity_option_changed(p.aid, p.body_state, p.health_state,
                                   static_cast<std::uint32_t>(p.effect_state));
}

void on_unit_effect_state(App& app, EventLoop&, ev::UnitEffectStateChanged& p) {
  app.handle_entity_opt3_changed(p.id, static_cast<std::uint32_t>(p.effect_state),
                                 static_cast<std::uint16_t>(p.clevel),
                                 static_cast<std::uint32_t>(p.show_efst));
}

}  // namespace kelvanor::client_core::events::unit_state
