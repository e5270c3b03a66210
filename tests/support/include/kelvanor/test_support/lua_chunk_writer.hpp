// Lays out compiled script chunks (compiler versions 0x50 and 0x51) for
// tests: the header, function prototypes with constants, code, nested
// prototypes and debug information, and the instruction words of both
// versions. Test-only; not thread-safe.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::test_support {

enum class LuaVersion : std::uint8_t { V50 = 0x50, V51 = 0x51 };

// A constant as stored: nil, boolean, number, string (nullopt: a string of
// size 0), or a raw type byte with no data (for unknown types).
struct LuaConstant {
  struct RawType {
    std::uint8_t type;
  };
  std::variant<std::monostate, bool, double, std::optional<std::string>, RawType> value;

  static LuaConstant nil() { return {std::monostate{}}; }
  static LuaConstant boolean(bool b) { return {b}; }
  static LuaConstant number(double d) { return {d}; }
  static LuaConstant string(std::string s) { return {std::optional<std::string>(std::move(s))}; }
  static LuaConstant empty_string() { return {std::optional<std::string>()}; }
  static LuaConstant raw_type(std::uint8_t type) { return {RawType{type}}; }
};

struct LuaPrototype {
  std::string source = "@test.lua";
  std::vector<LuaConstant> constants;
  std::vector<std::uint32_t> code;
  std::vector<LuaPrototype> nested;
  // Debug information, read and dropped by the reader.
  std::uint32_t line_info_count = 0;
  std::vector<std::string> locals;
  std::vector<std::string> upvalue_names;
  // When set, written in place of the code count (to make bad counts).
  std::optional<std::int32_t> code_count_override;
};

class LuaChunkWriter {
 public:
  // Opcodes the evaluator knows, and a few it refuses.
  static constexpr std::uint32_t kMove = 0;
  static constexpr std::uint32_t kLoadK = 1;
  static constexpr std::uint32_t kGetGlobal = 5;
  static constexpr std::uint32_t kGetTable = 6;
  static constexpr std::uint32_t kSetGlobal = 7;
  static constexpr std::uint32_t kSetTable = 9;
  static constexpr std::uint32_t kNewTable = 10;

  static std::uint32_t return_opcode(LuaVersion v) { return v == LuaVersion::V50 ? 27 : 30; }
  static std::uint32_t setlist_opcode(LuaVersion v) { return v == LuaVersion::V50 ? 31 : 34; }
  // The RK operand that names constant `index`.
  static std::uint32_t constant(LuaVersion v, std::uint32_t index) {
    return (v == LuaVersion::V50 ? 250 : 256) + index;
  }

  static std::uint32_t abc(LuaVersion v, std::uint32_t op, std::uint32_t a, std::uint32_t b,
                           std::uint32_t c) {
    if (v == LuaVersion::V50) return op | c << 6 | b << 15 | a << 24;
    return op | a << 6 | c << 14 | b << 23;
  }
  static std::uint32_t abx(LuaVersion v, std::uint32_t op, std::uint32_t a, std::uint32_t bx) {
    if (v == LuaVersion::V50) return op | bx << 6 | a << 24;
    return op | a << 6 | bx << 14;
  }
  static std::uint32_t ret(LuaVersion v) { return abc(v, return_opcode(v), 0, 1, 0); }

  // The header with every byte as the reader expects it.
  static std::vector<std::uint8_t> header(LuaVersion v) {
    FixtureWriter w;
    w.bytes({0x1B, 0x4C, 0x75, 0x61}).u8(static_cast<std::uint8_t>(v));
    if (v == LuaVersion::V50) {
      w.bytes({1, 4, 4, 4, 6, 8, 9, 9, 8}).f64(3.14159265358979);
    } else {
      w.bytes({0, 1, 4, 4, 4, 8, 0});
    }
    return w.take();
  }

  // A main prototype that sets the global `name` to a new table of the
  // given key and value constants.
  static LuaPrototype global_table(
      LuaVersion v, const std::string& name,
      const std::vector<std::pair<LuaConstant, LuaConstant>>& entries) {
    LuaPrototype f;
    f.constants.push_back(LuaConstant::string(name));
    f.code.push_back(abc(v, kNewTable, 0, 0, 0));
    for (const auto& [key, value] : entries) {
      const auto k = static_cast<std::uint32_t>(f.constants.size());
      f.constants.push_back(key);
      f.constants.push_back(value);
      f.code.push_back(abc(v, kSetTable, 0, constant(v, k), constant(v, k + 1)));
    }
    f.code.push_back(abx(v, kSetGlobal, 0, 0));
    f.code.push_back(ret(v));
    return f;
  }

