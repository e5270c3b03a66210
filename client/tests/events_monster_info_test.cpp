// Monster information and emotions, applied through the event drain.
#include "support/event_app.hpp"

#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using testing::EventApp;

game::Entity moninfo_unit(std::uint32_t id, game::EntityType type, std::uint16_t class_id,
                          std::optional<std::string> name) {
  auto unit = game::Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);
  unit.name = std::move(name);
  return unit;
}

TEST(MonsterInfoEvents, WindowIsNamedByTheFirstNamedMonsterOfTheClass) {
  EventApp t;
  auto& units = t.app->game.game_state.world.entities;
  units.insert(moninfo_unit(1, game::EntityType::Monster, 1002, std::nullopt));
  units.insert(moninfo_unit(2, game::EntityType::Npc, 1002, "Npc named alike"));
  units.insert(moninfo_unit(3, game::EntityType::Monster, 1003, "Other class"));
  t.push(ev::MonsterInfoReceived{.name = "", .hp = 50, .job = 1002});
  t.drain();
  const auto& window = t.app->world.windows.monster_info;
  EXPECT_TRUE(window.is_open());
  ASSERT_FALSE(window.lines.empty());
  EXPECT_NE(window.lines[0].find("#1002"), std::string::npos) << window.lines[0];

  // Of two named monsters of the class, the lower id names it, whichever
  // came first.
  units.insert(moninfo_unit(5, game::EntityType::Monster, 1002, "Poring B"));
  units.insert(moninfo_unit(4, game::EntityType::Monster, 1002, "Poring A"));
  t.push(ev::MonsterInfoReceived{.name = "", .hp = 50, .job = 1002});
  t.drain();
  EXPECT_NE(window.lines[0].find("Poring A"), std::string::npos) << window.lines[0];
}

// An emotion animation whose every action has `frames` frames of `delay`.
formats::act::ActFile moninfo_emotion_act(std::size_t frames, float delay) {
  formats::act::ActFile act;
  const auto actions = game::emotion::emote_sprite_action(0) + 1;
  act.actions.resize(actions);
  for (auto& action : act.actions) action.frames.resize(frames);
  act.intervals.assign(actions, delay);
  return act;
}

TEST(MonsterInfoEvents, EmotionLastsItsAnimation) {
  struct Row {
    const char* name;
    std::optional<formats::act::ActFile> act;
    float seconds;
  };
  const Row rows[] = {
      {"10 frames of delay 4", moninfo_emotion_act(10, 4.0F), 1.0F},
      {"10 frames of delay 0", moninfo_emotion_act(10, 0.0F), 1.5F},
      {"no animation loaded", std::nullopt, 2.5F},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& state = t.app->game.game_state;
    if (row.act) state.assets.emotion = FixedSprite{{}, *row.act};
    state.world.entities.insert(moninfo_unit(9, game::EntityType::Player, 0, "Ana"));
    t.push(ev::UnitEmoted{9, 0});
    t.push(ev::UnitEmoted{77, 0});
    t.drain();
    const auto& emotion = state.world.entities.get(9)->emotion;
    ASSERT_TRUE(emotion.has_value());
    EXPECT_EQ(emotion->emotion_id, 0);
    EXPECT_NEAR(emotion->duration, row.seconds, 1e-5);
    EXPECT_EQ(state.world.entities.get(77), nullptr);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
