// The frame's companion AI step on a windowless client with a recording
// command channel: which companion is ticked, what its context holds, and
// which requests its intents send. A stand-in engine keeps every context it
// is handed and answers with scripted intents.
#include "support/event_app.hpp"

#include <kelvanor/client_core/companion.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kelvanor::client_core::companion_ai_test {
namespace {

using game::Entity;
using game::EntityState;
using game::EntityType;
using models::enums::SkillEnum;
using test_support::LogCapture;
using testing::EventApp;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kHomunculus = 20;
constexpr std::uint32_t kMercenary = 40;

Entity unit(std::uint32_t id, EntityType type, std::uint16_t class_id, std::uint16_t x = 10,
            std::uint16_t y = 10) {
  return Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0, 150);
}

std::vector<std::string> companion_lines(LogCapture& log, spdlog::level::level_enum level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == level && line.target == "kelvanor_client::companion") {
      out.push_back(line.text);
    }
  }
  return out;
}

std::vector<std::vector<std::uint8_t>> sent_requests(EventApp& client) {
  std::vector<std::vector<std::uint8_t>> out;
  for (auto& command : client.sent()) {
    if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
  }
  return out;
}

game::skill::SkillData skill_data(SkillEnum skill, std::int16_t level, std::uint16_t sp,
                                  std::uint16_t range) {
  game::skill::SkillData data;
  data.skill = skill;
  data.level = level;
  data.sp = sp;
  data.range = range;
  return data;
}

// A context as an engine received it, with copies of the borrowed lists and
// table (the context points into them; records never move). The two
// lookups are kept as given.
struct TickRecord {
  float dt = 0.0F;
  ai::AiContext context;
  std::vector<ai::ActorView> actors;
  std::vector<ai::CompanionSkill> skills;
  std::vector<ai::PvpTactic> pvp_tactics;
  ai::TacticTable tactics;
};

// The stand-in engine of both companions, told apart by their records.
struct RecordingEngines {
  std::map<const ai::CompanionAi*, std::deque<TickRecord>> ticks;
  std::map<const ai::CompanionAi*, std::vector<ai::AiIntent>> scripted;

  std::vector<ai::AiIntent> tick(ai::CompanionAi& engine, float dt, const ai::AiContext& context) {
    auto& record = ticks[&engine].emplace_back();
    record.dt = dt;
    record.context = context;
    record.actors.assign(context.actors.begin(), context.actors.end());
    record.skills.assign(context.skills.begin(), context.skills.end());
    record.pvp_tactics.assign(context.pvp_tactics.begin(), context.pvp_tactics.end());
    if (context.tactics) record.tactics = *context.tactics;
    record.context.actors = record.actors;
    record.context.skills = record.skills;
    record.context.pvp_tactics = record.pvp_tactics;
    record.context.tactics = &record.tactics;
    return scripted[&engine];
  }
};

// A client in game: the player in view with a homunculus and a mercenary
// out and in view beside it.
class CompanionAiStep : public ::testing::Test {
 protected:
  void SetUp() override {
    client.app->companion.tick_engine = [this](ai::CompanionAi& engine, float dt,
                                               const ai::AiContext& context) {
      return engines.tick(engine, dt, context);
    };
    auto& units = state().world.entities;
    units.insert(Entity::new_player(kPlayer, 4012, 1, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0));
    units.set_player_id(kPlayer);
    units.insert(unit(kHomunculus, EntityType::Homunculus, 6005, 11, 10));
    units.insert(unit(kMercenary, EntityType::Mercenary, 6020, 12, 10));
    state().character.hp = 50;
    state().character.max_hp = 200;
    state().companions.homunculus = game::companion::HomunculusState::new_(kHomunculus);
    state().companions.mercenary = game::companion::MercenaryState::new_(kMercenary);
  }
  GameState& state() { return client.app->game.game_state; }
  ai::CompanionAi& homunculus_ai() { return state().companions.homunculus->ai; }
  ai::CompanionAi& mercenary_ai() { return state().companions.mercenary->ai; }
  const std::deque<TickRecord>& ticks(const ai::CompanionAi& engine) {
    return engines.ticks[&engine];
  }
  void script_intents(const ai::CompanionAi& engine, std::vector<ai::AiIntent> intents) {
    engines.scripted[&engine] = std::move(intents);
  }
  // The context of the engine's last tick; an empty one (the test has
  // already failed) when it never ticked.
  const ai::AiContext& last_context(ai::CompanionAi& engine) {
    EXPECT_FALSE(ticks(engine).empty());
    return ticks(engine).empty() ? no_tick_ : ticks(engine).back().context;
  }

