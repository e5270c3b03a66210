// The visual timers of the per-frame updates: drop arcs, arrows, cast
// marks, footprints, bobbing, the capture roulette, fades and despawns,
// bubbles, the digit clock and the map light.
#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/client_core/visual_timers.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>

namespace kelvanor::client_core::visual_timers_test {
namespace {

namespace ev = game::event;
using game::Entity;
using game::EntityState;
using game::EntityType;
using models::enums::EffectId;

struct Timers {
  App& app() { return *t.app; }
  GameState& state() { return t.app->game.game_state; }
  Entity& add(std::uint32_t id, EntityType type, EntityState state) {
    auto unit = Entity::new_(id, type, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150);
    unit.state = state;
    this->state().world.entities.insert(unit);
    return *this->state().world.entities.get_mut(id);
  }
  Entity* unit(std::uint32_t id) { return state().world.entities.get_mut(id); }

  testing::EventApp t;
};

TEST(FloorItemDrops, FlagClearsWhenTheArcMeetsTheGroundAfterAbout042Seconds) {
  for (const auto& [after, falling] : {std::pair{0.41F, 1}, std::pair{0.43F, 0}}) {
    Timers f;
    auto& item = *f.state().world.floor_items.try_emplace(9);
    item.drop_time = 2.0F;
    item.falling = 1;
    f.app().update_floor_item_drops(2.0F + after);
    EXPECT_EQ(item.falling, falling) << after;
  }
}

TEST(Arrows, RemovedOnTheFrameTheirAgeReachesDelayPlusFlight) {
  Timers f;
  auto& arrows = f.state().world.arrows;
  arrows.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    arrows[i].delay = 0.2F;
    arrows[i].flight = 0.3F;
    arrows[i].age = 0.4F;
  }
  arrows[0].flight = 1.0F;
  arrows[2].flight = 2.0F;
  f.app().update_arrows(0.09F);
  EXPECT_EQ(arrows.size(), 3U);
  f.app().update_arrows(0.01F);
  ASSERT_EQ(arrows.size(), 2U);
  EXPECT_EQ(arrows[0].flight, 1.0F);
  EXPECT_EQ(arrows[1].flight, 2.0F);
}

TEST(CastMarks, TurnCountDownAndGoStandingStillAtDtZero) {
  Timers f;
  auto& marks = f.state().world.cast_marks;
  marks.insert_or_assign(
      1, CastMark{.kind = 0, .angle = 1.0F, .angular_speed = 2.0F, .remaining = 1.0F});
  marks.insert_or_assign(
      2, CastMark{.kind = 1, .angle = 1.0F, .angular_speed = 2.0F, .remaining = 0.5F});
  f.app().update_cast_marks(0.0F);
  EXPECT_EQ(marks.at(1).angle, 1.0F);
  EXPECT_EQ(marks.at(2).remaining, 0.5F);
  f.app().update_cast_marks(0.5F);
  EXPECT_FLOAT_EQ(marks.at(1).angle, 2.0F);
  EXPECT_FLOAT_EQ(marks.at(1).remaining, 0.5F);
  EXPECT_FALSE(marks.contains(2));
}

TEST(TalkBoxesAndDigitClock, AgeAndGoStandingStillAtDtZero) {
  Timers f;
  auto& state = f.state();
  state.world.talk_boxes[1].age = 4.9F;
  state.world.talk_boxes[2].age = 1.0F;
  state.digit_clock.emplace(game::show_digit::ShowDigitClock::kFixed, 30);
  state.digit_clock->elapsed = 4.9F;
  f.app().update_bubbles_and_digit_clock(0.0F);
  EXPECT_EQ(state.world.talk_boxes.size(), 2U);
  ASSERT_TRUE(state.digit_clock.has_value());
  EXPECT_EQ(state.digit_clock->elapsed, 4.9F);
  f.app().update_bubbles_and_digit_clock(0.1F);
  EXPECT_FALSE(state.world.talk_boxes.contains(1));
  EXPECT_FLOAT_EQ(state.world.talk_boxes.at(2).age, 1.1F);
  EXPECT_FALSE(state.digit_clock.has_value());
}

TEST(Fades, DeadMonsterFadesOnceItsAnimationEndedAndItsHitsAreShown) {
  Timers f;
  auto& monster = f.add(1, EntityType::Monster, EntityState::Dead);
  monster.pending_hits.push(game::scheduled_hit::ScheduledHit{});
  f.add(2, EntityType::Player, EntityState::Dead);
  f.app().game.sprite_animation_clocks[1].finished = true;
  f.app().game.sprite_animation_clocks[2].finished = true;
  f.state().sprites.unit_sprites[1] = std::make_shared<UnitSprite>();
  testing::FakeEffects fx(f.app().assets.effect_holder);
  fx.spawn(EffectId::Hit1, 1);
  fx.spawn(EffectId::Hit1, 2);

  f.app().update_fades(0.5F);
  EXPECT_FALSE(f.unit(1)->fade_out.has_value()) << "hits still pending";
  EXPECT_FALSE(f.unit(2)->fade_out.has_value()) << "a dead player never fades by itself";

  f.unit(1)->pending_hits = {};
  f.app().update_fades(0.5F);
  ASSERT_TRUE(f.unit(1)->fade_out.has_value());
  EXPECT_EQ(f.unit(1)->fade_out->elapsed, 0.5F);
  EXPECT_FLOAT_EQ(f.unit(1)->fade_out->duration, 6.12F);

  for (int i = 0; i < 11; ++i) f.app().update_fades(0.5F);
  EXPECT_NE(f.unit(1), nullptr);
  f.app().update_fades(0.2F);
  EXPECT_EQ(f.unit(1), nullptr);
  EXPECT_FALSE(f.state().sprites.unit_sprites.contains(1));
  using OnUnit = std::pair<EffectId, std::uint32_t>;
  EXPECT_EQ(testing::effects_on_units(f.app().assets.effect_holder),
            (std::vector<OnUnit>{{EffectId::Hit1, 2}}));
  EXPECT_NE(f.unit(2), nullptr);
}

TEST(Fades, FadeInEndsAtItsLengthAndAFadingLivingUnitKeepsFading) {
  Timers f;
  auto& unit = f.add(1, EntityType::Npc, EntityState::Standing);
  unit.spawn_fade = game::EntityFade{0.0F, 1.0F};
  unit.fade_out = game::EntityFade{0.0F, 6.12F};
  f.app().update_fades(0.6F);
  ASSERT_TRUE(f.unit(1)->spawn_fade.has_value());
  EXPECT_EQ(f.unit(1)->fade_out->elapsed, 0.6F);
  f.app().update_fades(0.6F);
  EXPECT_FALSE(f.unit(1)->spawn_fade.has_value());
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

TEST(Footprints, AlternateFeetAtTheWalkPaceTowardTheFacing) {
  struct Case {
    bool chase;
    float pace;
    EffectId first;
    EffectId second;
  };
  for (const auto& c : {Case{true, 0.2F, EffectId::Foot, EffectId::Foot2},
                        Case{false, 0.11666667F, EffectId::Foot3, EffectId::Foot4}}) {
    Timers f;
    give_map(f.app());
    auto& unit = f.add(1, EntityType::Player, EntityState::Moving);
    unit.set_body_direction(2);  // one cell toward -x
    if (c.chase) {
      unit.effect_state = 0x4000;
    } else {
      unit.no_walk_status = true;
    }
    f.app().update_footprints(0.01F);
    EXPECT_FLOAT_EQ(f.unit(1)->footprint_timer, c.pace);
    f.app().update_footprints(c.pace - 0.02F);
    f.app().update_footprints(0.03F);
    const auto& requests = f.app().world.effect_queue.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].id, c.first);
    EXPECT_EQ(requests[1].id, c.second);
    const auto& trail = std::get<effects::attach::Trail>(requests[0].attach);
    EXPECT_EQ(trail.from, (effects::WorldPoint{55.0F, 0.0F, 55.0F}));
    EXPECT_EQ(trail.to, (effects::WorldPoint{45.0F, 0.0F, 55.0F}));

    // Standing still resets the timer and leaves no print.
    f.unit(1)->state = EntityState::Standing;
    f.app().update_footprints(1.0F);
    EXPECT_EQ(f.unit(1)->footprint_timer, 0.0F);
    EXPECT_EQ(f.app().world.effect_queue.requests().size(), 2U);
  }
}

