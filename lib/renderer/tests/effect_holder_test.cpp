#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/test_support/fake_effects.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace kelvanor::renderer::effect_holder_test {
namespace {

using kelvanor::effects::Attach;
using kelvanor::effects::EffectQueue;
using kelvanor::effects::FrameContext;
using kelvanor::effects::SpawnRequest;
using kelvanor::models::enums::EffectId;
using kelvanor::renderer::effect::BurstPayload;
using kelvanor::renderer::effect::BurstRng;
using kelvanor::renderer::effect::EffectHolder;
using kelvanor::test_support::FakeEffectSource;
namespace attach = kelvanor::effects::attach;
namespace entry = kelvanor::effects::table::entry;
namespace debug = kelvanor::profiling::debug;
using Point = std::array<float, 3>;

// A holder over fake entries and kinds, with units the test moves about.
struct Fixture {
  std::shared_ptr<FakeEffectSource> source = std::make_shared<FakeEffectSource>();
  EffectHolder holder{source, BurstRng(42)};
  EffectQueue queue;
  std::map<std::uint32_t, Point> units;
  std::map<std::uint32_t, float> facings;

  EffectHolder::PositionLookup position_of() const {
    return [this](std::uint32_t id) -> std::optional<Point> {
      const auto it = units.find(id);
      if (it == units.end()) return std::nullopt;
      return it->second;
    };
  }
  EffectHolder::FacingLookup facing_of() const {
    return [this](std::uint32_t id) -> std::optional<float> {
      const auto it = facings.find(id);
      if (it == facings.end()) return std::nullopt;
      return it->second;
    };
  }
  void push(EffectId id, Attach where, std::optional<std::uint32_t> key = std::nullopt,
            std::optional<std::uint32_t> duration = std::nullopt) {
    SpawnRequest request;
    request.id = id;
    request.attach = where;
    request.key = key;
    request.duration = duration;
    queue.push(request);
  }
  void drain() { holder.drain_queue(queue, position_of()); }
  void step(float dt) {
    holder.update(FrameContext{std::nullopt, std::nullopt, dt}, facing_of(), position_of());
  }
  void frame(float dt) {
    drain();
    step(dt);
  }
  [[nodiscard]] std::vector<EffectId> live_ids() const {
    std::vector<EffectId> ids;
    for (const auto& held : holder.effects()) ids.push_back(held.id);
    return ids;
  }
};

// --- camera shake ---

TEST(EffectHolderShake, ScreenQuakeDuringAStrongerShakeKeepsItsAmplitudeAndRestarts) {
  Fixture f;
  f.source->entries[EffectId::NpcEarthquake] = entry::Str{"quake", 1000, false};
  f.source->entries[EffectId::ScreenQuake] = entry::Str{"quake", 1000, false};
  f.push(EffectId::NpcEarthquake, attach::WorldPos{});
  f.frame(0.0F);
  EXPECT_FLOAT_EQ(f.holder.shake().amplitude, 2.2F);
  EXPECT_FLOAT_EQ(f.holder.shake().duration, 1.3F);

  f.step(0.5F);  // the earthquake's shake runs on: elapsed 0.5 s
  f.push(EffectId::ScreenQuake, attach::WorldPos{});
  f.drain();
  // Remaining (1 - 0.5 / 1.3) x 2.2 = 1.354 is below 1.5: the new one wins.
  EXPECT_FLOAT_EQ(f.holder.shake().amplitude, 1.5F);

  Fixture g;
  g.source->entries = f.source->entries;
  g.push(EffectId::NpcEarthquake, attach::WorldPos{});
  g.push(EffectId::ScreenQuake, attach::WorldPos{});
  g.drain();
  EXPECT_FLOAT_EQ(g.holder.shake().amplitude, 2.2F);
  EXPECT_FLOAT_EQ(g.holder.shake().duration, 1.667F);
  EXPECT_FLOAT_EQ(g.holder.shake().elapsed, 0.0F);
}

TEST(EffectHolderShake, OffsetIsTheHashOfTheShakeFrameAndEndsWithTheDuration) {
  Fixture f;
  f.source->entries[EffectId::NpcEarthquake] = entry::Str{"quake", 1000, false};
  f.push(EffectId::NpcEarthquake, attach::WorldPos{});
  f.drain();
  const auto at_start = f.holder.camera_shake_offset();
  EXPECT_NEAR(at_start[0], -0.140096F, 1e-5);
  EXPECT_NEAR(at_start[1], 0.464068F, 1e-5);
  EXPECT_NEAR(at_start[2], 2.059728F, 1e-5);

  for (int i = 0; i < 90; ++i) {
    f.step(1.0F / 60.0F);
    const float amplitude = (1.0F - f.holder.shake().elapsed / 1.3F) * 2.2F;
    EXPECT_LE(std::abs(f.holder.camera_shake_offset()[1]), std::max(amplitude, 0.0F) / 2 + 1e-6F);
  }
  ASSERT_GE(f.holder.shake().elapsed, 1.3F);
  EXPECT_EQ(f.holder.camera_shake_offset(), (Point{0.0F, 0.0F, 0.0F}));
}

TEST(EffectHolderShake, EffectsShakesApplyAfterThePass) {
  Fixture f;
  f.source->add_code_kind(EffectId::Hit1);
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.drain();
  f.source->states(EffectId::Hit1)[0]->shake = kelvanor::effects::CameraShake{3.0F, 500};
  f.step(0.1F);
  EXPECT_FLOAT_EQ(f.holder.shake().amplitude, 3.0F);
  EXPECT_FLOAT_EQ(f.holder.shake().duration, 0.5F);
  EXPECT_FLOAT_EQ(f.holder.shake().elapsed, 0.1F);
}

// --- spawning: seeds, drops, lifetimes ---

TEST(EffectHolderSpawn, SeedMixesTheEffectNumberWithTheSpawnCount) {
  Fixture f;
  const auto id = EffectId::try_from_value(321);
  ASSERT_TRUE(id.has_value());
  f.source->entries[*id] = entry::Str{"a", 1000, false};
  f.push(*id, attach::WorldPos{});
  f.drain();
  ASSERT_EQ(f.holder.effects().size(), 1U);
  EXPECT_EQ(f.holder.effects()[0].seed, 0x9E3778F1U);
  EXPECT_EQ(f.holder.effects()[0].last_cue_frame, -1);
}

TEST(EffectHolderSpawn, DroppedRequestsDoNotCountAndAreTracedOnlyWithTheSwitch) {
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace);
    kelvanor::test_support::LogCapture capture;
    debug::init(debug::PacketTrace::None, trace, false, false, false);
    Fixture f;
    f.source->add_unbuilt_kind(EffectId::Hit1);
    f.source->entries[EffectId::Hit2] = entry::Str{"hit", 100, false};
    f.push(EffectId::Hit1, attach::WorldPos{});  // the factory builds nothing
    f.push(EffectId::Bash, attach::WorldPos{});  // no entry at all
    f.push(EffectId::Hit2, attach::WorldPos{});
    f.drain();
    debug::init(debug::PacketTrace::None, false, false, false, false);

