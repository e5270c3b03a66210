// to_json followed by the flat reader and from_json, over every declared
// message type: what the JSON form carries must come back unchanged, whatever
// bytes the message held (quotes, backslashes, control characters, invalid
// UTF-8), what it does not carry comes back empty, and a secret comes back
// as its mask.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/flat_json.hpp>
#include <kelvanor/packets/json_form.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/packets/parse_json.hpp>

#include "json_values.hpp"
#include "numbers.hpp"

namespace kelvanor::packets::json_round_trip_test {
namespace {

// Bytes that favour what JSON text must escape or must not break on.
std::vector<std::uint8_t> awkward_bytes(std::size_t size, std::uint32_t seed) {
  static constexpr std::uint8_t kPalette[] = {0,    '"',  '\\', '\n', 0x1F, 'a',  '/',
                                              0xC3, 0xA9, 0xFF, 0xED, 0xA0, 0x80, 'u'};
  std::vector<std::uint8_t> out(size);
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& b : out) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t pick = state >> 16;
    b = pick % 3 == 0 ? static_cast<std::uint8_t>(pick >> 8)
                      : kPalette[(pick >> 4) % std::size(kPalette)];
  }
  return out;
}

json::Cell cell_of(const FieldDesc& field, const void* value) {
  if (field.elem == FieldKind::U16) {
    const auto* d = static_cast<const std::uint16_t*>(value);
    return json::unpack_cell(d[0], d[1], d[2]);
  }
  const auto* b = static_cast<const std::uint8_t*>(value);
  return json::unpack_cell(b[0], b[1], b[2]);
}

// A secret field's JSON value is its mask, whatever the secret: the mask
// comes back ("***" as far as the field holds characters, or 0).
void expect_mask(const FieldDesc& field, const void* value, const std::string& where) {
  switch (field.kind) {
    case FieldKind::Chars: {
      std::vector<char32_t> mask(field.count, U'\0');
      std::fill_n(mask.begin(), std::min<std::size_t>(field.count, 3), U'*');
      EXPECT_EQ(std::memcmp(value, mask.data(), mask.size() * sizeof(char32_t)), 0) << where;
      break;
    }
    case FieldKind::Text:
      EXPECT_EQ(*static_cast<const std::string*>(value), "***") << where;
      break;
    default:
      detail::with_number_type(field.kind, [&](auto tag) {
        using T = decltype(tag);
        EXPECT_EQ(*static_cast<const T*>(value), T{}) << where;
      });
      break;
  }
}

void expect_round_trip(const TypeDesc& type, const void* before, const void* after, PacketVer pv) {
  for (const FieldDesc& field : type.fields) {
    const void* a = field.locate(const_cast<void*>(before)).value;
    const void* b = field.locate(const_cast<void*>(after)).value;
    const std::string where =
        std::string(type.name) + "." + std::string(field.name) + " at " + std::to_string(pv);
    if (field.role == FieldRole::PacketId || field.json == JsonForm::Omit) continue;
    if (field.secret) {
      expect_mask(field, b, where);
      continue;
    }
    switch (field.kind) {
      case FieldKind::Array:
        if (field.json == JsonForm::PackedPos) {
          // The cell comes back; the wide form's elements may not, as its
          // packing does not undo its unpacking bit for bit.
          EXPECT_EQ(cell_of(field, a), cell_of(field, b)) << where;
        } else {
          const std::vector<std::uint8_t> zero(field.count * detail::number_width(field.elem));
          EXPECT_EQ(std::memcmp(b, zero.data(), zero.size()), 0) << where;
        }
        break;
      case FieldKind::ArrayToEnd:
        detail::with_element_type(field.elem, [&](auto tag) {
          EXPECT_TRUE(static_cast<const std::vector<decltype(tag)>*>(b)->empty()) << where;
        });
        break;
      case FieldKind::RecordList:
        EXPECT_EQ(field.record->list.size(b), 0u) << where;
        break;
      case FieldKind::Record:
        break;
      case FieldKind::Chars:
        EXPECT_EQ(std::memcmp(a, b, field.count * sizeof(char32_t)), 0) << where;
        break;
      case FieldKind::Text:
        EXPECT_EQ(*static_cast<const std::string*>(a), *static_cast<const std::string*>(b))
            << where;
        break;
      default:
        detail::with_number_type(field.kind, [&](auto tag) {
          using T = decltype(tag);
          EXPECT_EQ(*static_cast<const T*>(a), *static_cast<const T*>(b)) << where;
        });
        break;
    }
  }
}

// A second, independent reader must accept the text and decode every string
// member to the text the flat reader gives.
void expect_standard_json(const std::string& json, const JsonEntries& entries,
                          std::string_view type) {
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << type << "\n" << json;
  for (const JsonEntry& entry : entries) {
    if (entry.kind != JsonKind::String || entry.depth != 2) continue;
    EXPECT_EQ(doc.at(entry.key_path.substr(1)).get<std::string>(), *entry.value) << type;
  }
}

// parse_json gives the type the id table has for the written id text: the
// type itself, a twin that shares its id, or the unknown message (also for a
// type whose JSON form has no id).
void expect_parse_json_type(const TypeDesc& type, const std::string& json, PacketVer pv) {
  const TypeDesc* expected = nullptr;
  for (const FieldDesc& field : type.fields) {
    if (field.role == FieldRole::PacketId) {
      expected = packets_parser::decoded_type(codec::id_text(type, pv), pv);
    }
  }
  const auto parsed = packets_parser::parse_json(json, pv);
  ASSERT_TRUE(parsed.has_value()) << type.name << " at " << pv << ": " << parsed.error();
  EXPECT_EQ((*parsed)->name(), expected ? expected->name : "Unknown") << type.name << " at " << pv;
}

TEST(JsonRoundTrip, EveryDeclaredTypeGetsBackWhatItsJsonFormCarries) {
  std::uint32_t seed = 0;
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      if (type->dump != nullptr) continue;  // the unknown message has no JSON form
      for (PacketVer pv : {0u, 20050718u, 20101124u, 20120307u, 4294967295u}) {
        const auto bytes = awkward_bytes(codec::base_len(*type, pv) + 41, ++seed);
        auto decoded = type->decode(bytes, pv);
        ASSERT_TRUE(decoded.has_value()) << type->name;
        const std::string json = (*decoded)->to_json(pv);
        auto entries = read_flat_json(json);
        ASSERT_TRUE(entries.has_value()) << type->name << ": " << entries.error() << "\n" << json;
        expect_standard_json(json, *entries, type->name);

        const NewMessage made = type->make();
        const std::unique_ptr<Packet> back(made.packet);
        void* object = made.object;
        codec::init_id(*type, object, pv);
        const auto done = codec::from_json(*type, object, *entries);
        ASSERT_TRUE(done.has_value()) << type->name << ": " << done.error() << "\n" << json;
        EXPECT_TRUE(back->raw().empty());
        expect_round_trip(*type, (*decoded)->as_any().object(), object, pv);
        // What came back writes the same JSON text, the arrays aside.
        if (json.find('[') == std::string::npos) {
          EXPECT_EQ(back->to_json(pv), json);
        }
        expect_parse_json_type(*type, json, pv);
      }
    }
  }
}

}  // namespace
}  // namespace kelvanor::packets::json_round_trip_test
