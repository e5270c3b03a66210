// Sprite animations (ACT files): per action a sequence of frames, each frame
// a stack of layers placing pictures of the matching sprite image file, with
// optional frame events and attach points; plus the three queries the rest of
// the client asks of an animation.
//
// Pure values and functions: any thread. `ActFile::parse` returns a
// `FormatError` for damaged input and never a partial file; the queries never
// fail.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::formats::act {

// Where a head or headgear sits on a frame. The first and last words are kept
// as stored; nothing here interprets them.
struct AnchorPoint {
  std::int32_t word0 = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t word3 = 0;

  friend bool operator==(const AnchorPoint&, const AnchorPoint&) = default;
};

// One layer of a frame: one picture of the sprite placed, mirrored, tinted,
// scaled and rotated. Fields a file version does not carry keep these
// defaults.
struct SpriteFrame {
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Negative: no picture.
  std::int32_t sprite_index = 0;
  // Not 0: mirrored horizontally.
  std::int32_t mirror = 0;
  // Red, green, blue, alpha.
  std::array<std::uint8_t, 4> color{255, 255, 255, 255};
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  // Degrees.
  std::int32_t rotation = 0;
  // 0: indexed picture; anything else: true-colour picture.
  std::int32_t sprite_type = 0;
  // Present together, in files that carry them.
  std::optional<std::int32_t> width;
  std::optional<std::int32_t> height;

  friend bool operator==(const SpriteFrame&, const SpriteFrame&) = default;
};

// One frame of an action.
struct Motion {
  std::vector<SpriteFrame> layers;
  std::vector<AnchorPoint> attach_points;
  // Stored unchanged; nothing here interprets them.
  std::array<std::int32_t, 8> words{};
  // Index into the file's event names; -1 for none.
  std::int32_t event_id = -1;

  friend bool operator==(const Motion&, const Motion&) = default;
};

struct Action {
  std::vector<Motion> frames;

  friend bool operator==(const Action&, const Action&) = default;
};

struct ActFile {
  // Indexed by action index = group * 8 + direction slot.
  std::vector<Action> actions;
  std::vector<std::string> event_names;
  // One frame time per action in units of 24 ms, or empty when the file has
  // none.
  std::vector<float> intervals;
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;

  [[nodiscard]] static FormatResult<ActFile> parse(std::span<const std::uint8_t> bytes);

  // True when the group shows no visible animation: its first direction has
  // no frames, or every frame shows the same pictures in the same order.
  [[nodiscard]] bool action_group_is_static(std::uint32_t group) const;

  friend bool operator==(const ActFile&, const ActFile&) = default;
};

// The frame of an action at which an attack lands: the first frame whose
// event is named "atk" (ASCII case ignored), else the second-to-last frame,
// else 0.
[[nodiscard]] std::size_t atk_keyframe_index(const ActFile& act, std::size_t action_index);

struct Float2 {
  float x = 0;
  float y = 0;

  friend bool operator==(const Float2&, const Float2&) = default;
};

// The offset to add to a headgear layer's position so that it follows the
// head, which itself follows the body, each through the first attach point
// of its frame. Point differences are taken in 32-bit integers and wrap on
// overflow (the points are outside data).
[[nodiscard]] Float2 head_chained_attachment_offset(const Motion& body, const Motion& head,
                                                    Float2 head_scale, const Motion& gear,
                                                    Float2 gear_scale);

}  // namespace kelvanor::formats::act
