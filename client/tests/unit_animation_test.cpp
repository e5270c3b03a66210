// The unit animation pass over scripted units whose sprite has an ACT laid
// out byte by byte: the action and mode chosen per state, held and forced
// poses, walking frames by distance, and the sounds of frame events with
// the shared random draws.
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/client_core/unit_animation.hpp>
#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

using formats::act::ActFile;
using formats::act::SpriteAnimationState;
using game::Entity;
using game::EntityState;
using game::EntityType;

constexpr std::size_t kGroups = 13;
constexpr std::uint32_t kFrames = 4;
// Frame 2 of every action fires event 0, frame 3 event 1.
const std::vector<std::string> kEventNames{"attack.WAV", "swing", "", "x.wa"};

// Version 2.2: `kGroups` × 8 actions of four empty frames at one frame step
// each, the event names above.
ActFile test_act(const std::vector<std::string>& names = kEventNames) {
  test_support::FixtureWriter w;
  w.text("AC").u8(2).u8(2).u16(static_cast<std::uint16_t>(kGroups * 8)).zeros(10);
  for (std::size_t a = 0; a < kGroups * 8; ++a) {
    w.u32(kFrames);
    for (std::uint32_t f = 0; f < kFrames; ++f) {
      for (int word = 0; word < 8; ++word) w.i32(0);
      w.u32(0);  // no layers
      w.i32(f == 2 ? 0 : (f == 3 ? 1 : -1));
    }
  }
  w.u32(static_cast<std::uint32_t>(names.size()));
  for (const auto& name : names) w.fixed_text(name, 40);
  for (std::size_t a = 0; a < kGroups * 8; ++a) w.f32(1.0F);
  auto act = ActFile::parse(w.data());
  EXPECT_TRUE(act.has_value());
  return act.value_or(ActFile{});
}

// A 20 × 20 flat map of 10 world units a cell.
void give_map(App& app) {
  auto& session = app.game.game_state.session;
  session.coordinates = formats::MapCoordinates{10.0F, 20, 20, 20, 20};
  formats::gat::GatFile grid;
  grid.width = 20;
  grid.height = 20;
  grid.cells.resize(400);
  session.walk_grid = grid;
}

struct Fixture {
  Fixture() { sprite->body_animation = test_act(); }

  App& app() { return *t.app; }
  Entity& add(std::uint32_t id, EntityType type, EntityState state) {
    auto unit = Entity::new_(id, type, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);
    unit.state = state;
    unit.last_position = unit.movement.position();
    app().game.game_state.world.entities.insert(unit);
    app().game.game_state.sprites.unit_sprites[id] = sprite;
    auto& clock = app().game.sprite_animation_clocks[id];
    clock.owner_value = static_cast<std::int32_t>(unit.state_counter);
    return *app().game.game_state.world.entities.get_mut(id);
  }
  SpriteAnimationState& clock(std::uint32_t id) { return app().game.sprite_animation_clocks[id]; }
  Entity& unit(std::uint32_t id) { return *app().game.game_state.world.entities.get_mut(id); }
  std::vector<game::sound::SoundRequest> sounds() { return app().world.sound_queue.drain(); }

  testing::EventApp t;
  std::shared_ptr<UnitSprite> sprite = std::make_shared<UnitSprite>();
};

struct PassCase {
  std::string name;
  EntityType type;
  EntityState state;
  std::function<void(Entity&, SpriteAnimationState&)> setup;
  int frames;
  float dt;
  // Expected clock afterwards.
  std::uint32_t group;
  std::uint32_t frame;
  std::uint8_t mode;
  bool finished;
};

class UnitAnimationPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(UnitAnimationPass, SelectsAndAdvancesTheClock) {
  const auto& c = GetParam();
  Fixture f;
  auto& unit = f.add(1, c.type, c.state);
  c.setup(unit, f.clock(1));
  for (int i = 0; i < c.frames; ++i) f.app().animate_units(c.dt);
  const auto& clock = f.clock(1);
  EXPECT_EQ(clock.group, c.group);
  EXPECT_EQ(clock.frame, c.frame);
  EXPECT_EQ(clock.mode, c.mode);
  EXPECT_EQ(clock.finished, c.finished);
}

const auto kNothing = [](Entity&, SpriteAnimationState&) {};
// The walk cycle of the test ACT: four frames of 1 / 7.4 cells each.
constexpr float kCellsPerFrame = 1.0F / 7.4F;

void walked(Entity& unit, float cells) {
  unit.last_position.x = unit.movement.position().x - cells;
}

