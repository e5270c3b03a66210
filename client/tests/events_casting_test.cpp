// Casting through the event drain: the casting effects and the marks a cast
// leaves (on a unit, or on the ground in the colour of the caster's
// hostility), a cast stopped by the server, the reasons a skill or action
// failed, and the skill delays.
#include "events/casting.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_casting_test {
namespace {

namespace ev = game::event;
using effects::SpawnRequest;
using game::EntityState;
using game::EntityType;
using models::enums::EffectId;
using models::enums::SkillEnum;
using testing::chat_log;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kMonster = 200;
constexpr std::uint32_t kPartner = 300;
constexpr std::uint16_t kNinja = 25;
constexpr std::uint16_t kTaekwonMaster = 4013;
constexpr std::array<float, 3> kWhite{1.0F, 1.0F, 1.0F};
constexpr std::array<float, 3> kRed{1.0F, 0.0F, 0.0F};

// The player at (10, 10), a monster at (12, 10) and a party partner at
// (10, 14); 10 s on the clock.
struct CastApp {
  CastApp() {
    auto& units = state().world.entities;
    units.insert(testing::standing_unit(kPlayer, EntityType::Player, 7, 10, 10));
    units.insert(testing::standing_unit(kMonster, EntityType::Monster, 1002, 12, 10));
    units.insert(testing::standing_unit(kPartner, EntityType::Player, 4, 10, 14));
    units.set_player_id(kPlayer);
    game::party::Party party;
    game::party::PartyMember partner;
    partner.account_id = kPartner;
    party.members.append(partner);
    state().party = party;
    t.advance(std::chrono::seconds(10));
  }
  GameState& state() { return t.app->game.game_state; }
  template <class P>
  void apply(P payload) {
    t.push(std::move(payload));
    t.drain();
  }
  std::vector<EffectId> spawned() {
    std::vector<EffectId> ids;
    for (const auto& request : t.app->world.effect_queue.take_requests()) ids.push_back(request.id);
    return ids;
  }
  // An earlier mark of `caster` that aimed at the monster.
  void old_mark(std::uint32_t caster) {
    CastMark mark;
    mark.kind = 1;
    mark.remaining = 3.0F;
    mark.target = kMonster;
    state().world.cast_marks.insert_or_assign(caster, mark);
  }

