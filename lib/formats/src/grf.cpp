#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/mixcrypt.hpp>
#include <kelvanor/formats/text.hpp>

#include "archive_file.hpp"
#include "data_dir_walk.hpp"
#include "grf_table.hpp"
#include "inflate.hpp"
#include "normalized_name.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>

namespace kelvanor::formats::grf {

namespace detail {

// The redirection table of an archive, built once on first need.
struct AliasState {
  std::once_flag once;
  ResNameTable table;
};

}  // namespace detail

namespace {

constexpr const char* kLogTarget = "kelvanor_formats::grf";
constexpr std::string_view kResNameTable = "data/resnametable.txt";

FormatError not_found_in_archive(std::string_view name) {
  return FormatError::from_io(
      IoError{IoErrorKind::NotFound, "file not found in archive: " + std::string(name)});
}

// Reads a whole loose file with its own handle.
FormatResult<std::vector<std::uint8_t>> read_loose_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return tl::make_unexpected(detail::last_io_error());
  detail::ArchiveFile file(fd);
  auto size = file.size();
  if (!size) return tl::make_unexpected(size.error());
  return file.read_at(0, *size);
}

// Where an entry's stored bytes are read: a per-thread buffer that only
// grows (without being cleared), so that reading small entries allocates
// nothing but their inflated bytes. An entry larger than the buffer keeps
// gets one of its own, freed with the next read on the thread.
class StoredBuffer {
 public:
  static std::span<std::uint8_t> for_entry(std::size_t size) {
    thread_local StoredBuffer buffer;
    return buffer.take(size);
  }

 private:
  static constexpr std::size_t kKept = std::size_t{1} << 20;

  std::span<std::uint8_t> take(std::size_t size) {
    if (size > capacity_ || (capacity_ > kKept && size <= kKept)) {
      capacity_ = std::max(size, std::min(std::max(capacity_ * 2, std::size_t{64} << 10), kKept));
      bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
    }
    return {bytes_.get(), size};
  }

  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t capacity_ = 0;
};

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

GrfFileInfo info_of(std::string_view name, const GrfEntry& e) {
  return GrfFileInfo{std::string(name), e.compressed_size, e.aligned_size, e.real_size, e.flags};
}

}  // namespace

std::optional<std::filesystem::path> DataDirIndex::lookup(std::string_view name) const {
  const detail::NormalizedName normalized(name);
  std::string_view key = normalized.view();
  if (key.size() >= 5 && key.substr(0, 5) == "data/") key.remove_prefix(5);
  const auto it = files_.find(key);
  if (it == files_.end()) return std::nullopt;
  return std::filesystem::path(it->second);
}

void DataDirIndex::insert(std::string key, std::string path) {
  files_.insert_or_assign(std::move(key), std::move(path));
}

void index_dir(const std::filesystem::path& root, const std::filesystem::path& folder,
               DataDirIndex& index) {
  detail::walk_folder(root, folder, index, common::folder::open_reader);
}

GrfArchive::GrfArchive() : alias_(std::make_unique<detail::AliasState>()) {}
GrfArchive::GrfArchive(GrfArchive&&) noexcept = default;
GrfArchive& GrfArchive::operator=(GrfArchive&&) noexcept = default;
GrfArchive::~GrfArchive() = default;

FormatResult<GrfArchive> GrfArchive::open_file(const std::filesystem::path& path, bool write) {
  auto file = detail::ArchiveFile::open(
      path, write ? detail::ArchiveFile::Mode::ReadWrite : detail::ArchiveFile::Mode::Read);
  if (!file) return tl::make_unexpected(file.error());
  auto parsed = detail::parse_grf(*file);
  if (!parsed) return tl::make_unexpected(parsed.error());
  if (write && parsed->version != detail::kVersionCompressedTable) {
    // Saving writes the newer table under the older header: the archive
    // would no longer open.
    return tl::make_unexpected(FormatError::read_only());
  }
  GrfArchive archive;
  archive.path_ = path;
  archive.entries_ = std::move(parsed->entries);
  archive.table_position_ = parsed->table_position;
  if (write) {
    auto size = file->size();
    if (!size) return tl::make_unexpected(size.error());
    archive.append_position_ = std::max(*size, archive.table_position_);
    archive.writable_ = true;
  }
  archive.file_ = std::make_unique<detail::ArchiveFile>(std::move(*file));
  return archive;
}

FormatResult<GrfArchive> GrfArchive::open(const std::filesystem::path& path) {
  return open_file(path, false);
}

FormatResult<GrfArchive> GrfArchive::open_rw(const std::filesystem::path& path) {
  return open_file(path, true);
}

FormatResult<GrfArchive> GrfArchive::open_layered(
    const std::vector<std::filesystem::path>& grf_paths,
    const std::optional<std::filesystem::path>& data_dir) {
  if (grf_paths.empty()) {
    return tl::make_unexpected(
        FormatError::from_io(IoError{IoErrorKind::InvalidInput, "grf_paths is empty"}));
  }
  auto primary = open(grf_paths.front());
  if (!primary) return primary;
  const auto log = common::logger(kLogTarget);
  for (std::size_t i = 1; i < grf_paths.size(); ++i) {
    auto overlay = open(grf_paths[i]);
    if (!overlay) {
      log->error("Failed to open overlay GRF {}: {}", grf_paths[i].string(),
                 overlay.error().to_string());
      continue;
    }
    primary->overlays_.push_back(std::move(*overlay));
  }
  if (data_dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(*data_dir, ec)) {
      DataDirIndex index;
      index_dir(*data_dir, *data_dir, index);
      primary->data_dir_ = std::move(index);
    } else {
      log->warn("data_dir {} is not a directory, ignoring", data_dir->string());
    }
  }
  return primary;
}

