#include <merovance/log.hpp>

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace merovance {

bool install_logging() {
  try {
    auto log = spdlog::stdout_logger_mt("merovance_updater");
    log->set_pattern("%Y-%m-%dT%H:%M:%S.%fZ %5l %n: %v", spdlog::pattern_time_type::utc);
    spdlog::set_default_logger(log);
    spdlog::cfg::load_env_levels();
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

void log_info(std::string_view message) { spdlog::info("{}", message); }
void log_error(std::string_view message) { spdlog::error("{}", message); }
void flush_log() { spdlog::default_logger()->flush(); }

}  // namespace merovance
