#include <kelvanor/game/banner.hpp>

#include <gtest/gtest.h>

namespace banner_test {
namespace {

using kelvanor::game::banner::BannerClock;
using kelvanor::game::banner::BannerPhase;
using kelvanor::game::banner::BannerState;

TEST(BannerState, QueuesAndAdvances) {
  BannerState banner;
  EXPECT_FALSE(banner.clock.has_value());
  banner.enqueue("first", 0);  // 0 means once
  EXPECT_EQ(banner.current, "first");
  EXPECT_TRUE(banner.queue.empty());
  EXPECT_EQ(banner.clock, (BannerClock{BannerPhase::Opening, 0.0f}));

  banner.clock = BannerClock{BannerPhase::Scrolling, -40.0f};
  banner.enqueue("again", 3);  // a banner is showing: all three wait
  EXPECT_EQ(banner.current, "first");
  EXPECT_EQ(banner.queue.size(), 3u);

  for (int i = 0; i < 3; ++i) {
    banner.advance();
    EXPECT_EQ(banner.current, "again");
    EXPECT_EQ(banner.clock, (BannerClock{BannerPhase::Opening, 0.0f}));
  }
  banner.advance();
  EXPECT_EQ(banner.current, std::nullopt);
  EXPECT_EQ(banner.clock, std::nullopt);

  banner.enqueue("once", 1);
  EXPECT_EQ(banner.current, "once");
  EXPECT_TRUE(banner.queue.empty());
}

}  // namespace
}  // namespace banner_test
