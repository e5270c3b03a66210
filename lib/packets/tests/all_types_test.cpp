// Properties every declared message type must have, checked over the whole
// generated catalogue so that a new family is covered as soon as it exists.

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/chat.hpp>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>

#include "numbers.hpp"

namespace kelvanor::packets::all_types_test {
namespace {

constexpr PacketVer kVersions[] = {0,        20040705, 20040713, 20040726, 20050718,
                                   20091103, 20091104, 20101124, 20130320, 4294967295u};

TEST(AllTypes, FamiliesListEveryMessageOnce) {
  std::set<std::string_view> names;
  std::size_t count = 0;
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      EXPECT_FALSE(type->is_record);
      names.insert(type->name);
      ++count;
    }
  }
  EXPECT_EQ(names.size(), count);
  EXPECT_TRUE(names.contains("PacketCaLogin"));
  EXPECT_TRUE(names.contains("PacketCzRequestMove"));
  EXPECT_TRUE(names.contains("PacketServerEntryAck"));
}

// Zero bytes of each version's layout (plus one closing byte) decode, write
// back to the same bytes, and a byte less fails.
TEST(AllTypes, ZeroMessageRoundTripsAndOneByteLessFails) {
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      for (PacketVer pv : kVersions) {
        SCOPED_TRACE(fmt::format("{} at {}", type->name, pv));
        std::size_t length = codec::base_len(*type, pv);
        const bool text_tail = !type->fields.empty() && type->fields.back().kind == FieldKind::Text;
        if (text_tail) ++length;
        std::vector<std::uint8_t> bytes(length, 0);
        auto decoded = type->decode(bytes, pv);
        ASSERT_TRUE(decoded);
        EXPECT_EQ((*decoded)->raw(), bytes);
        EXPECT_EQ((*decoded)->name(), type->name);
        EXPECT_EQ((*decoded)->base_len(pv), codec::base_len(*type, pv));
        (*decoded)->fill_raw_with_packetver(pv);
        // A text loses its closing byte when written back.
        EXPECT_EQ((*decoded)->raw().size(), bytes.size() - (text_tail ? 1 : 0));
        if (length > 0) {
          bytes.pop_back();
          EXPECT_FALSE(type->decode(bytes, pv));
        }
        const std::string json = (*decoded)->to_json(pv);
        EXPECT_TRUE(json.starts_with("{\n\"") && json.ends_with("\n}")) << json;
      }
    }
  }
}

// Every field declared secret, in every family, is masked in every text
// form: a value put in it (and in its wire bytes) shows in none of them, and
// the JSON form holds the mask of the field's kind, "***" for characters
// and 0 for a number.
TEST(AllTypes, SecretFieldsAreMaskedInEveryTextForm) {
  constexpr std::uint8_t kByte = 0x51;  // 'Q'
  const std::string shown_number = std::to_string(0x51515151);
  std::size_t secrets = 0;
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      for (PacketVer pv : kVersions) {
        std::size_t length = codec::base_len(*type, pv);
        const bool text_tail = !type->fields.empty() && type->fields.back().kind == FieldKind::Text;
        if (text_tail) ++length;
        auto decoded = type->decode(std::vector<std::uint8_t>(length, 0), pv);
        ASSERT_TRUE(decoded) << type->name;
        void* object = (*decoded)->as_any_mut().object();
        std::vector<std::string> masks;
        for (const FieldDesc& field : type->fields) {
          if (!field.secret || !field.exists_at(pv)) continue;
          const FieldPtrs ptrs = field.locate(object);
          if (field.kind == FieldKind::Chars) {
            auto* chars = static_cast<char32_t*>(ptrs.value);
            std::fill(chars, chars + field.count, U'Q');
            std::memset(ptrs.raw, kByte, field.count);
            masks.push_back(fmt::format("\"{}\": \"***\"", field.name));
          } else if (field.kind == FieldKind::Text) {
            *static_cast<std::string*>(ptrs.value) = "QQQ";
            *static_cast<std::vector<std::uint8_t>*>(ptrs.raw) = {kByte, kByte, kByte};
            masks.push_back(fmt::format("\"{}\": \"***\"", field.name));
          } else {
            std::memset(ptrs.value, kByte, detail::number_width(field.kind));
            std::memset(ptrs.raw, kByte, detail::number_width(field.kind));
            masks.push_back(fmt::format("\"{}\": 0", field.name));
          }
        }
        if (masks.empty()) continue;
        ++secrets;
        SCOPED_TRACE(fmt::format("{} at {}", type->name, pv));
        const auto any = (*decoded)->as_any();
        const std::string json = codec::to_json(any.type(), any.object(), pv);
        for (const auto& mask : masks) EXPECT_NE(json.find(mask), std::string::npos) << json;
        for (const std::string& form : {json, codec::display_text(any.type(), any.object()),
                                        codec::debug_text(any.type(), any.object()),
                                        codec::pretty_debug_text(any.type(), any.object())}) {
          EXPECT_EQ(form.find("QQQ"), std::string::npos) << form;
          EXPECT_EQ(form.find("51, 51"), std::string::npos) << form;
          EXPECT_EQ(form.find(shown_number), std::string::npos) << form;
        }
      }
    }
  }
  // The walk met the declared secrets.
  EXPECT_NE(secrets, 0U);
}

TEST(AllTypes, IdTextsAreSixCharactersAndLowerCaseButOne) {
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      for (const IdBand& band : type->ids) {
        ASSERT_EQ(band.text.size(), 6u) << type->name;
        const bool upper = band.text.find_first_of("ABCDEF") != std::string_view::npos;
        EXPECT_EQ(upper, type->name == "PacketZcLoadConfirm") << type->name << " " << band.text;
      }
    }
  }
}

TEST(AsAny, RecoversTheConcreteTypeAfterACheck) {
  std::unique_ptr<Packet> packet = std::make_unique<PacketCzWhisper>();
  EXPECT_NE(packet->as_any().get<PacketCzWhisper>(), nullptr);
  EXPECT_EQ(packet->as_any().get<PacketCaLogin>(), nullptr);
  PacketCzWhisper* whisper = packet->as_any_mut().get<PacketCzWhisper>();
  ASSERT_NE(whisper, nullptr);
  whisper->packet_length = 29;
  EXPECT_EQ(static_cast<PacketCzWhisper&>(*packet).packet_length, 29);
  EXPECT_EQ(packet->as_any().type().name, "PacketCzWhisper");
}

}  // namespace
}  // namespace kelvanor::packets::all_types_test
