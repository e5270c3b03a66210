// Skills shown on units, through the event drain: a damage result's hits
// (split, timed, kinds), the caster's motion, falcon and replays, the
// effects from caster to target; a result without damage with its heal
// sizes, numbers, bubbles, sounds and the auto-counter stance.
#include "events/skill_damage.hpp"
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_skill_damage_test {
namespace {

namespace ev = game::event;
using namespace std::chrono_literals;
using effects::SpawnRequest;
using game::EntityType;
using game::scheduled_hit::ScheduledHit;
using models::enums::ActionType;
using models::enums::EffectId;
using models::enums::SkillEnum;
using Point = std::array<float, 3>;

constexpr std::uint32_t kCaster = 100;
constexpr std::uint32_t kTarget = 200;
constexpr std::uint32_t kOther = 300;
constexpr std::uint16_t kAssassin = 12;
// The ground of the test map lies at -4 (world y grows downward).
constexpr float kGround = -4.0F;

// A windowless client: the local player (an Assassin) at (10, 10), a
// monster at (12, 10) and another player at (10, 14); a 32 × 32 map of 10
// units a cell with its ground at -4 when asked for; 10 s on the clock.
struct SkillApp {
  explicit SkillApp(bool with_map = true) {
    auto& units = state().world.entities;
    units.insert(testing::standing_unit(kCaster, EntityType::Player, kAssassin, 10, 10));
    units.insert(testing::standing_unit(kTarget, EntityType::Monster, 1002, 12, 10));
    units.insert(testing::standing_unit(kOther, EntityType::Player, kAssassin, 10, 14));
    units.set_player_id(kCaster);
    if (with_map) testing::give_flat_map(*t.app, 32, kGround);
    t.advance(10s);
  }
  GameState& state() { return t.app->game.game_state; }
  game::Entity& unit(std::uint32_t id) { return *state().world.entities.get_mut(id); }
  float now() const { return static_cast<float>(t.app->now_ms()) / 1000.0F; }
  template <class P>
  void apply(P payload) {
    t.push(std::move(payload));
    t.drain();
  }
  // Every hit scheduled on the unit, in order.
  std::vector<ScheduledHit> hits(std::uint32_t id) {
    return unit(id).pending_hits.drain_ready(1.0e9F);
  }
  std::vector<SpawnRequest> spawned() { return t.app->world.effect_queue.take_requests(); }
  std::vector<game::sound::SoundRequest> sounds() { return t.app->world.sound_queue.drain(); }

  testing::EventApp t;
};

ev::SkillDamaged damage_of(SkillEnum skill, std::int32_t damage, std::uint16_t count,
                           ActionType action = ActionType::Skill, std::int32_t motion_ms = 1000,
                           std::uint32_t caster = kCaster) {
  ev::SkillDamaged event{};
  event.aid = caster;
  event.target_id = kTarget;
  event.damage = damage;
  event.attack_mt = motion_ms;
  event.attacked_mt = 300;
  event.start_time = 0;
  event.count = count;
  event.level = 1;
  event.skill_id = static_cast<std::uint16_t>(skill.id());
  event.skill = skill;
  event.action = action;
  return event;
}

ev::SkillUsedOnUnit use_of(SkillEnum skill, std::int16_t amount, std::uint32_t caster = kCaster,
                           std::uint32_t target = kTarget) {
  return ev::SkillUsedOnUnit{caster, target, static_cast<std::uint16_t>(amount),
                             static_cast<std::uint16_t>(skill.id()), skill};
}

// A trail request's two ends.
std::pair<Point, Point> trail_ends(const SpawnRequest& request) {
  const auto* trail = std::get_if<effects::attach::Trail>(&request.attach);
  if (trail == nullptr) {
    ADD_FAILURE() << "not a trail: " << effects::to_string(request.attach);
    return {};
  }
  return {trail->from, trail->to};
}

std::vector<EffectId> ids_of(const std::vector<SpawnRequest>& requests) {
  std::vector<EffectId> ids;
  for (const auto& request : requests) ids.push_back(request.id);
  return ids;
}

// --- damage results ---

TEST(SkillDamage, SplitsTheDamageOverItsHits) {
  struct Row {
    const char* name;
    std::int32_t damage;
    std::uint16_t count;
    ActionType action;
    std::uint32_t form;
    std::vector<std::int32_t> shown;
    bool critical;
  };
  const Row rows[] = {
      {"three hits of a skill", 1000, 3, ActionType::Skill, 2, {333, 333, 333}, false},
      {"one hit keeps the whole damage", 500, 1, ActionType::Skill, 0, {500}, false},
      {"no damage is not split", 0, 1, ActionType::Skill, 0, {0}, false},
      {"no damage over three hits", 0, 3, ActionType::Skill, 2, {0, 0, 0}, false},
      {"hits without motion",
       900,
       3,
       ActionType::AttackMultipleNomotion,
       1,
       {300, 300, 300},
       false},
      {"a critical allows no multi-hits", 700, 5, ActionType::AttackCritical, 0, {700}, true},
      {"multiple criticals", 400, 2, ActionType::AttackMultipleCritical, 2, {200, 200}, true},
      // A negative count is one hit, not 65535.
      {"negative count", 800, 0xFFFF, ActionType::Skill, 0, {800}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SkillApp a;
    a.apply(damage_of(SkillEnum::MgColdbolt, row.damage, row.count, row.action));
    const auto hits = a.hits(kTarget);
    ASSERT_EQ(hits.size(), row.shown.size());
    // No sprite: the hit frame falls at half of the 1 s motion.
    const float first = a.now() + 0.5F;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(hits[i].form, row.form);
      EXPECT_EQ(hits[i].damage, row.shown[i]);
      EXPECT_EQ(hits[i].total, row.damage);
      EXPECT_NEAR(hits[i].due, first + 0.2F * static_cast<float>(i), 1e-4);
      EXPECT_EQ(hits[i].index, i);
      EXPECT_EQ(hits[i].last, i + 1 == hits.size());
      EXPECT_EQ(hits[i].critical, row.critical);
      EXPECT_EQ(hits[i].attacker, kCaster);
      EXPECT_EQ(hits[i].skill, SkillEnum(SkillEnum::MgColdbolt).id());
      EXPECT_FLOAT_EQ(hits[i].damage_motion, 0.3F);
    }
  }
}

TEST(SkillDamage, TheCasterMotionAndTheHitDelay) {
  struct Row {
    const char* name;
    std::int32_t motion_ms;
    std::uint32_t server_start;  // the estimate is 50000 now
    bool coupled;
    float duration;
  };
  const Row rows[] = {
      // 500 ms on the way: a 400 ms motion would be over, it lasts 0.3 s.
      {"late message", 400, 49500, false, 0.3F},
      {"late message, longer motion", 1000, 49500, false, 0.5F},
      // Latency-coupled, the estimate less 72 ms lies before the start: the
      // start is taken as now, never later.
      {"start ahead of the estimate", 1000, 50000, true, 1.0F},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SkillApp a;
    testing::sync_server_clock(*a.t.app, 50000, row.coupled);
    auto event = damage_of(SkillEnum::MgColdbolt, 100, 1, ActionType::Skill, row.motion_ms);
    event.start_time = row.server_start;
    a.apply(event);
    const auto& caster = a.unit(kCaster);
    EXPECT_EQ(caster.state, game::EntityState::SkillExec);
    EXPECT_NEAR(caster.state_timer, row.duration, 1e-4);
    // Facing the monster to the east.
    EXPECT_EQ(caster.body_direction, 6);
    const auto hits = a.hits(kTarget);
    ASSERT_EQ(hits.size(), 1U);
    EXPECT_NEAR(hits[0].due, a.now() + row.duration * 0.5F, 1e-4);
  }
}

TEST(SkillDamage, TheHitFrameComesFromTheCastersSprite) {
  SkillApp a;
  // A monster caster: its key frame is the frame named "atk", frame 3 of 4.
  auto sprite = std::make_shared<UnitSprite>();
  auto& act = sprite->body_animation;
  act.actions.resize(8);
  for (auto& action : act.actions) action.frames.resize(4);
  act.event_names = {"", "atk"};
  for (auto& action : act.actions) action.frames[3].event_id = 1;
  a.state().sprites.unit_sprites[kOther] = sprite;
  a.unit(kOther).type = EntityType::Monster;
  EXPECT_FLOAT_EQ(a.t.app->atk_keyframe_fraction(kOther, 0, 0), 0.75F);
  // Rows wrap over the action count.
  EXPECT_FLOAT_EQ(a.t.app->atk_keyframe_fraction(kOther, 5, 3), 0.75F);
  act.actions[3].frames.clear();
  EXPECT_FLOAT_EQ(a.t.app->atk_keyframe_fraction(kOther, 0, 3), 0.5F);
  act.actions.clear();
  EXPECT_FLOAT_EQ(a.t.app->atk_keyframe_fraction(kOther, 0, 3), 0.5F);
  // No sprite at all.
  EXPECT_FLOAT_EQ(a.t.app->atk_keyframe_fraction(kTarget, 0, 0), 0.5F);
}

TEST(SkillDamage, AFalconDelaysTheHitsAndFlies) {
  SkillApp a;
  a.state().sprites.falcons[kCaster] = std::make_shared<FalconVisual>();
  // A 0.4 s motion: the caster's own hit frame would come at 0.2 s.
  a.apply(damage_of(SkillEnum::HtBlitzbeat, 300, 1, ActionType::Skill, 400));
  const auto hits = a.hits(kTarget);
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_GE(hits[0].due, a.now() + 0.42F - 1e-4F);
  const auto& motion = a.state().sprites.falcons.at(kCaster)->motion;
  EXPECT_TRUE(motion.flying);
  // The monster's cell (12, 10): its centre on the ground.
  EXPECT_EQ(motion.end, (renderer::Vec3{125.0F, kGround, 105.0F}));

  // Without a falcon the same skill keeps the caster's timing.
  SkillApp plain;
  plain.apply(damage_of(SkillEnum::HtBlitzbeat, 300, 1, ActionType::Skill, 400));
  const auto plain_hits = plain.hits(kTarget);
  ASSERT_EQ(plain_hits.size(), 1U);
  EXPECT_LT(plain_hits[0].due, plain.now() + 0.42F);
}

TEST(SkillDamage, SonicBlowReplaysTheCastersSwing) {
  test_support::LogCapture log(spdlog::level::info);
  SkillApp a;
  a.apply(damage_of(SkillEnum::AsSonicblow, 800, 8));
  const auto& replays = a.unit(kCaster).skill_repeats;
  ASSERT_EQ(replays.size(), 7U);
  for (std::size_t i = 0; i < replays.size(); ++i) {
    EXPECT_NEAR(replays[i].due, a.now() + 0.5F + 0.2F * static_cast<float>(i + 1), 1e-4);
    EXPECT_EQ(replays[i].skill, SkillEnum::AsSonicblow);
  }
  const auto lines = log.texts(spdlog::level::info);
  const std::vector<std::string> expected{
      "SkillDamage: skill=AsSonicblow, src_gid=100, count=8, action=Skill, effective_count=8",
      "SkillDamage replay check: replays_caster=true, effective_count=8",
      "Scheduled 7 caster replays for entity 100"};
  for (const auto& line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }

  // A caster out of view: only the warning.
  auto unseen = damage_of(SkillEnum::AsSonicblow, 800, 8);
  unseen.aid = 999;
  a.apply(unseen);
  const auto warnings = log.texts(spdlog::level::warn);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "Caster entity 999 NOT FOUND for replay scheduling"),
            warnings.end());
}

