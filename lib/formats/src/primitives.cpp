#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/text.hpp>

#include <algorithm>

namespace kelvanor::formats {

FormatResult<std::string> read_string(ByteCursor& cursor, std::size_t length) {
  auto field = cursor.read_bytes(length);
  if (!field) return tl::make_unexpected(field.error());
  auto text = *field;
  const auto zero = std::find(text.begin(), text.end(), std::uint8_t{0});
  text = text.first(static_cast<std::size_t>(zero - text.begin()));

  std::optional<std::string> decoded;
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
    const auto rest = text.subspan(3);
    if (is_valid_utf8(rest)) decoded.emplace(rest.begin(), rest.end());
  } else if (text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE) {
    decoded = decode_utf16le_strict(text.subspan(2));
  } else if (text.size() >= 2 && text[0] == 0xFE && text[1] == 0xFF) {
    decoded = decode_utf16be_strict(text.subspan(2));
  } else {
    decoded = decode_euc_kr_strict(text);
  }
  if (!decoded) return tl::make_unexpected(FormatError::invalid_string());
  return std::move(*decoded);
}

FormatResult<std::string> read_length_string(ByteCursor& cursor) {
  auto length = cursor.read_u32();
  if (!length) return tl::make_unexpected(length.error());
  return read_string(cursor, *length);
}

FormatResult<Vec3> read_vec3(ByteCursor& cursor) {
  if (cursor.remaining() < 12) {
    cursor.set_position(cursor.data().size());
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  Vec3 v;
  v.x = *cursor.read_f32();
  v.y = *cursor.read_f32();
  v.z = *cursor.read_f32();
  return v;
}

}  // namespace kelvanor::formats
