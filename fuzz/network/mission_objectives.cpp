// Arbitrary hunt records and objective count: the first two input bytes are
// the count, the rest are read as whole 30-byte records. No crash, no
// sanitizer report, and never more objectives than records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto count = static_cast<std::int16_t>(data[0] | data[1] << 8);
  constexpr std::size_t kRecord = 30;
  std::vector<kelvanor::packets::PacketZcMissionHunt> hunts;
  for (std::size_t pos = 2; pos + kRecord <= size; pos += kRecord) {
    auto record = kelvanor::packets::PacketZcMissionHunt::from(
        std::span<const std::uint8_t>(data + pos, kRecord));
    if (!record) return 0;
    hunts.push_back(std::move(*record));
  }
  const auto objectives = kelvanor::network::handler::mission_objectives(hunts, count);
  if (objectives.size() > hunts.size()) std::abort();
  for (const auto& objective : objectives)
    if (objective.goal != 0) std::abort();
  return 0;
}

namespace mission_objectives_seeds {
// A count, then hunt records made by the message's own writer.
kelvanor::fuzz::Bytes hunts(std::int16_t count, std::size_t records) {
  kelvanor::fuzz::Bytes input;
  kelvanor::fuzz::append_le(input, static_cast<std::uint16_t>(count), 2);
  for (std::size_t i = 0; i < records; ++i) {
    kelvanor::packets::PacketZcMissionHunt record;
    record.mob_gid = 1002 + static_cast<std::uint32_t>(i);
    record.hunt_count = static_cast<std::int16_t>(i);
    record.fill_raw();
    input.insert(input.end(), record.raw().begin(), record.raw().end());
  }
  return input;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("three", hunts(3, 3));
  seeds.input("fewer-counted", hunts(1, 2));
  seeds.input("none", hunts(0, 0));
}
}  // namespace mission_objectives_seeds
KELVANOR_FUZZ_SEEDS(mission_objectives_seeds::fill)
