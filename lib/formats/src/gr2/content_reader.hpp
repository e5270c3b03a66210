// The ways the content reader reads a named field of an object (lenient and
// strict words and references, texts, transforms, array headers and the
// lists built on them), and the memory cap of one parse.
//
// Every list is bounded before anything is reserved: its elements must lie
// in the data, and all the content one parse produces (records, texts,
// pixels, floats) must fit `max_content_bytes`, so that references that
// alias one large array many times cannot blow a small file up.
//
// One reader serves one parse on one thread.
#pragma once

#include "gr2/data_tree.hpp"

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/formats/gr2/model.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A name of its own per line for the result a read holds.
#define KELVANOR_GR2_TRY_NAME_INNER(line) gr2_try_##line
#define KELVANOR_GR2_TRY_NAME(line) KELVANOR_GR2_TRY_NAME_INNER(line)
#define KELVANOR_GR2_TRY_ASSIGN_IMPL(tmp, lhs, expr)            \
  auto tmp = (expr);                                            \
  if (!tmp) return tl::make_unexpected(std::move(tmp).error()); \
  lhs = std::move(*tmp)
// `lhs = *expr`, returning the error from the enclosing function on failure.
#define GR2_TRY_ASSIGN(lhs, expr) \
  KELVANOR_GR2_TRY_ASSIGN_IMPL(KELVANOR_GR2_TRY_NAME(__LINE__), lhs, expr)
// Returns the error of `expr` from the enclosing function on failure.
#define GR2_TRY(expr)                                                               \
  do {                                                                              \
    auto gr2_try_void = (expr);                                                     \
    if (!gr2_try_void) return tl::make_unexpected(std::move(gr2_try_void).error()); \
  } while (0)

namespace kelvanor::formats::gr2::model {

// What one parse may fill with content; the conventions' cap on any
// allocation driven by outside data, applied to the parse as a whole.
inline constexpr std::uint64_t kMaxContentBytes = std::uint64_t{256} << 20;

// The two words in front of every array: signed count, then reference.
struct ArrayHeader {
  std::int32_t count = 0;
  std::uint32_t ref = 0;
};

class ContentReader {
 public:
  ContentReader(Nav& nav, std::uint64_t max_content_bytes)
      : nav_(nav), data_(nav.data()), max_content_bytes_(max_content_bytes) {}

  [[nodiscard]] Nav& nav() { return nav_; }
  [[nodiscard]] std::span<const std::uint8_t> data() const { return data_; }

  // Counts `count` records of `record_size` bytes against the parse's cap;
  // fails once the cap is passed, and keeps failing after that.
  FormatResult<void> charge(std::uint64_t count, std::uint64_t record_size);
  [[nodiscard]] bool over_budget() const { return over_budget_; }

  // Fails unless every one of `count` elements `stride` bytes apart starts
  // inside the data (a 0-byte element counting as one byte).
  FormatResult<void> check_elements(std::uint64_t count, std::uint32_t ref, std::uint64_t stride);

  // A 32-bit word; 0 when the field is missing or out of range.
  [[nodiscard]] std::int32_t lenient_i32(const Object& object, std::string_view name) const;
  [[nodiscard]] float lenient_f32(const Object& object, std::string_view name) const;
  // A reference; 0 (none) when the field is missing or out of range.
  [[nodiscard]] std::uint32_t lenient_ref(const Object& object, std::string_view name) const;
  // A reference; 0 when the field is missing, `UnexpectedEof` out of range.
  FormatResult<std::uint32_t> strict_ref(const Object& object, std::string_view name) const;
  // A text; empty when missing or bad. Counted against the cap (a text past
  // the cap comes back empty and the parse then fails).
  std::string text(const Object& object, std::string_view name);
  // A transform; the identity when missing, `UnexpectedEof` out of range.
  FormatResult<Gr2Transform> transform(const Object& object, std::string_view name) const;
  FormatResult<ArrayHeader> array_header(std::uint64_t offset) const;

  // An array of references (header and every element in range). The array
  // reference is used as read, also when it is 0.
  FormatResult<std::vector<std::uint32_t>> reference_list(const FieldRef& field);
  // An array of 32-bit floats; a 0 reference gives an empty list.
  FormatResult<std::vector<float>> float_list(const Object& object, std::string_view name);

  // An array of objects of the field's nested type, read one record each by
  // `read(element)` (a `FormatResult<T>`). Empty when the field is missing or
  // the count is below 1; the stride is computed first all the same.
  template <typename T, typename Read>
  FormatResult<std::vector<T>> object_list(const Object& object, std::string_view name,
                                           Read&& read);

 private:
  Nav& nav_;
  std::span<const std::uint8_t> data_;
  std::uint64_t max_content_bytes_;
  std::uint64_t content_bytes_ = 0;
  bool over_budget_ = false;
};

template <typename T, typename Read>
FormatResult<std::vector<T>> ContentReader::object_list(const Object& object, std::string_view name,
                                                        Read&& read) {
  std::vector<T> out;
  const auto field = object.find(name);
  if (!field) return out;
  GR2_TRY_ASSIGN(const auto header, array_header(field->offset));
  GR2_TRY_ASSIGN(const auto stride, nav_.type_size(field->type_ref));
  if (header.count < 1) return out;
  const auto count = static_cast<std::uint64_t>(header.count);
  GR2_TRY(check_elements(count, header.ref, stride));
  GR2_TRY(charge(count, sizeof(T)));
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) {
    GR2_TRY_ASSIGN(const auto element, nav_.object(field->type_ref, header.ref + k * stride));
    GR2_TRY_ASSIGN(auto record, read(element));
    out.push_back(std::move(record));
  }
  return out;
}

// `Gr2File::parse` with a chosen cap on the content it may produce.
FormatResult<Gr2File> parse_content(const Gr2Container& container, std::uint64_t max_content_bytes);

// The animation readers, used by `parse_content`.
FormatResult<Gr2TrackGroup> read_track_group(ContentReader& reader, const Object& group);
// Reads an animation; its track-group references (0 left out) go to
// `track_group_offsets` for the resolution.
FormatResult<Gr2Animation> read_animation(ContentReader& reader, const Object& animation,
                                          std::vector<std::uint64_t>& track_group_offsets);
// One curve of a transform track, stored inline under `curve_name`.
FormatResult<Gr2Curve> parse_track_group(ContentReader& reader, const Object& track,
                                         std::string_view curve_name);
// One float array of a curve.
FormatResult<std::vector<float>> parse_curve(ContentReader& reader, const Object& curve,
                                             std::string_view array_name);

}  // namespace kelvanor::formats::gr2::model
