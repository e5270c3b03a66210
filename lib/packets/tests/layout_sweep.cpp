#include "layout_sweep.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>

namespace kelvanor::packets::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The value type of a type text: the word after " as ".
std::string_view value_type(std::string_view type_text) {
  const auto at = type_text.rfind(" as ");
  return at == std::string_view::npos ? type_text : type_text.substr(at + 4);
}

template <class T>
T load(const std::uint8_t* p) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(U{p[i]} << (8 * i));
  return static_cast<T>(value);
}

template <class T>
void expect_numbers(const void* value, const std::uint8_t* wire, std::size_t count,
                    std::string_view name) {
  for (std::size_t i = 0; i < count; ++i) {
    T got;
    std::memcpy(&got, static_cast<const unsigned char*>(value) + i * sizeof(T), sizeof(T));
    EXPECT_EQ(got, wire == nullptr ? T{} : load<T>(wire + i * sizeof(T)))
        << name << "[" << i << "]";
  }
}

// The field's value as read from `wire` (nullptr: a field the band lacks, so
// zero), by its type text.
void expect_value(const LayoutField& field, const void* value, const std::uint8_t* wire) {
  const std::string_view type = value_type(field.type_text);
  if (type == "i8") return expect_numbers<std::int8_t>(value, wire, 1, field.name);
  if (type == "u8") return expect_numbers<std::uint8_t>(value, wire, 1, field.name);
  if (type == "i16") return expect_numbers<std::int16_t>(value, wire, 1, field.name);
  if (type == "u16") return expect_numbers<std::uint16_t>(value, wire, 1, field.name);
  if (type == "i32") return expect_numbers<std::int32_t>(value, wire, 1, field.name);
  if (type == "u32") return expect_numbers<std::uint32_t>(value, wire, 1, field.name);
  if (type == "u8[]") return expect_numbers<std::uint8_t>(value, wire, field.width, field.name);
  if (type == "u16[]") {
    return expect_numbers<std::uint16_t>(value, wire, field.width / 2, field.name);
  }
  if (type == "i16[]") {
    return expect_numbers<std::int16_t>(value, wire, field.width / 2, field.name);
  }
  if (type == "i32[]") {
    return expect_numbers<std::int32_t>(value, wire, field.width / 4, field.name);
  }
  if (type == "u32[]") {
    return expect_numbers<std::uint32_t>(value, wire, field.width / 4, field.name);
  }
  if (type == "bool") {
    EXPECT_EQ(*static_cast<const bool*>(value), wire != nullptr && wire[0] == 1) << field.name;
    return;
  }
  if (type == "char[]") {
    const auto* chars = static_cast<const char32_t*>(value);
    for (std::size_t i = 0; i < field.width; ++i) {
      EXPECT_EQ(chars[i], wire == nullptr ? 0u : char32_t{wire[i]})
          << field.name << "[" << i << "]";
    }
    return;
  }
  ADD_FAILURE() << field.name << ": no value check for the type text " << field.type_text;
}

// Byte k is 0xFF - k (modulo 256).
Bytes pattern(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t k = 0; k < length; ++k) bytes[k] = static_cast<std::uint8_t>(0xFF - k);
  return bytes;
}

