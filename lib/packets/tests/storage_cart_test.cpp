// The storage and cart messages from the server: the twelve item lists of the
// storage and the cart, the item-added notices with their card record, and the
// count, removal, closing and cart notices; with byte vectors worked out by
// hand, the catalogue as a second table and the text and JSON forms.

#include <kelvanor/packets/messages/storage_cart.hpp>

#include <cctype>
#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::storage_cart_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::expect_json_error;
using testing::kNewest;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// One item list: its id, the size of its records, the printed range of the
// first record and where a record holds its flags.
struct ListCase {
  const TypeDesc* type;
  std::uint16_t id;
  std::string_view id_text;
  std::size_t record;
  std::string_view label;
  bool equipment;
};

const ListCase kLists[] = {
    {&PacketZcStoreNormalItemlist::type_desc(), 0x00a5, "0xa500", 10, "[4, 14]", false},
    {&PacketZcCartNormalItemlist::type_desc(), 0x0123, "0x2301", 10, "[4, 14]", false},
    {&PacketZcCartNormalItemlist2::type_desc(), 0x01ef, "0xef01", 18, "[4, 22]", false},
    {&PacketZcStoreNormalItemlist2::type_desc(), 0x01f0, "0xf001", 18, "[4, 22]", false},
    {&PacketZcCartNormalItemlist3::type_desc(), 0x02e9, "0xe902", 22, "[4, 26]", false},
    {&PacketZcStoreNormalItemlist3::type_desc(), 0x02ea, "0xea02", 22, "[4, 26]", false},
    {&PacketZcStoreEquipmentItemlist::type_desc(), 0x00a6, "0xa600", 20, "[4, 24]", true},
    {&PacketZcCartEquipmentItemlist::type_desc(), 0x0122, "0x2201", 20, "[4, 24]", true},
    {&PacketZcStoreEquipmentItemlist2::type_desc(), 0x0296, "0x9602", 24, "[4, 28]", true},
    {&PacketZcCartEquipmentItemlist2::type_desc(), 0x0297, "0x9702", 24, "[4, 28]", true},
    {&PacketZcStoreEquipmentItemlist3::type_desc(), 0x02d1, "0xd102", 28, "[4, 32]", true},
    {&PacketZcCartEquipmentItemlist3::type_desc(), 0x02d2, "0xd202", 28, "[4, 32]", true},
};

// A list message of `records` records of random bytes (each flag 0 or 1) and
// `extra` bytes after them, its length field `stated`.
Bytes list_bytes(const ListCase& list, std::size_t records, std::size_t extra, std::int16_t stated,
                 std::uint32_t seed = 7) {
  std::mt19937 random(seed);
  FixtureWriter out;
  out.u16(list.id).i16(stated);
  for (std::size_t r = 0; r < records; ++r) {
    Bytes record(list.record);
    for (std::uint8_t& b : record) b = static_cast<std::uint8_t>(random());
    record[5] &= 1;                       // is_identified
    if (list.equipment) record[10] &= 1;  // is_damaged
    out.bytes(record);
  }
  out.fill(0xEE, extra);
  return out.take();
}

const FieldDesc& list_field(const TypeDesc& type) { return type.fields[2]; }

std::size_t item_count(const TypeDesc& type, Packet& packet) {
  const FieldDesc& field = list_field(type);
  return field.record->list.size(field.locate(packet.as_any_mut().object()).value);
}

// The text after the id line: what twins of one version share.
std::string_view after_id_line(std::string_view text) {
  const auto first = text.find('\n');
  return text.substr(text.find('\n', first + 1));
}

