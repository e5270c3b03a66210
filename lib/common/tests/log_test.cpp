#include <kelvanor/common/log.hpp>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <sstream>

namespace log_test {
namespace {

using kelvanor::common::log_filter_from_env_value;
using kelvanor::common::LogFilter;
using kelvanor::common::parse_log_filter;
namespace level = spdlog::level;

TEST(LogFilter, FallsBackToInfo) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "  ", "loud", "debug,nonsense",
                            "=debug", "kelvanor_formats=", "kelvanor_formats=verbose"}) {
    const auto filter = log_filter_from_env_value(value);
    EXPECT_EQ(filter.default_level, level::info) << (value ? value : "(absent)");
    EXPECT_TRUE(filter.targets.empty()) << (value ? value : "(absent)");
  }
}

TEST(LogFilter, ParsesLevelsAndTargets) {
  const auto filter = parse_log_filter("warn, kelvanor_formats=debug,kelvanor_formats::grf=ERROR");
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->default_level, level::warn);
  EXPECT_EQ(filter->level_for("kelvanor_formats::grf"), level::err);
  EXPECT_EQ(filter->level_for("kelvanor_formats::spr"), level::debug);
  EXPECT_EQ(filter->level_for("kelvanor_formats"), level::debug);
  // A shared prefix that is not a module boundary does not match.
  EXPECT_EQ(filter->level_for("kelvanor_formatsx"), level::warn);
  EXPECT_EQ(filter->level_for("kelvanor_client"), level::warn);
}

TEST(Logging, WritesTargetAndMessageAndHonoursLevels) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  auto filter = parse_log_filter("info,kelvanor_test::quiet=error");
  ASSERT_TRUE(filter);
  ASSERT_TRUE(kelvanor::common::install_logging(*filter, sink));

  auto log = kelvanor::common::logger("kelvanor_test::loud");
  EXPECT_EQ(log, kelvanor::common::logger("kelvanor_test::loud"));
  log->info("hello {}", 7);
  log->debug("hidden");
  kelvanor::common::logger("kelvanor_test::quiet")->warn("also hidden");
  kelvanor::common::logger("kelvanor_test::quiet")->error("shown");
  log->flush();

  const auto text = out.str();
  EXPECT_NE(text.find("info kelvanor_test::loud: hello 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("error kelvanor_test::quiet: shown\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
}

TEST(Logging, ControlCharactersOfAMessageAreWrittenOut) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  ASSERT_TRUE(kelvanor::common::install_logging(LogFilter{}, sink));
  auto log = kelvanor::common::logger("kelvanor_test::escaped");
  log->info("name '{}'", "Ana\n2026-01-01T00:00:00Z  info forged\x1b[2J");
  log->flush();
  const auto text = out.str();
  EXPECT_NE(text.find("info kelvanor_test::escaped: name "
                      "'Ana\\n2026-01-01T00:00:00Z  info forged\\x1b[2J'\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(Logging, DefaultInstallWritesToStandardOutput) {
  ::setenv(kelvanor::common::kLogFilterVariable, "not-a-level", 1);
  ASSERT_TRUE(kelvanor::common::install_logging());
  ::unsetenv(kelvanor::common::kLogFilterVariable);
  testing::internal::CaptureStdout();
  auto log = kelvanor::common::logger("kelvanor_test::stdout");
  log->debug("below the fallback level");
  log->info("to standard output");
  log->flush();
  const auto text = testing::internal::GetCapturedStdout();
  EXPECT_NE(text.find("info kelvanor_test::stdout: to standard output"), std::string::npos) << text;
  EXPECT_EQ(text.find("below the fallback level"), std::string::npos) << text;
}

}  // namespace
}  // namespace log_test
