#include "gr2/data_tree.hpp"

#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gr2_data_tree_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::gr2::model::find;
using kelvanor::formats::gr2::model::Gr2Transform;
using kelvanor::formats::gr2::model::Nav;
using kelvanor::formats::gr2::model::offset_index;
using kelvanor::formats::gr2::model::read_transform;
using kelvanor::formats::gr2::model::string_field;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::Gr2TreeWriter;
namespace code = kelvanor::test_support::gr2_code;

FormatError failed(const char* text) { return FormatError::decompression_failed(text); }

// One 32-byte member record with an explicit name reference.
FixtureWriter& record(FixtureWriter& w, std::uint32_t member_code, std::uint32_t name,
                      std::uint32_t type = 0, std::uint32_t width = 0) {
  return w.u32(member_code).u32(name).u32(type).u32(width).zeros(16);
}

TEST(Gr2Nav, MemberSizesFollowTheTypeCode) {
  struct Case {
    std::uint32_t code;
    std::uint32_t width;
    std::uint64_t size;
  };
  const Case cases[] = {
      {10, 0, 4}, {10, 1, 4}, {10, 3, 12}, {19, 2, 8}, {20, 5, 20}, {2, 3, 4},  {3, 4, 8},
      {4, 0, 8},  {5, 9, 8},  {6, 7, 0},   {7, 2, 12}, {8, 5, 4},   {9, 3, 68}, {11, 0, 1},
      {12, 4, 4}, {14, 6, 6}, {15, 0, 2},  {16, 3, 6}, {21, 2, 4},  {22, 8, 4},
  };
  for (const auto& c : cases) {
    Gr2TreeWriter w;
    const auto type = w.type({{c.code, "M", 0, c.width}});
    Nav nav(w.data());
    EXPECT_EQ(nav.type_size(type), c.size) << "code " << c.code << " width " << c.width;
  }
}

TEST(Gr2Nav, FieldsFollowEachOtherUnaligned) {
  Gr2TreeWriter w;
  const auto nested = w.type({{code::kFloat, "A"}, {code::kFloat, "B"}});
  const auto type = w.type(
      {{code::kText, "Name"}, {code::kFloat, "Values", 0, 3}, {code::kInline, "Pairs", nested, 2}});
  Nav nav(w.data());
  EXPECT_EQ(nav.type_size(type), 32u);

  auto members = nav.members(type);
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 3u);
  EXPECT_EQ((*members)[2].member_type, 1);
  EXPECT_EQ((*members)[2].name, "Pairs");
  EXPECT_EQ((*members)[2].type_ref, nested);
  EXPECT_EQ((*members)[2].array_width, 2u);

  // The object itself is never read, so it may lie anywhere.
  const std::uint64_t o = 1000;
  auto fields = nav.fields(type, o);
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 3u);
  EXPECT_EQ((*fields)[0].offset, o);
  EXPECT_EQ((*fields)[1].offset, o + 4);
  EXPECT_EQ((*fields)[2].offset, o + 16);
  EXPECT_EQ((*fields)[2].type_ref, nested);
  EXPECT_EQ((*fields)[1].name, "Values");
}

TEST(Gr2Nav, TypeWithoutMembers) {
  Gr2TreeWriter w;
  const auto type = w.type({});
  Nav nav(w.data());
  EXPECT_EQ(nav.type_size(type), 0u);
  EXPECT_EQ(nav.members(type)->size(), 0u);
  EXPECT_EQ(nav.fields(type, 64)->size(), 0u);
}

TEST(Gr2Nav, BrokenMemberListsFail) {
  // A code above 22 after valid members fails the whole call.
  Gr2TreeWriter bad;
  const auto bad_type = bad.type({{code::kFloat, "A"}, {23, "B"}});
  Nav bad_nav(bad.data());
  EXPECT_EQ(bad_nav.members(bad_type).error(), failed("gr2: bad member type"));
  EXPECT_EQ(bad_nav.type_size(bad_type).error(), failed("gr2: bad member type"));
  EXPECT_EQ(bad_nav.fields(bad_type, 0).error(), failed("gr2: bad member type"));

  // A list without its end record inside the data.
  FixtureWriter open;
  open.zeros(8);
  record(open, code::kFloat, 0);
  Nav open_nav(open.data());
  EXPECT_EQ(open_nav.members(8).error(), FormatError::unexpected_eof());
  EXPECT_EQ(open_nav.type_size(8).error(), FormatError::unexpected_eof());

  // A record cut short after its type code.
  FixtureWriter cut;
  cut.zeros(8).u32(code::kFloat).u32(0).u32(0);
  Nav cut_nav(cut.data());
  EXPECT_EQ(cut_nav.members(8).error(), FormatError::unexpected_eof());
}

