// Settings records read from and written to JSON by one description each.
//
// Owns: the value readers and writers (`JsonCodec<T>`) of booleans, integers,
// 32-bit floats, strings, optional values, lists, fixed arrays, maps with
// decimal or named keys, enumerations written by name, and of records.
// A record type is described once, next to it, by a function found by
// argument-dependent lookup:
//
//   constexpr auto json_record(std::type_identity<BarStyle>) {
//     using namespace kelvanor::common::json;
//     return record<BarStyle>("BarStyle", field("width", &BarStyle::width),
//                             field("fill_color", &BarStyle::fill_color, HexColorCodec{}));
//   }
//
// The keys are read and written in declaration order; a key's default is its
// value in the record's default instance (`T{}`, or `with_defaults(f)`), so
// a record missing from its parent takes the parent's default while a key
// missing from a present record takes the record's own default. A field can
// bring its own codec (any type with `read(const JsonValue&, T&)` returning
// `ReadResult` and `write(const T&)` returning `JsonValue`).
//
// Reading rules: keys match exactly; unknown keys are read over; a key given
// twice is an error; a missing key keeps its default (unless the record
// requires all its keys); the array form gives the values in declaration
// order, missing trailing values keeping their defaults; integers must be
// written without fraction or exponent and lie in their type's range; null
// is accepted only by `std::optional` members; in a map the later of two
// equal keys wins. The first error rejects the whole text.
// Threads: pure functions; any thread may call them.
// Failure: `JsonError` (strict_json.hpp), with the record and key named.
#pragma once

#include <kelvanor/common/strict_json.hpp>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::common::json {

using ReadResult = tl::expected<void, JsonError>;

// An error at `value` saying what was expected and what was found.
[[nodiscard]] JsonError type_error(const JsonValue& value, std::string_view expected);
[[nodiscard]] JsonError error_at(TextPosition position, std::string problem);

// The scalar readers behind the codecs. `bits` is the width of the target
// integer type; the value must fit it.
[[nodiscard]] ReadResult read_bool(const JsonValue& value, bool& out);
[[nodiscard]] ReadResult read_unsigned(const JsonValue& value, int bits, std::uint64_t& out);
[[nodiscard]] ReadResult read_signed(const JsonValue& value, int bits, std::int64_t& out);
// Any number; one outside the 32-bit float range is refused rather than
// turned into an infinity that could not be written back.
[[nodiscard]] ReadResult read_f32(const JsonValue& value, float& out);
[[nodiscard]] ReadResult read_string(const JsonValue& value, std::string& out);

// A map key written as an unsigned decimal number: digits only, within
// `bits` bits. Nullopt when it is not one.
[[nodiscard]] std::optional<std::uint64_t> parse_unsigned_key(std::string_view text, int bits);

template <class T>
struct JsonCodec;

template <class T>
concept JsonCodable = requires(const JsonValue& v, T& out, const T& in) {
  { JsonCodec<T>::read(v, out) } -> std::same_as<ReadResult>;
  { JsonCodec<T>::write(in) } -> std::same_as<JsonValue>;
};

template <>
struct JsonCodec<bool> {
  static ReadResult read(const JsonValue& value, bool& out) { return read_bool(value, out); }
  static JsonValue write(bool value) { return JsonValue::from_bool(value); }
};

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct JsonCodec<T> {
  static ReadResult read(const JsonValue& value, T& out) {
    constexpr int bits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
    if constexpr (std::is_signed_v<T>) {
      std::int64_t wide = 0;
      auto done = read_signed(value, bits, wide);
      if (done) out = static_cast<T>(wide);
      return done;
    } else {
      std::uint64_t wide = 0;
      auto done = read_unsigned(value, bits, wide);
      if (done) out = static_cast<T>(wide);
      return done;
    }
  }
  static JsonValue write(T value) { return JsonValue::number(std::to_string(value)); }
};

template <>
struct JsonCodec<float> {
  static ReadResult read(const JsonValue& value, float& out) { return read_f32(value, out); }
  static JsonValue write(float value) { return JsonValue::number(format_f32(value)); }
};

template <>
struct JsonCodec<std::string> {
  static ReadResult read(const JsonValue& value, std::string& out) {
    return read_string(value, out);
  }
  static JsonValue write(const std::string& value) { return JsonValue::string(value); }
};

