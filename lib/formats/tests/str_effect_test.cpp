#include <kelvanor/formats/str_effect.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace str_effect_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::str_effect::EffectFrame;
using kelvanor::formats::str_effect::StrEffectFile;
using kelvanor::test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

FixtureWriter str_header(std::uint32_t layers, std::uint32_t frame_rate = 60,
                         std::uint32_t last_frame = 30) {
  FixtureWriter w;
  w.text("STRM").bytes({0x94, 0x01, 0xAA, 0xBB}).u32(frame_rate).u32(last_frame).u32(layers);
  w.fill(0xEE, 16);
  return w;
}

// A keyframe whose 31 words are 1.0, 2.0, ... (as floats) except the integer
// fields, which hold 100 + their word number.
void write_keyframe(FixtureWriter& w, std::int32_t frame) {
  const std::size_t integer_words[] = {0, 1, 21, 28, 29, 30};
  for (std::size_t word = 0; word < 31; ++word) {
    bool is_integer = false;
    for (auto i : integer_words) is_integer = is_integer || i == word;
    if (word == 0) {
      w.i32(frame);
    } else if (is_integer) {
      w.i32(static_cast<std::int32_t>(100 + word));
    } else {
      w.f32(static_cast<float>(word));
    }
  }
}

TEST(StrEffectFile, ReadsEveryKeyframeFieldAtItsOffset) {
  auto w = str_header(2, 0xFFFFFFFF, 7);
  w.i32(2).fixed_text("effect/a.bmp", 128).fixed_text("b.tga", 128);
  w.i32(2);
  write_keyframe(w, 0);
  write_keyframe(w, 5);
  w.i32(0).i32(0);  // a layer of two zero counts: 8 bytes
  w.zeros(3);       // trailing bytes are ignored
  const auto file = StrEffectFile::parse(w.take());
  ASSERT_TRUE(file) << file.error().to_string();
  EXPECT_EQ(file->frame_rate, 4294967295u);
  EXPECT_EQ(file->last_frame, 7u);
  EXPECT_EQ(file->version, (std::array<std::uint8_t, 2>{0x94, 0x01}));
  ASSERT_EQ(file->layers.size(), 2u);
  EXPECT_EQ(file->layers[0].texture_names, (std::vector<std::string>{"effect/a.bmp", "b.tga"}));
  EXPECT_TRUE(file->layers[1].texture_names.empty());
  EXPECT_TRUE(file->layers[1].keyframes.empty());

  ASSERT_EQ(file->layers[0].keyframes.size(), 2u);
  const EffectFrame& k = file->layers[0].keyframes[1];
  EXPECT_EQ(k.frame, 5);
  EXPECT_EQ(k.key_type, 101);
  EXPECT_EQ(k.position, (std::array<float, 2>{2, 3}));
  EXPECT_EQ(k.stored_values, (std::array<float, 8>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(k.corner_x, (std::array<float, 4>{12, 13, 14, 15}));
  EXPECT_EQ(k.corner_y, (std::array<float, 4>{16, 17, 18, 19}));
  EXPECT_EQ(k.texture_index, 20);
  EXPECT_EQ(k.texture_animation_mode, 121);
  EXPECT_EQ(k.texture_animation_speed, 22);
  EXPECT_EQ(k.rotation, 23);
  EXPECT_EQ(k.color, (std::array<float, 4>{24, 25, 26, 27}));
  EXPECT_EQ(k.source_blend, 128);
  EXPECT_EQ(k.destination_blend, 129);
  EXPECT_EQ(k.stored_value, 130);
}

TEST(StrEffectFile, HeaderLimits) {
  const auto kind_of = [](const Bytes& bytes) {
    const auto parsed = StrEffectFile::parse(bytes);
    return parsed ? FormatError::Kind::ReadOnly : parsed.error().kind();  // ReadOnly: parsed
  };
  EXPECT_EQ(kind_of(Bytes{'S', 'T', 'R'}), FormatError::Kind::UnexpectedEof);
  EXPECT_EQ(kind_of(Bytes{'S', 'T', 'R', 'X'}), FormatError::Kind::InvalidMagic);
  Bytes header = str_header(0).take();
  ASSERT_EQ(header.size(), 36u);
  EXPECT_TRUE(StrEffectFile::parse(header));
  header.pop_back();
  EXPECT_EQ(kind_of(header), FormatError::Kind::UnexpectedEof);
}

TEST(StrEffectFile, RejectsDamagedLayers) {
  using K = FormatError::Kind;
  const auto one_keyframe = [] {
    auto w = str_header(1);
    w.i32(0).i32(1);
    write_keyframe(w, 0);
    return w.take();
  }();
  ASSERT_TRUE(StrEffectFile::parse(one_keyframe));
  const struct {
    const char* what;
    Bytes bytes;
    K kind;
  } cases[] = {
      {"keyframe one byte short", Bytes(one_keyframe.begin(), one_keyframe.end() - 1),
       K::UnexpectedEof},
      {"layer count beyond the data", str_header(0xFFFFFFFF).zeros(64).take(), K::UnexpectedEof},
      {"negative texture count", str_header(1).i32(-1).i32(0).take(), K::UnexpectedEof},
      {"negative keyframe count", str_header(1).i32(0).i32(-1).take(), K::UnexpectedEof},
      {"texture count beyond the data", str_header(1).i32(1000).zeros(300).take(),
       K::UnexpectedEof},
      {"keyframe count beyond the data", str_header(1).i32(0).i32(0x7FFFFFFF).zeros(300).take(),
       K::UnexpectedEof},
      {"texture name not valid text", str_header(1).i32(1).u8(0xB0).zeros(127).i32(0).take(),
       K::InvalidString},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = StrEffectFile::parse(c.bytes);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), c.kind);
  }
}

}  // namespace
}  // namespace str_effect_test
