// Effect animations (STR files): a keyframed 2D effect with a frame rate, a
// last frame and layers, each with its texture names and the keyframes that
// place, turn, colour and blend a textured quad.
//
// Pure values and functions: any thread. `StrEffectFile::parse` keeps every
// value as stored, returns a `FormatError` for damaged input (a negative
// count or one the remaining bytes cannot hold is `UnexpectedEof`) and never
// a partial file.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::formats::str_effect {

// One keyframe, every field as stored.
struct EffectFrame {
  // The frame from which the keyframe applies.
  std::int32_t frame = 0;
  // 0: values; 1: per-frame changes added to the keyframe before it.
  std::int32_t key_type = 0;
  // Relative to the point (320, 320).
  std::array<float, 2> position{};
  // Stored unchanged; nothing reads them.
  std::array<float, 8> stored_values{};
  // The quad's four corners.
  std::array<float, 4> corner_x{};
  std::array<float, 4> corner_y{};
  float texture_index = 0;
  std::int32_t texture_animation_mode = 0;
  float texture_animation_speed = 0;
  // In 1/1024 of a full turn.
  float rotation = 0;
  // Red, green, blue, alpha, each 0 to 255.
  std::array<float, 4> color{};
  std::int32_t source_blend = 0;
  std::int32_t destination_blend = 0;
  // Stored unchanged.
  std::int32_t stored_value = 0;

  friend bool operator==(const EffectFrame&, const EffectFrame&) = default;
};

struct EffectLayer {
  std::vector<std::string> texture_names;
  std::vector<EffectFrame> keyframes;

  friend bool operator==(const EffectLayer&, const EffectLayer&) = default;
};

struct StrEffectFile {
  std::vector<EffectLayer> layers;
  std::uint32_t frame_rate = 0;
  // 0: no limit.
  std::uint32_t last_frame = 0;
  // The first two bytes of the version field.
  std::array<std::uint8_t, 2> version{};

  [[nodiscard]] static FormatResult<StrEffectFile> parse(std::span<const std::uint8_t> bytes);

  friend bool operator==(const StrEffectFile&, const StrEffectFile&) = default;
};

}  // namespace kelvanor::formats::str_effect
