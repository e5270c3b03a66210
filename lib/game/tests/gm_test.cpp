#include <kelvanor/game/gm.hpp>

#include <gtest/gtest.h>

namespace gm_test {
namespace {

TEST(GmStatus, FourLinesWithSignedValues) {
  kelvanor::game::gm::GmStatus status;
  auto& r = status.record;
  r.att_power = 150;
  r.refining_power = 20;
  r.max_matt_power = 90;
  r.min_matt_power = 60;
  r.itemdef_power = 30;
  r.plusdef_power = static_cast<std::uint16_t>(-5);
  r.mdef_power = 10;
  r.plusmdef_power = 2;
  r.hit_success_value = 120;
  r.avoid_success_value = 80;
  r.plus_avoid_success_value = 1;
  r.critical_success_value = 7;
  r.aspd = 170;
  r.plus_aspd = static_cast<std::uint16_t>(-32768);
  r.str = 90;
  r.standard_str = 10;
  r.agi = 80;
  r.standard_agi = 9;
  r.vit = 1;
  r.standard_vit = 2;
  r.int_ = 255;
  r.standard_int = 22;
  r.dex = 40;
  r.standard_dex = 5;
  r.luk = 0;
  r.standard_luk = 2;

  const auto lines = status.lines();
  EXPECT_EQ(lines[0], "STR 90  AGI 80  VIT 1  INT 255  DEX 40  LUK 0");
  EXPECT_EQ(lines[1], "Point cost: STR 10  AGI 9  VIT 2  INT 22  DEX 5  LUK 2");
  EXPECT_EQ(lines[2], "ATK 150+20  MATK 60~90  HIT 120  CRIT 7");
  EXPECT_EQ(lines[3], "DEF 30+-5  MDEF 10+2  FLEE 80+1  ASPD 170+-32768");
}

TEST(GmStatus, MannerLines) {
  EXPECT_EQ(kelvanor::game::gm::manner_given_line(true, "Aster"),
            "You received a plus manner point from Aster.");
  EXPECT_EQ(kelvanor::game::gm::manner_given_line(false, "Aster"),
            "You received a minus manner point from Aster.");
}

}  // namespace
}  // namespace gm_test
