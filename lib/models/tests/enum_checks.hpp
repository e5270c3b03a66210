// Helpers shared by the enumeration tests: whole-table round trips and a
// fingerprint of a table's texts, compared with figures taken from the
// tables by a separate extraction.
#pragma once

#include <kelvanor/models/enums/enum_support.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::models::enums::testing {

// Member position of a conversion result, or -1 for a refusal: compact to
// compare and readable when a check fails.
template <class E>
int pos(const EnumResult<E>& result) {
  return result ? static_cast<int>(result->index()) : -1;
}

template <class E>
std::vector<E> all_members() {
  std::vector<E> members;
  for (std::size_t i = 0; i < E::kCount; ++i) members.push_back(*E::from_index(i));
  return members;
}

// FNV-1a 64 over the texts, each followed by '\n'.
inline std::uint64_t fingerprint(const std::vector<std::string_view>& texts) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (auto text : texts) {
    for (char c : std::string(text) + "\n") {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3u;
    }
  }
  return h;
}

template <class E>
std::uint64_t name_fingerprint() {
  std::vector<std::string_view> names;
  for (E m : all_members<E>()) names.push_back(m.as_str());
  return fingerprint(names);
}

template <class E>
std::uint64_t display_fingerprint() {
  std::vector<std::string_view> texts;
  for (E m : all_members<E>()) texts.push_back(m.display_text());
  return fingerprint(texts);
}

inline std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Every member's number converts back to the member, by both forms.
template <class E>
void expect_number_round_trip() {
  for (E m : all_members<E>()) {
    const auto value = m.value();
    SCOPED_TRACE(::testing::Message() << "member " << m.index() << " value " << value);
    EXPECT_EQ(pos(E::try_from_value(value)), static_cast<int>(m.index()));
    EXPECT_EQ(pos(E::from_value(value)), static_cast<int>(m.index()));
  }
}

// Every member's name converts back to the member by all four lookups, and
// in other cases by the ignore-case ones.
template <class E>
void expect_name_round_trip() {
  for (E m : all_members<E>()) {
    const std::string_view name = m.as_str();
    SCOPED_TRACE(std::string(name));
    const int want = static_cast<int>(m.index());
    EXPECT_EQ(pos(E::try_from_string(name)), want);
    EXPECT_EQ(pos(E::from_string(name)), want);
    EXPECT_EQ(pos(E::try_from_string_ignore_case(name)), want);
    EXPECT_EQ(pos(E::from_string_ignore_case(name)), want);
    EXPECT_EQ(pos(E::try_from_string_ignore_case(ascii_upper(name))), want);
    EXPECT_EQ(pos(E::try_from_string_ignore_case(ascii_lower(name))), want);
  }
}

// Member i has masks[i]: each mask converts to its member by both forms.
template <class E, class Mask>
void expect_masks(const std::vector<Mask>& masks) {
  ASSERT_EQ(masks.size(), E::kCount);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "member " << i << " mask " << masks[i]);
    EXPECT_EQ(pos(E::try_from_flag(masks[i])), static_cast<int>(i));
    EXPECT_EQ(pos(E::from_flag(masks[i])), static_cast<int>(i));
  }
}

template <class Mask>
std::vector<Mask> powers_of_two(std::size_t count) {
  std::vector<Mask> masks;
  for (std::size_t p = 0; p < count; ++p) masks.push_back(static_cast<Mask>(Mask{1} << p));
  return masks;
}

// The refusal text of a result ("(accepted)" when it holds a member).
template <class E>
std::string error_of(const EnumResult<E>& result) {
  return result ? std::string("(accepted)") : result.error();
}

}  // namespace kelvanor::models::enums::testing
