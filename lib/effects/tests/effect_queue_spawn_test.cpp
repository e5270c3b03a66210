#include <kelvanor/effects/effect_queue.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace effect_queue_spawn_test {
namespace {

using kelvanor::effects::Attach;
using kelvanor::effects::EffectQueue;
using kelvanor::effects::SpawnRequest;
using kelvanor::models::enums::EffectId;
namespace spawn_attach = kelvanor::effects::attach;

SpawnRequest spawn_expected(Attach attach, std::optional<std::uint32_t> key = std::nullopt) {
  SpawnRequest request;
  request.attach = attach;
  request.id = EffectId::Cloud;
  request.key = key;
  return request;
}

// Every spawn queues exactly the request it names; unkeyed spawns are dropped
// while the queue is disabled, keyed ones never.
TEST(EffectQueue, EachSpawnQueuesItsRequestAndOnlyKeyedOnesWhileDisabled) {
  struct Row {
    const char* name;
    std::function<void(EffectQueue&)> spawn;
    SpawnRequest expected;
    bool keyed;
  };
  const auto id = EffectId::Cloud;
  const kelvanor::effects::WorldPoint p{1, 2, 3};
  const kelvanor::effects::WorldPoint q{4, 5, 6};
  std::vector<Row> rows;
  rows.push_back({"spawn_at", [&](EffectQueue& e) { e.spawn_at(id, p); },
                  spawn_expected(spawn_attach::WorldPos{p}), false});
  rows.push_back({"spawn_on", [&](EffectQueue& e) { e.spawn_on(id, 7); },
                  spawn_expected(spawn_attach::Entity{7}), false});
  {
    auto r = spawn_expected(spawn_attach::Entity{7});
    r.duration = 0u;  // stored as given, unlike the keyed form
    rows.push_back({"spawn_on_for", [&](EffectQueue& e) { e.spawn_on_for(id, 7, 0); }, r, false});
  }
  rows.push_back({"spawn_link", [&](EffectQueue& e) { e.spawn_link(id, 7, 8); },
                  spawn_expected(spawn_attach::Link{7, 8}), false});
  rows.push_back({"spawn_trail", [&](EffectQueue& e) { e.spawn_trail(id, p, q); },
                  spawn_expected(spawn_attach::Trail{p, q}), false});
  {
    auto r = spawn_expected(spawn_attach::Entity{7});
    r.count = std::uint8_t{3};
    rows.push_back({"spawn_on_with_count", [&](EffectQueue& e) { e.spawn_on_with_count(id, 7, 3); },
                    r, false});
  }
  {
    auto r = spawn_expected(spawn_attach::Trail{p, q});
    r.count = std::uint8_t{255};
    rows.push_back({"spawn_trail_with_count",
                    [&](EffectQueue& e) { e.spawn_trail_with_count(id, p, q, 255); }, r, false});
  }
  rows.push_back({"spawn_at_keyed", [&](EffectQueue& e) { e.spawn_at_keyed(id, p, 4); },
                  spawn_expected(spawn_attach::WorldPos{p}, 4u), true});
  rows.push_back({"spawn_on_keyed", [&](EffectQueue& e) { e.spawn_on_keyed(id, 7, 4); },
                  spawn_expected(spawn_attach::Entity{7}, 4u), true});
  {
    auto r = spawn_expected(spawn_attach::Entity{7}, 4u);
    r.duration = 1500u;
    rows.push_back({"spawn_on_keyed_for",
                    [&](EffectQueue& e) { EXPECT_EQ(e.spawn_on_keyed_for(id, 7, 4, 1500), 1500u); },
                    r, true});
  }
  {
    auto r = spawn_expected(spawn_attach::Entity{7}, 4u);
    r.duration = 4294967295u;
    rows.push_back(
        {"spawn_on_keyed_for 0",
         [&](EffectQueue& e) { EXPECT_EQ(e.spawn_on_keyed_for(id, 7, 4, 0), 4294967295u); }, r,
         true});
  }
  {
    auto r = spawn_expected(spawn_attach::WorldPos{p}, 4u);
    r.scale = 0.5F;
    rows.push_back({"spawn_at_keyed_scaled",
                    [&](EffectQueue& e) { e.spawn_at_keyed_scaled(id, p, 4, 0.5F); }, r, true});
  }
  {
    auto r = spawn_expected(spawn_attach::Entity{7}, 4u);
    r.count = std::uint8_t{2};
    rows.push_back({"spawn_on_keyed_with_count",
                    [&](EffectQueue& e) { e.spawn_on_keyed_with_count(id, 7, 4, 2); }, r, true});
  }
  {
    auto r = spawn_expected(spawn_attach::Entity{7}, 4u);
    r.duration = 4294967295u;
    r.count = std::uint8_t{9};
    rows.push_back({"spawn_on_keyed_for_with_count",
                    [&](EffectQueue& e) {
                      EXPECT_EQ(e.spawn_on_keyed_for_with_count(id, 7, 4, 0, std::uint8_t{9}),
                                4294967295u);
                    },
                    r, true});
  }
  {
    auto r = spawn_expected(spawn_attach::Entity{7}, 4u);
    r.duration = 20u;
    rows.push_back({"spawn_on_keyed_for_with_count none",
                    [&](EffectQueue& e) {
                      EXPECT_EQ(e.spawn_on_keyed_for_with_count(id, 7, 4, 20, std::nullopt), 20u);
                    },
                    r, true});
  }

  for (const auto& row : rows) {
    EffectQueue enabled;
    row.spawn(enabled);
    EXPECT_EQ(enabled.requests(), std::vector<SpawnRequest>{row.expected}) << row.name;

    EffectQueue disabled;
    disabled.enabled = false;
    row.spawn(disabled);
    EXPECT_EQ(disabled.requests().size(), row.keyed ? 1u : 0u) << row.name;
  }
}

TEST(EffectQueue, DespawnAndCancelRemoveOnlyTheirOwnRequests) {
  EffectQueue queue;
  queue.spawn_on_keyed(EffectId::Cloud, 1, 9);
  queue.spawn_on(EffectId::Cloud, 1);
  queue.spawn_on_keyed(EffectId::Cloud2, 1, 9);
  queue.despawn(9);
  ASSERT_EQ(queue.requests().size(), 1u);
  EXPECT_FALSE(queue.requests()[0].key);
  EXPECT_EQ(queue.despawned(), std::vector<std::uint32_t>{9});

  // Only requests of this identifier on this unit go, keyed or not.
  EffectQueue pending;
  pending.spawn_on(EffectId::Fireball, 5);
  pending.spawn_at(EffectId::Fireball, {5, 0, 5});
  pending.spawn_on_keyed(EffectId::Fireball, 5, 3);
  pending.spawn_on(EffectId::Fireball, 6);
  pending.spawn_on(EffectId::Firehit, 5);
  pending.spawn_link(EffectId::Fireball, 5, 6);
  pending.cancel_pending_on(EffectId::Fireball, 5);
  ASSERT_EQ(pending.requests().size(), 4u);
  EXPECT_EQ(pending.requests()[0].attach, (Attach{spawn_attach::WorldPos{{5, 0, 5}}}));
  EXPECT_EQ(pending.requests()[1].attach, Attach{spawn_attach::Entity{6}});
  EXPECT_EQ(pending.requests()[2].id, EffectId::Firehit);
  EXPECT_EQ(pending.requests()[3].attach, (Attach{spawn_attach::Link{5, 6}}));
  EXPECT_TRUE(pending.despawned().empty());
}

TEST(EffectQueue, TakingTheListsLeavesThemEmpty) {
  EffectQueue queue;
  queue.spawn_on(EffectId::Cloud, 1);
  queue.despawn(2);
  EXPECT_EQ(queue.take_despawned(), std::vector<std::uint32_t>{2});
  EXPECT_EQ(queue.take_requests().size(), 1u);
  EXPECT_TRUE(queue.requests().empty());
  EXPECT_TRUE(queue.despawned().empty());
}

TEST(EffectQueue, TrailArrivalFollowsEachIdentifiersFrames) {
  struct Row {
    EffectId id;
    float distance;
    std::optional<float> seconds;
  };
  const Row rows[] = {
      {EffectId::Frostdiver, 120.0F, 1.0F},  // 120 / 2 frames
      {EffectId::Hit1, 120.0F, std::nullopt},
      {EffectId::Stin, 48.0F, 1.0F},  // 48 / 0.8 = 60 frames
      {EffectId::Teihit2, 300.0F, 0.0F},
      {EffectId::Soulstrike2, 0.0F, 46.0F / 60.0F},
      {EffectId::Shieldboomerang3, 30.0F, 0.5F},  // 15 + 30 / 2 = 30 frames
      {EffectId::Throwitem10, 90.0F, 0.5F},       // 90 / 3 = 30 frames
      {EffectId::Throwitem4, 0.0F, 0.5F},
  };
  for (const auto& row : rows) {
    const auto seconds = kelvanor::effects::trail_arrival_secs(row.id, row.distance);
    ASSERT_EQ(seconds.has_value(), row.seconds.has_value()) << row.id.as_str();
    if (seconds) {
      EXPECT_FLOAT_EQ(*seconds, *row.seconds) << row.id.as_str();
    }
  }
}

TEST(EffectQueue, AttachDebugTextNamesTheVariantAndItsFields) {
  struct Row {
    Attach attach;
    std::string text;
  };
  const Row rows[] = {
      {spawn_attach::Entity{42}, "Entity(42)"},
      {spawn_attach::WorldPos{{1.5F, -2, 0}}, "WorldPos([1.5, -2.0, 0.0])"},
      {spawn_attach::Projectile{1, 2}, "Projectile { from: 1, to: 2 }"},
      {spawn_attach::Trail{{1, 2, 3}, {4, 5, 6.25F}},
       "Trail { from: [1.0, 2.0, 3.0], to: [4.0, 5.0, 6.25] }"},
      {spawn_attach::Link{7, 8}, "Link { caster: 7, target: 8 }"},
  };
  for (const auto& row : rows) EXPECT_EQ(kelvanor::effects::to_string(row.attach), row.text);
}

}  // namespace
}  // namespace effect_queue_spawn_test
