// Settings files read and written whole: the new bytes go to a temporary
// file beside the target, are flushed to the disk and renamed over the
// target, so that a reader finds the old file or the whole new one, never a
// part.
// Threads: any. Failure: the system's text for the error; the temporary
// file is removed.
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::common::file {

tl::expected<void, std::string> write_atomically(const std::filesystem::path& path,
                                                 const std::filesystem::path& temporary,
                                                 std::span<const std::uint8_t> bytes);

// Writes `text` to "<path>.tmp" and renames it over `path`.
tl::expected<void, std::string> write_text_atomically(const std::filesystem::path& path,
                                                      std::string_view text);

// The whole file, or the system's text of why it could not be read.
tl::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Whether `bytes` are well-formed UTF-8.
[[nodiscard]] bool valid_utf8(std::string_view bytes);

}  // namespace kelvanor::common::file