FormatResult<std::vector<std::uint8_t>> GrfArchive::read_entry(const GrfEntry& entry) const {
  const std::uint64_t offset = std::uint64_t{entry.offset} + detail::kHeaderSize;
  if (auto fits = file_->check_range(offset, entry.aligned_size); !fits) {
    return tl::make_unexpected(fits.error());
  }
  // The stored bytes live only until they are inflated: they go to the
  // thread's reusable buffer, which is written before it is read.
  const auto stored = StoredBuffer::for_entry(entry.aligned_size);
  if (auto read = file_->read_exact_at(offset, stored); !read) {
    return tl::make_unexpected(read.error());
  }
  mixcrypt::decrypt_file(entry.flags, entry.compressed_size, stored);
  return formats::detail::inflate_whole(stored, entry.real_size);
}

FormatResult<std::vector<std::uint8_t>> GrfArchive::read_archive_entry(
    std::string_view name) const {
  const detail::NormalizedName key(name);
  const GrfEntry* entry = entries_.find(key.view(), key.hash());
  if (entry == nullptr) return tl::make_unexpected(not_found_in_archive(name));
  return read_entry(*entry);
}

FormatResult<std::vector<std::uint8_t>> GrfArchive::read_file_direct(std::string_view name) const {
  const detail::NormalizedName normalized(name);
  const std::string_view key = normalized.view();
  if (!overrides_.empty()) {
    const auto it = overrides_.find(key);
    if (it != overrides_.end()) return it->second;
  }
  if (data_dir_) {
    if (const auto loose = data_dir_->lookup(key)) return read_loose_file(*loose);
  }
  const std::uint64_t hash = normalized.hash();
  if (const GrfEntry* entry = entries_.find(key, hash)) return read_entry(*entry);
  for (const auto& overlay : overlays_) {
    if (const GrfEntry* entry = overlay.entries_.find(key, hash)) return overlay.read_entry(*entry);
  }
  return tl::make_unexpected(not_found_in_archive(name));
}

const ResNameTable& GrfArchive::alias_table() const {
  std::call_once(alias_->once, [this] {
    ResNameTable table;
    if (data_dir_) {
      if (const auto loose = data_dir_->lookup(kResNameTable)) {
        if (auto bytes = read_loose_file(*loose)) table.extend_from(ResNameTable::parse(*bytes));
      }
    }
    if (auto bytes = read_archive_entry(kResNameTable)) {
      table.extend_from(ResNameTable::parse(*bytes));
    }
    for (const auto& overlay : overlays_) {
      if (auto bytes = overlay.read_archive_entry(kResNameTable)) {
        table.extend_from(ResNameTable::parse(*bytes));
      }
    }
    common::logger(kLogTarget)->info("Loaded resource name table ({} entries)", table.size());
    alias_->table = std::move(table);
  });
  return alias_->table;
}

FormatResult<std::vector<std::uint8_t>> GrfArchive::read_file(std::string_view name) const {
  auto first = read_file_direct(name);
  if (first) return first;
  const auto redirected = alias_table().resolve(name);
  if (!redirected) return first;
  common::logger(kLogTarget)->debug("Resource {} redirected to {}", name, *redirected);
  return read_file_direct(*redirected);
}

bool GrfArchive::entry_exists(std::string_view name) const {
  const detail::NormalizedName normalized(name);
  const std::string_view key = normalized.view();
  if (data_dir_ && data_dir_->lookup(key)) return true;
  if (!overrides_.empty() && overrides_.find(key) != overrides_.end()) return true;
  const std::uint64_t hash = normalized.hash();
  if (entries_.contains(key, hash)) return true;
  return std::any_of(overlays_.begin(), overlays_.end(), [&](const GrfArchive& overlay) {
    return overlay.entries_.contains(key, hash);
  });
}

bool GrfArchive::file_exists(std::string_view name) const {
  if (entry_exists(name)) return true;
  const auto redirected = alias_table().resolve(name);
  return redirected && entry_exists(*redirected);
}

std::vector<std::string> GrfArchive::file_names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.emplace_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string_view> GrfArchive::entry_names() const {
  std::vector<std::string_view> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.push_back(name.view());
  return names;
}

std::vector<GrfFileInfo> GrfArchive::file_list() const {
  std::vector<GrfFileInfo> list;
  list.reserve(entries_.size());
  for (const auto& [name, entry] : detail::sorted_rows(entries_)) {
    list.push_back(info_of(name, *entry));
  }
  return list;
}

std::vector<GrfFileInfo> GrfArchive::layered_file_list() const {
  std::vector<GrfFileInfo> list;
  std::unordered_map<std::string_view, bool> seen;
  auto append = [&](const GrfArchive& archive) {
    for (const auto& [name, entry] : detail::sorted_rows(archive.entries_)) {
      if (seen.emplace(name, true).second) list.push_back(info_of(name, *entry));
    }
  };
  append(*this);
  for (const auto& overlay : overlays_) append(overlay);
  return list;
}

std::vector<std::string> GrfArchive::files_with_extension(std::string_view extension) const {
  const std::string suffix = unicode_lower(extension);
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) {
    if (ends_with(name, suffix)) names.emplace_back(name);
  }
  return names;
}

std::optional<std::string> GrfArchive::find_first_with_extension(std::string_view extension) const {
  const std::string suffix = unicode_lower(extension);
  for (const auto& [name, entry] : entries_) {
    if (ends_with(name, suffix)) return std::string(name);
  }
  return std::nullopt;
}

void GrfArchive::set_override(std::string_view name, std::vector<std::uint8_t> bytes) {
  overrides_.insert_or_assign(normalize(name), std::move(bytes));
}

}  // namespace kelvanor::formats::grf