TEST(StorageCartLists, RecordCountFollowsTheBytes) {
  for (const ListCase& list : kLists) {
    SCOPED_TRACE(std::string(list.type->name));
    EXPECT_EQ(list_field(*list.type).label, list.label.substr(1, list.label.size() - 2));
    const std::size_t r = list.record;
    // Exactly the header: an empty list.
    const Bytes header = list_bytes(list, 0, 0, 4);
    auto empty = list.type->decode(header, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(item_count(*list.type, **empty), 0u);
    EXPECT_EQ((*empty)->raw(), header);
    EXPECT_TRUE(
        display_text(**empty).ends_with("item_info([] as Vec)" + std::string(list.label) + ": "));
    EXPECT_TRUE(debug_text(**empty).ends_with("item_info" + std::string(list.label) + ": \"[]\" }"))
        << debug_text(**empty);
    EXPECT_FALSE(list.type->decode(std::span(header).first(3), 0));

    // Whole records, then fewer bytes than a record: the rest is neither read
    // nor kept, and the stated length (0 or too large) changes nothing.
    for (const std::int16_t stated : {std::int16_t{0}, std::int16_t{30000}}) {
      for (const std::size_t extra : {std::size_t{0}, std::size_t{1}, r - 1}) {
        const Bytes wire = list_bytes(list, 3, extra, stated);
        auto decoded = list.type->decode(wire, kNewest);
        ASSERT_TRUE(decoded) << extra;
        EXPECT_EQ(item_count(*list.type, **decoded), 3u) << extra;
        const Bytes whole(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(4 + 3 * r));
        EXPECT_EQ((*decoded)->raw(), whole);
        EXPECT_NE(display_text(**decoded).find(
                      "packet_length(short as i16)[2, 4]: " + std::to_string(stated) + ",\n"),
                  std::string::npos);
        // Written back: the same bytes, the length field as held.
        (*decoded)->fill_raw();
        EXPECT_EQ((*decoded)->raw(), whole);
      }
    }
    // Each record is printed behind a line break, two spaces and ">".
    auto two = list.type->decode(list_bytes(list, 2, 0, 0), 0);
    ASSERT_TRUE(two);
    const std::string text = display_text(**two);
    const std::string record_name(list_field(*list.type).record->name);
    const std::string marker = "\n  >" + record_name + "\n";
    const auto at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find(marker, at + 1), std::string::npos);
  }
}

TEST(StorageCartLists, WorkedLengthsAndTheSignOfTheLength) {
  auto one = PacketZcStoreEquipmentItemlist::from(list_bytes(kLists[6], 2, 1, 45));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->item_info.size(), 2u);
  EXPECT_EQ(one->raw().size(), 44u);
  auto two = PacketZcStoreEquipmentItemlist2::from(list_bytes(kLists[8], 0, 23, 27));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->item_info.size(), 0u);
  EXPECT_EQ(two->raw().size(), 4u);
  auto three = PacketZcStoreEquipmentItemlist3::from(list_bytes(kLists[10], 1, 27, 59));
  ASSERT_TRUE(three);
  EXPECT_EQ(three->item_info.size(), 1u);
  EXPECT_EQ(three->raw().size(), 32u);

  // A length of 0x8000 and above reads as negative, in every form.
  auto big = PacketZcCartNormalItemlist::from(bytes_of({0x23, 0x01, 0x00, 0x80}));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->packet_length, -32768);
  EXPECT_NE(display_text(*big).find("[2, 4]: -32768,"), std::string::npos);
  EXPECT_EQ(big->to_json(0), "{\n\"packet_id\": \"0x2301\",\n\"packet_length\": -32768\n}");

  // A list with records and length 0 writes 0 there; records keep their own
  // raw bytes after writing.
  PacketZcCartNormalItemlist2 list;
  list.item_info.resize(2);
  list.item_info[1].itid = 501;
  list.fill_raw();
  ASSERT_EQ(list.raw().size(), 40u);
  EXPECT_EQ(list.raw()[2], 0);
  EXPECT_EQ(list.raw()[3], 0);
  EXPECT_EQ(list.raw()[4 + 18 + 2], 0xF5);
  EXPECT_EQ(list.item_info[1].raw().size(), 18u);
  EXPECT_EQ(list.item_info_raw.size(), 2u);
}