void expect_band(const LayoutCase& layout, std::size_t band, PacketVer pv) {
  const TypeDesc& type = *layout.type;
  const std::size_t length = layout.bands[band].length;
  SCOPED_TRACE(fmt::format("{} at {} ({} bytes)", type.name, pv, length));
  EXPECT_EQ(codec::base_len(type, pv), length);

  const Bytes wire = pattern(length);
  auto decoded = type.decode(wire, pv);
  ASSERT_TRUE(decoded) << decoded.error().message();
  Packet& packet = **decoded;
  EXPECT_EQ(packet.raw(), wire);
  void* object = packet.as_any_mut().object();
  Bytes written = wire;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const LayoutField& field = layout.fields[i];
    const int offset = field.offsets[band];
    const std::uint8_t* slice = nullptr;
    if (offset >= 0) {
      ASSERT_LE(offset + field.width, length) << field.name;
      slice = wire.data() + offset;
      if (value_type(field.type_text) == "bool") written[offset] = 0;
    }
    const FieldPtrs ptrs = type.fields[i].locate(object);
    const Bytes expected =
        slice == nullptr ? Bytes(field.width, 0) : Bytes(slice, slice + field.width);
    if (type.fields[i].kind == FieldKind::Record) {
      // A nested record keeps its bytes twice: its own and the field's copy.
      const RawOps& raw_ops = type.fields[i].record->raw_ops;
      const auto own = raw_ops.view(type.fields[i].record->raw(ptrs.value));
      const auto copy = raw_ops.view(ptrs.raw);
      EXPECT_EQ(Bytes(own.begin(), own.end()), expected) << field.name;
      EXPECT_EQ(Bytes(copy.begin(), copy.end()), expected) << field.name;
      continue;
    }
    if (type.fields[i].kind == FieldKind::RecordList) {
      // A list of a fixed count spans `width` bytes: each record keeps its
      // slice, and the field keeps a copy of each.
      const TypeDesc& record = *type.fields[i].record;
      const std::size_t size = codec::base_len(record, pv);
      ASSERT_GT(size, 0u) << field.name;
      const std::size_t count = field.width / size;
      ASSERT_EQ(record.list.size(ptrs.value), count) << field.name;
      ASSERT_EQ(record.raw_ops.list.size(ptrs.raw), count) << field.name;
      for (std::size_t k = 0; k < count; ++k) {
        const auto from = expected.begin() + static_cast<std::ptrdiff_t>(k * size);
        const Bytes part(from, from + static_cast<std::ptrdiff_t>(size));
        const auto own = record.raw_ops.view(record.raw(record.list.at(ptrs.value, k)));
        const auto copy = record.raw_ops.view(record.raw_ops.list.at(ptrs.raw, k));
        EXPECT_EQ(Bytes(own.begin(), own.end()), part) << field.name << " record " << k;
        EXPECT_EQ(Bytes(copy.begin(), copy.end()), part) << field.name << " record " << k;
      }
      continue;
    }
    expect_value(field, ptrs.value, slice);
    const auto* raw = static_cast<const std::uint8_t*>(ptrs.raw);
    const Bytes got(raw, raw + field.width);
    EXPECT_EQ(got, expected) << field.name;
  }

  for (std::size_t n = 0; n < length; ++n) {
    auto shorter = type.decode(std::span(wire).first(n), pv);
    ASSERT_FALSE(shorter) << n << " bytes";
    EXPECT_EQ(shorter.error().length, n);
    EXPECT_LE(shorter.error().index, n);
  }
  const Bytes longer = pattern(length + 5);
  auto kept = type.decode(longer, pv);
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)->raw(), wire);

  packet.fill_raw_with_packetver(pv);
  EXPECT_EQ(packet.raw(), written);
}

}  // namespace

void expect_layout(const LayoutCase& layout) {
  const TypeDesc& type = *layout.type;
  SCOPED_TRACE(std::string(type.name));
  ASSERT_EQ(type.fields.size(), layout.fields.size());
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const LayoutField& field = layout.fields[i];
    ASSERT_EQ(type.fields[i].name, field.name);
    ASSERT_EQ(type.fields[i].descriptor, field.type_text) << field.name;
    ASSERT_EQ(field.offsets.size(), layout.bands.size()) << field.name;
    if (!layout.labels_from_newest_band) continue;
    const auto newest = std::find_if(field.offsets.rbegin(), field.offsets.rend(),
                                     [](int offset) { return offset >= 0; });
    ASSERT_NE(newest, field.offsets.rend()) << field.name;
    const std::string computed =
        fmt::format("{}, {}", *newest, static_cast<std::size_t>(*newest) + field.width);
    EXPECT_EQ(type.fields[i].label, field.label.empty() ? computed : field.label) << field.name;
  }
  for (std::size_t band = 0; band < layout.bands.size(); ++band) {
    expect_band(layout, band, layout.bands[band].first);
    expect_band(layout, band, layout.bands[band].last);
  }
}

