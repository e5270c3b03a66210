#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/map_cloud.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelvanor::game::map_cloud::map_cloud_test {
namespace {

using ::kelvanor::effects::EffectQueue;
using ::kelvanor::effects::SpawnRequest;
using models::enums::EffectId;

TEST(GroundSampler, InterpolatesTheCellCornersAndGivesZeroOffTheGrid) {
  // 2 × 2 cells on a ground of one 10-unit tile: a cell is 5 units wide.
  formats::gat::GatFile gat;
  gat.width = 2;
  gat.height = 2;
  gat.cells.resize(4);
  gat.cells[0].heights = {1, 2, 3, 4};
  gat.cells[3].heights = {8, 8, 8, 8};
  std::optional<GroundSampler> sampler =
      ground_sampler(gat, formats::MapCoordinates{10.0f, 2, 2, 1, 1});
  // The function keeps its own copy of the grid.
  gat.cells.clear();
  const GroundSampler copy = *sampler;
  sampler.reset();

  struct Case {
    float x, z, height;
  };
  for (const auto& c :
       {Case{-0.01f, 1, 0}, Case{1, -0.01f, 0}, Case{0, 0, 1}, Case{2.5f, 2.5f, 2.5f},
        Case{5, 0, 0}, Case{7.5f, 7.5f, 8}, Case{10, 1, 0}, Case{1, 10, 0}}) {
    EXPECT_FLOAT_EQ(copy(c.x, c.z), c.height) << c.x << ", " << c.z;
  }
}

// "yuno" has the cloud EF_CLOUD2, "gef_fild07" EF_CLOUD, "prontera" none.
struct CloudFrame {
  MapCloudScheduler clouds;
  EffectQueue queue;

  void update(bool known = true, bool effects_on = true) {
    clouds.update(known, 7, effects_on, queue);
  }
  [[nodiscard]] std::vector<EffectId> spawned() const {
    std::vector<EffectId> ids;
    for (const auto& r : queue.requests()) {
      EXPECT_EQ(r.key, MapCloudScheduler::kKey);
      EXPECT_EQ(std::get<::kelvanor::effects::attach::Entity>(r.attach).unit_id, 7u);
      ids.push_back(r.id);
    }
    return ids;
  }
};

TEST(MapCloudScheduler, SpawnsOnceAndFollowsTheInputs) {
  CloudFrame f;
  f.clouds.set_map("yuno");
  EXPECT_EQ(f.clouds.map_effect(), 230);
  EXPECT_EQ(f.clouds.active(), MapCloudScheduler::kNone);
  for (int frame = 0; frame < 3; ++frame) f.update();
  EXPECT_EQ(f.spawned(), std::vector<EffectId>{EffectId::Cloud2});
  EXPECT_EQ(f.clouds.active(), 230);

  // Effects switched off: despawned in the same call.
  f.update(true, false);
  EXPECT_TRUE(f.queue.requests().empty());
  EXPECT_EQ(f.queue.despawned(), std::vector<std::uint32_t>{0xFFEFFFFFu});
  EXPECT_EQ(f.clouds.active(), MapCloudScheduler::kNone);
}

TEST(MapCloudScheduler, MapChangesMoveOrDropTheCloudUnderOneKey) {
  CloudFrame f;
  f.clouds.set_map("yuno");
  f.update();
  // Another cloud: the old key goes and the new effect comes in one call.
  f.clouds.set_map("gef_fild07");
  EXPECT_EQ(f.clouds.active(), 230);  // untouched until the update
  f.update();
  EXPECT_EQ(f.queue.despawned(), std::vector<std::uint32_t>{MapCloudScheduler::kKey});
  EXPECT_EQ(f.spawned(), std::vector<EffectId>{EffectId::Cloud});
  // A map without clouds.
  f.clouds.set_map("prontera");
  f.update();
  EXPECT_EQ(f.queue.despawned().size(), 2u);
  EXPECT_TRUE(f.queue.requests().empty());
  EXPECT_EQ(f.clouds.active(), MapCloudScheduler::kNone);
}

TEST(MapCloudScheduler, NoCloudForAnUnknownPlayerAndClearForgetsTheMap) {
  CloudFrame f;
  f.clouds.set_map("yuno");
  f.update(false);
  EXPECT_TRUE(f.queue.requests().empty());
  f.clouds.clear(f.queue);  // nothing active: nothing despawned
  EXPECT_TRUE(f.queue.despawned().empty());

  f.clouds.set_map("yuno");
  f.update();
  f.clouds.clear(f.queue);
  EXPECT_TRUE(f.queue.requests().empty());
  EXPECT_EQ(f.queue.despawned(), std::vector<std::uint32_t>{MapCloudScheduler::kKey});
  EXPECT_EQ(f.clouds.map_effect(), MapCloudScheduler::kNone);
  f.update();
  EXPECT_TRUE(f.queue.requests().empty());
}

}  // namespace
}  // namespace kelvanor::game::map_cloud::map_cloud_test
