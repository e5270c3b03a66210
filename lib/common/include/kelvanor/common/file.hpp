// Files written whole: the new bytes go to a temporary file beside the
// target, are flushed to the disk and renamed over the target, so that a
// reader finds the old file or the whole new one, never a part.
// Threads: any. Failure: the system's text for the error; the temporary
// file is removed.
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kelvanor::common::file {

tl::expected<void, std::string> write_atomically(const std::filesystem::path& path,
                                                 const std::filesystem::path& temporary,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::common::file