TEST(HoverBobbing, RedFlashKeepsAFloatingUnitUp) {
  Timers f;
  f.add(1, EntityType::Player, EntityState::Dead).class_ = 4048;
  f.add(2, EntityType::Player, EntityState::Dead).class_ = 4048;
  testing::FakeEffects fx(f.app().assets.effect_holder);
  fx.spawn(EffectId::Redlightbody, 1);
  for (int i = 0; i < 60; ++i) f.app().update_hover_bobbing(1.0F / 60.0F);
  EXPECT_GT(f.unit(1)->hover.height, 0);
  EXPECT_EQ(f.unit(2)->hover.height, 0);
}

TEST(PetRoulette, ClosesAtItsEndTimeAndSpinsOtherwise) {
  Timers f;
  auto& companions = f.state().companions;
  formats::act::ActFile act;
  act.actions.resize(1);
  act.actions[0].frames.resize(4);
  act.intervals = {1.0F};
  f.app().game.capture_roulette.act = act;

  f.app().update_pet_roulette(1.0F);
  EXPECT_EQ(companions.roulette.frame, 0U) << "closed: nothing moves";

  companions.capture_roulette = game::pet::PetRoulette::kRunning;
  // 25 ms a frame.
  f.app().update_pet_roulette(0.05F);
  EXPECT_EQ(companions.roulette.frame, 2U);

  companions.capture_roulette = game::pet::PetRoulette::kClosing;
  companions.roulette.close_time = 1.0F;
  f.app().update_pet_roulette(0.1F);
  EXPECT_EQ(companions.capture_roulette, game::pet::PetRoulette::kClosing);
  f.t.advance(std::chrono::milliseconds(1000));
  f.app().update_pet_roulette(0.1F);
  EXPECT_EQ(companions.capture_roulette, Companions::kRouletteClosed);
}

