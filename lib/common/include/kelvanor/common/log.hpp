// Logging set-up shared by every client library.
//
// Owns: the process-wide log filter and the one output sink (standard
// output). Every module logs through `logger("kelvanor_formats::grf")`, a
// spdlog logger named by its module path and created on first use.
// Threads: all functions may be called from any thread.
// Failure: `install_logging` reports failure by its return value; a filter
// text that does not parse falls back to "info".
#pragma once

#include <spdlog/spdlog.h>

// Every log line with arguments is formatted by fmt's engine. fmt 9 does not
// declare it compiled elsewhere, so each file that logged compiled its own copy
// (a few seconds per file under the sanitizers); this declaration, which fmt 10
// makes itself, sends every call to the one copy compiled in log.cpp.
#if !defined(FMT_HEADER_ONLY) && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template void vformat_to<char>(buffer<char>&, string_view, format_args, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::common {

// A parsed filter: comma-separated entries, each a level ("debug") that sets
// the default, or "target=level" that sets the level of a module path and of
// every module below it ("kelvanor_formats" covers "kelvanor_formats::grf").
struct LogFilter {
  spdlog::level::level_enum default_level = spdlog::level::info;
  std::vector<std::pair<std::string, spdlog::level::level_enum>> targets;

  // The level for a module path: the longest matching target entry, else the
  // default.
  [[nodiscard]] spdlog::level::level_enum level_for(std::string_view target) const;
};

// Parses a filter text; nullopt when any entry is not a known level or is
// malformed, so the caller can fall back as a whole.
[[nodiscard]] std::optional<LogFilter> parse_log_filter(std::string_view text);

// The filter from the value of the logging environment variable
// (`SPDLOG_LEVEL`); "info" when the value is absent or does not parse.
[[nodiscard]] LogFilter log_filter_from_env_value(const char* value);

// The name of the environment variable the filter is read from.
inline constexpr const char* kLogFilterVariable = "SPDLOG_LEVEL";

// Installs logging: the filter from the environment and output to standard
// output. Returns false when the sink could not be set up.
[[nodiscard]] bool install_logging();

// Installs logging with an explicit filter and sink (tests capture output
// this way). Loggers created earlier take the new filter and sink.
[[nodiscard]] bool install_logging(const LogFilter& filter,
                                   std::shared_ptr<spdlog::sinks::sink> sink);

// The logger of a module path, created on first use with the installed
// filter's level for that path.
[[nodiscard]] std::shared_ptr<spdlog::logger> logger(std::string_view target);

}  // namespace kelvanor::common