TEST(SkillDamage, BowSkillsShootArrows) {
  struct Row {
    const char* name;
    SkillEnum skill;
    std::uint8_t weapon;
    std::size_t arrows;
  };
  const Row rows[] = {
      {"double strafe with a bow", SkillEnum::AcDouble, 11, 2},
      {"double strafe bare-handed", SkillEnum::AcDouble, 255, 0},
      {"double strafe with an instrument", SkillEnum::AcDouble, 13, 0},
      {"musical strike with an instrument", SkillEnum::BaMusicalstrike, 13, 2},
      {"musical strike with a whip", SkillEnum::BaMusicalstrike, 14, 2},
      {"musical strike with a sword", SkillEnum::BaMusicalstrike, 2, 0},
      {"arrow shower shoots on the ground only", SkillEnum::AcShower, 11, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SkillApp a;
    a.unit(kCaster).weapon_type = row.weapon;
    a.apply(damage_of(row.skill, 100, 2, ActionType::Skill));
    EXPECT_EQ(a.state().world.arrows.size(), row.arrows);
  }
}

TEST(SkillDamage, RoutesTheEffectsFromCasterToTarget) {
  // The trail endpoints: the cell centres 10 above the ground.
  const Point caster_end{105.0F, kGround - 10.0F, 105.0F};
  const Point target_end{125.0F, kGround - 10.0F, 105.0F};
  const Point lift{0.0F, 10.0F, 0.0F};
  const auto lifted = [&](Point p) { return Point{p[0], p[1] + lift[1], p[2]}; };

  {
    SCOPED_TRACE("a trail of the target list runs at ground level");
    SkillApp a;
    a.apply(damage_of(SkillEnum::AsGrimtooth, 100, 1));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), std::vector<EffectId>{EffectId::Grimtooth});
    EXPECT_EQ(trail_ends(spawned[0]), std::pair(lifted(caster_end), lifted(target_end)));
    EXPECT_EQ(spawned[0].count, 1);
  }
  {
    SCOPED_TRACE("the skill's own trail list is never lifted");
    SkillApp a;
    a.apply(damage_of(SkillEnum::MgFrostdiver, 100, 1));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), std::vector<EffectId>{EffectId::Frostdiver});
    EXPECT_EQ(trail_ends(spawned[0]), std::pair(caster_end, target_end));
  }
  {
    SCOPED_TRACE("caster and target effects stay on their units");
    SkillApp a;
    a.apply(damage_of(SkillEnum::AsSonicblow, 800, 8));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), (std::vector<EffectId>{EffectId::Sonicblow2, EffectId::Sonicblow}));
    EXPECT_EQ(spawned[0].attach, effects::Attach{effects::attach::Entity{kCaster}});
    EXPECT_EQ(spawned[1].attach, effects::Attach{effects::attach::Entity{kTarget}});
    EXPECT_EQ(spawned[1].count, 8);
  }
  {
    SCOPED_TRACE("a heal in a damage result");
    SkillApp a;
    a.apply(damage_of(SkillEnum::AlHeal, 100, 1));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), std::vector<EffectId>{EffectId::Heal3});
    EXPECT_EQ(spawned[0].attach, effects::Attach{effects::attach::Entity{kTarget}});
  }
}

