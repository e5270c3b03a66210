// The framing's cost over the decoding it drives: 1 MiB of mixed fixed- and
// variable-length messages, cut from 4096-byte reads into messages and
// decoded (`Framing`), against decoding the same messages with their bounds
// known (`packets_parser::parse` alone). Goal: framing adds at most 10%.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <kelvanor/network/framing.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

namespace {

using kelvanor::packets::PacketVer;
using kelvanor::test_support::FixtureWriter;

constexpr PacketVer kPacketVer = 20120307;
constexpr std::size_t kStreamSize = 1 << 20;
constexpr std::size_t kReadSize = 4096;

struct Stream {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> lengths;  // of each message, in order
};

const Stream& stream() {
  static const Stream s = [] {
    Stream out;
    auto add = [&](std::vector<std::uint8_t> message) {
      out.lengths.push_back(message.size());
      out.bytes.insert(out.bytes.end(), message.begin(), message.end());
    };
    for (std::uint32_t i = 0; out.bytes.size() < kStreamSize; ++i) {
      add(FixtureWriter().u16(0x95).u32(i).fixed_text("Someone", 24).take());
      add(FixtureWriter().u16(0x73).u32(i).bytes({0x25, 0x8B, 0x44}).u8(5).u8(5).take());
      add(FixtureWriter().u16(0x0283).u32(i).take());
      const std::string text = "a chat line of moderate length, " + std::to_string(i);
      FixtureWriter whisper;
      whisper.u16(0x97).i16(static_cast<std::int16_t>(33 + text.size())).fixed_text("Friend", 24);
      whisper.u32(0).text(text).u8(0);
      add(whisper.take());
      FixtureWriter broadcast;
      broadcast.u16(0x9A).i16(static_cast<std::int16_t>(5 + text.size())).text(text).u8(0);
      add(broadcast.take());
    }
    return out;
  }();
  return s;
}

// state.range(0): 0 frees each message at once; 1 keeps the messages that
// end within each 4096-byte read in a list until the read is done, the way
// the framing hands them over (the allocator then works harder).
void BM_ParseKnownBounds(benchmark::State& state) {
  const Stream& s = stream();
  const bool listed = state.range(0) == 1;
  kelvanor::network::Messages messages;
  for (auto _ : state) {
    std::size_t offset = 0;
    std::size_t read_end = kReadSize;
    for (const std::size_t len : s.lengths) {
      auto decoded = kelvanor::packets::packets_parser::parse(
          std::span(s.bytes).subspan(offset, len), kPacketVer);
      offset += len;
      if (!listed) {
        benchmark::DoNotOptimize(decoded);
        continue;
      }
      if (offset > read_end) {
        messages.clear();
        read_end += kReadSize;
      }
      messages.push_back(std::move(*decoded));
    }
    messages.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_ParseKnownBounds)->ArgName("listed")->Arg(0)->Arg(1);

void BM_FramingFromReads(benchmark::State& state) {
  const Stream& s = stream();
  for (auto _ : state) {
    kelvanor::network::Framing framing;
    std::size_t count = 0;
    for (std::size_t at = 0; at < s.bytes.size(); at += kReadSize) {
      const std::size_t n = std::min(kReadSize, s.bytes.size() - at);
      count += framing.receive(std::span(s.bytes).subspan(at, n), kPacketVer).size();
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_FramingFromReads);

}  // namespace
