#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/game/effects.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kelvanor::game::effects::ambient_effects_test {
namespace {

using models::enums::EffectId;
using ::testing::ElementsAre;
namespace entry = ::kelvanor::effects::table::entry;
namespace debug = profiling::debug;

constexpr std::uint32_t kForever = 0xFFFFFFFFu;

// Effect ids and their table entries; every other id has none.
const std::map<EffectId, EffectEntry>& entries() {
  static const std::map<EffectId, EffectEntry> table{
      {EffectId::Torch, entry::Str{"torch_01", 1000, false}},
      {EffectId::Firefly, entry::Spr{{.sprite = "data/sprite/firefly"}, 500}},
      {EffectId::Smoke, entry::Str{"smoke", kForever, true}},
      {EffectId::Sandwind, entry::Particle{.sprite = "data/sprite/sand", .duration_ms = kForever}},
      {EffectId::Spraypond, entry::Procedural{}},
      {EffectId::Warp, entry::Procedural{}},
  };
  return table;
}

std::optional<EffectEntry> entry_of(EffectId id) {
  const auto found = entries().find(id);
  if (found == entries().end()) return std::nullopt;
  return found->second;
}

// Procedural effects: EF_WARP lives until despawned.
std::uint32_t custom_duration_of(EffectId id) { return id == EffectId::Warp ? kForever : 0; }

formats::rsw::RswEffect effect(EffectId id, formats::Vec3 at = {}, float emit_speed = 1,
                               float first = 0) {
  formats::rsw::RswEffect e;
  e.position = at;
  e.effect_id = static_cast<std::uint32_t>(id.value());
  e.emit_speed = emit_speed;
  e.parameters[0] = first;
  return e;
}

formats::rsw::RswEffect raw_effect(std::uint32_t id) {
  formats::rsw::RswEffect e;
  e.effect_id = id;
  return e;
}

formats::gnd::GndFile ground() {
  formats::gnd::GndFile gnd;
  gnd.width = 100;
  gnd.height = 80;
  gnd.zoom = 10;
  return gnd;
}

AmbientEffectScheduler scheduler_of(std::vector<formats::rsw::RswObject> objects) {
  formats::rsw::RswFile rsw;
  rsw.objects = std::move(objects);
  return AmbientEffectScheduler::from_rsw(rsw, ground(), entry_of, custom_duration_of);
}

// Skipped objects leave no gap in the keys; other object kinds are ignored.
TEST(AmbientEffectScheduler, KeysNumberTheAcceptedEmittersOnly) {
  const auto scheduler =
      scheduler_of({raw_effect(999999), effect(EffectId::Torch), formats::rsw::RswLight{},
                    effect(EffectId::Hit1), effect(EffectId::Smoke)});
  ASSERT_EQ(scheduler.emitters().size(), 2u);
  EXPECT_EQ(scheduler.emitters()[0].key, -1048576);
  EXPECT_EQ(static_cast<std::uint32_t>(scheduler.emitters()[1].key), 0xFFF00001u);
  EXPECT_EQ(scheduler.emitters()[1].effect_id, EffectId::Smoke);
}

TEST(AmbientEffectScheduler, EmittersTakeTheirPlaceScaleAndLifetimeFromTheEffectTable) {
  struct Case {
    const char* what;
    formats::rsw::RswEffect object;
    WorldPoint position;
    float scale;
    bool continuous;
  };
  const std::vector<Case> cases{
      {"str", effect(EffectId::Torch, {0, -5, 0}, 1, 2.5f), {500, -5, 400}, 1, false},
      {"spr lowered by the zoom",
       effect(EffectId::Firefly, {0, -5, 0}, 1, 2.5f),
       {500, -15, 400},
       2.5f,
       false},
      {"spr without a scale",
       effect(EffectId::Firefly, {10, 0, -20}, 1, 0),
       {510, -10, 380},
       1,
       false},
      {"lasting str", effect(EffectId::Smoke), {500, 0, 400}, 1, true},
      {"lasting particles", effect(EffectId::Sandwind), {500, 0, 400}, 1, true},
      {"procedural without a lifetime", effect(EffectId::Spraypond), {500, 0, 400}, 1, false},
      {"lasting procedural", effect(EffectId::Warp), {500, 0, 400}, 1, true},
  };
  for (const auto& c : cases) {
    const auto scheduler = scheduler_of({c.object});
    ASSERT_EQ(scheduler.emitters().size(), 1u) << c.what;
    const auto& e = scheduler.emitters()[0];
    EXPECT_EQ(e.position, c.position) << c.what;
    EXPECT_EQ(e.scale, c.scale) << c.what;
    EXPECT_EQ(e.continuous, c.continuous) << c.what;
    EXPECT_FALSE(e.spawned) << c.what;
    EXPECT_FLOAT_EQ(e.interval, 1.0f / 60.0f) << c.what;
    EXPECT_EQ(e.timer, e.interval) << c.what;
  }
}

std::vector<std::uint32_t> keys_of(const EffectQueue& queue) {
  std::vector<std::uint32_t> keys;
  for (const auto& r : queue.requests()) keys.push_back(*r.key);
  return keys;
}

TEST(AmbientEffectScheduler, RepeatingEmittersSpawnOnTheirTimerOnlyInView) {
  // Emit speed 0 counts as 0.1: an interval of 0.1 / 60 s, so every frame.
  auto scheduler = scheduler_of({effect(EffectId::Torch, {}, 0), effect(EffectId::Torch, {}, 6)});
  EXPECT_FLOAT_EQ(scheduler.emitters()[0].interval, 0.1f / 60.0f);
  bool in_view = true;
  const VisibilityTest visible = [&](const WorldPoint&) { return in_view; };
  EffectQueue queue;
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 4; ++frame) scheduler.update(dt, visible, queue);
  // The first frame in view spawns both (their timers start full); the slow
  // one (every 0.1 s) waits for its timer afterwards.
  EXPECT_EQ(keys_of(queue), (std::vector<std::uint32_t>{0xFFF00000u, 0xFFF00001u, 0xFFF00000u,
                                                        0xFFF00000u, 0xFFF00000u}));
  // Out of view nothing runs and nothing is despawned.
  in_view = false;
  const float timer = scheduler.emitters()[1].timer;
  for (int frame = 0; frame < 20; ++frame) scheduler.update(dt, visible, queue);
  EXPECT_EQ(queue.requests().size(), 5u);
  EXPECT_EQ(scheduler.emitters()[1].timer, timer);
  scheduler.clear(queue);
  EXPECT_TRUE(queue.despawned().empty());
}

