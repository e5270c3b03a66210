// Sorting and packing a busy frame's effect records before one dispatch.
// Goal: at most 0.2 ms for 2,000 records.
#include <kelvanor/renderer/effect_dispatch.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::renderer::BlendBucket;
using kelvanor::renderer::DrawRecord;

void BM_SortAndPackEffectRecords(benchmark::State& state) {
  std::vector<DrawRecord> records(2000);
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto& record = records[i];
    record.vertices.resize(4);
    record.indices = {0, 1, 2, 0, 2, 3};
    // Depths and buckets mixed so that every bucket needs real sorting.
    record.view_z = -static_cast<float>((i * 7919) % 1000);
    record.order = static_cast<std::uint32_t>(i);
    record.bucket = static_cast<BlendBucket>(i % 5);
  }
  kelvanor::renderer::PackedRecords packed;
  for (auto _ : state) {
    auto sorted = kelvanor::renderer::partition_and_sort(records);
    kelvanor::renderer::pack_records(records, packed);
    benchmark::DoNotOptimize(sorted);
    benchmark::DoNotOptimize(packed);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_SortAndPackEffectRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