  testing::EventApp t;
};

ev::SkillCastStarted cast(std::uint32_t caster, SkillEnum skill, std::uint32_t cast_ms,
                          std::uint32_t target = 0, std::uint16_t x = 20, std::uint16_t y = 20,
                          std::uint32_t element = 0) {
  return ev::SkillCastStarted{caster, target, element, cast_ms, x, y, skill};
}

TEST(CastStarted, ACastWithoutCastTimeShowsOnlyItsUntimedEffectsAndNoMark) {
  struct Row {
    SkillEnum skill;
    std::vector<EffectId> spawned;
  };
  const Row rows[] = {
      {SkillEnum::MgFirebolt, {}},
      {SkillEnum::TkHighjump, {EffectId::Jumpbody, EffectId::Peong}},
  };
  for (const auto& row : rows) {
    CastApp a;
    a.old_mark(kPartner);
    a.apply(cast(kPartner, row.skill, 0, kMonster));
    EXPECT_EQ(a.spawned(), row.spawned) << row.skill.to_name();
    EXPECT_FALSE(a.state().world.cast_marks.contains(kPartner)) << row.skill.to_name();
  }
}

TEST(CastStarted, AUnitCastMarksItsTargetUnlessItIsTheCaster) {
  CastApp a;
  a.apply(cast(kPlayer, SkillEnum::MgFirebolt, 1500, kPlayer));
  EXPECT_FALSE(a.state().world.cast_marks.contains(kPlayer));
  (void)a.spawned();

  a.apply(cast(kPlayer, SkillEnum::MgFirebolt, 1500, kMonster));
  const auto& mark = a.state().world.cast_marks.at(kPlayer);
  EXPECT_EQ(mark.target, kMonster);
  EXPECT_FALSE(mark.area);
  EXPECT_FLOAT_EQ(mark.remaining, 1.5F);
  const auto requests = a.t.app->world.effect_queue.requests();
  EXPECT_NE(std::find_if(requests.begin(), requests.end(),
                         [](const SpawnRequest& r) {
                           return r.id == EffectId::Lockon &&
                                  r.attach == effects::Attach{effects::attach::Entity{kMonster}} &&
                                  r.duration == 1500U;
                         }),
            requests.end());
}

TEST(CastStarted, AGroundCastOffTheMapOnlyRemovesTheOldMark) {
  CastApp a;
  a.old_mark(kPlayer);
  // The old mark is found under the local player's id for caster 0.
  a.apply(cast(0, SkillEnum::WzMeteor, 2000, 0, 0xFFFF, 20));
  EXPECT_TRUE(a.state().world.cast_marks.empty());
}

TEST(CastStarted, TheGroundMarkColourFollowsTheMapAndTheCaster) {
  struct Row {
    const char* what;
    std::uint8_t map_type;
    std::uint64_t flags;
    std::uint32_t caster;
    std::array<float, 3> colour;
  };
  const Row rows[] = {
      {"normal map, monster", 0, 0, kMonster, kWhite},
      {"pk map, monster", 1, 0, kMonster, kRed},
      {"pk flag, monster", 0, 0x1, kMonster, kRed},
      {"pk map, party member", 5, 0, kPartner, kWhite},
      {"pk map, local player", 2, 0, kPlayer, kWhite},
      {"guild war, other guild", 3, 0, kPartner, kRed},
      {"guild war flag, no guilds", 0, 0x4, kMonster, kWhite},
  };
  for (const auto& row : rows) {
    CastApp a;
    a.state().session.map_property_type = row.map_type;
    a.state().session.map_property_flags = row.flags;
    a.state().world.entities.get_mut(kPartner)->guild_id = 7;
    a.apply(cast(row.caster, SkillEnum::MgFireball, 1000));
    const auto& area = a.state().world.cast_marks.at(row.caster).area;
    ASSERT_TRUE(area) << row.what;
    EXPECT_EQ(area->colour, row.colour) << row.what;
  }
}

TEST(CastStarted, TheCircleTakesTheElementAndTheMeteorMarksElevenCells) {
  CastApp a;
  a.apply(cast(kPlayer, SkillEnum::MgFirebolt, 1500, kMonster, 0, 0, 3));
  const auto requests = a.t.app->world.effect_queue.take_requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].id, EffectId::Beginspell3);
  EXPECT_EQ(requests[0].attach, effects::Attach{effects::attach::Entity{kPlayer}});
  EXPECT_EQ(requests[0].duration, 1500U);

  a.apply(cast(kMonster, SkillEnum::WzMeteor, 4000, 0, 30, 31));
  const auto& mark = a.state().world.cast_marks.at(kMonster);
  ASSERT_TRUE(mark.area);
  EXPECT_EQ(mark.area->side, 11);
  EXPECT_EQ(mark.area->x, 30);
  EXPECT_EQ(mark.area->y, 31);
  EXPECT_FLOAT_EQ(mark.angular_speed, 0.5F / 11.0F * 60.0F);
  EXPECT_FLOAT_EQ(mark.remaining, 4.0F);
  EXPECT_EQ(mark.angle, 0.0F);
}

TEST(CastStarted, AreaSides) {
  const std::pair<SkillEnum, std::uint16_t> rows[] = {
      {SkillEnum::MgNapalmbeat, 5}, {SkillEnum::HwGravitation, 7}, {SkillEnum::CrSlimpitcher, 9},
      {SkillEnum::WzStormgust, 11}, {SkillEnum::WzVermilion, 13},  {SkillEnum::MgFirebolt, 2},
  };
  for (const auto& [skill, side] : rows) {
    EXPECT_EQ(events::casting::cast_area_side(skill), side) << skill.to_name();
  }
}

