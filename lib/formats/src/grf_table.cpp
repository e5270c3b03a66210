#include "grf_table.hpp"

#include "inflate.hpp"
#include "normalized_name.hpp"

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/mixcrypt.hpp>
#include <kelvanor/formats/text.hpp>

#include <algorithm>
#include <cstring>

namespace kelvanor::formats::grf::detail {
namespace {

using formats::detail::TransientBytes;

FormatResult<void> parse_compressed_table(const ArchiveFile& file, std::uint64_t position,
                                          std::uint32_t count, GrfTable& entries) {
  std::array<std::uint8_t, 8> sizes{};
  if (auto r = file.read_exact_at(position, sizes); !r) return r;
  ByteCursor size_cursor(sizes);
  const std::uint32_t compressed_size = *size_cursor.read_u32();
  const std::uint32_t uncompressed_size = *size_cursor.read_u32();
  auto compressed = file.read_at<TransientBytes>(position + 8, compressed_size);
  if (!compressed) return tl::make_unexpected(compressed.error());
  auto table = formats::detail::inflate_whole_transient(*compressed, uncompressed_size);
  if (!table) return tl::make_unexpected(table.error());

  const std::span<const std::uint8_t> bytes = *table;
  // A record takes at least 18 bytes: a count beyond what the table holds
  // reserves nothing more.
  constexpr std::size_t kMinRecord = 18;
  const std::size_t records = std::min<std::size_t>(count, bytes.size() / kMinRecord);
  entries.reserve(records, bytes.size() - records * kMinRecord);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at >= bytes.size()) return tl::make_unexpected(FormatError::unexpected_eof());
    const auto name_begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    const auto zero = std::find(name_begin, bytes.end(), std::uint8_t{0});
    if (zero == bytes.end()) return tl::make_unexpected(FormatError::unexpected_eof());
    const auto name_length = static_cast<std::size_t>(zero - name_begin);
    const std::size_t fields = at + name_length + 1;
    if (bytes.size() - fields < 17) return tl::make_unexpected(FormatError::unexpected_eof());
    ByteCursor cursor(bytes.subspan(fields, 17));
    GrfEntry entry;
    entry.compressed_size = *cursor.read_u32();
    entry.aligned_size = *cursor.read_u32();
    entry.real_size = *cursor.read_u32();
    entry.flags = *cursor.read_u8();
    entry.offset = *cursor.read_u32();
    entries.insert_or_assign(NormalizedName(bytes.subspan(at, name_length)).view(), entry);
    at = fields + 17;
  }
  return {};
}

bool is_header_ciphered_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? name : name.substr(dot + 1);
  return ext == "gnd" || ext == "gat" || ext == "act" || ext == "str";
}