    EXPECT_EQ(f.holder.spawn_counter(), 1U);
    EXPECT_EQ(f.live_ids(), std::vector<EffectId>{EffectId::Hit2});
    EXPECT_TRUE(f.queue.requests().empty());
    const auto infos = capture.texts(spdlog::level::info);
    const auto hits =
        std::count(infos.begin(), infos.end(), "EffectHolder: no factory impl for Hit1");
    EXPECT_EQ(hits, trace ? 1 : 0);
  }
}

// Past its bound the holder builds no new effect, with one warning for its
// lifetime; an effect that ends makes room for the next.
TEST(EffectHolderSpawn, HoldsAtMostItsBoundWithOneWarning) {
  kelvanor::test_support::LogCapture capture(spdlog::level::warn);
  Fixture f;
  f.source->entries[EffectId::Hit2] = entry::Str{"hit", 100, false};
  f.source->entries[EffectId::Hit3] = entry::Str{"lasting", 1000, false};
  const auto bound = EffectHolder::kMaxEffects;
  f.push(EffectId::Hit2, attach::WorldPos{});
  for (std::size_t i = 1; i < bound + 10; ++i) {
    f.push(EffectId::Hit3, attach::WorldPos{}, std::nullopt, kelvanor::effects::kEndlessDurationMs);
  }
  f.drain();
  EXPECT_EQ(f.holder.effects().size(), bound);
  EXPECT_EQ(f.holder.spawn_counter(), bound);
  f.step(0.2F);  // the short one ends
  f.push(EffectId::Hit3, attach::WorldPos{}, std::nullopt, kelvanor::effects::kEndlessDurationMs);
  f.push(EffectId::Hit3, attach::WorldPos{}, std::nullopt, kelvanor::effects::kEndlessDurationMs);
  f.drain();
  EXPECT_EQ(f.holder.effects().size(), bound);
  EXPECT_EQ(capture.texts(spdlog::level::warn),
            std::vector<std::string>{fmt::format(
                "{} effects live: effect Hit3 and any further new effect are not shown", bound)});
}

TEST(EffectHolderSpawn, LifetimesByRequestAndByEntry) {
  Fixture f;
  f.source->add_code_kind(EffectId::Hit1, 0);
  f.source->add_code_kind(EffectId::Hit2, kelvanor::effects::table::kUntilDespawned);
  f.source->add_code_kind(EffectId::Hit3, 0);
  f.push(EffectId::Hit1, attach::WorldPos{});  // no lifetime at all
  f.push(EffectId::Hit2, attach::WorldPos{});
  f.push(EffectId::Hit3, attach::WorldPos{}, std::nullopt,
         kelvanor::effects::table::kUntilDespawned);
  f.frame(0.016F);

  // Updated once in its spawn frame, then dropped.
  EXPECT_EQ(f.source->states(EffectId::Hit1)[0]->updates, 1);
  EXPECT_EQ(f.live_ids(), (std::vector<EffectId>{EffectId::Hit2, EffectId::Hit3}));
  EXPECT_TRUE(std::isinf(f.holder.effects()[0].lifetime));

  f.step(1.0e9F);
  EXPECT_EQ(f.live_ids(), (std::vector<EffectId>{EffectId::Hit2, EffectId::Hit3}));
}

TEST(EffectHolderSpawn, StrVariantIsChosenByTheCountBeforeTheSpawn) {
  Fixture f;
  f.source->entries[EffectId::Firehit] = entry::Str{"firehit", 500, true};
  f.source->str_aliases[EffectId::Firehit] = {"firehit1", "firehit2"};
  f.source->entries[EffectId::Hit1] = entry::Str{"own", 500, false};
  f.push(EffectId::Firehit, attach::WorldPos{});
  f.push(EffectId::Firehit, attach::WorldPos{});
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.drain();
  EXPECT_EQ(f.source->variant_counters, (std::vector<std::uint64_t>{0, 1, 2}));
  EXPECT_EQ(f.holder.live_str_names(), (std::vector<std::string>{"firehit1", "firehit2", "own"}));
  const auto& first =
      std::get<kelvanor::renderer::effect::StrPayload>(f.holder.effects()[0].payload);
  EXPECT_TRUE(first.looping);
}

