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
#include <kelvanor/fuzz/seeds.hpp>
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

namespace skill_info_list_seeds {
// Skill records made by the record's own writer.
kelvanor::fuzz::Bytes skills(std::size_t records) {
  kelvanor::fuzz::Bytes input;
  for (std::size_t i = 0; i < records; ++i) {
    kelvanor::packets::SKILLINFO record;
    record.skid = static_cast<std::int16_t>(1 + i * 5);
    record.level = static_cast<std::int16_t>(1 + i);
    record.spcost = 10;
    record.upgradable = 1;
    record.fill_raw();
    input.insert(input.end(), record.raw().begin(), record.raw().end());
  }
  return input;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("one", skills(1));
  seeds.input("four", skills(4));
}
}  // namespace skill_info_list_seeds
KELVANOR_FUZZ_SEEDS(skill_info_list_seeds::fill)
