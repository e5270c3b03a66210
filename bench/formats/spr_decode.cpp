// Decoding a 200-frame sprite sheet (run-length coded indexed pictures plus a
// few true-colour ones) to RGBA, as the client does for every unit layer it
// loads.
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using kelvanor::formats::spr::SprFile;
using kelvanor::test_support::FixtureWriter;

constexpr std::uint16_t kIndexedFrames = 190;
constexpr std::uint16_t kRgbaFrames = 10;
constexpr std::uint16_t kWidth = 96;
constexpr std::uint16_t kHeight = 112;

// A body-like picture: transparent margins around a band of varied indices,
// run-length coded the way the format codes transparency.
std::vector<std::uint8_t> encoded_frame(unsigned seed) {
  std::vector<std::uint8_t> out;
  for (unsigned y = 0; y < kHeight; ++y) {
    const unsigned margin = 10 + (y + seed) % 20;
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(margin));
    for (unsigned x = margin; x < kWidth - margin; ++x) {
      out.push_back(static_cast<std::uint8_t>(1 + (x * 7 + y * 3 + seed) % 254));
    }
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(margin));
  }
  return out;
}

std::vector<std::uint8_t> sprite_sheet() {
  FixtureWriter w;
  // "SP", version 2.1 (minor first), then the two picture counts.
  w.bytes({0x53, 0x50, 1, 2}).u16(kIndexedFrames).u16(kRgbaFrames);
  for (unsigned i = 0; i < kIndexedFrames; ++i) {
    const auto encoded = encoded_frame(i);
    w.u16(kWidth).u16(kHeight).u16(static_cast<std::uint16_t>(encoded.size())).bytes(encoded);
  }
  for (unsigned i = 0; i < kRgbaFrames; ++i) {
    w.u16(kWidth).u16(kHeight);
    for (unsigned p = 0; p < unsigned{kWidth} * kHeight; ++p) {
      w.bytes({0xFF, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(i), 0x40});
    }
  }
  for (unsigned c = 0; c < 256; ++c) {
    w.bytes({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
             static_cast<std::uint8_t>(c * 3), 0});
  }
  return w.take();
}

void BM_SprParse(benchmark::State& state) {
  const auto bytes = sprite_sheet();
  for (auto _ : state) {
    auto file = SprFile::parse(bytes);
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SprParse);

void BM_SprParseToRgba(benchmark::State& state) {
  const auto bytes = sprite_sheet();
  for (auto _ : state) {
    auto file = SprFile::parse(bytes);
    if (!file) {
      state.SkipWithError("sprite sheet did not parse");
      break;
    }
    auto images = file->to_rgba_images();
    benchmark::DoNotOptimize(images);
  }
  state.SetItemsProcessed(state.iterations() * (kIndexedFrames + kRgbaFrames));
}
BENCHMARK(BM_SprParseToRgba);

}  // namespace
