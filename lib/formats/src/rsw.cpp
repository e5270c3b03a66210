#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/rsw.hpp>

#include <algorithm>
#include <cstring>

#include "map_read_support.hpp"

namespace kelvanor::formats::rsw {

namespace {

using map_support::FieldReader;
using map_support::version_at_least;

constexpr std::size_t kFileNameBytes = 40;
constexpr std::size_t kObjectNameBytes = 80;
// The smallest record of a known object kind (a light) with its type number;
// nothing smaller can be appended to the list.
constexpr std::size_t kSmallestObjectBytes = 4 + kObjectNameBytes + 12 + 12 + 4;

float clamp_unit(float value) { return map_support::clamp_keep_nan(value, 0.0f, 1.0f); }

}  // namespace

FormatResult<RswModel> RswModel::parse(ByteCursor& cursor, std::uint8_t major, std::uint8_t minor,
                                       std::optional<std::int32_t> build_number) {
  FieldReader r(cursor);
  RswModel model;
  if (version_at_least(major, minor, 1, 3)) {
    model.name = r.text(kFileNameBytes);
    model.animation_type = r.i32();
    model.animation_speed = r.f32();
    model.block_type = r.i32();
  }
  // The build number is compared as unsigned: a negative one counts as a
  // very late build.
  if (version_at_least(major, minor, 2, 6) && build_number &&
      static_cast<std::uint32_t>(*build_number) >= 186) {
    r.skip(1);
  }
  model.model_file_name = r.text(kObjectNameBytes);
  model.node_name = r.text(kObjectNameBytes);
  model.position = r.vec3();
  model.rotation = r.vec3();
  model.scale = r.vec3();
  return r.finish(std::move(model));
}

FormatResult<RswLight> RswLight::parse(ByteCursor& cursor) {
  FieldReader r(cursor);
  RswLight light;
  light.name = r.text(kObjectNameBytes);
  light.position = r.vec3();
  const Vec3 color = r.vec3();
  light.color = Vec3{clamp_unit(color.x), clamp_unit(color.y), clamp_unit(color.z)};
  light.range = r.f32();
  return r.finish(std::move(light));
}

FormatResult<RswSound> RswSound::parse(ByteCursor& cursor, std::uint8_t major) {
  FieldReader r(cursor);
  RswSound sound;
  sound.name = r.text(kObjectNameBytes);
  sound.sound_file_name = r.text(kObjectNameBytes);
  sound.position = r.vec3();
  sound.volume = r.f32();
  sound.width = r.u32();
  sound.height = r.u32();
  sound.range = r.f32();
  sound.cycle = major >= 2 ? r.f32() : 4.0f;
  return r.finish(std::move(sound));
}

FormatResult<RswEffect> RswEffect::parse(ByteCursor& cursor) {
  FieldReader r(cursor);
  RswEffect effect;
  effect.name = r.text(kObjectNameBytes);
  effect.position = r.vec3();
  effect.effect_id = r.u32();
  effect.emit_speed = r.f32();
  for (auto& p : effect.parameters) p = r.f32();
  return r.finish(std::move(effect));
}

FormatResult<RswFile> RswFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return tl::make_unexpected(FormatError::unexpected_eof());
  if (std::memcmp(bytes.data(), "GRSW", 4) != 0) {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  if (bytes.size() < 6) return tl::make_unexpected(FormatError::unexpected_eof());

  ByteCursor cursor(bytes);
  cursor.set_position(4);
  FieldReader r(cursor);
  RswFile file;
  const std::uint8_t major = file.version_major = r.u8();
  const std::uint8_t minor = file.version_minor = r.u8();
  const auto at_least = [&](std::uint8_t a, std::uint8_t b) {
    return version_at_least(major, minor, a, b);
  };

  std::optional<std::int32_t> build_number;
  if (at_least(2, 5)) build_number = r.i32();
  if (at_least(2, 2)) r.skip(1);

  file.ini_file_name = r.text(kFileNameBytes);
  file.gnd_file_name = r.text(kFileNameBytes);
  file.third_name = r.text(kFileNameBytes);
  if (at_least(1, 4)) file.fourth_name = r.text(kFileNameBytes);

  // The water moved out of the world file in 2.6.
  if (!at_least(2, 6)) {
    if (at_least(1, 3)) file.water_level = r.f32();
    if (at_least(1, 8)) {
      file.water_type = r.i32();
      file.wave_height = r.f32();
      file.wave_speed = r.f32();
      file.wave_pitch = r.f32();
    }
    if (at_least(1, 9)) file.water_animation_speed = r.i32();
  }

  if (at_least(1, 5)) {
    file.light_longitude = r.i32();
    file.light_latitude = r.i32();
    file.diffuse_color = r.vec3();
    file.ambient_color = r.vec3();
  }
  if (at_least(1, 7)) file.light_opacity = r.f32();
  if (at_least(1, 6)) {
    file.ground_top = r.i32();
    file.ground_bottom = r.i32();
    file.ground_left = r.i32();
    file.ground_right = r.i32();
  }

  // Each object takes at least its 4-byte type number; the list is reserved
  // only for as many objects as the remaining bytes could hold.
  const std::size_t count = r.count(r.u32(), 4, 0);
  if (r.ok()) file.objects.reserve(std::min(count, cursor.remaining() / kSmallestObjectBytes));
  for (std::size_t i = 0; i < count && r.ok(); ++i) {
    const std::int32_t type = r.i32();
    if (!r.ok()) break;
    switch (type) {
      case 1:
        file.objects.emplace_back(r.keep(RswModel::parse(cursor, major, minor, build_number)));
        break;
      case 2:
        file.objects.emplace_back(r.keep(RswLight::parse(cursor)));
        break;
      case 3:
        file.objects.emplace_back(r.keep(RswSound::parse(cursor, major)));
        break;
      case 4:
        file.objects.emplace_back(r.keep(RswEffect::parse(cursor)));
        break;
      default:
        common::logger("kelvanor_formats::rsw")
            ->warn("unknown RSW object type {}, stopping object parse", type);
        return r.finish(std::move(file));
    }
  }
  return r.finish(std::move(file));
}

}  // namespace kelvanor::formats::rsw