TEST(SkillDamage, TheMoonGrowsWithTheLevel) {
  const std::pair<std::uint16_t, EffectId> rows[] = {
      {1, EffectId::Hflimoon1},
      {2, EffectId::Hflimoon2},
      {4, EffectId::Hflimoon3},
  };
  for (const auto& [level, effect] : rows) {
    SCOPED_TRACE(level);
    SkillApp a;
    auto event = damage_of(SkillEnum::HfliMoon, 100, 1);
    event.level = level;
    a.apply(event);
    EXPECT_EQ(ids_of(a.spawned()), std::vector<EffectId>{effect});
  }
}

TEST(SkillDamage, WithoutAMapEveryEffectStaysOnAUnit) {
  {
    SkillApp a(false);
    a.apply(damage_of(SkillEnum::AsGrimtooth, 100, 1));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), std::vector<EffectId>{EffectId::Grimtooth});
    EXPECT_EQ(spawned[0].attach, effects::Attach{effects::attach::Entity{kTarget}});
  }
  {
    // A trail-only skill shows nothing.
    SkillApp a(false);
    a.apply(damage_of(SkillEnum::MgFrostdiver, 100, 1));
    EXPECT_TRUE(a.spawned().empty());
  }
  {
    SkillApp a(false);
    a.apply(damage_of(SkillEnum::HwSouldrain, 100, 1));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned),
              (std::vector<EffectId>{EffectId::Energydrain2, EffectId::Transbluebody}));
    EXPECT_EQ(spawned[0].attach, (effects::Attach{effects::attach::Link{kCaster, kTarget}}));
    EXPECT_EQ(spawned[1].attach, effects::Attach{effects::attach::Entity{kTarget}});
  }
}

