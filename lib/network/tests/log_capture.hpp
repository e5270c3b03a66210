// Captures the log lines of one module path while a test runs, as
// "<level> <message>" ("info recv PacketZcAid (6 bytes, remaining=6)"), and
// sets the packet-trace mode, restoring stdout logging and `None` after.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/profiling/debug.hpp>

namespace kelvanor::network::testing {

class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit LineSink(std::string target) : target_(std::move(target)) {}

  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (std::string_view(msg.logger_name.data(), msg.logger_name.size()) != target_) return;
    const auto level = spdlog::level::to_string_view(msg.level);
    lines_.push_back(std::string(level.data(), level.size()) + " " +
                     std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::string target_;
  std::vector<std::string> lines_;
};

class LogCapture {
 public:
  explicit LogCapture(profiling::debug::PacketTrace mode,
                      std::string target = "kelvanor_network::connection")
      : sink_(std::make_shared<LineSink>(std::move(target))) {
    common::LogFilter filter;
    filter.default_level = spdlog::level::debug;
    (void)common::install_logging(filter, sink_);
    profiling::debug::init(mode, false, false, false, false);
  }
  ~LogCapture() {
    profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);
    (void)common::install_logging();
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<std::string> lines() { return sink_->lines(); }

 private:
  std::shared_ptr<LineSink> sink_;
};

}  // namespace kelvanor::network::testing