FormatResult<void> parse_ciphered_table(const ArchiveFile& file, std::uint64_t position,
                                        std::uint32_t count, GrfTable& entries) {
  auto file_size = file.size();
  if (!file_size) return tl::make_unexpected(file_size.error());
  const std::uint64_t rest = position < *file_size ? *file_size - position : 0;
  auto table = file.read_at<TransientBytes>(position, rest);
  if (!table) return tl::make_unexpected(table.error());

  const std::span<const std::uint8_t> bytes = *table;
  // A record takes at least 21 bytes beside its name.
  constexpr std::size_t kMinRecord = 21;
  const std::size_t records = std::min<std::size_t>(count, bytes.size() / kMinRecord);
  entries.reserve(records, bytes.size() - records * kMinRecord);
  std::uint64_t at = 0;
  std::array<std::uint8_t, 256> name{};
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at > bytes.size() || bytes.size() - at < 6) {
      return tl::make_unexpected(FormatError::unexpected_eof());
    }
    ByteCursor cursor(bytes.subspan(static_cast<std::size_t>(at)));
    const std::uint32_t l = *cursor.read_u32();
    const std::size_t area = static_cast<std::uint8_t>(l - 6);
    if (bytes.size() - at < 6 + area) return tl::make_unexpected(FormatError::unexpected_eof());
    const std::size_t padded = (area + 7) / 8 * 8;
    std::fill(name.begin(), name.end(), std::uint8_t{0});
    std::memcpy(name.data(), bytes.data() + at + 6, area);
    mixcrypt::decrypt_filename(std::span<std::uint8_t>(name.data(), padded));
    const auto zero = std::find(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(padded),
                                std::uint8_t{0});
    const std::size_t name_length = zero == name.begin() + static_cast<std::ptrdiff_t>(padded)
                                        ? area
                                        : static_cast<std::size_t>(zero - name.begin());
    const NormalizedName normalized(std::span<const std::uint8_t>(name.data(), name_length));

    const std::uint64_t end = at + std::uint64_t{l} + 21;
    if (end > bytes.size()) return tl::make_unexpected(FormatError::unexpected_eof());
    ByteCursor fields(bytes.subspan(static_cast<std::size_t>(at + l + 4), 17));
    const std::uint32_t packed_compressed = *fields.read_u32();
    const std::uint32_t packed_aligned = *fields.read_u32();
    const std::uint32_t real_size = *fields.read_u32();
    const std::uint8_t type = *fields.read_u8();
    const std::uint32_t offset = *fields.read_u32();
    at = end;
    if ((type & kFlagFile) == 0) continue;
    GrfEntry entry;
    entry.compressed_size = packed_compressed - real_size - 715;
    entry.aligned_size = packed_aligned - 37579;
    entry.real_size = real_size;
    entry.offset = offset;
    entry.flags = is_header_ciphered_extension(normalized.view())
                      ? static_cast<std::uint8_t>(kFlagFile | mixcrypt::kFlagHeader)
                      : static_cast<std::uint8_t>(kFlagFile | mixcrypt::kFlagMixed);
    entries.insert_or_assign(normalized.view(), entry);
  }
  return {};
}

}  // namespace

std::string decode_entry_name(std::span<const std::uint8_t> text) {
  std::string decoded;
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
    decoded = decode_utf8_lossy(text.subspan(3));
  } else if (text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE) {
    decoded = decode_utf16le_lossy(text.subspan(2));
  } else if (text.size() >= 2 && text[0] == 0xFE && text[1] == 0xFF) {
    decoded = decode_utf16be_lossy(text.subspan(2));
  } else {
    decoded = decode_euc_kr_lossy(text);
  }
  return normalize(decoded);
}

std::vector<std::pair<std::string_view, const GrfEntry*>> sorted_rows(const GrfTable& table) {
  std::vector<std::pair<std::string_view, const GrfEntry*>> rows;
  rows.reserve(table.size());
  for (const auto& [name, entry] : table) rows.emplace_back(name, &entry);
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

FormatResult<ParsedGrf> parse_grf(const ArchiveFile& file) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (auto r = file.read_exact_at(0, header); !r) return tl::make_unexpected(r.error());
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  ByteCursor cursor(std::span<const std::uint8_t>(header).subspan(30));
  const std::uint32_t table_offset = *cursor.read_u32();
  const std::uint32_t seed = *cursor.read_u32();
  const std::uint32_t raw_count = *cursor.read_u32();
  const std::uint32_t version = *cursor.read_u32();
  if (version < 0x100 || version > kVersionCompressedTable) {
    return tl::make_unexpected(FormatError::unsupported_version(
        static_cast<std::uint8_t>(version >> 8), static_cast<std::uint8_t>(version)));
  }
  const std::uint32_t count = raw_count - seed - kCountBias;

  ParsedGrf parsed;
  parsed.table_position = std::uint64_t{table_offset} + kHeaderSize;
  parsed.version = version;
  auto r = version == kVersionCompressedTable
               ? parse_compressed_table(file, parsed.table_position, count, parsed.entries)
               : parse_ciphered_table(file, parsed.table_position, count, parsed.entries);
  if (!r) return tl::make_unexpected(r.error());
  return parsed;
}

}  // namespace kelvanor::formats::grf::detail