TEST(StorageCartLists, TwinsReadTheSameFields) {
  for (std::size_t i = 0; i < std::size(kLists); i += 2) {
    const ListCase& a = kLists[i];
    const ListCase& b = kLists[i + 1];
    SCOPED_TRACE(std::string(a.type->name));
    Bytes wire = list_bytes(a, 2, 0, 60, static_cast<std::uint32_t>(i));
    auto first = a.type->decode(wire, 0);
    wire[0] = static_cast<std::uint8_t>(b.id);
    wire[1] = static_cast<std::uint8_t>(b.id >> 8);
    auto second = b.type->decode(wire, 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(after_id_line(display_text(**first)), after_id_line(display_text(**second)));
    const std::string debug_a = debug_text(**first);
    const std::string debug_b = debug_text(**second);
    EXPECT_EQ(debug_a.substr(debug_a.find("packet_length")),
              debug_b.substr(debug_b.find("packet_length")));
  }
}

TEST(StorageCartLists, JsonHoldsTheHeaderOnly) {
  auto list = PacketZcStoreNormalItemlist3::from(list_bytes(kLists[5], 2, 0, 48));
  ASSERT_TRUE(list);
  const std::string json = list->to_json(0);
  EXPECT_EQ(json, "{\n\"packet_id\": \"0xea02\",\n\"packet_length\": 48\n}");
  auto back = read_json<PacketZcStoreNormalItemlist3>(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->packet_id, 0x02ea);
  EXPECT_EQ(back->packet_length, 48);
  EXPECT_TRUE(back->item_info.empty());
  EXPECT_TRUE(back->raw().empty());
  EXPECT_EQ(back->packet_length_raw, (std::array<std::uint8_t, 2>{0, 0}));

  for (const char* bad : {"+", "-", "99999", "", "4 "}) {
    expect_json_error<PacketZcCartEquipmentItemlist>(
        std::string(R"({"packet_length": ")") + bad + "\"}",
        std::string("Invalid value ") + bad + " for packet_length");
  }
  auto negative = read_json<PacketZcCartEquipmentItemlist>(R"({"packet_length": "-5"})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->packet_length, -5);
  auto first = read_json<PacketZcCartEquipmentItemlist>(
      R"({"packet_length": null, "packet_length": 9, "item_info": [1]})");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->packet_length, 0);
  EXPECT_TRUE(first->item_info.empty());
}

// The item records and card record the lists and notices carry, as the
// storage messages print them.
TEST(StorageCartRecords, DeclaredAsPrinted) {
  using testing::kBool;
  using testing::kI16;
  using testing::kU16;
  using testing::kU8;
  const std::vector<testing::DeclaredField> normal = {
      {"index", kI16, "0, 2"},          {"itid", kU16, "2, 4"},  {"atype", kU8, "4, 5"},
      {"is_identified", kBool, "5, 6"}, {"count", kI16, "6, 8"}, {"wear_state", kU16, "8, 10"}};
  std::vector<testing::DeclaredField> normal2 = normal;
  normal2.push_back({"slot", "struct as Struct", "10, 18"});
  std::vector<testing::DeclaredField> normal3 = normal2;
  normal3.push_back({"hire_expire_date", "long as i32", "18, 22"});
  const std::vector<testing::DeclaredField> equipment = {{"index", kI16, "0, 2"},
                                                         {"itid", kU16, "2, 4"},
                                                         {"atype", kU8, "4, 5"},
                                                         {"is_identified", kBool, "5, 6"},
                                                         {"location", kU16, "6, 8"},
                                                         {"wear_state", kU16, "8, 10"},
                                                         {"is_damaged", kBool, "10, 11"},
                                                         {"refining_level", kU8, "11, 12"},
                                                         {"slot", "struct as Struct", "12, 20"}};
  std::vector<testing::DeclaredField> equipment2 = equipment;
  equipment2.push_back({"hire_expire_date", "long as i32", "20, 24"});
  std::vector<testing::DeclaredField> equipment3 = equipment2;
  equipment3.push_back({"bind_on_equip_type", kU16, "24, 26"});
  equipment3.push_back({"w_item_sprite_number", kU16, "26, 28"});
  const testing::DeclaredType records[] = {
      {&EQUIPSLOTINFO::type_desc(),
       8,
       {{"card1", kU16, "0, 2"},
        {"card2", kU16, "2, 4"},
        {"card3", kU16, "4, 6"},
        {"card4", kU16, "6, 8"}}},
      {&NormalitemExtrainfo::type_desc(), 10, normal},
      {&NormalitemExtrainfo2::type_desc(), 18, normal2},
      {&NormalitemExtrainfo3::type_desc(), 22, normal3},
      {&EquipmentitemExtrainfo::type_desc(), 20, equipment},
      {&EquipmentitemExtrainfo2::type_desc(), 24, equipment2},
      {&EquipmentitemExtrainfo301::type_desc(), 28, equipment3},
  };
  testing::expect_declared(records);
}

// Every type of this file against the decoder's catalogue, written apart
// from the declarations: id, fixed length or variable, fewest bytes read.
TEST(StorageCartCatalogue, IdsLengthsAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketZcAckAdditemToCart", 0x012c, 3, 3},
      {"PacketZcAddItemToCart", 0x0124, 21, 21},
      {"PacketZcAddItemToCart2", 0x01c5, 22, 22},
      {"PacketZcAddItemToStore", 0x00f4, 21, 21},
      {"PacketZcAddItemToStore2", 0x01c4, 22, 22},
      {"PacketZcCartEquipmentItemlist", 0x0122, std::nullopt, 4},
      {"PacketZcCartEquipmentItemlist2", 0x0297, std::nullopt, 4},
      {"PacketZcCartEquipmentItemlist3", 0x02d2, std::nullopt, 4},
      {"PacketZcCartNormalItemlist", 0x0123, std::nullopt, 4},
      {"PacketZcCartNormalItemlist2", 0x01ef, std::nullopt, 4},
      {"PacketZcCartNormalItemlist3", 0x02e9, std::nullopt, 4},
      {"PacketZcCartoff", 0x012b, 2, 2},
      {"PacketZcCloseStore", 0x00f8, 2, 2},
      {"PacketZcDeleteItemFromCart", 0x0125, 8, 8},
      {"PacketZcDeleteItemFromStore", 0x00f6, 8, 8},
      {"PacketZcNotifyCartitemCountinfo", 0x0121, 14, 14},
      {"PacketZcNotifyStoreitemCountinfo", 0x00f2, 6, 6},
      {"PacketZcStoreEquipmentItemlist", 0x00a6, std::nullopt, 4},
      {"PacketZcStoreEquipmentItemlist2", 0x0296, std::nullopt, 4},
      {"PacketZcStoreEquipmentItemlist3", 0x02d1, std::nullopt, 4},
      {"PacketZcStoreNormalItemlist", 0x00a5, std::nullopt, 4},
      {"PacketZcStoreNormalItemlist2", 0x01f0, std::nullopt, 4},
      {"PacketZcStoreNormalItemlist3", 0x02ea, std::nullopt, 4},
  };
  const PacketVer versions[] = {20120307u, 0u, 20050718u, kNewest};
  testing::expect_catalogue(lines, versions);

  for (const testing::CatalogueLine& line : lines) {
    const TypeDesc& type = *testing::find_type(line.type);
    SCOPED_TRACE(std::string(line.type));
    const std::string lower = fmt::format("0x{:02x}{:02x}", line.id & 0xFF, line.id >> 8);
    EXPECT_EQ(codec::id_text(type, 20120307), lower);
    std::string upper = lower;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const NewMessage fresh = type.make();
    const std::unique_ptr<Packet> owner(fresh.packet);
    EXPECT_NE(display_text(*owner).find("packet_id(short as i16)[0, 2]: " + upper),
              std::string::npos);
  }
  for (const ListCase& list : kLists) {
    EXPECT_EQ(codec::id_text(*list.type, 0), list.id_text);
  }
}

