// Judging a data folder whose folders lie many levels deep, as the launcher
// does before every run and again at "Jogar": each level holds a file and
// the next folder, or a link to it.
#include <merovance/trust.hpp>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

void BM_DataFolderWalk(benchmark::State& state) {
  const auto depth = state.range(0);
  const auto base = std::filesystem::temp_directory_path() /
                    ("merovance-bench-walk-" + std::to_string(::getpid()));
  const auto game = base / "game";
  std::filesystem::create_directories(game / "data");
  for (const auto& folder : {base, game, game / "data"}) ::chmod(folder.c_str(), 0755);
  // Made by descriptors, one level below the other: the whole path soon
  // grows past what one system call takes.
  int at = ::open((game / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::int64_t level = 0; level < depth && at >= 0; ++level) {
    const int file = ::openat(at, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) ::close(file);
    ::mkdirat(at, "d", 0755);
    const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(at);
    at = next;
  }
  if (at >= 0) ::close(at);
  for (auto _ : state) {
    merovance::Trust trust;
    if (!trust.enter(game)) state.SkipWithError("the game folder is not trusted");
    auto checked = trust.data_folder("data");
    if (!checked) state.SkipWithError("the data folder is not trusted");
    benchmark::DoNotOptimize(checked);
  }
  state.SetItemsProcessed(state.iterations() * depth);
  // Removed from the deepest level up, each by its whole path: a removal
  // that walks down keeps a path of its own for every level it is in.
  for (auto level = depth; level >= 0; --level) {
    std::string folder = (game / "data").native();
    for (std::int64_t i = 0; i < level; ++i) folder += "/d";
    ::unlink((folder + "/f").c_str());
    ::rmdir((folder + "/d").c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_DataFolderWalk)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same for folders side by side, each reached by a link from the one
// before: walked to the deepest the walk goes, refused past it.
void BM_LinkedDataFolderWalk(benchmark::State& state) {
  const auto depth = state.range(0);
  const auto base = std::filesystem::temp_directory_path() /
                    ("merovance-bench-linked-" + std::to_string(::getpid()));
  const auto game = base / "game";
  const auto chain = base / "chain";
  std::filesystem::create_directories(game / "data");
  std::filesystem::create_directories(chain);
  for (const auto& folder : {base, game, game / "data", chain}) ::chmod(folder.c_str(), 0755);
  auto link = game / "data/next";
  for (std::int64_t level = 0; level < depth; ++level) {
    const auto folder = chain / ("d" + std::to_string(level));
    ::mkdir(folder.c_str(), 0755);
    const int file = ::open((folder / "f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) ::close(file);
    ::symlink(folder.c_str(), link.c_str());
    link = folder / "next";
  }
  const bool refused = static_cast<std::size_t>(depth) > merovance::Trust::kDeepestFolders;
  for (auto _ : state) {
    merovance::Trust trust;
    if (!trust.enter(game)) state.SkipWithError("the game folder is not trusted");
    auto checked = trust.data_folder("data");
    if (checked.has_value() == refused) state.SkipWithError("not the walk's expected answer");
    benchmark::DoNotOptimize(checked);
  }
  state.SetItemsProcessed(state.iterations() *
                          std::min<std::int64_t>(depth, merovance::Trust::kDeepestFolders));
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_LinkedDataFolderWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