  EventApp client;
  RecordingEngines engines;
  const ai::AiContext no_tick_{};
};

TEST_F(CompanionAiStep, AdoptsTheFirstUnitOfItsTypeOnlyWhileItsIdIsUnknown) {
  state().companions.homunculus->id = 0;
  state().companions.mercenary->id = 0;
  auto& units = state().world.entities;
  units.insert(unit(7, EntityType::Monster, 1002));
  units.insert(unit(30, EntityType::Homunculus, 6001));
  units.insert(unit(25, EntityType::Homunculus, 6001));
  units.set_player_id(std::nullopt);  // adoption runs even before the player is known
  LogCapture log;
  client.app->drive_companion_ai(0.016F);
  EXPECT_EQ(state().companions.homunculus->id, kHomunculus);
  EXPECT_EQ(state().companions.mercenary->id, kMercenary);
  EXPECT_EQ(companion_lines(log, spdlog::level::debug),
            (std::vector<std::string>{"companion gid adopted from spawned Homunculus entity: 20",
                                      "companion gid adopted from spawned Mercenary entity: 40"}));
  EXPECT_TRUE(ticks(homunculus_ai()).empty());  // no player id: no tick

  units.insert(unit(3, EntityType::Homunculus, 6001));
  client.app->drive_companion_ai(0.016F);
  EXPECT_EQ(state().companions.homunculus->id, kHomunculus);
}

TEST_F(CompanionAiStep, ContextCarriesTheOwnerTheCompanionAndEveryUnit) {
  auto& units = state().world.entities;
  auto& player = *units.get_mut(kPlayer);
  player.movement.position_ = {10.4F, 20.6F};
  player.state = EntityState::Sitting;
  auto& homunculus_unit = *units.get_mut(kHomunculus);
  homunculus_unit.movement.position_ = {-3.0F, 70000.0F};
  homunculus_unit.state = EntityState::Attacking;
  auto monster = unit(7, EntityType::Monster, 1002);
  monster.state = EntityState::Dead;
  units.insert(monster);
  auto pet = unit(8, EntityType::Monster, 1002);
  pet.is_pet = true;
  units.insert(pet);

  auto& record = *state().companions.homunculus;
  record.hp = 11;
  record.max_hp = 12;
  record.sp = 13;
  record.max_sp = 14;
  record.attack_range = 0;           // raised to 1
  record.fighting_values[7] = -300;  // a negative attack speed counts as 0
  record.skills = {skill_data(SkillEnum::HlifHeal, 3, 0xFFF6, 0xFFFE),
                   skill_data(SkillEnum::HlifAvoid, -1, 20, 1)};
  auto& config = state().companions.ai_config;
  config.homun_tactics = {{1002, "poring", ai::BasicTactic::AttackMed},
                          {1002, "poring again", ai::BasicTactic::AttackLow}};
  config.homun_pvp_tactics = {{3, ai::BasicTactic::AttackHigh}};
  config.friends = {{500, ai::FriendClass::Friend}};
  game::party::PartyMember member;
  member.account_id = 300;
  state().party.emplace().members.append(member);

  client.app->drive_companion_ai(0.05F);
  ASSERT_EQ(ticks(homunculus_ai()).size(), 1U);
  const auto& tick = ticks(homunculus_ai()).back();
  const auto& c = tick.context;
  EXPECT_FLOAT_EQ(tick.dt, 0.05F);
  EXPECT_EQ(c.owner_hp, 25U);
  EXPECT_EQ(c.owner_pos, (std::pair<std::uint32_t, std::uint32_t>{10, 21}));
  EXPECT_EQ(c.owner_motion, 4);
  EXPECT_EQ(c.owner_id, kPlayer);
  EXPECT_EQ(c.companion_id, kHomunculus);
  EXPECT_EQ(c.companion_pos, (std::pair<std::uint32_t, std::uint32_t>{0, 65535}));
  EXPECT_EQ(c.companion_motion, 2);
  EXPECT_EQ(c.companion_type, 5);
  EXPECT_EQ(state().companions.homunculus->class_, 6005);
  EXPECT_EQ((std::array<std::uint32_t, 6>{c.hp, c.max_hp, c.sp, c.max_sp, c.attack_range,
                                          c.attack_delay}),
            (std::array<std::uint32_t, 6>{11, 12, 13, 14, 1, 0}));

  // Skills: the range sign-extended, a negative SP cost and level as 0.
  ASSERT_EQ(c.skills.size(), 2U);
  EXPECT_EQ(
      c.skills[0],
      (ai::CompanionSkill{0xFFFFFFFEU,
                          static_cast<std::uint16_t>(SkillEnum(SkillEnum::HlifHeal).id()), 0, 3}));
  EXPECT_EQ(c.skills[1].level, 0);
  EXPECT_EQ(c.skill_range(static_cast<std::uint16_t>(SkillEnum(SkillEnum::HlifAvoid).id())), 1U);
  EXPECT_EQ(c.skill_range(static_cast<std::uint16_t>(SkillEnum(SkillEnum::NvBasic).id())), 9U);

  // The owner and the party are the companion's own; listed ids keep their
  // class; everyone else is a stranger.
  EXPECT_EQ(c.friend_class(kPlayer), ai::FriendClass::Own);
  EXPECT_EQ(c.friend_class(300), ai::FriendClass::Own);
  EXPECT_EQ(c.friend_class(500), ai::FriendClass::Friend);
  EXPECT_EQ(c.friend_class(501), ai::FriendClass::Stranger);

  ASSERT_NE(c.tactics, nullptr);
  EXPECT_EQ(c.tactics->resolve(1002).name, "poring again");
  ASSERT_EQ(c.pvp_tactics.size(), 1U);
  EXPECT_EQ(c.pvp_tactics[0], (ai::PvpTactic{3, ai::BasicTactic::AttackHigh}));

  // One view per unit in view, owner and companions included.
  std::map<std::uint32_t, ai::ActorView> views;
  for (const auto& view : c.actors) views[view.id] = view;
  ASSERT_EQ(views.size(), 5U);
  EXPECT_EQ(views[kPlayer].player, 1);
  EXPECT_EQ(views[kPlayer].class_, 4012);
  EXPECT_EQ((std::array<int, 3>{views[7].hostile, views[7].player, views[7].motion}),
            (std::array<int, 3>{1, 0, 7}));
  EXPECT_EQ(views[8].hostile, 0);  // a pet
  EXPECT_EQ(views[kMercenary].x, 12);
}

