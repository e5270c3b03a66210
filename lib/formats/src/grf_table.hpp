// The header and entry table of one archive file.
#pragma once

#include "archive_file.hpp"

#include <kelvanor/formats/grf.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::formats::grf::detail {

inline constexpr std::size_t kHeaderSize = 46;
inline constexpr std::array<std::uint8_t, 16> kSignature = {'M', 'a', 's', 't', 'e', 'r', ' ', 'o',
                                                            'f', ' ', 'M', 'a', 'g', 'i', 'c', 0};
inline constexpr std::uint32_t kVersionCompressedTable = 0x200;
// The raw count of a table holds the number of entries plus this.
inline constexpr std::uint32_t kCountBias = 7;

struct ParsedGrf {
  GrfTable entries;
  std::uint64_t table_position = 0;  // table offset + 46
  std::uint32_t version = 0;
};

// Reads the header and the table; no partial table is ever returned.
FormatResult<ParsedGrf> parse_grf(const ArchiveFile& file);

// The table's names in ascending byte order, each with its entry; valid
// while the table is not changed.
std::vector<std::pair<std::string_view, const GrfEntry*>> sorted_rows(const GrfTable& table);

// An entry name decoded by its byte-order mark, else as EUC-KR, with
// replacement characters, then normalised.
std::string decode_entry_name(std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::formats::grf::detail
