// The static models that stand for traps on the ground, by the trap's kind
// byte, and the models read for them: each file once for every trap that
// names it.
//
// Owns: `trap_model_rows`, `trap_model_path`, `TrapModelCache`. Threads:
// the table any; the cache the main thread. Failure: a kind without a model
// gives none; a file that cannot be read, parsed or built is warned about
// once per name (the cache's own once-set) and tried again at most once a
// frame, its bytes parsed again only once they differ from those that
// failed.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {

// The rows of the trap model table, one "kind<TAB>model" a row; a row of a
// kind alone has no model. Generated from client/data/trap_models.txt.
[[nodiscard]] std::span<const std::string_view> trap_model_rows();

// The archive path of the trap model of `kind`: the row at (kind + 113)
// mod 256, under "data\model\"; none beyond row 10, for row 3 and for a row
// without a model.
[[nodiscard]] std::optional<std::string> trap_model_path(std::uint8_t kind);

// The trap models by file name. However many traps of a kind lie in sight,
// their file is read and parsed once; one that fails (unreadable,
// unparsable, or building nothing) is read again at most once a frame for
// all of them, so a mended loose file is drawn the next frame, and parsed
// again only when its bytes changed. A model that parsed stays for the run.
class TrapModelCache {
 public:
  // How often a name's file was read and parsed in all.
  struct Counts {
    std::uint64_t reads = 0;
    std::uint64_t parses = 0;

    friend bool operator==(const Counts&, const Counts&) = default;
  };

  TrapModelCache();

  // A new frame: each name that failed may be tried once more.
  void next_frame() { ++frame_; }
  // The model of traps of `kind`; none for a kind without one and while
  // its file fails. Valid until `built_nothing` for its kind.
  [[nodiscard]] const formats::rsm::RsmFile* model(std::uint8_t kind,
                                                   const formats::grf::GrfArchive& archive);
  // The model of `kind` parsed but gave no geometry: it counts as failed
  // until its file's bytes change.
  void built_nothing(std::uint8_t kind);
  // The counts of the name at `path` (zero for a name no kind has).
  [[nodiscard]] Counts counts(std::string_view path) const;

 private:
  // What identifies bytes that failed: a changed file is parsed again.
  struct Fingerprint {
    std::size_t size = 0;
    std::uint64_t hash = 0;

    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  };
  enum Warning : std::uint8_t { kReadFailed = 1, kParseFailed = 2, kDamaged = 4, kEmpty = 8 };
  struct Entry {
    std::string path;
    std::optional<formats::rsm::RsmFile> model;
    // The bytes of `model`, or of the last bytes that failed.
    std::optional<Fingerprint> content;
    std::uint64_t tried_frame = 0;
    // The warnings given so far, each once per name.
    std::uint8_t warned = 0;
    Counts counts;
  };
  static constexpr std::uint8_t kNoModel = 0xFF;

  [[nodiscard]] bool first_warning(Entry& entry, Warning warning);

  std::vector<Entry> entries_;
  std::array<std::uint8_t, 256> entry_of_kind_{};
  // Starts past every entry's `tried_frame`, so the first frame tries.
  std::uint64_t frame_ = 1;
};

}  // namespace kelvanor::client_core
