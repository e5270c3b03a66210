// Homunculus and mercenary events applied through the event drain: the
// companions created or left alone, their numbers by parameter, the feeding
// notice with its emotion, the windows closed by the status flag and the
// skill lists.
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_companions_test {
namespace {

namespace ev = game::event;
using game::companion::HomunculusState;
using game::companion::MercenaryState;
using models::enums::SkillEnum;
using testing::chat_log;
using testing::EventApp;

constexpr std::uint32_t kHomunculus = 6001;
constexpr std::uint32_t kMercenary = 6017;

Companions& companions_of(EventApp& t) { return t.app->game.game_state.companions; }

TEST(CompanionEvents, ParametersGoToTheirFieldsOnlyForACompanionThatExists) {
  struct Row {
    const char* name;
    bool homunculus;  // else the mercenary
    std::uint16_t parameter;
    std::int32_t value;
    std::function<std::int64_t(const Companions&)> field;
    std::int64_t expected;
  };
  const auto homun = [](auto member) {
    return [member](const Companions& c) {
      return static_cast<std::int64_t>((*c.homunculus).*member);
    };
  };
  const auto merc = [](auto member) {
    return
        [member](const Companions& c) { return static_cast<std::int64_t>((*c.mercenary).*member); };
  };
  const Row rows[] = {
      {"homunculus HP below 0", true, 5, -20, homun(&HomunculusState::hp), 0},
      {"homunculus maximum SP below 0", true, 8, -1, homun(&HomunculusState::max_sp), 0},
      {"homunculus SP", true, 7, 42, homun(&HomunculusState::sp), 42},
      {"homunculus experience", true, 1, 900, homun(&HomunculusState::exp), 900},
      {"homunculus: a parameter it does not keep", true, 189, 5, homun(&HomunculusState::hp), 100},
      {"homunculus: an unknown parameter", true, 10, 5, homun(&HomunculusState::hp), 100},
      {"mercenary HP as received", false, 5, 77, merc(&MercenaryState::hp), 77},
      {"mercenary maximum HP", false, 6, 300, merc(&MercenaryState::max_hp), 300},
      {"mercenary kill count", false, 189, 12, merc(&MercenaryState::kill_count), 12},
      {"mercenary loyalty keeps its low 16 bits", false, 190, 0x12345,
       merc(&MercenaryState::loyalty), 0x2345},
      {"mercenary: an unknown parameter", false, 9999, 5, merc(&MercenaryState::hp), 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& companions = companions_of(t);
    companions.homunculus = HomunculusState::new_(kHomunculus);
    companions.homunculus->hp = 100;
    companions.mercenary = MercenaryState::new_(kMercenary);
    companions.mercenary->hp = 100;
    if (row.homunculus) {
      t.push(ev::HomunculusParameterChanged{row.value, row.parameter});
    } else {
      t.push(ev::MercenaryParameterChanged{row.value, row.parameter});
    }
    t.drain();
    EXPECT_EQ(row.field(companions), row.expected);
  }

  EventApp t;
  t.push(ev::MercenaryParameterChanged{50, 5});
  t.push(ev::HomunculusParameterChanged{50, 5});
  t.drain();
  EXPECT_FALSE(companions_of(t).mercenary.has_value());
  EXPECT_FALSE(companions_of(t).homunculus.has_value());
}

TEST(CompanionEvents, FeedingFailureShowsTheMessageAndTheHomunculusEmotion) {
  EventApp t;
  testing::set_messages(*t.app, {{591, "It does not want %s."}});
  auto& state = t.app->game.game_state;
  state.tables.item_names.identified[537] = "Pet Food";

  t.push(ev::MercenaryFed{537, true});
  t.drain();
  EXPECT_TRUE(chat_log(*t.app).empty()) << "result 1 shows nothing";

  t.push(ev::MercenaryFed{537, false});
  t.push(ev::MercenaryFed{538, false});
  t.drain();
  EXPECT_EQ(chat_log(*t.app),
            (std::vector<std::string>{"(1.000 0.000 0.000 1.000) 0: It does not want Pet Food.",
                                      "(1.000 0.000 0.000 1.000) 0: It does not want Item #538."}));

  state.world.entities.insert(
      testing::standing_unit(kHomunculus, game::EntityType::Homunculus, 6001, 1, 1));
  EXPECT_FALSE(state.world.entities.get(kHomunculus)->emotion.has_value());
  state.companions.homunculus = HomunculusState::new_(kHomunculus);
  t.push(ev::MercenaryFed{537, false});
  t.drain();
  const auto& emotion = state.world.entities.get(kHomunculus)->emotion;
  ASSERT_TRUE(emotion.has_value());
  EXPECT_EQ(emotion->emotion_id, 4);
  EXPECT_FLOAT_EQ(emotion->duration, 2.5F) << "no emotion animation loaded";
}

TEST(CompanionEvents, PropertiesCreateTheHomunculusAndItsStatusFlagSendsItAwayAndClosesItsWindows) {
  for (const bool status_flag : {false, true}) {
    SCOPED_TRACE(status_flag);
    EventApp t;
    auto& windows = t.app->world.windows;
    windows.homunculus.open = true;
    windows.homun_skill.open = true;
    ev::HomunculusInfoReceived info;
    info.name = "Lif";
    info.hp = 80;
    info.max_exp = 1000;
    info.fullness = 50;
    info.relationship = 250;
    info.attack = 11;
    info.attack_speed = 18;
    info.name_changed = true;
    info.status_flag = status_flag;
    t.push(info);
    t.drain();
    const auto& homunculus = companions_of(t).homunculus;
    ASSERT_TRUE(homunculus.has_value());
    EXPECT_EQ(homunculus->id, 0U) << "created with id 0";
    EXPECT_EQ(homunculus->name, "Lif");
    EXPECT_EQ(homunculus->hp, 80U);
    EXPECT_EQ(homunculus->next_exp, 1000U);
    EXPECT_EQ(homunculus->hunger, 50);
    EXPECT_EQ(homunculus->intimacy, 250);
    EXPECT_EQ(homunculus->fighting_values.front(), 11);
    EXPECT_EQ(homunculus->fighting_values.back(), 18);
    EXPECT_EQ(homunculus->rename_flag, 1);
    EXPECT_EQ(homunculus->away, status_flag);
    EXPECT_EQ(windows.homunculus.open, !status_flag);
    EXPECT_EQ(windows.homun_skill.open, !status_flag);
  }
}

TEST(CompanionEvents, StateChangesCreateOrUpdateTheHomunculus) {
  EventApp t;
  auto& homunculus = companions_of(t).homunculus;
  t.push(ev::MercenaryStateChanged{static_cast<std::int32_t>(kHomunculus), 40, 1});
  t.drain();
  EXPECT_FALSE(homunculus.has_value()) << "intimacy without a homunculus";

  t.push(ev::MercenaryStateChanged{static_cast<std::int32_t>(kHomunculus), 0, 0});
  t.drain();
  ASSERT_TRUE(homunculus.has_value());
  EXPECT_EQ(homunculus->id, kHomunculus);

  homunculus->away = true;
  t.push(ev::MercenaryStateChanged{7, 0, 0});
  t.push(ev::MercenaryStateChanged{7, 300, 1});
  t.push(ev::MercenaryStateChanged{7, 60, 2});
  t.push(ev::MercenaryStateChanged{7, 99, 3});
  t.drain();
  EXPECT_EQ(homunculus->id, 7U);
  EXPECT_FALSE(homunculus->away);
  EXPECT_EQ(homunculus->intimacy, 300);
  EXPECT_EQ(homunculus->hunger, 60);
}

TEST(CompanionEvents, MercenaryInitialMessageCreatesItThePropertyMessageUpdatesAllButIdAndRange) {
  EventApp t;
  auto& mercenary = companions_of(t).mercenary;
  ev::MercenaryInfoReceived info;
  info.name = "Archer";
  info.mercenary_id = static_cast<std::int32_t>(kMercenary);
  info.level = 5;
  info.kill_counter = 3;
  info.faith = 9;
  info.attack_range = 9;
  t.push(info);
  t.drain();
  EXPECT_FALSE(mercenary.has_value()) << "a property message creates nothing";

  info.initial = true;
  t.push(info);
  t.drain();
  ASSERT_TRUE(mercenary.has_value());
  EXPECT_EQ(mercenary->id, kMercenary);
  EXPECT_EQ(mercenary->level, 5);
  EXPECT_EQ(mercenary->kill_count, 3);
  EXPECT_EQ(mercenary->loyalty, 9);
  EXPECT_EQ(mercenary->attack_range, 9);

  // A property message carries neither the id nor the range: the session
  // gives both as 0.
  info.initial = false;
  info.mercenary_id = 0;
  info.attack_range = 0;
  info.name = "Archer II";
  info.level = 6;
  t.push(info);
  t.drain();
  EXPECT_EQ(mercenary->id, kMercenary) << "the id is the initial message's";
  EXPECT_EQ(mercenary->attack_range, 9) << "the range is the initial message's";
  EXPECT_EQ(mercenary->name, "Archer II");
  EXPECT_EQ(mercenary->level, 6);
}

TEST(CompanionEvents, SkillListsReplaceAndUpdatesChangeOnlyAKnownSkill) {
  EventApp t;
  auto& companions = companions_of(t);
  ev::SkillInfo heal;
  heal.skill = SkillEnum::HlifHeal;
  heal.level = 3;
  heal.sp = 20;
  heal.range = 9;
  t.push(ev::HomunculusSkillsReceived{{heal}});
  t.drain();
  EXPECT_FALSE(companions.homunculus.has_value()) << "no homunculus is created";

  companions.homunculus = HomunculusState::new_(kHomunculus);
  companions.mercenary = MercenaryState::new_(kMercenary);
  ev::SkillInfo bash;
  bash.skill = SkillEnum::MsBash;
  bash.level = 1;
  t.push(ev::HomunculusSkillsReceived{{heal}});
  t.push(ev::MercenarySkillsReceived{{bash}});
  t.drain();
  ASSERT_EQ(companions.homunculus->skills.size(), 1U);
  ASSERT_EQ(companions.mercenary->skills.size(), 1U);
  EXPECT_EQ(companions.mercenary->skills[0].skill, SkillEnum::MsBash);

  const auto before = companions.homunculus->skills;
  t.push(ev::HomunculusSkillUpdated{SkillEnum::HamiCastle, 5, 10, 1, true});
  t.push(ev::HomunculusSkillUpdated{std::nullopt, 5, 10, 1, true});
  t.drain();
  ASSERT_EQ(companions.homunculus->skills.size(), 1U);
  EXPECT_EQ(companions.homunculus->skills[0].level, before[0].level);
  EXPECT_EQ(companions.homunculus->skills[0].sp, before[0].sp);

  t.push(ev::HomunculusSkillUpdated{SkillEnum::HlifHeal, 4, 25, 2, true});
  t.push(ev::MercenarySkillUpdated{SkillEnum::MsBash, 2, 8, 1, true});
  t.drain();
  const auto& updated = companions.homunculus->skills[0];
  EXPECT_EQ(updated.level, 4);
  EXPECT_EQ(updated.sp, 25);
  EXPECT_EQ(updated.range, 2);
  EXPECT_EQ(updated.upgradable, 1);
  EXPECT_EQ(companions.mercenary->skills[0].level, 2);
}

}  // namespace
}  // namespace kelvanor::client_core::events_companions_test
