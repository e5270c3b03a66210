// The storage and cart requests: the two padded item moves of the storage at
// every row of their version tables, the cart moves, closing the storage and
// the cart requests, and the storage password exchange with its secrets kept
// out of the readable forms.

#include <kelvanor/packets/messages/storage_cart.hpp>

#include <memory>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::storage_cart_requests_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::expect_json_error;
using testing::kFiller;
using testing::kNewest;
using testing::PaddedField;
using testing::read_json;
using testing::WireBand;
using Bytes = std::vector<std::uint8_t>;

// One row of a padded request's version table: the id, the length and the
// fillers before and after `index` (empty: none).
struct VersionRow {
  PacketVer first;
  PacketVer last;
  std::uint16_t id;
  std::size_t length;
  std::string_view lead;
  std::string_view trail;
};

struct PaddedRequest {
  const TypeDesc* type;
  std::vector<PaddedField> fields;  // the layout that holds every filler
  std::vector<VersionRow> rows;
};

PaddedField filler(std::string_view name, std::size_t start, std::size_t end) {
  return {name, kFiller, end - start, start};
}

const PaddedRequest& body_to_store() {
  static const PaddedRequest request{&PacketCzMoveItemFromBodyToStore::type_desc(),
                                     {{"packet_id", "short as i16", 2, 0},
                                      filler("a0", 2, 5),
                                      filler("a1", 5, 8),
                                      filler("a2", 8, 9),
                                      filler("a3", 9, 13),
                                      filler("a4", 13, 16),
                                      filler("a5", 16, 20),
                                      filler("a6", 20, 22),
                                      filler("a7", 22, 30),
                                      filler("a8", 30, 35),
                                      filler("a9", 35, 49),
                                      filler("a10", 49, 59),
                                      filler("a11", 59, 73),
                                      filler("a12", 73, 76),
                                      filler("a13", 76, 78),
                                      filler("a14", 78, 83),
                                      filler("a15", 83, 84),
                                      {"index", "short as i16", 2, 84},
                                      filler("b0", 86, 91),
                                      filler("b1", 91, 103),
                                      filler("b2", 103, 113),
                                      filler("b3", 113, 126),
                                      filler("b4", 126, 131),
                                      filler("b5", 131, 132),
                                      filler("b6", 132, 136),
                                      filler("b7", 136, 140),
                                      filler("b8", 140, 141),
                                      filler("b9", 141, 150),
                                      filler("b10", 150, 153),
                                      filler("b11", 153, 162),
                                      filler("b12", 162, 174),
                                      filler("b13", 174, 181),
                                      filler("b14", 181, 182),
                                      filler("b15", 182, 192),
                                      {"count", "int as i32", 4, 192}},
                                     {
                                         {0u, 20040725u, 0x00F3, 8, "", ""},
                                         {20040726u, 20040808u, 0x0113, 16, "a0", "b0"},
                                         {20040809u, 20040905u, 0x0113, 23, "a1", "b1"},
                                         {20040906u, 20040919u, 0x007E, 19, "a2", "b2"},
                                         {20040920u, 20041004u, 0x007E, 25, "a3", "b3"},
                                         {20041005u, 20041024u, 0x007E, 16, "a4", "b4"},
                                         {20041025u, 20041128u, 0x007E, 13, "a5", "b5"},
                                         {20041129u, 20050109u, 0x0094, 14, "a6", "b6"},
                                         {20050110u, 20050508u, 0x0094, 20, "a7", "b7"},
                                         {20050509u, 20050627u, 0x0094, 14, "a8", "b8"},
                                         {20050628u, 20050717u, 0x0094, 31, "a9", "b9"},
                                         {20050718u, 20050718u, 0x0094, 21, "a10", "b10"},
                                         {20050719u, 20060326u, 0x0094, 31, "a11", "b11"},
                                         {20060327u, 20070107u, 0x0094, 23, "a12", "b12"},
                                         {20070108u, 20070211u, 0x0094, 17, "a13", "b13"},
                                         {20070212u, 20090407u, 0x0094, 14, "a14", "b14"},
                                         {20090408u, 20101123u, 0x0094, 19, "a15", "b15"},
                                         {20101124u, 20111004u, 0x0364, 8, "", ""},
                                         {20111005u, 20120306u, 0x0893, 8, "", ""},
                                         {20120307u, kNewest, 0x093B, 8, "", ""},
                                     }};
  return request;
}

