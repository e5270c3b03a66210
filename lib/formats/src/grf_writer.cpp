#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/text.hpp>

#include "archive_file.hpp"
#include "grf_table.hpp"
#include "inflate.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace kelvanor::formats::grf {
namespace {

// The writer's deflate: a zlib stream at level 6; a codec failure is `Io`.
FormatResult<std::vector<std::uint8_t>> zlib_compress(std::span<const std::uint8_t> bytes) {
  auto out = formats::detail::deflate_level6(bytes);
  if (!out) {
    return tl::make_unexpected(
        FormatError::from_io(IoError{IoErrorKind::Other, "zlib compression failed"}));
  }
  return std::move(*out);
}

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

FormatError too_large(const char* what) {
  return FormatError::from_io(IoError{IoErrorKind::InvalidInput,
                                      std::string(what) + " does not fit the archive's 32 bits"});
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string stored_name(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// The table (two sizes and the compressed records) for the given entries,
// in name order so that the same table gives the same bytes.
FormatResult<std::vector<std::uint8_t>> build_table(const GrfTable& entries) {
  std::vector<std::uint8_t> records;
  for (const auto& [key, row] : detail::sorted_rows(entries)) {
    // Names from a table read with replacement characters keep them as
    // character references: the entry stays listed even if the bytes of
    // its name were lost.
    const std::string name = encode_euc_kr(stored_name(key));
    records.insert(records.end(), name.begin(), name.end());
    records.push_back(0);
    const GrfEntry& e = *row;
    put_u32(records, e.compressed_size);
    put_u32(records, e.aligned_size);
    put_u32(records, e.real_size);
    records.push_back(e.flags);
    put_u32(records, e.offset);
  }
  if (records.size() > kU32Max) return tl::make_unexpected(too_large("the table"));
  auto compressed = zlib_compress(records);
  if (!compressed) return tl::make_unexpected(compressed.error());
  if (compressed->size() > kU32Max) return tl::make_unexpected(too_large("the table"));
  std::vector<std::uint8_t> table;
  table.reserve(8 + compressed->size());
  put_u32(table, static_cast<std::uint32_t>(compressed->size()));
  put_u32(table, static_cast<std::uint32_t>(records.size()));
  table.insert(table.end(), compressed->begin(), compressed->end());
  return table;
}

// Header bytes 30 to 41: table offset, seed, raw count.
FormatResult<std::vector<std::uint8_t>> header_fields(std::uint64_t table_position,
                                                      std::size_t entry_count) {
  const std::uint64_t table_offset = table_position - detail::kHeaderSize;
  if (table_offset > kU32Max) return tl::make_unexpected(too_large("the table offset"));
  if (entry_count > kU32Max - detail::kCountBias) {
    return tl::make_unexpected(too_large("the entry count"));
  }
  std::vector<std::uint8_t> fields;
  put_u32(fields, static_cast<std::uint32_t>(table_offset));
  put_u32(fields, 0);
  put_u32(fields, static_cast<std::uint32_t>(entry_count + detail::kCountBias));
  return fields;
}

struct PreparedTable {
  std::vector<std::uint8_t> table;
  std::vector<std::uint8_t> header_fields;
};

FormatResult<PreparedTable> prepare_table(std::uint64_t position, const GrfTable& entries) {
  auto table = build_table(entries);
  if (!table) return tl::make_unexpected(table.error());
  auto fields = header_fields(position, entries.size());
  if (!fields) return tl::make_unexpected(fields.error());
  return PreparedTable{std::move(*table), std::move(*fields)};
}

void sync_parent_folder(const std::filesystem::path& path) {
  auto folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FormatResult<GrfArchive> GrfArchive::create(const std::filesystem::path& path) {
  auto file = detail::ArchiveFile::open(path, detail::ArchiveFile::Mode::CreateNew);
  if (!file) return tl::make_unexpected(file.error());
  auto table = build_table({});
  if (!table) return tl::make_unexpected(table.error());
  std::vector<std::uint8_t> bytes(detail::kSignature.begin(), detail::kSignature.end());
  bytes.resize(30, 0);
  put_u32(bytes, 0);
  put_u32(bytes, 0);
  put_u32(bytes, detail::kCountBias);
  put_u32(bytes, detail::kVersionCompressedTable);
  bytes.insert(bytes.end(), table->begin(), table->end());
  auto written = file->write_all_at(0, bytes);
  if (written) written = file->sync();
  if (!written) {
    // The file did not exist before: a half-written one would only block
    // the next attempt.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return tl::make_unexpected(written.error());
  }

  GrfArchive archive;
  archive.path_ = path;
  archive.table_position_ = detail::kHeaderSize;
  archive.append_position_ = bytes.size();
  archive.writable_ = true;
  archive.file_ = std::make_unique<detail::ArchiveFile>(std::move(*file));
  return archive;
}

FormatResult<void> GrfArchive::add_file(std::string_view name,
                                        std::span<const std::uint8_t> bytes) {
  if (!writable_) return tl::make_unexpected(FormatError::read_only());
  std::string key = normalize(name);
  // A name EUC-KR cannot hold would be stored as character references and
  // could never be read back by the name it was added under.
  if (!encode_euc_kr_strict(stored_name(key))) {
    return tl::make_unexpected(FormatError::invalid_string());
  }
  if (bytes.size() > kU32Max) return tl::make_unexpected(too_large("the file size"));
  auto stream = zlib_compress(bytes);
  if (!stream) return tl::make_unexpected(stream.error());
  if (stream->size() > kU32Max) return tl::make_unexpected(too_large("the compressed size"));
  const std::uint64_t offset = append_position_ - detail::kHeaderSize;
  if (offset > kU32Max) return tl::make_unexpected(too_large("the data offset"));
  if (auto r = file_->write_all_at(append_position_, *stream); !r) return r;

  GrfEntry entry;
  entry.compressed_size = static_cast<std::uint32_t>(stream->size());
  entry.aligned_size = entry.compressed_size;
  entry.real_size = static_cast<std::uint32_t>(bytes.size());
  entry.offset = static_cast<std::uint32_t>(offset);
  entry.flags = kFlagFile;
  entries_.insert_or_assign(std::move(key), entry);
  append_position_ += stream->size();
  return {};
}

FormatResult<bool> GrfArchive::remove_file(std::string_view name) {
  if (!writable_) return tl::make_unexpected(FormatError::read_only());
  return entries_.erase(normalize(name));
}

FormatResult<void> GrfArchive::save() {
  if (!writable_) return tl::make_unexpected(FormatError::read_only());
  const std::uint64_t position = append_position_;
  auto prepared = prepare_table(position, entries_);
  if (!prepared) return tl::make_unexpected(prepared.error());
  // The new table goes after everything the file holds and is flushed
  // before the header points at it, so the file holds a valid archive at
  // every moment.
  if (auto r = file_->write_all_at(position, prepared->table); !r) return r;
  if (auto r = file_->sync(); !r) return r;
  const std::uint64_t end = position + prepared->table.size();
  // From here the new table may be live: it is never written over.
  append_position_ = end;
  if (auto r = file_->write_all_at(30, prepared->header_fields); !r) return r;
  table_position_ = position;
  if (auto r = file_->sync(); !r) return r;
  // Cuts off what earlier failed attempts may have left after the table.
  return file_->set_length(end);
}

FormatResult<void> GrfArchive::repack() {
  if (!writable_) return tl::make_unexpected(FormatError::read_only());

  std::string name_template = path_.string() + ".XXXXXX";
  const int fd = ::mkstemp(name_template.data());
  if (fd < 0) return tl::make_unexpected(detail::last_io_error());
  const std::filesystem::path temp_path = name_template;
  detail::ArchiveFile temp(fd);
  auto fail = [&](FormatError error) -> FormatResult<void> {
    std::error_code ec;
    std::filesystem::remove(temp_path, ec);
    return tl::make_unexpected(std::move(error));
  };
  // A size the new file could not take would fail every write after the
  // rename; it fails here, before anything is written.
  if (auto size = temp.size(); !size) return fail(size.error());
  struct stat st {};
  if (::fstat(file_->fd(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);

  // The old header's signature, key bytes and version are kept.
  std::array<std::uint8_t, detail::kHeaderSize> header{};
  if (auto r = file_->read_exact_at(0, header); !r) return fail(r.error());
  if (auto r = temp.write_all_at(0, header); !r) return fail(r.error());

  GrfTable packed;
  std::uint64_t position = detail::kHeaderSize;
  for (const auto& [name, row] : detail::sorted_rows(entries_)) {
    // Stored bytes move unchanged: still compressed, still enciphered.
    auto stored =
        file_->read_at(std::uint64_t{row->offset} + detail::kHeaderSize, row->aligned_size);
    if (!stored) return fail(stored.error());
    if (position - detail::kHeaderSize > kU32Max) return fail(too_large("the data offset"));
    if (auto r = temp.write_all_at(position, *stored); !r) return fail(r.error());
    GrfEntry entry = *row;
    entry.offset = static_cast<std::uint32_t>(position - detail::kHeaderSize);
    packed.insert_or_assign(name, entry);
    position += stored->size();
  }
  auto prepared = prepare_table(position, packed);
  if (!prepared) return fail(prepared.error());
  if (auto r = temp.write_all_at(position, prepared->table); !r) return fail(r.error());
  if (auto r = temp.write_all_at(30, prepared->header_fields); !r) return fail(r.error());
  if (auto r = temp.sync(); !r) return fail(r.error());
  if (::rename(temp_path.c_str(), path_.c_str()) != 0) return fail(detail::last_io_error());
  sync_parent_folder(path_);

  *file_ = std::move(temp);
  entries_ = std::move(packed);
  table_position_ = position;
  append_position_ = position + prepared->table.size();
  return {};
}

}  // namespace kelvanor::formats::grf
