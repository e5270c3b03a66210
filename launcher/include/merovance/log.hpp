// The launcher's logging set-up: standard output, levels from the
// environment variable SPDLOG_LEVEL (default "info"). The client has its own;
// the two programs share no code.
//
// Threads: `install_logging` once at start, before any thread; the rest from
// any thread.
#pragma once

#include <string_view>

namespace merovance {

// Returns false when the output could not be set up.
[[nodiscard]] bool install_logging();

void log_info(std::string_view message);
void log_error(std::string_view message);

// Writes out what is buffered; called before the program ends.
void flush_log();

}  // namespace merovance
