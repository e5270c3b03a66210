#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace rsw_test {
namespace {

using kelvanor::formats::ByteCursor;
using kelvanor::formats::FormatError;
using kelvanor::formats::Vec3;
using kelvanor::formats::rsw::RswEffect;
using kelvanor::formats::rsw::RswFile;
using kelvanor::formats::rsw::RswLight;
using kelvanor::formats::rsw::RswModel;
using kelvanor::formats::rsw::RswObject;
using kelvanor::formats::rsw::RswSound;
using kelvanor::test_support::FixtureWriter;
namespace map_files = kelvanor::test_support::map_files;

// Which optional parts a world file of some version carries, written out by
// hand for each version; the writer lays out exactly these.
struct RswLayout {
  std::uint8_t major;
  std::uint8_t minor;
  std::optional<std::int32_t> build;
  bool skipped_byte;
  bool fourth_name;
  bool water_level;
  bool waves;  // water type, wave height, speed and pitch
  bool water_animation;
  bool light;
  bool opacity;
  bool ground;
  bool model_details;  // model name, animation type and speed, block type
  bool model_extra_byte;
  bool sound_cycle;
};

map_files::Xyz xyz(Vec3 v) { return {v.x, v.y, v.z}; }

RswModel sample_model(const RswLayout& l) {
  RswModel m;
  if (l.model_details) {
    m.name = "tree01";
    m.animation_type = 2;
    m.animation_speed = 1.5f;
    m.block_type = 7;
  }
  m.model_file_name = "nature\\tree.rsm";
  m.node_name = "trunk";
  m.position = {-100, 12.5f, 340};
  m.rotation = {0, 90, 180};
  m.scale = {1, 2, 3};
  return m;
}

RswLight sample_light() { return RswLight{"lamp", {1, 2, 3}, {0.25f, 0.5f, 1}, 60}; }

RswSound sample_sound(const RswLayout& l) {
  return RswSound{"bird", "birds.wav", {4, 5, 6}, 0.8f, 10, 20, 150, l.sound_cycle ? 9.5f : 4.0f};
}

RswEffect sample_effect() {
  return RswEffect{"smoke", {7, 8, 9}, 47, 0.5f, {1.5f, 2.5f, 3.5f, 4.5f}};
}

map_files::RswModelLayout model_layout(const RswModel& m) {
  map_files::RswModelLayout out;
  if (m.name) out.details = {*m.name, *m.animation_type, *m.animation_speed, *m.block_type};
  out.file_name = m.model_file_name;
  out.node_name = m.node_name;
  out.position = xyz(m.position);
  out.rotation = xyz(m.rotation);
  out.scale = xyz(m.scale);
  return out;
}

void write_model(FixtureWriter& w, const RswLayout& l, const RswModel& m) {
  map_files::write_rsw_model(w, model_layout(m), l.model_extra_byte);
}

// The file as the layout says, the record the reader must make of it, and
// where the object count lies.
struct SampleRsw {
  std::vector<std::uint8_t> bytes;
  RswFile expected;
  std::size_t count_at = 0;
};

SampleRsw sample_file(const RswLayout& l) {
  RswFile f;
  f.version_major = l.major;
  f.version_minor = l.minor;
  f.ini_file_name = "map.ini";
  f.gnd_file_name = "map.gnd";
  f.third_name = "map.gat";
  if (l.fourth_name) f.fourth_name = "map.src";
  if (l.water_level) f.water_level = -3.5f;
  if (l.waves) {
    f.water_type = 4;
    f.wave_height = 1.25f;
    f.wave_speed = 2.25f;
    f.wave_pitch = 45;
  }
  if (l.water_animation) f.water_animation_speed = 6;
  if (l.light) {
    f.light_longitude = 45;
    f.light_latitude = -30;
    f.diffuse_color = Vec3{0.9f, 0.8f, 0.7f};
    f.ambient_color = Vec3{0.1f, 0.2f, 0.3f};
  }
  if (l.opacity) f.light_opacity = 0.75f;
  if (l.ground) {
    f.ground_top = -500;
    f.ground_bottom = 500;
    f.ground_left = -400;
    f.ground_right = 400;
  }
  f.objects = {sample_model(l), sample_light(), sample_sound(l), sample_effect()};

  map_files::RswLayout out;
  out.major = l.major;
  out.minor = l.minor;
  out.build = l.build;
  out.skipped_byte = l.skipped_byte;
  out.ini = f.ini_file_name;
  out.gnd = f.gnd_file_name;
  out.third = f.third_name;
  out.fourth = f.fourth_name;
  out.water_level = f.water_level;
  if (f.water_type) out.waves = {*f.water_type, *f.wave_height, *f.wave_speed, *f.wave_pitch};
  out.water_animation = f.water_animation_speed;
  if (f.light_longitude) {
    out.light = {*f.light_longitude, *f.light_latitude, xyz(*f.diffuse_color),
                 xyz(*f.ambient_color)};
  }
  out.opacity = f.light_opacity;
  if (f.ground_top) {
    out.ground = {*f.ground_top, *f.ground_bottom, *f.ground_left, *f.ground_right};
  }
  out.model_extra_byte = l.model_extra_byte;
  out.objects.push_back(model_layout(std::get<RswModel>(f.objects[0])));
  const auto light = sample_light();
  out.objects.push_back(
      map_files::RswLightLayout{light.name, xyz(light.position), xyz(light.color), light.range});
  const auto sound = sample_sound(l);
  out.objects.push_back(map_files::RswSoundLayout{
      sound.name, sound.sound_file_name, xyz(sound.position), sound.volume, sound.width,
      sound.height, sound.range, l.sound_cycle ? std::optional<float>(sound.cycle) : std::nullopt});
  const auto effect = sample_effect();
  out.objects.push_back(map_files::RswEffectLayout{
      effect.name, xyz(effect.position), effect.effect_id, effect.emit_speed, effect.parameters});
  out.trailing = 9;  // ignored
  auto written = map_files::write_rsw(out);
  return {std::move(written.bytes), f, written.count_at};
}

TEST(RswFile, ReadsExactlyTheFieldsEachVersionGates) {
  //            ver     build  skip  4th    level  waves  anim   light  opac   ground detail extra
  //            cycle
  const RswLayout layouts[] = {
      {1, 2, {}, false, false, false, false, false, false, false, false, false, false, false},
      {1, 3, {}, false, false, true, false, false, false, false, false, true, false, false},
      {1, 4, {}, false, true, true, false, false, false, false, false, true, false, false},
      {1, 5, {}, false, true, true, false, false, true, false, false, true, false, false},
      {1, 6, {}, false, true, true, false, false, true, false, true, true, false, false},
      {1, 7, {}, false, true, true, false, false, true, true, true, true, false, false},
      {1, 8, {}, false, true, true, true, false, true, true, true, true, false, false},
      {1, 9, {}, false, true, true, true, true, true, true, true, true, false, false},
      {2, 0, {}, false, true, true, true, true, true, true, true, true, false, true},
      {2, 2, {}, true, true, true, true, true, true, true, true, true, false, true},
      {2, 5, 186, true, true, true, true, true, true, true, true, true, false, true},
      {2, 6, 185, true, true, false, false, false, true, true, true, true, false, true},
      {2, 6, 186, true, true, false, false, false, true, true, true, true, true, true},
      // The build number is compared unsigned: -1 is a very late build.
      {2, 6, -1, true, true, false, false, false, true, true, true, true, true, true},
      {3, 0, 200, true, true, false, false, false, true, true, true, true, true, true},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(testing::Message()
                 << int{l.major} << "." << int{l.minor} << " build " << l.build.value_or(0));
    const auto sample = sample_file(l);
    const auto rsw = RswFile::parse(sample.bytes);
    ASSERT_TRUE(rsw.has_value()) << rsw.error().to_string();
    EXPECT_EQ(*rsw, sample.expected);
  }
}

TEST(RswFile, UnknownObjectTypeEndsTheListWithAWarning) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  ASSERT_TRUE(kelvanor::common::install_logging(kelvanor::common::LogFilter{}, sink));