const PaddedRequest& store_to_body() {
  static const PaddedRequest request{&PacketCzMoveItemFromStoreToBody::type_desc(),
                                     {{"packet_id", "short as i16", 2, 0},
                                      filler("a0", 2, 10),
                                      filler("a1", 10, 19),
                                      filler("a2", 19, 20),
                                      filler("a3", 20, 22),
                                      filler("a4", 22, 30),
                                      filler("a5", 30, 40),
                                      filler("a6", 40, 42),
                                      filler("a7", 42, 51),
                                      filler("a8", 51, 63),
                                      filler("a9", 63, 72),
                                      filler("a10", 72, 75),
                                      filler("a11", 75, 84),
                                      filler("a12", 84, 85),
                                      filler("a13", 85, 97),
                                      filler("a14", 97, 98),
                                      {"index", "short as i16", 2, 98},
                                      filler("b0", 100, 110),
                                      filler("b1", 110, 119),
                                      filler("b2", 119, 127),
                                      filler("b3", 127, 129),
                                      filler("b4", 129, 139),
                                      filler("b5", 139, 143),
                                      filler("b6", 143, 154),
                                      filler("b7", 154, 158),
                                      filler("b8", 158, 160),
                                      filler("b9", 160, 161),
                                      filler("b10", 161, 163),
                                      filler("b11", 163, 164),
                                      filler("b12", 164, 173),
                                      filler("b13", 173, 179),
                                      filler("b14", 179, 181),
                                      filler("b15", 181, 189),
                                      {"count", "int as i32", 4, 189}},
                                     {
                                         {0u, 20040725u, 0x00F5, 8, "", ""},
                                         {20040726u, 20040808u, 0x0190, 26, "a0", "b0"},
                                         {20040809u, 20040905u, 0x0190, 26, "a1", "b1"},
                                         {20040906u, 20040919u, 0x0193, 17, "a2", "b2"},
                                         {20040920u, 20041004u, 0x0193, 12, "a3", "b3"},
                                         {20041005u, 20041024u, 0x0193, 26, "a4", "b4"},
                                         {20041025u, 20041128u, 0x0193, 22, "a5", "b5"},
                                         {20041129u, 20050109u, 0x0193, 21, "a6", "b6"},
                                         {20050110u, 20050508u, 0x00F7, 21, "a7", "b7"},
                                         {20050509u, 20050627u, 0x00F7, 22, "a8", "b8"},
                                         {20050628u, 20050717u, 0x00F7, 18, "a9", "b9"},
                                         {20050718u, 20050718u, 0x00F7, 13, "a10", "b10"},
                                         {20050719u, 20060326u, 0x00F7, 18, "a11", "b11"},
                                         {20060327u, 20070107u, 0x00F7, 26, "a11", "b12"},
                                         {20070108u, 20070211u, 0x00F7, 15, "a12", "b13"},
                                         {20070212u, 20090407u, 0x00F7, 22, "a13", "b14"},
                                         {20090408u, 20101123u, 0x00F7, 17, "a14", "b15"},
                                         {20101124u, 20111004u, 0x0365, 8, "", ""},
                                         {20111005u, 20120306u, 0x0897, 8, "", ""},
                                         {20120307u, kNewest, 0x0963, 8, "", ""},
                                     }};
  return request;
}