TEST(AmbientEffectScheduler, ContinuousEmittersFollowTheViewUnderOneKey) {
  auto scheduler = scheduler_of({effect(EffectId::Smoke, {1, 2, 3}), effect(EffectId::Warp)});
  bool in_view = true;
  const VisibilityTest visible = [&](const WorldPoint& p) { return in_view || p[0] != 500; };
  EffectQueue queue;
  scheduler.update(0.016f, visible, queue);
  scheduler.update(0.016f, visible, queue);
  ASSERT_EQ(keys_of(queue), (std::vector<std::uint32_t>{0xFFF00000u, 0xFFF00001u}));
  EXPECT_EQ(queue.requests()[0].scale, 1.0f);
  EXPECT_EQ(std::get<::kelvanor::effects::attach::WorldPos>(queue.requests()[0].attach).position,
            (WorldPoint{501, 2, 403}));

  in_view = false;  // the second emitter (at x 500) leaves the view
  scheduler.update(0.016f, visible, queue);
  EXPECT_EQ(queue.despawned(), std::vector<std::uint32_t>{0xFFF00001u});
  EXPECT_EQ(keys_of(queue), std::vector<std::uint32_t>{0xFFF00000u});
  in_view = true;
  scheduler.update(0.016f, visible, queue);
  EXPECT_EQ(keys_of(queue), (std::vector<std::uint32_t>{0xFFF00000u, 0xFFF00001u}));

  scheduler.clear(queue);
  EXPECT_EQ(queue.despawned(), (std::vector<std::uint32_t>{0xFFF00001u, 0xFFF00000u, 0xFFF00001u}));
  EXPECT_TRUE(queue.requests().empty());
  EXPECT_FALSE(scheduler.emitters()[0].spawned);
}