INSTANTIATE_TEST_SUITE_P(
    States, UnitAnimationPass,
    ::testing::Values(
        PassCase{"caster_shows_first_cast_frame_and_never_advances", EntityType::Player,
                 EntityState::Casting,
                 [](Entity&, SpriteAnimationState& clock) {
                   clock.group = 0;
                   clock.frame = 2;
                 },
                 10, 0.1F, 12, 0, SpriteAnimationState::kFrozen, false},
        PassCase{"finished_skill_motion_is_left_alone", EntityType::Monster, EntityState::SkillExec,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   clock.group = 2;
                   clock.frame = 3;
                   clock.mode = SpriteAnimationState::kPlayRuns;
                   clock.finished = true;
                   // Even a new state counter does not restart it.
                   unit.state_counter += 1;
                 },
                 3, 0.1F, 2, 3, SpriteAnimationState::kPlayRuns, true},
        PassCase{"forced_pose_replays_a_finished_skill_motion", EntityType::Monster,
                 EntityState::SkillExec,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   clock.group = 2;
                   clock.frame = 3;
                   clock.mode = SpriteAnimationState::kPlayRuns;
                   clock.finished = true;
                   unit.action_override.kind = game::ActionOverride::kPlain;
                   unit.action_override.action_index = 6;
                   unit.action_override.start_frame = 1;
                   unit.action_override.duration_ms = 400;
                 },
                 1, 0.0F, 6, 1, SpriteAnimationState::kPlayRuns, false},
        PassCase{"walking_frames_stand_still_at_distance_zero", EntityType::Monster,
                 EntityState::Moving,
                 [](Entity&, SpriteAnimationState& clock) {
                   clock.group = 1;
                   clock.frame = 0;
                 },
                 5, 0.1F, 1, 0, SpriteAnimationState::kLoop, false},
        PassCase{"walking_frame_follows_the_distance", EntityType::Monster, EntityState::Moving,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   clock.group = 1;
                   walked(unit, 2.5F * kCellsPerFrame);
                 },
                 1, 0.1F, 1, 2, SpriteAnimationState::kLoop, false},
        PassCase{"walking_frames_wrap_after_the_cycle", EntityType::Monster, EntityState::Moving,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   clock.group = 1;
                   walked(unit, 4.5F * kCellsPerFrame);
                 },
                 1, 0.1F, 1, 0, SpriteAnimationState::kLoop, false},
        PassCase{"same_state_re_entered_restarts_the_clock", EntityType::Monster,
                 EntityState::Standing,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   clock.frame = 3;
                   clock.elapsed = 20;
                   unit.state_counter += 1;
                 },
                 1, 0.0F, 0, 0, SpriteAnimationState::kLoop, false},
        PassCase{"unchanged_state_keeps_its_frame", EntityType::Monster, EntityState::Standing,
                 [](Entity&, SpriteAnimationState& clock) { clock.frame = 3; }, 1, 0.0F, 0, 3,
                 SpriteAnimationState::kLoop, false},
        PassCase{"standing_loops_by_time", EntityType::Monster, EntityState::Standing, kNothing, 5,
                 0.024F, 0, 1, SpriteAnimationState::kLoop, false},
        PassCase{"player_standing_is_not_advanced", EntityType::Player, EntityState::Standing,
                 kNothing, 5, 0.024F, 0, 0, SpriteAnimationState::kLoop, false},
        PassCase{"hurt_plays_once_and_finishes", EntityType::Monster, EntityState::Hurt, kNothing,
                 10, 0.024F, 3, 3, SpriteAnimationState::kPlayRuns, true},
        PassCase{
            "skill_motion_runs_for_the_announced_time", EntityType::Monster, EntityState::SkillExec,
            [](Entity& unit, SpriteAnimationState&) {
              // 100 ms a frame from the skill's start frame, 1.
              unit.action_length = 0.4F;
            },
            2, 0.1F, 2, 3, SpriteAnimationState::kPlayRuns, false},
        PassCase{"ailment_holds_the_pose", EntityType::Monster, EntityState::Standing,
                 [](Entity& unit, SpriteAnimationState& clock) {
                   unit.body_state = 2;  // frozen
                   clock.group = 1;
                   clock.frame = 2;
                 },
                 3, 0.1F, 1, 2, SpriteAnimationState::kLoop, false}),
    [](const auto& info) { return info.param.name; });

TEST(UnitAnimation, TimedForcedPoseHoldsItsFrameThenFinishes) {
  Fixture f;
  f.add(1, EntityType::Monster, EntityState::Standing);
  auto& pose = f.unit(1).action_override;
  pose.kind = game::ActionOverride::kPlain;
  pose.action_index = 5;
  pose.start_frame = 2;
  pose.duration_ms = 100;
  pose.first_flag = true;  // timed

  f.app().animate_units(0.06F);
  EXPECT_EQ(f.clock(1).group, 5U);
  EXPECT_EQ(f.clock(1).frame, 2U);
  EXPECT_EQ(f.clock(1).mode, SpriteAnimationState::kFrozen);
  EXPECT_FALSE(f.clock(1).finished);
  EXPECT_NEAR(f.unit(1).action_override.duration_ms, 40.0F, 1e-3);

  f.app().animate_units(0.06F);
  EXPECT_EQ(f.clock(1).frame, 2U);
  EXPECT_TRUE(f.clock(1).finished);
  EXPECT_EQ(f.unit(1).action_override.kind, game::ActionOverride::kNone);
}

