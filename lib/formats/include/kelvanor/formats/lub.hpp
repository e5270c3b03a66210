// Compiled script chunks (two compiler versions, 0x50 and 0x51) that only
// build tables and assign them to globals, run by a restricted evaluator
// that knows the handful of instructions such code compiles to: constants,
// globals, table creation, reads and writes. No function is called, no
// arithmetic is done and no jump is followed, so running a chunk from the
// game data can do nothing but fill a `LuaState`.
//
// Every problem of a chunk is a `LubError`; nothing is logged and nothing is
// read past the end of the bytes. A state belongs to the thread that builds
// it.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kelvanor::formats::lub {

class LubError {
 public:
  enum class Kind : std::uint8_t {
    NotCompiled,
    UnsupportedLuaVersion,
    UnsupportedLayout,
    TruncatedChunk,
    UnknownConstantType,
    UnsupportedOpcode,
    WrongValueType,
  };

  [[nodiscard]] static LubError not_compiled() { return LubError(Kind::NotCompiled, 0); }
  [[nodiscard]] static LubError unsupported_lua_version(std::uint8_t version) {
    return LubError(Kind::UnsupportedLuaVersion, version);
  }
  [[nodiscard]] static LubError unsupported_layout() {
    return LubError(Kind::UnsupportedLayout, 0);
  }
  [[nodiscard]] static LubError truncated_chunk() { return LubError(Kind::TruncatedChunk, 0); }
  [[nodiscard]] static LubError unknown_constant_type(std::uint8_t type) {
    return LubError(Kind::UnknownConstantType, type);
  }
  [[nodiscard]] static LubError unsupported_opcode(std::uint32_t opcode) {
    return LubError(Kind::UnsupportedOpcode, opcode);
  }
  [[nodiscard]] static LubError wrong_value_type() { return LubError(Kind::WrongValueType, 0); }

  [[nodiscard]] Kind kind() const { return kind_; }
  // The version byte, constant type byte or opcode (0 for other variants).
  [[nodiscard]] std::uint32_t payload() const { return payload_; }

  // "unsupported lua version 0x52", "unknown constant type 9", ...
  [[nodiscard]] std::string to_string() const;
  [[nodiscard]] std::string message() const { return to_string(); }

  friend bool operator==(const LubError&, const LubError&) = default;

 private:
  LubError(Kind kind, std::uint32_t payload) : kind_(kind), payload_(payload) {}

  Kind kind_;
  std::uint32_t payload_;
};

[[nodiscard]] inline std::string to_string(const LubError& error) { return error.to_string(); }

template <typename T>
using LubResult = tl::expected<T, LubError>;

