#include <kelvanor/client_core/gr2_loader.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kelvanor::client_core {
namespace {

// Waits (a bounded number of polls) until the loader hands back something.
std::vector<gr2_loader::Ready> wait_ready(Gr2Loader& loader) {
  for (int i = 0; i < 2000; ++i) {
    auto ready = loader.take_ready();
    if (!ready.empty()) return ready;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

TEST(Gr2Loader, OneJobPerPathAnsweredForEveryWaitingUnit) {
  auto loader = Gr2Loader::spawn(nullptr);
  ASSERT_TRUE(loader.has_value());
  loader->request(7, "model", "data/model/a.gr2");
  loader->request(8, "model", "data/model/a.gr2");
  loader->request(7, "model", "data/model/a.gr2");
  EXPECT_TRUE(loader->is_waiting(7));
  EXPECT_TRUE(loader->is_waiting(8));
  EXPECT_FALSE(loader->is_waiting(9));

  const auto ready = wait_ready(*loader);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_EQ(ready[0].path, "data/model/a.gr2");
  EXPECT_EQ(ready[0].units, (std::vector<std::uint32_t>{7, 8}));
  EXPECT_FALSE(ready[0].asset.has_value());  // nothing decodes models yet
  EXPECT_FALSE(loader->is_waiting(7));
  EXPECT_TRUE(loader->take_ready().empty());
}

TEST(Gr2Loader, ResultOfAnOlderGenerationIsDropped) {
  auto loader = Gr2Loader::spawn(nullptr);
  ASSERT_TRUE(loader.has_value());
  loader->request(1, "model", "data/model/a.gr2");
  loader->invalidate();
  EXPECT_FALSE(loader->is_waiting(1));
  EXPECT_EQ(loader->generation(), 1U);
  // The same path asked again after the change sends a new job, whose answer
  // is the only one taken.
  loader->request(2, "model", "data/model/a.gr2");
  const auto ready = wait_ready(*loader);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_EQ(ready[0].units, (std::vector<std::uint32_t>{2}));
}

TEST(Gr2Loader, DroppingTheLoaderEndsItsWorker) {
  // The worker blocks on its jobs; dropping the loader must close them and
  // join, moved or not.
  auto loader = Gr2Loader::spawn(nullptr);
  ASSERT_TRUE(loader.has_value());
  Gr2Loader moved = std::move(*loader);
  moved.request(3, "model", "data/model/b.gr2");
}

}  // namespace
}  // namespace kelvanor::client_core
