// One frame of a companion engine that runs four 140 ms steps among 100
// units in view, with 40 monster rows: the engine runs twice a frame (the
// homunculus and the mercenary), so this is half of the frame's AI cost.
#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace kelvanor::ai;

constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kCompanion = 2;

struct StepWorld {
  StepWorld() {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> cell(80, 120);
    std::uniform_int_distribution<std::int32_t> basic(-2, 15);
    std::uniform_int_distribution<std::int32_t> motion(0, 2);
    actors.push_back({std::nullopt, kOwner, 100, 100, 4001, 0, 1, 0});
    actors.push_back({std::nullopt, kCompanion, 101, 100, 6001, 0, 0, 0});
    for (std::uint32_t i = 0; i < 40; ++i) {
      Tactic row;
      row.id = 1100 + i;
      row.basic = basic_tactic_from_number(basic(random));
      rows.push_back(row);
    }
    for (std::uint32_t id = 10; actors.size() < 100; ++id) {
      const bool player = id % 10 == 0;
      ActorView actor{std::nullopt,
                      id,
                      cell(random),
                      cell(random),
                      static_cast<std::uint16_t>(player ? 4001 : 1100 + id % 50),
                      static_cast<std::uint8_t>(player ? 0 : 1),
                      static_cast<std::uint8_t>(player ? 1 : 0),
                      static_cast<std::uint8_t>(motion(random))};
      if (id % 3 == 0) actor.target = id % 2 == 0 ? kOwner : id - 1;
      actors.push_back(actor);
    }
    table = TacticTable::from_rows(rows);
    context.actors = actors;
    context.tactics = &table;
    context.friend_class = [](std::uint32_t id) {
      return id == kOwner ? FriendClass::Own : FriendClass::Stranger;
    };
    context.skill_range = [](std::uint16_t) { return 9U; };
    context.owner_id = kOwner;
    context.companion_id = kCompanion;
    context.owner_pos = std::pair{100U, 100U};
    context.companion_pos = {101U, 100U};
    context.hp = context.max_hp = context.sp = context.max_sp = 100;
    context.attack_range = 1;
    context.companion_type = 7;
    context.stationary_aggro_dist = context.mobile_aggro_dist = 10;
    context.stationary_move_bounds = context.mobile_move_bounds = 15;
    context.tank_monster_limit = 4;
    context.auto_mob_count = 2;
    context.opportunistic_targeting = true;
  }

  std::vector<ActorView> actors;
  std::vector<Tactic> rows;
  TacticTable table;
  AiContext context;
};

void BM_CompanionTickOfFourSteps(benchmark::State& state) {
  const StepWorld world;
  auto engine = CompanionAi::new_(CompanionAi::kHomunculus);
  for (auto _ : state) {
    // Every iteration starts from a fresh idle engine: the target search,
    // the costliest rule, runs each time.
    engine = CompanionAi::new_(CompanionAi::kHomunculus);
    auto intents = engine.tick(0.56F, world.context);
    benchmark::DoNotOptimize(intents);
  }
}
BENCHMARK(BM_CompanionTickOfFourSteps);

}  // namespace
