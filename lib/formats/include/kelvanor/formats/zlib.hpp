// The zlib helpers of the format library: deflate at level 6 into an
// RFC 1950 stream and its inflation, as the guild emblem upload and the
// emblem decoder use them.
//
// Pure: any thread. `zlib_compress` answers an empty list on a codec
// failure; `zlib_decompress` answers nullopt on any codec error, on a stream
// that ends early, and when the output would pass the caller's limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::formats {

[[nodiscard]] std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> bytes);

// Everything the stream produces up to its end; bytes after the end are
// ignored. `max_output` bounds the inflated size (none by default).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> zlib_decompress(
    std::span<const std::uint8_t> bytes, std::optional<std::size_t> max_output = std::nullopt);

}  // namespace kelvanor::formats