TEST(EffectHolderSpawn, SpritesAndBurstsTakeTheRequestScale) {
  Fixture f;
  entry::SprDef def;
  def.sprite = "data/sprite/ef";
  def.scale = 2.0F;
  f.source->entries[EffectId::Hit1] = entry::Spr{def, 700};
  entry::Particle particle;
  particle.size = 0.5F;
  particle.sprite = "data/sprite/p";
  particle.duration_ms = 900;
  f.source->entries[EffectId::Hit2] = particle;
  for (const auto id : {EffectId::Hit1, EffectId::Hit2}) {
    SpawnRequest request;
    request.id = id;
    request.scale = 3.0F;
    f.queue.push(request);
  }
  f.drain();
  ASSERT_EQ(f.holder.effects().size(), 2U);
  const auto& spr = std::get<kelvanor::renderer::effect::SprPayload>(f.holder.effects()[0].payload);
  EXPECT_EQ(spr.sprite, "data/sprite/ef");
  EXPECT_FLOAT_EQ(spr.def.scale, 6.0F);
  EXPECT_FLOAT_EQ(f.holder.effects()[0].lifetime, 0.7F);
  const auto& burst = std::get<BurstPayload>(f.holder.effects()[1].payload);
  EXPECT_FLOAT_EQ(burst.emitter.size, 1.5F);
  EXPECT_FLOAT_EQ(f.holder.effects()[1].lifetime, 0.9F);
}

TEST(EffectHolderSpawn, EndpointsFollowTheAttachment) {
  using kelvanor::effects::EffectEndpoints;
  using kelvanor::effects::endpoints::At;
  using kelvanor::effects::endpoints::Between;
  const Point a{1, 2, 3};
  const Point b{4, 5, 6};
  const Point zero{0, 0, 0};
  struct Row {
    Attach attach;
    EffectEndpoints expected;
  };
  // Unit 1 is at a, unit 2 at b, unit 9 unknown.
  const std::vector<Row> rows = {
      {attach::Entity{1}, At{a}},
      {attach::Entity{9}, At{zero}},
      {attach::WorldPos{b}, At{b}},
      {attach::Projectile{1, 2}, Between{a, b}},
      {attach::Projectile{9, 2}, Between{zero, b}},
      {attach::Projectile{1, 9}, At{a}},
      {attach::Trail{a, b}, Between{a, b}},
      {attach::Link{9, 2}, Between{zero, b}},
  };
  Fixture f;
  f.units = {{1, a}, {2, b}};
  f.source->add_code_kind(EffectId::Hit1);
  for (const auto& row : rows) f.push(EffectId::Hit1, row.attach);
  f.drain();
  const auto& made = f.source->states(EffectId::Hit1);
  ASSERT_EQ(made.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(made[i]->endpoints, rows[i].expected) << "row " << i;
  }
}

// --- the update pass ---

TEST(EffectHolderUpdate, LinkEffectGoesOnceEitherUnitIsUnknown) {
  for (const std::uint32_t leaving : {1U, 2U}) {
    SCOPED_TRACE(leaving);
    Fixture f;
    f.units = {{1, {1, 0, 1}}, {2, {5, 0, 5}}};
    f.source->add_code_kind(EffectId::Hit1);
    f.push(EffectId::Hit1, attach::Link{1, 2});
    f.frame(0.1F);
    const auto state = f.source->states(EffectId::Hit1)[0];
    ASSERT_TRUE(state->link.has_value());
    EXPECT_EQ(state->link->second, (Point{5, 0, 5}));

    f.units.erase(leaving);
    f.step(0.1F);
    EXPECT_TRUE(f.holder.effects().empty());
    EXPECT_EQ(state->updates, 1);
  }
}

TEST(EffectHolderUpdate, UnitEffectsArePlacedAndFaceTheirUnit) {
  Fixture f;
  f.units = {{1, {1, 2, 3}}};
  f.facings = {{1, 1.5F}};
  f.source->add_code_kind(EffectId::Hit1);
  f.push(EffectId::Hit1, attach::Entity{1});
  f.push(EffectId::Hit1, attach::WorldPos{{7, 7, 7}});
  f.frame(0.05F);
  const auto& made = f.source->states(EffectId::Hit1);
  EXPECT_EQ(made[0]->position, (Point{1, 2, 3}));
  EXPECT_EQ(made[0]->last_context->owner_facing, 1.5F);
  EXPECT_FLOAT_EQ(made[0]->last_context->dt, 0.05F);
  EXPECT_FALSE(made[1]->position.has_value());
  EXPECT_FALSE(made[1]->last_context->owner_facing.has_value());
}

