#include <kelvanor/formats/lub.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/lua_chunk_writer.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lub_test {
namespace {

namespace lub = kelvanor::formats::lub;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::LuaChunkWriter;
using kelvanor::test_support::LuaConstant;
using kelvanor::test_support::LuaPrototype;
using kelvanor::test_support::LuaVersion;
using testing::Pair;
using testing::UnorderedElementsAre;
using W = LuaChunkWriter;
using Bytes = std::vector<std::uint8_t>;
using Kind = lub::LubError::Kind;

lub::LubResult<void> load(const Bytes& bytes, lub::LuaState& state) {
  return lub::load_chunk(bytes, state);
}

lub::LubError load_error(const Bytes& bytes) {
  lub::LuaState state;
  const auto r = load(bytes, state);
  if (r) ADD_FAILURE() << "the chunk loaded";
  return r ? lub::LubError::not_compiled() : r.error();
}

const lub::Value* find(const lub::LuaTable& table, const lub::Key& key) {
  const auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

lub::Key str_key(std::string_view s) { return lub::Key::str(lub::LuaString(s)); }

// A chunk that sets the global `name` to a table of constant entries.
LuaPrototype table_chunk(LuaVersion v, const std::string& name,
                         const std::vector<std::pair<LuaConstant, LuaConstant>>& entries) {
  return W::global_table(v, name, entries);
}

TEST(LubError, ShowsItsTexts) {
  EXPECT_EQ(lub::LubError::not_compiled().to_string(), "not a compiled lua chunk");
  EXPECT_EQ(lub::LubError::unsupported_lua_version(0x52).to_string(),
            "unsupported lua version 0x52");
  EXPECT_EQ(lub::LubError::unsupported_layout().to_string(), "unsupported chunk layout");
  EXPECT_EQ(lub::LubError::truncated_chunk().to_string(), "unexpected end of chunk");
  EXPECT_EQ(lub::LubError::unknown_constant_type(9).to_string(), "unknown constant type 9");
  EXPECT_EQ(lub::LubError::unsupported_opcode(34).to_string(), "unsupported opcode 34");
  EXPECT_EQ(lub::LubError::wrong_value_type().to_string(), "value is not of the expected type");
}

// Chunks laid out by hand, byte for byte, for T = {x = 5}: they pin the
// instruction fields and the prototype order of each version independently
// of the test chunk writer.
TEST(LubChunk, ReadsHandMadeChunksOfBothVersions) {
  const Bytes constants = {0x03, 0,    0, 0,                         // 3 constants
                           0x04, 0x02, 0, 0, 0, 'x', 0,              // "x"
                           0x03, 0,    0, 0, 0, 0,   0, 0x14, 0x40,  // 5.0
                           0x04, 0x02, 0, 0, 0, 'T', 0};             // "T"
  const Bytes empty_debug = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes v51 = {0x1B, 'L',  'u',  'a',  0x51, 0, 1, 4, 4, 4, 8, 0,  // header
               0,    0,    0,    0,                                // no source name
               0,    0,    0,    0,    0,    0, 0, 0,              // line defined, last line
               0,    0,    2,    2,      // upvalues, params, vararg, stack
               4,    0,    0,    0,      // 4 instructions
               0x0A, 0x40, 0x00, 0x00,   // NEWTABLE 0 0 1
               0x09, 0x40, 0x40, 0x80,   // SETTABLE 0 K0 K1
               0x07, 0x80, 0x00, 0x00,   // SETGLOBAL 0 K2
               0x1E, 0x00, 0x80, 0x00};  // RETURN 0 1
  v51.insert(v51.end(), constants.begin(), constants.end());
  v51.insert(v51.end(), {0, 0, 0, 0});  // no nested prototypes
  v51.insert(v51.end(), empty_debug.begin(), empty_debug.end());

  Bytes v50 = {0x1B, 'L', 'u', 'a', 0x50, 1, 4, 4, 4, 6, 8, 9, 9, 8,  // header
               0,    0,   0,   0,   0,    0, 0, 0,                    // test number
               0,    0,   0,   0,                                     // no source name
               0,    0,   0,   0,                                     // line defined
               0,    0,   0,   2};                                    // upvalues .. stack
  v50.insert(v50.end(), empty_debug.begin(), empty_debug.end());
  v50.insert(v50.end(), constants.begin(), constants.end());
  v50.insert(v50.end(), {0,    0,    0,    0,       // no nested prototypes
                         4,    0,    0,    0,       // 4 instructions
                         0x0A, 0x00, 0x00, 0x00,    // NEWTABLE 0 0 0
                         0xC9, 0x3E, 0x7D, 0x00,    // SETTABLE 0 K0 K1
                         0x87, 0x00, 0x00, 0x00,    // SETGLOBAL 0 K2
                         0x1B, 0x80, 0x00, 0x00});  // RETURN 0 1

  for (const auto* chunk : {&v51, &v50}) {
    lub::LuaState state;
    const auto r = load(*chunk, state);
    ASSERT_TRUE(r) << r.error().to_string();
    const auto* table = state.global_table("T");
    ASSERT_NE(table, nullptr);
    EXPECT_THAT(*table, UnorderedElementsAre(Pair(str_key("x"), lub::Value(lub::Number{5}))));
  }
}

TEST(LubHeader, RefusesWhatItCannotRead) {
  const auto h50 = W::header(LuaVersion::V50);
  const auto h51 = W::header(LuaVersion::V51);
  const auto with = [](Bytes b, std::size_t offset, std::uint8_t value) {
    b.at(offset) = value;
    return b;
  };
  const auto cut = [](const Bytes& b, std::size_t size) {
    return Bytes(b.begin(), b.begin() + size);
  };
  struct Case {
    const char* what;
    Bytes bytes;
    lub::LubError error;
  };
  const Case cases[] = {
      {"three bytes", {0x1B, 0x4C, 0x75}, lub::LubError::truncated_chunk()},
      {"no signature", {'L', 'u', 'a', 0x1B, 0x51}, lub::LubError::not_compiled()},
      {"signature alone", cut(h51, 4), lub::LubError::truncated_chunk()},
      {"version 0x52", with(h51, 4, 0x52), lub::LubError::unsupported_lua_version(0x52)},
      {"5.1 big-endian", with(h51, 6, 0), lub::LubError::unsupported_layout()},
      {"5.1 number size 4", with(h51, 10, 4), lub::LubError::unsupported_layout()},
      {"5.1 integral numbers", with(h51, 11, 1), lub::LubError::unsupported_layout()},
      {"5.1 cut in the sizes", cut(h51, 8), lub::LubError::truncated_chunk()},
      {"5.1 header only", h51, lub::LubError::truncated_chunk()},
      {"5.0 cut after 20 bytes", cut(h50, 20), lub::LubError::truncated_chunk()},
      {"5.0 size_t 8", with(h50, 7, 8), lub::LubError::unsupported_layout()},
      {"5.0 A field width 9", with(h50, 10, 9), lub::LubError::unsupported_layout()},
      // The four size bytes must all be there before one is compared.
      {"5.0 wrong byte in a cut group", cut(with(h50, 5, 0), 7), lub::LubError::truncated_chunk()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load_error(c.bytes), c.error);
  }
  EXPECT_FALSE(lub::is_compiled_chunk(cut(h51, 3)));
  EXPECT_TRUE(lub::is_compiled_chunk(cut(h51, 4)));
  EXPECT_FALSE(lub::is_compiled_chunk(Bytes{'-', '-', ' ', 'x'}));
}

TEST(LubHeader, AcceptsAnyFormatByteAndAnyTestNumber) {
  LuaPrototype f;
  f.code.push_back(W::ret(LuaVersion::V51));
  auto chunk = W::chunk(LuaVersion::V51, f);
  chunk[5] = 1;
  lub::LuaState state;
  EXPECT_TRUE(load(chunk, state));

  f.code = {W::ret(LuaVersion::V50)};
  auto old = W::chunk(LuaVersion::V50, f);
  for (std::size_t i = 14; i < 22; ++i) old[i] = 0xFF;
  old.insert(old.end(), {0xDE, 0xAD});  // bytes after the main prototype
  EXPECT_TRUE(load(old, state));
}

TEST(LubReader, RefusesBadCountsAndConstants) {
  for (const auto v : {LuaVersion::V50, LuaVersion::V51}) {
    SCOPED_TRACE(static_cast<int>(v));
    LuaPrototype unknown;
    unknown.constants = {LuaConstant::number(1), LuaConstant::raw_type(9)};
    EXPECT_EQ(load_error(W::chunk(v, unknown)), lub::LubError::unknown_constant_type(9));

    LuaPrototype negative_code;
    negative_code.code_count_override = -1;
    EXPECT_EQ(load_error(W::chunk(v, negative_code)), lub::LubError::unsupported_layout());

    // A count far beyond the bytes fails when they run out, without
    // reserving room for it.
    LuaPrototype huge_code;
    huge_code.code_count_override = 0x7FFFFFFF;
    EXPECT_EQ(load_error(W::chunk(v, huge_code)), lub::LubError::truncated_chunk());

    FixtureWriter negative_string;
    negative_string.bytes(W::header(v)).i32(-2);
    EXPECT_EQ(load_error(negative_string.take()), lub::LubError::unsupported_layout());

    FixtureWriter huge_constants;
    huge_constants.bytes(W::header(v));
    W::write_string(huge_constants, "@x");
    huge_constants.u32(0);
    if (v == LuaVersion::V51) huge_constants.u32(0).u32(0).i32(0);  // code count 0
    huge_constants.u32(0);
    if (v == LuaVersion::V50) huge_constants.i32(0).i32(0).i32(0);  // empty debug
    huge_constants.i32(0x7FFFFFFF).u8(3);
    EXPECT_EQ(load_error(huge_constants.take()), lub::LubError::truncated_chunk());

    // Every shorter cut of a full chunk is a truncated chunk.
    LuaPrototype full = table_chunk(v, "T", {{LuaConstant::string("x"), LuaConstant::number(5)}});
    full.line_info_count = 2;
    full.locals = {"a"};
    full.upvalue_names = {"u"};
    full.nested.push_back(LuaPrototype{});
    const auto bytes = W::chunk(v, full);
    lub::LuaState state;
    ASSERT_TRUE(load(bytes, state));
    for (std::size_t size = 4; size < bytes.size(); ++size) {
      const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
      lub::LuaState s;
      const auto r = load(cut, s);
      ASSERT_FALSE(r) << size;
      EXPECT_EQ(r.error(), lub::LubError::truncated_chunk()) << size;
    }
  }
}

TEST(LubReader, ReadsAndDropsNestedPrototypesUpToDepth63) {
  for (const auto v : {LuaVersion::V50, LuaVersion::V51}) {
    SCOPED_TRACE(static_cast<int>(v));
    const auto nest = [&](int depth) {
      LuaPrototype inner;
      inner.constants = {LuaConstant::string("inner"), LuaConstant::boolean(true)};
      inner.code = {W::ret(v)};
      inner.locals = {"l"};
      for (int i = 0; i < depth - 1; ++i) {
        LuaPrototype outer;
        outer.nested.push_back(std::move(inner));
        inner = std::move(outer);
      }
      LuaPrototype main = table_chunk(v, "T", {{LuaConstant::string("k"), LuaConstant::nil()}});
      main.nested.push_back(std::move(inner));
      return W::chunk(v, main);
    };
    lub::LuaState state;
    ASSERT_TRUE(load(nest(63), state));
    ASSERT_NE(state.global_table("T"), nullptr);
    EXPECT_EQ(state.global_table("T")->size(), 1U);
    EXPECT_EQ(load_error(nest(64)), lub::LubError::unsupported_layout());
  }
}

class LubEvaluator : public testing::TestWithParam<LuaVersion> {
 protected:
  LuaVersion v() const { return GetParam(); }
};

TEST_P(LubEvaluator, BuildsATableAndAssignsIt) {
  LuaPrototype f;
  f.constants = {LuaConstant::string("x"), LuaConstant::number(5), LuaConstant::string("T")};
  f.code = {W::abc(v(), W::kNewTable, 0, 0, 0),
            W::abc(v(), W::kSetTable, 0, W::constant(v(), 0), W::constant(v(), 1)),
            W::abx(v(), W::kSetGlobal, 0, 2), W::ret(v())};
  lub::LuaState state;
  ASSERT_TRUE(load(W::chunk(v(), f), state));
  ASSERT_EQ(state.tables.size(), 1U);
  EXPECT_EQ(state.globals.at(lub::LuaString("T")), lub::Value(lub::Table{0}));
  const auto* table = state.global_table("T");
  ASSERT_EQ(table, &state.tables[0]);
  EXPECT_THAT(*table, UnorderedElementsAre(Pair(str_key("x"), lub::Value(lub::Number{5}))));
  EXPECT_EQ(state.global_table("x"), nullptr);
}

TEST_P(LubEvaluator, StopsAtReturnOrAfterTheLastWord) {
  LuaPrototype f;
  f.code = {W::ret(v()), W::abc(v(), W::kNewTable, 0, 0, 0), W::abc(v(), W::kMove, 0, 1, 0)};
  lub::LuaState state;
  ASSERT_TRUE(load(W::chunk(v(), f), state));
  EXPECT_TRUE(state.tables.empty());
  EXPECT_TRUE(state.globals.empty());

  f.code = {W::abc(v(), W::kNewTable, 3, 0, 0)};
  ASSERT_TRUE(load(W::chunk(v(), f), state));
  EXPECT_EQ(state.tables.size(), 1U);
}

TEST_P(LubEvaluator, RefusesOtherOpcodes) {
  LuaPrototype f;
  f.code = {W::abc(v(), W::kMove, 0, 1, 0)};
  EXPECT_EQ(load_error(W::chunk(v(), f)), lub::LubError::unsupported_opcode(0));
  f.code = {W::abc(v(), W::setlist_opcode(v()), 0, 1, 0)};
  EXPECT_EQ(load_error(W::chunk(v(), f)),
            lub::LubError::unsupported_opcode(W::setlist_opcode(v())));
  // The other version's RETURN is just another opcode.
  const auto other = v() == LuaVersion::V50 ? LuaVersion::V51 : LuaVersion::V50;
  f.code = {W::ret(other)};
  EXPECT_EQ(load_error(W::chunk(v(), f)),
            lub::LubError::unsupported_opcode(W::return_opcode(other)));
}

TEST_P(LubEvaluator, ChecksOperandTypes) {
  const auto K = [&](std::uint32_t i) { return W::constant(v(), i); };
  struct Case {
    const char* what;
    std::vector<std::uint32_t> code;
  };
  // Constants: 0 "T", 1 the number 1, 2 nil.
  const Case cases[] = {
      {"LOADK past the constants", {W::abx(v(), W::kLoadK, 0, 3)}},
      {"GETGLOBAL of a number", {W::abx(v(), W::kGetGlobal, 0, 1)}},
      {"SETGLOBAL past the constants", {W::abx(v(), W::kSetGlobal, 0, 9)}},
      {"SETTABLE on nil", {W::abc(v(), W::kSetTable, 0, K(0), K(1))}},
      {"GETTABLE on a number",
       {W::abx(v(), W::kLoadK, 1, 1), W::abc(v(), W::kGetTable, 0, 1, K(0))}},
      {"nil key", {W::abc(v(), W::kNewTable, 0, 0, 0), W::abc(v(), W::kSetTable, 0, K(2), K(1))}},
      {"key constant past the end",
       {W::abc(v(), W::kNewTable, 0, 0, 0), W::abc(v(), W::kGetTable, 1, 0, K(7))}},
      {"value constant past the end",
       {W::abc(v(), W::kNewTable, 0, 0, 0), W::abc(v(), W::kSetTable, 0, K(0), K(7))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LuaPrototype f;
    f.constants = {LuaConstant::string("T"), LuaConstant::number(1), LuaConstant::empty_string()};
    f.code = c.code;
    EXPECT_EQ(load_error(W::chunk(v(), f)), lub::LubError::wrong_value_type());
  }
  if (v() == LuaVersion::V50) {
    // A 5.0 B operand of 256 or more names no register for GETTABLE.
    LuaPrototype f;
    f.constants = {LuaConstant::string("T")};
    f.code = {W::abc(v(), W::kGetTable, 0, 300, 0)};
    EXPECT_EQ(load_error(W::chunk(v(), f)), lub::LubError::wrong_value_type());
  }
}

TEST_P(LubEvaluator, KeepsChangesBeforeAFailure) {
  LuaPrototype f;
  f.constants = {LuaConstant::string("G"), LuaConstant::string("missing"),
                 LuaConstant::string("k")};
  f.code = {W::abc(v(), W::kNewTable, 0, 0, 0), W::abx(v(), W::kSetGlobal, 0, 0),
            W::abx(v(), W::kGetGlobal, 1, 1), W::abx(v(), W::kSetGlobal, 1, 2),
            W::abc(v(), W::kGetTable, 2, 1, W::constant(v(), 2))};
  lub::LuaState state;
  const auto r = load(W::chunk(v(), f), state);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), lub::LubError::wrong_value_type());
  EXPECT_NE(state.global_table("G"), nullptr);
  // A missing global reads as nil, and setting nil stores it.
  EXPECT_EQ(state.globals.at(lub::LuaString("k")), lub::Value(lub::Nil{}));
}

TEST_P(LubEvaluator, LaterChunksSeeEarlierGlobals) {
  const auto first = table_chunk(v(), "Ids", {{LuaConstant::string("A"), LuaConstant::number(7)}});
  LuaPrototype second;
  second.constants = {LuaConstant::string("Ids"), LuaConstant::string("A"),
                      LuaConstant::string("v"), LuaConstant::string("Names")};
  const auto K = [&](std::uint32_t i) { return W::constant(v(), i); };
  second.code = {W::abc(v(), W::kNewTable, 0, 0, 0),    W::abx(v(), W::kGetGlobal, 1, 0),
                 W::abc(v(), W::kGetTable, 2, 1, K(1)), W::abc(v(), W::kSetTable, 0, 2, K(2)),
                 W::abx(v(), W::kSetGlobal, 0, 3),      W::ret(v())};
  lub::LuaState state;
  ASSERT_TRUE(load(W::chunk(v(), first), state));
  ASSERT_TRUE(load(W::chunk(v(), second), state));
  const auto* names = state.global_table("Names");
  ASSERT_NE(names, nullptr);
  EXPECT_THAT(*names, UnorderedElementsAre(
                          Pair(lub::Key::number(7), lub::Value(lub::Str{lub::LuaString("v")}))));
}

TEST_P(LubEvaluator, ComparesNumberKeysBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto f = table_chunk(v(), "T",
                             {{LuaConstant::number(0.0), LuaConstant::string("zero")},
                              {LuaConstant::number(-0.0), LuaConstant::string("minus zero")},
                              {LuaConstant::number(nan), LuaConstant::string("nan")},
                              {LuaConstant::number(nan), LuaConstant::string("nan again")},
                              {LuaConstant::string("s"), LuaConstant::boolean(true)},
                              {LuaConstant::string("s"), LuaConstant::nil()}});
  lub::LuaState state;
  ASSERT_TRUE(load(W::chunk(v(), f), state));
  const auto& table = state.tables.at(0);
  EXPECT_EQ(table.size(), 4U);
  EXPECT_EQ(*find(table, lub::Key::number(0.0)), lub::Value(lub::Str{lub::LuaString("zero")}));
  EXPECT_EQ(*find(table, lub::Key::number(-0.0)),
            lub::Value(lub::Str{lub::LuaString("minus zero")}));
  EXPECT_EQ(*find(table, lub::Key::number(nan)), lub::Value(lub::Str{lub::LuaString("nan again")}));
  EXPECT_EQ(find(table, lub::Key::number(-nan)), nullptr);
  EXPECT_EQ(*find(table, str_key("s")), lub::Value(lub::Nil{}));
}

INSTANTIATE_TEST_SUITE_P(BothVersions, LubEvaluator,
                         testing::Values(LuaVersion::V50, LuaVersion::V51), [](const auto& info) {
                           return info.param == LuaVersion::V50 ? std::string("V50")
                                                                : std::string("V51");
                         });

TEST(LubBuilders, ReadsAccessoryNames) {
  const auto v = LuaVersion::V51;
  // The id chunk only sets a global the name chunk would read.
  const auto ids = W::chunk(
      v,
      table_chunk(v, "ACCESSORY_IDs", {{LuaConstant::string("GOGGLE"), LuaConstant::number(1)}}));
  const Bytes euc_kr_goggle = {'_', 0xB0, 0xED, 0xB1, 0xDB};  // _고글
  const auto names = W::chunk(
      v, table_chunk(v, "AccNameTable",
                     {{LuaConstant::number(1), LuaConstant::string(std::string(
                                                   euc_kr_goggle.begin(), euc_kr_goggle.end()))},
                      {LuaConstant::number(5.7), LuaConstant::string("_five")},
                      {LuaConstant::number(-1), LuaConstant::string("_neg")},
                      {LuaConstant::number(65536), LuaConstant::string("_big")},
                      {LuaConstant::number(65535), LuaConstant::string("_max")},
                      {LuaConstant::number(std::numeric_limits<double>::quiet_NaN()),
                       LuaConstant::string("_nan")},
                      {LuaConstant::string("7"), LuaConstant::string("_str_key")},
                      {LuaConstant::number(8), LuaConstant::number(9)}}));
  const auto table = lub::build_accessory_table_from_lub(ids, names);
  ASSERT_TRUE(table) << table.error().to_string();
  EXPECT_THAT(*table,
              UnorderedElementsAre(Pair(1, "_고글"), Pair(5, "_five"), Pair(65535, "_max")));

  // Without the table the build fails; an error of either chunk is returned.
  EXPECT_EQ(lub::build_accessory_table_from_lub(ids, ids).error(),
            lub::LubError::wrong_value_type());
  EXPECT_EQ(lub::build_accessory_table_from_lub(ids, Bytes{1, 2, 3}).error(),
            lub::LubError::truncated_chunk());
}

TEST(LubBuilders, KeepsTheSmallestKeyOfOneId) {
  const auto v = LuaVersion::V50;
  const auto names =
      W::chunk(v, table_chunk(v, "JobNameTable",
                              {{LuaConstant::number(5.5), LuaConstant::string("b")},
                               {LuaConstant::number(5), LuaConstant::string("a")},
                               {LuaConstant::number(5.9), LuaConstant::string("c")}}));
  const std::vector<std::span<const std::uint8_t>> chunks = {names};
  const auto table = lub::parse_job_name_lub(chunks);
  ASSERT_TRUE(table);
  EXPECT_THAT(*table, UnorderedElementsAre(Pair(5, "a")));
}

TEST(LubBuilders, JobNamesAreEmptyWithoutTheirTable) {
  const auto v = LuaVersion::V51;
  const auto other = W::chunk(v, table_chunk(v, "Other", {}));
  const std::vector<std::span<const std::uint8_t>> chunks = {other, other};
  const auto table = lub::parse_job_name_lub(chunks);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->empty());
}

TEST(LubBuilders, ReadsJobIdentities) {
  const auto v = LuaVersion::V51;
  auto f = table_chunk(v, "JTtbl",
                       {{LuaConstant::string("JT_NOVICE"), LuaConstant::number(0)},
                        {LuaConstant::string("JT_SWORDMAN"), LuaConstant::number(1.9)},
                        {LuaConstant::string("JT_BAD"), LuaConstant::number(-1)},
                        {LuaConstant::string("JT_TEXT"), LuaConstant::string("2")},
                        {LuaConstant::number(3), LuaConstant::number(3)}});
  // A second table names 1 again and replaces the earlier name.
  const auto k = static_cast<std::uint32_t>(f.constants.size());
  f.constants.push_back(LuaConstant::string("JT_OTHER"));
  f.constants.push_back(LuaConstant::number(1));
  f.code.insert(f.code.end() - 1,
                {W::abc(v, W::kNewTable, 1, 0, 0),
                 W::abc(v, W::kSetTable, 1, W::constant(v, k), W::constant(v, k + 1))});
  const auto table = lub::parse_jt_identity_lub(W::chunk(v, f));
  ASSERT_TRUE(table);
  EXPECT_THAT(*table, UnorderedElementsAre(Pair(0, "JT_NOVICE"), Pair(1, "JT_OTHER")));
}

}  // namespace
}  // namespace lub_test
