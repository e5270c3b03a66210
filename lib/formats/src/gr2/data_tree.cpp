#include "gr2/data_tree.hpp"

#include <kelvanor/formats/text.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace kelvanor::formats::gr2::model {

namespace {

constexpr std::uint64_t kMemberRecordSize = 32;

// One member record as the walker needs it; the name is left as a reference
// so that computing sizes does not decode texts.
struct MemberRecord {
  std::uint32_t code = 0;
  std::uint32_t name_ref = 0;
  std::uint32_t type_ref = 0;
  std::uint32_t array_width = 0;
};

// Calls `visit` for each member record of the type at `type`, in order, until
// the end record. Fails on a record outside the data or an unknown code.
template <typename Visit>
FormatResult<void> walk_members(std::span<const std::uint8_t> data, std::uint64_t type,
                                Visit&& visit) {
  for (std::uint64_t at = type;; at = saturating_add(at, kMemberRecordSize)) {
    const auto code = u32_at(data, at);
    if (!code) return eof();
    if (*code > kMaxMemberType) {
      return tl::make_unexpected(FormatError::decompression_failed("gr2: bad member type"));
    }
    if (*code == 0) return {};
    if (!in_range(data, at, 16)) return eof();
    MemberRecord record{*code, *u32_at(data, at + 4), *u32_at(data, at + 8),
                        *u32_at(data, at + 12)};
    if (auto r = visit(record); !r) return r;
  }
}

// The bytes of a 0-terminated text at `ref`, or nullopt when the reference
// is 0, lies outside the data or no 0 byte follows before the end.
std::optional<std::span<const std::uint8_t>> c_string_at(std::span<const std::uint8_t> data,
                                                         std::uint64_t ref) {
  if (ref == 0 || ref >= data.size()) return std::nullopt;
  const auto* start = data.data() + ref;
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, 0, data.size() - ref));
  if (end == nullptr) return std::nullopt;
  return std::span<const std::uint8_t>(start, static_cast<std::size_t>(end - start));
}

std::string utf8_text(std::span<const std::uint8_t> bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes.begin(), bytes.end());
  return decode_utf8_lossy(bytes);
}

std::optional<std::string> name_at(std::span<const std::uint8_t> data, std::uint64_t ref) {
  auto bytes = c_string_at(data, ref);
  if (!bytes) return std::nullopt;
  return utf8_text(*bytes);
}

// The space a member occupies inside its object; `nested` gives the size of
// a code-1 member's nested type.
template <typename Nested>
FormatResult<std::uint64_t> member_size(const MemberRecord& m, Nested&& nested) {
  const std::uint64_t count = m.array_width == 0 ? 1 : m.array_width;
  switch (m.code) {
    case 1: {
      auto inner = nested(m.type_ref);
      if (!inner) return inner;
      if (*inner != 0 && count > std::numeric_limits<std::uint64_t>::max() / *inner) {
        return tl::make_unexpected(FormatError::decompression_failed("gr2: type too large"));
      }
      return count * *inner;
    }
    case 2:
    case 8:
    case 22:
      return 4;
    case 3:
    case 4:
    case 5:
      return 8;
    case 6:
      return 0;
    case 7:
      return 12;
    case 9:
      return 68;
    case 10:
    case 19:
    case 20:
      return 4 * count;
    case 11:
    case 12:
    case 13:
    case 14:
      return count;
    default:  // 15 to 18 and 21
      return 2 * count;
  }
}

FormatResult<std::uint64_t> add_size(std::uint64_t total, std::uint64_t size) {
  if (total + size < total) {
    return tl::make_unexpected(FormatError::decompression_failed("gr2: type too large"));
  }
  return total + size;
}

}  // namespace

bool in_range(std::span<const std::uint8_t> data, std::uint64_t offset, std::uint64_t size) {
  return offset + size >= offset && offset + size <= data.size();
}

