// The settings record of the debug trace switches (the "debug" section of
// the client's settings file): its five keys in declaration order, their
// defaults, and the rules by which `trace_packet` is read and written. The
// settings reader applies these rules through the record's description; the
// functions here are plain so the rules stand on their own.
//
// Threads: pure functions and constants; any thread. Failures are returned as
// `DebugConfigError` values whose text the settings reader completes with the
// position of the value.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

#include <kelvanor/common/json_record.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <type_traits>

namespace kelvanor::profiling::debug {

// The five switches as the settings hold them; a missing key takes the value
// given here, and a missing section all five.
struct DebugConfig {
  PacketTrace trace_packet = PacketTrace::None;
  bool trace_effects = false;
  bool trace_input = false;
  bool trace_texture_load = false;
  bool trace_sprite_scale = false;

  friend bool operator==(const DebugConfig&, const DebugConfig&) = default;
};

// The keys in declaration order, which is also the order they are written in.
inline constexpr std::array<std::string_view, 5> kDebugConfigKeys = {
    "trace_packet", "trace_effects", "trace_input", "trace_texture_load", "trace_sprite_scale"};

// How the settings reader names what a `trace_packet` value must be, and what
// a key of its object form must be.
inline constexpr std::string_view kPacketTraceExpected = "enum PacketTrace";
inline constexpr std::string_view kPacketTraceKeyExpected = "variant identifier";

struct DebugConfigError {
  std::string text;

  [[nodiscard]] const std::string& message() const { return text; }
  friend bool operator==(const DebugConfigError&, const DebugConfigError&) = default;
};

// The name a mode is written as: "all", "unhandled" or "none".
[[nodiscard]] std::string_view packet_trace_name(PacketTrace mode);

// The text form: one of the three names, compared exactly. Anything else is
// an unknown-variant error naming the text and the three names.
[[nodiscard]] tl::expected<PacketTrace, DebugConfigError> read_packet_trace_name(
    std::string_view text);

// One member of an object given as the value: its key, and whether its value
// is null; `value_found` describes a value that is not ("number `1`").
struct PacketTraceMember {
  std::string_view key;
  bool value_is_null = true;
  std::string_view value_found;
};

// The object form: exactly one member, whose key is one of the three names
// and whose value is null.
[[nodiscard]] tl::expected<PacketTrace, DebugConfigError> read_packet_trace_object(
    std::span<const PacketTraceMember> members);

// The error for a value of any other JSON type; `found` describes it
// ("boolean `true`", "number `1`", "null", "array").
[[nodiscard]] DebugConfigError packet_trace_type_error(std::string_view found);

// `trace_packet` in the settings file: one of the three names, or an object
// whose only member is one of them valued null.
struct PacketTraceCodec {
  [[nodiscard]] common::json::ReadResult read(const common::json::JsonValue& value,
                                              PacketTrace& out) const;
  [[nodiscard]] common::json::JsonValue write(PacketTrace value) const;
};

constexpr auto json_record(std::type_identity<DebugConfig>) {
  using namespace kelvanor::common::json;
  return record<DebugConfig>("DebugConfig",
                             field("trace_packet", &DebugConfig::trace_packet, PacketTraceCodec{}),
                             field("trace_effects", &DebugConfig::trace_effects),
                             field("trace_input", &DebugConfig::trace_input),
                             field("trace_texture_load", &DebugConfig::trace_texture_load),
                             field("trace_sprite_scale", &DebugConfig::trace_sprite_scale));
}

}  // namespace kelvanor::profiling::debug