// Random bytes of a fixed-length notice (flags 0 or 1) read and written back
// give the same bytes; one byte short fails; more bytes are not kept.
TEST(StorageCartNotices, RoundTripOfRandomBytes) {
  struct Case {
    const TypeDesc* type;
    std::size_t length;
    std::vector<std::size_t> flags;
  };
  const Case cases[] = {
      {&PacketZcAddItemToStore::type_desc(), 21, {10, 11}},
      {&PacketZcAddItemToCart::type_desc(), 21, {10, 11}},
      {&PacketZcAddItemToStore2::type_desc(), 22, {11, 12}},
      {&PacketZcAddItemToCart2::type_desc(), 22, {11, 12}},
      {&PacketZcNotifyStoreitemCountinfo::type_desc(), 6, {}},
      {&PacketZcDeleteItemFromStore::type_desc(), 8, {}},
      {&PacketZcCloseStore::type_desc(), 2, {}},
      {&PacketZcNotifyCartitemCountinfo::type_desc(), 14, {}},
      {&PacketZcDeleteItemFromCart::type_desc(), 8, {}},
      {&PacketZcCartoff::type_desc(), 2, {}},
      {&PacketZcAckAdditemToCart::type_desc(), 3, {}},
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type->name));
    for (int round = 0; round < 8; ++round) {
      Bytes wire(c.length + 4);
      for (std::uint8_t& b : wire) b = static_cast<std::uint8_t>(random());
      for (std::size_t flag : c.flags) wire[flag] &= 1;
      const Bytes exact(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(c.length));
      auto decoded = c.type->decode(wire, 0);
      ASSERT_TRUE(decoded);
      EXPECT_EQ((*decoded)->raw(), exact);
      (*decoded)->fill_raw_with_packetver(kNewest);
      EXPECT_EQ((*decoded)->raw(), exact);
      EXPECT_FALSE(c.type->decode(std::span(exact).first(c.length - 1), 0));
    }
  }
}