std::optional<std::uint32_t> u32_at(std::span<const std::uint8_t> data, std::uint64_t offset) {
  if (!in_range(data, offset, 4)) return std::nullopt;
  const auto* p = data.data() + offset;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::optional<std::uint16_t> u16_at(std::span<const std::uint8_t> data, std::uint64_t offset) {
  if (!in_range(data, offset, 2)) return std::nullopt;
  const auto* p = data.data() + offset;
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::optional<float> f32_at(std::span<const std::uint8_t> data, std::uint64_t offset) {
  auto bits = u32_at(data, offset);
  if (!bits) return std::nullopt;
  return std::bit_cast<float>(*bits);
}

std::optional<FieldRef> Object::find(std::string_view name) const {
  if (layout_ == nullptr) return std::nullopt;
  const Field* field = model::find(*layout_, name);
  if (field == nullptr) return std::nullopt;
  return FieldRef{field->type_ref, saturating_add(base_, field->offset)};
}

FormatResult<std::vector<RawMember>> Nav::members(std::uint64_t type) {
  std::vector<RawMember> out;
  auto walked = walk_members(data_, type, [&](const MemberRecord& m) -> FormatResult<void> {
    out.push_back(RawMember{static_cast<std::uint8_t>(m.code), name_at(data_, m.name_ref),
                            m.type_ref, m.array_width});
    return {};
  });
  if (!walked) return tl::make_unexpected(walked.error());
  return out;
}

FormatResult<std::uint64_t> Nav::type_size(std::uint64_t type) {
  auto measured = measure(type, 0);
  if (!measured) return tl::make_unexpected(measured.error());
  return measured->size;
}

FormatResult<Nav::TypeSize> Nav::measure(std::uint64_t type, int depth) {
  const auto too_deep = [] {
    return tl::make_unexpected(FormatError::decompression_failed("gr2: type nesting too deep"));
  };
  if (auto cached = sizes_.find(type); cached != sizes_.end()) {
    if (cached->second && depth + cached->second->height > kMaxTypeNesting) return too_deep();
    return cached->second;
  }
  if (depth > kMaxTypeNesting) return too_deep();
  // Counted as 0 bytes while being computed, so that a type containing
  // itself inline ends instead of recursing without end.
  sizes_.emplace(type, TypeSize{});
  TypeSize measured;
  auto walked = walk_members(data_, type, [&](const MemberRecord& m) -> FormatResult<void> {
    auto size = member_size(m, [&](std::uint64_t nested) -> FormatResult<std::uint64_t> {
      auto inner = measure(nested, depth + 1);
      if (!inner) return tl::make_unexpected(inner.error());
      measured.height = std::max(measured.height, inner->height + 1);
      return inner->size;
    });
    if (!size) return tl::make_unexpected(size.error());
    auto sum = add_size(measured.size, *size);
    if (!sum) return tl::make_unexpected(sum.error());
    measured.size = *sum;
    return {};
  });
  if (!walked) {
    // Too deep below the top is a matter of where the type was reached, not
    // of the type itself: only the top type's verdict is kept.
    if (depth > 0 &&
        walked.error() == FormatError::decompression_failed("gr2: type nesting too deep")) {
      sizes_.erase(type);
      return tl::make_unexpected(walked.error());
    }
    // Any other failure is remembered: a type whose size cannot be computed
    // must not turn into a 0-byte type the next time it is asked for.
    sizes_.insert_or_assign(type, tl::make_unexpected(walked.error()));
    return tl::make_unexpected(walked.error());
  }
  sizes_.insert_or_assign(type, measured);
  return measured;
}

FormatResult<const std::vector<Field>*> Nav::layout(std::uint64_t type) {
  if (auto cached = layouts_.find(type); cached != layouts_.end()) {
    if (!cached->second) return tl::make_unexpected(cached->second.error());
    return &*cached->second;
  }
  std::vector<Field> fields;
  std::uint64_t offset = 0;
  auto walked = walk_members(data_, type, [&](const MemberRecord& m) -> FormatResult<void> {
    fields.push_back(Field{name_at(data_, m.name_ref), m.type_ref, offset});
    // A nested type lies one level below this one, as when its size is asked.
    auto size = member_size(m, [&](std::uint64_t nested) -> FormatResult<std::uint64_t> {
      auto inner = measure(nested, 1);
      if (!inner) return tl::make_unexpected(inner.error());
      return inner->size;
    });
    if (!size) return tl::make_unexpected(size.error());
    auto sum = add_size(offset, *size);
    if (!sum) return tl::make_unexpected(sum.error());
    offset = *sum;
    return {};
  });
  // A failure is kept as well, so that a broken type shared by many objects
  // is walked once.
  if (!walked) {
    layouts_.emplace(type, tl::make_unexpected(walked.error()));
    return tl::make_unexpected(walked.error());
  }
  return &*layouts_.emplace(type, std::move(fields)).first->second;
}

FormatResult<std::vector<Field>> Nav::fields(std::uint64_t type, std::uint64_t object) {
  auto placed = layout(type);
  if (!placed) return tl::make_unexpected(placed.error());
  std::vector<Field> out = **placed;
  for (auto& field : out) field.offset = saturating_add(object, field.offset);
  return out;
}

FormatResult<Object> Nav::object(std::uint64_t type, std::uint64_t object) {
  auto placed = layout(type);
  if (!placed) return tl::make_unexpected(placed.error());
  return Object(*placed, object);
}

const Field* find(std::span<const Field> fields, std::string_view name) {
  for (const auto& field : fields) {
    if (field.name && *field.name == name) return &field;
  }
  return nullptr;
}

std::string string_at(std::span<const std::uint8_t> data, std::uint64_t offset) {
  auto ref = u32_at(data, offset);
  if (!ref) return {};
  return name_at(data, *ref).value_or(std::string{});
}

std::string string_field(const Nav& nav, const Object& object, std::string_view name) {
  const auto field = object.find(name);
  if (!field) return {};
  return string_at(nav.data(), field->offset);
}

FormatResult<Gr2Transform> read_transform(std::span<const std::uint8_t> data,
                                          std::uint64_t offset) {
  if (!in_range(data, offset, 68)) return eof();
  Gr2Transform t;
  t.flags = *u32_at(data, offset);
  std::uint64_t at = offset + 4;
  for (auto& v : t.position) v = *f32_at(data, std::exchange(at, at + 4));
  for (auto& v : t.orientation) v = *f32_at(data, std::exchange(at, at + 4));
  for (auto& v : t.scale_shear) v = *f32_at(data, std::exchange(at, at + 4));
  return t;
}

std::unordered_map<std::uint64_t, std::size_t> offset_index(
    std::span<const std::uint64_t> offsets) {
  std::unordered_map<std::uint64_t, std::size_t> index;
  index.reserve(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) index.insert_or_assign(offsets[i], i);
  return index;
}

}  // namespace kelvanor::formats::gr2::model
