#include <kelvanor/game/sound/ambient.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::formats::Vec3;
using kelvanor::formats::gnd::GndFile;
using kelvanor::formats::rsw::RswEffect;
using kelvanor::formats::rsw::RswObject;
using kelvanor::formats::rsw::RswSound;
using kelvanor::game::sound::SoundQueue;
using kelvanor::game::sound::SoundRequest;
using kelvanor::game::sound::World;
using kelvanor::game::sound::ambient::AmbientSoundScheduler;
using kelvanor::game::sound::ambient::Emitter;
using kelvanor::game::sound::ambient::GroundPoint;

GndFile ground() {
  GndFile gnd;
  gnd.zoom = 10;
  gnd.width = 100;  // 1000 world units: centre x 500
  gnd.height = 80;  // 800 world units: centre z 400
  return gnd;
}

RswSound sound(std::string file, Vec3 position, std::uint32_t width, std::uint32_t height,
               float range, float cycle) {
  RswSound s;
  s.name = "ambience";
  s.sound_file_name = std::move(file);
  s.position = position;
  s.volume = 0.8f;
  s.width = width;
  s.height = height;
  s.range = range;
  s.cycle = cycle;
  return s;
}

// One emitter at world (500, 400), 40 wide, 20 deep, range 60.
AmbientSoundScheduler one_emitter(float cycle = 2.0f, std::uint32_t width = 40,
                                  std::uint32_t height = 20) {
  const std::vector<RswObject> objects = {sound("wave.wav", {0, 0, 0}, width, height, 60, cycle)};
  return AmbientSoundScheduler::from_rsw(objects, ground());
}

TEST(AmbientSound, EmittersFromTheWorldFile) {
  const std::vector<RswObject> objects = {
      sound("river.wav", {-20, 33, 5.5f}, 30, 0xFFFFFFFF, 90, 7.5f),
      RswEffect{},
      sound("", {0, 0, 0}, 1, 1, 1, 1),  // no file: no emitter
      sound("wind.wav", {1, 0, -1}, 0, 0, 40, 0),
      sound("bird.wav", {1, 0, -1}, 0, 0, 40, -2),
  };
  const auto scheduler = AmbientSoundScheduler::from_rsw(objects, ground());
  const std::vector<Emitter> expected = {
      {"river.wav", 480, 0, 405.5f, 30, 4294967296.0f, 90, 0.8f, 7.5f, 7.5f},
      {"wind.wav", 501, 0, 399, 0, 0, 40, 0.8f, 4, 4},
      {"bird.wav", 501, 0, 399, 0, 0, 40, 0.8f, 4, 4},
  };
  EXPECT_EQ(scheduler.emitters(), expected);
}

TEST(AmbientSound, PlaysOnItsCycleOnlyWithAListener) {
  auto scheduler = one_emitter(0.0f);  // no cycle in the file: every 4 s
  SoundQueue queue;
  scheduler.update(10.0f, std::nullopt, queue);
  EXPECT_EQ(scheduler.emitters()[0].elapsed, 4.0f);  // no listener: time stands still
  const GroundPoint near{500, 400};
  int plays = 0;
  for (int frame = 0; frame <= 32; ++frame) {  // 0 to 8 s in steps of 0.25 s
    scheduler.update(frame == 0 ? 0.0f : 0.25f, near, queue);
    const auto queued = queue.drain().size();
    if (queued == 1) {
      ++plays;
      // Plays on the first update and then whenever 4 s have gathered.
      EXPECT_TRUE(frame == 0 || frame == 16 || frame == 32) << frame;
    }
  }
  EXPECT_EQ(plays, 3);
}

TEST(AmbientSound, RequestFromTheRectanglesEdgeTowardTheListener) {
  struct Case {
    GroundPoint listener;
    GroundPoint point;
  };
  const Case cases[] = {
      {{600, 400}, {520, 400}},     // east: the right edge
      {{400, 410}, {480, 402}},     // west, slope 0.1 below 20/40: the left edge
      {{500, 300}, {500, 390}},     // straight south: the near edge
      {{510, 440}, {502.5f, 410}},  // steep: the far edge, x = 10 / 4
      {{500, 400}, {500, 410}},     // on the centre: half the depth along z
  };
  for (const auto& c : cases) {
    auto scheduler = one_emitter();
    SoundQueue queue;
    scheduler.update(0.0f, c.listener, queue);
    const auto requests = queue.drain();
    ASSERT_EQ(requests.size(), 1u) << c.listener.x << "," << c.listener.z;
    const auto& world = std::get<World>(requests[0].placement);
    EXPECT_FLOAT_EQ(world.position.x, c.point.x) << c.listener.x << "," << c.listener.z;
    EXPECT_EQ(world.position.y, 0.0f);
    EXPECT_FLOAT_EQ(world.position.z, c.point.z) << c.listener.x << "," << c.listener.z;
    EXPECT_EQ(requests[0].name, "wave.wav");
    EXPECT_EQ(world.depth, 0.0f);
    EXPECT_EQ(requests[0].volume, 0.8f);
    EXPECT_EQ(requests[0].max_distance, 60.0f);
    EXPECT_EQ(requests[0].ref_distance, 10.0f);
  }
}

TEST(AmbientSound, DistanceTests) {
  // Extent sqrt(40² + 20²) + 60 = 104.72; the coarse test allows 130 more
  // from the centre, the near test 75 beyond the range from the edge point.
  struct Case {
    float listener_x;
    bool plays;
  };
  for (const Case c : {Case{500 + 20 + 60 + 75, true}, Case{500 + 20 + 60 + 75.5f, false},
                       Case{500 + 234.7f, false}}) {
    auto scheduler = one_emitter();
    SoundQueue queue;
    scheduler.update(0.5f, GroundPoint{c.listener_x, 400}, queue);
    EXPECT_EQ(queue.drain().size(), c.plays ? 1u : 0u) << c.listener_x;
    // The timer runs whether or not the emitter was near.
    EXPECT_EQ(scheduler.emitters()[0].elapsed, c.plays ? 0.0f : 2.5f);
  }
}

TEST(AmbientSound, EmitterWithoutWidthSoundsFromItsAxis) {
  // Straight ahead along z the slope is infinite; the point stays on the
  // axis like that of a listener slightly to the side.
  for (const GroundPoint listener : {GroundPoint{500, 450}, GroundPoint{500.01f, 450}}) {
    auto scheduler = one_emitter(2.0f, 0, 20);
    SoundQueue queue;
    scheduler.update(0.0f, listener, queue);
    const auto requests = queue.drain();
    ASSERT_EQ(requests.size(), 1u);
    const auto& position = std::get<World>(requests[0].placement).position;
    EXPECT_EQ(position.x, 500.0f);
    EXPECT_EQ(position.z, 400.0f);
  }
}

}  // namespace
