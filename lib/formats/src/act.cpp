#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/primitives.hpp>

#include <cstring>
#include <utility>
#include "format_version.hpp"

namespace kelvanor::formats::act {
namespace {

constexpr std::size_t kEventNameLength = 40;
constexpr std::size_t kAnchorPointSize = 16;

using Version = FormatVersion;

tl::unexpected<FormatError> eof() { return tl::make_unexpected(FormatError::unexpected_eof()); }

std::size_t layer_record_size(Version v) {
  if (v.at_least(2, 5)) return 44;
  if (v.at_least(2, 4)) return 36;
  if (v.at_least(2, 0)) return 32;
  return 16;
}

// The eight words, the layer count, and from 2.0 the event id and from 2.3
// the attach point count: the least a frame record can take.
std::size_t min_frame_record_size(Version v) {
  std::size_t size = 32 + 4;
  if (v.at_least(2, 0)) size += 4;
  if (v.at_least(2, 3)) size += 4;
  return size;
}

// Reads one layer whose whole record the caller has checked is present.
SpriteFrame read_layer(ByteCursor& c, Version v) {
  SpriteFrame layer;
  layer.x = *c.read_i32();
  layer.y = *c.read_i32();
  layer.sprite_index = *c.read_i32();
  layer.mirror = *c.read_i32();
  if (v.at_least(2, 0)) {
    for (auto& channel : layer.color) channel = *c.read_u8();
    if (v.at_least(2, 4)) {
      layer.scale_x = *c.read_f32();
      layer.scale_y = *c.read_f32();
    } else {
      layer.scale_x = layer.scale_y = *c.read_f32();
    }
    layer.rotation = *c.read_i32();
    layer.sprite_type = *c.read_i32();
    if (v.at_least(2, 5)) {
      layer.width = *c.read_i32();
      layer.height = *c.read_i32();
    }
  }
  return layer;
}

FormatResult<Motion> read_frame(ByteCursor& c, Version v) {
  Motion frame;
  for (auto& word : frame.words) {
    auto value = c.read_i32();
    if (!value) return eof();
    word = *value;
  }

  auto layer_count = c.read_u32();
  if (!layer_count) return eof();
  const std::size_t layer_size = layer_record_size(v);
  if (*layer_count > c.remaining() / layer_size) return eof();
  frame.layers.reserve(*layer_count);
  for (std::uint32_t i = 0; i < *layer_count; ++i) frame.layers.push_back(read_layer(c, v));

  if (v.at_least(2, 0)) {
    auto event_id = c.read_i32();
    if (!event_id) return eof();
    frame.event_id = *event_id;
  }
  if (v.at_least(2, 3)) {
    auto point_count = c.read_u32();
    if (!point_count) return eof();
    if (*point_count > c.remaining() / kAnchorPointSize) return eof();
    frame.attach_points.reserve(*point_count);
    for (std::uint32_t i = 0; i < *point_count; ++i) {
      AnchorPoint point;
      point.word0 = *c.read_i32();
      point.x = *c.read_i32();
      point.y = *c.read_i32();
      point.word3 = *c.read_i32();
      frame.attach_points.push_back(point);
    }
  }
  return frame;
}

bool is_atk(const std::string& name) {
  if (name.size() != 3) return false;
  const char* expected = "atk";
  for (std::size_t i = 0; i < 3; ++i) {
    char ch = name[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != expected[i]) return false;
  }
  return true;
}

// a - b in 32-bit two's complement: attach points are outside data, and the
// difference of two extreme values must wrap rather than be undefined.
std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

FormatResult<ActFile> ActFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return eof();
  if (bytes[0] != 'A' || bytes[1] != 'C') return tl::make_unexpected(FormatError::invalid_magic());
  if (bytes.size() < 6) return eof();

  ByteCursor c(bytes);
  c.set_position(2);
  ActFile file;
  file.version_minor = *c.read_u8();
  file.version_major = *c.read_u8();
  const std::uint16_t action_count = *c.read_u16();
  // Bytes 6 to 15 are reserved and never read: a file with no actions and
  // no later fields may end at byte 6.
  c.set_position(16);
  const Version v{file.version_major, file.version_minor};

