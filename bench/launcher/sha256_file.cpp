// Hashing a managed file from the page cache, as the run does for every
// file it verifies.
#include <merovance/update.hpp>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void BM_Sha256File(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto path =
      std::filesystem::temp_directory_path() / ("merovance-bench-" + std::to_string(::getpid()));
  {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  (void)merovance::sha256_descriptor(fd);  // into the page cache
  for (auto _ : state) {
    if (::lseek(fd, 0, SEEK_SET) != 0) state.SkipWithError("seek failed");
    auto digest = merovance::sha256_descriptor(fd);
    if (!digest) state.SkipWithError("hashing failed");
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  ::close(fd);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Sha256File)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