void expect_list_counts(std::span<const ListCountCase> cases, PacketVer pv) {
  for (const ListCountCase& c : cases) {
    const TypeDesc& type = *c.type;
    SCOPED_TRACE(fmt::format("{} of {} bytes", type.name, c.length));
    const FieldDesc& list = type.fields.back();
    ASSERT_EQ(list.kind, FieldKind::RecordList);
    const TypeDesc& record = *list.record;
    const std::size_t start = codec::base_len(type, pv);
    const std::size_t size = codec::base_len(record, pv);
    const Bytes wire = pattern(c.length);
    auto decoded = type.decode(wire, pv);
    ASSERT_TRUE(decoded) << decoded.error().message();
    const FieldPtrs ptrs = list.locate((*decoded)->as_any_mut().object());
    ASSERT_EQ(record.list.size(ptrs.value), c.records);
    EXPECT_EQ(record.raw_ops.list.size(ptrs.raw), c.records);
    const std::size_t kept = start + c.records * size;
    EXPECT_EQ((*decoded)->raw(),
              Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(kept)));
    for (std::size_t k = 0; k < c.records; ++k) {
      const auto from = wire.begin() + static_cast<std::ptrdiff_t>(start + k * size);
      const Bytes slice(from, from + static_cast<std::ptrdiff_t>(size));
      const auto own = record.raw_ops.view(record.raw(record.list.at(ptrs.value, k)));
      const auto copy = record.raw_ops.view(record.raw_ops.list.at(ptrs.raw, k));
      EXPECT_EQ(Bytes(own.begin(), own.end()), slice) << "record " << k;
      EXPECT_EQ(Bytes(copy.begin(), copy.end()), slice) << "record " << k;
    }
  }
}

void expect_identity(std::span<const IdentityCase> cases) {
  for (const IdentityCase& c : cases) {
    const NewMessage made = c.type->make();
    const std::unique_ptr<Packet> packet(made.packet);
    EXPECT_EQ(packet->name(), c.type->name);
    EXPECT_EQ(packet->id(c.pv), c.id) << c.type->name << " at " << c.pv;
    EXPECT_EQ(packet->base_len(c.pv), c.length) << c.type->name << " at " << c.pv;
  }
}

void expect_id_bands(const TypeDesc& type, std::size_t length,
                     std::initializer_list<std::pair<PacketVer, std::string_view>> ids) {
  std::vector<IdentityCase> cases;
  for (const auto& [pv, text] : ids) cases.push_back({&type, pv, text, length});
  expect_identity(cases);
}

LayoutCase padded_layout(const TypeDesc& type, std::span<const PaddedField> fields,
                         std::span<const WireBand> bands) {
  LayoutCase layout{&type, {}, {}, false};
  for (const WireBand& band : bands) layout.bands.push_back({band.first, band.last, band.length});
  for (const PaddedField& f : fields) {
    LayoutField out{f.name, f.type_text, f.width, {}};
    for (const WireBand& band : bands) {
      int offset = f.name == "packet_id" ? 0 : -1;
      for (const auto& [name, at] : band.at) {
        if (name == f.name) offset = at;
      }
      out.offsets.push_back(offset);
    }
    layout.fields.push_back(std::move(out));
  }
  return layout;
}

void expect_declared_ranges(const TypeDesc& type, std::span<const PaddedField> fields) {
  ASSERT_EQ(type.fields.size(), fields.size()) << type.name;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(type.fields[i].label,
              fmt::format("{}, {}", fields[i].start, fields[i].start + fields[i].width))
        << type.name << " " << fields[i].name;
  }
}

