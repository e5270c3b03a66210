#include <kelvanor/models/enums/client_effect_icon.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "enum_checks.hpp"

namespace client_effect_icon_test {
namespace {

using kelvanor::models::enums::ClientEffectIcon;
using namespace kelvanor::models::enums::testing;

TEST(ClientEffectIcon, TableMatchesSeparateExtraction) {
  ASSERT_EQ(ClientEffectIcon::kCount, 613u);
  std::uint64_t sum = 0;
  std::uint64_t weighted = 0;
  for (auto icon : all_members<ClientEffectIcon>()) {
    sum += icon.value();
    weighted += icon.index() * icon.value();
    EXPECT_LE(icon.value(), 1171u);
    EXPECT_GE(icon.as_str().size(), 3u);
    EXPECT_LE(icon.as_str().size(), 32u);
  }
  EXPECT_EQ(sum, 275429u);
  EXPECT_EQ(weighted, 115435549u);
  EXPECT_EQ(name_fingerprint<ClientEffectIcon>(), 0x11a0ab8a2ce8ff4eu);
}

TEST(ClientEffectIcon, EveryMemberRoundTrips) {
  expect_number_round_trip<ClientEffectIcon>();
  expect_name_round_trip<ClientEffectIcon>();
}

TEST(ClientEffectIcon, Exactly613NumbersBelong) {
  int accepted = 0;
  for (std::uint64_t v = 0; v <= 1200; ++v) accepted += ClientEffectIcon::try_from_value(v) ? 1 : 0;
  EXPECT_EQ(accepted, 613);
}

TEST(ClientEffectIcon, SpotValuesAcrossTheFourStretches) {
  struct Case {
    std::uint64_t value;
    ClientEffectIcon::Member member;
    std::size_t index;
  };
  const Case cases[] = {
      {0, ClientEffectIcon::Provoke, 0},
      {182, ClientEffectIcon::Chasewalk2, 309},
      {191, ClientEffectIcon::Tarotcard, 483},
      {1107, ClientEffectIcon::WeaponblockOn, 603},
      {1171, ClientEffectIcon::AddMatkDamage, 612},
      {43, ClientEffectIcon::Autocounter, 41},
      {622, ClientEffectIcon::Sit, 451},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto r = ClientEffectIcon::try_from_value(c.value);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.member);
    EXPECT_EQ(r->index(), c.index);
  }
  EXPECT_EQ(ClientEffectIcon(ClientEffectIcon::Provoke).as_str(), "Provoke");
  EXPECT_EQ(ClientEffectIcon(ClientEffectIcon::AddMatkDamage).as_str(), "AddMatkDamage");
}

TEST(ClientEffectIcon, RefusesNumbersThatAreNoIcon) {
  for (std::uint64_t v : {27u, 28u, 123u, 152u, 160u, 166u, 167u, 1166u, 1168u, 1172u}) {
    EXPECT_EQ(error_of(ClientEffectIcon::try_from_value(v)),
              "Can't create enum_macro ClientEffectIcon for value [" + std::to_string(v) + "]");
    EXPECT_FALSE(ClientEffectIcon::from_value(v));
  }
  // A 16-bit -1 widened with its sign.
  EXPECT_EQ(
      error_of(ClientEffectIcon::try_from_value(static_cast<std::uint64_t>(std::int64_t{-1}))),
      "Can't create enum_macro ClientEffectIcon for value [18446744073709551615]");
}

TEST(ClientEffectIcon, ExactNameLookupIsCaseAndSpaceSensitive) {
  EXPECT_EQ(ClientEffectIcon::from_string("Provoke"), ClientEffectIcon::Provoke);
  for (const char* text : {"provoke", "PROVOKE", " Provoke", "Provoke ", ""}) {
    EXPECT_EQ(error_of(ClientEffectIcon::try_from_string(text)),
              std::string("Can't create enum_macro ClientEffectIcon for value [") + text + "]");
    EXPECT_FALSE(ClientEffectIcon::from_string(text));
  }
}

TEST(ClientEffectIcon, IgnoreCaseLookupUsesUnicodeLowerCase) {
  for (const char* text : {"provoke", "PROVOKE", "pRoVoKe"}) {
    EXPECT_EQ(ClientEffectIcon::from_string_ignore_case(text), ClientEffectIcon::Provoke) << text;
  }
  EXPECT_EQ(ClientEffectIcon::try_from_string_ignore_case("entryqueuenotifyadmissiontimeout"),
            ClientEffectIcon::EntryQueueNotifyAdmissionTimeOut);
  EXPECT_FALSE(ClientEffectIcon::try_from_string_ignore_case("Provoke "));

  // U+212A KELVIN SIGN lowers to 'k': three bytes in, one byte after lowering.
  const std::string kelvin_kyrie = "\u212Ayrie";
  EXPECT_EQ(ClientEffectIcon::try_from_string_ignore_case(kelvin_kyrie), ClientEffectIcon::Kyrie);
  EXPECT_FALSE(ClientEffectIcon::try_from_string(kelvin_kyrie));
  EXPECT_EQ(ClientEffectIcon::try_from_string_ignore_case("\u212Ayouga\u212Au"),
            ClientEffectIcon::Kyougaku);

  // The refusal shows the text as passed, not its lower-case form.
  EXPECT_EQ(error_of(ClientEffectIcon::try_from_string_ignore_case("NoSuchICON")),
            "Can't create enum_macro ClientEffectIcon for value [NoSuchICON]");
  EXPECT_EQ(error_of(ClientEffectIcon::try_from_string_ignore_case("\xFF")),
            "Can't create enum_macro ClientEffectIcon for value [\xFF]");
}

}  // namespace
}  // namespace client_effect_icon_test
