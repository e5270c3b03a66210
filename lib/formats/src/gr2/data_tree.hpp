// The walker of a skinned-model container's self-describing data tree.
//
// An object carries no layout of its own: its type definition, a list of
// 32-byte member records (type code, name, nested type, array width), says
// which named field lies where. `Nav` lists a type's members, computes type
// sizes (cached per type) and places a type's fields over an object; the
// helpers find fields by name and read texts and transforms.
//
// One `Nav` serves one parse on one thread. Reads outside the data fail with
// `UnexpectedEof`; a broken type definition with `DecompressionFailed`.
#pragma once

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/gr2/model.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvanor::formats::gr2::model {

// The error of every read that would run past the bytes.
inline tl::unexpected<FormatError> eof() {
  return tl::make_unexpected(FormatError::unexpected_eof());
}

// Type chains nested deeper than this are refused: real files nest a few
// levels, and the limit keeps a hostile chain from exhausting the stack.
inline constexpr int kMaxTypeNesting = 64;

// The highest member type code; higher codes are refused.
inline constexpr std::uint32_t kMaxMemberType = 22;

// One decoded member record of a type definition.
struct RawMember {
  std::uint8_t member_type = 0;  // 1 to 22
  // Absent when the name reference is 0, outside the data or unterminated.
  std::optional<std::string> name;
  std::uint64_t type_ref = 0;
  std::uint32_t array_width = 0;  // as stored: 0 stays 0

  friend bool operator==(const RawMember&, const RawMember&) = default;
};

// One member placed inside a particular object.
struct Field {
  std::optional<std::string> name;
  std::uint64_t type_ref = 0;
  std::uint64_t offset = 0;  // absolute offset in the data

  friend bool operator==(const Field&, const Field&) = default;
};

// Where a field found by name lies: its nested type and absolute offset.
struct FieldRef {
  std::uint64_t type_ref = 0;
  std::uint64_t offset = 0;
};

// One object's fields without copying them: its type's layout (fields at
// offset 0, cached by `Nav`) placed at the object's offset.
class Object {
 public:
  Object() = default;
  Object(const std::vector<Field>* layout, std::uint64_t base) : layout_(layout), base_(base) {}

  // The first field with exactly this name; fields without a name never match.
  [[nodiscard]] std::optional<FieldRef> find(std::string_view name) const;
  [[nodiscard]] std::uint64_t base() const { return base_; }

 private:
  const std::vector<Field>* layout_ = nullptr;
  std::uint64_t base_ = 0;
};

class Nav {
 public:
  explicit Nav(std::span<const std::uint8_t> data) : data_(data) {}
  Nav(const Nav&) = delete;
  Nav& operator=(const Nav&) = delete;

  [[nodiscard]] std::span<const std::uint8_t> data() const { return data_; }

  // The member records of the type at `type`, in order, up to the end record.
  FormatResult<std::vector<RawMember>> members(std::uint64_t type);

  // The size in bytes of an object of the type. Cached per type for the
  // whole parse. A type that contains itself inline counts 0 bytes for the
  // inner occurrence; a type whose size failed keeps failing; a type with
  // more than `kMaxTypeNesting` levels of inline types below it fails.
  FormatResult<std::uint64_t> type_size(std::uint64_t type);

  // The type's members placed one after another from `object` on, unaligned.
  // The object itself is not read.
  FormatResult<std::vector<Field>> fields(std::uint64_t type, std::uint64_t object);

  // The fields of `type` at `object` as a view over the type's cached layout.
  FormatResult<Object> object(std::uint64_t type, std::uint64_t object);

 private:
  // A type's size and how many levels of inline types lie below it.
  struct TypeSize {
    std::uint64_t size = 0;
    int height = 0;
  };
  // `depth` is how far below the type first asked for this one lies.
  FormatResult<TypeSize> measure(std::uint64_t type, int depth);
  FormatResult<const std::vector<Field>*> layout(std::uint64_t type);

  std::span<const std::uint8_t> data_;
  std::unordered_map<std::uint64_t, FormatResult<TypeSize>> sizes_;
  std::unordered_map<std::uint64_t, FormatResult<std::vector<Field>>> layouts_;
};

// The first field with exactly this name, or null.
[[nodiscard]] const Field* find(std::span<const Field> fields, std::string_view name);

// The text a named field of the object refers to: the bytes up to the first
// 0 byte, as UTF-8 with invalid sequences replaced. Empty when the field is
// missing, its reference is 0 or out of range, or the text is unterminated.
// Never fails.
[[nodiscard]] std::string string_field(const Nav& nav, const Object& object, std::string_view name);
// The same for a field already located.
[[nodiscard]] std::string string_at(std::span<const std::uint8_t> data, std::uint64_t offset);

// The 68-byte transform at `offset`, taken as stored.
FormatResult<Gr2Transform> read_transform(std::span<const std::uint8_t> data, std::uint64_t offset);

// Each offset's position in the list; a repeated offset maps to its last one.
[[nodiscard]] std::unordered_map<std::uint64_t, std::size_t> offset_index(
    std::span<const std::uint64_t> offsets);

// Little-endian reads at an absolute offset; nullopt when any byte lies
// outside the data (an offset + size that overflows counts as outside).
[[nodiscard]] std::optional<std::uint32_t> u32_at(std::span<const std::uint8_t> data,
                                                  std::uint64_t offset);
[[nodiscard]] std::optional<std::uint16_t> u16_at(std::span<const std::uint8_t> data,
                                                  std::uint64_t offset);
[[nodiscard]] std::optional<float> f32_at(std::span<const std::uint8_t> data, std::uint64_t offset);
[[nodiscard]] bool in_range(std::span<const std::uint8_t> data, std::uint64_t offset,
                            std::uint64_t size);

// `a + b`, or the largest value when the sum would wrap: an offset that
// overflows then simply lies outside the data.
[[nodiscard]] constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a + b < a ? ~std::uint64_t{0} : a + b;
}

}  // namespace kelvanor::formats::gr2::model
