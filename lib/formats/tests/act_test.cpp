#include <kelvanor/formats/act.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace act_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::Action;
using kelvanor::formats::act::AnchorPoint;
using kelvanor::formats::act::atk_keyframe_index;
using kelvanor::formats::act::Float2;
using kelvanor::formats::act::head_chained_attachment_offset;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteFrame;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

bool at_least(const ActFile& f, std::uint8_t a, std::uint8_t b) {
  return f.version_major > a || (f.version_major == a && f.version_minor >= b);
}

// Writes `file` in the layout its version selects.
Bytes write_act(const ActFile& file) {
  FixtureWriter w;
  w.text("AC").u8(file.version_minor).u8(file.version_major);
  w.u16(static_cast<std::uint16_t>(file.actions.size())).zeros(10);
  for (const auto& action : file.actions) {
    w.u32(static_cast<std::uint32_t>(action.frames.size()));
    for (const auto& frame : action.frames) {
      for (auto word : frame.words) w.i32(word);
      w.u32(static_cast<std::uint32_t>(frame.layers.size()));
      for (const auto& l : frame.layers) {
        w.i32(l.x).i32(l.y).i32(l.sprite_index).i32(l.mirror);
        if (!at_least(file, 2, 0)) continue;
        w.bytes(l.color);
        w.f32(l.scale_x);
        if (at_least(file, 2, 4)) w.f32(l.scale_y);
        w.i32(l.rotation).i32(l.sprite_type);
        if (at_least(file, 2, 5)) w.i32(l.width.value_or(0)).i32(l.height.value_or(0));
      }
      if (at_least(file, 2, 0)) w.i32(frame.event_id);
      if (at_least(file, 2, 3)) {
        w.u32(static_cast<std::uint32_t>(frame.attach_points.size()));
        for (const auto& p : frame.attach_points) w.i32(p.word0).i32(p.x).i32(p.y).i32(p.word3);
      }
    }
  }
  if (at_least(file, 2, 1)) {
    w.u32(static_cast<std::uint32_t>(file.event_names.size()));
    for (const auto& name : file.event_names) w.fixed_text(name, 40);
  }
  if (at_least(file, 2, 2)) {
    for (float interval : file.intervals) w.f32(interval);
  }
  return w.take();
}

SpriteFrame layer_with(std::int32_t sprite_index) {
  SpriteFrame l;
  l.sprite_index = sprite_index;
  return l;
}

Motion frame_with(std::vector<std::int32_t> sprite_indices, std::int32_t event_id = -1) {
  Motion m;
  for (auto i : sprite_indices) m.layers.push_back(layer_with(i));
  m.event_id = event_id;
  return m;
}

// A version 2.5 file with every kind of field set to a distinct value.
ActFile full_file() {
  ActFile f;
  f.version_major = 2;
  f.version_minor = 5;
  SpriteFrame l;
  l.x = -3;
  l.y = 7;
  l.sprite_index = 12;
  l.mirror = 1;
  l.color = {1, 2, 3, 4};
  l.scale_x = 1.5f;
  l.scale_y = 0.25f;
  l.rotation = 90;
  l.sprite_type = 1;
  l.width = 40;
  l.height = 50;
  Motion m;
  m.layers = {l, layer_with(-1)};
  m.attach_points = {AnchorPoint{9, 10, 20, 11}};
  m.words = {1, 2, 3, 4, 5, 6, 7, -8};
  m.event_id = 0;
  f.actions = {Action{{m, frame_with({2})}}, Action{}};
  f.actions[1].frames.push_back(m);
  f.event_names = {"atk", "sound.wav"};
  f.intervals = {4.0f, 2.5f};
  for (auto& action : f.actions) {
    for (auto& frame : action.frames) {
      for (auto& layer : frame.layers) {
        if (!layer.width) layer.width = layer.height = 0;
      }
    }
  }
  return f;
}

TEST(ActFile, RoundTripsEveryFieldOfTheLatestLayout) {
  const ActFile expected = full_file();
  const auto parsed = ActFile::parse(write_act(expected));
  ASSERT_TRUE(parsed) << parsed.error().to_string();
  EXPECT_EQ(*parsed, expected);
}

