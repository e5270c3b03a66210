#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/str_effect.hpp>

#include <cstddef>
#include <utility>

namespace kelvanor::formats::str_effect {
namespace {

constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kTextureNameLength = 128;
constexpr std::size_t kKeyframeSize = 124;
// A layer with no textures and no keyframes: its two counts.
constexpr std::size_t kMinLayerSize = 8;

tl::unexpected<FormatError> eof() { return tl::make_unexpected(FormatError::unexpected_eof()); }

// A signed count: negative, or more records than the remaining bytes can
// hold, is refused before anything is reserved for it.
FormatResult<std::size_t> read_count(ByteCursor& c, std::size_t record_size) {
  auto count = c.read_i32();
  if (!count) return eof();
  if (*count < 0 || static_cast<std::size_t>(*count) > c.remaining() / record_size) return eof();
  return static_cast<std::size_t>(*count);
}

template <std::size_t N>
void read_floats(ByteCursor& c, std::array<float, N>& out) {
  for (auto& value : out) value = *c.read_f32();
}

// The caller has checked that the whole record is present.
EffectFrame read_keyframe(ByteCursor& c) {
  EffectFrame key;
  key.frame = *c.read_i32();
  key.key_type = *c.read_i32();
  read_floats(c, key.position);
  read_floats(c, key.stored_values);
  read_floats(c, key.corner_x);
  read_floats(c, key.corner_y);
  key.texture_index = *c.read_f32();
  key.texture_animation_mode = *c.read_i32();
  key.texture_animation_speed = *c.read_f32();
  key.rotation = *c.read_f32();
  read_floats(c, key.color);
  key.source_blend = *c.read_i32();
  key.destination_blend = *c.read_i32();
  key.stored_value = *c.read_i32();
  return key;
}

}  // namespace

FormatResult<StrEffectFile> StrEffectFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return eof();
  if (bytes[0] != 'S' || bytes[1] != 'T' || bytes[2] != 'R' || bytes[3] != 'M') {
    return tl::make_unexpected(FormatError::invalid_magic());
  }
  if (bytes.size() < kHeaderSize) return eof();

  ByteCursor c(bytes);
  c.set_position(4);
  StrEffectFile file;
  file.version[0] = *c.read_u8();
  file.version[1] = *c.read_u8();
  c.set_position(8);
  file.frame_rate = *c.read_u32();
  file.last_frame = *c.read_u32();
  const std::uint32_t layer_count = *c.read_u32();
  c.set_position(kHeaderSize);

  if (layer_count > c.remaining() / kMinLayerSize) return eof();
  file.layers.reserve(layer_count);
  for (std::uint32_t l = 0; l < layer_count; ++l) {
    EffectLayer layer;
    auto texture_count = read_count(c, kTextureNameLength);
    if (!texture_count) return tl::make_unexpected(texture_count.error());
    layer.texture_names.reserve(*texture_count);
    for (std::size_t t = 0; t < *texture_count; ++t) {
      auto name = read_string(c, kTextureNameLength);
      if (!name) return tl::make_unexpected(name.error());
      layer.texture_names.push_back(std::move(*name));
    }
    auto key_count = read_count(c, kKeyframeSize);
    if (!key_count) return tl::make_unexpected(key_count.error());
    layer.keyframes.reserve(*key_count);
    for (std::size_t k = 0; k < *key_count; ++k) layer.keyframes.push_back(read_keyframe(c));
    file.layers.push_back(std::move(layer));
  }
  return file;
}

}  // namespace kelvanor::formats::str_effect