// --- results without damage ---

TEST(SkillUsed, HealsShowTheirSizeAndAmount) {
  const std::pair<std::int16_t, EffectId> rows[] = {
      {150, EffectId::Heal4},  {199, EffectId::Heal4},  {200, EffectId::Heal},
      {1999, EffectId::Heal},  {2000, EffectId::Heal2}, {2500, EffectId::Heal2},
      {3999, EffectId::Heal2}, {4000, EffectId::Heal4}, {4500, EffectId::Heal4},
  };
  for (const auto& [amount, effect] : rows) {
    SCOPED_TRACE(amount);
    SkillApp a;
    a.apply(use_of(SkillEnum::AlHeal, amount));
    const auto spawned = a.spawned();
    ASSERT_EQ(ids_of(spawned), std::vector<EffectId>{effect});
    EXPECT_EQ(spawned[0].attach, effects::Attach{effects::attach::Entity{kTarget}});
    const auto& numbers = a.state().damage_numbers.numbers;
    ASSERT_EQ(numbers.size(), 1U);
    EXPECT_EQ(numbers[0].kind, game::damage_number::kHeal);
    EXPECT_EQ(numbers[0].amount, amount);
    EXPECT_EQ(numbers[0].target, kTarget);
    EXPECT_FALSE(numbers[0].colour);
  }
}

