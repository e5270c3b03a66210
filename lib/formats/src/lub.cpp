#include <kelvanor/formats/lub.hpp>

#include <kelvanor/formats/euc_kr.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>

// Early return of an error result, as every read below may fail.
// `var` names a new variable, so it cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LUB_TRY(var, expr)                                             \
  auto var##_result = (expr);                                          \
  if (!var##_result) return tl::make_unexpected(var##_result.error()); \
  auto var = std::move(*var##_result)
// NOLINTEND(bugprone-macro-parentheses)

#define LUB_CHECK(expr)                                                    \
  do {                                                                     \
    auto check_result_ = (expr);                                           \
    if (!check_result_) return tl::make_unexpected(check_result_.error()); \
  } while (false)

namespace kelvanor::formats::lub {

std::string LubError::to_string() const {
  switch (kind_) {
    case Kind::NotCompiled:
      return "not a compiled lua chunk";
    case Kind::UnsupportedLuaVersion:
      return fmt::format("unsupported lua version {:#x}", payload_);
    case Kind::UnsupportedLayout:
      return "unsupported chunk layout";
    case Kind::TruncatedChunk:
      return "unexpected end of chunk";
    case Kind::UnknownConstantType:
      return fmt::format("unknown constant type {}", payload_);
    case Kind::UnsupportedOpcode:
      return fmt::format("unsupported opcode {}", payload_);
    case Kind::WrongValueType:
      return "value is not of the expected type";
  }
  return "unknown error";
}

bool operator==(Number a, Number b) {
  return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
}

Key Key::number(double value) { return Key(std::bit_cast<std::uint64_t>(value)); }
Key Key::str(LuaString bytes) { return Key(std::move(bytes)); }

double Key::number() const {
  const auto* bits = std::get_if<std::uint64_t>(&key_);
  return bits ? std::bit_cast<double>(*bits) : 0.0;
}

std::span<const std::uint8_t> Key::str_bytes() const {
  const auto* s = std::get_if<LuaString>(&key_);
  return s ? s->bytes() : std::span<const std::uint8_t>{};
}

std::size_t KeyHash::operator()(const Key& key) const {
  if (const auto* bits = std::get_if<std::uint64_t>(&key.key_)) {
    return std::hash<std::uint64_t>{}(*bits);
  }
  // Strings and numbers live in one table; a salt keeps their hashes apart.
  return LuaStringHash{}(std::get<LuaString>(key.key_)) ^ 0x9E3779B97F4A7C15ULL;
}

const LuaTable* LuaState::global_table(std::string_view name) const {
  const auto it = globals.find(LuaString(name));
  if (it == globals.end()) return nullptr;
  const auto* table = std::get_if<Table>(&it->second);
  if (!table || table->index >= tables.size()) return nullptr;
  return &tables[table->index];
}

// ---- Reading ----

LubResult<std::span<const std::uint8_t>> Reader::bytes(std::size_t count) {
  if (remaining() < count) {
    position_ = bytes_.size();
    return tl::make_unexpected(LubError::truncated_chunk());
  }
  const auto out = bytes_.subspan(position_, count);
  position_ += count;
  return out;
}

LubResult<void> Reader::skip(std::uint64_t count) {
  if (remaining() < count) {
    position_ = bytes_.size();
    return tl::make_unexpected(LubError::truncated_chunk());
  }
  position_ += static_cast<std::size_t>(count);
  return {};
}

LubResult<std::uint8_t> Reader::u8() {
  return bytes(1).map([](auto b) { return b[0]; });
}

LubResult<std::uint32_t> Reader::u32() {
  return bytes(4).map([](auto b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  });
}

LubResult<std::int32_t> Reader::i32() {
  return u32().map([](std::uint32_t v) { return static_cast<std::int32_t>(v); });
}

LubResult<double> Reader::f64() {
  return bytes(8).map([](auto b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(v);
  });
}

namespace {

constexpr std::uint8_t kVersion50 = 0x50;
constexpr std::uint8_t kVersion51 = 0x51;
constexpr std::array<std::uint8_t, 4> kSignature = {0x1B, 0x4C, 0x75, 0x61};

// Nested prototypes are read recursively; a damaged chunk could nest them
// without end, so the depth is capped well above what a compiler emits for
// table-building code.
constexpr int kMaxNestingDepth = 64;

// A signed 32-bit count or size; negative ones are no layout we read.
LubResult<std::uint32_t> read_count(Reader& reader) {
  LUB_TRY(count, reader.i32());
  if (count < 0) return tl::make_unexpected(LubError::unsupported_layout());
  return static_cast<std::uint32_t>(count);
}

// A string: size 0 means none; otherwise the bytes, the last of which (the
// terminator) is dropped whatever its value.
LubResult<std::optional<LuaString>> read_lua_string(Reader& reader) {
  LUB_TRY(size, read_count(reader));
  if (size == 0) return std::optional<LuaString>{};
  LUB_TRY(bytes, reader.bytes(size));
  return std::optional<LuaString>(LuaString(bytes.first(bytes.size() - 1)));
}

LubResult<Function> read_function_at(Reader& reader, std::uint8_t version, int depth);

LubResult<void> read_nested_at(Reader& reader, std::uint8_t version, int depth) {
  LUB_TRY(count, read_count(reader));
  for (std::uint32_t i = 0; i < count; ++i) {
    LUB_CHECK(read_function_at(reader, version, depth));
  }
  return {};
}

LubResult<Function> read_function_at(Reader& reader, std::uint8_t version, int depth) {
  if (depth >= kMaxNestingDepth) return tl::make_unexpected(LubError::unsupported_layout());
  Function function;
  LUB_CHECK(read_lua_string(reader));                    // source name
  LUB_CHECK(reader.skip(4));                             // line defined
  if (version == kVersion51) LUB_CHECK(reader.skip(4));  // last line defined
  LUB_CHECK(reader.skip(4));  // upvalues, parameters, vararg flag, stack size
  if (version == kVersion51) {
    LUB_TRY(code, read_code(reader, version));
    function.code = std::move(code);
    LUB_TRY(constants, read_constants(reader, version));
    function.constants = std::move(constants);
    LUB_CHECK(read_nested_at(reader, version, depth + 1));
    LUB_CHECK(read_debug(reader));
  } else {
    LUB_CHECK(read_debug(reader));
    LUB_TRY(constants, read_constants(reader, version));
    function.constants = std::move(constants);
    LUB_CHECK(read_nested_at(reader, version, depth + 1));
    LUB_TRY(code, read_code(reader, version));
    function.code = std::move(code);
  }
  return function;
}

}  // namespace

LubResult<Function> read_function(Reader& reader, std::uint8_t version) {
  return read_function_at(reader, version, 0);
}

LubResult<std::vector<Value>> read_constants(Reader& reader, std::uint8_t /*version*/) {
  LUB_TRY(count, read_count(reader));
  std::vector<Value> constants;
  // Every constant takes at least its type byte: reserve no more than the
  // bytes left can fill.
  constants.reserve(std::min<std::size_t>(count, reader.remaining()));
  for (std::uint32_t i = 0; i < count; ++i) {
    LUB_TRY(type, reader.u8());
    switch (type) {
      case 0:
        constants.emplace_back(Nil{});
        break;
      case 1: {
        LUB_TRY(flag, reader.u8());
        constants.emplace_back(Bool{flag != 0});
        break;
      }
      case 3: {
        LUB_TRY(number, reader.f64());
        constants.emplace_back(Number{number});
        break;
      }
      case 4: {
        LUB_TRY(text, read_lua_string(reader));
        if (text) {
          constants.emplace_back(Str{std::move(*text)});
        } else {
          constants.emplace_back(Nil{});
        }
        break;
      }
      default:
        return tl::make_unexpected(LubError::unknown_constant_type(type));
    }
  }
  return constants;
}

LubResult<std::vector<std::uint32_t>> read_code(Reader& reader, std::uint8_t /*version*/) {
  LUB_TRY(count, read_count(reader));
  // A count beyond the bytes left ends in TruncatedChunk all the same; fail
  // before reserving anything for it.
  if (reader.remaining() / 4 < count) {
    LUB_CHECK(reader.skip(std::uint64_t{count} * 4));
  }
  std::vector<std::uint32_t> code;
  code.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    LUB_TRY(word, reader.u32());
    code.push_back(word);
  }
  return code;
}

LubResult<void> read_debug(Reader& reader) {
  LUB_TRY(line_count, read_count(reader));
  LUB_CHECK(reader.skip(std::uint64_t{line_count} * 4));
  LUB_TRY(local_count, read_count(reader));
  for (std::uint32_t i = 0; i < local_count; ++i) {
    LUB_CHECK(read_lua_string(reader));
    LUB_CHECK(reader.skip(8));  // start and end program counters
  }
  LUB_TRY(upvalue_count, read_count(reader));
  for (std::uint32_t i = 0; i < upvalue_count; ++i) LUB_CHECK(read_lua_string(reader));
  return {};
}

bool is_compiled_chunk(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// ---- Running ----

namespace {

// The fields of an instruction word, by compiler version.
struct Layout {
  int a_shift;
  int b_shift;
  int c_shift;
  int bx_shift;
  std::uint32_t constant_base;  // an RK operand at or above this names a constant
  std::uint32_t return_opcode;
};

constexpr Layout kLayout50{24, 15, 6, 6, 250, 27};
constexpr Layout kLayout51{6, 23, 14, 14, 256, 30};

constexpr std::uint32_t kLoadK = 1;
constexpr std::uint32_t kGetGlobal = 5;
constexpr std::uint32_t kGetTable = 6;
constexpr std::uint32_t kSetGlobal = 7;
constexpr std::uint32_t kSetTable = 9;
constexpr std::uint32_t kNewTable = 10;

constexpr std::size_t kRegisterCount = 256;

class Evaluator {
 public:
  Evaluator(const Function& function, const Layout& layout, LuaState& state)
      : function_(function), layout_(layout), state_(state), registers_(kRegisterCount) {}

  LubResult<void> run() {
    for (const std::uint32_t word : function_.code) {
      const std::uint32_t opcode = word & 0x3F;
      if (opcode == layout_.return_opcode) return {};
      const std::uint32_t a = (word >> layout_.a_shift) & 0xFF;
      const std::uint32_t b = (word >> layout_.b_shift) & 0x1FF;
      const std::uint32_t c = (word >> layout_.c_shift) & 0x1FF;
      const std::uint32_t bx = (word >> layout_.bx_shift) & 0x3FFFF;
      switch (opcode) {
        case kLoadK: {
          if (bx >= function_.constants.size()) return wrong_type();
          registers_[a] = function_.constants[bx];
          break;
        }
        case kGetGlobal: {
          LUB_TRY(name, global_name(bx));
          const auto it = state_.globals.find(name);
          registers_[a] = it == state_.globals.end() ? Value{Nil{}} : it->second;
          break;
        }
        case kGetTable: {
          if (b >= kRegisterCount) return wrong_type();
          const auto* table = std::get_if<Table>(&registers_[b]);
          if (!table) return wrong_type();
          LUB_TRY(key, key_operand(c));
          if (table->index >= state_.tables.size()) return wrong_type();
          const auto& entries = state_.tables[table->index];
          const auto it = entries.find(key);
          registers_[a] = it == entries.end() ? Value{Nil{}} : it->second;
          break;
        }
        case kSetGlobal: {
          LUB_TRY(name, global_name(bx));
          state_.globals.insert_or_assign(std::move(name), registers_[a]);
          break;
        }
        case kSetTable: {
          const auto* table = std::get_if<Table>(&registers_[a]);
          if (!table) return wrong_type();
          LUB_TRY(key, key_operand(b));
          LUB_TRY(value, rk(c));
          if (table->index >= state_.tables.size()) return wrong_type();
          state_.tables[table->index].insert_or_assign(std::move(key), std::move(value));
          break;
        }
        case kNewTable: {
          state_.tables.emplace_back();
          registers_[a] = Table{state_.tables.size() - 1};
          break;
        }
        default:
          return tl::make_unexpected(LubError::unsupported_opcode(opcode));
      }
    }
    return {};
  }

 private:
  static tl::unexpected<LubError> wrong_type() {
    return tl::make_unexpected(LubError::wrong_value_type());
  }

  LubResult<LuaString> global_name(std::uint32_t bx) const {
    if (bx >= function_.constants.size()) return wrong_type();
    const auto* name = std::get_if<Str>(&function_.constants[bx]);
    if (!name) return wrong_type();
    return name->bytes;
  }

  // A register, or a constant when the operand is at or above the base.
  LubResult<Value> rk(std::uint32_t operand) const {
    if (operand >= layout_.constant_base) {
      const auto index = operand - layout_.constant_base;
      if (index >= function_.constants.size()) return wrong_type();
      return function_.constants[index];
    }
    return registers_[operand];
  }

  LubResult<Key> key_operand(std::uint32_t operand) const {
    // Read in place: a moved-out copy of the value is what g++ 12 takes for
    // a table pointer that may be used uninitialised.
    const auto value = rk(operand);
    if (!value) return tl::make_unexpected(value.error());
    if (const auto* n = std::get_if<Number>(&*value)) return Key::number(n->value);
    if (const auto* s = std::get_if<Str>(&*value)) return Key::str(s->bytes);
    return wrong_type();
  }

  const Function& function_;
  const Layout& layout_;
  LuaState& state_;
  std::vector<Value> registers_;
};

// Checks the header bytes in order: missing bytes are a truncated chunk, a
// byte with another value an unsupported layout. Returns the version byte.
LubResult<std::uint8_t> read_header(Reader& reader, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return tl::make_unexpected(LubError::truncated_chunk());
  if (!is_compiled_chunk(bytes)) return tl::make_unexpected(LubError::not_compiled());
  LUB_CHECK(reader.skip(4));
  LUB_TRY(version, reader.u8());
  if (version != kVersion50 && version != kVersion51) {
    return tl::make_unexpected(LubError::unsupported_lua_version(version));
  }
  // Each group must be present in full before any byte of it is compared.
  const auto expect = [&](std::initializer_list<std::uint8_t> wanted) -> LubResult<void> {
    LUB_TRY(got, reader.bytes(wanted.size()));
    if (!std::equal(wanted.begin(), wanted.end(), got.begin())) {
      return tl::make_unexpected(LubError::unsupported_layout());
    }
    return {};
  };
  if (version == kVersion50) {
    LUB_CHECK(expect({1, 4, 4, 4}));  // endianness, int, size_t, instruction sizes
    LUB_CHECK(expect({6, 8, 9, 9}));  // opcode, A, B, C field widths
    LUB_CHECK(expect({8}));           // number size
    LUB_CHECK(reader.skip(8));        // test number, not checked
  } else {
    LUB_CHECK(reader.skip(1));        // format, any value
    LUB_CHECK(expect({1, 4, 4, 4}));  // endianness, int, size_t, instruction sizes
    LUB_CHECK(expect({8}));           // number size
    LUB_CHECK(expect({0}));           // integral-number flag
  }
  return version;
}

}  // namespace

LubResult<void> load_chunk(std::span<const std::uint8_t> bytes, LuaState& state) {
  Reader reader(bytes);
  LUB_TRY(version, read_header(reader, bytes));
  LUB_TRY(function, read_function(reader, version));
  return Evaluator(function, version == kVersion50 ? kLayout50 : kLayout51, state).run();
}

// ---- Builders ----

namespace {

// Entries with a number key in 0..65535 and a string value: the key cut
// toward zero -> the decoded string. When several keys cut to the same id,
// the smallest key wins, so that an integral key beats its fractions.
IdNameTable numbered_names(const LuaTable& table) {
  std::unordered_map<std::uint16_t, std::pair<double, const Str*>> chosen;
  for (const auto& [key, value] : table) {
    if (!key.is_number()) continue;
    const double number = key.number();
    if (!(number >= 0.0 && number <= 65535.0)) continue;  // also skips NaN
    const auto* text = std::get_if<Str>(&value);
    if (!text) continue;
    const auto id = static_cast<std::uint16_t>(number);
    const auto it = chosen.find(id);
    if (it == chosen.end() || number < it->second.first) chosen[id] = {number, text};
  }
  IdNameTable out;
  for (const auto& [id, entry] : chosen) {
    out.emplace(id, lua_table::decode_euc_kr(entry.second->bytes.bytes()));
  }
  return out;
}

}  // namespace

LubResult<IdNameTable> build_accessory_table_from_lub(
    std::span<const std::uint8_t> accessory_id_chunk,
    std::span<const std::uint8_t> accessory_name_chunk) {
  LuaState state;
  LUB_CHECK(load_chunk(accessory_id_chunk, state));
  LUB_CHECK(load_chunk(accessory_name_chunk, state));
  const auto* table = state.global_table("AccNameTable");
  if (!table) return tl::make_unexpected(LubError::wrong_value_type());
  return numbered_names(*table);
}

LubResult<IdNameTable> parse_job_name_lub(std::span<const std::span<const std::uint8_t>> chunks) {
  LuaState state;
  for (const auto chunk : chunks) LUB_CHECK(load_chunk(chunk, state));
  const auto* table = state.global_table("JobNameTable");
  if (!table) return IdNameTable{};
  return numbered_names(*table);
}

LubResult<IdNameTable> parse_jt_identity_lub(std::span<const std::uint8_t> chunk) {
  LuaState state;
  LUB_CHECK(load_chunk(chunk, state));
  IdNameTable out;
  for (const auto& table : state.tables) {
    // Within one table, names are applied in byte order so that the result
    // does not depend on hashing; a later table replaces earlier names.
    std::vector<std::pair<std::string_view, std::uint16_t>> entries;
    for (const auto& [key, value] : table) {
      if (!key.is_str()) continue;
      const auto* number = std::get_if<Number>(&value);
      if (!number || !(number->value >= 0.0 && number->value <= 65535.0)) continue;
      const auto bytes = key.str_bytes();
      entries.emplace_back(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          static_cast<std::uint16_t>(number->value));
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, id] : entries) {
      out[id] = lua_table::decode_euc_kr(
          std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    }
  }
  return out;
}

}  // namespace kelvanor::formats::lub