void expect_decoded(std::span<const DecodedCase> cases) {
  for (const DecodedCase& c : cases) {
    const std::string at = fmt::format("{:#06x} at {}", c.id, c.pv);
    EXPECT_EQ(packets_parser::decoded_type(c.id, c.pv), c.type) << at;
    if (c.type == nullptr || packets_parser::is_variable_length(c.id, c.pv)) continue;
    EXPECT_EQ(packets_parser::packet_len(c.id, c.pv), codec::base_len(*c.type, c.pv)) << at;
  }
}

void expect_band_framing(const TypeDesc& type, std::span<const WireBand> bands) {
  for (const WireBand& band : bands) {
    for (PacketVer pv : {band.first, band.last}) {
      const NewMessage made = type.make();
      const std::unique_ptr<Packet> packet(made.packet);
      codec::init_id(type, made.object, pv);
      std::int16_t id = 0;
      std::memcpy(&id, type.fields[0].locate(made.object).value, sizeof id);
      const auto wire_id = static_cast<std::uint16_t>(id);
      if (packets_parser::decoded_type(wire_id, pv) != &type ||
          packets_parser::is_variable_length(wire_id, pv)) {
        continue;
      }
      EXPECT_EQ(packets_parser::packet_len(wire_id, pv), band.length) << type.name << " at " << pv;
    }
  }
}

LayoutCase single_band_layout(const TypeDesc& type, std::size_t length,
                              std::vector<LayoutField> fields) {
  fields.insert(fields.begin(), {"packet_id", "short as i16", 2, {0}});
  return LayoutCase{&type, {{0u, kAnyPacketVer, length}}, std::move(fields)};
}

LayoutField u8_at(std::string_view name, int offset) { return {name, kU8, 1, {offset}}; }
LayoutField i16_at(std::string_view name, int offset) { return {name, kI16, 2, {offset}}; }
LayoutField u16_at(std::string_view name, int offset) { return {name, kU16, 2, {offset}}; }
LayoutField i32_at(std::string_view name, int offset) { return {name, kI32, 4, {offset}}; }
LayoutField u32_at(std::string_view name, int offset) { return {name, kU32, 4, {offset}}; }
LayoutField bool_at(std::string_view name, int offset) { return {name, kBool, 1, {offset}}; }
LayoutField chars_at(std::string_view name, int offset, std::size_t width) {
  return {name, kChars, width, {offset}};
}
LayoutField name_at(std::string_view name, int offset) { return chars_at(name, offset, 24); }

void expect_declared(std::span<const DeclaredType> types) {
  for (const DeclaredType& declared : types) {
    const TypeDesc& type = *declared.type;
    SCOPED_TRACE(std::string(type.name));
    EXPECT_EQ(codec::base_len(type, 0), declared.base_len);
    ASSERT_EQ(type.fields.size(), declared.fields.size());
    for (std::size_t i = 0; i < declared.fields.size(); ++i) {
      const DeclaredField& field = declared.fields[i];
      EXPECT_EQ(type.fields[i].name, field.name);
      EXPECT_EQ(type.fields[i].descriptor, field.type_text) << field.name;
      EXPECT_EQ(type.fields[i].label, field.label) << field.name;
    }
  }
}

void expect_framing(std::span<const FramedIdentity> types, std::span<const PacketVer> versions) {
  std::vector<IdentityCase> cases;
  for (const FramedIdentity& t : types) {
    for (PacketVer pv : versions) {
      SCOPED_TRACE(fmt::format("{} at {}", t.type->name, pv));
      cases.push_back({t.type, pv, t.id_text, t.base_len});
      EXPECT_EQ(packets_parser::is_variable_length(t.id, pv), t.variable);
      EXPECT_EQ(packets_parser::packet_len(t.id, pv),
                t.variable ? std::nullopt : std::optional<std::size_t>(t.base_len));
      EXPECT_EQ(packets_parser::decoded_type(t.id, pv), t.type);
    }
  }
  expect_identity(cases);
}

}  // namespace kelvanor::packets::testing