// An immutable byte string as stored in the chunk (normally EUC-KR, not
// decoded), shared by reference counting.
class LuaString {
 public:
  LuaString() = default;
  explicit LuaString(std::span<const std::uint8_t> bytes)
      : bytes_(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end())) {}
  explicit LuaString(std::string_view bytes)
      : LuaString(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {}

  [[nodiscard]] std::span<const std::uint8_t> bytes() const {
    if (!bytes_) return {};
    return *bytes_;
  }
  [[nodiscard]] std::string_view view() const {
    const auto b = bytes();
    return {reinterpret_cast<const char*>(b.data()), b.size()};
  }

  friend bool operator==(const LuaString& a, const LuaString& b) { return a.view() == b.view(); }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

struct LuaStringHash {
  std::size_t operator()(const LuaString& s) const {
    return std::hash<std::string_view>{}(s.view());
  }
};

// A value as the evaluator knows it.
struct Nil {
  friend bool operator==(Nil, Nil) = default;
};
struct Bool {
  bool value = false;
  friend bool operator==(Bool, Bool) = default;
};
struct Number {
  double value = 0;
  // Bit for bit, so that a value compares equal to its own copy even as NaN.
  friend bool operator==(Number a, Number b);
};
struct Str {
  LuaString bytes;
  friend bool operator==(const Str&, const Str&) = default;
};
// An index into `LuaState::tables`; copies name the same table.
struct Table {
  std::size_t index = 0;
  friend bool operator==(Table, Table) = default;
};
using Value = std::variant<Nil, Bool, Number, Str, Table>;

// A table key: a number by its 64-bit pattern (0 and -0 differ; a NaN key
// matches only the same NaN bits) or a byte string.
class Key {
 public:
  [[nodiscard]] static Key number(double value);
  [[nodiscard]] static Key str(LuaString bytes);

  [[nodiscard]] bool is_number() const { return std::holds_alternative<std::uint64_t>(key_); }
  [[nodiscard]] bool is_str() const { return !is_number(); }
  // The number (only for a number key).
  [[nodiscard]] double number() const;
  // The bytes (empty for a number key).
  [[nodiscard]] std::span<const std::uint8_t> str_bytes() const;

  friend bool operator==(const Key&, const Key&) = default;
  friend struct KeyHash;

 private:
  explicit Key(std::variant<std::uint64_t, LuaString> key) : key_(std::move(key)) {}

  std::variant<std::uint64_t, LuaString> key_;
};

struct KeyHash {
  std::size_t operator()(const Key& key) const;
};

// A table: no array part; storing Nil stores an entry holding Nil.
using LuaTable = std::unordered_map<Key, Value, KeyHash>;

// The globals and tables made by the chunks loaded into it, in turn; each
// chunk sees what the chunks before it made.
class LuaState {
 public:
  // Tables in creation order; a `Table` value indexes this list.
  std::vector<LuaTable> tables;
  std::unordered_map<LuaString, Value, LuaStringHash> globals;

  // The table the global `name` (bytes) refers to; null when the global is
  // missing, is not a table, or names no table of this state.
  [[nodiscard]] const LuaTable* global_table(std::string_view name) const;
};

// A function prototype as kept: constants and instruction words.
struct Function {
  std::vector<Value> constants;
  std::vector<std::uint32_t> code;
};

// The bytes of a chunk and the position of the next byte to read; a read
// that would pass the end fails with `TruncatedChunk`.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t position() const { return position_; }
  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }

  LubResult<std::uint8_t> u8();
  LubResult<std::uint32_t> u32();
  LubResult<std::int32_t> i32();
  LubResult<double> f64();
  LubResult<std::span<const std::uint8_t>> bytes(std::size_t count);
  LubResult<void> skip(std::uint64_t count);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Whether the bytes start with the compiled-chunk signature 1B 4C 75 61.
[[nodiscard]] bool is_compiled_chunk(std::span<const std::uint8_t> bytes);

// Checks the header, reads the main prototype and runs it into `state`. On
// an error the state keeps what the instructions before the failing one did.
LubResult<void> load_chunk(std::span<const std::uint8_t> bytes, LuaState& state);

// The pieces of a prototype, read with the chunk's version byte (0x50 or
// 0x51). Prototypes nested more than 63 levels deep are refused with
// `UnsupportedLayout`: a damaged chunk must not exhaust the stack.
LubResult<Function> read_function(Reader& reader, std::uint8_t version);
LubResult<std::vector<Value>> read_constants(Reader& reader, std::uint8_t version);
LubResult<std::vector<std::uint32_t>> read_code(Reader& reader, std::uint8_t version);
LubResult<void> read_debug(Reader& reader);

using IdNameTable = std::unordered_map<std::uint16_t, std::string>;

// The accessory view id -> sprite name table from the global AccNameTable
// that the accessory id and name chunks build; `WrongValueType` when there
// is no such table.
[[nodiscard]] LubResult<IdNameTable> build_accessory_table_from_lub(
    std::span<const std::uint8_t> accessory_id_chunk,
    std::span<const std::uint8_t> accessory_name_chunk);

// The job id -> job name table from the global JobNameTable built by the
// chunks, loaded in order; empty when there is no such table.
[[nodiscard]] LubResult<IdNameTable> parse_job_name_lub(
    std::span<const std::span<const std::uint8_t>> chunks);

// Number -> constant name from every string-keyed entry with a number value
// in 0..65535 of every table the chunk builds (tables in creation order).
[[nodiscard]] LubResult<IdNameTable> parse_jt_identity_lub(std::span<const std::uint8_t> chunk);

}  // namespace kelvanor::formats::lub