  // A main prototype that sets the global `name` to a new table whose keys
  // are fields of the global table `keys` (`name = { [keys.FIELD] = value }`),
  // as a table keyed by another chunk's constants is compiled.
  static LuaPrototype global_table_keyed_by(
      LuaVersion v, const std::string& name, const std::string& keys,
      const std::vector<std::pair<std::string, LuaConstant>>& entries) {
    LuaPrototype f;
    f.constants.push_back(LuaConstant::string(name));
    f.constants.push_back(LuaConstant::string(keys));
    f.code.push_back(abc(v, kNewTable, 0, 0, 0));
    f.code.push_back(abx(v, kGetGlobal, 1, 1));
    for (const auto& [field, value] : entries) {
      const auto k = static_cast<std::uint32_t>(f.constants.size());
      f.constants.push_back(LuaConstant::string(field));
      f.constants.push_back(value);
      f.code.push_back(abc(v, kGetTable, 2, 1, constant(v, k)));
      f.code.push_back(abc(v, kSetTable, 0, 2, constant(v, k + 1)));
    }
    f.code.push_back(abx(v, kSetGlobal, 0, 0));
    f.code.push_back(ret(v));
    return f;
  }

  static std::vector<std::uint8_t> chunk(LuaVersion v, const LuaPrototype& main) {
    FixtureWriter w;
    w.bytes(header(v));
    write_function(w, v, main);
    return w.take();
  }

  static void write_function(FixtureWriter& w, LuaVersion v, const LuaPrototype& f) {
    write_string(w, f.source);
    w.u32(0);                                              // line defined
    if (v == LuaVersion::V51) w.u32(0);                    // last line defined
    w.u8(0).u8(0).u8(v == LuaVersion::V50 ? 0 : 2).u8(2);  // upvalues, params, vararg, stack
    if (v == LuaVersion::V51) {
      write_code(w, f);
      write_constants(w, f);
      write_nested(w, v, f);
      write_debug(w, f);
    } else {
      write_debug(w, f);
      write_constants(w, f);
      write_nested(w, v, f);
      write_code(w, f);
    }
  }

  static void write_string(FixtureWriter& w, const std::optional<std::string>& s) {
    if (!s) {
      w.i32(0);
      return;
    }
    w.i32(static_cast<std::int32_t>(s->size() + 1)).text(*s).u8(0);
  }

 private:
  static void write_code(FixtureWriter& w, const LuaPrototype& f) {
    w.i32(f.code_count_override.value_or(static_cast<std::int32_t>(f.code.size())));
    for (const auto word : f.code) w.u32(word);
  }
  static void write_constants(FixtureWriter& w, const LuaPrototype& f) {
    w.i32(static_cast<std::int32_t>(f.constants.size()));
    for (const auto& c : f.constants) {
      if (std::holds_alternative<std::monostate>(c.value)) {
        w.u8(0);
      } else if (const auto* b = std::get_if<bool>(&c.value)) {
        w.u8(1).u8(*b ? 1 : 0);
      } else if (const auto* d = std::get_if<double>(&c.value)) {
        w.u8(3).f64(*d);
      } else if (const auto* s = std::get_if<std::optional<std::string>>(&c.value)) {
        w.u8(4);
        write_string(w, *s);
      } else {
        w.u8(std::get<LuaConstant::RawType>(c.value).type);
      }
    }
  }
  static void write_nested(FixtureWriter& w, LuaVersion v, const LuaPrototype& f) {
    w.i32(static_cast<std::int32_t>(f.nested.size()));
    for (const auto& n : f.nested) write_function(w, v, n);
  }
  static void write_debug(FixtureWriter& w, const LuaPrototype& f) {
    w.i32(static_cast<std::int32_t>(f.line_info_count));
    for (std::uint32_t i = 0; i < f.line_info_count; ++i) w.u32(i + 1);
    w.i32(static_cast<std::int32_t>(f.locals.size()));
    for (const auto& name : f.locals) {
      write_string(w, name);
      w.u32(0).u32(1);
    }
    w.i32(static_cast<std::int32_t>(f.upvalue_names.size()));
    for (const auto& name : f.upvalue_names) write_string(w, name);
  }
};

}  // namespace kelvanor::test_support