TEST(Gr2Nav, TypeContainingItselfHasFiniteSize) {
  FixtureWriter w;
  w.zeros(8);
  record(w, code::kFloat, 0);
  record(w, code::kInline, 0, 8, 3);
  w.zeros(32);
  Nav nav(w.data());
  EXPECT_EQ(nav.type_size(8), 4u);
}

TEST(Gr2Nav, NestingDepthIsLimited) {
  // A chain of `depth` types each holding the next inline, ending in a float.
  auto chain = [](int depth) {
    Gr2TreeWriter w;
    std::uint32_t inner = w.type({{code::kFloat, "F"}});
    for (int i = 0; i < depth; ++i) inner = w.type({{code::kInline, "N", inner}});
    return std::pair(w, inner);
  };
  // The type just below the top, read from the top's one member record.
  auto below = [](const Gr2TreeWriter& w, std::uint32_t top) {
    const auto& d = w.data();
    return static_cast<std::uint32_t>(d[top + 8] | d[top + 9] << 8);
  };
  auto [deep, deep_top] = chain(64);
  Nav deep_nav(deep.data());
  EXPECT_EQ(deep_nav.type_size(deep_top), 4u);

  auto [too_deep, too_deep_top] = chain(65);
  Nav too_deep_nav(too_deep.data());
  EXPECT_EQ(too_deep_nav.type_size(too_deep_top).error(), failed("gr2: type nesting too deep"));
  EXPECT_EQ(too_deep_nav.fields(too_deep_top, 0).error(), failed("gr2: type nesting too deep"));
  // Placing the fields first counts the depth the same way.
  Nav fields_first(too_deep.data());
  EXPECT_EQ(fields_first.fields(too_deep_top, 0).error(), failed("gr2: type nesting too deep"));
  EXPECT_FALSE(fields_first.type_size(too_deep_top));
  Nav deep_fields_first(deep.data());
  EXPECT_TRUE(deep_fields_first.fields(deep_top, 0));
  // A type known to be fine on its own does not make its too deep parent fine.
  Nav inner_first(too_deep.data());
  EXPECT_EQ(inner_first.type_size(below(too_deep, too_deep_top)), 4u);
  EXPECT_EQ(inner_first.type_size(too_deep_top).error(), failed("gr2: type nesting too deep"));
  EXPECT_EQ(inner_first.type_size(below(too_deep, too_deep_top)), 4u);
}

TEST(Gr2Nav, FailedTypeSizeStaysFailed) {
  Gr2TreeWriter w;
  const auto broken = w.type({{24, "X"}});
  const auto outer = w.type({{code::kFloat, "A"}, {code::kInline, "B", broken}});
  Nav nav(w.data());
  EXPECT_FALSE(nav.type_size(outer));
  // Asked again, the type must not pass as a 0-byte or 4-byte type.
  EXPECT_EQ(nav.type_size(outer).error(), failed("gr2: bad member type"));
  EXPECT_EQ(nav.type_size(broken).error(), failed("gr2: bad member type"));
  EXPECT_FALSE(nav.fields(outer, 0));
}

TEST(Gr2Nav, OversizedTypeFails) {
  Gr2TreeWriter w;
  const auto big = w.type({{code::kFloat, "F", 0, 0xFFFF}});
  const auto bigger = w.type({{code::kInline, "B", big, 0xFFFFFFFF}});
  const auto biggest = w.type({{code::kInline, "C", bigger, 0xFFFFFFFF}});
  Nav nav(w.data());
  EXPECT_EQ(nav.type_size(bigger), std::uint64_t{4} * 0xFFFF * 0xFFFFFFFF);
  EXPECT_EQ(nav.type_size(biggest).error(), failed("gr2: type too large"));
}

