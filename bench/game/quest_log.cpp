// The quest list replaces the whole log: a clear, then one list entry per
// record. The largest list a message holds has 13,105 records; the time per
// record (items per second) must not grow with the list, so that a list of
// any length fills the log in linear time. The mission lists that follow
// look each quest up again.
#include <kelvanor/game/quest.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using kelvanor::game::QuestLog;
using kelvanor::game::QuestMissionData;
using kelvanor::game::QuestObjective;

void QuestListReplacesTheLog(benchmark::State& state) {
  const auto records = static_cast<std::uint32_t>(state.range(0));
  QuestLog log;
  for (auto _ : state) {
    log.clear();
    for (std::uint32_t i = 0; i < records; ++i) log.set_list_entry(1000 + i, i % 3 != 0);
    benchmark::DoNotOptimize(&log.quests());
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(QuestListReplacesTheLog)->Arg(100)->Arg(1000)->Arg(13105);

void QuestMissionsOfHeldQuests(benchmark::State& state) {
  const auto records = static_cast<std::uint32_t>(state.range(0));
  QuestLog log;
  for (std::uint32_t i = 0; i < records; ++i) log.set_list_entry(1000 + i, true);
  std::vector<QuestMissionData> missions(records);
  for (std::uint32_t i = 0; i < records; ++i) {
    missions[i].quest_id = 1000 + i;
    missions[i].objectives = {QuestObjective{"Poring", 1002, 0, 10}};
  }
  for (auto _ : state) {
    for (const auto& mission : missions) log.set_mission(mission);
    benchmark::DoNotOptimize(&log.quests());
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(QuestMissionsOfHeldQuests)->Arg(100)->Arg(630)->Arg(4096);

}  // namespace