TEST(UnitAnimation, EffectForcedPoseIsTakenOnceAndPlayedOnce) {
  Fixture f;
  f.add(1, EntityType::Monster, EntityState::Standing);
  testing::FakeEffects fx(f.app().assets.effect_holder);
  fx.spawn(models::enums::EffectId::Hit1, 1)->action = effects::BodyAction{7, 1, 96.0F};
  f.app().animate_units(0.0F);
  EXPECT_EQ(f.clock(1).group, 7U);
  EXPECT_EQ(f.clock(1).frame, 1U);
  EXPECT_EQ(f.clock(1).fixed_duration, 96.0F);
  EXPECT_FALSE(f.app().assets.effect_holder.take_body_action_for_entity(1).has_value());
  // 24 ms a frame: frame 3 after 48 ms, then the run ends.
  f.app().animate_units(0.048F);
  EXPECT_EQ(f.clock(1).frame, 3U);
  f.app().animate_units(0.03F);
  EXPECT_TRUE(f.clock(1).finished);
}

TEST(UnitAnimation, AttackMotionTakesThePendingFrameAndResetsTheSpeed) {
  Fixture f;
  auto& unit = f.add(1, EntityType::Monster, EntityState::Attacking);
  unit.action_length = 0.5F;
  unit.pending_start_frame = 1;
  unit.core_value = 2.0F;  // attack speed override
  f.app().animate_units(0.0F);
  EXPECT_EQ(f.clock(1).group, 2U);
  EXPECT_EQ(f.clock(1).frame, 1U);
  EXPECT_EQ(f.clock(1).speed_factor, 2.0F);
  EXPECT_FALSE(f.clock(1).fixed_duration.has_value());
  EXPECT_FALSE(f.unit(1).pending_start_frame.has_value());
  EXPECT_EQ(f.unit(1).core_value, 1.0F);
  EXPECT_FALSE(f.unit(1).action_length.has_value());
}

TEST(CameraSector, EighthsOfTheTurnCentredOnTheAxes) {
  constexpr float kPi = std::numbers::pi_v<float>;
  EXPECT_EQ(game_updates::animation::camera_sector(std::nullopt), 0);
  EXPECT_EQ(game_updates::animation::camera_sector(0.0F), 0);
  EXPECT_EQ(game_updates::animation::camera_sector(kPi / 8.0F - 0.01F), 0);
  EXPECT_EQ(game_updates::animation::camera_sector(kPi / 8.0F + 0.01F), 1);
  EXPECT_EQ(game_updates::animation::camera_sector(-kPi / 2.0F), 6);
  EXPECT_EQ(game_updates::animation::camera_sector(2.0F * kPi - 0.01F), 0);
  EXPECT_EQ(game_updates::animation::camera_sector(5.0F * kPi), 4);
  EXPECT_EQ(game_updates::animation::camera_sector(std::nanf("")), 0);
}

// --- frame-event sounds ---

struct EventCase {
  std::string name;
  std::vector<std::int32_t> ids;
  std::uint32_t percent;
  std::vector<std::string> played;
  std::uint32_t random_after;
};

class ActEventSounds : public ::testing::TestWithParam<EventCase> {};

TEST_P(ActEventSounds, PlaysWavEventsByTheSharedDraws) {
  const auto& c = GetParam();
  const ActFile act = test_act();
  Xorshift32 random;
  game::sound::SoundQueue queue;
  const formats::Vec3 where{1.0F, 2.0F, 3.0F};
  game_updates::animation::emit_act_events(c.ids, act, where, random, c.percent, queue);
  std::vector<std::string> played;
  for (const auto& request : queue.drain()) {
    played.push_back(request.name);
    EXPECT_EQ(request.placement, game::sound::Placement(game::sound::World{where, 0.0F}));
    EXPECT_EQ(request.volume, 1.0F);
    EXPECT_EQ(request.max_distance, 250.0F);
    EXPECT_EQ(request.ref_distance, 40.0F);
  }
  EXPECT_EQ(played, c.played);
  EXPECT_EQ(random.state, c.random_after);
}