TEST(SkillUsed, AmountNumbersByColour) {
  struct Row {
    SkillEnum skill;
    std::int16_t amount;
    std::optional<game::damage_number::Rgb> colour;  // none: no number
  };
  const Row rows[] = {
      {SkillEnum::WeFemale, 120, game::damage_number::Rgb{0.33333334F, 0.69411767F, 1.0F}},
      {SkillEnum::MgSrecovery, 30, game::damage_number::Rgb{0.0F, 0.0F, 1.0F}},
      {SkillEnum::MgSrecovery, 0, std::nullopt},
      {SkillEnum::AlBlessing, 10, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(SkillEnum(row.skill).to_name());
    SkillApp a;
    a.apply(use_of(row.skill, row.amount));
    const auto& numbers = a.state().damage_numbers.numbers;
    if (!row.colour) {
      EXPECT_TRUE(numbers.empty());
      continue;
    }
    ASSERT_EQ(numbers.size(), 1U);
    EXPECT_EQ(numbers[0].kind, game::damage_number::kAmount);
    EXPECT_EQ(numbers[0].colour, row.colour);
    EXPECT_EQ(numbers[0].amount, row.amount);
  }
}

TEST(SkillUsed, MarriageSkillsSpeak) {
  struct Row {
    const char* name;
    SkillEnum skill;
    std::string spouse;
    std::optional<std::string> target_name;
    std::string bubble;  // the caster's last bubble
  };
  const Row rows[] = {
      {"male", SkillEnum::WeMale, "", "Bia", "Bia !!  I will protect you"},
      {"female", SkillEnum::WeFemale, "", "Rui", "Rui !!  I look up to you"},
      {"unnamed target", SkillEnum::WeFemale, "", std::nullopt, " !!  I look up to you"},
      {"call partner", SkillEnum::WeCallpartner, "Ana", std::nullopt, "Ana !!  I miss you"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SkillApp a;
    a.state().spouse_name = row.spouse;
    a.unit(kOther).name = row.target_name;
    a.apply(use_of(row.skill, 1, kCaster, kOther));
    const auto& bubble = a.unit(kCaster).chat_bubble;
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->text, row.bubble);
  }

  // Without a spouse's name only the skill's own name shows.
  SkillApp a;
  a.apply(use_of(SkillEnum::WeCallpartner, 1, kCaster, kOther));
  const auto& bubble = a.unit(kCaster).chat_bubble;
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->text.find("I miss you"), std::string::npos) << bubble->text;
}

TEST(SkillUsed, AutoCounterOfTheLocalPlayerOnlyTakesTheStance) {
  SkillApp a;
  a.state().actions.last_attack_request = kTarget;
  a.apply(use_of(SkillEnum::KnAutocounter, 5, kCaster, kCaster));
  const auto& player = a.unit(kCaster);
  EXPECT_EQ(player.skill_in_use, SkillEnum::KnAutocounter);
  EXPECT_FALSE(player.chat_bubble);
  EXPECT_TRUE(a.spawned().empty());
  EXPECT_TRUE(a.sounds().empty());
  // Turned east to the monster, and the server is told.
  EXPECT_EQ(player.body_direction, 6);
  const auto sent = a.t.sent();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(std::get<network::command::Send>(sent[0]).bytes,
            network::sender::build_change_direction_packet(0, 6, a.t.app->network.packet_version));

  // Another unit's auto-counter is an ordinary skill: its name shows.
  a.apply(use_of(SkillEnum::KnAutocounter, 5, kOther, kCaster));
  ASSERT_TRUE(a.unit(kOther).chat_bubble);
  EXPECT_NE(a.unit(kOther).chat_bubble->text.find(" !!"), std::string::npos);
  EXPECT_TRUE(a.t.sent().empty());
}

