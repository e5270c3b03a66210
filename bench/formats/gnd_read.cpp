// Reads a 400 × 400 ground mesh of the current layout (28-byte cubes, one
// 8 × 8 lightmap and one surface per cube), the size of a large map.
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kSide = 400;

std::vector<std::uint8_t> large_ground() {
  kelvanor::test_support::FixtureWriter w;
  const std::int32_t cubes = kSide * kSide;
  w.text("GRGN").u8(1).u8(7).i32(kSide).i32(kSide).f32(10).i32(3).i32(80);
  for (const char* name : {"ground\\a.bmp", "ground\\b.bmp", "ground\\c.bmp"}) {
    w.fixed_text(name, 80);
  }
  w.i32(cubes).i32(8).i32(8).i32(1);
  for (std::int32_t i = 0; i < cubes; ++i) w.fill(static_cast<std::uint8_t>(i), 256);
  w.i32(cubes);
  for (std::int32_t i = 0; i < cubes; ++i) {
    w.f32(0).f32(1).f32(0).f32(1).f32(0).f32(0).f32(1).f32(1);
    w.i16(static_cast<std::int16_t>(i % 3)).i16(static_cast<std::int16_t>(i % 32000));
    w.u8(255).u8(255).u8(255).u8(255);
  }
  for (std::int32_t i = 0; i < cubes; ++i) {
    const auto h = static_cast<float>(i % 97);
    w.f32(h).f32(h + 1).f32(h + 2).f32(h + 3).i32(i).i32(-1).i32(-1);
  }
  return w.take();
}

void BM_GndRead400x400(benchmark::State& state) {
  const auto bytes = large_ground();
  for (auto _ : state) {
    auto gnd = kelvanor::formats::gnd::GndFile::parse(bytes);
    if (!gnd) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(gnd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_GndRead400x400)->Unit(benchmark::kMillisecond);

}  // namespace
