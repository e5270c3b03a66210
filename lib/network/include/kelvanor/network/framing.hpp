// The receive side of a connection to a game server, without any socket: the
// receive buffer, the bare account-id preamble that character and zone
// servers may send first, and the cutting of the buffered bytes into whole
// messages, each decoded for the packet version in use. The trace lines
// (target "kelvanor_network::connection") follow the packet-trace mode,
// read at each call.
//
// Threads: one object belongs to one thread (the network thread); nothing is
// locked. Framing never fails: an id without a length is skipped by its own
// rule, a message without a type is dropped and a message that fails to
// decode is skipped by its full length, each with a log line; an incomplete
// header or message stays buffered until more bytes arrive.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::network {

using Messages = std::vector<std::unique_ptr<packets::Packet>>;

// The message type an id decodes to at a packet version, nullptr for none:
// `packets_parser::decoded_type`, unless a test puts another in its place.
using TypeLookup = const packets::TypeDesc* (*)(std::uint16_t id, packets::PacketVer packetver);

class Framing {
 public:
  // `expect_bare_aid`: the stream may begin with a 4-byte account id without
  // a message header. With `known_account_id` those bytes are removed exactly
  // when they hold that id; without it, unless they begin with the id 0x0283
  // (the zone server's own account-id message).
  explicit Framing(bool expect_bare_aid = false,
                   std::optional<std::uint32_t> known_account_id = std::nullopt,
                   TypeLookup type_lookup = nullptr);

  // Handles the bytes of one read: appends them, traces the read, removes a
  // preamble at the stream's start (looked for once, when at least 4 bytes
  // are buffered, or as soon as a buffered byte differs from the known
  // account id; nothing is drained before) and drains.
  [[nodiscard]] Messages receive(std::span<const std::uint8_t> bytes, packets::PacketVer packetver);

  // Whether the bytes buffered at the stream's start, fewer than 4, may be
  // the start of the preamble and are yet a whole message by themselves: a
  // server that refuses at once sends its 3-byte refusal in place of the
  // account id, and its bytes can equal the id's first three. The bytes
  // alone cannot tell; only time can, so the owner waits a short while for
  // a fourth byte and then calls `end_preamble_wait`.
  [[nodiscard]] bool preamble_undecided() const { return preamble_undecided_; }

  // No fourth byte came: the stream has no preamble, and the bytes buffered
  // are drained as messages. Nothing when the preamble is already decided.
  [[nodiscard]] Messages end_preamble_wait(packets::PacketVer packetver);

  // Every whole message in the buffer, in arrival order; their bytes and
  // those of skipped ones leave the buffer. `quiet` drops the lines that only
  // the `All` trace mode shows.
  [[nodiscard]] Messages drain_packets(packets::PacketVer packetver, bool quiet);

  // Removes the first 4 buffered bytes when they are the account-id preamble
  // and returns the id; nothing with fewer than 4 bytes buffered.
  std::optional<std::uint32_t> take_bare_aid_preamble();

  [[nodiscard]] bool expect_bare_aid() const { return expect_bare_aid_; }
  [[nodiscard]] std::span<const std::uint8_t> buffered() const { return recv_buf_; }

 private:
  // What the tables say of one id at one packet version: a stream repeats few
  // ids, so the last answer per slot is kept.
  struct IdRule {
    bool valid = false;
    bool variable = false;  // its own length is in bytes 2-3
    std::uint16_t id = 0;
    packets::PacketVer packetver = 0;
    std::uint32_t fixed = 0;  // else its fixed length; below 2 for none
    const packets::TypeDesc* type = nullptr;
  };
  struct Frame;

  [[nodiscard]] const IdRule& rule_for(std::uint16_t id, packets::PacketVer packetver);
  [[nodiscard]] Frame next_frame(std::span<const std::uint8_t> rest, packets::PacketVer packetver);
  [[nodiscard]] std::optional<std::uint32_t> preamble_at_front() const;
  // Whether the bytes buffered so far, fewer than 4 included, already differ
  // from the known account id: the stream has no preamble.
  [[nodiscard]] bool preamble_ruled_out() const;
  [[nodiscard]] std::vector<bool> secret_bytes(std::size_t from, std::size_t count,
                                               packets::PacketVer packetver);
  // True the first time a skipped id is reported: a server repeating one
  // unknown or undecodable id is reported at its level once, then at debug
  // level.
  [[nodiscard]] bool first_report(std::uint8_t low, std::uint8_t high);

  std::vector<std::uint8_t> recv_buf_;
  bool expect_bare_aid_;
  bool preamble_undecided_ = false;
  std::optional<std::uint32_t> known_account_id_;
  TypeLookup type_lookup_;
  std::array<IdRule, 64> rules_{};
  std::vector<bool> reported_ids_;
};

}  // namespace kelvanor::network
