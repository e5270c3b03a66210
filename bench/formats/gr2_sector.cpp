// Throughput of the skinned-model sector codec.
//
// Without an encoder at hand, the input is a stream of random bits behind
// parameters that keep every match inside the data: offsets are always 1
// (offset limit 1), and the first item is forced to be a literal. The
// output size is then cut to where the first item that would run past it
// starts, so the whole stream decodes.
#include <kelvanor/formats/gr2/oodle.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace oodle = kelvanor::formats::gr2::oodle;

struct Input {
  std::vector<std::uint8_t> compressed;
  std::size_t size = 0;
};

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Input make_input(std::size_t target_size) {
  std::vector<std::uint8_t> bytes;
  for (int block = 0; block < 3; ++block) {
    put_u32(bytes, 256 | (1U << 9));  // literal range 256, offset limit 1
    put_u32(bytes, 255 | (4U << 9));  // literal limit 255, high-offset limit 4
    for (int i = 0; i < 4; ++i) bytes.push_back(64);
  }
  // A value register of 0 picks the first length symbol: a literal.
  for (int i = 0; i < 4; ++i) bytes.push_back(0);
  std::mt19937 rng(12345);
  for (std::size_t i = 0; i < target_size / 2; ++i)
    bytes.push_back(static_cast<std::uint8_t>(rng()));
  bytes.insert(bytes.end(), 4, 0);

  Input in;
  in.compressed = bytes;
  std::vector<std::uint8_t> out(target_size);
  const auto end = static_cast<std::uint32_t>(target_size);
  auto r = oodle::decompress(bytes, out, end, end);
  in.size = target_size;
  if (!r) {
    // "oodle backref out of range: pos=P ..." names where the item that did
    // not fit starts: stopping there decodes cleanly.
    const std::string& text = r.error().text();
    const auto at = text.find("pos=");
    if (at == std::string::npos) return Input{};
    in.size = std::stoull(text.substr(at + 4));
  }
  return in;
}

void BM_SectorDecompress(benchmark::State& state) {
  const Input in = make_input(static_cast<std::size_t>(state.range(0)));
  if (in.size == 0) {
    state.SkipWithError("no decodable input");
    return;
  }
  std::vector<std::uint8_t> out(in.size);
  const auto end = static_cast<std::uint32_t>(in.size);
  for (auto _ : state) {
    auto r = oodle::decompress(in.compressed, out, end, end);
    if (!r) {
      state.SkipWithError(r.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size));
}
BENCHMARK(BM_SectorDecompress)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