TEST(StorageCartNotices, ItemAddedFlagsNumbersAndCards) {
  FixtureWriter out;
  out.u16(0x00f4).bytes({0xFF, 0xFF}).u32(0xFFFFFFFF).u16(501).u8(2).u8(1).u8(7);
  out.u16(4001).u16(0).u16(0).u16(4002).fill(0xAA, 4);
  const Bytes wire = out.take();
  ASSERT_EQ(wire.size(), 25u);
  auto added = PacketZcAddItemToStore::from(wire);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->raw(), Bytes(wire.begin(), wire.begin() + 21));
  EXPECT_EQ(added->index, -1);
  EXPECT_EQ(added->count, -1);
  EXPECT_FALSE(added->is_identified);
  EXPECT_TRUE(added->is_damaged);
  EXPECT_EQ(added->slot.card1, 4001);
  EXPECT_EQ(added->slot.card4, 4002);
  EXPECT_NE(display_text(*added).find("is_identified(bool as bool)[10, 11]: false,"),
            std::string::npos);
  EXPECT_NE(debug_text(*added).find("is_identified[10, 11]: \"[02]\""), std::string::npos);
  EXPECT_NE(debug_text(*added).find("slot[13, 21]: \"[A1, 0F, 00, 00, 00, 00, A2, 0F]\""),
            std::string::npos);
  added->fill_raw();
  EXPECT_EQ(added->raw()[10], 0);
  EXPECT_EQ(added->raw()[11], 1);

  EXPECT_FALSE(PacketZcAddItemToStore::from(std::span(wire).first(20)));
  EXPECT_FALSE(PacketZcAddItemToCart2::from(std::span(wire).first(21)));

  // Store and Cart write the same bytes but for the id.
  PacketZcAddItemToStore2 store;
  PacketZcAddItemToCart2 cart;
  store.index = cart.index = 3;
  store.count = cart.count = 10;
  store.itid = cart.itid = 1201;
  store.atype = cart.atype = 4;
  store.is_identified = cart.is_identified = true;
  store.refining_level = cart.refining_level = 5;
  store.slot.card1 = cart.slot.card1 = 500;
  store.fill_raw();
  cart.fill_raw();
  ASSERT_EQ(store.raw().size(), 22u);
  EXPECT_EQ(Bytes(store.raw().begin() + 2, store.raw().end()),
            Bytes(cart.raw().begin() + 2, cart.raw().end()));
  EXPECT_EQ(cart.raw()[0], 0xC5);
  EXPECT_EQ(cart.raw()[14], 0xF4);
  EXPECT_EQ(cart.raw()[15], 0x01);
  EXPECT_TRUE(display_text(cart).ends_with(
      "refining_level(unsigned char as u8)[13, 14]: 5,\n slot(struct as Struct)[14, 22]: "
      "EQUIPSLOTINFO\n card1(unsigned short as u16)[0, 2]: 500,\n card2(unsigned short as u16)[2, "
      "4]: 0,\n card3(unsigned short as u16)[4, 6]: 0,\n card4(unsigned short as u16)[6, 8]: 0"))
      << display_text(cart);
}

