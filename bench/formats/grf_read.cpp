// Reading archive entries: read_file of compressed entries against
// libdeflate's raw inflate of the same stored bytes, in one run: 256 KiB
// entries within 1.10 times of it, and the small entries most game files
// are (51,200 of 2 KiB, where the work around the inflate shows) within 1.5
// times (the counter `vs_libdeflate` gives the ratio of the run); name
// lookups in an archive of 100,000 names (goal: 10 million a second), and
// read_file through every layer.
#include <kelvanor/formats/grf.hpp>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>

#include <chrono>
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

constexpr int kSmallEntries = 51200;
constexpr std::size_t kSmallSize = 2 << 10;

std::string small_name(int i) { return "data/table/small" + std::to_string(i) + ".txt"; }

struct Fixture {
  fs::path dir;
  fs::path big;      // 32 entries of 256 KiB
  fs::path small;    // 51,200 entries of 2 KiB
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

    small = dir / "small.grf";
    auto s = GrfArchive::create(small);
    for (int i = 0; i < kSmallEntries; ++i) {
      (void)s->add_file(small_name(i), content(kSmallSize, static_cast<std::uint32_t>(i) + 7));
    }
    (void)s->save();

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

// The seconds per pass of each libdeflate floor, kept for the ratio of the
// archive's own pass over the same entries in the same run.
double big_floor_seconds = 0.0;
double small_floor_seconds = 0.0;

double seconds_per_iteration(const benchmark::State& state, std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count() /
         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The stored bytes of the 256 KiB entries, already in memory, inflated by libdeflate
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
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const auto& s : streams) {
      std::size_t n = 0;
      libdeflate_zlib_decompress(d, s.data(), s.size(), out.data(), out.size(), &n);
      bytes += static_cast<std::int64_t>(n);
      benchmark::DoNotOptimize(out.data());
    }
  }
  big_floor_seconds = seconds_per_iteration(state, std::chrono::steady_clock::now() - start);
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawLibdeflateInflate)->Unit(benchmark::kMillisecond);

// read_file of the 256 KiB entries; goal: at most 1.10 times the floor above.
void BM_ReadFileCompressed(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().big);
  std::int64_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < 32; ++i) {
      auto out = archive->read_file("data/big" + std::to_string(i) + ".txt");
      bytes += static_cast<std::int64_t>(out->size());
      benchmark::DoNotOptimize(out);
    }
  }
  const double seconds = seconds_per_iteration(state, std::chrono::steady_clock::now() - start);
  if (big_floor_seconds > 0.0) state.counters["vs_libdeflate"] = seconds / big_floor_seconds;
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFileCompressed)->Unit(benchmark::kMillisecond);

// The small entries' stored bytes, already in memory, each inflated by
// libdeflate into a new buffer of its size, as a reader that returns the
// bytes must at least do.
void BM_RawLibdeflateSmallEntries(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().small);
  std::ifstream in(fixture().small, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Bytes> streams;
  std::vector<std::size_t> sizes;
  for (int i = 0; i < kSmallEntries; ++i) {
    const auto& e = *archive->entries().find(small_name(i));
    streams.emplace_back(file.begin() + 46 + e.offset,
                         file.begin() + 46 + e.offset + e.aligned_size);
    sizes.push_back(e.real_size);
  }
  auto* d = libdeflate_alloc_decompressor();
  std::int64_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (std::size_t i = 0; i < streams.size(); ++i) {
      Bytes out(sizes[i]);
      std::size_t n = 0;
      libdeflate_zlib_decompress(d, streams[i].data(), streams[i].size(), out.data(), out.size(),
                                 &n);
      bytes += static_cast<std::int64_t>(n);
      benchmark::DoNotOptimize(out.data());
    }
  }
  small_floor_seconds = seconds_per_iteration(state, std::chrono::steady_clock::now() - start);
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawLibdeflateSmallEntries)->Unit(benchmark::kMillisecond);

// read_file of every small entry; goal: at most 1.5 times the floor above.
void BM_ReadFileSmallEntries(benchmark::State& state) {
  auto archive = GrfArchive::open(fixture().small);
  std::vector<std::string> names;
  for (int i = 0; i < kSmallEntries; ++i) names.push_back(small_name(i));
  std::int64_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const auto& name : names) {
      auto out = archive->read_file(name);
      bytes += static_cast<std::int64_t>(out->size());
      benchmark::DoNotOptimize(out);
    }
  }
  const double seconds = seconds_per_iteration(state, std::chrono::steady_clock::now() - start);
  if (small_floor_seconds > 0.0) state.counters["vs_libdeflate"] = seconds / small_floor_seconds;
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFileSmallEntries)->Unit(benchmark::kMillisecond);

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
