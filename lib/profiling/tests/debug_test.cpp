#include <kelvanor/profiling/debug.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvanor::profiling::debug::debug_test {
namespace {

// The switches are process-wide: the initial values are checked in a fresh
// process (the threadsafe death-test style re-runs the binary for this test
// alone), since other tests of this binary call `init`.
TEST(DebugSwitchesDeathTest, AreOffUntilInit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool off = packet_trace() == PacketTrace::None && !trace_effects() &&
                         !trace_input() && !trace_texture_load() && !trace_sprite_scale();
        std::exit(off ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DebugSwitches, InitStoresEachSwitchApart) {
  init(PacketTrace::All, true, false, false, false);
  EXPECT_EQ(packet_trace(), PacketTrace::All);
  EXPECT_TRUE(trace_effects());
  EXPECT_FALSE(trace_input());

  init(PacketTrace::Unhandled, false, true, false, true);
  EXPECT_EQ(packet_trace(), PacketTrace::Unhandled);
  EXPECT_FALSE(trace_effects());
  EXPECT_TRUE(trace_input());
  EXPECT_FALSE(trace_texture_load());
  EXPECT_TRUE(trace_sprite_scale());

  init(PacketTrace::None, false, false, true, false);
  EXPECT_EQ(packet_trace(), PacketTrace::None);
  EXPECT_TRUE(trace_texture_load());
  EXPECT_FALSE(trace_sprite_scale());
}

TEST(DebugSwitches, AnyOtherStoredNumberReadsAsNone) {
  for (int stored : {3, 7, 255}) {
    init(static_cast<PacketTrace>(stored), false, false, false, false);
    EXPECT_EQ(packet_trace(), PacketTrace::None) << stored;
  }
  init(PacketTrace::None, false, false, false, false);
}

}  // namespace
}  // namespace kelvanor::profiling::debug::debug_test
