// Arbitrary bytes decoded as one declared message type, chosen by the first
// two input bytes, at a packet version taken from the next four, then
// translated into game events. No crash, no sanitizer report: a translation
// reads decoded values only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <spdlog/sinks/null_sink.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/profiling/debug.hpp>

using namespace kelvanor::packets;

namespace {

// The declared message type at `index`, counted across the families and
// wrapping round.
const TypeDesc& type_at(std::size_t index) {
  static const std::size_t total = [] {
    std::size_t count = 0;
    for (const FamilyDesc* family : all_families()) count += family->messages.size();
    return count;
  }();
  index %= total;
  for (const FamilyDesc* family : all_families()) {
    if (index < family->messages.size()) return *family->messages[index];
    index -= family->messages.size();
  }
  return *all_families().front()->messages.front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    // Every line is formatted and dropped by the sink.
    kelvanor::common::LogFilter all;
    all.default_level = spdlog::level::trace;
    kelvanor::profiling::debug::init(kelvanor::profiling::debug::PacketTrace::All, false, false,
                                     false, false);
    return kelvanor::common::install_logging(all, std::make_shared<spdlog::sinks::null_sink_mt>());
  }();
  (void)quiet;
  if (size < 6) return 0;
  const std::size_t choice = static_cast<std::size_t>(data[0]) | std::size_t{data[1]} << 8;
  const TypeDesc& type = type_at(choice);
  const PacketVer packetver =
      static_cast<PacketVer>(data[2]) | static_cast<PacketVer>(data[3]) << 8 |
      static_cast<PacketVer>(data[4]) << 16 | static_cast<PacketVer>(data[5]) << 24;
  auto decoded = type.decode(std::span(data + 6, size - 6), packetver);
  if (!decoded) return 0;
  const auto events = kelvanor::network::handler::dispatch_packet(**decoded, packetver);
  (void)events;
  return 0;
}
