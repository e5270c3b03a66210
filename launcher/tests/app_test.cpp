#include <merovance/app.hpp>

#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

namespace app_test {
namespace {

using merovance::human_size;
using merovance::LauncherApp;
using merovance::UiMessage;

TEST(HumanSize, PowersOf1024WithOneOrTwoDecimals) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.0 MB"},
      {1073741824, "1.00 GB"},
      {18446744073709551615ULL, "17179869184.00 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(human_size(c.bytes), c.text) << c.bytes;
}

// An app whose worker only counts how often a run was started; the test
// plays the worker's part by sending on the app's own queue.
// Its run finishes in an empty game folder.
struct CountingApp {
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  LauncherApp app{[runs = runs](std::stop_token, merovance::UiSender) { ++*runs; }};
  merovance::testing::TempDir game;

  void send(UiMessage::Progress p) { app.sender.send(UiMessage{std::move(p)}); }
  void finish(std::string notice = {}) {
    app.sender.send(UiMessage{UiMessage::Finished{"1.2",
                                                  game / "kelvanor-client",
                                                  game.path(),
                                                  std::string(64, '0'),
                                                  {},
                                                  {},
                                                  std::move(notice)}});
  }
};

TEST(LauncherApp, CreationStartsTheFirstRun) {
  CountingApp t;
  EXPECT_TRUE(t.app.busy);
  EXPECT_EQ(t.app.status, "Preparando atualização…");
  EXPECT_EQ(t.app.event_wait_ms(), 80);
  while (*t.runs == 0) std::this_thread::yield();
  t.app.start_update();  // under way: nothing happens
  t.app.apply_messages();
  EXPECT_TRUE(t.app.busy);
}

TEST(LauncherApp, ABurstOfMessagesEndsInOneState) {
  CountingApp t;
  merovance::send_status(t.app.sender, "Baixando a…");
  for (std::uint64_t i = 1; i <= 40; ++i) t.send({"a", i * 262144, 40 * 262144});
  t.send({"b", 7, 9});
  merovance::send_status(t.app.sender, "Verificado: c");
  t.finish();
  t.app.apply_messages();
  EXPECT_EQ(t.app.status, "Tudo pronto para jogar.");
  EXPECT_EQ(t.app.current_file, "b");
  EXPECT_EQ(t.app.downloaded, 7U);
  EXPECT_EQ(t.app.total, 9U);
  EXPECT_EQ(t.app.version, "1.2");
  EXPECT_EQ(t.app.client_path, t.game / "kelvanor-client");
  EXPECT_FALSE(t.app.busy);
  EXPECT_EQ(t.app.event_wait_ms(), -1);
  EXPECT_FALSE(t.app.receiver.try_receive().has_value());
}

// What a finished run says of the game folder stands until the next run
// starts; a run with nothing to say shows none.
TEST(LauncherApp, AFinishedRunsNoticeStandsUntilTheNextRun) {
  CountingApp t;
  t.finish("outros usuários podem segurar a trava do launcher");
  t.app.apply_messages();
  EXPECT_EQ(t.app.status, "Tudo pronto para jogar.");
  EXPECT_EQ(t.app.notice, "outros usuários podem segurar a trava do launcher");
  EXPECT_FALSE(t.app.error.has_value());
  t.app.start_update();
  EXPECT_FALSE(t.app.notice.has_value());
  t.finish();
  t.app.apply_messages();
  EXPECT_FALSE(t.app.notice.has_value());
  while (*t.runs < 2) std::this_thread::yield();
}

TEST(LauncherApp, AFailedRunShowsTheChain) {
  CountingApp t;
  t.app.sender.send(
      UiMessage{UiMessage::Failed{"o servidor recusou o manifesto: HTTP status 404"}});
  t.app.apply_messages();
  EXPECT_EQ(t.app.status, "A atualização não foi concluída.");
  EXPECT_EQ(t.app.error, "o servidor recusou o manifesto: HTTP status 404");
  EXPECT_FALSE(t.app.busy);
  EXPECT_FALSE(t.app.client_path.has_value());
}

TEST(LauncherApp, RetryAfterAFailedStartKeepsTheVersionAndResetsTheCounts) {
  CountingApp t;
  t.send({"a", 5, 10});
  t.finish();
  t.app.apply_messages();
  t.app.play();  // no such program
  ASSERT_TRUE(t.app.error.has_value());
  EXPECT_EQ(*t.app.error, "Não foi possível abrir o jogo: cliente não encontrado: kelvanor-client");
  EXPECT_EQ(t.app.status, "Tudo pronto para jogar.") << "the status stays";
  EXPECT_TRUE(t.app.client_path.has_value());

  t.app.start_update();
  EXPECT_TRUE(t.app.busy);
  EXPECT_FALSE(t.app.error.has_value());
  EXPECT_FALSE(t.app.client_path.has_value());
  EXPECT_EQ(t.app.version, "1.2");
  EXPECT_EQ(t.app.downloaded, 0U);
  EXPECT_EQ(t.app.total, 0U);
  EXPECT_EQ(t.app.current_file, "a") << "kept until the worker says otherwise";
  while (*t.runs < 2) std::this_thread::yield();
}

// Closing the window destroys the app: a run under way is asked to stop and
// waited for, so that no thread outlives the window.
TEST(LauncherApp, DestroyingTheAppStopsTheRunAndWaitsForIt) {
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  auto started = std::make_shared<std::atomic<bool>>(false);
  {
    LauncherApp app{[stopped, started](std::stop_token stop, merovance::UiSender) {
      *started = true;
      while (!stop.stop_requested()) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      *stopped = true;
    }};
    while (!*started) std::this_thread::yield();
    EXPECT_TRUE(app.busy);
  }
  EXPECT_TRUE(*stopped);
}

}  // namespace
}  // namespace app_test
