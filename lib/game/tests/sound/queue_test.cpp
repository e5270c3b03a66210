#include <kelvanor/game/sound.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kelvanor::formats::Vec3;
using kelvanor::game::sound::ResolvedSound;
using kelvanor::game::sound::SoundQueue;
using kelvanor::game::sound::SoundRequest;
using kelvanor::game::sound::Ui;
using kelvanor::game::sound::World;

// The pan of an offset against a right vector along +x: the cosine of the
// angle between them, 0 for no offset.
float pan_along_x(float dx, float dz) {
  const float length = std::sqrt(dx * dx + dz * dz);
  return length <= 0x1p-23f ? 0.0f : dx / length;
}

std::vector<ResolvedSound> resolve(SoundQueue& queue, std::optional<Vec3> listener = Vec3{}) {
  return queue.drain_resolved(listener, pan_along_x);
}

TEST(SoundQueue, ProducersFillInTheirDefaults) {
  SoundQueue queue;
  queue.ui("a.wav");
  queue.ui_at_depth("b.wav", -50.0f);
  queue.world_at_depth("c.wav", Vec3{1, 2, 3}, 7.0f);
  queue.world_ranged("d.wav", Vec3{4, 5, 6}, 90.0f, 15.0f, 0.5f);
  const auto requests = queue.drain();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0], (SoundRequest{"a.wav", Ui{0.0f}, 1.0f, 250.0f, 40.0f}));
  EXPECT_EQ(requests[1], (SoundRequest{"b.wav", Ui{-50.0f}, 1.0f, 250.0f, 40.0f}));
  EXPECT_EQ(requests[2], (SoundRequest{"c.wav", World{Vec3{1, 2, 3}, 7.0f}, 1.0f, 250.0f, 40.0f}));
  EXPECT_EQ(requests[3], (SoundRequest{"d.wav", World{Vec3{4, 5, 6}, 0.0f}, 0.5f, 90.0f, 15.0f}));
  EXPECT_TRUE(queue.drain().empty());
  queue.ui("a.wav");
  queue.clear();
  EXPECT_TRUE(resolve(queue).empty());
}

TEST(SoundQueue, InterfaceVolumesByDepth) {
  struct Case {
    float depth;
    std::optional<float> volume;
  };
  for (const Case c :
       {Case{0, 1.0f}, Case{40, 1.0f}, Case{-40, 1.0f}, Case{100, 0.4f}, Case{-150, 40.0f / 150.0f},
        Case{249.9f, 40.0f / 249.9f}, Case{250, std::nullopt}, Case{-300, std::nullopt}}) {
    SoundQueue queue;
    queue.ui_at_depth("a.wav", c.depth);
    const auto resolved = resolve(queue);
    if (!c.volume) {
      EXPECT_TRUE(resolved.empty()) << c.depth;
      continue;
    }
    ASSERT_EQ(resolved.size(), 1u) << c.depth;
    EXPECT_FLOAT_EQ(resolved[0].volume, *c.volume) << c.depth;
    EXPECT_EQ(resolved[0].pan, 0.0f);
  }
}

TEST(SoundQueue, WorldVolumesAndPansFromTheListener) {
  struct Case {
    Vec3 source;
    float depth;
    std::optional<float> volume;
    float pan;
  };
  const Vec3 listener{100, 9, 200};
  const Case cases[] = {
      {{130, 0, 200}, 0, 1.0f, 1.0f},       // 30 to the right
      {{20, 0, 200}, 0, 0.5f, -1.0f},       // 80 to the left
      {{100, 0, 450}, 0, std::nullopt, 0},  // 250 ahead: silent
      {{100, 0, 260}, 80, 0.4f, 0.0f},      // 60 ahead and 80 deep: 100
      {{100, 50, 200}, 0, 1.0f, 0.0f},      // height is not distance
  };
  for (const auto& c : cases) {
    SoundQueue queue;
    queue.world_at_depth("a.wav", c.source, c.depth);
    const auto resolved = queue.drain_resolved(listener, pan_along_x);
    if (!c.volume) {
      EXPECT_TRUE(resolved.empty()) << c.source.x << "," << c.source.z;
      continue;
    }
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_FLOAT_EQ(resolved[0].volume, *c.volume) << c.source.x << "," << c.source.z;
    EXPECT_FLOAT_EQ(resolved[0].pan, c.pan) << c.source.x << "," << c.source.z;
  }
}

TEST(SoundQueue, WithoutAListenerASoundIsHeardWhereItIs) {
  SoundQueue queue;
  queue.world_at_depth("a.wav", Vec3{500, 0, 500}, 0);
  queue.world_at_depth("b.wav", Vec3{500, 0, 500}, 100);
  EXPECT_EQ(resolve(queue, std::nullopt),
            (std::vector<ResolvedSound>{{"a.wav", 1.0f, 0.0f}, {"b.wav", 0.4f, 0.0f}}));
}

TEST(SoundQueue, MergesByNameKeepingTheLoudest) {
  SoundQueue queue;
  queue.ui_at_depth("a.wav", 100);                    // 0.4, first audible a
  queue.ui_at_depth("silent.wav", 400);               // dropped
  queue.world_at_depth("b.wav", Vec3{-60, 0, 0}, 0);  // 40 / 60, left
  queue.ui("a.wav");                                  // louder: takes over
  queue.world_at_depth("b.wav", Vec3{80, 0, 0}, 0);   // quieter: ignored
  queue.world_at_depth("B.wav", Vec3{80, 0, 0}, 0);   // another name
  queue.ui_at_depth("silent.wav", 0);                 // first audible silent.wav
  const auto resolved = resolve(queue);
  EXPECT_EQ(resolved, (std::vector<ResolvedSound>{{"a.wav", 1.0f, 0.0f},
                                                  {"b.wav", 40.0f / 60.0f, -1.0f},
                                                  {"B.wav", 0.5f, 1.0f},
                                                  {"silent.wav", 1.0f, 0.0f}}));
  // Two requests as loud as each other: the first one's pan stays.
  queue.world_at_depth("c.wav", Vec3{-10, 0, 0}, 0);
  queue.world_at_depth("c.wav", Vec3{10, 0, 0}, 0);
  EXPECT_EQ(resolve(queue), (std::vector<ResolvedSound>{{"c.wav", 1.0f, -1.0f}}));
}

TEST(SoundQueue, NothingUnplayableReachesTheAudio) {
  SoundQueue queue;
  // A reference distance of 0 at distance 0 would give 0 / 0.
  queue.world_ranged("a.wav", Vec3{}, 10.0f, 0.0f, 1.0f);
  queue.world_ranged("b.wav", Vec3{}, 10.0f, 40.0f, 0.0f);
  queue.world_ranged("c.wav", Vec3{}, 10.0f, 40.0f, -1.0f);
  queue.world_ranged("d.wav", Vec3{}, 0.0f, 40.0f, 1.0f);
  EXPECT_TRUE(resolve(queue).empty());
}

}  // namespace