TEST_F(CompanionAiStep, UnitViewsCarryWhatEachUnitLastAttacked) {
  state().world.entities.insert(unit(7, EntityType::Monster, 1002, 13, 10));
  game::event::UnitActed attack{};
  attack.gid = 7;
  attack.target_gid = kPlayer;
  attack.action = models::enums::ActionType::Attack;
  client.push(attack);
  client.drain();
  client.app->drive_companion_ai(0.016F);
  std::map<std::uint32_t, ai::ActorView> views;
  for (const auto& view : last_context(homunculus_ai()).actors) views[view.id] = view;
  EXPECT_EQ(views[7].target, kPlayer);
  EXPECT_FALSE(views[kPlayer].target);
  EXPECT_FALSE(views[kMercenary].target);
}

TEST(CompanionMotionCode, FollowsTheUnitState) {
  const std::pair<EntityState, std::uint8_t> cases[] = {
      {EntityState::Standing, 0},   {EntityState::Moving, 1},  {EntityState::Sitting, 4},
      {EntityState::Attacking, 2},  {EntityState::Casting, 3}, {EntityState::SkillExec, 6},
      {EntityState::ReadyFight, 0}, {EntityState::Hurt, 5},    {EntityState::Dead, 7},
      {EntityState::Pickup, 0}};
  for (const auto& [state, code] : cases) {
    EXPECT_EQ(game_updates::companion::motion_code(state), code) << game::to_string(state);
  }
}

TEST_F(CompanionAiStep, OwnerHpPercentIsAbsentWithoutMaximumHp) {
  state().character.max_hp = 0;
  client.app->drive_companion_ai(0.016F);
  EXPECT_FALSE(last_context(homunculus_ai()).owner_hp.has_value());
  EXPECT_FALSE(last_context(mercenary_ai()).owner_hp.has_value());
}