// Null is the absence of the value.
template <JsonCodable T>
struct JsonCodec<std::optional<T>> {
  static ReadResult read(const JsonValue& value, std::optional<T>& out) {
    if (value.type == JsonType::Null) {
      out.reset();
      return {};
    }
    T inner{};
    auto done = JsonCodec<T>::read(value, inner);
    if (done) out = std::move(inner);
    return done;
  }
  static JsonValue write(const std::optional<T>& value) {
    return value ? JsonCodec<T>::write(*value) : JsonValue::null();
  }
};

template <JsonCodable T>
struct JsonCodec<std::vector<T>> {
  static ReadResult read(const JsonValue& value, std::vector<T>& out) {
    if (value.type != JsonType::Array) return tl::make_unexpected(type_error(value, "a list"));
    std::vector<T> items(value.elements.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (auto done = JsonCodec<T>::read(value.elements[i], items[i]); !done) return done;
    }
    out = std::move(items);
    return {};
  }
  static JsonValue write(const std::vector<T>& value) {
    std::vector<JsonValue> elements;
    elements.reserve(value.size());
    for (const T& item : value) elements.push_back(JsonCodec<T>::write(item));
    return JsonValue::array(std::move(elements));
  }
};

// Exactly N values.
template <JsonCodable T, std::size_t N>
struct JsonCodec<std::array<T, N>> {
  static ReadResult read(const JsonValue& value, std::array<T, N>& out) {
    if (value.type != JsonType::Array || value.elements.size() != N) {
      return tl::make_unexpected(type_error(value, expected_text()));
    }
    std::array<T, N> items{};
    for (std::size_t i = 0; i < N; ++i) {
      if (auto done = JsonCodec<T>::read(value.elements[i], items[i]); !done) return done;
    }
    out = std::move(items);
    return {};
  }
  static JsonValue write(const std::array<T, N>& value) {
    std::vector<JsonValue> elements;
    elements.reserve(N);
    for (const T& item : value) elements.push_back(JsonCodec<T>::write(item));
    return JsonValue::array(std::move(elements));
  }

 private:
  static std::string expected_text() { return "an array of " + std::to_string(N) + " values"; }
};

// ---------------------------------------------------------------------------
// Enumerations written by name.

[[nodiscard]] std::optional<std::size_t> find_name(const std::string_view* names, std::size_t count,
                                                   std::string_view name);

// The key codec of a map keyed by an enumeration whose value `i` is written
// as `names[i]`, matched exactly.
template <class E, std::size_t N>
requires std::is_enum_v<E>
struct EnumNameCodec {
  std::string_view enum_name;
  std::array<std::string_view, N> names;

  bool read_key(std::string_view text, E& out) const {
    const auto index = find_name(names.data(), N, text);
    if (index) out = static_cast<E>(*index);
    return index.has_value();
  }
  std::string write_key(E value) const {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? std::string(names[index]) : std::to_string(index);
  }
  std::string key_description() const { return "a name of " + std::string(enum_name); }
};

// ---------------------------------------------------------------------------
// Maps: a JSON object whose member names are keys. Key codecs have
// `read_key(std::string_view, K&) -> bool`, `write_key(K) -> std::string` and
// `key_description() -> std::string`.

// Unsigned integer keys written in decimal.
template <std::unsigned_integral K>
struct DecimalKeyCodec {
  bool read_key(std::string_view text, K& out) const {
    const auto parsed = parse_unsigned_key(text, std::numeric_limits<K>::digits);
    if (parsed) out = static_cast<K>(*parsed);
    return parsed.has_value();
  }
  std::string write_key(K value) const { return std::to_string(value); }
  std::string key_description() const {
    return "an unsigned " + std::to_string(std::numeric_limits<K>::digits) + "-bit decimal number";
  }
};

// Reads and writes any map type with `insert_or_assign` and key-value
// iteration; members are written in key order, so that a saved file does not
// reorder between runs.
template <class Map, class KeyCodec, class ValueCodec = JsonCodec<typename Map::mapped_type>>
struct MapCodec {
  KeyCodec key_codec{};
  ValueCodec value_codec{};

  ReadResult read(const JsonValue& value, Map& out) const {
    if (value.type != JsonType::Object) return tl::make_unexpected(type_error(value, "a map"));
    Map entries;
    for (const JsonMember& member : value.members) {
      typename Map::key_type key{};
      if (!key_codec.read_key(member.name, key)) {
        return tl::make_unexpected(error_at(
            member.position,
            "invalid key \"" + member.name + "\", expected " + key_codec.key_description()));
      }
      typename Map::mapped_type mapped{};
      if (auto done = value_codec.read(member.value, mapped); !done) return done;
      entries.insert_or_assign(std::move(key), std::move(mapped));
    }
    out = std::move(entries);
    return {};
  }

