// Cost of the id dispatch and the framing lookups the network thread makes for
// every received message, over every id at a late packet version.
#include <cstdint>

#include <benchmark/benchmark.h>

#include <kelvanor/packets/packets_parser.hpp>

namespace {

using kelvanor::packets::PacketVer;
namespace parser = kelvanor::packets::packets_parser;

constexpr PacketVer kPacketVer = 20120307;

void BM_FramingLookups(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (std::uint32_t id = 0; id < 0x0c00; ++id) {
      const auto id16 = static_cast<std::uint16_t>(id);
      if (parser::is_variable_length(id16, kPacketVer)) {
        ++total;
      } else if (auto length = parser::packet_len(id16, kPacketVer)) {
        total += *length;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 0x0c00);
}
BENCHMARK(BM_FramingLookups);

void BM_DecodedType(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::uint32_t id = 0; id < 0x0c00; ++id) {
      found += parser::decoded_type(static_cast<std::uint16_t>(id), kPacketVer) != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 0x0c00);
}
BENCHMARK(BM_DecodedType);

}  // namespace