  const RswLayout l{2, 1, {}, false, true, true, true, true, true, true, true, true, false, true};
  const auto sample = sample_file(l);
  // The second object (the light) gets type 9; the rest is not read. It
  // follows the count, the model's type and its 248-byte record.
  const std::size_t light_type = sample.count_at + 4 + 4 + 248;
  ASSERT_EQ(sample.bytes[light_type], 2);
  FixtureWriter patcher;
  patcher.bytes(sample.bytes).patch<std::int32_t>(light_type, 9);

  const auto rsw = RswFile::parse(patcher.data());
  ASSERT_TRUE(rsw.has_value()) << rsw.error().to_string();
  ASSERT_EQ(rsw->objects.size(), 1u);
  EXPECT_EQ(rsw->objects[0], sample.expected.objects[0]);
  kelvanor::common::logger("kelvanor_formats::rsw")->flush();
  EXPECT_NE(out.str().find("unknown RSW object type 9, stopping object parse"), std::string::npos)
      << out.str();
}

TEST(RswLight, ColourIsClampedKeepingNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  FixtureWriter w;
  w.fixed_text("l", 80).f32(1).f32(2).f32(3).f32(1.5f).f32(-0.2f).f32(0.5f).f32(10);
  w.fixed_text("n", 80).zeros(12).f32(nan).f32(-nan).f32(1e30f).f32(0);
  ByteCursor cursor(w.data());

  const auto light = RswLight::parse(cursor);
  ASSERT_TRUE(light.has_value());
  EXPECT_EQ(light->color, (Vec3{1, 0, 0.5f}));
  EXPECT_EQ(light->range, 10);

  const auto nan_light = RswLight::parse(cursor);
  ASSERT_TRUE(nan_light.has_value());
  EXPECT_TRUE(std::isnan(nan_light->color.x));
  EXPECT_TRUE(std::isnan(nan_light->color.y));
  EXPECT_EQ(nan_light->color.z, 1);
  EXPECT_TRUE(cursor.at_end());
}

