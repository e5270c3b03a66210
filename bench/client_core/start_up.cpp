// Start-up as a player waits for it: from creating the `App` to the first
// presented frame of the login screen, without an archive and with an
// archive of about 100 MB made by our writers. With the archive, "cold"
// starts without the font atlas cache file (the first start of a new
// install), "warm" with the file the previous start wrote. Goals, in one
// run: warm with the archive at most 1.15 times the start without one (the
// counter `vs_no_archive`), cold at most 0.5 s, and the peak resident
// memory of a start up to its first frame (the counter `peak_rss_MiB`) at
// most 170 MiB with an archive. The peak is that of a fresh process (this
// program started again for one start), since a process's peak never
// comes down. Needs a display (run it under xvfb-run on a machine without
// one).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

using namespace kelvanor;
using client_core::App;
using client_core::EventLoop;

// The argument that makes this program one start-up measured for its peak
// memory: followed by the client's folder and the archive ("-" for none).
constexpr std::string_view kPeakChild = "--peak-rss-start";

const bench::ArchiveFolder& folder() {
  static const bench::ArchiveFolder f({}, 100ULL << 20);
  return f;
}

client::config::Config config_for(const std::optional<std::string>& archive) {
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  if (archive) config.grf_paths.push_back(*archive);
  return config;
}

client::config::Config config_for(bool with_archive) {
  return config_for(with_archive ? std::optional(folder().archive.string()) : std::nullopt);
}

// The App is returned so that its shutdown stays out of the measured time.
std::unique_ptr<App> start(client::config::Config config, const std::filesystem::path& dir,
                           EventLoop& loop) {
  return bench::start_client(std::move(config), dir, loop);
}

// The process's peak resident memory so far, in KiB ("VmHWM").
long peak_rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// One start in a new process of this program; its peak in MiB, or
// nothing when it failed.
std::optional<double> peak_rss_of_start(bool with_archive) {
  const std::string dir = folder().dir.path().string();
  const std::string archive = with_archive ? folder().archive.string() : "-";
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = "/proc/self/exe";
  std::string flag(kPeakChild);
  char* argv[] = {self.data(), flag.data(), const_cast<char*>(dir.c_str()),
                  const_cast<char*>(archive.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, buffer + n);
  ::close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // The client logs to standard output too: the peak is the last line.
  const auto last = text.rfind("peak_rss_kib ");
  if (last == std::string::npos) return std::nullopt;
  return std::stod(text.substr(last + 13)) / 1024.0;
}

// The start without an archive, seconds, for the ratio of the warm start
// with one in the same run.
double no_archive_seconds = 0.0;

void start_up(benchmark::State& state, bool with_archive, bool warm) {
  const auto cache = folder().dir.path() / renderer::font_atlas_cache::kFileName;
  if (warm) {
    EventLoop loop;
    (void)start(config_for(with_archive), folder().dir.path(), loop);
  }
  std::chrono::steady_clock::duration measured{};
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) std::filesystem::remove(cache);
    auto config = config_for(with_archive);
    EventLoop loop;
    state.ResumeTiming();

    const auto begun = std::chrono::steady_clock::now();
    auto app = start(std::move(config), folder().dir.path(), loop);
    measured += std::chrono::steady_clock::now() - begun;

    state.PauseTiming();
    if (loop.error()) state.SkipWithError(loop.error()->c_str());
    app.reset();
    state.ResumeTiming();
  }
  const double seconds =
      std::chrono::duration<double>(measured).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (!with_archive) no_archive_seconds = seconds;
  if (with_archive && warm && no_archive_seconds > 0.0) {
    state.counters["vs_no_archive"] = seconds / no_archive_seconds;
  }
  // The cache as this start leaves it: cold removes it first.
  if (!warm) std::filesystem::remove(cache);
  if (const auto peak = peak_rss_of_start(with_archive)) state.counters["peak_rss_MiB"] = *peak;
}

void BM_StartUpWithoutArchive(benchmark::State& state) { start_up(state, false, false); }
void BM_StartUpWithArchiveCold(benchmark::State& state) { start_up(state, true, false); }
void BM_StartUpWithArchiveWarm(benchmark::State& state) { start_up(state, true, true); }
BENCHMARK(BM_StartUpWithoutArchive)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpWithArchiveCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpWithArchiveWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// The measured start of a child: the client up to its first frame, then
// the peak on the last line of standard output.
int peak_child(const char* dir, const char* archive) {
  const std::string_view name(archive);
  auto config = config_for(name == "-" ? std::nullopt : std::optional<std::string>(name));
  EventLoop loop;
  auto app = start(std::move(config), dir, loop);
  if (loop.error()) return 1;
  std::fflush(stdout);
  std::printf("\npeak_rss_kib %ld\n", peak_rss_kib());
  std::fflush(stdout);
  // The peak is taken; the shutdown is not measured.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == kPeakChild) return peak_child(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