// With no slot-machine pictures in the archive the roulette has nothing to
// play: it stays open while the zone has not answered, and the answer
// closes it, so that clicks reach the world again.
TEST(PetRoulette, WithoutItsPicturesTheZonesAnswerClosesIt) {
  Timers f;
  auto& companions = f.state().companions;
  f.app().open_capture_roulette(88);
  f.t.click();  // the capture is asked for
  ASSERT_FALSE(f.app().game.capture_roulette.act);
  for (int i = 0; i < 120; ++i) f.app().update_pet_roulette(1.0F / 60.0F);
  EXPECT_NE(companions.capture_roulette, Companions::kRouletteClosed) << "not answered yet";

  f.t.push(ev::CaptureResult{false});
  f.t.drain();
  f.app().update_pet_roulette(1.0F / 60.0F);
  EXPECT_EQ(companions.capture_roulette, Companions::kRouletteClosed);
  EXPECT_EQ(companions.roulette.phase, game::pet::PetRoulette::kClosed);
}

TEST(MapLight, NightLowersBothLevelsToHalfInAbout167Seconds) {
  MapLight light;
  light.night = true;
  light.blend = {0.3F, 0.6F, 0.3F};
  std::optional<game_updates::light::DayNight> last;
  for (int i = 0; i < 98; ++i) last = game_updates::light::advance_map_light(light, 1.0F / 60.0F);
  EXPECT_GT(light.red, 0.5F);
  for (int i = 0; i < 4; ++i) {
    if (auto step = game_updates::light::advance_map_light(light, 1.0F / 60.0F)) last = step;
  }
  EXPECT_EQ(light.red, 0.5F);
  EXPECT_EQ(light.green, 0.5F);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->light_color, (std::array<float, 3>{0.5F, 0.5F, 1.0F}));
  EXPECT_FLOAT_EQ(last->sprite_light[0], (0.5F + 1.5F * 0.3F) / (1.0F + 0.3F));
  EXPECT_FLOAT_EQ(last->sprite_light[1], (0.5F + 1.5F * 0.6F) / (1.0F + 0.6F));
  EXPECT_EQ(last->sprite_light[2], 1.0F);
  // Settled: no further call to the renderer.
  EXPECT_FALSE(game_updates::light::advance_map_light(light, 1.0F / 60.0F).has_value());
}

TEST(MapLight, DayRaisesToTheTargetAndAMarkedChangeIsAppliedOnce) {
  MapLight light;
  light.red = 0.5F;
  light.target_red = 0.8F;
  light.green = 0.7F;
  light.target_green = 0.7F;
  const auto step = game_updates::light::advance_map_light(light, 0.5F);
  ASSERT_TRUE(step.has_value());
  EXPECT_FLOAT_EQ(light.red, 0.65F);
  EXPECT_FALSE(light.changed);
  EXPECT_FALSE(game_updates::light::advance_map_light(light, 0.0F).has_value());
  light.changed = true;
  EXPECT_TRUE(game_updates::light::advance_map_light(light, 0.0F).has_value());
  // At night a level whose target is 0.5 or less stays where it is.
  light.night = true;
  light.target_green = 0.4F;
  light.green = 0.45F;
  (void)game_updates::light::advance_map_light(light, 1.0F);
  EXPECT_EQ(light.green, 0.45F);
}

TEST(MapLight, SpriteFactorGuardsATinyDivisor) {
  EXPECT_EQ(game_updates::light::sprite_light_factor(0.2F, 0.0F, 0.0F), 1.0F);
  EXPECT_FLOAT_EQ(game_updates::light::sprite_light_factor(1.0F, 1.0F, 0.3F), 1.0F);
}

}  // namespace
}  // namespace kelvanor::client_core::visual_timers_test
