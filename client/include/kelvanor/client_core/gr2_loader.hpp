// The skinned-model loader: the main thread's handle of the thread that
// reads and decodes skinned models off the frame. One job is sent per model
// path however many units wait for it; results come back in arrival order
// and carry the generation of their job, so that a result requested before
// a map or session change is dropped.
//
// The thread only reads the archive and decodes on the CPU (skeleton, clips,
// vertex and index lists, RGBA pictures); GPU objects are made from its
// results on the main thread.
//
// Threads: `Gr2Loader` lives on the main thread; its worker owns the job
// receiver, the result sender and a share of the archive (whose reads lock
// inside). `load_gr2_asset` and `parse_gr2_file` may run on any thread.
// Dropping the loader stops the worker, which drops the jobs still queued
// (the one in progress is finished), and joins it.
// Failure: a thread that cannot be started is an error of `spawn` ("failed
// to spawn thread"); a model that cannot be read or decoded is logged at
// warning level and comes back without an asset; a job sent after the
// worker ended is dropped silently and its path stays pending.
#pragma once

#include <kelvanor/common/channel.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/renderer/gr2_geometry.hpp>

#include <tl/expected.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvanor::client_core {

namespace gr2_loader {

// A decoded model, ready for upload: the renderer's parts and the game
// side's skeleton and clips.
struct Gr2LoadedAsset {
  game::gr2_model::SkeletonPose skeleton;
  // Slot 0 from the model file itself, 1 to 4 from the action files.
  std::array<std::optional<game::gr2_model::AnimationClip>, game::gr2_model::kSlotCount> clips;
  renderer::gr2_model::Gr2Geometry geometry;
  std::vector<renderer::gr2_model::Gr2TextureData> textures;
  std::optional<std::size_t> emblem;
};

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

// Reads and decodes the model at `path`; `name` (the class's model name)
// chooses the action files. None after a logged warning when the file
// cannot be read or parsed, has no skeleton or no drawable geometry.
// Action files that are missing or do not parse leave their clips absent,
// silently.
[[nodiscard]] std::optional<Gr2LoadedAsset> load_gr2_asset(const formats::GrfArchive& archive,
                                                           std::string_view name,
                                                           std::string_view path);

// The container, then the model content; none after a logged warning.
[[nodiscard]] std::optional<formats::gr2::model::Gr2File> parse_gr2_file(
    std::span<const std::uint8_t> bytes, std::string_view path);

}  // namespace gr2_loader

class Gr2Loader {
 public:
  [[nodiscard]] static tl::expected<Gr2Loader, std::string> spawn(
      std::shared_ptr<const formats::GrfArchive> archive);

  Gr2Loader(Gr2Loader&&) noexcept = default;
  Gr2Loader& operator=(Gr2Loader&&) noexcept = default;
  // Asks the worker to stop and closes the job channel before the join.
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
  // For each waiting unit, how many pending paths list it: the frame asks
  // for every unit, so the answer must not scan every path.
  common::ServerKeyedMap<std::uint32_t, std::uint32_t> waiting_;
  std::uint64_t generation_ = 0;
  std::jthread worker_;
};

}  // namespace kelvanor::client_core
