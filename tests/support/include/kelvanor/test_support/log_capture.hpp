// Captures the lines logged during a test, with their target and level.
// Test-only; needs kelvanor_common linked.
#pragma once

#include <kelvanor/common/log.hpp>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvanor::test_support {

struct LoggedLine {
  std::string target;
  spdlog::level::level_enum level;
  std::string text;
};

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LoggedLine> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.push_back({std::string(msg.logger_name.begin(), msg.logger_name.end()), msg.level,
                      std::string(msg.payload.begin(), msg.payload.end())});
  }
  void flush_() override {}

 private:
  std::vector<LoggedLine> lines_;
};

// Installs a capturing sink at debug level (or the level given) for its
// lifetime.
class LogCapture {
 public:
  explicit LogCapture(spdlog::level::level_enum level = spdlog::level::debug)
      : sink_(std::make_shared<CaptureSink>()) {
    common::LogFilter filter;
    filter.default_level = level;
    (void)common::install_logging(filter, sink_);
  }
  ~LogCapture() {
    (void)common::install_logging(common::LogFilter{},
                                  std::make_shared<spdlog::sinks::stdout_sink_mt>());
  }
  std::vector<LoggedLine> lines() { return sink_->lines(); }
  std::vector<std::string> texts(spdlog::level::level_enum level) {
    std::vector<std::string> out;
    for (const auto& line : sink_->lines()) {
      if (line.level == level) out.push_back(line.text);
    }
    return out;
  }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace kelvanor::test_support
