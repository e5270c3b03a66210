// The skinned-model loader's two per-frame calls, `take_ready` and
// `is_waiting`, with 1,000 model paths pending: the worker is held up by its
// first job (a loose file that is a named pipe nobody writes yet), so
// nothing arrives while they are measured. Goal: at most 10 µs a call.
#include <kelvanor/client_core/gr2_loader.hpp>
#include <kelvanor/common/log.hpp>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using kelvanor::client_core::Gr2Loader;
namespace fs = std::filesystem;

constexpr std::uint32_t kPending = 1000;

class HeldLoader {
 public:
  HeldLoader() {
    kelvanor::common::LogFilter quiet;
    quiet.default_level = spdlog::level::off;
    (void)kelvanor::common::install_logging(quiet, std::make_shared<spdlog::sinks::null_sink_mt>());
    std::string pattern = (fs::temp_directory_path() / "kelvanor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    fs::create_directories(dir_ / "data" / "model" / "3dmob");
    pipe_ = dir_ / "data" / "model" / "3dmob" / "held.gr2";
    if (::mkfifo(pipe_.c_str(), 0600) != 0) std::abort();
    const auto grf = dir_ / "empty.grf";
    {
      auto created = kelvanor::formats::GrfArchive::create(grf);
      if (!created || !created->save()) std::abort();
    }
    auto archive = kelvanor::formats::GrfArchive::open_layered({grf}, dir_ / "data");
    if (!archive) std::abort();
    auto loader = Gr2Loader::spawn(
        std::make_shared<const kelvanor::formats::GrfArchive>(std::move(*archive)));
    if (!loader) std::abort();
    loader_.emplace(std::move(*loader));
    loader_->request(0, "held.gr2", "data/model/3dmob/held.gr2");
    for (std::uint32_t unit = 1; unit < kPending; ++unit) {
      loader_->request(unit, "unit.gr2", "data/model/3dmob/unit" + std::to_string(unit) + ".gr2");
    }
  }
  ~HeldLoader() {
    // Lets the first job's read end, so that the worker finishes and joins.
    // Blocking: the worker opens the pipe sooner or later, as its first job.
    const int fd = ::open(pipe_.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
    loader_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  HeldLoader(const HeldLoader&) = delete;
  HeldLoader& operator=(const HeldLoader&) = delete;

  Gr2Loader& loader() { return *loader_; }

 private:
  fs::path dir_;
  fs::path pipe_;
  std::optional<Gr2Loader> loader_;
};

void BM_TakeReadyWhilePending(benchmark::State& bench) {
  HeldLoader held;
  for (auto _ : bench) {
    auto ready = held.loader().take_ready();
    benchmark::DoNotOptimize(ready);
  }
  if (!held.loader().is_waiting(kPending - 1)) bench.SkipWithError("a model arrived");
}
BENCHMARK(BM_TakeReadyWhilePending);

void BM_IsWaitingWhilePending(benchmark::State& bench) {
  HeldLoader held;
  // The worst case: a unit that waits for nothing is looked for everywhere.
  std::uint32_t unit = kPending;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(held.loader().is_waiting(unit));
    unit = unit == kPending ? kPending - 1 : kPending;
  }
}
BENCHMARK(BM_IsWaitingWhilePending);

}  // namespace
