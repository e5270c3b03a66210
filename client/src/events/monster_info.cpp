#include "events/monster_info.hpp"

#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/monster_info.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>

#include <fmt/format.h>

#include <utility>

namespace kelvanor::client_core::events::monster_info {

namespace {

namespace ev = game::event;

}  // namespace

std::string monster_class_name(const game::EntityCollection& units, std::uint16_t class_id) {
  // Of several named monsters of the class, the one of the lowest id: the
  // same whatever order the units are held in.
  const game::Entity* named = nullptr;
  for (const auto& unit : units.iter()) {
    if (unit.type == game::EntityType::Monster && unit.class_ == class_id && unit.name &&
        (named == nullptr || unit.id < named->id)) {
      named = &unit;
    }
  }
  return named != nullptr ? *named->name : fmt::format("#{}", class_id);
}

void on_monster_info_received(App& app, EventLoop& /*loop*/, const ev::MonsterInfoReceived& p) {
  game::monster_info::MonsterInfo info;
  info.name = monster_class_name(app.game.game_state.world.entities, p.job);
  info.hp = p.hp;
  info.level = static_cast<std::int16_t>(p.level);
  info.size = p.size;
  info.def = static_cast<std::int16_t>(p.def);
  info.race = static_cast<std::int16_t>(p.race_type);
  info.mdef = static_cast<std::int16_t>(p.mdef_power);
  info.element = static_cast<std::int16_t>(p.property);
  info.element_damage = p.elements;
  app.world.windows.monster_info.show(info);
}

void on_unit_emoted(App& app, EventLoop& /*loop*/, const ev::UnitEmoted& p) {
  auto& state = app.game.game_state;
  const auto& emotion_sprite = state.assets.emotion;
  const auto seconds =
      game::emotion::emote_duration(emotion_sprite ? &emotion_sprite->act : nullptr, p.atype);
  state.world.entities.apply_entity_emotion(p.gid, p.atype, seconds);
}

}  // namespace kelvanor::client_core::events::monster_info
