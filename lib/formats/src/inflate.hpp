// Inflation and deflation shared by the archive and the zlib helpers.
//
// Whole entries are inflated by libdeflate into a buffer of their expected
// size; when that buffer is too small, or libdeflate refuses the data, zlib's
// streaming inflate takes over, so the output never depends on the size
// recorded in a file and a failure carries zlib's own message.
#pragma once

#include <kelvanor/common/zeroed_allocator.hpp>
#include <kelvanor/formats/error.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::formats::detail {

// The largest single allocation that data from a file may cause.
inline constexpr std::size_t kMaxAllocation = std::size_t{256} << 20;
// Deflate cannot expand by more than this factor.
inline constexpr std::size_t kMaxDeflateRatio = 1032;

// zlib's streaming inflate of one RFC 1950 stream, bytes after its end
// ignored; the error is the codec's message, or a text of our own when the
// output would pass `limit`.
tl::expected<std::vector<std::uint8_t>, std::string> inflate_stream(
    std::span<const std::uint8_t> input, std::size_t limit);

// Bytes that are read or inflated once and soon dropped, such as an
// archive's table: from a megabyte on, the storage is a mapping of its own,
// handed back to the system when dropped. (The heap's own large blocks would
// raise the size from which it maps, and keep the smaller blocks of the
// rest of the start-up in memory after they are freed.)
using TransientBytes = std::vector<std::uint8_t, common::ZeroedAllocator<std::uint8_t>>;

// Inflates one RFC 1950 stream expected to give `expected_size` bytes (the
// output need not match it); failures are `DecompressionFailed`.
FormatResult<std::vector<std::uint8_t>> inflate_whole(std::span<const std::uint8_t> input,
                                                      std::uint64_t expected_size);
FormatResult<TransientBytes> inflate_whole_transient(std::span<const std::uint8_t> input,
                                                     std::uint64_t expected_size);

// zlib stream at level 6; nullopt on a codec failure.
std::optional<std::vector<std::uint8_t>> deflate_level6(std::span<const std::uint8_t> input);

}  // namespace kelvanor::formats::detail