// From the seed 0x12345678 the draws are 0x87985AA5 (37 mod 100), then
// 0x155B24A3 (91 mod 100).
INSTANTIATE_TEST_SUITE_P(
    Events, ActEventSounds,
    ::testing::Values(
        EventCase{"upper_case_wav_plays", {0}, 100, {"attack.WAV"}, 0x12345678},
        EventCase{"names_without_wav_ending_or_out_of_range_are_skipped",
                  {1, 2, 3, 4, -1},
                  0,
                  {},
                  0x12345678},
        EventCase{"draw_37_is_skipped_at_37_percent", {0}, 37, {}, 0x87985AA5},
        EventCase{"draw_37_plays_at_38_percent", {0}, 38, {"attack.WAV"}, 0x87985AA5},
        EventCase{"zero_percent_still_draws_per_eligible_event", {0, 1, 0}, 0, {}, 0x155B24A3},
        EventCase{"second_draw_91_plays_only_above_91",
                  {0, 0},
                  92,
                  {"attack.WAV", "attack.WAV"},
                  0x155B24A3}),
    [](const auto& info) { return info.param.name; });

TEST(ActEventSounds, NothingWithoutAWorldPosition) {
  const ActFile act = test_act();
  Xorshift32 random;
  game::sound::SoundQueue queue;
  const std::vector<std::int32_t> ids{0};
  game_updates::animation::emit_act_events(ids, act, std::nullopt, random, 50, queue);
  EXPECT_TRUE(queue.drain().empty());
  EXPECT_EQ(random.state, 0x12345678U);
}

TEST(UnitAnimation, TwoUnitsInOneFrameDrawInTurnFromTheAppState) {
  Fixture f;
  give_map(f.app());
  f.app().screens.config.custom.sound.act_percent = 38;
  for (const std::uint32_t id : {1U, 2U}) {
    f.add(id, EntityType::Monster, EntityState::Standing);
    f.clock(id).frame = 1;  // the next frame fires event 0
  }
  f.app().animate_units(0.024F);
  // Two draws in one frame: 37 plays and 91 does not, whichever unit came
  // first.
  EXPECT_EQ(f.app().game.random.state, 0x155B24A3U);
  const auto played = f.sounds();
  ASSERT_EQ(played.size(), 1U);
  EXPECT_EQ(played[0].name, "attack.WAV");
  // The sound stands on the centre of the unit's cell.
  EXPECT_EQ(std::get<game::sound::World>(played[0].placement).position,
            (formats::Vec3{55.0F, 0.0F, 55.0F}));
}

TEST(UnitAnimation, FrozenCasterPlaysNoEvents) {
  Fixture f;
  give_map(f.app());
  f.add(1, EntityType::Player, EntityState::Casting);
  for (int i = 0; i < 10; ++i) f.app().animate_units(0.05F);
  EXPECT_TRUE(f.sounds().empty());
  EXPECT_EQ(f.app().game.random.state, 0x12345678U);
}

TEST(SkinnedModelClip, StateChoosesTheClipAndADeadUnitFadesAfterIt) {
  auto asset = std::make_shared<game::gr2_model::Gr2Asset>();
  asset->clips[0] = game::gr2_model::AnimationClip{{}, 1.0F};
  asset->clips[3] = game::gr2_model::AnimationClip{{}, 2.0F};
  game::gr2_model::Gr2ModelInstance instance(asset);
  auto unit = Entity::new_(1, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);

  // No walk clip: the idle clip goes on from where it started.
  unit.state = EntityState::Moving;
  game_updates::animation::choose_gr2_clip(instance, unit, 3.0F);
  EXPECT_EQ(instance.slot, 0);
  EXPECT_EQ(instance.slot_start_time, 0.0F);

  unit.state = EntityState::Dead;
  unit.pending_hits.push(game::scheduled_hit::ScheduledHit{});
  game_updates::animation::choose_gr2_clip(instance, unit, 4.0F);
  EXPECT_EQ(instance.slot, 3);
  EXPECT_EQ(instance.slot_start_time, 4.0F);
  game_updates::animation::choose_gr2_clip(instance, unit, 9.0F);
  EXPECT_FALSE(unit.fade_out.has_value()) << "hits still pending";

  unit.pending_hits = {};
  instance.slot_start_time = 8.0F;
  game_updates::animation::choose_gr2_clip(instance, unit, 9.9F);
  EXPECT_FALSE(unit.fade_out.has_value());
  game_updates::animation::choose_gr2_clip(instance, unit, 10.0F);
  ASSERT_TRUE(unit.fade_out.has_value());
  EXPECT_EQ(unit.fade_out->elapsed, 0.0F);
  EXPECT_FLOAT_EQ(unit.fade_out->duration, 6.12F);

  // A model without clips fades its dead unit at once.
  game::gr2_model::Gr2ModelInstance bare(std::make_shared<game::gr2_model::Gr2Asset>());
  auto other = Entity::new_(2, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);
  other.state = EntityState::Dead;
  game_updates::animation::choose_gr2_clip(bare, other, 1.0F);
  EXPECT_TRUE(other.fade_out.has_value());
}

}  // namespace
}  // namespace kelvanor::client_core
