// Reading archive entries: read_file of compressed entries against
// libdeflate's raw inflate of the same stored bytes: 256 KiB entries within
// 1.10 times of it, and the small entries most game files are (51,200 of
// 2 KiB, where the work around the inflate shows) within 1.5 times (the
// counter `vs_libdeflate` gives the ratio; each run times the floor too,
// pass for pass, so every repetition has its own); name lookups in an
// archive of 100,000 names (goal: 10 million a second); opening archives of
// 1,000 to 100,000 entries, with the heap each entry keeps
// (`heap_bytes_per_entry`); and read_file through every layer.
#include <kelvanor/formats/grf.hpp>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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
std::string many_name(int i) { return "Data\\Sprite\\Monster\\Unit_" + std::to_string(i) + ".SPR"; }

// An archive of `count` one-byte entries named as `many_name` gives.
void write_many(const fs::path& path, int count) {
  auto m = GrfArchive::create(path);
  for (int i = 0; i < count; ++i)
    (void)m->add_file(many_name(i), Bytes{static_cast<std::uint8_t>(i)});
  (void)m->save();
}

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
    write_many(many, 100000);
    for (int i = 0; i < 100000; ++i) names.push_back(many_name(i));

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

  // The archive of `count` entries named as `many` is, made on first use.
  const fs::path& with_entries(int count) {
    if (count == 100000) return many;
    auto [it, made] = sized.try_emplace(count, dir / ("sized" + std::to_string(count) + ".grf"));
    if (made) write_many(it->second, count);
    return it->second;
  }
  std::map<int, fs::path> sized;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The stored bytes of some entries of an archive, already in memory, and
// libdeflate's inflate of them: the floor read_file is measured against.
class StoredStreams {
 public:
  StoredStreams(const fs::path& path, const std::vector<std::string>& names) {
    auto archive = GrfArchive::open(path);
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& name : names) {
      const auto& e = *archive->entries().find(name);
      streams_.emplace_back(file.begin() + 46 + e.offset,
                            file.begin() + 46 + e.offset + e.aligned_size);
      sizes_.push_back(e.real_size);
    }
  }
  StoredStreams(const StoredStreams&) = delete;
  StoredStreams& operator=(const StoredStreams&) = delete;
  ~StoredStreams() { libdeflate_free_decompressor(d_); }

  // Every stream inflated once into a new buffer of its recorded size, as
  // a reader that returns the bytes must at least do; the bytes made.
  std::int64_t inflate_all() {
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < streams_.size(); ++i) {
      Bytes out(sizes_[i]);
      std::size_t n = 0;
      libdeflate_zlib_decompress(d_, streams_[i].data(), streams_[i].size(), out.data(), out.size(),
                                 &n);
      bytes += static_cast<std::int64_t>(n);
      benchmark::DoNotOptimize(out.data());
    }
    return bytes;
  }

 private:
  std::vector<Bytes> streams_;
  std::vector<std::size_t> sizes_;
  libdeflate_decompressor* d_ = libdeflate_alloc_decompressor();
};

std::vector<std::string> big_names() {
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) names.push_back("data/big" + std::to_string(i) + ".txt");
  return names;
}

std::vector<std::string> small_names() {
  std::vector<std::string> names;
  for (int i = 0; i < kSmallEntries; ++i) names.push_back(small_name(i));
  return names;
}

void raw_libdeflate(benchmark::State& state, const fs::path& path,
                    const std::vector<std::string>& names) {
  StoredStreams streams(path, names);
  std::int64_t bytes = 0;
  for (auto _ : state) bytes += streams.inflate_all();
  state.SetBytesProcessed(bytes);
}

// read_file of the named entries, pass for pass beside the libdeflate
// floor of the same entries (not counted in the time): `vs_libdeflate` is
// the ratio of this run's own two passes.
void read_file_vs_libdeflate(benchmark::State& state, const fs::path& path,
                             const std::vector<std::string>& names) {
  auto archive = GrfArchive::open(path);
  StoredStreams streams(path, names);
  using Clock = std::chrono::steady_clock;
  Clock::duration archive_time{};
  Clock::duration floor_time{};
  std::int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto floor_begun = Clock::now();
    streams.inflate_all();
    floor_time += Clock::now() - floor_begun;
    state.ResumeTiming();
    const auto begun = Clock::now();
    for (const auto& name : names) {
      auto out = archive->read_file(name);
      bytes += static_cast<std::int64_t>(out->size());
      benchmark::DoNotOptimize(out);
    }
    archive_time += Clock::now() - begun;
  }
  if (floor_time.count() > 0) {
    state.counters["vs_libdeflate"] = std::chrono::duration<double>(archive_time).count() /
                                      std::chrono::duration<double>(floor_time).count();
  }
  state.SetBytesProcessed(bytes);
}

// The 256 KiB entries.
void BM_RawLibdeflateInflate(benchmark::State& state) {
  raw_libdeflate(state, fixture().big, big_names());
}
BENCHMARK(BM_RawLibdeflateInflate)->Unit(benchmark::kMillisecond);

// Goal: at most 1.10 times the floor.
void BM_ReadFileCompressed(benchmark::State& state) {
  read_file_vs_libdeflate(state, fixture().big, big_names());
}
BENCHMARK(BM_ReadFileCompressed)->Unit(benchmark::kMillisecond);

// The 51,200 small entries.
void BM_RawLibdeflateSmallEntries(benchmark::State& state) {
  raw_libdeflate(state, fixture().small, small_names());
}
BENCHMARK(BM_RawLibdeflateSmallEntries)->Unit(benchmark::kMillisecond);

// Goal: at most 1.5 times the floor.
void BM_ReadFileSmallEntries(benchmark::State& state) {
  read_file_vs_libdeflate(state, fixture().small, small_names());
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

// The heap the allocator has handed out and not taken back.
std::size_t heap_in_use() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_OpenArchive(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const fs::path& path = fixture().with_entries(count);
  double kept = 0.0;
  std::optional<kelvanor::formats::FormatResult<GrfArchive>> archive;
  for (auto _ : state) {
    const std::size_t before = heap_in_use();
    archive.emplace(GrfArchive::open(path));
    kept = static_cast<double>(heap_in_use() - before);
    benchmark::DoNotOptimize(archive);
    // Closing is not part of opening.
    state.PauseTiming();
    archive.reset();
    state.ResumeTiming();
  }
  state.counters["heap_bytes_per_entry"] = kept / count;
}
BENCHMARK(BM_OpenArchive)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
