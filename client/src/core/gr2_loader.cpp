#include <kelvanor/client_core/gr2_loader.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

namespace kelvanor::client_core {

namespace {

using gr2_loader::Done;
using gr2_loader::Job;

// The worker: takes jobs until the job channel closes or nobody takes the
// results any more.
void run_worker(common::Receiver<Job> jobs, common::Sender<Done> results,
                std::shared_ptr<const formats::GrfArchive> archive) {
  std::mutex mutex;
  std::condition_variable wake;
  bool signalled = false;
  jobs.set_waker([&] {
    {
      std::lock_guard lock(mutex);
      signalled = true;
    }
    wake.notify_one();
  });
  for (;;) {
    if (auto job = jobs.try_recv()) {
      // Model decoding is not here yet: every job ends without a model.
      if (!results.send(Done{std::nullopt, std::move(job->path), job->generation})) break;
      continue;
    }
    if (jobs.closed()) break;
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return signalled; });
    signalled = false;
  }
  jobs.set_waker({});
  archive.reset();
}

}  // namespace

tl::expected<Gr2Loader, std::string> Gr2Loader::spawn(
    std::shared_ptr<const formats::GrfArchive> archive) {
  auto [job_tx, job_rx] = common::make_channel<Job>();
  auto [done_tx, done_rx] = common::make_channel<Done>();
  Gr2Loader loader;
  try {
    loader.worker_ = std::jthread([jobs = std::move(job_rx), results = std::move(done_tx),
                                   archive = std::move(archive)]() mutable {
      run_worker(std::move(jobs), std::move(results), std::move(archive));
    });
  } catch (const std::system_error&) {
    return tl::make_unexpected(std::string("failed to spawn thread"));
  }
  loader.jobs_.emplace(std::move(job_tx));
  loader.results_.emplace(std::move(done_rx));
  return loader;
}

Gr2Loader::~Gr2Loader() {
  jobs_.reset();
  if (worker_.joinable()) worker_.join();
}

void Gr2Loader::request(std::uint32_t unit, std::string name, std::string path) {
  if (auto found = pending_.find(path); found != pending_.end()) {
    auto& units = found->second;
    if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    return;
  }
  pending_.emplace(path, std::vector<std::uint32_t>{unit});
  if (jobs_) (void)jobs_->send(Job{std::move(path), std::move(name), generation_});
}

bool Gr2Loader::is_waiting(std::uint32_t unit) const {
  return std::any_of(pending_.begin(), pending_.end(), [unit](const auto& entry) {
    return std::find(entry.second.begin(), entry.second.end(), unit) != entry.second.end();
  });
}

std::vector<gr2_loader::Ready> Gr2Loader::take_ready() {
  std::vector<gr2_loader::Ready> ready;
  if (!results_) return ready;
  while (auto done = results_->try_recv()) {
    if (done->generation != generation_) continue;
    auto found = pending_.find(done->path);
    if (found == pending_.end()) continue;
    ready.push_back({std::move(done->path), std::move(done->asset), std::move(found->second)});
    pending_.erase(found);
  }
  return ready;
}

void Gr2Loader::invalidate() {
  pending_.clear();
  ++generation_;
}

}  // namespace kelvanor::client_core
