#include <kelvanor/common/channel.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace kelvanor::common::channel_test {
namespace {

TEST(Channel, KeepsOrderAndClosesWithTheLastSender) {
  auto [tx, rx] = make_channel<std::unique_ptr<int>>();
  auto second = std::make_optional(tx);
  EXPECT_FALSE(rx.try_recv());
  EXPECT_TRUE(tx.send(std::make_unique<int>(1)));
  EXPECT_TRUE(second->send(std::make_unique<int>(2)));
  EXPECT_TRUE(tx.send(std::make_unique<int>(3)));
  EXPECT_EQ(*rx.try_recv().value(), 1);
  const auto rest = rx.drain();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(*rest[0], 2);
  EXPECT_EQ(*rest[1], 3);

  second.reset();
  EXPECT_FALSE(rx.closed());
  {
    auto last = std::move(tx);
    last.send(std::make_unique<int>(4));
  }
  // Closed only once what was queued is taken.
  EXPECT_FALSE(rx.closed());
  EXPECT_EQ(*rx.try_recv().value(), 4);
  EXPECT_TRUE(rx.closed());
}

TEST(Channel, SendAfterTheReceiverIsGoneIsDiscarded) {
  auto [tx, rx] = make_channel<std::shared_ptr<int>>();
  auto value = std::make_shared<int>(5);
  tx.send(value);
  { auto gone = std::move(rx); }
  EXPECT_EQ(value.use_count(), 1);  // the queued copy went with the receiver
  EXPECT_FALSE(tx.send(value));
  EXPECT_EQ(value.use_count(), 1);
}

TEST(Channel, WakerRunsOnEverySendAndOnClosingUntilRemoved) {
  auto [tx, rx] = make_channel<int>();
  int wakes = 0;
  rx.set_waker([&] { ++wakes; });
  tx.send(1);
  tx.send(2);
  EXPECT_EQ(wakes, 2);
  auto copy = tx;
  { auto dropped = std::move(copy); }
  EXPECT_EQ(wakes, 2);  // another sender remains
  rx.set_waker(nullptr);
  tx.send(3);
  EXPECT_EQ(wakes, 2);
  rx.set_waker([&] { ++wakes; });
  { auto last = std::move(tx); }
  EXPECT_EQ(wakes, 3);
}

TEST(Channel, ManyProducersLoseNothing) {
  auto [tx, rx] = make_channel<int>();
  constexpr int kThreads = 4;
  constexpr int kEach = 1000;
  std::atomic<int> woken{0};
  rx.set_waker([&] { woken.fetch_add(1, std::memory_order_relaxed); });
  {
    std::vector<std::jthread> producers;
    for (int t = 0; t < kThreads; ++t) {
      producers.emplace_back([t, sender = tx] {
        for (int i = 0; i < kEach; ++i) sender.send(t * kEach + i);
      });
    }
  }
  { auto last = std::move(tx); }
  std::vector<int> last_of(kThreads, -1);
  int count = 0;
  while (auto value = rx.try_recv()) {
    const int producer = *value / kEach;
    EXPECT_GT(*value, last_of[producer]);  // each producer's order is kept
    last_of[producer] = *value;
    ++count;
  }
  EXPECT_EQ(count, kThreads * kEach);
  EXPECT_TRUE(rx.closed());
  EXPECT_EQ(woken.load(), kThreads * kEach + 1);
}

}  // namespace
}  // namespace kelvanor::common::channel_test