  JsonValue write(const Map& value) const {
    std::vector<const typename Map::value_type*> sorted;
    sorted.reserve(value.size());
    for (const auto& entry : value) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    std::vector<JsonMember> members;
    members.reserve(sorted.size());
    for (const auto* entry : sorted) {
      members.push_back({key_codec.write_key(entry->first), {}, value_codec.write(entry->second)});
    }
    return JsonValue::object(std::move(members));
  }
};

template <std::unsigned_integral K, JsonCodable V, class H, class Eq, class A>
struct JsonCodec<std::unordered_map<K, V, H, Eq, A>> {
  using Map = std::unordered_map<K, V, H, Eq, A>;
  static ReadResult read(const JsonValue& value, Map& out) {
    return MapCodec<Map, DecimalKeyCodec<K>>{}.read(value, out);
  }
  static JsonValue write(const Map& value) {
    return MapCodec<Map, DecimalKeyCodec<K>>{}.write(value);
  }
};

// ---------------------------------------------------------------------------
// Records.

template <class Record, class Member, class Codec>
struct Field {
  std::string_view name;
  Member Record::*member;
  Codec codec;
  // False for a key that is read but never written again (a setting kept only
  // to carry an old file over).
  bool written = true;
};

// A key of a record read and written by the member type's `JsonCodec`.
template <class Record, class Member>
constexpr Field<Record, Member, JsonCodec<Member>> field(std::string_view name,
                                                         Member Record::*member) {
  return {name, member, {}, true};
}

// A key read and written by its own codec.
template <class Record, class Member, class Codec>
constexpr Field<Record, Member, Codec> field(std::string_view name, Member Record::*member,
                                             Codec codec) {
  return {name, member, codec, true};
}

// A key that is read but left out when writing.
template <class Record, class Member, class Codec = JsonCodec<Member>>
constexpr Field<Record, Member, Codec> read_only_field(std::string_view name,
                                                       Member Record::*member, Codec codec = {}) {
  return {name, member, codec, false};
}

namespace detail {

// One field of a record's description, told apart from the others by its
// place.
template <std::size_t I, class F>
struct FieldSlot {
  F field;
};

template <class Indices, class... Fields>
struct FieldSlots;

template <std::size_t... I, class... Fields>
struct FieldSlots<std::index_sequence<I...>, Fields...> : FieldSlot<I, Fields>... {};

template <std::size_t I, class F>
constexpr const F& field_at(const FieldSlot<I, F>& slot) {
  return slot.field;
}

}  // namespace detail

// The fields of a record in declaration order. A plain aggregate rather than
// a std::tuple: the tuple nests one level per element and its constructors'
// constraints test the traits of every element, which for the companion
// settings' records of a hundred keys each cost most of a second of clang's
// time in every file that includes them, and a dozen seconds of g++'s.
template <class... Fields>
struct FieldList : detail::FieldSlots<std::index_sequence_for<Fields...>, Fields...> {
  static constexpr std::size_t size = sizeof...(Fields);

  template <std::size_t I>
  constexpr const auto& get() const {
    return detail::field_at<I>(*this);
  }
  // Calls `f` with every field, in order.
  template <class F>
  constexpr void for_each(F&& f) const {
    for_each_in(f, std::index_sequence_for<Fields...>{});
  }

 private:
  template <class F, std::size_t... I>
  constexpr void for_each_in(F& f, std::index_sequence<I...>) const {
    (f(get<I>()), ...);
  }
};

template <class Record, class... Fields>
struct RecordDescription {
  std::string_view name;
  FieldList<Fields...> fields;
  // Every key must be given (and the array form must hold all values).
  bool all_required = false;
  // The default instance; `Record{}` when null.
  Record (*make_default)() = nullptr;

  constexpr RecordDescription require_all() const {
    RecordDescription copy = *this;
    copy.all_required = true;
    return copy;
  }
  constexpr RecordDescription with_defaults(Record (*make)()) const {
    RecordDescription copy = *this;
    copy.make_default = make;
    return copy;
  }
};

template <class Record, class... Fields>
constexpr RecordDescription<Record, Fields...> record(std::string_view name, Fields... fields) {
  return {name, FieldList<Fields...>{{{fields}...}}};
}

template <class T>
concept DescribedRecord = requires {
  json_record(std::type_identity<T>{});
};

