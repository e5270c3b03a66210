#include <kelvanor/network/framing.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/profiling/debug.hpp>

#include "byte_text.hpp"
#include "trace.hpp"

namespace kelvanor::network {
namespace {

namespace parser = packets::packets_parser;
using packets::PacketVer;

constexpr std::size_t kPreambleSize = 4;
constexpr std::uint16_t kExemptId = 0x0283;  // the zone server's account-id message

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

enum class FrameKind : std::uint8_t {
  PartialHeader,  // too few bytes to know the length: `len` is what is there
  Skip,           // an id without a length: `len` bytes are dropped
  Incomplete,     // a message of `len` bytes, not all buffered yet
  Message,        // a whole message of `len` bytes
};

}  // namespace

struct Framing::Frame {
  FrameKind kind;
  std::size_t len;
  const IdRule* rule;  // set when the id is known (two bytes or more)
};

Framing::Framing(bool expect_bare_aid, std::optional<std::uint32_t> known_account_id,
                 TypeLookup type_lookup)
    : expect_bare_aid_(expect_bare_aid),
      known_account_id_(known_account_id),
      type_lookup_(type_lookup != nullptr ? type_lookup
                                          : static_cast<TypeLookup>(&parser::decoded_type)) {
  recv_buf_.reserve(4096);
}

const Framing::IdRule& Framing::rule_for(std::uint16_t id, PacketVer packetver) {
  IdRule& rule = rules_[(id ^ (id >> 6)) % rules_.size()];
  if (rule.valid && rule.id == id && rule.packetver == packetver) return rule;
  rule = IdRule{true, parser::is_variable_length(id, packetver),
                id,   packetver,
                0,    type_lookup_(id, packetver)};
  if (!rule.variable) {
    const auto fixed = parser::packet_len(id, packetver);
    rule.fixed = static_cast<std::uint32_t>(std::min<std::size_t>(fixed.value_or(0), UINT32_MAX));
  }
  return rule;
}

// What the bytes at the front of `rest` are, by the id's length rules alone
// (nothing is decoded). Every Skip and Message is at least 2 bytes long, so a
// walk over the buffer always ends.
Framing::Frame Framing::next_frame(std::span<const std::uint8_t> rest, PacketVer packetver) {
  const std::size_t rem = rest.size();
  if (rem < 2) return {FrameKind::PartialHeader, rem, nullptr};
  const IdRule& rule = rule_for(read_u16(rest, 0), packetver);
  std::size_t len = 0;
  if (rule.variable) {
    if (rem < 4) return {FrameKind::PartialHeader, rem, &rule};
    len = read_u16(rest, 2);
    if (len < 4) return {FrameKind::Skip, 4, &rule};
  } else if (rule.fixed >= 2) {
    len = rule.fixed;
  } else {
    // Unknown id: trust a plausible length in bytes 2-3, else drop what
    // would be its header.
    if (rem >= 4) {
      const std::size_t v = read_u16(rest, 2);
      if (v >= 4 && v <= rem) return {FrameKind::Skip, v, &rule};
    }
    return {FrameKind::Skip, std::min<std::size_t>(rem, 4), &rule};
  }
  return {len > rem ? FrameKind::Incomplete : FrameKind::Message, len, &rule};
}

Messages Framing::receive(std::span<const std::uint8_t> bytes, PacketVer packetver) {
  const std::size_t before = recv_buf_.size();
  recv_buf_.insert(recv_buf_.end(), bytes.begin(), bytes.end());
  const bool all = profiling::debug::packet_trace() == profiling::debug::PacketTrace::All;
  auto& log = connection_log();
  if (all) {
    const std::size_t shown = std::min(bytes.size(), kTraceBytes);
    const auto hidden = secret_bytes(before, shown, packetver);
    log.info("TCP read: {} bytes, buffer_total={}, first_16={}", bytes.size(), recv_buf_.size(),
             byte_list(bytes.first(shown), [&](std::size_t i) { return hidden[i]; }));
  }
  if (expect_bare_aid_) {
    if (recv_buf_.size() < kPreambleSize && !preamble_ruled_out()) {
      // A short read that is a whole message is either a refusal sent in
      // place of the id or the id's first bytes: which, only a fourth byte
      // or its absence tells.
      preamble_undecided_ = next_frame(recv_buf_, packetver).kind == FrameKind::Message;
      return {};
    }
    preamble_undecided_ = false;
    const auto account_id = take_bare_aid_preamble();
    if (account_id && all) log.info("consumed account_id preamble: {}", *account_id);
    expect_bare_aid_ = false;
  }
  return drain_packets(packetver, !all);
}

Messages Framing::end_preamble_wait(PacketVer packetver) {
  if (!preamble_undecided_) return {};
  preamble_undecided_ = false;
  expect_bare_aid_ = false;
  const bool all = profiling::debug::packet_trace() == profiling::debug::PacketTrace::All;
  if (all) connection_log().info("no account_id preamble: the stream begins with a message");
  return drain_packets(packetver, !all);
}

std::optional<std::uint32_t> Framing::preamble_at_front() const {
  if (recv_buf_.size() < kPreambleSize) return std::nullopt;
  const std::uint32_t value = recv_buf_[0] | (recv_buf_[1] << 8) | (recv_buf_[2] << 16) |
                              (static_cast<std::uint32_t>(recv_buf_[3]) << 24);
  if (known_account_id_) {
    if (value != *known_account_id_) return std::nullopt;
  } else if (read_u16(recv_buf_, 0) == kExemptId) {
    return std::nullopt;
  }
  return value;
}

// A server that refuses at once sends its refusal in place of the account
// id; when the id is known, the first byte that differs from it tells so,
// and nothing waits for a fourth byte that may never come.
bool Framing::preamble_ruled_out() const {
  if (!known_account_id_) return false;
  const std::size_t seen = std::min(recv_buf_.size(), kPreambleSize);
  for (std::size_t i = 0; i < seen; ++i) {
    if (recv_buf_[i] != static_cast<std::uint8_t>(*known_account_id_ >> (8 * i))) return true;
  }
  return false;
}

std::optional<std::uint32_t> Framing::take_bare_aid_preamble() {
  const auto account_id = preamble_at_front();
  if (account_id) recv_buf_.erase(recv_buf_.begin(), recv_buf_.begin() + kPreambleSize);
  return account_id;
}

// Which of `count` bytes from `from` on belong to a message that may hold a
// secret: the buffer is walked message by message from its start (after a
// preamble that will be removed), by the framing's length rules.
std::vector<bool> Framing::secret_bytes(std::size_t from, std::size_t count, PacketVer packetver) {
  std::vector<bool> hidden(count, false);
  const std::span<const std::uint8_t> buffer(recv_buf_);
  const std::size_t end = from + count;
  std::size_t offset = expect_bare_aid_ && preamble_at_front() ? kPreambleSize : 0;
  while (offset < end) {
    const auto rest = buffer.subspan(offset);
    const Frame frame = next_frame(rest, packetver);
    const std::size_t frame_end = std::min(offset + frame.len, buffer.size());
    if (frame.kind != FrameKind::Skip && frame.rule != nullptr) {
      const auto* type = frame.rule->type;
      if (type != nullptr && hides_bytes_in_trace(*type)) {
        for (std::size_t i = std::max(offset, from); i < std::min(frame_end, end); ++i)
          hidden[i - from] = true;
      }
    }
    if (frame.kind == FrameKind::PartialHeader || frame.kind == FrameKind::Incomplete) break;
    offset = frame_end;
  }
  return hidden;
}

bool Framing::first_report(std::uint8_t low, std::uint8_t high) {
  if (reported_ids_.empty()) reported_ids_.resize(0x10000);
  const std::size_t id = low | static_cast<std::size_t>(high) << 8;
  if (reported_ids_[id]) return false;
  reported_ids_[id] = true;
  return true;
}

Messages Framing::drain_packets(PacketVer packetver, bool quiet) {
  Messages messages;
  auto& log = connection_log();
  const std::span<const std::uint8_t> buffer(recv_buf_);
  const std::size_t total = buffer.size();
  std::size_t offset = 0;
  while (offset < total) {
    const auto rest = buffer.subspan(offset);
    const std::size_t rem = rest.size();
    const Frame frame = next_frame(rest, packetver);
    if (frame.kind == FrameKind::PartialHeader) {
      if (!quiet) log.info("partial header ({} bytes), awaiting more", rem);
      break;
    }
    if (frame.kind == FrameKind::Skip) {
      log.log(first_report(rest[0], rest[1]) ? spdlog::level::info : spdlog::level::debug,
              "skipping unknown packet 0x{:02x}{:02x} ({} bytes), buffer_remaining={}", rest[0],
              rest[1], frame.len, rem);
      if (!quiet && log.should_log(spdlog::level::debug))
        log.debug("unknown packet dump: {}", byte_list(rest.first(frame.len)));
      offset += frame.len;
      continue;
    }
    if (frame.kind == FrameKind::Incomplete) {
      if (!quiet) {
        log.info("packet 0x{:02x}{:02x} needs {} bytes, have {} \u2014 awaiting more", rest[0],
                 rest[1], frame.len, rem);
      }
      break;
    }
    // What `packets_parser::parse` does, with the type already looked up: an
    // id without a type is what it decodes as "Unknown".
    const packets::TypeDesc* type = frame.rule->type;
    if (type == nullptr) {
      log.log(first_report(rest[0], rest[1]) ? spdlog::level::info : spdlog::level::debug,
              "skipping unparsed packet 0x{:02x}{:02x} ({} bytes)", rest[0], rest[1], frame.len);
      offset += frame.len;
      continue;
    }
    auto decoded = type->decode(rest.first(frame.len), packetver);
    if (!decoded) {
      log.log(first_report(rest[0], rest[1]) ? spdlog::level::warn : spdlog::level::debug,
              "packet parse panic at offset {}, packet 0x{:02x}{:02x}, len {}", offset, rest[0],
              rest[1], frame.len);
    } else {
      if (!quiet && !is_quiet_in_trace((*decoded)->name()))
        log.info("recv {} ({} bytes, remaining={})", (*decoded)->name(), frame.len, rem);
      messages.push_back(std::move(*decoded));
    }
    offset += frame.len;
  }
  recv_buf_.erase(recv_buf_.begin(), recv_buf_.begin() + static_cast<std::ptrdiff_t>(offset));
  return messages;
}

}  // namespace kelvanor::network