TEST(ActFile, ReadsAHandLaidFrameAtItsOffsets) {
  // Version 2.3: one action, one frame, one 32-byte layer with a single
  // scale, an event id, one attach point; one event name; one interval.
  FixtureWriter w;
  w.text("AC").u8(3).u8(2).u16(1).fill(0xAB, 10);
  w.u32(1);                                            // frames
  for (int i = 0; i < 8; ++i) w.i32(100 + i);          // words
  w.u32(1);                                            // layers
  w.i32(5).i32(-6).i32(7).i32(0);                      // x, y, sprite, mirror
  w.bytes({10, 20, 30, 40}).f32(2.0f).i32(45).i32(1);  // colour, scale, rotation, type
  w.i32(0);                                            // event id
  w.u32(1).i32(1).i32(-2).i32(3).i32(4);               // attach points
  w.u32(1).fixed_text("atk", 40);                      // event names
  w.f32(3.0f);                                         // intervals
  const auto parsed = ActFile::parse(w.take());
  ASSERT_TRUE(parsed) << parsed.error().to_string();
  const auto& frame = parsed->actions.at(0).frames.at(0);
  EXPECT_EQ(frame.words[7], 107);
  const auto& l = frame.layers.at(0);
  EXPECT_EQ(l.x, 5);
  EXPECT_EQ(l.y, -6);
  EXPECT_EQ(l.sprite_index, 7);
  EXPECT_EQ(l.color, (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(l.scale_x, 2.0f);
  EXPECT_EQ(l.scale_y, 2.0f);  // one scale serves both axes before 2.4
  EXPECT_EQ(l.rotation, 45);
  EXPECT_EQ(l.sprite_type, 1);
  EXPECT_FALSE(l.width.has_value());
  EXPECT_EQ(frame.attach_points.at(0), (AnchorPoint{1, -2, 3, 4}));
  EXPECT_EQ(parsed->event_names, std::vector<std::string>{"atk"});
  EXPECT_EQ(parsed->intervals, std::vector<float>{3.0f});
}

TEST(ActFile, LayerRecordSizeFollowsTheVersion) {
  const struct {
    std::uint8_t major;
    std::uint8_t minor;
    std::size_t layer_size;
  } cases[] = {{1, 0, 16}, {1, 9, 16}, {2, 0, 32}, {2, 3, 32}, {2, 4, 36}, {2, 5, 44}, {3, 0, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.major} << "." << int{c.minor});
    ActFile f;
    f.version_major = c.major;
    f.version_minor = c.minor;
    f.actions = {Action{{frame_with({1, 2})}}};
    if (at_least(f, 2, 2)) f.intervals = {1.0f};
    const Bytes one_layer = write_act([&] {
      ActFile g = f;
      g.actions[0].frames[0].layers.pop_back();
      return g;
    }());
    const Bytes two_layers = write_act(f);
    EXPECT_EQ(two_layers.size() - one_layer.size(), c.layer_size);

    const auto parsed = ActFile::parse(two_layers);
    ASSERT_TRUE(parsed);
    const auto& layer = parsed->actions[0].frames[0].layers[1];
    EXPECT_EQ(layer.sprite_index, 2);
    if (c.major < 2) {
      EXPECT_EQ(layer.color, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
      EXPECT_EQ(layer.scale_x, 1.0f);
      EXPECT_EQ(parsed->actions[0].frames[0].event_id, -1);
    }
    EXPECT_FALSE(ActFile::parse(Bytes(two_layers.begin(), two_layers.end() - 1)));
  }
}

TEST(ActFile, RejectsDamagedFiles) {
  using K = FormatError::Kind;
  const auto header = [](std::uint8_t major, std::uint8_t minor, std::uint16_t actions) {
    FixtureWriter w;
    w.text("AC").u8(minor).u8(major).u16(actions).zeros(10);
    return w;
  };
  const struct {
    const char* what;
    Bytes bytes;
    K kind;
  } cases[] = {
      {"one byte", {'A'}, K::UnexpectedEof},
      {"wrong magic", {'A', 'X', 0, 2, 0, 0}, K::InvalidMagic},
      {"five bytes", {'A', 'C', 0, 2, 0}, K::UnexpectedEof},
      // The event name count is read at offset 16, past a 6-byte file.
      {"2.1 without reserved bytes", {'A', 'C', 1, 2, 0, 0}, K::UnexpectedEof},
      {"action count beyond the data", header(2, 0, 500).zeros(100).take(), K::UnexpectedEof},
      {"frame count beyond the data", header(2, 0, 1).u32(0xFFFFFFFF).zeros(100).take(),
       K::UnexpectedEof},
      {"layer count beyond the data",
       header(2, 0, 1).u32(1).zeros(32).u32(0x10000000).zeros(64).take(), K::UnexpectedEof},
      {"attach point count beyond the data",
       header(2, 3, 1).u32(1).zeros(32).u32(0).i32(-1).u32(0xFFFFFFFF).zeros(32).take(),
       K::UnexpectedEof},
      {"event name count beyond the data", header(2, 1, 0).u32(1000).zeros(80).take(),
       K::UnexpectedEof},
      {"event name not valid text", header(2, 1, 0).u32(1).u8(0xB0).zeros(39).take(),
       K::InvalidString},
      {"fewer intervals than actions",
       header(2, 2, 3).u32(0).u32(0).u32(0).u32(0).f32(1).f32(1).take(), K::UnexpectedEof},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = ActFile::parse(c.bytes);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), c.kind);
  }

  // The reserved bytes are never needed by a file that stops before them.
  const auto bare = ActFile::parse(Bytes{'A', 'C', 0, 2, 0, 0});
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->actions.empty());
}

