// Throughput of the skinned-model sector codec.
//
// BM_SectorDecompress: a stream of random bits behind parameters that keep
// every match inside the data: offsets are always 1 (offset limit 1), and
// the first item is forced to be a literal. The output size is then cut to
// where the first item that would run past it starts, so the whole stream
// decodes. It measures the coder on noise.
//
// BM_SectorDecompressModel: a sector laid out like a model's (vertex records,
// triangle indices, names), compressed by the test-side encoder, so literals
// and matches come in the proportions real data gives.
#include <kelvanor/formats/gr2/oodle.hpp>
#include <kelvanor/test_support/gr2_sector_encoder.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

// Vertex records (position, normal, texture coordinates as floats; four bone
// indices and weights as bytes), then 16-bit triangle indices, then names.
std::vector<std::uint8_t> model_sector(std::size_t size) {
  std::mt19937 rng(99);
  std::vector<std::uint8_t> out;
  auto put_f32 = [&](float f) {
    std::uint32_t v = 0;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, sizeof v);
    put_u32(out, v);
  };
  const std::size_t vertices = size / 48;
  float x = 0, y = 0, z = 0;
  for (std::size_t i = 0; i < vertices && out.size() < size * 6 / 10; ++i) {
    x += static_cast<float>(static_cast<int>(rng() % 9) - 4) / 64.0F;
    y += static_cast<float>(static_cast<int>(rng() % 9) - 4) / 64.0F;
    z += static_cast<float>(static_cast<int>(rng() % 9) - 4) / 64.0F;
    for (float f : {x, y, z}) put_f32(f);
    const int axis = static_cast<int>(rng() % 3);
    for (int a = 0; a < 3; ++a) put_f32(a == axis ? 1.0F : 0.0F);
    put_f32(static_cast<float>(rng() % 256) / 256.0F);
    put_f32(static_cast<float>(rng() % 256) / 256.0F);
    const auto bone = static_cast<std::uint8_t>(rng() % 24);
    for (std::uint8_t b :
         {bone, static_cast<std::uint8_t>(bone + 1), std::uint8_t{0}, std::uint8_t{0},
          std::uint8_t{192}, std::uint8_t{63}, std::uint8_t{0}, std::uint8_t{0}}) {
      out.push_back(b);
    }
  }
  std::uint32_t base = 0;
  while (out.size() < size * 9 / 10) {
    for (std::uint32_t corner : {0U, 1U, 2U, 2U, 1U, 3U}) {
      const auto index = static_cast<std::uint16_t>(base + corner);
      out.push_back(static_cast<std::uint8_t>(index));
      out.push_back(static_cast<std::uint8_t>(index >> 8));
    }
    base += 2;
  }
  static const char* const kNames[] = {"Bip01",         "Bip01 Pelvis",  "Bip01 Spine",
                                       "Bip01 L Thigh", "Bip01 R Thigh", "Bip01 Head",
                                       "mesh_body",     "mesh_weapon"};
  while (out.size() < size) {
    const std::string name = kNames[rng() % std::size(kNames)];
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  out.resize(size);
  return out;
}

void BM_SectorDecompressModel(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto data = model_sector(size);
  namespace enc = kelvanor::test_support::gr2;
  enc::SectorEncodeOptions options;
  // The high-offset model's limit: a large one learns many offsets, and the
  // models are scanned linearly, so it sets much of the cost.
  for (auto& block : options.blocks) {
    block.high_offset_limit = static_cast<std::uint32_t>(state.range(1));
  }
  options.block_end_0 = static_cast<std::uint32_t>(size / 3);
  options.block_end_1 = static_cast<std::uint32_t>(2 * size / 3);
  auto coded = enc::encode_sector(data, options).bytes;
  coded.insert(coded.end(), 4, 0);
  std::vector<std::uint8_t> out(size);
  for (auto _ : state) {
    auto r = oodle::decompress(coded, out, options.block_end_0, options.block_end_1);
    if (!r) {
      state.SkipWithError(r.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (out != data) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(coded.size());
}
// {sector size, high-offset model limit}
BENCHMARK(BM_SectorDecompressModel)
    ->Args({64 << 10, 65535})
    ->Args({1 << 20, 65535})
    ->Args({1 << 20, 1024})
    ->Args({1 << 20, 64});

}  // namespace