  // Every action holds at least its 4-byte frame count.
  if (action_count > c.remaining() / 4) return eof();
  file.actions.reserve(action_count);
  const std::size_t min_frame_size = min_frame_record_size(v);
  for (std::uint16_t a = 0; a < action_count; ++a) {
    auto frame_count = c.read_u32();
    if (!frame_count) return eof();
    if (*frame_count > c.remaining() / min_frame_size) return eof();
    Action action;
    action.frames.reserve(*frame_count);
    for (std::uint32_t f = 0; f < *frame_count; ++f) {
      auto frame = read_frame(c, v);
      if (!frame) return tl::make_unexpected(frame.error());
      action.frames.push_back(std::move(*frame));
    }
    file.actions.push_back(std::move(action));
  }

  if (v.at_least(2, 1)) {
    auto name_count = c.read_u32();
    if (!name_count) return eof();
    if (*name_count > c.remaining() / kEventNameLength) return eof();
    file.event_names.reserve(*name_count);
    for (std::uint32_t i = 0; i < *name_count; ++i) {
      auto name = read_string(c, kEventNameLength);
      if (!name) return tl::make_unexpected(name.error());
      file.event_names.push_back(std::move(*name));
    }
  }

  if (v.at_least(2, 2)) {
    if (action_count > c.remaining() / 4) return eof();
    file.intervals.reserve(action_count);
    for (std::uint16_t a = 0; a < action_count; ++a) file.intervals.push_back(*c.read_f32());
  }
  return file;
}

bool ActFile::action_group_is_static(std::uint32_t group) const {
  const std::uint64_t first = static_cast<std::uint64_t>(group) * 8;
  if (first >= actions.size()) return true;
  const auto& frames = actions[static_cast<std::size_t>(first)].frames;
  if (frames.empty()) return true;

  const auto& reference = frames.front().layers;
  if (reference.empty()) {
    for (const auto& frame : frames) {
      if (!frame.layers.empty()) return false;
    }
    return true;
  }
  for (const auto& frame : frames) {
    if (frame.layers.size() != reference.size()) return false;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      if (frame.layers[i].sprite_index != reference[i].sprite_index) return false;
    }
  }
  return true;
}

std::size_t atk_keyframe_index(const ActFile& act, std::size_t action_index) {
  if (action_index >= act.actions.size()) return 0;
  const auto& frames = act.actions[action_index].frames;
  if (frames.empty()) return 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::int32_t id = frames[i].event_id;
    if (id < 0 || static_cast<std::size_t>(id) >= act.event_names.size()) continue;
    if (is_atk(act.event_names[static_cast<std::size_t>(id)])) return i;
  }
  return frames.size() >= 2 ? frames.size() - 2 : 0;
}

Float2 head_chained_attachment_offset(const Motion& body, const Motion& head, Float2 head_scale,
                                      const Motion& gear, Float2 gear_scale) {
  const auto difference = [](const Motion& from, const Motion& to) {
    if (from.attach_points.empty() || to.attach_points.empty()) return Float2{};
    const auto& a = from.attach_points.front();
    const auto& b = to.attach_points.front();
    return Float2{static_cast<float>(wrapping_sub(a.x, b.x)),
                  static_cast<float>(wrapping_sub(a.y, b.y))};
  };
  const Float2 d1 = difference(body, head);
  const Float2 d2 = difference(head, gear);
  // A head scale of exactly 0 would divide by zero; it keeps the ratio 1.
  const float ratio_x = head_scale.x == 0.0f ? 1.0f : gear_scale.x / head_scale.x;
  const float ratio_y = head_scale.y == 0.0f ? 1.0f : gear_scale.y / head_scale.y;
  return Float2{d1.x * ratio_x + d2.x, d1.y * ratio_y + d2.y};
}

}  // namespace kelvanor::formats::act