TEST(RswModel, ExtraByteNeedsBothVersionAndBuild) {
  // Without a build number a 2.6 record has no extra byte.
  const RswLayout l{2, 6, {}, true, true, false, false, false, true, true, true, true, false, true};
  FixtureWriter w;
  write_model(w, l, sample_model(l));
  ByteCursor cursor(w.data());
  const auto model = RswModel::parse(cursor, 2, 6, std::nullopt);
  ASSERT_TRUE(model.has_value());
  EXPECT_EQ(*model, sample_model(l));
  EXPECT_TRUE(cursor.at_end());
}

TEST(RswFile, RefusesDamagedFiles) {
  const RswLayout l{1, 9, {}, false, true, true, true, true, true, true, true, true, false, false};
  const auto sample = sample_file(l);
  const auto& good = sample.bytes;
  const auto prefix = [&](std::size_t n) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // Header up to the object count: 6 + 4 names + 6 water + 9 light + 4 ground.
  const std::size_t count_at = 6 + 160 + 4 * 6 + 4 * 9 + 16;
  ASSERT_EQ(count_at, sample.count_at);
  auto huge_count = prefix(count_at + 4 + 40);
  FixtureWriter w;
  w.bytes(huge_count).patch<std::uint32_t>(count_at, 0xFFFFFFFF);
  auto bad_magic = good;
  bad_magic[3] = 'X';

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    FormatError::Kind expected = FormatError::Kind::UnexpectedEof;
  };
  const Case cases[] = {
      {"3 bytes", prefix(3)},
      {"wrong magic", bad_magic, FormatError::Kind::InvalidMagic},
      {"5 bytes", prefix(5)},
      {"inside the names", prefix(100)},
      {"inside the water", prefix(6 + 160 + 10)},
      {"before the object count", prefix(count_at + 2)},
      {"object count 4294967295", w.take()},
      {"inside the last object", std::vector<std::uint8_t>(good.begin(), good.end() - 9 - 1)},
  };
  for (const auto& c : cases) {
    const auto rsw = RswFile::parse(c.bytes);
    ASSERT_FALSE(rsw.has_value()) << c.what;
    EXPECT_EQ(rsw.error().kind(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace rsw_test
