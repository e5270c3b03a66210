#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>

#include <fmt/format.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

// The one copy of fmt's formatting engine that log.hpp sends every call to.
// The shared fmt library holds one too, but compiled by another compiler its
// name may be spelt differently, so the project compiles its own.
#if !defined(FMT_HEADER_ONLY) && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
template void vformat_to<char>(buffer<char>&, string_view, format_args, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif

namespace kelvanor::common {
namespace {

struct LogState {
  std::mutex mutex;
  LogFilter filter;
  std::shared_ptr<spdlog::sinks::sink> sink;
  std::unordered_map<std::string, std::shared_ptr<spdlog::logger>> loggers;
};

LogState& state() {
  static LogState instance;
  return instance;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<spdlog::level::level_enum> parse_level(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::pair<std::string_view, spdlog::level::level_enum> kNames[] = {
      {"trace", spdlog::level::trace},  {"debug", spdlog::level::debug},
      {"info", spdlog::level::info},    {"warn", spdlog::level::warn},
      {"warning", spdlog::level::warn}, {"error", spdlog::level::err},
      {"err", spdlog::level::err},      {"critical", spdlog::level::critical},
      {"off", spdlog::level::off},
  };
  for (const auto& [name, level] : kNames) {
    if (lower == name) return level;
  }
  return std::nullopt;
}

// A module path matches a target entry when it is the entry or lies below it.
bool covers(std::string_view entry, std::string_view target) {
  if (target.size() < entry.size() || target.substr(0, entry.size()) != entry) return false;
  return target.size() == entry.size() || target.substr(entry.size(), 2) == "::";
}

// Every line reaches its sink with the control characters of its message
// written out: names, chat and messages from a server are logged as they
// came, and must not move a terminal's cursor or forge lines of their own.
class EscapingSink final : public spdlog::sinks::sink {
 public:
  explicit EscapingSink(std::shared_ptr<spdlog::sinks::sink> inner) : inner_(std::move(inner)) {}

  void log(const spdlog::details::log_msg& msg) override {
    if (!inner_->should_log(msg.level)) return;
    const std::string_view payload(msg.payload.data(), msg.payload.size());
    if (!text::has_controls(payload)) {
      inner_->log(msg);
      return;
    }
    const std::string escaped = text::escape_controls(payload);
    spdlog::details::log_msg copy(msg);
    copy.payload = spdlog::string_view_t(escaped.data(), escaped.size());
    inner_->log(copy);
  }
  void flush() override { inner_->flush(); }
  void set_pattern(const std::string& pattern) override { inner_->set_pattern(pattern); }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    inner_->set_formatter(std::move(formatter));
  }

 private:
  std::shared_ptr<spdlog::sinks::sink> inner_;
};

std::shared_ptr<spdlog::sinks::sink> default_sink() {
  static auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
  return sink;
}

void configure(spdlog::logger& log, const LogState& s) {
  log.sinks().assign(1, s.sink);
  log.set_level(s.filter.level_for(log.name()));
  log.set_pattern("%Y-%m-%dT%H:%M:%S.%fZ %5l %n: %v", spdlog::pattern_time_type::utc);
}

}  // namespace

spdlog::level::level_enum LogFilter::level_for(std::string_view target) const {
  std::size_t best_len = 0;
  auto level = default_level;
  for (const auto& [entry, entry_level] : targets) {
    if (covers(entry, target) && entry.size() >= best_len) {
      best_len = entry.size();
      level = entry_level;
    }
  }
  return level;
}

std::optional<LogFilter> parse_log_filter(std::string_view text) {
  LogFilter filter;
  bool any = false;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto entry = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (entry.empty()) continue;
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) {
      const auto level = parse_level(entry);
      if (!level) return std::nullopt;
      filter.default_level = *level;
    } else {
      const auto target = trim(entry.substr(0, eq));
      const auto level = parse_level(trim(entry.substr(eq + 1)));
      if (target.empty() || !level) return std::nullopt;
      filter.targets.emplace_back(std::string(target), *level);
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return filter;
}

LogFilter log_filter_from_env_value(const char* value) {
  if (value == nullptr) return LogFilter{};
  return parse_log_filter(value).value_or(LogFilter{});
}

bool install_logging() {
  try {
    return install_logging(log_filter_from_env_value(std::getenv(kLogFilterVariable)),
                           default_sink());
  } catch (const std::exception&) {
    return false;
  }
}

bool install_logging(const LogFilter& filter, std::shared_ptr<spdlog::sinks::sink> sink) {
  if (!sink) return false;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.filter = filter;
  s.sink = std::make_shared<EscapingSink>(std::move(sink));
  for (auto& [name, log] : s.loggers) configure(*log, s);
  return true;
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto it = s.loggers.find(std::string(target)); it != s.loggers.end()) return it->second;
  if (!s.sink) s.sink = std::make_shared<EscapingSink>(default_sink());
  auto log = std::make_shared<spdlog::logger>(std::string(target));
  configure(*log, s);
  s.loggers.emplace(std::string(target), log);
  return log;
}

}  // namespace kelvanor::common
