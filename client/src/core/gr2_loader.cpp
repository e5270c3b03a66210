#include <kelvanor/client_core/gr2_loader.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/gr2/container.hpp>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <utility>

namespace kelvanor::client_core {

namespace {

using gr2_loader::Done;
using gr2_loader::Gr2LoadedAsset;
using gr2_loader::Job;
namespace model = game::gr2_model;

// The models a file holds are drawn from its first.
constexpr std::size_t kModelIndex = 0;
constexpr std::size_t kOwnClip = 0;

const std::shared_ptr<spdlog::logger>& gr2_loader_log() {
  static const auto logger = common::logger("kelvanor_client::gr2_loader");
  return logger;
}

// An action file's first animation, or none: silently when the model has
// no such file, with the warning that names it when the file is damaged.
std::optional<model::AnimationClip> action_clip(const formats::GrfArchive& archive,
                                                std::uint32_t bone_type, std::uint8_t slot) {
  const auto path = model::animation_file_path(bone_type, slot);
  if (!path) return std::nullopt;
  const auto bytes = archive.read_file(*path);
  if (!bytes) return std::nullopt;
  const auto file = gr2_loader::parse_gr2_file(*bytes, *path);
  if (!file) return std::nullopt;
  return model::AnimationClip::from_gr2(*file, kOwnClip);
}

// One job's answer. An exception out of a decoder (allocation failure) is
// the job's failure, not the thread's end.
std::optional<Gr2LoadedAsset> load_job(const formats::GrfArchive* archive, const Job& job) {
  if (archive == nullptr) {
    gr2_loader_log()->warn("cannot read gr2 model {}: no game archive", job.path);
    return std::nullopt;
  }
  try {
    return gr2_loader::load_gr2_asset(*archive, job.name, job.path);
  } catch (const std::exception& error) {
    gr2_loader_log()->warn("cannot read gr2 model {}: {}", job.path, error.what());
    return std::nullopt;
  }
}

// The worker: takes jobs until the job channel closes, nobody takes the
// results any more or a stop is asked for; a stop drops the jobs still
// queued (only the load in progress is finished).
void run_worker(const std::stop_token& stop, common::Receiver<Job> jobs,
                common::Sender<Done> results, std::shared_ptr<const formats::GrfArchive> archive) {
  std::mutex mutex;
  std::condition_variable_any wake;
  bool signalled = false;
  jobs.set_waker([&] {
    {
      std::lock_guard lock(mutex);
      signalled = true;
    }
    wake.notify_one();
  });
  while (!stop.stop_requested()) {
    if (auto job = jobs.try_recv()) {
      auto asset = load_job(archive.get(), *job);
      if (!results.send(Done{std::move(asset), std::move(job->path), job->generation})) break;
      continue;
    }
    if (jobs.closed()) break;
    std::unique_lock lock(mutex);
    wake.wait(lock, stop, [&] { return signalled; });
    signalled = false;
  }
  jobs.set_waker({});
  archive.reset();
}

}  // namespace

namespace gr2_loader {

std::optional<formats::gr2::model::Gr2File> parse_gr2_file(std::span<const std::uint8_t> bytes,
                                                           std::string_view path) {
  auto container = formats::gr2::Gr2Container::parse(bytes);
  if (!container) {
    gr2_loader_log()->warn("gr2 container parse failed for {}: {}", path,
                           container.error().debug());
    return std::nullopt;
  }
  auto file = formats::gr2::model::Gr2File::parse(*container);
  if (!file) {
    gr2_loader_log()->warn("gr2 extract failed for {}: {}", path, file.error().debug());
    return std::nullopt;
  }
  return std::move(*file);
}

std::optional<Gr2LoadedAsset> load_gr2_asset(const formats::GrfArchive& archive,
                                             std::string_view name, std::string_view path) {
  const auto bytes = archive.read_file(path);
  if (!bytes) {
    gr2_loader_log()->warn("cannot read gr2 model {}: {}", path, bytes.error().to_string());
    return std::nullopt;
  }
  const auto file = parse_gr2_file(*bytes, path);
  if (!file) return std::nullopt;
  auto skeleton = model::SkeletonPose::from_model(*file, kModelIndex);
  if (!skeleton) {
    gr2_loader_log()->warn("gr2 model {} has no skeleton", path);
    return std::nullopt;
  }
  Gr2LoadedAsset asset;
  asset.skeleton = std::move(*skeleton);
  asset.clips[0] = model::AnimationClip::from_gr2(*file, kOwnClip);
  if (const auto bone_type = model::bone_type_from_name(name)) {
    for (std::uint8_t slot = 1; slot < model::kSlotCount; ++slot) {
      asset.clips[slot] = action_clip(archive, *bone_type, slot);
    }
  }
  auto geometry = renderer::gr2_model::build_gr2_geometry(*file, kModelIndex);
  if (!geometry) {
    gr2_loader_log()->warn("gr2 model {} produced no renderable geometry", path);
    return std::nullopt;
  }
  asset.geometry = std::move(*geometry);
  asset.textures = renderer::gr2_model::decode_textures(*file);
  asset.emblem = renderer::gr2_model::emblem_texture_index(*file);
  return asset;
}

}  // namespace gr2_loader

tl::expected<Gr2Loader, std::string> Gr2Loader::spawn(
    std::shared_ptr<const formats::GrfArchive> archive) {
  auto [job_tx, job_rx] = common::make_channel<Job>();
  auto [done_tx, done_rx] = common::make_channel<Done>();
  Gr2Loader loader;
  try {
    loader.worker_ = std::jthread([jobs = std::move(job_rx), results = std::move(done_tx),
                                   archive = std::move(archive)](std::stop_token stop) mutable {
      run_worker(stop, std::move(jobs), std::move(results), std::move(archive));
    });
  } catch (const std::system_error&) {
    return tl::make_unexpected(std::string("failed to spawn thread"));
  }
  loader.jobs_.emplace(std::move(job_tx));
  loader.results_.emplace(std::move(done_rx));
  return loader;
}

Gr2Loader::~Gr2Loader() {
  // The models still queued are not wanted any more: the program is ending.
  worker_.request_stop();
  jobs_.reset();
  if (worker_.joinable()) worker_.join();
}

void Gr2Loader::request(std::uint32_t unit, std::string name, std::string path) {
  if (auto found = pending_.find(path); found != pending_.end()) {
    auto& units = found->second;
    // A unit waiting on no path is in no list: the list is walked only for
    // one that waits already.
    if (!waiting_.contains(unit) || std::find(units.begin(), units.end(), unit) == units.end()) {
      units.push_back(unit);
      ++waiting_[unit];
    }
    return;
  }
  pending_.emplace(path, std::vector<std::uint32_t>{unit});
  ++waiting_[unit];
  if (jobs_) (void)jobs_->send(Job{std::move(path), std::move(name), generation_});
}

bool Gr2Loader::is_waiting(std::uint32_t unit) const { return waiting_.contains(unit); }

std::vector<gr2_loader::Ready> Gr2Loader::take_ready() {
  std::vector<gr2_loader::Ready> ready;
  if (!results_) return ready;
  while (auto done = results_->try_recv()) {
    if (done->generation != generation_) continue;
    auto found = pending_.find(done->path);
    if (found == pending_.end()) continue;
    for (const auto unit : found->second) {
      if (const auto count = waiting_.find(unit); count != waiting_.end() && --count->second == 0) {
        waiting_.erase(count);
      }
    }
    ready.push_back({std::move(done->path), std::move(done->asset), std::move(found->second)});
    pending_.erase(found);
  }
  return ready;
}

void Gr2Loader::invalidate() {
  pending_.clear();
  waiting_.clear();
  ++generation_;
}

}  // namespace kelvanor::client_core
