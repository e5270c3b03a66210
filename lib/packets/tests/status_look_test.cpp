// The look changes, effects and emotions, character notices, resurrection
// and gestures: every layout against its table, the catalogue and the fields
// the network session reads (tables written apart), and the cases of each.

#include <kelvanor/packets/messages/status.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::status_look_test {
namespace {

using testing::bytes_of;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;
using testing::kI16;
using testing::kI32;
using testing::kNewest;
using testing::kU16;
using testing::kU32;
using testing::kU8;

TEST(StatusLookMessages, EveryFixedLayoutReadsItsTable) {
  using testing::fixed_layout;
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketZcSpriteChange::type_desc(), 8,
                   {{"gid", kU32, 4}, {"atype", kU8, 1}, {"value", kU8, 1}}),
      fixed_layout(PacketZcSpriteChange2::type_desc(), 11,
                   {{"gid", kU32, 4}, {"atype", kU8, 1}, {"value", kU16, 2}, {"value2", kU16, 2}}),
      fixed_layout(PacketZcCostumeSpriteChange::type_desc(), 11,
                   {{"gid", kU32, 4}, {"atype", kU8, 1}, {"value", kI32, 4}}),
      fixed_layout(PacketZcUpdateCharstat::type_desc(), 14,
                   {{"aid", kU32, 4}, {"gid", kU32, 4}, {"status", kI32, 4}}),
      fixed_layout(PacketZcUpdateCharstat2::type_desc(), 20,
                   {{"aid", kU32, 4},
                    {"gid", kU32, 4},
                    {"status", kI32, 4},
                    {"sex", kI16, 2},
                    {"head", kI16, 2},
                    {"head_palette", kI16, 2}}),
      fixed_layout(PacketCzReqEmotion::type_desc(), 3, {{"atype", kU8, 1}}),
      fixed_layout(PacketZcEmotion::type_desc(), 7, {{"gid", kU32, 4}, {"atype", kU8, 1}}),
      fixed_layout(PacketZcNotifyEffect::type_desc(), 10,
                   {{"aid", kU32, 4}, {"effect_id", kI32, 4}}),
      fixed_layout(PacketZcNotifyEffect2::type_desc(), 10,
                   {{"aid", kU32, 4}, {"effect_id", kI32, 4}}),
      fixed_layout(PacketZcNotifyEffect3::type_desc(), 14,
                   {{"aid", kU32, 4}, {"effect_id", kI32, 4}, {"numdata", kI32, 4}}),
      fixed_layout(PacketZcNotifyFont::type_desc(), 8, {{"aid", kU32, 4}, {"font", kI16, 2}}),
      fixed_layout(
          PacketZcNotifyInitchar::type_desc(), 11,
          {{"packet_length", kI16, 2}, {"gid", kU32, 4}, {"style", kI16, 2}, {"item", kU8, 1}}),
      fixed_layout(PacketZcNotifyUpdatechar::type_desc(), 9,
                   {{"gid", kU32, 4}, {"style", kI16, 2}, {"item", kU8, 1}}),
      fixed_layout(PacketZcNotifyUpdateplayer::type_desc(), 5,
                   {{"style", kI16, 2}, {"item", kU8, 1}}),
      fixed_layout(PacketCzLesseffect::type_desc(), 6, {{"is_less", kI32, 4}}),
      fixed_layout(PacketZcLesseffect::type_desc(), 6, {{"is_less", kI32, 4}}),
      fixed_layout(PacketCzChangeEffectstate::type_desc(), 6, {{"effect_state", kI32, 4}}),
      fixed_layout(PacketZcResurrection::type_desc(), 8, {{"aid", kU32, 4}, {"atype", kI16, 2}}),
      fixed_layout(PacketCzStandingResurrection::type_desc(), 2, {}),
      fixed_layout(PacketCzReset::type_desc(), 4, {{"atype", kI16, 2}}),
      fixed_layout(PacketCzDoridori::type_desc(), 2, {}),
      fixed_layout(PacketCzChopokgi::type_desc(), 2, {}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  // The hat effect's fixed part and its list.
  const TypeDesc& hat = PacketZcHatEffect::type_desc();
  ASSERT_EQ(hat.fields.size(), 5u);
  const std::string_view names[] = {"packet_id", "len", "aid", "status", "effect"};
  const std::string_view texts[] = {kI16, kI16, kU32, kU8, "unsigned short[] as u16[]"};
  const std::string_view labels[] = {"0, 2", "2, 4", "4, 8", "8, 9", "9, ?"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(hat.fields[i].name, names[i]);
    EXPECT_EQ(hat.fields[i].descriptor, texts[i]);
    EXPECT_EQ(hat.fields[i].label, labels[i]);
  }
}

const testing::CatalogueLine kCatalogue[] = {
    {"PacketZcNotifyInitchar", 0x0075, 11, 11},
    {"PacketZcNotifyUpdatechar", 0x0076, 9, 9},
    {"PacketZcNotifyUpdateplayer", 0x0077, 5, 5},
    {"PacketCzReqEmotion", 0x00bf, 3, 3},
    {"PacketZcEmotion", 0x00c0, 7, 7},
    {"PacketZcSpriteChange", 0x00c3, 8, 8},
    {"PacketZcResurrection", 0x0148, 8, 8},
    {"PacketZcUpdateCharstat", 0x016d, 14, 14},
    {"PacketCzReset", 0x0197, 4, 4},
    {"PacketZcNotifyEffect", 0x019b, 10, 10},
    {"PacketCzChangeEffectstate", 0x019d, 6, 6},
    {"PacketZcSpriteChange2", 0x01d7, 11, 11},
    {"PacketCzDoridori", 0x01e7, 2, 2},
    {"PacketCzChopokgi", 0x01ed, 2, 2},
    {"PacketZcUpdateCharstat2", 0x01f2, 20, 20},
    {"PacketZcNotifyEffect2", 0x01f3, 10, 10},
    {"PacketCzLesseffect", 0x021d, 6, 6},
    {"PacketZcLesseffect", 0x021e, 6, 6},
    {"PacketZcNotifyEffect3", 0x0284, 14, 14},
    {"PacketCzStandingResurrection", 0x0292, 2, 2},
    {"PacketZcNotifyFont", 0x02ef, 8, 8},
    {"PacketZcCostumeSpriteChange", 0x0820, 11, 11},
    {"PacketZcHatEffect", 0x0a3b, std::nullopt, 9},
};

const testing::ReadField kReadFields[] = {
    {"PacketZcNotifyEffect2", "aid", "u32", 2, 6},
    {"PacketZcNotifyEffect2", "effect_id", "i32", 6, 10},
    {"PacketZcNotifyEffect3", "aid", "u32", 2, 6},
    {"PacketZcNotifyEffect3", "effect_id", "i32", 6, 10},
    {"PacketZcNotifyEffect3", "numdata", "i32", 10, 14},
    {"PacketZcNotifyEffect", "aid", "u32", 2, 6},
    {"PacketZcNotifyEffect", "effect_id", "i32", 6, 10},
    {"PacketZcResurrection", "aid", "u32", 2, 6},
    {"PacketZcSpriteChange2", "gid", "u32", 2, 6},
    {"PacketZcSpriteChange2", "atype", "u8", 6, 7},
    {"PacketZcSpriteChange2", "value", "u16", 7, 9},
    {"PacketZcSpriteChange2", "value2", "u16", 9, 11},
    {"PacketZcSpriteChange", "gid", "u32", 2, 6},
    {"PacketZcSpriteChange", "atype", "u8", 6, 7},
    {"PacketZcSpriteChange", "value", "u8", 7, 8},
    {"PacketZcEmotion", "gid", "u32", 2, 6},
    {"PacketZcEmotion", "atype", "u8", 6, 7},
    {"PacketZcUpdateCharstat", "aid", "u32", 2, 6},
    {"PacketZcUpdateCharstat", "gid", "u32", 6, 10},
    {"PacketZcUpdateCharstat", "status", "i32", 10, 14},
    {"PacketZcUpdateCharstat2", "aid", "u32", 2, 6},
    {"PacketZcUpdateCharstat2", "gid", "u32", 6, 10},
    {"PacketZcUpdateCharstat2", "status", "i32", 10, 14},
    {"PacketZcUpdateCharstat2", "sex", "i16", 14, 16},
    {"PacketZcUpdateCharstat2", "head", "i16", 16, 18},
    {"PacketZcUpdateCharstat2", "head_palette", "i16", 18, 20},
    {"PacketCzReqEmotion", "atype", "u8", 2, 3},
    {"PacketCzLesseffect", "is_less", "i32", 2, 6},
};

TEST(StatusLookMessages, CatalogueAndReadFields) {
  const PacketVer versions[] = {0u, 20050110u, 20120410u, kNewest};
  testing::expect_catalogue(kCatalogue, versions);
  testing::expect_read_fields(kReadFields);
  for (const PacketVer pv : versions) {
    EXPECT_FALSE(packets_parser::is_variable_length(0x0075, pv));
    EXPECT_EQ(packets_parser::packet_len(0x0075, pv), 11u);
  }
}

TEST(LookChanges, Cases) {
  auto sprite = PacketZcSpriteChange::from(bytes_of({0xC3, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->gid, 67305985u);
  EXPECT_EQ(sprite->atype, 5);
  EXPECT_EQ(sprite->value, 6);
  EXPECT_EQ(sprite->raw().size(), 8u);
  EXPECT_TRUE(display_text(*sprite).starts_with(
      "PacketZcSpriteChange\n packet_id(short as i16)[0, 2]: 0XC300,\n"));
  EXPECT_EQ(sprite->id(0), "0xc300");

  EXPECT_EQ(PacketZcSpriteChange2::from(Bytes(10, 0)).error().index, 10u);
  const auto wide =
      PacketZcSpriteChange2::from(bytes_of({0xD7, 0x01, 1, 0, 0, 0, 2, 0xFF, 0xFF, 3, 0}));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->value, 65535);
  EXPECT_NE(display_text(*wide).find(" value(unsigned short as u16)[7, 9]: 65535,\n"),
            std::string::npos);

  const auto costume = PacketZcCostumeSpriteChange::from(
      bytes_of({0x20, 0x08, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(costume);
  EXPECT_EQ(costume->value, -1);
  EXPECT_TRUE(costume->to_json(0).ends_with("\"value\": -1\n}"));

  const auto state = PacketZcUpdateCharstat::from(
      bytes_of({0x6D, 0x01, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, -1);
  Bytes second(20, 0);
  second[18] = 0x00;
  second[19] = 0x80;
  EXPECT_EQ(PacketZcUpdateCharstat2::from(second)->head_palette, -32768);

  EXPECT_EQ(read_json<PacketZcSpriteChange>(R"({"value": 256})").error(),
            "Invalid value 256 for value");
  EXPECT_EQ(read_json<PacketZcSpriteChange2>(R"({"value": 256})")->value, 256);
  EXPECT_EQ(read_json<PacketZcSpriteChange2>(R"({"value": 65535})")->value, 65535);
  EXPECT_EQ(read_json<PacketZcSpriteChange2>(R"({"value": 65536})").error(),
            "Invalid value 65536 for value");
  EXPECT_EQ(read_json<PacketZcSpriteChange2>(R"({"value2": "-1"})").error(),
            "Invalid value -1 for value2");
  EXPECT_EQ(read_json<PacketZcCostumeSpriteChange>(R"({"value": "-5"})")->value, -5);
  EXPECT_EQ(read_json<PacketZcUpdateCharstat2>(R"({"head": "+", "sex": "1"})").error(),
            "Invalid value + for head");
  const auto none = read_json<PacketZcUpdateCharstat>("{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->packet_id, 0x016d);
  EXPECT_EQ(none->aid, 0u);
  EXPECT_EQ(none->gid, 0u);
  EXPECT_EQ(none->status, 0);
}

TEST(EffectsAndEmotions, HatEffectList) {
  EXPECT_FALSE(PacketZcHatEffect::from(Bytes(8, 0)));
  const Bytes head = bytes_of({0x3B, 0x0A, 0x0D, 0x00, 1, 0, 0, 0, 2});

  auto empty = PacketZcHatEffect::from(head);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->effect.empty());
  EXPECT_TRUE(empty->to_json(0).ends_with("\"effect\": []\n}"));

  Bytes odd = head;
  odd.push_back(0x07);
  auto one_byte = PacketZcHatEffect::from(odd);
  ASSERT_TRUE(one_byte);
  EXPECT_TRUE(one_byte->effect.empty());
  EXPECT_EQ(one_byte->effect_raw, bytes_of({0x07}));
  EXPECT_EQ(one_byte->raw(), odd);
  one_byte->fill_raw();
  EXPECT_EQ(one_byte->raw(), head) << "the odd byte is not written back; len stays as read";

  Bytes two = head;
  for (int b : {0x01, 0x00, 0x02, 0x01}) two.push_back(static_cast<std::uint8_t>(b));
  auto listed = PacketZcHatEffect::from(two);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->effect, (std::vector<std::uint16_t>{1, 258}));
  EXPECT_EQ(listed->len, 13);
  EXPECT_TRUE(listed->to_json(0).ends_with("\"effect\": [1,258]\n}"));
  EXPECT_TRUE(display_text(*listed).ends_with(" effect(unsigned short[] as u16[])[9, ?]: [1258]"));
  EXPECT_TRUE(debug_text(*listed).ends_with("effect[9, ?]: \"[01, 00, 02, 01]\" }"));

  listed->set_effect({7});
  EXPECT_EQ(listed->raw(), two) << "setting the list leaves the bytes until they are written";
  listed->fill_raw();
  Bytes want = head;
  want.push_back(0x07);
  want.push_back(0x00);
  EXPECT_EQ(listed->raw(), want);

  // The list follows the bytes given, whatever `len` says.
  Bytes longer = two;
  longer.push_back(0x05);
  longer.push_back(0x00);
  const auto three = PacketZcHatEffect::from(longer);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->effect.size(), 3u);
  EXPECT_EQ(three->len, 13);

  const auto json = read_json<PacketZcHatEffect>(R"({"len": "20", "aid": "1", "effect": [1, 2]})");
  ASSERT_TRUE(json) << json.error();
  EXPECT_TRUE(json->effect.empty());
  EXPECT_TRUE(json->effect_raw.empty());
  auto written = *json;
  written.fill_raw();
  EXPECT_EQ(written.raw(), bytes_of({0x3B, 0x0A, 20, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(read_json<PacketZcHatEffect>("{}")->len, 0);
  EXPECT_EQ(read_json<PacketZcHatEffect>(R"({"status": "256"})").error(),
            "Invalid value 256 for status");
  EXPECT_EQ(packets_parser::packet_len(0x0a3b, 0), std::nullopt);
}

TEST(EffectsAndEmotions, Cases) {
  PacketCzReqEmotion emotion;
  emotion.atype = 5;
  emotion.fill_raw();
  EXPECT_EQ(emotion.raw(), bytes_of({0xBF, 0x00, 0x05}));

  const Bytes body = bytes_of({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
  Bytes first = bytes_of({0x9B, 0x01});
  first.insert(first.end(), body.begin(), body.end());
  Bytes second = bytes_of({0xF3, 0x01});
  second.insert(second.end(), body.begin(), body.end());
  const auto a = PacketZcNotifyEffect::from(first);
  const auto b = PacketZcNotifyEffect2::from(second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->aid, b->aid);
  EXPECT_EQ(a->effect_id, -2);
  EXPECT_EQ(a->effect_id, b->effect_id);
  std::string text_a = display_text(*a);
  std::string text_b = display_text(*b);
  EXPECT_EQ(text_a.substr(text_a.find(",\n")), text_b.substr(text_b.find(",\n")));

  EXPECT_EQ(read_json<PacketZcNotifyEffect3>(R"({"numdata": "x"})").error(),
            "Invalid value x for numdata");
  EXPECT_EQ(read_json<PacketZcNotifyFont>(R"({"font": "-3"})")->font, -3);
}

TEST(CharacterNotices, Cases) {
  Bytes init = bytes_of({0x75, 0x00, 0x0B, 0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0x07});
  auto read = PacketZcNotifyInitchar::from(init);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_length, 11);
  EXPECT_EQ(read->gid, 1u);
  EXPECT_EQ(read->style, -1);
  EXPECT_EQ(read->item, 7);
  init[2] = 0x28;
  read = PacketZcNotifyInitchar::from(init);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_length, 40);
  read->fill_raw();
  EXPECT_EQ(read->raw(), init);
  EXPECT_NE(display_text(*read).find(" packet_length(short as i16)[2, 4]: 40,\n"),
            std::string::npos);
  Bytes longer = init;
  longer.push_back(0);
  EXPECT_EQ(PacketZcNotifyInitchar::from(longer)->raw(), init);
  EXPECT_EQ(PacketZcNotifyInitchar::from(std::span(init).first(10)).error().index, 10u);
  auto json = read_json<PacketZcNotifyInitchar>(R"({"gid": "2"})");
  ASSERT_TRUE(json);
  json->fill_raw();
  EXPECT_EQ(json->raw(), bytes_of({0x75, 0x00, 0, 0, 2, 0, 0, 0, 0, 0, 0}));

  const auto update = PacketZcNotifyUpdatechar::from(
      bytes_of({0x76, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0xFF}));
  ASSERT_TRUE(update);
  EXPECT_EQ(update->gid, 4294967295u);
  EXPECT_EQ(update->style, -32768);
  EXPECT_EQ(update->item, 255);

  for (const auto& [is_less, want] : {std::pair{1, bytes_of({0x1D, 0x02, 1, 0, 0, 0})},
                                      std::pair{0, bytes_of({0x1D, 0x02, 0, 0, 0, 0})}}) {
    for (const PacketVer pv : {0u, kNewest}) {
      PacketCzLesseffect less(pv);
      less.is_less = is_less;
      less.fill_raw_with_packetver(pv);
      EXPECT_EQ(less.raw(), want);
    }
  }
  PacketCzChangeEffectstate effect;
  effect.effect_state = -1;
  effect.fill_raw();
  EXPECT_EQ(effect.raw(), bytes_of({0x9D, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(PacketZcLesseffect::from(bytes_of({0x1E, 0x02, 0x02, 0, 0, 0}))->is_less, 2);
}

TEST(ResurrectionAndGestures, Cases) {
  const auto back =
      PacketZcResurrection::from(bytes_of({0x48, 0x01, 0xD2, 0x04, 0, 0, 0xFF, 0xFF}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->aid, 1234u);
  EXPECT_EQ(back->atype, -1);

  struct IdOnly {
    const TypeDesc* type;
    Bytes bytes;
    std::string_view line;
  };
  const IdOnly requests[] = {
      {&PacketCzStandingResurrection::type_desc(), bytes_of({0x92, 0x02}), "0X9202"},
      {&PacketCzDoridori::type_desc(), bytes_of({0xE7, 0x01}), "0XE701"},
      {&PacketCzChopokgi::type_desc(), bytes_of({0xED, 0x01}), "0XED01"},
  };
  for (const IdOnly& request : requests) {
    SCOPED_TRACE(std::string(request.type->name));
    for (const PacketVer pv : {0u, 20120410u, kNewest}) {
      const NewMessage made = request.type->make();
      const std::unique_ptr<Packet> packet(made.packet);
      codec::init_id(*request.type, made.object, pv);
      packet->fill_raw_with_packetver(pv);
      EXPECT_EQ(packet->raw(), request.bytes);
      EXPECT_EQ(display_text(*packet),
                std::string(request.type->name) +
                    "\n packet_id(short as i16)[0, 2]: " + std::string(request.line));
      const std::string id(packet->id(pv));
      EXPECT_EQ(packet->to_json(pv), "{\n\"packet_id\": \"" + id + "\"\n}");
    }
  }
  EXPECT_TRUE(read_json<PacketCzDoridori>(R"({"packet_id": "0x0000", "x": 1})")->raw().empty());
  EXPECT_EQ(read_json<PacketCzDoridori>(R"({"packet_id": "0x0000"})")->packet_id, 0x01e7);

  PacketCzReset reset;
  reset.atype = -2;
  reset.fill_raw();
  EXPECT_EQ(reset.raw(), bytes_of({0x97, 0x01, 0xFE, 0xFF}));
  EXPECT_EQ(PacketCzReset::from(bytes_of({0x97, 0x01, 0x00})).error().index, 3u);
}

}  // namespace
}  // namespace kelvanor::packets::status_look_test
