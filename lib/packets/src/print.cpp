// The readable, debug and JSON forms of every message and record type.

#include <iterator>

#include <fmt/format.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/pretty_output.hpp>

#include "json_values.hpp"
#include "numbers.hpp"
#include "text.hpp"

namespace kelvanor::packets {

std::string pretty_output(std::span<const char32_t> chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) {
    if (c != 0) text::append_utf8(out, c);
  }
  return out;
}

namespace {

template <class T>
std::string run_together(std::span<const T> numbers) {
  std::string out = "[";
  for (T n : numbers) fmt::format_to(std::back_inserter(out), "{}", +n);
  out.push_back(']');
  return out;
}

}  // namespace

std::string pretty_output(std::span<const std::uint8_t> numbers) { return run_together(numbers); }
std::string pretty_output(std::span<const std::int8_t> numbers) { return run_together(numbers); }
std::string pretty_output(std::span<const std::int16_t> numbers) { return run_together(numbers); }
std::string pretty_output(std::span<const std::uint16_t> numbers) { return run_together(numbers); }
std::string pretty_output(std::span<const std::int32_t> numbers) { return run_together(numbers); }
std::string pretty_output(std::span<const std::uint32_t> numbers) { return run_together(numbers); }

std::string pretty_output(const std::vector<std::uint8_t>& list) {
  return fmt::format("[{}]", fmt::join(list, ", "));
}

}  // namespace kelvanor::packets

namespace kelvanor::packets::codec {

namespace {

using detail::number_width;
using detail::with_element_type;
using detail::with_number_type;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kSecret = "***";

FieldPtrs access(const FieldDesc& field, const void* object) {
  // The locations serve readers and writers alike; nothing is written here.
  return field.locate(const_cast<void*>(object));
}

template <class T>
void append_number(std::string& out, T value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.append(value ? "true" : "false");
  } else {
    fmt::format_to(std::back_inserter(out), "{}", +value);
  }
}

// The number elements of an Array or ArrayToEnd field as a span of their type.
template <class F>
void with_elements(const FieldDesc& field, FieldPtrs ptrs, F&& f) {
  with_element_type(field.elem, [&](auto tag) {
    using T = decltype(tag);
    if (field.kind == FieldKind::Array) {
      f(std::span<const T>(static_cast<const T*>(ptrs.value), field.count));
    } else {
      f(std::span<const T>(*static_cast<const std::vector<T>*>(ptrs.value)));
    }
  });
}

void append_display_value(std::string& out, const FieldDesc& field, const void* object) {
  if (field.secret) {
    out.append(kSecret);
    return;
  }
  const FieldPtrs ptrs = access(field, object);
  if (field.role == FieldRole::PacketId) {
    const auto* raw = static_cast<const std::uint8_t*>(ptrs.raw);
    fmt::format_to(std::back_inserter(out), "0X{:02X}{:02X}", raw[0], raw[1]);
    return;
  }
  switch (field.kind) {
    case FieldKind::Chars:
      out.append(pretty_output(
          std::span<const char32_t>(static_cast<const char32_t*>(ptrs.value), field.count)));
      break;
    case FieldKind::Array:
    case FieldKind::ArrayToEnd:
      with_elements(field, ptrs, [&](auto numbers) { out.append(pretty_output(numbers)); });
      break;
    case FieldKind::Text:
      out.append(*static_cast<const std::string*>(ptrs.value));
      break;
    case FieldKind::Record:
      out.append(display_text(*field.record, ptrs.value));
      break;
    case FieldKind::RecordList: {
      const TypeDesc& record = *field.record;
      const std::size_t count = record.list.size(ptrs.value);
      for (std::size_t i = 0; i < count; ++i) {
        out.append("\n  >");
        out.append(display_text(record, record.list.at(ptrs.value, i)));
      }
      break;
    }
    default:
      with_number_type(field.kind, [&](auto tag) {
        append_number(out, *static_cast<const decltype(tag)*>(ptrs.value));
      });
      break;
  }
}

void append_hex_list(std::string& out, const std::uint8_t* data, std::size_t size) {
  out.push_back('[');
  for (std::size_t i = 0; i < size; ++i) {
    if (i != 0) out.append(", ");
    fmt::format_to(std::back_inserter(out), "{:02X}", data[i]);
  }
  out.push_back(']');
}

std::string debug_value(const FieldDesc& field, const void* object) {
  if (field.secret) return std::string(kSecret);
  const FieldPtrs ptrs = access(field, object);
  std::string out;
  const auto* raw = static_cast<const std::uint8_t*>(ptrs.raw);
  switch (field.kind) {
    case FieldKind::Chars:
      append_hex_list(out, raw, field.count);
      break;
    case FieldKind::Array:
      append_hex_list(out, raw, field.count * number_width(field.elem));
      break;
    case FieldKind::ArrayToEnd:
    case FieldKind::Text: {
      const auto& bytes = *static_cast<const Bytes*>(ptrs.raw);
      append_hex_list(out, bytes.data(), bytes.size());
      break;
    }
    case FieldKind::Record: {
      const auto bytes = field.record->raw_ops.view(ptrs.raw);
      append_hex_list(out, bytes.data(), bytes.size());
      break;
    }
    case FieldKind::RecordList: {
      const RawOps& raw_ops = field.record->raw_ops;
      void* raws = ptrs.raw;
      const std::size_t count = raw_ops.list.size(raws);
      out.push_back('[');
      for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) out.append(", ");
        const auto bytes = raw_ops.view(raw_ops.list.at(raws, i));
        append_hex_list(out, bytes.data(), bytes.size());
      }
      out.push_back(']');
      break;
    }
    default:
      append_hex_list(out, raw, number_width(field.kind));
      break;
  }
  return out;
}

