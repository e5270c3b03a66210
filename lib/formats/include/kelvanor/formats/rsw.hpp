// A map's world file: the names of the map's other files, the water, the sun
// light, the ground bounds and the placed objects (static models, point
// lights, ambient sounds and ambient effects).
//
// Owns: `RswFile`, `RswObject` and the four object records with their
// parsers. Pure apart from one warning log line: any thread.
// Failure: a wrong signature, short data or a name that does not decode
// gives a `FormatError` and nothing partial. An object of unknown type is not
// an error: it ends the object list with a warning and the parse succeeds.
#pragma once

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/primitives.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::formats::rsw {

// A static model placed on the map. Positions are relative to the middle of
// the ground, ten units to a ground cube; rotations are degrees about X, Y, Z.
struct RswModel {
  std::optional<std::string> name;             // 1.3 or later
  std::optional<std::int32_t> animation_type;  // 1.3 or later
  std::optional<float> animation_speed;        // 1.3 or later
  std::optional<std::int32_t> block_type;      // 1.3 or later
  std::string model_file_name;
  std::string node_name;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale;

  // `build_number` is the file's (present from 2.5 on); it decides, compared
  // as unsigned, whether 2.6 records carry an extra byte.
  [[nodiscard]] static FormatResult<RswModel> parse(ByteCursor& cursor, std::uint8_t major,
                                                    std::uint8_t minor,
                                                    std::optional<std::int32_t> build_number);

  friend bool operator==(const RswModel&, const RswModel&) = default;
};

struct RswLight {
  std::string name;
  Vec3 position;
  // Red, green, blue, each clamped to [0, 1] when read (NaN stays NaN).
  Vec3 color;
  float range = 0;

  [[nodiscard]] static FormatResult<RswLight> parse(ByteCursor& cursor);

  friend bool operator==(const RswLight&, const RswLight&) = default;
};

struct RswSound {
  std::string name;
  std::string sound_file_name;
  Vec3 position;
  float volume = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float range = 0;
  // Seconds between replays; files before major version 2 store none and
  // get 4.0.
  float cycle = 4.0f;

  [[nodiscard]] static FormatResult<RswSound> parse(ByteCursor& cursor, std::uint8_t major);

  friend bool operator==(const RswSound&, const RswSound&) = default;
};

struct RswEffect {
  std::string name;
  Vec3 position;
  std::uint32_t effect_id = 0;
  float emit_speed = 0;
  std::array<float, 4> parameters{};

  [[nodiscard]] static FormatResult<RswEffect> parse(ByteCursor& cursor);

  friend bool operator==(const RswEffect&, const RswEffect&) = default;
};

// Type numbers 1 to 4 in the file, in this order.
using RswObject = std::variant<RswModel, RswLight, RswSound, RswEffect>;

struct RswFile {
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;
  std::string ini_file_name;
  std::string gnd_file_name;
  // From 1.4 on the third and fourth names are the altitude grid and the
  // source file; before 1.4 the third is the source file and there is no
  // fourth.
  std::string third_name;
  std::optional<std::string> fourth_name;

  // Water: absent from 2.6 on, and in files too old to carry each field.
  std::optional<float> water_level;
  std::optional<std::int32_t> water_type;
  std::optional<float> wave_height;
  std::optional<float> wave_speed;
  std::optional<float> wave_pitch;
  std::optional<std::int32_t> water_animation_speed;

  // Sun light, degrees and red-green-blue colours.
  std::optional<std::int32_t> light_longitude;
  std::optional<std::int32_t> light_latitude;
  std::optional<Vec3> diffuse_color;
  std::optional<Vec3> ambient_color;
  std::optional<float> light_opacity;

  std::optional<std::int32_t> ground_top;
  std::optional<std::int32_t> ground_bottom;
  std::optional<std::int32_t> ground_left;
  std::optional<std::int32_t> ground_right;

  std::vector<RswObject> objects;

  // Reads a whole file. Every version is accepted.
  [[nodiscard]] static FormatResult<RswFile> parse(std::span<const std::uint8_t> bytes);

  friend bool operator==(const RswFile&, const RswFile&) = default;
};

}  // namespace kelvanor::formats::rsw
