// Reading archive entries: read_file of compressed entries against
// libdeflate's raw inflate of the same stored bytes (the archive should stay
// within 1.10 times of it), name lookups in an archive of 100,000 names
// (goal: 10 million a second), and read_file through every layer.
#include <kelvanor/formats/grf.hpp>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvanor::formats::GrfArchive;
using Bytes = std::vector<std::uint8_t>;

// Text-like content that compresses about as well as game tables do.
Bytes content(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {"sprite", "monster", "item", "poring", "sword",
                                       "armor",  "potion",  "map",  "skill",  "quest"};
  Bytes out;
  out.reserve(size);
  std::uint32_t x = seed;
  while (out.size() < size) {
    x = x * 1103515245u + 12345u;
    const std::string word = kWords[(x >> 16) % 10];
    out.insert(out.end(), word.begin(), word.end());
    out.push_back((x >> 8) % 3 == 0 ? '\n' : ' ');
    out.push_back(static_cast<std::uint8_t>('0' + (x >> 24) % 10));
  }
  out.resize(size);
  return out;
}

struct Fixture {
  fs::path dir;
  fs::path big;      // 32 entries of 256 KiB
  fs::path many;     // 100,000 small entries
  fs::path overlay;  // for the layered read
  std::vector<std::string> names;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "kelvanor-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    big = dir / "big.grf";
    auto a = GrfArchive::create(big);
    for (int i = 0; i < 32; ++i) {
      (void)a->add_file("data/big" + std::to_string(i) + ".txt", content(256 << 10, i + 1));
    }
    (void)a->save();

    many = dir / "many.grf";
    auto m = GrfArchive::create(many);
    for (int i = 0; i < 100000; ++i) {
      names.push_back("Data\\Sprite\\Monster\\Unit_" + std::to_string(i) + ".SPR");
      (void)m->add_file(names.back(), Bytes{static_cast<std::uint8_t>(i)});
    }
    (void)m->save();

    overlay = dir / "overlay.grf";
    auto o = GrfArchive::create(overlay);
    (void)o->add_file("data/overlay.txt", content(16 << 10, 99));
    (void)o->save();
    fs::create_directories(dir / "loose");
    std::ofstream(dir / "loose" / "loose.txt") << "loose file";
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ReadFileCompressed(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().big);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < 32; ++i) {
      auto out = archive->read_file("data/big" + std::to_string(i) + ".txt");
      bytes += static_cast<std::int64_t>(out->size());
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFileCompressed)->Unit(benchmark::kMillisecond);

// The same entries' stored bytes, already in memory, inflated by libdeflate
// into a buffer of their size: the floor read_file is measured against.
void BM_RawLibdeflateInflate(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().big);
  std::ifstream in(fixture().big, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Bytes> streams;
  for (int i = 0; i < 32; ++i) {
    const auto& e = *archive->entries().find("data/big" + std::to_string(i) + ".txt");
    streams.emplace_back(file.begin() + 46 + e.offset,
                         file.begin() + 46 + e.offset + e.aligned_size);
  }
  auto* d = libdeflate_alloc_decompressor();
  Bytes out(256 << 10);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& s : streams) {
      std::size_t n = 0;
      libdeflate_zlib_decompress(d, s.data(), s.size(), out.data(), out.size(), &n);
      bytes += static_cast<std::int64_t>(n);
      benchmark::DoNotOptimize(out.data());
    }
  }
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawLibdeflateInflate)->Unit(benchmark::kMillisecond);

void BM_LookupAmong100000Names(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().many);
  // The names asked for are few (and stay in cache, as a name just built
  // by a caller does); the entries they hit are spread over the table.
  std::vector<std::string> queries;
  for (std::size_t i = 0; i < 4096; ++i) {
    queries.push_back(fixture().names[(i * 7919) % fixture().names.size()]);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(archive->entry_exists(queries[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupAmong100000Names);

void BM_ReadFileThroughLayers(benchmark::State& state) {
  auto archive = GrfArchive::open_layered({fixture().many, fixture().big, fixture().overlay},
                                          fixture().dir / "loose");
  archive->set_override("data/override.txt", Bytes(100, 'x'));
  const char* const names[] = {"data/override.txt", "data/loose.txt", fixture().names[5].c_str(),
                               "data/big3.txt", "data/overlay.txt"};
  const auto which = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto out = archive->read_file(names[which]);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(names[which]);
}
BENCHMARK(BM_ReadFileThroughLayers)->DenseRange(0, 4);

}  // namespace
