// The strict JSON reader and the pretty writer of the settings files.
//
// Owns: `JsonValue`, a tree that keeps every object member in document order
// (a name given twice stays twice) and the line and column of every value,
// so that the record readers (json_record.hpp) can tell a repeated key from a
// map's later entry and report errors found after parsing at their place.
// Numbers keep the text they were written with.
// Threads: pure functions; any thread may call them.
// Failure: `parse_json` returns a `JsonError` whose message ends with
// "at line L column C"; nothing throws or aborts on outside text. Lines count
// from 1 at each line feed; columns count characters (code points) from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::common::json {

// Containers nested deeper than this are refused.
inline constexpr std::size_t kJsonDepthLimit = 64;

struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// Why a text or a value was refused. A record reader fills `record` and `key`
// with the innermost record and key the problem lies in, when a value reader
// below it left them empty.
struct JsonError {
  std::string problem;
  TextPosition position;
  std::string record;
  std::string key;

  // "Record.key: problem at line L column C" ("Record: ..." without a key,
  // the bare problem outside any record).
  [[nodiscard]] std::string message() const;
};

enum class JsonType : std::uint8_t { Null, Boolean, Number, String, Array, Object };

struct JsonMember;

struct JsonValue {
  JsonType type = JsonType::Null;
  TextPosition position;
  bool boolean = false;
  // A string's contents (escapes decoded, UTF-8) or a number as written.
  std::string text;
  std::vector<JsonValue> elements;
  std::vector<JsonMember> members;

  [[nodiscard]] static JsonValue null();
  [[nodiscard]] static JsonValue from_bool(bool value);
  // `text` must be a JSON number; writers make it from a value.
  [[nodiscard]] static JsonValue number(std::string text);
  [[nodiscard]] static JsonValue string(std::string text);
  [[nodiscard]] static JsonValue array(std::vector<JsonValue> elements);
  [[nodiscard]] static JsonValue object(std::vector<JsonMember> members);
};

struct JsonMember {
  std::string name;
  // The position of the member's name.
  TextPosition position;
  JsonValue value;
};

// Reads one JSON value (RFC 8259) with nothing but whitespace after it.
// Strings must be valid UTF-8 and may use every standard escape; a \u escape
// of half a surrogate pair is refused. A leading UTF-8 byte-order mark is
// skipped (the RFC allows it, and some editors write one).
[[nodiscard]] tl::expected<JsonValue, JsonError> parse_json(std::string_view text);

// The pretty form: each member and element on its own line, two spaces per
// level, ": " after a name, [] and {} when empty, no newline at the end.
// Strings escape only '"', '\' and U+0000 to U+001F (as \u00xx); invalid UTF-8
// in them is written as U+FFFD so that the output always reads back.
[[nodiscard]] std::string print_json(const JsonValue& value);

// A short description of a value's kind for error texts ("a string",
// "the number 1024.5").
[[nodiscard]] std::string describe_json(const JsonValue& value);

// The shortest text that reads back to the same 32-bit float, with ".0" on
// whole values in plain notation (0.8, 125.0, 1e-7, 3.4028235e38). JSON has
// no form for infinities and NaN, and writing null would leave a file that
// no longer reads: infinities are written as the largest finite value of
// their sign, NaN as 0.0.
[[nodiscard]] std::string format_f32(float value);

}  // namespace kelvanor::common::json
