#include <kelvanor/profiling/debug_config.hpp>

#include <fmt/format.h>

namespace kelvanor::profiling::debug {
namespace {

constexpr std::array<std::pair<std::string_view, PacketTrace>, 3> kNames = {{
    {"all", PacketTrace::All},
    {"unhandled", PacketTrace::Unhandled},
    {"none", PacketTrace::None},
}};

}  // namespace

std::string_view packet_trace_name(PacketTrace mode) {
  for (const auto& [name, value] : kNames) {
    if (value == mode) return name;
  }
  return "none";
}

tl::expected<PacketTrace, DebugConfigError> read_packet_trace_name(std::string_view text) {
  for (const auto& [name, value] : kNames) {
    if (name == text) return value;
  }
  return tl::make_unexpected(DebugConfigError{
      fmt::format("unknown variant `{}`, expected one of `all`, `unhandled`, `none`", text)});
}

tl::expected<PacketTrace, DebugConfigError> read_packet_trace_object(
    std::span<const PacketTraceMember> members) {
  if (members.size() != 1) {
    return tl::make_unexpected(DebugConfigError{
        fmt::format("invalid length {}, expected a single {} as the only key of {}", members.size(),
                    kPacketTraceKeyExpected, kPacketTraceExpected)});
  }
  const auto& member = members.front();
  auto mode = read_packet_trace_name(member.key);
  if (mode && !member.value_is_null) {
    return tl::make_unexpected(DebugConfigError{fmt::format(
        "invalid type: {}, expected null after the variant `{}`", member.value_found, member.key)});
  }
  return mode;
}

DebugConfigError packet_trace_type_error(std::string_view found) {
  return DebugConfigError{
      fmt::format("invalid type: {}, expected {}", found, kPacketTraceExpected)};
}

}  // namespace kelvanor::profiling::debug
