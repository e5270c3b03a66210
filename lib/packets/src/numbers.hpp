// Little-endian number access by field kind, shared by the codec and the
// printers. Internal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::packets::detail {

// Wire width of a number or boolean kind; 0 for the other kinds.
constexpr std::size_t number_width(FieldKind kind) {
  switch (kind) {
    case FieldKind::I8:
    case FieldKind::U8:
    case FieldKind::Bool:
      return 1;
    case FieldKind::I16:
    case FieldKind::U16:
      return 2;
    case FieldKind::I32:
    case FieldKind::U32:
      return 4;
    case FieldKind::U64:
      return 8;
    default:
      return 0;
  }
}

// Calls f(T{}) with the C++ type that holds a number kind (and bool).
template <class F>
decltype(auto) with_number_type(FieldKind kind, F&& f) {
  switch (kind) {
    case FieldKind::I8:
      return f(std::int8_t{});
    case FieldKind::I16:
      return f(std::int16_t{});
    case FieldKind::U16:
      return f(std::uint16_t{});
    case FieldKind::I32:
      return f(std::int32_t{});
    case FieldKind::U32:
      return f(std::uint32_t{});
    case FieldKind::U64:
      return f(std::uint64_t{});
    case FieldKind::Bool:
      return f(bool{});
    case FieldKind::U8:
    default:
      return f(std::uint8_t{});
  }
}

// The same for the element kinds of number arrays (8 to 32 bits).
template <class F>
decltype(auto) with_element_type(FieldKind kind, F&& f) {
  switch (kind) {
    case FieldKind::I8:
      return f(std::int8_t{});
    case FieldKind::I16:
      return f(std::int16_t{});
    case FieldKind::U16:
      return f(std::uint16_t{});
    case FieldKind::I32:
      return f(std::int32_t{});
    case FieldKind::U32:
      return f(std::uint32_t{});
    case FieldKind::U8:
    default:
      return f(std::uint8_t{});
  }
}

template <class T>
T load_le(const std::uint8_t* p) {
  if constexpr (std::is_same_v<T, bool>) {
    return *p == 1;
  } else {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return static_cast<T>(u);
  }
}

template <class T>
void store_le(T value, std::uint8_t* p) {
  if constexpr (std::is_same_v<T, bool>) {
    *p = value ? 1 : 0;
  } else {
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
}

}  // namespace kelvanor::packets::detail