TEST(SkillUsed, CasterEffectsAndSounds) {
  {
    SCOPED_TRACE("the seven-wind aura of the level replaces the old one");
    SkillApp a;
    testing::FakeEffects fx(a.t.app->assets.effect_holder);
    fx.spawn(EffectId::Beginasura3, kCaster);
    fx.spawn(EffectId::Stormkick3, kCaster);
    a.apply(use_of(SkillEnum::TkSevenwind, 3, kCaster, kCaster));
    EXPECT_TRUE(testing::effects_on_units(a.t.app->assets.effect_holder).empty());
    EXPECT_EQ(ids_of(a.spawned()),
              (std::vector<EffectId>{EffectId::Stormkick3, EffectId::Beginasura3}));
  }
  {
    SCOPED_TRACE("a revive shows on players only");
    SkillApp a;
    a.apply(use_of(SkillEnum::AllResurrection, 1, kCaster, kOther));
    EXPECT_EQ(ids_of(a.spawned()),
              (std::vector<EffectId>{EffectId::Resurrection, EffectId::Revive}));
    a.apply(use_of(SkillEnum::AllResurrection, 1, kCaster, kTarget));
    EXPECT_EQ(ids_of(a.spawned()), std::vector<EffectId>{EffectId::Resurrection});
  }
  {
    SCOPED_TRACE("a thrown potion flies with its index");
    SkillApp a;
    a.apply(use_of(SkillEnum::AmPotionpitcher, 3, kCaster, kOther));
    const auto spawned = a.spawned();
    ASSERT_FALSE(spawned.empty());
    EXPECT_EQ(spawned[0].id, EffectId::Throwitem2);
    EXPECT_EQ(spawned[0].count, 3);
    EXPECT_EQ(trail_ends(spawned[0]), std::pair(Point{105.0F, kGround - 10.0F, 105.0F},
                                                Point{105.0F, kGround - 10.0F, 145.0F}));
  }
  {
    SCOPED_TRACE("a use sound at the target");
    SkillApp a;
    a.apply(use_of(SkillEnum::MgStonecurse, 1));
    const auto sounds = a.sounds();
    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_EQ(sounds[0].name, "_stonecurse.wav");
    EXPECT_EQ(sounds[0].placement,
              (game::sound::Placement{game::sound::World{{125.0F, kGround, 105.0F}, 0.0F}}));
  }
}

// News of a skill the table does not know is dropped; a server that keeps
// sending it fills the log with one warning per id, not one per message.
TEST(SkillNews, AnUnknownSkillIsWarnedAboutOncePerId) {
  struct Kind {
    const char* name;
    std::function<void(SkillApp&, std::uint16_t)> send;
    std::string warning;  // for the id 60000 + 2 × the kind's place
  };
  const auto unknown = [](auto event, std::uint16_t id) {
    event.skill_id = id;
    event.skill = std::nullopt;
    return event;
  };
  const std::vector<Kind> kinds{
      {"damage",
       [&](SkillApp& a, std::uint16_t id) {
         a.apply(unknown(damage_of(SkillEnum::SmBash, 50, 1), id));
       },
       "SkillDamage from 100 on 200 names unknown skill 60000; dropped, as is all news of it"},
      {"use on a unit",
       [&](SkillApp& a, std::uint16_t id) { a.apply(unknown(use_of(SkillEnum::AlHeal, 300), id)); },
       "Skill use by 100 on 200 names unknown skill 60002; dropped, as is all news of it"},
      {"ground",
       [&](SkillApp& a, std::uint16_t id) {
         a.apply(unknown(ev::GroundSkillUsed{kCaster, 1, 12, 10, 0, SkillEnum::MgFirewall}, id));
       },
       "Ground skill by 100 names unknown skill 60004; dropped, as is all news of it"},
  };
  test_support::LogCapture log(spdlog::level::warn);
  SkillApp a;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    const auto first = static_cast<std::uint16_t>(60000 + 2 * k);
    for (int i = 0; i < 1000; ++i) {
      kinds[k].send(a, first);
      kinds[k].send(a, static_cast<std::uint16_t>(first + 1));
    }
    // An id another kind already named is not named again.
    if (k > 0) kinds[k].send(a, 60000);
    const auto warnings = log.texts(spdlog::level::warn);
    EXPECT_EQ(warnings.size(), 2 * (k + 1));
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), kinds[k].warning), warnings.end());
    EXPECT_TRUE(a.spawned().empty());
    EXPECT_TRUE(a.sounds().empty());
  }
  EXPECT_FALSE(a.state().world.entities.get(kCaster)->chat_bubble);
}

}  // namespace
}  // namespace kelvanor::client_core::events_skill_damage_test