TEST(EffectHolderUpdate, SoundsFollowTheFirstUnitAndUnknownUnitsStillAdvanceTheCueFrame) {
  Fixture f;
  f.units = {{1, {1, 0, 1}}, {2, {2, 0, 2}}};
  f.source->add_code_kind(EffectId::Hit1);
  kelvanor::effects::sfx::SfxCue cue;
  cue.wave = "effect\\cue.wav";
  cue.frame = 3;
  f.source->cues[EffectId::Hit1] = {cue};
  f.push(EffectId::Hit1, attach::Projectile{1, 2});
  f.push(EffectId::Hit1, attach::Entity{3});  // not known
  f.drain();
  for (const auto& state : f.source->states(EffectId::Hit1)) state->sounds = {"own.wav"};

  f.step(0.02F);  // frame 1
  auto sounds = f.holder.take_pending_sounds();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].wave, "own.wav");
  EXPECT_EQ(sounds[0].position, (Point{1, 0, 1}));

  f.units[1] = {9, 0, 9};
  f.step(0.05F);  // frame 4: the cue at frame 3 fires for the projectile only
  sounds = f.holder.take_pending_sounds();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].wave, "effect\\cue.wav");
  EXPECT_EQ(sounds[0].position, (Point{9, 0, 9}));
  EXPECT_EQ(f.holder.effects()[1].last_cue_frame, 4);

  // Once the unit is known the crossed cue stays crossed.
  f.units[3] = {3, 0, 3};
  f.step(0.02F);
  EXPECT_TRUE(f.holder.take_pending_sounds().empty());
}

TEST(EffectHolderUpdate, RemovalsKeepTheSpawnOrder) {
  Fixture f;
  f.units = {{1, {0, 0, 0}}, {2, {0, 0, 0}}};
  f.source->add_code_kind(EffectId::Hit1);
  f.source->add_code_kind(EffectId::Hit2);
  f.source->add_code_kind(EffectId::Hit3, 150);
  f.source->add_code_kind(EffectId::Hit4);
  f.source->add_code_kind(EffectId::Hit5);
  f.push(EffectId::Hit1, attach::Entity{1}, 7);
  f.push(EffectId::Hit2, attach::Entity{1});
  f.push(EffectId::Hit3, attach::WorldPos{});
  f.push(EffectId::Hit4, attach::Entity{2});
  f.push(EffectId::Hit5, attach::Projectile{1, 2});
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.frame(0.1F);
  f.source->states(EffectId::Hit4)[0]->finished = true;
  f.queue.despawn(7);
  f.frame(0.1F);  // Hit1 by key, Hit3 by lifetime, Hit4 finished
  EXPECT_EQ(f.live_ids(), (std::vector<EffectId>{EffectId::Hit2, EffectId::Hit5, EffectId::Hit1}));

  f.holder.remove_entity_effects(1);  // the projectile from unit 1 flies on
  EXPECT_EQ(f.live_ids(), (std::vector<EffectId>{EffectId::Hit5, EffectId::Hit1}));
  f.holder.despawn_effect_on_entity(EffectId::Hit5, 1);
  EXPECT_EQ(f.live_ids(), (std::vector<EffectId>{EffectId::Hit5, EffectId::Hit1}));
}

// Units and keys leaving are recorded and their effects go in one pass
// before the next read; the records are emptied by that pass and by
// `clear()`, and a key despawned and spawned again in one frame keeps its
// new effect.
TEST(EffectHolderRemoval, RecordedRemovalsGoTogetherAndLeaveNoRecord) {
  Fixture f;
  for (const auto id : {EffectId::Hit2, EffectId::Hit3, EffectId::Hit4})
    f.source->add_code_kind(id);
  constexpr std::uint32_t kUnits = 20'000;
  for (std::uint32_t unit = 1; unit <= kUnits; ++unit) {
    f.push(EffectId::Hit2, attach::Entity{unit}, std::nullopt,
           kelvanor::effects::kEndlessDurationMs);
  }
  f.push(EffectId::Hit3, attach::WorldPos{}, 9, kelvanor::effects::kEndlessDurationMs);
  f.frame(0.1F);
  ASSERT_EQ(f.holder.effects().size(), kUnits + 1);
  for (std::uint32_t unit = 1; unit <= kUnits; ++unit) f.holder.remove_entity_effects(unit);
  EXPECT_LE(f.holder.pending_removals(), EffectHolder::kMaxPendingRemovals);
  f.queue.despawn(9);
  f.push(EffectId::Hit4, attach::WorldPos{}, 9, kelvanor::effects::kEndlessDurationMs);
  f.frame(0.1F);
  EXPECT_EQ(f.live_ids(), std::vector<EffectId>{EffectId::Hit4});
  EXPECT_EQ(f.holder.pending_removals(), 0U);

  f.holder.remove_entity_effects(3);
  f.holder.despawn_by_key(9);
  EXPECT_EQ(f.holder.pending_removals(), 2U);
  f.holder.clear();
  EXPECT_EQ(f.holder.pending_removals(), 0U);
  EXPECT_TRUE(f.live_ids().empty());
}

TEST(EffectHolderUpdate, AfterimagesFadeByTheirRate) {
  Fixture f;
  kelvanor::renderer::effect::AfterimageSnapshot ghost;
  ghost.unit_id = 4;
  ghost.alpha = 0.5F;
  ghost.fade_per_second = 2.0F;
  f.holder.push_afterimage(ghost);
  ghost.alpha = 1.0F;
  f.holder.push_afterimage(ghost);
  f.step(0.25F);
  ASSERT_EQ(f.holder.afterimages_for_entity(4).size(), 1U);
  EXPECT_FLOAT_EQ(f.holder.afterimages_for_entity(4)[0].alpha, 0.5F);
}

// --- what the client asks of one unit ---

