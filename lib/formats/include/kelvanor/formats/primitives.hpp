// The field readers several formats share: fixed-length text fields, texts
// with a 32-bit length in front, and three-float vectors.
//
// Pure functions over a `ByteCursor`: any thread.
#pragma once

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/error.hpp>

#include <cstddef>
#include <string>

namespace kelvanor::formats {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// A fixed-length text field of `length` bytes: cut at its first zero byte,
// decoded by its byte-order mark (UTF-8, UTF-16 LE or BE), otherwise as
// EUC-KR. The cursor always moves by the whole `length`. `InvalidString`
// when the text does not decode; `UnexpectedEof` on a short read.
FormatResult<std::string> read_string(ByteCursor& cursor, std::size_t length);

// An unsigned 32-bit length, then a text field of that many bytes.
FormatResult<std::string> read_length_string(ByteCursor& cursor);

// Three 32-bit floats: x, y, z.
FormatResult<Vec3> read_vec3(ByteCursor& cursor);

}  // namespace kelvanor::formats
