#include <kelvanor/game/banner.hpp>

#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace banner_test {
namespace {

using kelvanor::game::banner::BannerClock;
using kelvanor::game::banner::BannerPhase;
using kelvanor::game::banner::BannerState;

std::optional<std::string> showing(const BannerState& banner) {
  if (!banner.current) return std::nullopt;
  return *banner.current;
}

TEST(BannerState, QueuesAndAdvances) {
  BannerState banner;
  EXPECT_FALSE(banner.clock.has_value());
  banner.enqueue("first", 0);  // 0 means once
  EXPECT_EQ(showing(banner), "first");
  EXPECT_TRUE(banner.queue.empty());
  EXPECT_EQ(banner.clock, (BannerClock{BannerPhase::Opening, 0.0f}));

  banner.clock = BannerClock{BannerPhase::Scrolling, -40.0f};
  banner.enqueue("again", 3);  // a banner is showing: all three wait
  EXPECT_EQ(showing(banner), "first");
  EXPECT_EQ(banner.queue.size(), 3u);

  for (int i = 0; i < 3; ++i) {
    banner.advance();
    EXPECT_EQ(showing(banner), "again");
    EXPECT_EQ(banner.clock, (BannerClock{BannerPhase::Opening, 0.0f}));
  }
  banner.advance();
  EXPECT_EQ(showing(banner), std::nullopt);
  EXPECT_EQ(banner.clock, std::nullopt);

  banner.enqueue("once", 1);
  EXPECT_EQ(showing(banner), "once");
  EXPECT_TRUE(banner.queue.empty());
}

// A broadcast repeated 65,535 times, and every banner after it, queue only
// as far as the bound: one warning, and once the queue has emptied a new
// banner queues again (and a new overflow is told again).
TEST(BannerState, QueuesAtMostItsBound) {
  kelvanor::test_support::LogCapture capture(spdlog::level::warn);
  constexpr auto bound = BannerState::kMaxQueued;
  BannerState banner;
  banner.enqueue("repeated", 65535);
  EXPECT_EQ(showing(banner), "repeated");
  EXPECT_EQ(banner.queue.size(), bound - 1);  // the first showing started
  banner.enqueue("later", 2);
  EXPECT_EQ(banner.queue.size(), bound);
  banner.enqueue("refused", 1);
  EXPECT_EQ(banner.queue.size(), bound);
  EXPECT_EQ(capture.texts(spdlog::level::warn),
            std::vector<std::string>{
                "256 banners wait: 65279 of 65535 showings of a broadcast are not queued, nor "
                "any further banner while the queue is full"});

  std::vector<std::string> shown;
  for (; banner.current; banner.advance()) shown.push_back(*banner.current);
  // The one showing started and 255 waiting; one place was left for "later".
  std::vector<std::string> expected(bound, "repeated");
  expected.emplace_back("later");
  EXPECT_EQ(shown, expected);
  banner.enqueue("after", 1);
  EXPECT_EQ(showing(banner), "after");
  banner.enqueue("again", 65535);
  EXPECT_EQ(banner.queue.size(), bound);
  EXPECT_EQ(capture.texts(spdlog::level::warn).size(), 2U);
}

// The queue keeps each distinct text once, whether a broadcast asks to be
// repeated, is sent again or comes in turn with another, and shows every
// showing in order.
TEST(BannerState, ARepeatedTextIsKeptOnce) {
  BannerState banner;
  banner.enqueue("first", 1);
  banner.enqueue("repeated", 200);
  EXPECT_EQ(banner.queue.size(), 200U);
  EXPECT_EQ(banner.queue.texts(), 1U);
  for (int i = 0; i < 20; ++i) banner.enqueue("again", 1);
  banner.enqueue("repeated", 2);
  EXPECT_EQ(banner.queue.size(), 222U);
  EXPECT_EQ(banner.queue.texts(), 2U);

  std::vector<std::string> shown;
  for (; banner.current; banner.advance()) shown.push_back(*banner.current);
  std::vector<std::string> expected{"first"};
  expected.insert(expected.end(), 200, "repeated");
  expected.insert(expected.end(), 20, "again");
  expected.insert(expected.end(), 2, "repeated");
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(banner.queue.empty());
  EXPECT_EQ(banner.queue.texts(), 0U);
}

// Two long broadcasts sent in turn keep two texts, whose every showing is
// the one kept copy; a text sent again while it shows is not copied either.
// (The texts compared are held alive, so their places can be compared.)
TEST(BannerState, TextsSentInTurnAreKeptOnceEach) {
  BannerState banner;
  const std::string first(4096, 'a');
  const std::string second(4096, 'b');
  for (std::size_t i = 0; i < BannerState::kMaxQueued / 2; ++i) {
    banner.enqueue(first, 1);
    banner.enqueue(second, 1);
  }
  EXPECT_EQ(banner.queue.size(), BannerState::kMaxQueued - 1);
  EXPECT_EQ(banner.queue.texts(), 2U);
  std::vector<std::shared_ptr<const std::string>> kept;
  std::size_t shown = 0;
  for (; banner.current; banner.advance(), ++shown) {
    EXPECT_EQ(*banner.current, shown % 2 == 0 ? first : second) << shown;
    if (kept.size() < 2) kept.push_back(banner.current);
    EXPECT_EQ(banner.current.get(), kept[shown % 2].get()) << shown;
  }
  EXPECT_EQ(shown, BannerState::kMaxQueued);
  EXPECT_EQ(banner.queue.texts(), 0U);

  banner.enqueue(first, 1);
  const auto showing_now = banner.current;
  banner.enqueue(first, 2);
  EXPECT_EQ(banner.queue.texts(), 1U);
  banner.advance();
  EXPECT_EQ(banner.current.get(), showing_now.get());
}

}  // namespace
}  // namespace banner_test