TEST_F(CompanionAiStep, CompanionTypeComesFromTheClass) {
  struct Case {
    EntityType type;
    std::uint16_t class_id;
    std::uint16_t expected;
  };
  for (const auto& c :
       {Case{EntityType::Homunculus, 6005, 5}, Case{EntityType::Homunculus, 6000, 1},
        Case{EntityType::Homunculus, 6001, 1}, Case{EntityType::Mercenary, 6016, 1},
        Case{EntityType::Mercenary, 6017, 1}, Case{EntityType::Mercenary, 6020, 4}}) {
    const bool mercenary = c.type == EntityType::Mercenary;
    state().world.entities.get_mut(mercenary ? kMercenary : kHomunculus)->class_ = c.class_id;
    client.app->drive_companion_ai(0.016F);
    EXPECT_EQ(last_context(mercenary ? mercenary_ai() : homunculus_ai()).companion_type, c.expected)
        << c.class_id;
  }
}

TEST_F(CompanionAiStep, SettingsReachTheContextByTheirKindsRules) {
  auto& config = state().companions.ai_config;
  auto& homunculus = config.homunculus;
  homunculus.aggro_hp = 33;
  homunculus.use_auto_heal = 1;
  homunculus.heal_owner_hp = 40;
  homunculus.heal_self_hp = 41;
  homunculus.dance_min_sp = 42;
  homunculus.castle_defend_threshold = 9;
  homunculus.do_not_attack_moving = 2;
  homunculus.use_avoid = -1;
  homunculus.use_castle_route = 1;
  homunculus.use_castle_defend = 1;
  homunculus.use_attack_skill = 2;  // only 1 turns these two on
  homunculus.use_dance_attack = 1;
  homunculus.super_passive = 2;
  homunculus.pvp_mode = -1;
  homunculus.do_not_chase = 0;
  auto& mercenary = config.mercenary;
  mercenary.aggro_hp = 44;
  mercenary.idle_walk_sp = 45;
  mercenary.use_attack_skill = 1;
  mercenary.use_dance_attack = -1;
  mercenary.chase_sp_pause = 2;

  client.app->drive_companion_ai(0.016F);
  const auto& h = last_context(homunculus_ai());
  EXPECT_EQ(
      (std::array<std::int32_t, 6>{h.aggro_hp, h.use_auto_heal, h.heal_owner_hp, h.heal_self_hp,
                                   h.dance_min_sp, h.castle_defend_threshold}),
      (std::array<std::int32_t, 6>{33, 1, 40, 41, 42, 9}));
  EXPECT_EQ((std::array<bool, 9>{h.do_not_attack_moving, h.use_avoid, h.use_castle_route,
                                 h.use_castle_defend, h.use_attack_skill, h.use_dance_attack,
                                 h.super_passive, h.pvp_mode, h.do_not_chase}),
            (std::array<bool, 9>{true, true, true, true, false, true, true, true, false}));

  // The mercenary's fixed values hold whatever the homunculus' settings say.
  const auto& m = last_context(mercenary_ai());
  EXPECT_EQ(
      (std::array<std::int32_t, 7>{m.aggro_hp, m.idle_walk_sp, m.use_auto_heal, m.heal_owner_hp,
                                   m.heal_self_hp, m.dance_min_sp, m.castle_defend_threshold}),
      (std::array<std::int32_t, 7>{44, 45, 0, 100, 100, 0, 4}));
  EXPECT_EQ((std::array<bool, 7>{m.do_not_attack_moving, m.use_avoid, m.use_castle_route,
                                 m.use_castle_defend, m.use_attack_skill, m.use_dance_attack,
                                 m.chase_sp_pause}),
            (std::array<bool, 7>{false, false, false, false, true, false, true}));
}

