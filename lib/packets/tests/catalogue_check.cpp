#include "catalogue_check.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/json_form.hpp>
#include <kelvanor/packets/packets_parser.hpp>

namespace kelvanor::packets::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes distinct(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t k = 0; k < length; ++k) bytes[k] = static_cast<std::uint8_t>(k + 1);
  return bytes;
}

}  // namespace

LayoutCase fixed_layout(const TypeDesc& type, std::size_t length,
                        std::initializer_list<FixedField> fields) {
  return fixed_layout(type, length, std::span<const FixedField>(fields.begin(), fields.size()));
}

LayoutCase fixed_layout(const TypeDesc& type, std::size_t length,
                        std::span<const FixedField> fields) {
  LayoutCase layout{&type, {{0u, 4294967295u, length}}, {}};
  layout.fields.push_back({"packet_id", "short as i16", 2, {0}});
  std::size_t at = 2;
  for (const FixedField& field : fields) {
    layout.fields.push_back({field.name, field.type_text, field.width, {static_cast<int>(at)}});
    at += field.width;
  }
  EXPECT_EQ(at, length) << type.name;
  return layout;
}

std::span<const FixedField> statistics_fields() {
  static const FixedField fields[] = {
      {"str", kU8, 1},
      {"standard_str", kU8, 1},
      {"agi", kU8, 1},
      {"standard_agi", kU8, 1},
      {"vit", kU8, 1},
      {"standard_vit", kU8, 1},
      {"int", kU8, 1},
      {"standard_int", kU8, 1},
      {"dex", kU8, 1},
      {"standard_dex", kU8, 1},
      {"luk", kU8, 1},
      {"standard_luk", kU8, 1},
      {"att_power", kI16, 2},
      {"refining_power", kI16, 2},
      {"max_matt_power", kI16, 2},
      {"min_matt_power", kI16, 2},
      {"itemdef_power", kI16, 2},
      {"plusdef_power", kI16, 2},
      {"mdef_power", kI16, 2},
      {"plusmdef_power", kI16, 2},
      {"hit_success_value", kI16, 2},
      {"avoid_success_value", kI16, 2},
      {"plus_avoid_success_value", kI16, 2},
      {"critical_success_value", kI16, 2},
      {"aspd", kI16, 2},
      {"plus_aspd", kI16, 2},
  };
  return fields;
}

const TypeDesc* find_type(std::string_view name) {
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      if (type->name == name) return type;
    }
  }
  return nullptr;
}

void expect_catalogue(std::span<const CatalogueLine> lines, std::span<const PacketVer> versions) {
  for (const CatalogueLine& line : lines) {
    SCOPED_TRACE(std::string(line.type));
    const TypeDesc* type = find_type(line.type);
    ASSERT_NE(type, nullptr);
    for (const PacketVer pv : versions) {
      const TypeDesc* decoded = packets_parser::decoded_type(line.id, pv);
      ASSERT_NE(decoded, nullptr) << pv;
      EXPECT_EQ(decoded->name, line.type) << pv;
      EXPECT_EQ(codec::id_number(*type, pv), line.id) << pv;
      EXPECT_EQ(packets_parser::packet_len(line.id, pv), line.length) << pv;
      EXPECT_EQ(packets_parser::is_variable_length(line.id, pv), !line.length.has_value()) << pv;
      if (line.length) {
        EXPECT_EQ(codec::base_len(*type, pv), *line.length) << pv;
      }
    }
    const Bytes bytes = distinct(line.shortest);
    const PacketVer pv = versions.empty() ? 0 : versions.front();
    EXPECT_TRUE(type->decode(bytes, pv)) << line.shortest << " bytes";
    EXPECT_FALSE(type->decode(std::span(bytes).first(line.shortest - 1), pv))
        << line.shortest - 1 << " bytes";
  }
}

void expect_json_failure(std::span<const CatalogueLine> lines,
                         std::initializer_list<std::string_view> never_fails) {
  for (const CatalogueLine& line : lines) {
    SCOPED_TRACE(std::string(line.type));
    const TypeDesc* type = find_type(line.type);
    ASSERT_NE(type, nullptr);
    JsonEntries entries;
    for (const FieldDesc& field : type->fields.subspan(1)) {
      JsonEntry entry;
      entry.key_path = "/" + std::string(field.name);
      entry.kind = JsonKind::String;
      entry.depth = 2;
      entry.value = "x";
      entries.push_back(std::move(entry));
    }
    const NewMessage made = type->make();
    const std::unique_ptr<Packet> owner(made.packet);
    const auto read = codec::from_json(*type, made.object, entries);
    const bool never =
        std::find(never_fails.begin(), never_fails.end(), line.type) != never_fails.end();
    EXPECT_EQ(read.has_value(), never) << (read ? std::string() : read.error());
  }
}

void expect_read_fields(std::span<const ReadField> fields, PacketVer packetver) {
  for (const ReadField& want : fields) {
    SCOPED_TRACE(std::string(want.type) + "." + std::string(want.field));
    const TypeDesc* type = find_type(want.type);
    ASSERT_NE(type, nullptr);
    const FieldDesc* field = nullptr;
    for (const FieldDesc& f : type->fields) {
      if (f.name == want.field) field = &f;
    }
    ASSERT_NE(field, nullptr);
    const auto as = field->descriptor.rfind(" as ");
    ASSERT_NE(as, std::string_view::npos);
    EXPECT_EQ(field->descriptor.substr(as + 4), want.value_type);

    // Long enough for the whole fixed part and a few bytes of what follows.
    const std::size_t length =
        std::max(want.end.value_or(want.start), codec::base_len(*type, packetver)) + 6;
    const Bytes wire = distinct(length);
    auto decoded = type->decode(wire, packetver);
    ASSERT_TRUE(decoded) << decoded.error().message();
    const FieldPtrs ptrs = field->locate((*decoded)->as_any_mut().object());
    const auto from = wire.begin() + static_cast<std::ptrdiff_t>(want.start);
    if (want.end) {
      const auto* raw = static_cast<const std::uint8_t*>(ptrs.raw);
      EXPECT_EQ(Bytes(raw, raw + (*want.end - want.start)),
                Bytes(from, wire.begin() + static_cast<std::ptrdiff_t>(*want.end)));
    } else {
      EXPECT_EQ(*static_cast<const Bytes*>(ptrs.raw), Bytes(from, wire.end()));
    }
  }
}

}  // namespace kelvanor::packets::testing