TEST(StorageCartNotices, ItemAddedJson) {
  PacketZcAddItemToCart2 cart;
  cart.index = -2;
  cart.count = 70000;
  cart.itid = 65535;
  cart.atype = 4;
  cart.is_identified = true;
  cart.refining_level = 10;
  cart.slot.card1 = 500;
  const std::string json = cart.to_json(0);
  EXPECT_EQ(json,
            "{\n\"packet_id\": \"0xc501\",\n\"index\": -2,\n\"count\": 70000,\n\"itid\": "
            "65535,\n\"atype\": 4,\n\"is_identified\": true,\n\"is_damaged\": "
            "false,\n\"refining_level\": 10\n}");
  auto back = read_json<PacketZcAddItemToCart2>(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->to_json(0), json);
  EXPECT_EQ(back->slot.card1, 0);
  EXPECT_TRUE(back->raw().empty());
  EXPECT_EQ(back->packet_id_raw, (std::array<std::uint8_t, 2>{0xC5, 0x01}));

  auto empty = read_json<PacketZcAddItemToStore>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->packet_id, 0x00f4);
  EXPECT_EQ(empty->count, 0);
  EXPECT_FALSE(empty->is_damaged);

  expect_json_error<PacketZcAddItemToStore>(R"({"is_identified": 1})",
                                            "Invalid value 1 for is_identified");
  expect_json_error<PacketZcAddItemToStore>(R"({"itid": -1})", "Invalid value -1 for itid");
  expect_json_error<PacketZcAddItemToStore>(R"({"refining_level": 300})",
                                            "Invalid value 300 for refining_level");
  expect_json_error<PacketZcAddItemToStore2>(R"({"atype": "-1"})", "Invalid value -1 for atype");
  expect_json_error<PacketZcAddItemToStore>(R"({"count": "x", "index": "y"})",
                                            "Invalid value y for index");
  auto plus = read_json<PacketZcAddItemToStore>(R"({"count": "+5"})");
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->count, 5);
  auto first = read_json<PacketZcAddItemToStore>(R"({"index": null, "index": 9})");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->index, 0);
}

