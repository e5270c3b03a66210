// Arbitrary bytes through the preamble check and the framing at a few packet
// versions, once in one read and once cut into reads whose sizes come from
// the input. No crash; and where the stream holds no id without a length
// (whose skip takes what happens to be buffered), both give the same
// messages and leave the same bytes buffered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/network/framing.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/profiling/debug.hpp>

namespace {

using kelvanor::network::Framing;
using kelvanor::network::Messages;
using kelvanor::packets::PacketVer;
namespace parser = kelvanor::packets::packets_parser;

constexpr PacketVer kVersions[] = {20040705, 20080910, 20120307, 20180620};
constexpr std::uint32_t kKnownId = 0x04030201;

std::uint16_t u16_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Whether framing `stream` in one piece meets no id without a length, walked
// by the length rules as written down independently here.
bool cut_independent(std::span<const std::uint8_t> stream, PacketVer pv, bool bare_aid,
                     bool known) {
  std::size_t offset = 0;
  if (bare_aid && stream.size() >= 4) {
    const std::uint32_t value =
        stream[0] | stream[1] << 8 | stream[2] << 16 | static_cast<std::uint32_t>(stream[3]) << 24;
    if (known ? value == kKnownId : u16_at(stream, 0) != 0x0283) offset = 4;
  }
  while (stream.size() - offset >= 2) {
    const std::size_t rem = stream.size() - offset;
    const std::uint16_t id = u16_at(stream, offset);
    std::size_t len = 0;
    if (parser::is_variable_length(id, pv)) {
      if (rem < 4) break;
      len = u16_at(stream, offset + 2);
      if (len < 4) len = 4;
    } else if (const auto fixed = parser::packet_len(id, pv); fixed && *fixed >= 2) {
      len = *fixed;
    } else {
      return false;
    }
    if (len > rem) break;
    offset += len;
  }
  return true;
}

bool same(const Messages& a, const Messages& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i]->name() != b[i]->name() || a[i]->raw() != b[i]->raw()) return false;
  }
  return true;
}

void append(Messages& to, Messages more) {
  for (auto& message : more) to.push_back(std::move(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    kelvanor::common::LogFilter off;
    off.default_level = spdlog::level::off;
    return kelvanor::common::install_logging(off, std::make_shared<spdlog::sinks::null_sink_mt>());
  }();
  (void)quiet;
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  std::uint32_t seed = data[1] | 1U;
  const PacketVer pv = kVersions[flags & 3];
  const bool bare_aid = (flags & 4) != 0;
  const bool known = (flags & 8) != 0;
  // The `All` mode also runs the trace's walk that hides secret bytes.
  kelvanor::profiling::debug::init((flags & 16) != 0
                                       ? kelvanor::profiling::debug::PacketTrace::All
                                       : kelvanor::profiling::debug::PacketTrace::None,
                                   false, false, false, false);
  const std::span<const std::uint8_t> stream(data + 2, size - 2);
  const std::optional<std::uint32_t> known_id =
      known ? std::optional<std::uint32_t>(kKnownId) : std::nullopt;

  Framing whole(bare_aid, known_id);
  const Messages in_one = whole.receive(stream, pv);

  Framing cut(bare_aid, known_id);
  Messages in_pieces;
  for (std::size_t at = 0; at < stream.size();) {
    seed = seed * 1103515245U + 12345U;
    const std::size_t n = std::min<std::size_t>(1 + (seed >> 16) % 48, stream.size() - at);
    append(in_pieces, cut.receive(stream.subspan(at, n), pv));
    at += n;
  }

  if (cut_independent(stream, pv, bare_aid, known)) {
    if (!same(in_one, in_pieces)) std::abort();
    const auto a = whole.buffered();
    const auto b = cut.buffered();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) std::abort();
  }
  return 0;
}

namespace framing_seeds {
// Streams of framed messages at each of the target's packet versions (the
// flags' low bits), with and without the account id some servers send bare
// first.
void fill(kelvanor::fuzz::Seeds& seeds) {
  constexpr std::size_t kPerStream = 24;
  for (std::uint8_t v = 0; v < std::size(kVersions); ++v) {
    const PacketVer pv = kVersions[v];
    std::vector<kelvanor::fuzz::Bytes> framed;
    for (const auto* family : kelvanor::packets::all_families()) {
      for (const auto* type : family->messages) {
        if (type->ids.empty()) continue;
        auto bytes = kelvanor::fuzz::encode_valid(*type, pv);
        if (bytes && parser::decoded_type(u16_at(*bytes, 0), pv) == type) {
          framed.push_back(std::move(*bytes));
        }
      }
    }
    for (std::size_t first = 0; first < framed.size(); first += kPerStream) {
      const bool bare_aid = (first / kPerStream) % 2 == 1;
      kelvanor::fuzz::Bytes input = {static_cast<std::uint8_t>(v | (bare_aid ? 12 : 0) | 16), 7};
      if (bare_aid) kelvanor::fuzz::append_le(input, kKnownId, 4);
      for (std::size_t i = first; i < std::min(first + kPerStream, framed.size()); ++i) {
        input.insert(input.end(), framed[i].begin(), framed[i].end());
      }
      seeds.input(std::to_string(pv) + "-" + std::to_string(first), std::move(input));
    }
  }
  seeds.le32(kKnownId);
  seeds.le16(0x0283);
  kelvanor::fuzz::message_tokens(seeds);
}
}  // namespace framing_seeds
KELVANOR_FUZZ_SEEDS(framing_seeds::fill)
