// The layered game-data archive: archive files of the game's GRF format (a
// primary and overlays), a folder of loose files, in-memory overrides and
// the name redirection table, searched as one name space; and the writer
// that creates and updates single archive files (version 0x200, no cipher).
//
// Threads: after opening, any number of threads may call the const members
// at once (entries are read with positioned reads; the redirection table is
// built once, the first time it is needed). `set_override` and the writing
// operations need exclusive access.
// Failure: every operation returns a `FormatError`; a damaged archive or
// entry never stops the program, and no size read from a file sizes a
// buffer before the data is known to be there.
#pragma once

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/res_name_table.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvanor::formats::grf {

namespace detail {
class ArchiveFile;
struct AliasState;
}  // namespace detail

// Entry flag bits.
inline constexpr std::uint8_t kFlagFile = 0x01;

// One archive member as the table records it.
struct GrfEntry {
  std::uint32_t compressed_size = 0;  // length of the zlib stream
  std::uint32_t aligned_size = 0;     // bytes stored: the stream and any padding
  std::uint32_t real_size = 0;        // length once inflated (not trusted)
  std::uint32_t offset = 0;           // from the end of the 46-byte header
  std::uint8_t flags = 0;             // 1 file, 2 mixed cipher, 4 header cipher

  friend bool operator==(const GrfEntry&, const GrfEntry&) = default;
};

// One row of a listing.
struct GrfFileInfo {
  std::string name;
  std::uint32_t compressed_size = 0;
  std::uint32_t aligned_size = 0;
  std::uint32_t real_size = 0;
  std::uint8_t flags = 0;

  friend bool operator==(const GrfFileInfo&, const GrfFileInfo&) = default;
};

// The entry table of one archive file: normalised name to entry. Rows keep
// their insertion order (the table's own order). Each name is kept once, in
// a record that holds its row and its bytes side by side; an open-addressing
// index of 8-byte slots (part of the hash and the record) finds it, so a
// lookup among 100,000 names touches about two cache lines and the table
// costs under 100 bytes an entry beside its names.
class GrfTable {
 public:
  // A name as the table keeps it, read in place; converting it to a
  // std::string copies it. Valid while the table is not changed.
  class Name {
   public:
    constexpr explicit Name(std::string_view text) : text_(text) {}
    // NOLINTNEXTLINE(google-explicit-constructor): reads as the text it is
    constexpr operator std::string_view() const { return text_; }
    // NOLINTNEXTLINE(google-explicit-constructor)
    operator std::string() const { return std::string(text_); }
    [[nodiscard]] constexpr std::string_view view() const { return text_; }

   private:
    std::string_view text_;
  };

  // One row as iteration yields it.
  struct Row {
    Name first;
    const GrfEntry& second;
  };
  using value_type = Row;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using reference = Row;
    using pointer = void;

    const_iterator() = default;
    [[nodiscard]] Row operator*() const { return table_->row(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++index_;
      return was;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    friend class GrfTable;
    const_iterator(const GrfTable* table, std::size_t index) : table_(table), index_(index) {}
    const GrfTable* table_ = nullptr;
    std::size_t index_ = 0;
  };

  // The hash every lookup computes once and probes each table with.
  [[nodiscard]] static std::uint64_t hash(std::string_view name);

  [[nodiscard]] const GrfEntry* find(std::string_view name) const { return find(name, hash(name)); }
  // `hash` is `hash(name)`.
  [[nodiscard]] const GrfEntry* find(std::string_view name, std::uint64_t hash) const;
  [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }
  [[nodiscard]] bool contains(std::string_view name, std::uint64_t hash) const {
    return find(name, hash) != nullptr;
  }
  // Room for `entries` rows whose names add up to about `name_bytes`, so
  // that filling the table moves nothing; nothing is reserved when the
  // index would outweigh the names four times over.
  void reserve(std::size_t entries, std::size_t name_bytes);
  // A later entry of the same name replaces the earlier one in its row.
  void insert_or_assign(std::string_view name, const GrfEntry& entry);
  bool erase(std::string_view name);

  [[nodiscard]] std::size_t size() const { return rows_.size(); }
  [[nodiscard]] bool empty() const { return rows_.empty(); }
  [[nodiscard]] const_iterator begin() const { return {this, 0}; }
  [[nodiscard]] const_iterator end() const { return {this, rows_.size()}; }

 private:
  // The index: kEmpty, kErased or the record (in 4-byte units of names_).
  struct Slot {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint32_t record = 0;
  };
  struct RowData {
    GrfEntry entry;
    std::uint32_t record = 0;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kErased = 0xFFFFFFFEu;

  [[nodiscard]] Row row(std::size_t index) const {
    return {Name(name_at(rows_[index].record)), rows_[index].entry};
  }
  [[nodiscard]] std::string_view name_at(std::uint32_t record) const;
  [[nodiscard]] std::uint32_t row_of(std::uint32_t record) const;
  // A new record of `name` for `row`, at the end of names_.
  std::uint32_t add_record(std::string_view name, std::uint32_t row);
  // The slot holding `name`, or the end of the probe (an empty slot).
  [[nodiscard]] std::size_t probe(std::string_view name, std::uint64_t hash) const;
  void place(std::uint64_t hash, std::uint32_t record);
  void rebuild(std::size_t capacity);

  std::vector<RowData> rows_;
  std::vector<Slot> slots_;
  // Records back to back, each 4-aligned: the row (u32), the name's
  // length (u32), the name's bytes. Removed names stay until a rebuild.
  std::vector<char> names_;
  std::size_t used_slots_ = 0;  // rows and erased slots
};

// The loose-file folder: keys are paths relative to the folder, normalised;
// the folder stands for the archive's "data/" folder.
class DataDirIndex {
 public:
  // The file for an archive path ("data/" in front is optional).
  [[nodiscard]] std::optional<std::filesystem::path> lookup(std::string_view name) const;
  // `path` is the file's path as the file system names it.
  void insert(std::string key, std::string path);
  [[nodiscard]] std::size_t size() const { return files_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Paths are kept as plain text: a `std::filesystem::path` keeps a list of
  // its parts besides, which made up most of an index of a million names.
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> files_;
};

// Adds every file below `folder` to the index, keyed relative to `root`,
// links followed, in the order and within the bounds that the loose-file
// walk states (src/data_dir_walk.hpp).
void index_dir(const std::filesystem::path& root, const std::filesystem::path& folder,
               DataDirIndex& index);

class GrfArchive {
 public:
  GrfArchive(GrfArchive&&) noexcept;
  GrfArchive& operator=(GrfArchive&&) noexcept;
  ~GrfArchive();

  // One archive file for reading: no overlays, no loose files.
  [[nodiscard]] static FormatResult<GrfArchive> open(const std::filesystem::path& path);
  // The primary (first path), the overlays that open (the others are logged
  // and skipped) and the loose-file folder.
  [[nodiscard]] static FormatResult<GrfArchive> open_layered(
      const std::vector<std::filesystem::path>& grf_paths,
      const std::optional<std::filesystem::path>& data_dir);

  // A new, empty archive file; fails when the path exists.
  [[nodiscard]] static FormatResult<GrfArchive> create(const std::filesystem::path& path);
  // An existing archive file for reading and writing. Archives with the
  // older table (versions below 0x200) are refused with `ReadOnly`.
  [[nodiscard]] static FormatResult<GrfArchive> open_rw(const std::filesystem::path& path);

  // The lookup through overrides, loose files, primary and overlays, with
  // one retry through the redirection table.
  [[nodiscard]] FormatResult<std::vector<std::uint8_t>> read_file(std::string_view name) const;
  // The same lookup without redirection.
  [[nodiscard]] FormatResult<std::vector<std::uint8_t>> read_file_direct(
      std::string_view name) const;
  // One entry of this archive file's own table.
  [[nodiscard]] FormatResult<std::vector<std::uint8_t>> read_archive_entry(
      std::string_view name) const;

  [[nodiscard]] bool file_exists(std::string_view name) const;
  [[nodiscard]] bool entry_exists(std::string_view name) const;

  // Listings of the archive tables (overrides and loose files never appear).
  [[nodiscard]] std::vector<std::string> file_names() const;
  // The primary table's names in its own order; valid while the table is
  // not changed.
  [[nodiscard]] std::vector<std::string_view> entry_names() const;
  [[nodiscard]] std::vector<GrfFileInfo> file_list() const;
  [[nodiscard]] std::vector<GrfFileInfo> layered_file_list() const;
  [[nodiscard]] std::vector<std::string> files_with_extension(std::string_view extension) const;
  [[nodiscard]] std::optional<std::string> find_first_with_extension(
      std::string_view extension) const;

  // Writing (exclusive access). Until `save` completes, the file on disk
  // keeps its previous table and header: new data goes after everything
  // the file holds, and `save` writes the new table there before switching
  // the header to it. `repack` writes a new file and renames it over.
  FormatResult<void> add_file(std::string_view name, std::span<const std::uint8_t> bytes);
  FormatResult<bool> remove_file(std::string_view name);
  FormatResult<void> save();
  FormatResult<void> repack();
  void set_override(std::string_view name, std::vector<std::uint8_t> bytes);

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] const GrfTable& entries() const { return entries_; }
  [[nodiscard]] const std::vector<GrfArchive>& overlays() const { return overlays_; }
  [[nodiscard]] std::uint64_t table_position() const { return table_position_; }
  [[nodiscard]] const std::optional<DataDirIndex>& data_dir_index() const { return data_dir_; }
  [[nodiscard]] bool writable() const { return writable_; }

 private:
  GrfArchive();
  static FormatResult<GrfArchive> open_file(const std::filesystem::path& path, bool write);
  const ResNameTable& alias_table() const;
  FormatResult<std::vector<std::uint8_t>> read_entry(const GrfEntry& entry) const;

  std::filesystem::path path_;
  std::vector<GrfArchive> overlays_;
  GrfTable entries_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<std::uint8_t>, NameHash, std::equal_to<>> overrides_;
  std::unique_ptr<detail::ArchiveFile> file_;
  std::uint64_t table_position_ = 0;
  // Where the writer puts new data: past everything the file holds.
  std::uint64_t append_position_ = 0;
  std::optional<DataDirIndex> data_dir_;
  std::unique_ptr<detail::AliasState> alias_;
  bool writable_ = false;
};

}  // namespace kelvanor::formats::grf

namespace kelvanor::formats {
using grf::DataDirIndex;
using grf::GrfArchive;
using grf::GrfEntry;
using grf::GrfFileInfo;
}  // namespace kelvanor::formats
