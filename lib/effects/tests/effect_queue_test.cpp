#include <kelvanor/effects/effect_queue.hpp>

#include <gtest/gtest.h>

namespace effect_queue_test {
namespace {

using kelvanor::effects::EffectQueue;
using kelvanor::effects::SpawnRequest;
using kelvanor::models::enums::EffectId;
namespace attach = kelvanor::effects::attach;

TEST(EffectQueue, KeyedSpawnsAreQueuedWhileDisabledAndDespawnDropsTheirKey) {
  EffectQueue queue;
  queue.enabled = false;
  queue.spawn_on_keyed(EffectId::Cloud, 7, 9);
  queue.spawn_at_keyed_scaled(EffectId::Torch, {1, 2, 3}, 4, 0.5f);
  queue.spawn_on_keyed(EffectId::Cloud2, 7, 9);

  ASSERT_EQ(queue.requests().size(), 3u);
  SpawnRequest on_unit;
  on_unit.key = 9u;
  on_unit.attach = attach::Entity{7};
  on_unit.id = EffectId::Cloud;
  EXPECT_EQ(queue.requests()[0], on_unit);
  SpawnRequest at_point;
  at_point.key = 4u;
  at_point.scale = 0.5f;
  at_point.attach = attach::WorldPos{{1, 2, 3}};
  at_point.id = EffectId::Torch;
  EXPECT_EQ(queue.requests()[1], at_point);

  queue.despawn(9);
  queue.despawn(12);  // recorded though nothing is queued under it
  ASSERT_EQ(queue.requests().size(), 1u);
  EXPECT_EQ(queue.requests()[0].key, 4u);
  EXPECT_EQ(queue.despawned(), (std::vector<std::uint32_t>{9, 12}));

  // A key queued again after its despawn keeps the new request, before and
  // after other despawns.
  queue.spawn_on_keyed(EffectId::Cloud, 7, 9);
  queue.despawn(4);
  queue.spawn_on_keyed(EffectId::Torch, 8, 4);
  const auto taken = queue.take_requests();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].key, 9u);
  EXPECT_EQ(taken[1].key, 4u);
  EXPECT_EQ(taken[1].attach, kelvanor::effects::Attach{attach::Entity{8}});
}

TEST(EffectQueue, AFloodOfDespawnsDropsEveryEarlierRequestOfItsKey) {
  EffectQueue queue;
  constexpr std::uint32_t kKeys = 50'000;
  for (std::uint32_t key = 1; key <= kKeys; ++key) queue.spawn_on_keyed(EffectId::Cloud, key, key);
  queue.spawn_at_keyed(EffectId::Torch, {1, 2, 3}, kKeys + 1);
  for (std::uint32_t key = 1; key <= kKeys; ++key) queue.despawn(key);
  ASSERT_EQ(queue.requests().size(), 1u);
  EXPECT_EQ(queue.requests()[0].key, kKeys + 1);
  EXPECT_EQ(queue.take_despawned().size(), kKeys);
}

}  // namespace

namespace {

TEST(EffectQueue, UnkeyedSpawnsAreDroppedWhileDisabledAndKeepTheirAttachment) {
  EffectQueue queue;
  queue.enabled = false;
  queue.spawn_on(EffectId::Hit1, 7);
  queue.spawn_at(EffectId::Hit1, {1, 2, 3});
  queue.spawn_trail(EffectId::Hit1, {1, 2, 3}, {4, 5, 6});
  queue.spawn_on_with_count(EffectId::Hit1, 7, 3);
  EXPECT_TRUE(queue.requests().empty());

  queue.enabled = true;
  queue.spawn_on(EffectId::Cloud, 7);
  queue.spawn_at(EffectId::Torch, {1, 2, 3});
  queue.spawn_trail(EffectId::Cloud2, {1, 2, 3}, {4, 5, 6});
  queue.spawn_on_with_count(EffectId::Cloud, 8, 3);
  ASSERT_EQ(queue.requests().size(), 4u);
  EXPECT_EQ(queue.requests()[0].attach, kelvanor::effects::Attach{attach::Entity{7}});
  EXPECT_FALSE(queue.requests()[0].key.has_value());
  EXPECT_EQ(queue.requests()[1].attach, (kelvanor::effects::Attach{attach::WorldPos{{1, 2, 3}}}));
  EXPECT_EQ(queue.requests()[2].attach,
            (kelvanor::effects::Attach{attach::Trail{{1, 2, 3}, {4, 5, 6}}}));
  EXPECT_EQ(queue.requests()[2].id, EffectId::Cloud2);
  EXPECT_EQ(queue.requests()[3].count, std::optional<std::uint8_t>{3});
}

}  // namespace

namespace {

TEST(EffectQueue, PushWhileDisabledKeepsOnlyKeyedRequests) {
  EffectQueue queue;
  queue.enabled = false;
  SpawnRequest keyed;
  keyed.key = 3u;
  keyed.attach = attach::Link{1, 2};
  SpawnRequest unkeyed;
  unkeyed.attach = attach::Projectile{1, 2};
  queue.push(unkeyed);
  queue.push(keyed);
  EXPECT_EQ(queue.requests(), std::vector<SpawnRequest>{keyed});
  queue.enabled = true;
  queue.push(unkeyed);
  EXPECT_EQ(queue.requests(), (std::vector<SpawnRequest>{keyed, unkeyed}));
}

}  // namespace
}  // namespace effect_queue_test
