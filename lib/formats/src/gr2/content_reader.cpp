#include "gr2/content_reader.hpp"

#include <algorithm>
#include <limits>

namespace kelvanor::formats::gr2::model {

FormatResult<void> ContentReader::charge(std::uint64_t count, std::uint64_t record_size) {
  const std::uint64_t left = max_content_bytes_ - std::min(content_bytes_, max_content_bytes_);
  if (over_budget_ || (record_size != 0 && count > left / record_size)) {
    over_budget_ = true;
    return tl::make_unexpected(FormatError::decompression_failed("gr2: content too large"));
  }
  content_bytes_ += count * record_size;
  return {};
}

FormatResult<void> ContentReader::check_elements(std::uint64_t count, std::uint32_t ref,
                                                 std::uint64_t stride) {
  if (count == 0) return {};
  const std::uint64_t step = std::max<std::uint64_t>(stride, 1);
  if (ref >= data_.size()) return eof();
  // The last element's start: ref + (count - 1) * step must lie in the data.
  const std::uint64_t room = data_.size() - 1 - ref;
  if (count - 1 > room / step) return eof();
  return {};
}

std::int32_t ContentReader::lenient_i32(const Object& object, std::string_view name) const {
  return static_cast<std::int32_t>(lenient_ref(object, name));
}

float ContentReader::lenient_f32(const Object& object, std::string_view name) const {
  const auto field = object.find(name);
  if (!field) return 0;
  return f32_at(data_, field->offset).value_or(0.0f);
}

std::uint32_t ContentReader::lenient_ref(const Object& object, std::string_view name) const {
  const auto field = object.find(name);
  if (!field) return 0;
  return u32_at(data_, field->offset).value_or(0);
}

FormatResult<std::uint32_t> ContentReader::strict_ref(const Object& object,
                                                      std::string_view name) const {
  const auto field = object.find(name);
  if (!field) return 0u;
  const auto ref = u32_at(data_, field->offset);
  if (!ref) return eof();
  return *ref;
}

std::string ContentReader::text(const Object& object, std::string_view name) {
  std::string out = string_field(nav_, object, name);
  if (!charge(out.size(), 1)) return {};
  return out;
}

FormatResult<Gr2Transform> ContentReader::transform(const Object& object,
                                                    std::string_view name) const {
  const auto field = object.find(name);
  if (!field) return Gr2Transform{};
  return read_transform(data_, field->offset);
}

FormatResult<ArrayHeader> ContentReader::array_header(std::uint64_t offset) const {
  if (!in_range(data_, offset, 8)) return eof();
  return ArrayHeader{static_cast<std::int32_t>(*u32_at(data_, offset)), *u32_at(data_, offset + 4)};
}

FormatResult<std::vector<std::uint32_t>> ContentReader::reference_list(const FieldRef& field) {
  std::vector<std::uint32_t> out;
  GR2_TRY_ASSIGN(const auto header, array_header(field.offset));
  if (header.count < 1) return out;
  const auto count = static_cast<std::uint64_t>(header.count);
  if (!in_range(data_, header.ref, 4 * count)) return eof();
  GR2_TRY(charge(count, sizeof(std::uint32_t)));
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) out.push_back(*u32_at(data_, header.ref + 4 * k));
  return out;
}

FormatResult<std::vector<float>> ContentReader::float_list(const Object& object,
                                                           std::string_view name) {
  std::vector<float> out;
  const auto field = object.find(name);
  if (!field) return out;
  GR2_TRY_ASSIGN(const auto header, array_header(field->offset));
  if (header.count < 1 || header.ref == 0) return out;
  const auto count = static_cast<std::uint64_t>(header.count);
  if (!in_range(data_, header.ref, 4 * count)) return eof();
  GR2_TRY(charge(count, sizeof(float)));
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) out.push_back(*f32_at(data_, header.ref + 4 * k));
  return out;
}

}  // namespace kelvanor::formats::gr2::model
