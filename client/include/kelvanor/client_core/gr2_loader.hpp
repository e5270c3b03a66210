// The skinned-model loader: the main thread's handle of the thread that
// reads and decodes skinned models off the frame. One job is sent per model
// path however many units wait for it; results come back in arrival order
// and carry the generation of their job, so that a result requested before
// a map or session change is dropped.
//
// This form starts the thread and keeps the bookkeeping; the thread answers
// every job with no model until the model decoding joins it.
//
// Threads: `Gr2Loader` lives on the main thread; its worker owns the job
// receiver, the result sender and a share of the archive. Dropping the
// loader closes the job channel and joins the worker.
// Failure: a thread that cannot be started is an error of `spawn` ("failed
// to spawn thread"); a job sent after the worker ended is dropped silently.
#pragma once

#include <kelvanor/common/channel.hpp>
#include <kelvanor/formats/grf.hpp>

#include <tl/expected.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace kelvanor::client_core {

namespace gr2_loader {

// A decoded model, ready for upload. Filled in by the model decoding.
struct Gr2LoadedAsset {};

struct Job {
  std::string path;  // the archive path, also the key of everything else
  std::string name;
  std::uint64_t generation = 0;
};

struct Done {
  std::optional<Gr2LoadedAsset> asset;  // none when loading failed
  std::string path;
  std::uint64_t generation = 0;
};

// One finished model: its path, the asset (none when it failed) and the
// units that waited for it.
struct Ready {
  std::string path;
  std::optional<Gr2LoadedAsset> asset;
  std::vector<std::uint32_t> units;
};

}  // namespace gr2_loader

class Gr2Loader {
 public:
  [[nodiscard]] static tl::expected<Gr2Loader, std::string> spawn(
      std::shared_ptr<const formats::GrfArchive> archive);

  Gr2Loader(Gr2Loader&&) noexcept = default;
  Gr2Loader& operator=(Gr2Loader&&) noexcept = default;
  // Closes the job channel first, so that the worker ends before the join.
  ~Gr2Loader();

  // Asks for the model at `path` for `unit`: the first request of a path
  // sends a job, later ones only join its waiting list.
  void request(std::uint32_t unit, std::string name, std::string path);
  [[nodiscard]] bool is_waiting(std::uint32_t unit) const;
  // Every result that arrived, without waiting; results of an older
  // generation, or of a path no longer pending, are dropped.
  [[nodiscard]] std::vector<gr2_loader::Ready> take_ready();
  // Forgets every pending request; results still in flight are dropped.
  void invalidate();

  [[nodiscard]] std::uint64_t generation() const { return generation_; }

 private:
  Gr2Loader() = default;

  std::optional<common::Sender<gr2_loader::Job>> jobs_;
  std::optional<common::Receiver<gr2_loader::Done>> results_;
  std::map<std::string, std::vector<std::uint32_t>> pending_;
  std::uint64_t generation_ = 0;
  std::jthread worker_;
};

}  // namespace kelvanor::client_core