TEST(EffectHolderQueries, BodyChannelsFoldTheUnitsEffectsInHolderOrder) {
  Fixture f;
  f.units = {{1, {0, 0, 0}}, {2, {0, 0, 0}}};
  f.source->add_code_kind(EffectId::Hit1);
  f.push(EffectId::Hit1, attach::Entity{1});
  f.push(EffectId::Hit1, attach::Link{1, 2});  // unit 1 is the caster
  f.push(EffectId::Hit1, attach::Entity{2});   // another unit
  f.push(EffectId::Hit1, attach::Link{2, 1});  // unit 1 is only the target
  f.push(EffectId::Hit1, attach::Entity{1});
  f.drain();
  const auto& s = f.source->states(EffectId::Hit1);
  kelvanor::effects::BodyCopy copy_a;
  copy_a.alpha = 0.25F;
  kelvanor::effects::BodyCopy copy_b;
  copy_b.alpha = 0.75F;
  s[0]->edge_jitter = std::array{1.0F, 2.0F, 3.0F, 4.0F};
  s[0]->weapon_light = 3;
  s[0]->tint = std::array<std::uint8_t, 3>{10, 20, 30};
  s[0]->scale = 2.0F;
  s[0]->yaw = 0.5F;
  s[0]->angle = 0.1F;
  s[0]->vertical = kelvanor::effects::BodyVertical{4.0F, 0.5F, 2.0F};
  s[0]->copies = std::vector{copy_a};
  s[1]->edge_jitter = std::array{10.0F, 20.0F, 30.0F, 40.0F};
  s[1]->tint = std::array<std::uint8_t, 3>{1, 2, 3};
  s[1]->scale = 3.0F;
  s[1]->additive = true;
  s[1]->vertical = kelvanor::effects::BodyVertical{1.0F, 0.5F, 3.0F};
  s[1]->copies = std::vector{copy_b};
  for (const auto i : {2, 3}) {  // not unit 1's
    s[i]->scale = 100.0F;
    s[i]->tint = std::array<std::uint8_t, 3>{99, 99, 99};
    s[i]->weapon_light = 9;
  }
  s[4]->yaw = 0.25F;
  s[4]->angle = 0.2F;

  const auto c = f.holder.body_channels_for_entity(1);
  EXPECT_EQ(c.edge_jitter, (std::array{11.0F, 22.0F, 33.0F, 44.0F}));
  EXPECT_EQ(c.weapon_light, 3);  // the later effects answer 0
  EXPECT_EQ(c.tint, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_TRUE(c.additive);
  EXPECT_FLOAT_EQ(c.scale, 6.0F);
  EXPECT_FLOAT_EQ(c.yaw, 0.75F);
  EXPECT_FLOAT_EQ(c.angle, 0.3F);
  EXPECT_FLOAT_EQ(c.vertical_offset, 5.0F);
  EXPECT_FLOAT_EQ(c.vertical_factor, 0.25F);
  EXPECT_FLOAT_EQ(c.vertical_third, 6.0F);
  EXPECT_EQ(c.copies, (std::vector{copy_a, copy_b}));
  EXPECT_EQ(c.light, (std::array{1.0F, 1.0F, 1.0F}));

  const auto none = f.holder.body_channels_for_entity(5);
  EXPECT_FALSE(none.tint.has_value());
  EXPECT_FLOAT_EQ(none.scale, 1.0F);
}

TEST(EffectHolderQueries, BurstFlashTintsOnEvenFramesInsideItsRange) {
  Fixture f;
  f.units = {{1, {0, 0, 0}}};
  entry::Particle particle;
  particle.body_flash = true;
  particle.flash_frame_range = {2, 5};
  particle.flash_color = {200, 100, 50};
  particle.duration_ms = kelvanor::effects::table::kUntilDespawned;
  f.source->entries[EffectId::Edp] = particle;
  f.push(EffectId::Edp, attach::Entity{1});
  f.drain();
  std::vector<bool> tinted;
  for (int frame = 0; frame <= 7; ++frame) {
    tinted.push_back(f.holder.body_channels_for_entity(1).tint.has_value());
    f.step(1.0F / 60.0F + 1e-5F);
  }
  EXPECT_EQ(tinted, (std::vector<bool>{false, false, true, false, true, false, false, false}));
  EXPECT_FALSE(f.holder.body_channels_for_entity(2).tint.has_value());
}

TEST(EffectHolderQueries, OneShotAnswersGoToTheirUnitOnce) {
  Fixture f;
  f.units = {{1, {0, 0, 0}}, {2, {0, 0, 0}}};
  f.source->add_code_kind(EffectId::Hit1);
  f.push(EffectId::Hit1, attach::Entity{1});
  f.push(EffectId::Hit1, attach::Entity{1});
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.push(EffectId::Hit1, attach::Entity{2});
  f.drain();
  const auto& s = f.source->states(EffectId::Hit1);
  s[0]->action = kelvanor::effects::BodyAction{1, 0, 10.0F};
  s[1]->action = kelvanor::effects::BodyAction{2, 0, 20.0F};
  s[0]->afterimage = kelvanor::effects::AfterimageParams{0.5F, 0.1F, {1, 1, 1}};
  s[1]->afterimage = kelvanor::effects::AfterimageParams{0.9F, 0.2F, {2, 2, 2}};
  s[1]->number = kelvanor::effects::NumberRequest{12, std::array{0.0F, 1.0F, 0.0F}, true};
  s[2]->number = kelvanor::effects::NumberRequest{99, std::nullopt, false};  // on no unit
  s[3]->number = kelvanor::effects::NumberRequest{7, std::nullopt, false};

  EXPECT_EQ(f.holder.take_body_action_for_entity(1)->action, 1U);
  EXPECT_EQ(f.holder.take_body_action_for_entity(1)->action, 2U);
  EXPECT_FALSE(f.holder.take_body_action_for_entity(1).has_value());
  EXPECT_FLOAT_EQ(f.holder.afterimage_params_for_entity(1)->start_alpha, 0.9F);
  EXPECT_FALSE(f.holder.afterimage_params_for_entity(2).has_value());

  const auto numbers = f.holder.drain_number_requests();
  ASSERT_EQ(numbers.size(), 2U);
  EXPECT_EQ(numbers[0].first, 1U);
  EXPECT_EQ(numbers[0].second.value, 12);
  EXPECT_EQ(numbers[1].first, 2U);
  EXPECT_TRUE(f.holder.drain_number_requests().empty());
}

TEST(EffectHolderQueries, RedFlashComesFromTheRedEffectsOnTheUnit) {
  Fixture f;
  f.source->entries[EffectId::RedHit] = entry::Str{"red", 1000, false};
  f.source->entries[EffectId::Hit1] = entry::Str{"red", 1000, false};
  f.push(EffectId::RedHit, attach::Entity{1});
  f.push(EffectId::Hit1, attach::Entity{2});
  f.push(EffectId::RedHit, attach::Link{3, 3});
  f.drain();
  EXPECT_TRUE(f.holder.has_red_body_flash(1));
  EXPECT_FALSE(f.holder.has_red_body_flash(2));
  EXPECT_FALSE(f.holder.has_red_body_flash(3));
}

// A unit's questions see every change to the live effects made since the
// last one: a spawn, a removal by unit, by key or by effect, a move off the
// unit, an expiry and a clear, each read right after it.
TEST(EffectHolderQueries, AUnitsEffectsFollowEveryChange) {
  Fixture f;
  f.source->entries[EffectId::RedHit] = entry::Str{"red", 1000, false};
  const auto flashing = [&f] {
    std::vector<std::uint32_t> units;
    for (std::uint32_t unit = 1; unit <= 4; ++unit) {
      if (f.holder.has_red_body_flash(unit)) units.push_back(unit);
    }
    return units;
  };
  using Units = std::vector<std::uint32_t>;
  EXPECT_EQ(flashing(), Units{});
  f.push(EffectId::RedHit, attach::Entity{1});
  f.push(EffectId::RedHit, attach::Entity{2}, 7);
  f.push(EffectId::RedHit, attach::Entity{3});
  f.drain();
  EXPECT_EQ(flashing(), (Units{1, 2, 3}));
  f.push(EffectId::RedHit, attach::Entity{4}, 8);
  f.drain();
  EXPECT_EQ(flashing(), (Units{1, 2, 3, 4}));
  f.holder.remove_entity_effects(1);
  EXPECT_EQ(flashing(), (Units{2, 3, 4}));
  f.holder.despawn_by_key(7);
  EXPECT_EQ(flashing(), (Units{3, 4}));
  f.holder.despawn_effect_on_entity(EffectId::RedHit, 3);
  EXPECT_EQ(flashing(), Units{4});
  EXPECT_TRUE(f.holder.reposition_by_key(8, Point{1, 2, 3}));
  EXPECT_EQ(flashing(), Units{});
  f.push(EffectId::RedHit, attach::Entity{2});
  f.drain();
  EXPECT_EQ(flashing(), Units{2});
  f.step(2.0F);  // past the effect's second
  EXPECT_EQ(flashing(), Units{});
  f.push(EffectId::RedHit, attach::Entity{1});
  f.drain();
  EXPECT_EQ(flashing(), Units{1});
  f.holder.clear();
  EXPECT_EQ(flashing(), Units{});
}

TEST(EffectHolderQueries, LiveStrNamesAreSortedByBytesAndDistinct) {
  Fixture f;
  f.source->entries[EffectId::Hit1] = entry::Str{"b", 1000, false};
  f.source->entries[EffectId::Hit2] = entry::Str{"B", 1000, false};
  f.source->add_code_kind(EffectId::Hit3);
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.push(EffectId::Hit3, attach::WorldPos{});
  f.push(EffectId::Hit2, attach::WorldPos{});
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.push(EffectId::Hit3, attach::WorldPos{});
  f.drain();
  f.source->states(EffectId::Hit3)[0]->str_overlay = "a";
  f.source->states(EffectId::Hit3)[1]->str_overlay = "b";
  EXPECT_EQ(f.holder.live_str_names(), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(f.holder.custom_count(), 2U);
}

TEST(EffectHolderQueries, RepositionMovesTheKeyToAWorldPoint) {
  Fixture f;
  f.units = {{1, {1, 1, 1}}};
  f.source->add_code_kind(EffectId::Hit1);
  f.push(EffectId::Hit1, attach::Entity{1}, 5);
  f.drain();
  EXPECT_FALSE(f.holder.reposition_by_key(6, {2, 2, 2}));
  EXPECT_TRUE(f.holder.reposition_by_key(5, {2, 2, 2}));
  EXPECT_EQ(f.holder.effects()[0].attach, (Attach{attach::WorldPos{{2, 2, 2}}}));
  EXPECT_EQ(f.source->states(EffectId::Hit1)[0]->position, (Point{2, 2, 2}));
}

TEST(EffectHolderQueries, ClearKeepsTheCounterAndTheSampler) {
  Fixture f;
  f.source->add_code_kind(EffectId::Hit1);
  f.source->entries[EffectId::NpcEarthquake] = entry::Str{"quake", 1000, false};
  f.holder.set_ground_sampler(
      std::make_shared<const kelvanor::effects::GroundSampler>([](float, float) { return 4.0F; }));
  f.push(EffectId::NpcEarthquake, attach::WorldPos{});
  f.push(EffectId::Hit1, attach::WorldPos{});
  f.drain();
  f.source->states(EffectId::Hit1)[0]->sounds = {"a.wav"};
  f.step(0.1F);
  f.holder.push_afterimage({});

  f.holder.clear();
  EXPECT_TRUE(f.holder.effects().empty());
  EXPECT_TRUE(f.holder.afterimages().empty());
  EXPECT_TRUE(f.holder.take_pending_sounds().empty());
  EXPECT_EQ(f.holder.camera_shake_offset(), (Point{0, 0, 0}));
  EXPECT_EQ(f.holder.spawn_counter(), 2U);

  f.push(EffectId::Hit1, attach::WorldPos{});
  f.drain();
  EXPECT_EQ(
      f.holder.effects()[0].seed,
      (static_cast<std::uint32_t>(EffectId(EffectId::Hit1).value()) ^ (3U * 0x9E3779B1U)) | 1U);
  const auto& sampler = f.source->states(EffectId::Hit1)[1]->sampler;
  ASSERT_TRUE(sampler);
  EXPECT_FLOAT_EQ((*sampler)(0.0F, 0.0F), 4.0F);
}

// --- bursts ---

BurstPayload burst_of(entry::Particle emitter) {
  BurstPayload burst;
  burst.sprite = std::string(emitter.sprite);
  burst.emitter = emitter;
  return burst;
}

const EffectHolder::PositionLookup kNoUnits = [](std::uint32_t) -> std::optional<Point> {
  return std::nullopt;
};

TEST(SpriteBurst, GroupSizeComesFromTheCountRange) {
  struct Row {
    std::array<std::uint32_t, 2> count;
    std::size_t min;
    std::size_t max;
  };
  for (const auto& row : {Row{{1, 1}, 1, 1}, Row{{0, 0}, 0, 0}, Row{{2, 4}, 2, 4}}) {
    entry::Particle e;
    e.count = row.count;
    e.particle_life = 1000.0F;
    BurstRng rng(7);
    for (int i = 0; i < 20; ++i) {
      auto burst = burst_of(e);
      kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.01F, std::nullopt,
                                               kNoUnits, rng);
      EXPECT_GE(burst.particles.size(), row.min);
      EXPECT_LE(burst.particles.size(), row.max);
    }
  }
}

TEST(SpriteBurst, RepeatPeriodZeroEmitsAGroupEveryTenThousandthOfASecond) {
  entry::Particle e;
  e.count = {1, 1};
  e.particle_life = 1000.0F;
  e.repeat_period = 0;
  auto burst = burst_of(e);
  BurstRng rng(1);
  kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.1F, std::nullopt, kNoUnits,
                                           rng);
  EXPECT_EQ(burst.particles.size(), 1000U);
  kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.1F, std::nullopt, kNoUnits,
                                           rng);
  EXPECT_EQ(burst.particles.size(), 2000U);
}