std::size_t width_of(const PaddedRequest& request, std::string_view name) {
  for (const PaddedField& field : request.fields) {
    if (field.name == name) return field.width;
  }
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// Where each field lies on the wire in each row: `packet_id`, the leading
// filler, `index`, the trailing filler and `count`, end to end.
std::vector<WireBand> wire_bands(const PaddedRequest& request) {
  std::vector<WireBand> bands;
  for (const VersionRow& row : request.rows) {
    WireBand band{row.first, row.last, row.length, {}};
    int at = 2;
    for (const std::string_view name : {row.lead, std::string_view("index"), row.trail}) {
      if (name.empty()) continue;
      band.at.emplace_back(name, at);
      at += static_cast<int>(width_of(request, name));
    }
    band.at.emplace_back("count", at);
    EXPECT_EQ(static_cast<std::size_t>(at + 4), row.length) << row.first;
    bands.push_back(std::move(band));
  }
  return bands;
}

const FieldDesc& field_named(const TypeDesc& type, std::string_view name) {
  for (const FieldDesc& field : type.fields) {
    if (field.name == name) return field;
  }
  ADD_FAILURE() << "no field " << name;
  return type.fields.front();
}

// The request a builder makes at `pv` for 2 of the item at index 5.
template <class T>
Bytes request_at(PacketVer pv) {
  T move(pv);
  move.index = 5;
  move.count = 2;
  move.fill_raw_with_packetver(pv);
  return move.raw();
}

std::uint16_t id_of(const Packet& packet) {
  return static_cast<std::uint16_t>(packet.raw()[0] | packet.raw()[1] << 8);
}

TEST(StorageMoves, EveryRowPlacesItsFillers) {
  for (const PaddedRequest* request : {&body_to_store(), &store_to_body()}) {
    SCOPED_TRACE(std::string(request->type->name));
    testing::expect_declared_ranges(*request->type, request->fields);
    const std::vector<WireBand> bands = wire_bands(*request);
    testing::expect_layout(testing::padded_layout(*request->type, request->fields, bands));
    testing::expect_band_framing(*request->type, bands);
  }
}

// At both ends of every row: the length, the id a new value holds, what the
// writer gives and what reading it back restores.
TEST(StorageMoves, IdLengthAndRoundTripAtEveryRowEdge) {
  for (const PaddedRequest* request : {&body_to_store(), &store_to_body()}) {
    const TypeDesc& type = *request->type;
    for (const VersionRow& row : request->rows) {
      for (const PacketVer pv : {row.first, row.last}) {
        SCOPED_TRACE(fmt::format("{} at {}", type.name, pv));
        EXPECT_EQ(codec::base_len(type, pv), row.length);
        EXPECT_EQ(codec::id_text(type, pv),
                  fmt::format("0x{:02x}{:02x}", row.id & 0xFF, row.id >> 8));
        const NewMessage made = type.make();
        const std::unique_ptr<Packet> packet(made.packet);
        codec::init_id(type, made.object, pv);
        const FieldDesc& index = field_named(type, "index");
        const FieldDesc& count = field_named(type, "count");
        *static_cast<std::int16_t*>(index.locate(made.object).value) = -2;
        *static_cast<std::int32_t*>(count.locate(made.object).value) = 123456;
        packet->fill_raw_with_packetver(pv);
        ASSERT_EQ(packet->raw().size(), row.length);
        EXPECT_EQ(id_of(*packet), row.id);
        auto back = type.decode(packet->raw(), pv);
        ASSERT_TRUE(back);
        void* object = (*back)->as_any_mut().object();
        EXPECT_EQ(*static_cast<const std::int16_t*>(index.locate(object).value), -2);
        EXPECT_EQ(*static_cast<const std::int32_t*>(count.locate(object).value), 123456);
        EXPECT_FALSE(type.decode(std::span(packet->raw()).first(row.length - 1), pv));
      }
    }
  }
  // The storage request never shares an id with the storage closing request.
  for (const VersionRow& row : store_to_body().rows) {
    for (const PacketVer pv :
         {row.first, row.last, 20040905u, 20040906u, 20041128u, 20041129u, 20050109u, 20050110u}) {
      EXPECT_NE(PacketCzMoveItemFromStoreToBody::id_for(pv), PacketCzCloseStore::id_for(pv)) << pv;
    }
  }
}

TEST(StorageMoves, IntoTheStorageCases) {
  const auto written = request_at<PacketCzMoveItemFromBodyToStore>;
  EXPECT_EQ(written(20041129), bytes_of({0x94, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(written(20120307), bytes_of({0x3B, 0x09, 0x05, 0x00, 0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(written(20050718), FixtureWriter().u16(0x0094).zeros(10).u16(5).zeros(3).u32(2).take());

  const Bytes wire =
      bytes_of({0x7E, 0x00, 0x11, 0x22, 0x33, 0x44, 0x05, 0x00, 0xEE, 0x02, 0x00, 0x00, 0x00});
  auto read = PacketCzMoveItemFromBodyToStore::from(wire, 20041025);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->a5, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(read->index, 5);
  EXPECT_EQ(read->b5, (std::array<std::uint8_t, 1>{0xEE}));
  EXPECT_EQ(read->count, 2);
  EXPECT_EQ(read->a4, (std::array<std::uint8_t, 3>{}));
  const std::string text = display_text(*read);
  EXPECT_NE(text.find("\n a5(unsigned char[] as u8[])[16, 20]: [17345168],\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n a0(unsigned char[] as u8[])[2, 5]: [000],\n"), std::string::npos);
  EXPECT_NE(debug_text(*read).find("count[192, 196]: \"[02, 00, 00, 00]\""), std::string::npos);
  EXPECT_FALSE(PacketCzMoveItemFromBodyToStore::from(std::span(wire).first(12), 20041025));
  Bytes longer = wire;
  longer.push_back(0x99);
  EXPECT_EQ(PacketCzMoveItemFromBodyToStore::from(longer, 20041025)->raw(), wire);

  auto minus = PacketCzMoveItemFromBodyToStore::from(
      bytes_of({0x3B, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 20120307);
  ASSERT_TRUE(minus);
  EXPECT_EQ(minus->index, -1);
  EXPECT_EQ(minus->count, -1);

  // Read in one band, written in another of the same length: the fillers
  // read belong to the first band's names.
  Bytes late(31, 0xAB);
  late[0] = 0x94;
  late[1] = 0x00;
  auto moved = PacketCzMoveItemFromBodyToStore::from(late, 20050719);
  ASSERT_TRUE(moved);
  moved->fill_raw_with_packetver(20050628);
  ASSERT_EQ(moved->raw().size(), 31u);
  EXPECT_EQ(Bytes(moved->raw().begin() + 2, moved->raw().begin() + 16), Bytes(14, 0));
  EXPECT_EQ(Bytes(moved->raw().begin() + 18, moved->raw().begin() + 27), Bytes(9, 0));

  PacketCzMoveItemFromBodyToStore all;
  all.index = 0x0102;
  all.count = 0x03040506;
  all.fill_raw();
  ASSERT_EQ(all.raw().size(), 196u);
  EXPECT_EQ(Bytes(all.raw().begin() + 84, all.raw().begin() + 86), bytes_of({0x02, 0x01}));
  EXPECT_EQ(Bytes(all.raw().begin() + 192, all.raw().end()), bytes_of({0x06, 0x05, 0x04, 0x03}));
}

TEST(StorageMoves, OutOfTheStorageCases) {
  const auto written = request_at<PacketCzMoveItemFromStoreToBody>;
  EXPECT_EQ(written(20041129), FixtureWriter().u16(0x0193).zeros(2).u16(5).zeros(11).u32(2).take());
  EXPECT_EQ(written(20120307), bytes_of({0x63, 0x09, 0x05, 0x00, 0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(written(20050718), bytes_of({0xF7, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02,
                                         0x00, 0x00, 0x00}));
  EXPECT_EQ(written(20101123), FixtureWriter().u16(0x00F7).zeros(1).u16(5).zeros(8).u32(2).take());

  FixtureWriter wire;
  wire.u16(0x0193).bytes({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A});
  wire.u16(5).fill(0xEE, 4).u32(2);
  const Bytes bytes = wire.take();
  auto read = PacketCzMoveItemFromStoreToBody::from(bytes, 20041025);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->a5[9], 0x1A);
  EXPECT_EQ(read->b5, (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(read->count, 2);
  EXPECT_NE(display_text(*read).find("a5(unsigned char[] as u8[])[30, 40]: "), std::string::npos);
  EXPECT_FALSE(PacketCzMoveItemFromStoreToBody::from(std::span(bytes).first(21), 20041025));
  Bytes longer = bytes;
  longer.insert(longer.end(), {1, 2});
  EXPECT_EQ(PacketCzMoveItemFromStoreToBody::from(longer, 20041025)->raw().size(), 22u);

  // `a11` leads two layouts: read in the first, written in the second.
  Bytes early(18, 0xAB);
  early[0] = 0xF7;
  early[1] = 0x00;
  auto moved = PacketCzMoveItemFromStoreToBody::from(early, 20050719);
  ASSERT_TRUE(moved);
  moved->fill_raw_with_packetver(20060327);
  ASSERT_EQ(moved->raw().size(), 26u);
  EXPECT_EQ(Bytes(moved->raw().begin() + 2, moved->raw().begin() + 11), Bytes(9, 0xAB));
  EXPECT_EQ(Bytes(moved->raw().begin() + 13, moved->raw().begin() + 22), Bytes(9, 0));

  PacketCzMoveItemFromStoreToBody all;
  all.index = 0x0102;
  all.count = 0x03040506;
  all.fill_raw();
  ASSERT_EQ(all.raw().size(), 193u);
  EXPECT_EQ(Bytes(all.raw().begin() + 98, all.raw().begin() + 100), bytes_of({0x02, 0x01}));
  EXPECT_EQ(Bytes(all.raw().begin() + 189, all.raw().end()), bytes_of({0x06, 0x05, 0x04, 0x03}));
}

TEST(StorageMoves, JsonByPacketVersion) {
  PacketCzMoveItemFromBodyToStore held(20120307);
  const std::string json = held.to_json(20041129);
  EXPECT_TRUE(json.starts_with("{\n\"packet_id\": \"0x9400\",\n\"a0\": [0,0,0],\n")) << json;
  EXPECT_TRUE(json.ends_with("\"b15\": [0,0,0,0,0,0,0,0,0,0],\n\"count\": 0\n}")) << json;
  PacketCzMoveItemFromStoreToBody other(20120307);
  EXPECT_TRUE(other.to_json(20041129).starts_with("{\n\"packet_id\": \"0x9301\",\n"));

  const std::string text = R"({"packet_id": "0x3b09", "index": "+5", "count": "0000000007",
                               "a11": [1, 2]})";
  auto into = read_json<PacketCzMoveItemFromBodyToStore>(text, 20050719);
  ASSERT_TRUE(into);
  EXPECT_EQ(into->packet_id, 0x0094);
  EXPECT_EQ(into->index, 5);
  EXPECT_EQ(into->count, 7);
  EXPECT_EQ(into->a11, (std::array<std::uint8_t, 14>{}));
  EXPECT_TRUE(into->raw().empty());
  auto out = read_json<PacketCzMoveItemFromStoreToBody>(text, 20050719);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->packet_id, 0x00F7);
  EXPECT_EQ(out->index, 5);
  EXPECT_EQ(out->count, 7);

  expect_json_error<PacketCzMoveItemFromBodyToStore>(R"({"index": "32768"})",
                                                     "Invalid value 32768 for index");
  expect_json_error<PacketCzMoveItemFromBodyToStore>(R"({"count": "-"})",
                                                     "Invalid value - for count");
  expect_json_error<PacketCzMoveItemFromStoreToBody>(R"({"count": "2147483648"})",
                                                     "Invalid value 2147483648 for count");
  expect_json_error<PacketCzMoveItemFromStoreToBody>(R"({"count": "x", "index": " 1"})",
                                                     "Invalid value  1 for index");
  auto empty = read_json<PacketCzMoveItemFromStoreToBody>(R"({"index": null, "index": 4})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->index, 0);
}

TEST(CartRequests, LayoutsAndIdentity) {
  using testing::LayoutField;
  const LayoutField index{"index", "short as i16", 2, {2}};
  const LayoutField count{"count", "int as i32", 4, {4}};
  const testing::LayoutCase layouts[] = {
      testing::single_band_layout(PacketCzMoveItemFromBodyToCart::type_desc(), 8, {index, count}),
      testing::single_band_layout(PacketCzMoveItemFromCartToBody::type_desc(), 8, {index, count}),
      testing::single_band_layout(PacketCzMoveItemFromStoreToCart::type_desc(), 8, {index, count}),
      testing::single_band_layout(PacketCzMoveItemFromCartToStore::type_desc(), 8, {index, count}),
      testing::single_band_layout(PacketCzReqCartoff::type_desc(), 2, {}),
      testing::single_band_layout(PacketCzReqChangecart::type_desc(), 4,
                                  {{"num", "short as i16", 2, {2}}}),
      testing::single_band_layout(PacketCzCloseStore::type_desc(), 2, {}),
      testing::single_band_layout(PacketZcReqStorePassword::type_desc(), 4,
                                  {{"info", "short as i16", 2, {2}}}),
      testing::single_band_layout(
          PacketZcResultStorePassword::type_desc(), 6,
          {{"result", "short as i16", 2, {2}}, {"error_count", "short as i16", 2, {4}}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::FramedIdentity identities[] = {
      {&PacketCzMoveItemFromBodyToCart::type_desc(), 0x0126, "0x2601", 8},
      {&PacketCzMoveItemFromCartToBody::type_desc(), 0x0127, "0x2701", 8},
      {&PacketCzMoveItemFromStoreToCart::type_desc(), 0x0128, "0x2801", 8},
      {&PacketCzMoveItemFromCartToStore::type_desc(), 0x0129, "0x2901", 8},
      {&PacketCzReqCartoff::type_desc(), 0x012A, "0x2a01", 2},
      {&PacketCzReqChangecart::type_desc(), 0x01AF, "0xaf01", 4},
      {&PacketZcReqStorePassword::type_desc(), 0x023A, "0x3a02", 4},
      {&PacketZcResultStorePassword::type_desc(), 0x023C, "0x3c02", 6},
  };
  const PacketVer versions[] = {0u, 20120307u, kNewest};
  testing::expect_framing(identities, versions);

  struct CloseRow {
    PacketVer pv;
    std::string_view id;
  };
  for (const CloseRow row :
       {CloseRow{0, "0x1601"}, CloseRow{20040905, "0x1601"}, CloseRow{20040906, "0xf700"},
        CloseRow{20041128, "0xf700"}, CloseRow{20041129, "0x9b00"}, CloseRow{20050109, "0x9b00"},
        CloseRow{20050110, "0x9301"}, CloseRow{kNewest, "0x9301"}}) {
    EXPECT_EQ(PacketCzCloseStore::id_for(row.pv), row.id) << row.pv;
    EXPECT_EQ(PacketCzCloseStore::base_len_for(row.pv), 2u);
  }
  const WireBand close_bands[] = {{0u, 20040905u, 2, {}},
                                  {20040906u, 20041128u, 2, {}},
                                  {20041129u, 20050109u, 2, {}},
                                  {20050110u, kNewest, 2, {}}};
  testing::expect_band_framing(PacketCzCloseStore::type_desc(), close_bands);
  auto closing = read_json<PacketCzCloseStore>(R"({"packet_id": "0x1601"})", 20041129);
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->packet_id_raw, (std::array<std::uint8_t, 2>{0x9B, 0x00}));
  EXPECT_EQ(closing->to_json(20050110), "{\n\"packet_id\": \"0x9301\"\n}");
  closing->fill_raw();
  EXPECT_EQ(closing->raw(), bytes_of({0x9B, 0x00}));
  // Whatever the packet version in force, the id is kept as received.
  for (const PacketVer pv : {0u, 20050110u}) {
    auto f7 = PacketCzCloseStore::type_desc().decode(bytes_of({0xF7, 0x00}), pv);
    ASSERT_TRUE(f7);
    EXPECT_EQ((*f7)->as_any().get<PacketCzCloseStore>()->packet_id, 0x00F7);
  }
}

TEST(CartRequests, MovesWriteTheirBytes) {
  const Bytes wire = bytes_of({0x28, 0x01, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x00});
  auto read = PacketCzMoveItemFromStoreToCart::from(wire);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_id, 0x0128);
  EXPECT_EQ(read->index, 5);
  EXPECT_EQ(read->count, 10);
  PacketCzMoveItemFromStoreToCart built;
  built.index = 5;
  built.count = 10;
  built.fill_raw();
  EXPECT_EQ(built.raw(), wire);
  built.fill_raw_with_packetver(20120307);
  EXPECT_EQ(built.raw(), wire);
  PacketCzMoveItemFromBodyToCart minus;
  minus.index = 1;
  minus.count = -1;
  minus.fill_raw();
  EXPECT_EQ(minus.raw(), bytes_of({0x26, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

  auto most = read_json<PacketCzMoveItemFromCartToBody>(
      R"({"packet_id": 1, "index": "32767", "count": "2147483647"})");
  ASSERT_TRUE(most);
  EXPECT_EQ(most->packet_id, 0x0127);
  EXPECT_EQ(most->index, 32767);
  EXPECT_EQ(most->count, 2147483647);
  auto plus = read_json<PacketCzMoveItemFromCartToStore>(R"({"index": "+7"})");
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->index, 7);
  expect_json_error<PacketCzMoveItemFromCartToStore>(R"({"index": "32768"})",
                                                     "Invalid value 32768 for index");
  expect_json_error<PacketCzMoveItemFromCartToStore>(R"({"count": "2147483648"})",
                                                     "Invalid value 2147483648 for count");
  expect_json_error<PacketCzMoveItemFromCartToStore>(R"({"count": "+"})",
                                                     "Invalid value + for count");
  expect_json_error<PacketCzMoveItemFromCartToStore>(R"({"index": ""})",
                                                     "Invalid value  for index");
  auto cart = read_json<PacketCzReqChangecart>("{}");
  ASSERT_TRUE(cart);
  EXPECT_EQ(cart->num, 0);
  EXPECT_EQ(cart->packet_id, 0x01AF);
  expect_json_error<PacketCzReqChangecart>(R"({"num": "9x"})", "Invalid value 9x for num");
}

TEST(StorePassword, ResultForms) {
  const Bytes wire = bytes_of({0x3C, 0x02, 0x04, 0x00, 0x01, 0x00});
  auto result = PacketZcResultStorePassword::from(wire);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->packet_id, 572);
  EXPECT_EQ(result->result, 4);
  EXPECT_EQ(result->error_count, 1);
  EXPECT_EQ(result->raw(), wire);
  EXPECT_EQ(display_text(*result),
            "PacketZcResultStorePassword\n packet_id(short as i16)[0, 2]: 0X3C02,\n result(short "
            "as i16)[2, 4]: 4,\n error_count(short as i16)[4, 6]: 1");
  EXPECT_EQ(debug_text(*result),
            "PacketZcResultStorePassword { packet_id[0, 2]: \"[3C, 02]\", result[2, 4]: \"[04, "
            "00]\", error_count[4, 6]: \"[01, 00]\" }");
  EXPECT_EQ(pretty_debug_text(*result),
            "PacketZcResultStorePassword {\n    packet_id[0, 2]: \"[3C, 02]\",\n    result[2, 4]: "
            "\"[04, 00]\",\n    error_count[4, 6]: \"[01, 00]\",\n}");
  for (const PacketVer pv : {0u, 20120307u}) {
    EXPECT_EQ(result->to_json(pv),
              "{\n\"packet_id\": \"0x3c02\",\n\"result\": 4,\n\"error_count\": 1\n}");
  }
  auto made = read_json<PacketZcResultStorePassword>(R"({"result": "4", "error_count": "1"})");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->result, 4);
  EXPECT_EQ(made->packet_id_raw, (std::array<std::uint8_t, 2>{0x3C, 0x02}));
  EXPECT_EQ(made->result_raw, (std::array<std::uint8_t, 2>{}));
  EXPECT_TRUE(made->raw().empty());
  made->fill_raw();
  EXPECT_EQ(made->raw(), wire);
  expect_json_error<PacketZcResultStorePassword>(R"({"result": "4x"})",
                                                 "Invalid value 4x for result");
  expect_json_error<PacketZcReqStorePassword>(R"({"info": "i"})", "Invalid value i for info");
  EXPECT_FALSE(PacketZcResultStorePassword::from(std::span(wire).first(5)));
}

TEST(StorePassword, AnswerIdsCharactersAndLengths) {
  struct Row {
    PacketVer pv;
    std::uint16_t id;
  };
  for (const Row row : {Row{0, 0x023B}, Row{20111101, 0x023B}, Row{20111102, 0x0281},
                        Row{20120306, 0x0281}, Row{20120307, 0x0861}, Row{kNewest, 0x0861}}) {
    SCOPED_TRACE(row.pv);
    auto answer = read_json<PacketCzAckStorePassword>("{}", row.pv);
    ASSERT_TRUE(answer);
    EXPECT_EQ(static_cast<std::uint16_t>(answer->packet_id), row.id);
    EXPECT_EQ(answer->packet_id_raw,
              (std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(row.id),
                                           static_cast<std::uint8_t>(row.id >> 8)}));
    EXPECT_EQ(answer->atype, 0);
    EXPECT_EQ(answer->password, (std::array<char32_t, 16>{}));
    EXPECT_EQ(PacketCzAckStorePassword::base_len_for(row.pv), 36u);
  }
  const WireBand answer_bands[] = {
      {0u, 20111101u, 36, {}}, {20111102u, 20120306u, 36, {}}, {20120307u, kNewest, 36, {}}};
  testing::expect_band_framing(PacketCzAckStorePassword::type_desc(), answer_bands);
  PacketCzAckStorePassword held(20120307);
  EXPECT_TRUE(held.to_json(20120306).starts_with("{\n\"packet_id\": \"0x8102\",\n"));

  auto five = read_json<PacketCzAckStorePassword>(
      R"({"atype": 3, "password": "abcde", "new_password": "0123456789abcdefghij"})", 20120307);
  ASSERT_TRUE(five);
  five->fill_raw_with_packetver(20041129);
  const Bytes expected = FixtureWriter()
                             .u16(0x0861)
                             .i16(3)
                             .fixed_text("abcde", 16)
                             .fixed_text("0123456789abcdef", 16)
                             .take();
  EXPECT_EQ(five->raw(), expected);
  EXPECT_EQ(five->to_json(20120307),
            "{\n\"packet_id\": \"0x6108\",\n\"atype\": 3,\n\"password\": \"***\",\n"
            "\"new_password\": \"***\"\n}");

  // One character per byte: U+00E9 is E9, a wider character its low 8 bits.
  auto wide = read_json<PacketCzAckStorePassword>(R"({"password": "\u00e9\u0141"})");
  ASSERT_TRUE(wide);
  wide->fill_raw();
  EXPECT_EQ(wide->raw()[4], 0xE9);
  EXPECT_EQ(wide->raw()[5], 0x41);
  auto back = PacketCzAckStorePassword::from(wide->raw());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->password[0], U'\u00e9');
  EXPECT_EQ(back->packet_id, 0x023B);
  EXPECT_TRUE(display_text(*back).starts_with(
      "PacketCzAckStorePassword\n packet_id(short as i16)[0, 2]: 0X3B02,"));

  const Bytes wire = five->raw();
  const auto failure = [&](std::size_t length) {
    return PacketCzAckStorePassword::from(std::span(wire).first(length)).error();
  };
  EXPECT_EQ(failure(3), (DecodeError{3, std::nullopt, 3}));
  EXPECT_EQ(failure(19), (DecodeError{4, 20, 19}));
  EXPECT_EQ(failure(35), (DecodeError{20, 36, 35}));
}

TEST(StorePassword, PasswordsNeverShow) {
  EXPECT_TRUE(codec::carries_secret(PacketCzAckStorePassword::type_desc()));
  EXPECT_FALSE(codec::carries_secret(PacketZcResultStorePassword::type_desc()));
  const auto answer = [](std::u32string_view password, std::u32string_view fresh) {
    PacketCzAckStorePassword message;
    message.atype = 3;
    message.password = chars_of<16>(password);
    message.new_password = chars_of<16>(fresh);
    message.fill_raw();
    return message;
  };
  const PacketCzAckStorePassword first = answer(U"secret", U"");
  const std::string display = display_text(first);
  const std::string debug = debug_text(first);
  const std::string pretty = pretty_debug_text(first);
  EXPECT_NE(display.find("password(char[] as char[])[4, 20]: ***"), std::string::npos) << display;
  EXPECT_NE(debug.find("new_password[20, 36]: \"***\""), std::string::npos) << debug;
  for (const auto& [password, fresh] :
       {std::pair{U"another much longer", U"x"}, std::pair{U"", U"new one"}}) {
    const PacketCzAckStorePassword other = answer(password, fresh);
    EXPECT_EQ(display_text(other), display);
    EXPECT_EQ(debug_text(other), debug);
    EXPECT_EQ(pretty_debug_text(other), pretty);
  }
  EXPECT_EQ(display.find("secret"), std::string::npos);
  // Nor does the JSON form: the mask, whatever the passwords.
  EXPECT_EQ(first.to_json(0).find("secret"), std::string::npos);
  EXPECT_EQ(first.to_json(0), answer(U"another much longer", U"x").to_json(0));
}

}  // namespace
}  // namespace kelvanor::packets::storage_cart_requests_test
