// What the request sweep knows of each builder, and the helpers that
// describe its entries; the entries of each builder family are added by
// `add_…_requests` functions, some of them in files of their own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <kelvanor/packets/packet.hpp>

#include "expected_request_ids.hpp"
#include "sender/request.hpp"

namespace kelvanor::network::sender::sweep {

namespace p = ::kelvanor::packets;
using p::PacketVer;
using Bytes = std::vector<std::uint8_t>;

struct BuilderEntry {
  std::string name;
  const p::TypeDesc* request;  // the message type the builder fills
  // The ids the builder must send by packet version (empty: one id at every
  // version); its band edges are among the versions swept.
  std::span<const testing::expected_ids::Band> bands;
  std::function<Bytes(PacketVer)> build;
  // The type the bytes must decode as at a version (nullptr: no type), and
  // the check of the builder's values in what they decode as.
  std::function<const p::TypeDesc*(PacketVer)> decodes_as;
  std::function<void(const p::Packet&)> check;
  // Versions at which the builder refuses (its id means another request
  // there); none when empty.
  std::function<bool(PacketVer)> refuses = {};
  // For a request laid out by hand that no decoder type reads the same way:
  // the check of its bytes in place of decoding them (the id and the length
  // field are checked by the sweep).
  std::function<void(const Bytes&)> check_bytes = {};
};

template <class T>
inline std::function<const p::TypeDesc*(PacketVer)> always() {
  return [](PacketVer) { return &T::type_desc(); };
}

// Checks the fields of a message decoded as one of `Ts`.
template <class... Ts, class F>
inline std::function<void(const p::Packet&)> fields(F check) {
  return [check](const p::Packet& packet) {
    bool matched = false;
    (
        [&] {
          if (const auto* message = packet.as_any().get<Ts>()) {
            check(*message);
            matched = true;
          }
        }(),
        ...);
    EXPECT_TRUE(matched) << packet.name();
  };
}

inline std::string text_of(const std::string& msg) { return msg.substr(0, msg.find('\0')); }

// A request with one id in every version, decoded as itself.
template <class T, class F>
inline BuilderEntry fixed_entry(std::string name, std::function<Bytes()> build, F check) {
  return {std::move(name), &T::type_desc(), {}, [build](PacketVer) { return build(); },
          always<T>(),     fields<T>(check)};
}

// Decoded as `T` from `first` on, as no type before.
template <class T>
inline std::function<const p::TypeDesc*(PacketVer)> from_version(PacketVer first) {
  return [first](PacketVer pv) -> const p::TypeDesc* {
    if (pv < first) return nullptr;
    return &T::type_desc();
  };
}

void add_trade_npc_requests(std::vector<BuilderEntry>& list);
void add_mail_misc_requests(std::vector<BuilderEntry>& list);
void add_skill_requests(std::vector<BuilderEntry>& list);

}  // namespace kelvanor::network::sender::sweep