TEST(SpriteBurst, ParticlesLiveAtLeastAThousandthOfASecond) {
  entry::Particle e;
  e.count = {1, 1};
  e.particle_life = 0.0F;
  auto burst = burst_of(e);
  BurstRng rng(1);
  kelvanor::renderer::effect::spawn_burst(burst, {0, 0, 0}, rng);
  ASSERT_EQ(burst.particles.size(), 1U);
  EXPECT_FLOAT_EQ(burst.particles[0].life, 0.001F);
  kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.002F, std::nullopt,
                                           kNoUnits, rng);
  EXPECT_TRUE(burst.particles.empty());
}

TEST(SpriteBurst, StraightParticlesRiseAndFallUnderGravity) {
  entry::Particle e;
  e.wander_mode = 2;  // never turns
  e.count = {1, 1};
  e.speed = {0.5F, 0.5F};
  e.particle_life = 1000.0F;
  e.vertical_offset = -10.0F;
  e.gravity = 30.0F;
  auto burst = burst_of(e);
  BurstRng rng(3);
  kelvanor::renderer::effect::spawn_burst(burst, {1, 2, 3}, rng);
  const auto& p = burst.particles[0];
  EXPECT_EQ(p.velocity, (Point{0.0F, -30.0F, 0.0F}));
  EXPECT_EQ(p.position, (Point{1.0F, -8.0F, 3.0F}));
  EXPECT_FLOAT_EQ(p.elevation, -90.0F);
  kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 0.1F, std::nullopt, kNoUnits,
                                           rng);
  EXPECT_FLOAT_EQ(burst.particles[0].velocity[1], -27.0F);
  EXPECT_FLOAT_EQ(burst.particles[0].position[1], -8.0F - 2.7F);
}