std::string debug_form(const TypeDesc& type, const void* object, bool pretty) {
  std::string out(type.name);
  out.append(pretty ? " {\n" : " {");
  bool first = true;
  for (const FieldDesc& field : type.fields) {
    if (pretty) {
      out.append("    ");
    } else {
      out.append(first ? " " : ", ");
    }
    first = false;
    fmt::format_to(std::back_inserter(out), "{}[{}]: \"{}\"", field.name, field.label,
                   debug_value(field, object));
    if (pretty) out.append(",\n");
  }
  out.append(pretty ? "}" : " }");
  return out;
}

}  // namespace

bool carries_secret(const TypeDesc& type) {
  for (const FieldDesc& field : type.fields) {
    if (field.secret || (field.record != nullptr && carries_secret(*field.record))) return true;
  }
  return false;
}

std::string display_text(const TypeDesc& type, const void* object) {
  if (type.dump) return type.dump(object);
  std::string out(type.name);
  out.append("\n ");
  bool first = true;
  for (const FieldDesc& field : type.fields) {
    if (!first) out.append(",\n ");
    first = false;
    fmt::format_to(std::back_inserter(out), "{}({})[{}]: ", field.name, field.descriptor,
                   field.label);
    append_display_value(out, field, object);
  }
  return out;
}

std::string debug_text(const TypeDesc& type, const void* object) {
  if (type.dump) return type.dump(object);
  return debug_form(type, object, false);
}

std::string pretty_debug_text(const TypeDesc& type, const void* object) {
  if (type.dump) return type.dump(object);
  return debug_form(type, object, true);
}

namespace {

void append_json_value(std::string& out, const TypeDesc& type, const FieldDesc& field,
                       const void* object, PacketVer packetver) {
  const FieldPtrs ptrs = access(field, object);
  if (field.role == FieldRole::PacketId) {
    fmt::format_to(std::back_inserter(out), "\"{}\"", id_text(type, packetver));
    return;
  }
  if (field.secret) {
    // The same mask whatever the secret (its characters, length or bytes),
    // still of the field's JSON kind, so that the text reads back: a text
    // as the mask's characters, a number as 0.
    if (field.kind == FieldKind::Chars || field.kind == FieldKind::Text) {
      fmt::format_to(std::back_inserter(out), "\"{}\"", kSecret);
    } else {
      with_number_type(field.kind, [&](auto tag) { append_number(out, decltype(tag){}); });
    }
    return;
  }
  switch (field.kind) {
    case FieldKind::Chars: {
      const auto* chars = static_cast<const char32_t*>(ptrs.value);
      out.push_back('"');
      for (std::size_t i = 0; i < field.count; ++i) text::append_json_char(out, chars[i]);
      out.push_back('"');
      break;
    }
    case FieldKind::Array:
    case FieldKind::ArrayToEnd:
      if (field.json == JsonForm::PackedPos && field.kind == FieldKind::Array && field.count == 3) {
        json::Cell cell;
        if (field.elem == FieldKind::U16) {
          const auto* d = static_cast<const std::uint16_t*>(ptrs.value);
          cell = json::unpack_cell(d[0], d[1], d[2]);
        } else {
          const auto* b = static_cast<const std::uint8_t*>(ptrs.value);
          cell = json::unpack_cell(b[0], b[1], b[2]);
        }
        fmt::format_to(std::back_inserter(out), "{{\"x\": {}, \"y\": {}, \"dir\": {}}}", cell.x,
                       cell.y, cell.dir);
        break;
      }
      with_elements(field, ptrs, [&](auto numbers) {
        out.push_back('[');
        bool first = true;
        for (auto n : numbers) {
          if (!first) out.push_back(',');
          first = false;
          append_number(out, n);
        }
        out.push_back(']');
      });
      break;
    case FieldKind::Text:
      out.push_back('"');
      text::append_json_text(out, *static_cast<const std::string*>(ptrs.value));
      out.push_back('"');
      break;
    case FieldKind::Record:
    case FieldKind::RecordList:
      break;
    default:
      with_number_type(field.kind, [&](auto tag) {
        append_number(out, *static_cast<const decltype(tag)*>(ptrs.value));
      });
      break;
  }
}

}  // namespace

std::string to_json(const TypeDesc& type, const void* object, PacketVer packetver) {
  if (type.dump) return {};
  std::string out = "{\n";
  bool first = true;
  for (const FieldDesc& field : type.fields) {
    if (field.json == JsonForm::Omit || field.kind == FieldKind::Record ||
        field.kind == FieldKind::RecordList) {
      continue;
    }
    if (!first) out.append(",\n");
    first = false;
    fmt::format_to(std::back_inserter(out), "\"{}\": ", field.name);
    append_json_value(out, type, field, object, packetver);
  }
  out.append("\n}");
  return out;
}

}  // namespace kelvanor::packets::codec

namespace kelvanor::packets {

std::string display_text(const Packet& packet) {
  const AnyRef any = packet.as_any();
  return codec::display_text(any.type(), any.object());
}

std::string debug_text(const Packet& packet) {
  const AnyRef any = packet.as_any();
  return codec::debug_text(any.type(), any.object());
}

std::string pretty_debug_text(const Packet& packet) {
  const AnyRef any = packet.as_any();
  return codec::pretty_debug_text(any.type(), any.object());
}

}  // namespace kelvanor::packets
