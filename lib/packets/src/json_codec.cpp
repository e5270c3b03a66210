// The generic `from_json` over a type's layout table.

#include <kelvanor/packets/json_form.hpp>

#include <cstring>
#include <span>

#include "json_values.hpp"
#include "numbers.hpp"

namespace kelvanor::packets::codec {

namespace {

tl::expected<void, std::string> read_packed_pos(const FieldDesc& field, FieldPtrs ptrs,
                                                const JsonEntries& entries) {
  auto cell = json::read_cell(entries, field.name);
  if (!cell) return tl::make_unexpected(std::move(cell.error()));
  if (field.elem == FieldKind::U16) {
    const auto wide = json::pack_cell_wide(*cell);
    std::memcpy(ptrs.value, wide.data(), sizeof wide);
  } else {
    const auto bytes = json::pack_cell(*cell);
    std::memcpy(ptrs.value, bytes.data(), sizeof bytes);
  }
  return {};
}

}  // namespace

tl::expected<void, std::string> from_json(const TypeDesc& type, void* object,
                                          const JsonEntries& entries) {
  std::string path;
  for (const FieldDesc& field : type.fields) {
    // The id always holds the type's own id, whatever the text says.
    if (field.role == FieldRole::PacketId) continue;
    const FieldPtrs ptrs = field.locate(object);
    if (field.json == JsonForm::Omit) continue;
    if (field.json == JsonForm::PackedPos && field.kind == FieldKind::Array && field.count == 3) {
      if (auto done = read_packed_pos(field, ptrs, entries); !done) return done;
      continue;
    }
    switch (field.kind) {
      case FieldKind::Array:
      case FieldKind::ArrayToEnd:
      case FieldKind::Record:
      case FieldKind::RecordList:
        continue;
      default:
        break;
    }
    // Not assign("/"): g++ 12 sees an overlapping copy in it that cannot be.
    path.clear();
    path.push_back('/');
    path.append(field.name);
    const JsonEntry* entry = find_json_entry(entries, path);
    if (entry == nullptr || !entry->value) continue;
    const std::string& text = *entry->value;
    if (field.kind == FieldKind::Chars) {
      json::fill_chars(std::span<char32_t>(static_cast<char32_t*>(ptrs.value), field.count), text);
      continue;
    }
    if (field.kind == FieldKind::Text) {
      *static_cast<std::string*>(ptrs.value) = text;
      continue;
    }
    const bool read = detail::with_number_type(field.kind, [&](auto tag) {
      using T = decltype(tag);
      std::optional<T> value;
      if constexpr (std::is_same_v<T, bool>) {
        value = json::parse_bool(text);
      } else {
        value = json::parse_decimal<T>(text);
      }
      if (value) *static_cast<T*>(ptrs.value) = *value;
      return value.has_value();
    });
    if (!read) return tl::make_unexpected(json::invalid_value(text, field.name));
  }
  return {};
}

}  // namespace kelvanor::packets::codec