TEST(SpriteBurst, AlphaFollowsTheKeyframesAndBlinksBetweenZeroAndTheTarget) {
  static constexpr std::array<entry::AlphaKeyframe, 3> kKeys{entry::AlphaKeyframe{0, 0.0F, 0.5F},
                                                             entry::AlphaKeyframe{0, 0.3F, 0.6F},
                                                             entry::AlphaKeyframe{100, 0.0F, 1.0F}};
  entry::Particle e;
  e.count = {1, 1};
  e.particle_life = 10000.0F;
  e.alpha_keyframes = kKeys;
  e.duration_ms = kelvanor::effects::table::kUntilDespawned;

  auto burst = burst_of(e);
  BurstRng rng(5);
  kelvanor::renderer::effect::spawn_burst(burst, {0, 0, 0}, rng);
  const auto& born = burst.particles[0];
  EXPECT_FLOAT_EQ(born.value, 0.3F);  // the last keyframe at frame 0
  EXPECT_FLOAT_EQ(born.target, 0.6F);
  EXPECT_FLOAT_EQ(born.rate, 0.4F);
  EXPECT_EQ(born.next_keyframe, 2U);

  // Whole frames: up to the target in 1.5 frames, down to 0 in 1.5.
  std::vector<float> values;
  for (int i = 0; i < 5; ++i) {
    kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 1.0F / 60.0F, std::nullopt,
                                             kNoUnits, rng);
    values.push_back(burst.particles[0].value);
  }
  const std::vector<float> expected{0.6F, 0.2F, 0.0F, 0.4F, 0.6F};
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-5) << i;

  // Snapshots carry the value only for emitters with keyframes.
  Fixture f;
  f.source->entries[EffectId::Firefly] = e;
  e.alpha_keyframes = {};
  f.source->entries[EffectId::Smoke] = e;
  f.push(EffectId::Firefly, attach::WorldPos{});
  f.push(EffectId::Smoke, attach::WorldPos{});
  f.frame(0.01F);
  const auto snapshots = f.holder.collect_spr_burst_emitters(f.position_of());
  ASSERT_EQ(snapshots.size(), 2U);
  ASSERT_EQ(snapshots[0].particles.size(), 1U);
  EXPECT_TRUE(snapshots[0].particles[0].alpha.has_value());
  EXPECT_FALSE(snapshots[1].particles[0].alpha.has_value());
}

