#include <kelvanor/packets/codec.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include <fmt/format.h>

#include <kelvanor/packets/packet_unknown.hpp>

#include "numbers.hpp"
#include "text.hpp"

namespace kelvanor::packets {

std::string DecodeError::message() const {
  if (range_end) {
    return fmt::format("bytes [{}, {}) are out of range for a message of {} bytes", index,
                       *range_end, length);
  }
  return fmt::format("byte {} is out of range for a message of {} bytes", index, length);
}

}  // namespace kelvanor::packets

namespace kelvanor::packets::codec {

namespace {

using detail::number_width;
using detail::with_element_type;
using detail::with_number_type;

bool exists(const FieldDesc& field, std::optional<PacketVer> packetver) {
  return !packetver || field.exists_at(*packetver);
}

// Wire width of a field that has one (nullopt for a trailing text, array or
// list, and for a record that ends in one).
std::optional<std::size_t> fixed_len(const TypeDesc& type, std::optional<PacketVer> packetver);

std::optional<std::size_t> field_width(const FieldDesc& field, std::optional<PacketVer> packetver) {
  switch (field.kind) {
    case FieldKind::Chars:
      return field.count;
    case FieldKind::Array:
      return field.count * number_width(field.elem);
    case FieldKind::RecordList:
      if (field.count != 0) {
        const auto record_len = fixed_len(*field.record, packetver);
        if (record_len) return field.count * *record_len;
      }
      return std::nullopt;
    case FieldKind::ArrayToEnd:
    case FieldKind::Text:
      return std::nullopt;
    case FieldKind::Record:
      return fixed_len(*field.record, packetver);
    default:
      return number_width(field.kind);
  }
}

std::optional<std::size_t> fixed_len(const TypeDesc& type, std::optional<PacketVer> packetver) {
  std::size_t total = 0;
  for (const FieldDesc& field : type.fields) {
    if (!exists(field, packetver)) continue;
    const auto width = field_width(field, packetver);
    if (!width) return std::nullopt;
    total += *width;
  }
  return total;
}

// Length of the fixed part: every field that exists at `packetver` (every
// field without one) before a trailing text, array or list.
std::size_t fixed_part_len(const TypeDesc& type, std::optional<PacketVer> packetver) {
  std::size_t total = 0;
  for (const FieldDesc& field : type.fields) {
    if (!exists(field, packetver)) continue;
    const auto width = field_width(field, packetver);
    if (!width) {
      // A nested record that ends in a variable part still counts its fixed
      // part; the message's fixed part ends there.
      if (field.kind == FieldKind::Record) total += fixed_part_len(*field.record, packetver);
      break;
    }
    total += *width;
  }
  return total;
}

std::span<const std::uint8_t> slice(std::span<const std::uint8_t> bytes, std::size_t from,
                                    std::size_t to) {
  return bytes.subspan(from, to - from);
}

using Bytes = std::vector<std::uint8_t>;

// Character fields hold one code point per byte. Eight at a time through a
// local copy, written out so that the compiler widens them in one vector
// operation without having to rule out that the output overlaps the input.
void widen_chars(char32_t* out, const std::uint8_t* in, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint8_t b[8];
    std::memcpy(b, in + i, 8);
    char32_t* o = out + i;
    o[0] = b[0], o[1] = b[1], o[2] = b[2], o[3] = b[3];
    o[4] = b[4], o[5] = b[5], o[6] = b[6], o[7] = b[7];
  }
  for (; i < count; ++i) out[i] = in[i];
}

// Reads a number field of type T at `pos` into its value and raw bytes and
// moves past it; false when the input ends first.
template <class T>
bool read_number(std::span<const std::uint8_t> bytes, std::size_t& pos, FieldPtrs ptrs) {
  constexpr std::size_t width = std::is_same_v<T, bool> ? 1 : sizeof(T);
  if (bytes.size() - pos < width) return false;
  *static_cast<T*>(ptrs.value) = detail::load_le<T>(bytes.data() + pos);
  std::memcpy(ptrs.raw, bytes.data() + pos, width);
  pos += width;
  return true;
}

tl::unexpected<DecodeError> short_input(std::size_t n) {
  return tl::make_unexpected(DecodeError{n, std::nullopt, n});
}

// The version by reference: g++ 12 takes the copy of an empty optional for
// a read of an uninitialised value.
tl::expected<std::size_t, DecodeError> decode_at(const TypeDesc& type, void* object,
                                                 std::span<const std::uint8_t> bytes,
                                                 std::size_t pos,
                                                 const std::optional<PacketVer>& packetver) {
  const std::size_t start = pos;
  const std::size_t n = bytes.size();
  for (const FieldDesc& field : type.fields) {
    if (!exists(field, packetver)) continue;
    const FieldPtrs ptrs = field.locate(object);
    auto* raw = static_cast<std::uint8_t*>(ptrs.raw);
    switch (field.kind) {
      case FieldKind::Chars: {
        const std::size_t width = field.count;
        if (n - pos < width) return tl::make_unexpected(DecodeError{pos, pos + width, n});
        widen_chars(static_cast<char32_t*>(ptrs.value), bytes.data() + pos, width);
        std::memcpy(raw, bytes.data() + pos, width);
        pos += width;
        break;
      }
      case FieldKind::Array: {
        const std::size_t ew = number_width(field.elem);
        const std::size_t width = field.count * ew;
        if (n - pos < width) {
          // A byte array is named by its range; an array of wider numbers,
          // like a number, by the first missing byte.
          if (ew != 1) return short_input(n);
          return tl::make_unexpected(DecodeError{pos, pos + width, n});
        }
        with_element_type(field.elem, [&](auto tag) {
          auto* values = static_cast<decltype(tag)*>(ptrs.value);
          for (std::size_t i = 0; i < field.count; ++i) {
            values[i] = detail::load_le<decltype(tag)>(bytes.data() + pos + i * ew);
          }
        });
        std::memcpy(raw, bytes.data() + pos, width);
        pos += width;
        break;
      }
      case FieldKind::ArrayToEnd: {
        const std::size_t ew = number_width(field.elem);
        const std::size_t count = (n - pos) / ew;
        with_element_type(field.elem, [&](auto tag) {
          using T = decltype(tag);
          auto& values = *static_cast<std::vector<T>*>(ptrs.value);
          values.resize(count);
          for (std::size_t i = 0; i < count; ++i) {
            values[i] = detail::load_le<T>(bytes.data() + pos + i * ew);
          }
        });
        auto raw_bytes = slice(bytes, pos, n);
        static_cast<Bytes*>(ptrs.raw)->assign(raw_bytes.begin(), raw_bytes.end());
        pos = n;
        break;
      }
      case FieldKind::Text: {
        // The sender's closing byte is dropped, whatever it holds.
        if (pos >= n) return tl::make_unexpected(DecodeError{n, std::nullopt, n});
        *static_cast<std::string*>(ptrs.value) = text::utf8_lossy(slice(bytes, pos, n - 1));
        auto raw_bytes = slice(bytes, pos, n);
        static_cast<Bytes*>(ptrs.raw)->assign(raw_bytes.begin(), raw_bytes.end());
        pos = n;
        break;
      }
      case FieldKind::Record: {
        auto in = bytes;
        if (field.fixed_part) {
          in = bytes.first(std::min(n, pos + fixed_part_len(*field.record, packetver)));
        }
        auto end = decode_at(*field.record, ptrs.value, in, pos, packetver);
        if (!end) return end;
        field.record->raw_ops.assign(ptrs.raw, slice(bytes, pos, *end));
        pos = *end;
        break;
      }
      case FieldKind::RecordList: {
        const TypeDesc& record = *field.record;
        const std::size_t width = fixed_len(record, packetver).value_or(0);
        // A list of a fixed count reads exactly that many records and fails at
        // the first that does not fit; otherwise whole records only, a trailing
        // partial record being neither read nor kept.
        const std::size_t count =
            field.count != 0 ? field.count : (width == 0 ? 0 : (n - pos) / width);
        record.list.resize(ptrs.value, count);
        const RawOps& raw_ops = record.raw_ops;
        raw_ops.list.resize(ptrs.raw, count);
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t at = pos + i * width;
          auto end = decode_at(record, record.list.at(ptrs.value, i),
                               bytes.first(std::min(n, at + width)), at, packetver);
          if (!end) return end;
          raw_ops.assign(raw_ops.list.at(ptrs.raw, i), slice(bytes, at, at + width));
        }
        pos += count * width;
        break;
      }
      // One case per number kind: the width and type are then constants.
      case FieldKind::I8:
        if (!read_number<std::int8_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::U8:
        if (!read_number<std::uint8_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::I16:
        if (!read_number<std::int16_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::U16:
        if (!read_number<std::uint16_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::I32:
        if (!read_number<std::int32_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::U32:
        if (!read_number<std::uint32_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::U64:
        if (!read_number<std::uint64_t>(bytes, pos, ptrs)) return short_input(n);
        break;
      case FieldKind::Bool:
        if (!read_number<bool>(bytes, pos, ptrs)) return short_input(n);
        break;
    }
  }
  type.raw_ops.assign(type.raw(object), slice(bytes, start, pos));
  return pos;
}

void append(Bytes& out, const std::uint8_t* data, std::size_t size) {
  out.insert(out.end(), data, data + size);
}

}  // namespace

tl::expected<void, DecodeError> decode(const TypeDesc& type, void* object,
                                       std::span<const std::uint8_t> bytes,
                                       std::optional<PacketVer> packetver) {
  const std::optional<PacketVer> version = type.takes_packetver ? packetver : std::nullopt;
  if (type.list_first && !type.fields.empty()) {
    const std::size_t list_start = fixed_part_len(type, version);
    if (bytes.size() < list_start) {
      const auto record_len = fixed_len(*type.fields.back().record, version).value_or(0);
      return tl::make_unexpected(DecodeError{list_start, list_start + record_len, bytes.size()});
    }
  }
  auto end = decode_at(type, object, bytes, 0, version);
  if (!end) return tl::make_unexpected(end.error());
  return {};
}

}  // namespace kelvanor::packets::codec

namespace kelvanor::packets {

DecodeResult TypeDesc::decode(std::span<const std::uint8_t> bytes, PacketVer packetver) const {
  // The unknown message has no layout: it keeps whatever it is given.
  if (this == &PacketUnknown::type_desc()) {
    return std::unique_ptr<Packet>(std::make_unique<PacketUnknown>(PacketUnknown::from(bytes)));
  }
  const NewMessage made = make();
  std::unique_ptr<Packet> packet(made.packet);
  auto done = codec::decode(*this, made.object, bytes, packetver);
  if (!done) return tl::make_unexpected(done.error());
  return packet;
}

}  // namespace kelvanor::packets

namespace kelvanor::packets::codec {

void encode(const TypeDesc& type, void* object, std::optional<PacketVer> packetver) {
  Bytes out;
  for (const FieldDesc& field : type.fields) {
    const bool on = exists(field, packetver);
    const FieldPtrs ptrs = field.locate(object);
    auto* raw = static_cast<std::uint8_t*>(ptrs.raw);
    switch (field.kind) {
      case FieldKind::Chars: {
        const auto* chars = static_cast<const char32_t*>(ptrs.value);
        // Only the low 8 bits of a character go on the wire.
        for (std::size_t i = 0; i < field.count; ++i) raw[i] = static_cast<std::uint8_t>(chars[i]);
        if (on) append(out, raw, field.count);
        break;
      }
      case FieldKind::Array: {
        const std::size_t ew = number_width(field.elem);
        with_element_type(field.elem, [&](auto tag) {
          const auto* values = static_cast<const decltype(tag)*>(ptrs.value);
          for (std::size_t i = 0; i < field.count; ++i) detail::store_le(values[i], raw + i * ew);
        });
        if (on) append(out, raw, field.count * ew);
        break;
      }
      case FieldKind::ArrayToEnd: {
        const std::size_t ew = number_width(field.elem);
        auto& raw_bytes = *static_cast<Bytes*>(ptrs.raw);
        with_element_type(field.elem, [&](auto tag) {
          using T = decltype(tag);
          const auto& values = *static_cast<const std::vector<T>*>(ptrs.value);
          raw_bytes.assign(values.size() * ew, 0);
          for (std::size_t i = 0; i < values.size(); ++i) {
            detail::store_le(values[i], raw_bytes.data() + i * ew);
          }
        });
        if (on) append(out, raw_bytes.data(), raw_bytes.size());
        break;
      }
      case FieldKind::Text: {
        const auto& value = *static_cast<const std::string*>(ptrs.value);
        auto& raw_bytes = *static_cast<Bytes*>(ptrs.raw);
        raw_bytes.assign(value.begin(), value.end());
        if (on) append(out, raw_bytes.data(), raw_bytes.size());
        break;
      }
      case FieldKind::Record: {
        const TypeDesc& record = *field.record;
        encode(record, ptrs.value, packetver);
        const auto written = record.raw_ops.view(record.raw(ptrs.value));
        record.raw_ops.assign(ptrs.raw, written);
        if (on) append(out, written.data(), written.size());
        break;
      }
      case FieldKind::RecordList: {
        const TypeDesc& record = *field.record;
        const RawOps& raw_ops = record.raw_ops;
        const std::size_t count = record.list.size(ptrs.value);
        raw_ops.list.resize(ptrs.raw, count);
        for (std::size_t i = 0; i < count; ++i) {
          void* element = record.list.at(ptrs.value, i);
          encode(record, element, packetver);
          const auto written = raw_ops.view(record.raw(element));
          raw_ops.assign(raw_ops.list.at(ptrs.raw, i), written);
          if (on) append(out, written.data(), written.size());
        }
        break;
      }
      default: {
        with_number_type(field.kind, [&](auto tag) {
          detail::store_le(*static_cast<const decltype(tag)*>(ptrs.value), raw);
        });
        if (on) append(out, raw, number_width(field.kind));
        break;
      }
    }
  }
  type.raw_ops.adopt(type.raw(object), out);
}

namespace {

const IdBand* band_at(const TypeDesc& type, PacketVer packetver) {
  const IdBand* found = nullptr;
  for (const IdBand& band : type.ids) {
    if (band.first > packetver) break;
    found = &band;
  }
  if (!found && !type.ids.empty()) found = &type.ids.front();
  return found;
}

}  // namespace

std::uint16_t id_number(const TypeDesc& type, PacketVer packetver) {
  const IdBand* band = band_at(type, packetver);
  return band ? band->id : 0;
}

std::string_view id_text(const TypeDesc& type, PacketVer packetver) {
  const IdBand* band = band_at(type, packetver);
  return band ? band->text : std::string_view();
}

void init_id(const TypeDesc& type, void* object, PacketVer packetver) {
  for (const FieldDesc& field : type.fields) {
    if (field.role != FieldRole::PacketId) continue;
    const auto id = static_cast<std::int16_t>(id_number(type, packetver));
    const FieldPtrs ptrs = field.locate(object);
    *static_cast<std::int16_t*>(ptrs.value) = id;
    detail::store_le(id, static_cast<std::uint8_t*>(ptrs.raw));
    return;
  }
}

std::size_t base_len(const TypeDesc& type, PacketVer packetver) {
  return fixed_part_len(type, packetver);
}

void print_line(std::string text) {
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kelvanor::packets::codec