TEST(StorageCartNotices, CountsAndRemovals) {
  auto storage = PacketZcNotifyStoreitemCountinfo::from(
      bytes_of({0xF2, 0x00, 0xFF, 0xFF, 0x2C, 0x01, 0x01, 0x02, 0x03, 0x04}));
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->cur_count, -1);
  EXPECT_EQ(storage->max_count, 300);
  EXPECT_EQ(storage->raw().size(), 6u);
  EXPECT_EQ(display_text(*storage),
            "PacketZcNotifyStoreitemCountinfo\n packet_id(short as i16)[0, 2]: 0XF200,\n "
            "cur_count(short as i16)[2, 4]: -1,\n max_count(short as i16)[4, 6]: 300");
  EXPECT_EQ(storage->to_json(0),
            "{\n\"packet_id\": \"0xf200\",\n\"cur_count\": -1,\n\"max_count\": 300\n}");

  FixtureWriter cart_bytes;
  cart_bytes.u16(0x0121).i16(5).i16(100).bytes({0x00, 0x00, 0x00, 0x80}).i32(8000);
  auto cart = PacketZcNotifyCartitemCountinfo::from(cart_bytes.take());
  ASSERT_TRUE(cart);
  EXPECT_EQ(cart->cur_weight, -2147483647 - 1);
  EXPECT_EQ(cart->max_weight, 8000);
  expect_json_error<PacketZcNotifyCartitemCountinfo>(
      R"({"max_weight": "heavy", "cur_count": "many"})", "Invalid value many for cur_count");

  auto removed =
      PacketZcDeleteItemFromStore::from(bytes_of({0xF6, 0x00, 0x03, 0x00, 0x10, 0x27, 0x00, 0x00}));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->index, 3);
  EXPECT_EQ(removed->count, 10000);
  EXPECT_EQ(debug_text(*removed),
            "PacketZcDeleteItemFromStore { packet_id[0, 2]: \"[F6, 00]\", index[2, 4]: \"[03, "
            "00]\", count[4, 8]: \"[10, 27, 00, 00]\" }");
  EXPECT_EQ(PacketZcDeleteItemFromStore::id_for(0), "0xf600");
  auto made = read_json<PacketZcDeleteItemFromCart>(R"({"index": 4, "count": "-1"})");
  ASSERT_TRUE(made);
  EXPECT_NE(debug_text(*made).find("index[2, 4]: \"[00, 00]\""), std::string::npos);
  made->fill_raw();
  EXPECT_EQ(made->raw(), bytes_of({0x25, 0x01, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(StorageCartNotices, ClosingCartOffAndTheCartAnswer) {
  auto answer = PacketZcAckAdditemToCart::from(bytes_of({0x2C, 0x01, 0x05}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, 5);
  EXPECT_TRUE(display_text(*answer).ends_with("\n result(unsigned char as u8)[2, 3]: 5"));
  EXPECT_NE(debug_text(*answer).find("result[2, 3]: \"[05]\""), std::string::npos);
  auto seven = read_json<PacketZcAckAdditemToCart>(R"({"result": "+7"})");
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->result, 7);
  expect_json_error<PacketZcAckAdditemToCart>(R"({"result": "-1"})", "Invalid value -1 for result");
  expect_json_error<PacketZcAckAdditemToCart>(R"({"result": 256})", "Invalid value 256 for result");
  auto none = read_json<PacketZcAckAdditemToCart>("{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->result, 0);

  auto closed = read_json<PacketZcCloseStore>(R"({"packet_id": "0x2b01", "x": [1, 2]})");
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->packet_id, 0x00f8);
  EXPECT_TRUE(closed->raw().empty());
  closed->fill_raw();
  EXPECT_EQ(closed->raw(), bytes_of({0xF8, 0x00}));
  EXPECT_EQ(display_text(*closed), "PacketZcCloseStore\n packet_id(short as i16)[0, 2]: 0XF800");
  EXPECT_EQ(closed->to_json(0), "{\n\"packet_id\": \"0xf800\"\n}");
  auto off = PacketZcCartoff::from(bytes_of({0x2B, 0x01}));
  ASSERT_TRUE(off);
  EXPECT_EQ(debug_text(*off), "PacketZcCartoff { packet_id[0, 2]: \"[2B, 01]\" }");
}

}  // namespace
}  // namespace kelvanor::packets::storage_cart_test
