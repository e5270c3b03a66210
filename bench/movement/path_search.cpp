// The path search runs on every click and every confirmed move, inside a
// 16.7 ms frame: a search that the expansion cap cuts short should stay well
// under a millisecond.
#include <kelvanor/movement/path.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using kelvanor::movement::path::path_search_client_side_algorithm;

constexpr std::uint32_t kSide = 400;

// An open 400 × 400 map with scattered pillars, and a wall 120 cells long
// across the straight line from the start to the far goal, so that the
// search floods around it until the cap stops it.
std::vector<std::uint16_t> make_map() {
  std::vector<std::uint16_t> cells(std::size_t{kSide} * kSide, 1);
  for (std::uint32_t y = 0; y < kSide; y += 7) {
    for (std::uint32_t x = 3; x < kSide; x += 11) cells[x + y * kSide] = 0;
  }
  for (std::uint32_t y = 140; y < 260; ++y) cells[215 + y * kSide] = 0;
  return cells;
}

void CutShortByTheCap(benchmark::State& state) {
  const auto cells = make_map();
  std::size_t nodes = 0;
  for (auto _ : state) {
    const auto walk = path_search_client_side_algorithm(
        kSide, kSide, kelvanor::movement::path::CellWords(cells), 200, 200, 380, 200);
    nodes += walk.size();
    benchmark::DoNotOptimize(walk.data());
  }
  if (nodes != 0) state.SkipWithError("the far goal was expected to be cut short");
}
BENCHMARK(CutShortByTheCap)->Unit(benchmark::kMicrosecond);

void ShortWalk(benchmark::State& state) {
  const auto cells = make_map();
  std::size_t length = 0;
  for (auto _ : state) {
    const auto walk = path_search_client_side_algorithm(
        kSide, kSide, kelvanor::movement::path::CellWords(cells), 100, 100, 115, 108);
    length = walk.size();
    benchmark::DoNotOptimize(walk.data());
  }
  state.counters["cells"] = static_cast<double>(length);
}
BENCHMARK(ShortWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