namespace detail {

template <class T>
inline constexpr auto kRecordDescription = json_record(std::type_identity<T>{});

// Gives a record reader's error its record and key unless a record below
// already did.
[[nodiscard]] JsonError in_record(JsonError error, std::string_view record, std::string_view key);
[[nodiscard]] JsonError duplicate_key_error(const JsonMember& member, std::string_view record);
[[nodiscard]] JsonError missing_key_error(const JsonValue& value, std::string_view record,
                                          std::string_view key);
[[nodiscard]] JsonError too_many_values_error(const JsonValue& value, std::string_view record,
                                              std::size_t count);
[[nodiscard]] JsonError too_few_values_error(const JsonValue& value, std::string_view record,
                                             std::size_t count);
[[nodiscard]] JsonError record_type_error(const JsonValue& value, std::string_view record);

template <class Record, class Description, std::size_t... I>
ReadResult read_field(const Description& description, std::size_t index, const JsonValue& value,
                      Record& out, std::index_sequence<I...>) {
  ReadResult result;
  const auto read_one = [&](const auto& f) {
    result = f.codec.read(value, out.*(f.member));
    if (!result)
      result = tl::make_unexpected(in_record(std::move(result.error()), description.name, f.name));
  };
  static_cast<void>(
      ((index == I && (read_one(description.fields.template get<I>()), true)) || ...));
  return result;
}

template <class List, std::size_t... I>
constexpr auto field_names(const List& fields, std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{fields.template get<I>().name...};
}

}  // namespace detail

template <class Record>
requires DescribedRecord<Record>
struct JsonCodec<Record> {
  static ReadResult read(const JsonValue& value, Record& out) {
    constexpr auto& description = detail::kRecordDescription<Record>;
    constexpr std::size_t count = std::remove_cvref_t<decltype(description.fields)>::size;
    constexpr auto indices = std::make_index_sequence<count>{};
    static constexpr auto names = detail::field_names(description.fields, indices);

    // Decided at compile time: a test of a function's address that is known
    // is a warning of its own.
    Record record = [] {
      if constexpr (detail::kRecordDescription<Record>.make_default != nullptr) {
        return detail::kRecordDescription<Record>.make_default();
      } else {
        return Record{};
      }
    }();
    if (value.type == JsonType::Object) {
      std::array<bool, count> seen{};
      for (const JsonMember& member : value.members) {
        const auto index = find_name(names.data(), count, member.name);
        if (!index) continue;
        if (seen[*index]) {
          return tl::make_unexpected(detail::duplicate_key_error(member, description.name));
        }
        seen[*index] = true;
        auto done = detail::read_field(description, *index, member.value, record, indices);
        if (!done) return done;
      }
      if (description.all_required) {
        for (std::size_t i = 0; i < count; ++i) {
          if (!seen[i]) {
            return tl::make_unexpected(
                detail::missing_key_error(value, description.name, names[i]));
          }
        }
      }
    } else if (value.type == JsonType::Array) {
      if (value.elements.size() > count) {
        return tl::make_unexpected(detail::too_many_values_error(value, description.name, count));
      }
      if (description.all_required && value.elements.size() < count) {
        return tl::make_unexpected(detail::too_few_values_error(value, description.name, count));
      }
      for (std::size_t i = 0; i < value.elements.size(); ++i) {
        auto done = detail::read_field(description, i, value.elements[i], record, indices);
        if (!done) return done;
      }
    } else {
      return tl::make_unexpected(detail::record_type_error(value, description.name));
    }
    out = std::move(record);
    return {};
  }

  static JsonValue write(const Record& value) {
    constexpr auto& description = detail::kRecordDescription<Record>;
    std::vector<JsonMember> members;
    members.reserve(std::remove_cvref_t<decltype(description.fields)>::size);
    description.fields.for_each([&](const auto& f) {
      if (f.written) members.push_back({std::string(f.name), {}, f.codec.write(value.*(f.member))});
    });
    return JsonValue::object(std::move(members));
  }
};

// ---------------------------------------------------------------------------
// Whole texts.

template <JsonCodable T>
[[nodiscard]] tl::expected<T, JsonError> read_json(std::string_view text) {
  auto tree = parse_json(text);
  if (!tree) return tl::make_unexpected(std::move(tree.error()));
  T out{};
  if (auto done = JsonCodec<T>::read(*tree, out); !done) {
    return tl::make_unexpected(std::move(done.error()));
  }
  return out;
}

template <JsonCodable T>
[[nodiscard]] std::string write_json(const T& value) {
  return print_json(JsonCodec<T>::write(value));
}

}  // namespace kelvanor::common::json