TEST(AmbientEffectScheduler, SummaryLinesOnlyWithTheEffectTrace) {
  const std::vector<formats::rsw::RswObject> objects{raw_effect(999999), effect(EffectId::Hit1),
                                                     effect(EffectId::Torch)};
  {
    test_support::LogCapture log;
    (void)scheduler_of(objects);
    EXPECT_TRUE(log.lines().empty());
  }
  test_support::LogCapture log;
  debug::init(debug::PacketTrace::None, true, false, false, false);
  (void)scheduler_of(objects);
  (void)scheduler_of({effect(EffectId::Torch)});
  debug::init(debug::PacketTrace::None, false, false, false, false);
  EXPECT_THAT(
      log.texts(spdlog::level::info),
      ElementsAre("AmbientEffectScheduler: skipped 2 RSW effects (unknown/noop)",
                  "AmbientEffectScheduler: 1 emitters", "AmbientEffectScheduler: 1 emitters"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.target, "kelvanor_game::effects");
}

TEST(AmbientEffectAssets, ListsSpritesAndAnimationNamesInObjectOrder) {
  formats::rsw::RswFile rsw;
  rsw.objects = {effect(EffectId::Torch),     effect(EffectId::Firefly),  raw_effect(999999),
                 effect(EffectId::Spraypond), effect(EffectId::Sandwind), effect(EffectId::Hit1),
                 effect(EffectId::Torch)};
  const auto assets = ambient_effect_assets(rsw, entry_of);
  EXPECT_EQ(assets.sprites,
            (std::vector<std::string_view>{"data/sprite/firefly", "data/sprite/sand"}));
  EXPECT_EQ(assets.str_names, (std::vector<std::string>{"torch_01", "torch_01"}));
}

// The production effect tables, read through a world file as a map holds it.
TEST(AmbientEffects, UseTheEffectTables) {
  namespace map_files = test_support::map_files;
  auto layout = map_files::full_rsw_layout();
  for (const EffectId id :
       {EffectId::Snow, EffectId::Torch, EffectId::Lightbolt, EffectId::Hiding}) {
    layout.objects.push_back(
        map_files::RswEffectLayout{"fx", {0, 0, 0}, static_cast<std::uint32_t>(id.value()), 1, {}});
  }
  const auto rsw = formats::rsw::RswFile::parse(map_files::write_rsw(layout).bytes);
  ASSERT_TRUE(rsw) << rsw.error().message();
  ASSERT_EQ(rsw->objects.size(), 4u);

  // EF_HIDING has no visual and is skipped.
  const auto scheduler = AmbientEffectScheduler::from_rsw(*rsw, ground());
  ASSERT_EQ(scheduler.emitters().size(), 3u);
  EXPECT_EQ(scheduler.emitters()[0].effect_id, EffectId::Snow);
  EXPECT_TRUE(scheduler.emitters()[0].continuous);
  EXPECT_EQ(scheduler.emitters()[1].effect_id, EffectId::Torch);
  EXPECT_FALSE(scheduler.emitters()[1].continuous);

  const auto assets = ambient_effect_assets(*rsw);
  EXPECT_EQ(assets.sprites, (std::vector<std::string_view>{
                                "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/ef_snow",
                                "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/torch_01"}));
  EXPECT_EQ(assets.str_names, (std::vector<std::string>{"Lightning"}));
}

}  // namespace
}  // namespace kelvanor::game::effects::ambient_effects_test