TEST(CastStarted, ThePlayersAutoCounterTurnsToTheTargetAndTellsTheServer) {
  CastApp a;
  a.t.app->network.packet_version = 20120307;
  a.state().actions.attack_target = kMonster;
  a.apply(cast(kPlayer, SkillEnum::KnAutocounter, 0, kPlayer));
  const auto& player = *a.state().world.entities.get(kPlayer);
  EXPECT_EQ(player.state, EntityState::Casting);
  EXPECT_EQ(player.skill_in_use, SkillEnum::KnAutocounter);
  // Not learned: the stance lasts 0.4 s.
  EXPECT_FLOAT_EQ(player.cast_total, 0.4F);
  EXPECT_FALSE(a.state().actions.attack_target);
  // The monster stands east of the player.
  EXPECT_EQ(player.body_direction, 6);
  const auto sent = a.t.sent();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(std::get<network::command::Send>(sent[0]).bytes,
            network::sender::build_change_direction_packet(0, 6, 20120307));
  EXPECT_TRUE(a.spawned().empty());

  // Without a target to face nothing is sent; a monster's auto-counter is
  // an ordinary cast.
  a.apply(cast(kPlayer, SkillEnum::KnAutocounter, 0, kPlayer));
  EXPECT_TRUE(a.t.sent().empty());
  a.apply(cast(kMonster, SkillEnum::KnAutocounter, 500, kPlayer));
  EXPECT_EQ(a.state().world.cast_marks.at(kMonster).target, kPlayer);
}

TEST(CastCanceled, TheMarkGoesAndTheAutoCounterStrikesBack) {
  CastApp a;
  a.old_mark(kPlayer);
  auto& player = *a.state().world.entities.get_mut(kPlayer);
  player.enter_state(EntityState::Casting);
  player.skill_in_use = SkillEnum::KnAutocounter;
  a.apply(ev::SkillCastCanceled{0});
  EXPECT_TRUE(a.state().world.cast_marks.empty());
  EXPECT_EQ(a.spawned(), std::vector<EffectId>{EffectId::Autocounter});
}