TEST_F(CompanionAiStep, CompanionsOutOfSightOrAwayAreNotTicked) {
  state().world.entities.remove(kMercenary);
  state().companions.homunculus->away = true;
  LogCapture log;
  client.app->drive_companion_ai(0.016F);
  EXPECT_TRUE(ticks(homunculus_ai()).empty());
  EXPECT_TRUE(ticks(mercenary_ai()).empty());
  EXPECT_TRUE(companion_lines(log, spdlog::level::info).empty());

  // A command waiting for the absent mercenary is reported once, however
  // many frames it waits, and stays where it is; the player's next command
  // is reported again.
  const std::string waiting = "tick_mercenary: merc gid=40 has a command but no entity in map";
  mercenary_ai().command_slot = ai::owner_command::Move{1, 2};
  for (int frame = 0; frame < 60; ++frame) client.app->drive_companion_ai(0.016F);
  EXPECT_EQ(companion_lines(log, spdlog::level::info), std::vector<std::string>{waiting});
  EXPECT_TRUE(mercenary_ai().command_slot.has_value());
  EXPECT_TRUE(ticks(mercenary_ai()).empty());

  client.app->push_owner_command_to(true, ai::owner_command::Move{3, 4}, true);
  for (int frame = 0; frame < 60; ++frame) client.app->drive_companion_ai(0.016F);
  EXPECT_EQ(companion_lines(log, spdlog::level::info), std::vector<std::string>(2, waiting));
}

TEST_F(CompanionAiStep, IntentsBecomeRequestsInOrder) {
  namespace sender = network::sender;
  client.app->network.packet_version = 20180620;
  const std::uint32_t v = 20180620;
  const auto heal = SkillEnum(SkillEnum::HlifHeal);
  const auto heal_id = static_cast<std::uint16_t>(heal.id());
  std::vector<ai::AiIntent> intents{
      {ai::AiIntent::Move, 0, 0, 0, 31, 32},
      {ai::AiIntent::MoveToOwner, 0, 0, 0, 0, 0},
      {ai::AiIntent::Attack, 0, 0, 77, 0, 0},
      {ai::AiIntent::EmergencyDisconnect, 0, 0, 0, 0, 0},
      {ai::AiIntent::UseSkill, 4, heal_id, 78, 0, 0},
      {ai::AiIntent::UseSkillOnGround, 5, heal_id, 0, 33, 34},
  };
  script_intents(homunculus_ai(), intents);
  LogCapture log;
  client.app->drive_companion_ai(0.016F);
  EXPECT_EQ(sent_requests(client), (std::vector<std::vector<std::uint8_t>>{
                                       sender::build_companion_move_packet(kHomunculus, 31, 32),
                                       sender::build_companion_move_to_owner_packet(kHomunculus, v),
                                       sender::build_companion_attack_packet(kHomunculus, 77, v),
                                       sender::build_use_skill_packet(heal, 4, 78, v),
                                       sender::build_use_skill_to_ground_packet(heal, 5, 33, 34, v),
                                   }));
  EXPECT_EQ(companion_lines(log, spdlog::level::warn),
            std::vector<std::string>{"companion 20 requested emergency disconnect"});
  EXPECT_EQ(companion_lines(log, spdlog::level::info),
            std::vector<std::string>{fmt::format(
                "companion 20 skill_object intent: skill={} lvl=4 target=78", heal_id)});

  // A skill id that names no skill sends nothing.
  script_intents(homunculus_ai(),
                 std::vector<ai::AiIntent>{{ai::AiIntent::UseSkill, 1, 65000, 78, 0, 0}});
  client.app->drive_companion_ai(0.016F);
  EXPECT_TRUE(sent_requests(client).empty());
}

TEST(CompanionSkillUpdate, ChangesTheFirstMatchingSkillOnly) {
  std::vector<game::skill::SkillData> skills{skill_data(SkillEnum::HlifHeal, 1, 10, 1),
                                             skill_data(SkillEnum::HlifAvoid, 1, 10, 1),
                                             skill_data(SkillEnum::HlifHeal, 1, 10, 1)};
  EXPECT_EQ(events::companion::update_skill(skills, SkillEnum::HlifHeal, 5, 40, 9, 1), 1);
  EXPECT_EQ(
      (std::array<int, 4>{skills[0].level, skills[0].sp, skills[0].range, skills[0].upgradable}),
      (std::array<int, 4>{5, 40, 9, 1}));
  EXPECT_EQ(skills[2].level, 1);
  const auto before = skills;
  EXPECT_EQ(events::companion::update_skill(skills, SkillEnum::NvBasic, 9, 9, 9, 0), 0);
  EXPECT_EQ(skills[1].level, before[1].level);
  EXPECT_EQ(skills[0].level, before[0].level);
}

}  // namespace
}  // namespace kelvanor::client_core::companion_ai_test
