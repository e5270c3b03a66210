#include <kelvanor/common/log.hpp>
#include <kelvanor/game/sound/repeat.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>

namespace {

using kelvanor::formats::Vec3;
using kelvanor::game::sound::SoundQueue;
using kelvanor::game::sound::SoundRequest;
using kelvanor::game::sound::World;
using kelvanor::game::sound::repeat::RepeatEntry;
using kelvanor::game::sound::repeat::RepeatSoundScheduler;

TEST(RepeatSound, PlaysAtItsUnitEveryInterval) {
  RepeatSoundScheduler scheduler;
  scheduler.start("bell.wav", 110007, 1500);
  EXPECT_EQ(scheduler.entries(), (std::vector<RepeatEntry>{{"bell.wav", 110007, 1.5f, 0.0f}}));
  bool in_view = true;
  std::vector<std::uint32_t> asked;
  const auto lookup = [&](std::uint32_t id) -> std::optional<Vec3> {
    asked.push_back(id);
    if (!in_view) return std::nullopt;
    return Vec3{10, 0, 20};
  };
  SoundQueue queue;
  std::vector<int> played_at;
  for (int frame = 1; frame <= 16; ++frame) {  // 0.25 s steps up to 4 s
    in_view = frame < 13;                      // the unit leaves view before the third play
    scheduler.update(0.25f, lookup, queue);
    for (const auto& request : queue.drain()) {
      EXPECT_EQ(request, (SoundRequest{"bell.wav", World{Vec3{10, 0, 20}, 0.0f}}));
      played_at.push_back(frame);
    }
  }
  EXPECT_EQ(played_at, (std::vector<int>{6, 12}));
  // Looked up at 1.5 and 3.0 s so far.
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{110007, 110007}));
  EXPECT_EQ(scheduler.entries().size(), 1u);  // a unit out of view keeps its entry
  for (int frame = 17; frame <= 18; ++frame) scheduler.update(0.25f, lookup, queue);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(queue.drain().empty());
  in_view = true;
  for (int frame = 19; frame <= 24; ++frame) scheduler.update(0.25f, lookup, queue);
  EXPECT_EQ(queue.drain().size(), 1u);  // tried again after a whole interval
}

TEST(RepeatSound, StopRemovesTheFirstOfItsName) {
  RepeatSoundScheduler scheduler;
  scheduler.start("a.wav", 1, 1000);
  scheduler.start("b.wav", 2, 1000);
  scheduler.start("a.wav", 3, 2000);
  scheduler.stop("a.wav");
  EXPECT_EQ(scheduler.entries(),
            (std::vector<RepeatEntry>{{"b.wav", 2, 1.0f, 0.0f}, {"a.wav", 3, 2.0f, 0.0f}}));
  scheduler.stop("c.wav");
  EXPECT_EQ(scheduler.entries().size(), 2u);
  scheduler.clear();
  EXPECT_TRUE(scheduler.entries().empty());
}

TEST(RepeatSound, ListIsBoundedDroppingTheOldest) {
  std::ostringstream out;
  auto filter = kelvanor::common::parse_log_filter("info");
  ASSERT_TRUE(kelvanor::common::install_logging(
      *filter, std::make_shared<spdlog::sinks::ostream_sink_mt>(out)));
  RepeatSoundScheduler scheduler;
  for (std::uint32_t i = 0; i < RepeatSoundScheduler::kMaxEntries; ++i) {
    scheduler.start("s" + std::to_string(i) + ".wav", i, 1000);
  }
  kelvanor::common::logger("kelvanor_game::sound::repeat")->flush();
  EXPECT_EQ(out.str(), "");
  scheduler.start("late.wav", 999, 1000);
  ASSERT_EQ(scheduler.entries().size(), RepeatSoundScheduler::kMaxEntries);
  EXPECT_EQ(scheduler.entries().front().name, "s1.wav");
  EXPECT_EQ(scheduler.entries().back().name, "late.wav");
  kelvanor::common::logger("kelvanor_game::sound::repeat")->flush();
  EXPECT_THAT(out.str(),
              testing::HasSubstr("warning kelvanor_game::sound::repeat: Too many "
                                 "repeating sounds (256): dropping the oldest, \"s0.wav\""));
  // Further starts while it stays full drop the oldest each without a word;
  // once one stopped and it is full again, it is said again.
  const auto said = out.str();
  for (int i = 0; i < 100; ++i) scheduler.start("later.wav", 998, 1000);
  kelvanor::common::logger("kelvanor_game::sound::repeat")->flush();
  EXPECT_EQ(out.str(), said);
  EXPECT_EQ(scheduler.entries().size(), RepeatSoundScheduler::kMaxEntries);
  scheduler.stop("later.wav");
  scheduler.start("again.wav", 997, 1000);
  scheduler.start("again.wav", 997, 1000);
  kelvanor::common::logger("kelvanor_game::sound::repeat")->flush();
  EXPECT_NE(out.str().find("Too many", said.size()), std::string::npos);
  std::ostringstream sink;
  (void)kelvanor::common::install_logging(kelvanor::common::LogFilter{},
                                          std::make_shared<spdlog::sinks::ostream_sink_mt>(sink));
}

}  // namespace
