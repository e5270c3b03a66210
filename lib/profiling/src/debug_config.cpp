#include <kelvanor/profiling/debug_config.hpp>

#include <fmt/format.h>

#include <string>
#include <vector>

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

common::json::ReadResult PacketTraceCodec::read(const common::json::JsonValue& value,
                                                PacketTrace& out) const {
  using common::json::JsonType;
  tl::expected<PacketTrace, DebugConfigError> mode;
  if (value.type == JsonType::String) {
    mode = read_packet_trace_name(value.text);
  } else if (value.type == JsonType::Object) {
    std::vector<std::string> found;
    std::vector<PacketTraceMember> members;
    found.reserve(value.members.size());
    for (const auto& member : value.members) {
      found.push_back(common::json::describe_json(member.value));
    }
    for (std::size_t i = 0; i < value.members.size(); ++i) {
      const auto& member = value.members[i];
      members.push_back({member.name, member.value.type == JsonType::Null, found[i]});
    }
    mode = read_packet_trace_object(members);
  } else {
    mode = tl::make_unexpected(packet_trace_type_error(common::json::describe_json(value)));
  }
  if (!mode) {
    return tl::make_unexpected(common::json::error_at(value.position, mode.error().text));
  }
  out = *mode;
  return {};
}

common::json::JsonValue PacketTraceCodec::write(PacketTrace value) const {
  return common::json::JsonValue::string(std::string(packet_trace_name(value)));
}

}  // namespace kelvanor::profiling::debug