TEST(CastCanceled, TheCastersCircleGoesWithTheCast) {
  struct Row {
    const char* name;
    std::uint32_t caster;
    std::uint32_t canceled;  // the id the server names: 0 is the player
  };
  const Row rows[] = {
      {"a monster", kMonster, kMonster},
      {"the player named by its id", kPlayer, kPlayer},
      {"the player named by 0", kPlayer, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CastApp a;
    a.apply(cast(row.caster, SkillEnum::MgFirebolt, 1500, kPartner, 0, 0, 3));
    // Another unit's circle stays.
    a.apply(cast(kPartner, SkillEnum::MgFirebolt, 1500, kMonster, 0, 0, 3));
    const auto circles_on = [&](std::uint32_t unit) {
      const auto& requests = a.t.app->world.effect_queue.requests();
      return std::count_if(requests.begin(), requests.end(), [&](const SpawnRequest& r) {
        return r.id == EffectId::Beginspell3 &&
               r.attach == effects::Attach{effects::attach::Entity{unit}};
      });
    };
    ASSERT_EQ(circles_on(row.caster), 1);
    a.apply(ev::SkillCastCanceled{row.canceled});
    EXPECT_EQ(circles_on(row.caster), 0);
    EXPECT_EQ(circles_on(kPartner), 1);
    EXPECT_FALSE(a.state().world.entities.get(row.caster)->skill_in_use.has_value());
  }
}

TEST(SkillFailed, TheCauseChoosesTheMessage) {
  struct Row {
    std::uint8_t cause;
    SkillEnum skill;
    std::uint32_t number;
    std::vector<std::string> lines;
    std::string debug;  // empty: none expected
  };
  const Row rows[] = {
      {12, SkillEnum::MgFirebolt, 0, {"error: m1397"}, ""},
      {20, SkillEnum::MgFirebolt, 0, {"error: m1414"}, ""},
      {26, SkillEnum::MgFirebolt, 0, {"error: m1427"}, ""},
      {34, SkillEnum::MgFirebolt, 0, {"error: m1436"}, ""},
      {84, SkillEnum::MgFirebolt, 0, {"error: m2466"}, ""},
      {0, SkillEnum::NvBasic, 3, {"error: m162"}, ""},
      {0, SkillEnum::NvBasic, 9, {}, "Skill NV_BASIC failed with unmapped cause 0"},
      {0, SkillEnum::AlWarp, 0, {"error: m214"}, ""},
      {71, SkillEnum::MgFirebolt, (501U << 16U) | 3U, {"error: needs Red Potion x 3"}, ""},
      {30, SkillEnum::MgFirebolt, 0, {}, "Skill MG_FIREBOLT failed with unmapped cause 30"},
  };
  for (const auto& row : rows) {
    test_support::LogCapture logs;
    CastApp a;
    std::vector<std::pair<std::uint16_t, std::string>> texts;
    for (const std::uint16_t id : {162, 214, 1397, 1414, 1427, 1436, 2466}) {
      texts.emplace_back(id, "m" + std::to_string(id));
    }
    texts.emplace_back(1536, "needs %s x %d");
    testing::set_messages(*a.t.app, std::move(texts));
    a.state().tables.item_names.identified[501] = "Red Potion";
    auto& actions = a.state().actions;
    actions.targeting_mode = 0;
    actions.pending_unit_skill = 5;
    actions.pending_unit_skill_flag = 1;
    a.apply(ev::SkillUseFailed{row.number, row.skill, row.cause});
    const auto what = std::to_string(row.cause);
    EXPECT_EQ(chat_log(*a.t.app), row.lines) << what;
    EXPECT_EQ(actions.targeting_mode, kNoSkill) << what;
    EXPECT_EQ(actions.pending_unit_skill, kNoSkill) << what;
    EXPECT_EQ(actions.pending_unit_skill_flag, 0) << what;
    const auto debug = logs.texts(spdlog::level::debug);
    const bool logged = std::find(debug.begin(), debug.end(), row.debug) != debug.end();
    EXPECT_EQ(logged, !row.debug.empty()) << what;
  }
}

TEST(SkillFailed, TheFailedCastsEffectsAreCancelled) {
  CastApp a;
  a.apply(cast(kPlayer, SkillEnum::MgFirebolt, 1500, kMonster, 0, 0, 3));
  ASSERT_EQ(a.t.app->world.effect_queue.requests()[0].id, EffectId::Beginspell3);
  a.apply(ev::SkillUseFailed{0, SkillEnum::MgFirebolt, 1});
  const auto left = a.spawned();
  EXPECT_EQ(std::count(left.begin(), left.end(), EffectId::Beginspell3), 0);
}

TEST(ActionFailed, TheCodeAndTheClassChooseTheMessage) {
  const std::string cyan = "(0.392 1.000 1.000 1.000) 0: ";
  struct Row {
    std::int16_t code;
    std::uint16_t job;
    std::vector<std::string> lines;
    bool attack_target_kept;
  };
  const Row rows[] = {
      {0, 7, {"(1.000 0.000 0.000 1.000) 0: m242"}, false},
      {1, 7, {cyan + "m243"}, false},
      {2, 7, {cyan + "m244"}, false},
      {3, kNinja, {}, true},
      {3, kTaekwonMaster, {cyan + "m1040"}, true},
      {3, 24, {cyan + "m1175"}, true},
      {3, 7, {cyan + "m245"}, true},
      {4, 7, {}, false},
  };
  for (const auto& row : rows) {
    CastApp a;
    testing::set_messages(*a.t.app, {{242, "m242"},
                                     {243, "m243"},
                                     {244, "m244"},
                                     {245, "m245"},
                                     {1040, "m1040"},
                                     {1175, "m1175"}});
    a.state().world.entities.get_mut(kPlayer)->class_ = row.job;
    a.state().actions.attack_target = kMonster;
    a.apply(ev::ActionFailed{row.code});
    const auto what = std::to_string(row.code) + "/" + std::to_string(row.job);
    EXPECT_EQ(chat_log(*a.t.app), row.lines) << what;
    EXPECT_EQ(a.state().actions.attack_target.has_value(), row.attack_target_kept) << what;
  }
}

TEST(SkillDelays, TheSkillsCooldownAndAGlobalDelayThatNeverShortens) {
  CastApp a;
  a.apply(ev::SkillDelayStarted{2000, SkillEnum::MgFirebolt});
  auto& cooldowns = a.state().cooldowns;
  EXPECT_TRUE(cooldowns.is_on_cooldown(SkillEnum::MgFirebolt, 11.9F));
  EXPECT_FALSE(cooldowns.is_on_cooldown(SkillEnum::MgFirebolt, 12.1F));
  a.apply(ev::GlobalDelayStarted{3000});
  EXPECT_FLOAT_EQ(cooldowns.global_end, 13.0F);
  a.apply(ev::GlobalDelayStarted{1000});
  EXPECT_FLOAT_EQ(cooldowns.global_end, 13.0F);
  a.t.advance(std::chrono::seconds(1));
  a.apply(ev::GlobalDelayStarted{4000});
  EXPECT_FLOAT_EQ(cooldowns.global_end, 15.0F);
}

}  // namespace
}  // namespace kelvanor::client_core::events_casting_test