TEST(SpriteBurst, ZeroJitterInModeOneKeepsTheDirectionAndPicksANewSpeed) {
  entry::Particle e;
  e.count = {1, 1};
  e.particle_life = 10000.0F;
  e.wander_mode = 1;
  e.wander_jitter = 0.0F;
  e.first_wander_delay = {1, 1};
  e.wander_period = {1, 1};
  e.speed = {0.1F, 2.0F};
  e.random_direction = true;
  e.elevation = {30.0F, 60.0F};
  auto burst = burst_of(e);
  BurstRng rng(11);
  kelvanor::renderer::effect::spawn_burst(burst, {0, 0, 0}, rng);
  const auto born = burst.particles[0];
  const auto speed = [](const kelvanor::renderer::effect::BurstParticleSim& p) {
    return std::hypot(p.velocity[0], p.velocity[1], p.velocity[2]);
  };
  kelvanor::renderer::effect::update_burst(burst, attach::WorldPos{}, 1.0F / 60.0F, std::nullopt,
                                           kNoUnits, rng);
  const auto& turned = burst.particles[0];
  EXPECT_EQ(turned.wander_count, 1U);
  EXPECT_FLOAT_EQ(turned.heading, born.heading);
  EXPECT_FLOAT_EQ(turned.elevation, born.elevation);
  EXPECT_NE(speed(turned), speed(born));
  EXPECT_FLOAT_EQ(turned.wander_countdown, 1.0F);

  // Without random direction the stored elevation of -90 is brought into
  // [0, 360) at the first change.
  e.random_direction = false;
  auto straight = burst_of(e);
  kelvanor::renderer::effect::spawn_burst(straight, {0, 0, 0}, rng);
  kelvanor::renderer::effect::update_burst(straight, attach::WorldPos{}, 1.0F / 60.0F, std::nullopt,
                                           kNoUnits, rng);
  EXPECT_FLOAT_EQ(straight.particles[0].elevation, 270.0F);
}

TEST(SpriteBurst, SnapshotsSkipBurstsOnUnknownUnitsAndFollowTheAnchor) {
  Fixture f;
  f.units = {{1, {10, 0, 10}}};
  entry::Particle e;
  e.count = {1, 1};
  e.particle_life = 1000.0F;
  e.size = 0.7F;
  e.shrink = true;
  e.sprite = "data/sprite/p";
  e.duration_ms = 5000;
  f.source->entries[EffectId::Smoke] = e;
  f.push(EffectId::Smoke, attach::Entity{1});
  f.push(EffectId::Smoke, attach::Entity{2});  // never known
  f.push(EffectId::Smoke, attach::WorldPos{{5, 5, 5}});
  f.frame(0.0F);
  const auto snapshots = f.holder.collect_spr_burst_emitters(f.position_of());
  ASSERT_EQ(snapshots.size(), 2U);
  EXPECT_EQ(snapshots[0].sprite, "data/sprite/p");
  EXPECT_EQ(snapshots[0].particles[0].position, (Point{10, 0, 10}));
  EXPECT_EQ(snapshots[1].particles[0].position, (Point{5, 5, 5}));
  EXPECT_FLOAT_EQ(snapshots[0].size, 0.7F);
  EXPECT_EQ(snapshots[0].shrink, 1);
  EXPECT_EQ(snapshots[0].twinkle, 0);
}

}  // namespace
}  // namespace kelvanor::renderer::effect_holder_test
