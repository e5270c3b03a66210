// Arbitrary bytes cut into skill records, read as a skill list. No crash, no
// sanitizer report, and never more skills than records. Warnings about
// unknown target types are formatted and dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    kelvanor::common::LogFilter all;
    all.default_level = spdlog::level::trace;
    return kelvanor::common::install_logging(all, std::make_shared<spdlog::sinks::null_sink_mt>());
  }();
  (void)quiet;
  constexpr std::size_t kRecordLen = 37;
  std::vector<kelvanor::packets::SKILLINFO> records;
  const std::span<const std::uint8_t> bytes(data, size);
  for (std::size_t at = 0; at + kRecordLen <= size; at += kRecordLen) {
    auto record = kelvanor::packets::SKILLINFO::from(bytes.subspan(at, kRecordLen));
    if (record) records.push_back(std::move(*record));
  }
  const auto skills = kelvanor::network::handler::parse_skill_info_list(records);
  if (skills.size() > records.size()) std::abort();
  return 0;
}