TEST(ActFile, ActionGroupIsStatic) {
  const auto group_file = [](std::vector<Motion> frames) {
    ActFile f;
    f.actions.resize(8);
    f.actions[0].frames = std::move(frames);
    return f;
  };
  const struct {
    const char* what;
    ActFile file;
    bool is_static;
  } cases[] = {
      {"same pictures every frame",
       group_file({frame_with({3, 4}), frame_with({3, 4}), frame_with({3, 4})}), true},
      {"order changes", group_file({frame_with({3, 4}), frame_with({4, 3})}), false},
      {"layer added", group_file({frame_with({3}), frame_with({3, 4})}), false},
      {"empty frame among drawn frames", group_file({frame_with({3}), frame_with({})}), false},
      {"drawn frame after an empty first", group_file({frame_with({}), frame_with({3})}), false},
      {"no layers anywhere", group_file({frame_with({}), frame_with({})}), true},
      {"no frames", group_file({}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.file.action_group_is_static(0), c.is_static);
  }

  ActFile forty;
  forty.actions.resize(40);
  forty.actions[32].frames = {frame_with({1}), frame_with({2})};
  EXPECT_TRUE(forty.action_group_is_static(5));  // group 5 starts at action 40: absent
  EXPECT_FALSE(forty.action_group_is_static(4));
  EXPECT_TRUE(forty.action_group_is_static(0xFFFFFFFF));
}

TEST(ActFile, AtkKeyframeIndex) {
  ActFile f;
  f.event_names = {"step", "ATK", "atk ", "Atk", "x"};
  const auto action_of = [](std::vector<std::int32_t> events) {
    Action a;
    for (auto e : events) a.frames.push_back(frame_with({}, e));
    return a;
  };
  f.actions = {
      action_of({-1, 0, 7, 1, -1, -1}),   // "ATK" on frame 3; id 7 has no name
      action_of({0, 2, -1, -1, -1, -1}),  // "atk " does not match: 6 - 2
      action_of({0}),                     // one frame, no match
      action_of({}),
      action_of({-5, 3, 1}),  // first match wins: "Atk"
  };
  EXPECT_EQ(atk_keyframe_index(f, 0), 3u);
  EXPECT_EQ(atk_keyframe_index(f, 1), 4u);
  EXPECT_EQ(atk_keyframe_index(f, 2), 0u);
  EXPECT_EQ(atk_keyframe_index(f, 3), 0u);
  EXPECT_EQ(atk_keyframe_index(f, 4), 1u);
  EXPECT_EQ(atk_keyframe_index(f, 99), 0u);
}

TEST(ActFile, HeadChainedAttachmentOffset) {
  const auto at = [](std::int32_t x, std::int32_t y) {
    Motion m;
    m.attach_points = {AnchorPoint{0, x, y, 0}, AnchorPoint{0, 999, 999, 0}};
    return m;
  };
  const Motion body = at(10, 20);
  const Motion head = at(4, 6);
  const Motion gear = at(1, 1);
  EXPECT_EQ(head_chained_attachment_offset(body, head, {1, 1}, gear, {2, 0.5f}), (Float2{15, 12}));
  // A zero head scale keeps the ratio 1 on that axis.
  EXPECT_EQ(head_chained_attachment_offset(body, head, {0, 1}, gear, {2, 0.5f}), (Float2{9, 12}));
  // A frame without points contributes nothing to its difference.
  EXPECT_EQ(head_chained_attachment_offset(Motion{}, head, {1, 1}, gear, {1, 1}), (Float2{3, 5}));
  EXPECT_EQ(head_chained_attachment_offset(body, Motion{}, {1, 1}, gear, {1, 1}), (Float2{0, 0}));

  // Extreme points wrap in 32 bits instead of overflowing.
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const auto wrapped =
      head_chained_attachment_offset(at(kMin, kMax), at(1, -1), {1, 1}, Motion{}, {1, 1});
  EXPECT_EQ(wrapped.x, static_cast<float>(kMax));
  EXPECT_EQ(wrapped.y, static_cast<float>(kMin));
}

}  // namespace
}  // namespace act_test
