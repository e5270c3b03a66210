#include <kelvanor/profiling/debug_config.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace kelvanor::profiling::debug::debug_config_test {
namespace {

PacketTraceMember null_member(std::string_view key) { return {key, true, {}}; }

constexpr std::string_view kUnknownAll =
    "unknown variant `All`, expected one of `all`, `unhandled`, `none`";

TEST(DebugConfig, DefaultsAreAllOffAndKeysInDeclarationOrder) {
  const DebugConfig config;
  EXPECT_EQ(config.trace_packet, PacketTrace::None);
  EXPECT_FALSE(config.trace_effects || config.trace_input || config.trace_texture_load ||
               config.trace_sprite_scale);
  EXPECT_EQ(std::vector<std::string_view>(kDebugConfigKeys.begin(), kDebugConfigKeys.end()),
            (std::vector<std::string_view>{"trace_packet", "trace_effects", "trace_input",
                                           "trace_texture_load", "trace_sprite_scale"}));
  EXPECT_EQ(static_cast<int>(PacketTrace::All), 0);
  EXPECT_EQ(static_cast<int>(PacketTrace::Unhandled), 1);
  EXPECT_EQ(static_cast<int>(PacketTrace::None), 2);
}

TEST(PacketTraceName, WritesAndReadsTheThreeNames) {
  for (auto mode : {PacketTrace::All, PacketTrace::Unhandled, PacketTrace::None}) {
    const auto name = packet_trace_name(mode);
    EXPECT_EQ(read_packet_trace_name(name), mode) << name;
  }
  EXPECT_EQ(packet_trace_name(PacketTrace::All), "all");
  EXPECT_EQ(packet_trace_name(PacketTrace::Unhandled), "unhandled");
  EXPECT_EQ(packet_trace_name(PacketTrace::None), "none");
}

TEST(PacketTraceName, AnyOtherTextIsAnUnknownVariantNamingIt) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case cases[] = {
      {"All", kUnknownAll},
      {"", "unknown variant ``, expected one of `all`, `unhandled`, `none`"},
      {" none", "unknown variant ` none`, expected one of `all`, `unhandled`, `none`"},
      {"NONE", "unknown variant `NONE`, expected one of `all`, `unhandled`, `none`"},
      {"unhandled\n", "unknown variant `unhandled\n`, expected one of `all`, `unhandled`, `none`"},
  };
  for (const auto& c : cases) {
    const auto mode = read_packet_trace_name(c.text);
    ASSERT_FALSE(mode) << c.text;
    EXPECT_EQ(mode.error().message(), c.error);
  }
}

TEST(PacketTraceObject, TakesOneNameWithANullValue) {
  const PacketTraceMember all[] = {null_member("all")};
  EXPECT_EQ(read_packet_trace_object(all), PacketTrace::All);
  const PacketTraceMember unhandled[] = {null_member("unhandled")};
  EXPECT_EQ(read_packet_trace_object(unhandled), PacketTrace::Unhandled);

  struct Case {
    std::vector<PacketTraceMember> members;
    std::string_view error;
  };
  const std::vector<Case> cases = {
      {{null_member("All")}, kUnknownAll},
      {{{"All", false, "number `1`"}}, kUnknownAll},
      {{{"all", false, "number `1`"}},
       "invalid type: number `1`, expected null after the variant `all`"},
      {{},
       "invalid length 0, expected a single variant identifier as the only key of enum "
       "PacketTrace"},
      {{null_member("all"), null_member("none")},
       "invalid length 2, expected a single variant identifier as the only key of enum "
       "PacketTrace"},
  };
  for (const auto& c : cases) {
    const auto mode = read_packet_trace_object(c.members);
    ASSERT_FALSE(mode) << c.error;
    EXPECT_EQ(mode.error().message(), c.error);
  }
}

TEST(PacketTraceObject, AnyOtherTypeNamesTheExpectedEnum) {
  EXPECT_EQ(packet_trace_type_error("boolean `true`").message(),
            "invalid type: boolean `true`, expected enum PacketTrace");
}

}  // namespace
}  // namespace kelvanor::profiling::debug::debug_config_test