TEST(Gr2Nav, MemberNames) {
  FixtureWriter w;
  w.zeros(8);
  const std::uint32_t invalid = 8;
  w.bytes({'A', 0xFF, 'B', 0});
  const std::uint32_t dup = 12;
  w.text("Dup").u8(0);
  const std::uint32_t type = 16;
  record(w, code::kFloat, 0);        // no name
  record(w, code::kFloat, invalid);  // invalid UTF-8
  record(w, code::kText, dup);       // first "Dup"
  record(w, code::kFloat, dup);      // second "Dup"
  const std::uint32_t last_byte_ref = type + 32 * 6;
  record(w, code::kFloat, last_byte_ref);  // points at a last byte that is not 0
  w.zeros(32);
  w.u8('Z');
  ASSERT_EQ(w.size() - 1, last_byte_ref);

  Nav nav(w.data());
  auto members = nav.members(type);
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 5u);
  EXPECT_EQ((*members)[0].name, std::nullopt);
  EXPECT_EQ((*members)[1].name,
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ((*members)[4].name, std::nullopt);

  auto fields = nav.fields(type, 100);
  ASSERT_TRUE(fields);
  EXPECT_EQ(find(*fields,
                 "A\xEF\xBF\xBD"
                 "B"),
            &(*fields)[1]);
  EXPECT_EQ(find(*fields, "AB"), nullptr);
  EXPECT_EQ(find(*fields, "Dup"), &(*fields)[2]);
  EXPECT_EQ(find(*fields, "dup"), nullptr);
  EXPECT_EQ(find(*fields, ""), nullptr);
}

TEST(Gr2Nav, StringFieldReadsTextOrGivesEmpty) {
  Gr2TreeWriter w;
  const auto hello = w.text("hello");
  const auto bad = w.text("caf\xE9");
  const auto type = w.type({{code::kText, "Good"},
                            {code::kText, "Good"},
                            {code::kText, "Null"},
                            {code::kText, "Far"},
                            {code::kText, "Bad"},
                            {code::kText, "Open"}});
  FixtureWriter object;
  object.u32(hello).u32(bad).u32(0).u32(1u << 30).u32(bad).u32(0);
  const auto at = w.put(object);
  // "Open" refers to a text running to the end of the data.
  w.patch_u32(at + 20, w.text("tail"));
  auto data = w.data();
  data.back() = 'x';

  Nav nav(data);
  auto placed = nav.object(type, at);
  ASSERT_TRUE(placed);
  EXPECT_EQ(string_field(nav, *placed, "Good"), "hello");
  EXPECT_EQ(string_field(nav, *placed, "Null"), "");
  EXPECT_EQ(string_field(nav, *placed, "Far"), "");
  EXPECT_EQ(string_field(nav, *placed, "Bad"), "caf\xEF\xBF\xBD");
  EXPECT_EQ(string_field(nav, *placed, "Open"), "");
  EXPECT_EQ(string_field(nav, *placed, "Missing"), "");

  // A field whose own slot lies past the end of the data.
  auto beyond = nav.object(type, data.size() - 2);
  ASSERT_TRUE(beyond);
  EXPECT_EQ(string_field(nav, *beyond, "Good"), "");
}

TEST(Gr2DataTree, OffsetIndexKeepsLastPosition) {
  const std::vector<std::uint64_t> offsets{16, 32, 16};
  const auto index = offset_index(offsets);
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at(16), 2u);
  EXPECT_EQ(index.at(32), 1u);
}

TEST(Gr2DataTree, ReadTransform) {
  FixtureWriter w;
  w.zeros(3).u32(0xDEADBEEF);
  for (int i = 1; i <= 16; ++i) w.f32(static_cast<float>(i));
  const auto data = w.data();

  auto t = read_transform(data, 3);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->flags, 0xDEADBEEFu);
  EXPECT_EQ(t->position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(t->orientation, (std::array<float, 4>{4, 5, 6, 7}));
  EXPECT_EQ(t->scale_shear, (std::array<float, 9>{8, 9, 10, 11, 12, 13, 14, 15, 16}));

  EXPECT_EQ(read_transform(data, data.size() - 67).error(), FormatError::unexpected_eof());
  EXPECT_TRUE(read_transform(data, data.size() - 68));
  EXPECT_FALSE(read_transform(data, ~std::uint64_t{0} - 10));

  const Gr2Transform identity;
  EXPECT_EQ(identity.orientation, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(identity.scale_shear, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace gr2_data_tree_test
