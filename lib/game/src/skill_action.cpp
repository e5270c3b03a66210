#include <kelvanor/game/skill_action.hpp>

#include <array>
#include <utility>

namespace kelvanor::game::skill_action {
namespace {

using models::enums::SkillEnum;

struct MotionRow {
  SkillEnum::Member skill;
  std::uint8_t motion;
};

// Skills with a motion of their own; the comment gives the constant name.
constexpr MotionRow kMotionRows[] = {
    {SkillEnum::SmBash, 0},             // SM_BASH
    {SkillEnum::SmMagnum, 0},           // SM_MAGNUM
    {SkillEnum::McMammonite, 0},        // MC_MAMMONITE
    {SkillEnum::AcDouble, 0},           // AC_DOUBLE
    {SkillEnum::AcShower, 0},           // AC_SHOWER
    {SkillEnum::KnPierce, 0},           // KN_PIERCE
    {SkillEnum::KnBrandishspear, 0},    // KN_BRANDISHSPEAR
    {SkillEnum::KnSpearstab, 0},        // KN_SPEARSTAB
    {SkillEnum::KnAutocounter, 0},      // KN_AUTOCOUNTER
    {SkillEnum::KnBowlingbash, 0},      // KN_BOWLINGBASH
    {SkillEnum::BsSkintemper, 0},       // BS_SKINTEMPER
    {SkillEnum::BsHammerfall, 0},       // BS_HAMMERFALL
    {SkillEnum::AsSonicblow, 0},        // AS_SONICBLOW
    {SkillEnum::AcChargearrow, 0},      // AC_CHARGEARROW
    {SkillEnum::RgBackstap, 0},         // RG_BACKSTAP
    {SkillEnum::RgRaid, 0},             // RG_RAID
    {SkillEnum::RgIntimidate, 0},       // RG_INTIMIDATE
    {SkillEnum::CrHolycross, 0},        // CR_HOLYCROSS
    {SkillEnum::MoTripleattack, 0},     // MO_TRIPLEATTACK
    {SkillEnum::MoInvestigate, 0},      // MO_INVESTIGATE
    {SkillEnum::MoFingeroffensive, 0},  // MO_FINGEROFFENSIVE
    {SkillEnum::HwMagicpower, 0},       // HW_MAGICPOWER
    {SkillEnum::PaPressure, 0},         // PA_PRESSURE
    {SkillEnum::PaSacrifice, 0},        // PA_SACRIFICE
    {SkillEnum::ChPalmstrike, 0},       // CH_PALMSTRIKE
    {SkillEnum::ChChaincrush, 0},       // CH_CHAINCRUSH
    {SkillEnum::AscBreaker, 0},         // ASC_BREAKER
    {SkillEnum::SnSharpshooting, 0},    // SN_SHARPSHOOTING
    {SkillEnum::LkSpiralpierce, 0},     // LK_SPIRALPIERCE
    {SkillEnum::LkHeadcrush, 0},        // LK_HEADCRUSH
    {SkillEnum::LkJointbeat, 0},        // LK_JOINTBEAT
    {SkillEnum::AscMeteorassault, 0},   // ASC_METEORASSAULT
    {SkillEnum::HtPower, 0},            // HT_POWER
    {SkillEnum::KnChargeatk, 0},        // KN_CHARGEATK
    {SkillEnum::RgCloseconfine, 0},     // RG_CLOSECONFINE
    {SkillEnum::HtPhantasmic, 0},       // HT_PHANTASMIC
    {SkillEnum::MsBash, 0},             // MS_BASH
    {SkillEnum::MsMagnum, 0},           // MS_MAGNUM
    {SkillEnum::MsBowlingbash, 0},      // MS_BOWLINGBASH
    {SkillEnum::MaDouble, 0},           // MA_DOUBLE
    {SkillEnum::MaShower, 0},           // MA_SHOWER
    {SkillEnum::MaChargearrow, 0},      // MA_CHARGEARROW
    {SkillEnum::MaSharpshooting, 0},    // MA_SHARPSHOOTING
    {SkillEnum::MlPierce, 0},           // ML_PIERCE
    {SkillEnum::MlBrandish, 0},         // ML_BRANDISH
    {SkillEnum::MlSpiralpierce, 0},     // ML_SPIRALPIERCE
    {SkillEnum::KnSpearboomerang, 1},   // KN_SPEARBOOMERANG
    {SkillEnum::TfSprinklesand, 1},     // TF_SPRINKLESAND
    {SkillEnum::TfThrowstone, 1},       // TF_THROWSTONE
    {SkillEnum::AmDemonstration, 1},    // AM_DEMONSTRATION
    {SkillEnum::AmAcidterror, 1},       // AM_ACIDTERROR
    {SkillEnum::AmPotionpitcher, 1},    // AM_POTIONPITCHER
    {SkillEnum::AmCannibalize, 1},      // AM_CANNIBALIZE
    {SkillEnum::CrShieldcharge, 1},     // CR_SHIELDCHARGE
    {SkillEnum::CrShieldboomerang, 1},  // CR_SHIELDBOOMERANG
    {SkillEnum::PaShieldchain, 1},      // PA_SHIELDCHAIN
    {SkillEnum::AsVenomknife, 1},       // AS_VENOMKNIFE
    {SkillEnum::BaMusicalstrike, 2},    // BA_MUSICALSTRIKE
    {SkillEnum::DcThrowarrow, 2},       // DC_THROWARROW
    {SkillEnum::CgArrowvulcan, 2},      // CG_ARROWVULCAN
    {SkillEnum::HtSkidtrap, 3},         // HT_SKIDTRAP
    {SkillEnum::HtLandmine, 3},         // HT_LANDMINE
    {SkillEnum::HtAnklesnare, 3},       // HT_ANKLESNARE
    {SkillEnum::HtShockwave, 3},        // HT_SHOCKWAVE
    {SkillEnum::HtSandman, 3},          // HT_SANDMAN
    {SkillEnum::HtFlasher, 3},          // HT_FLASHER
    {SkillEnum::HtFreezingtrap, 3},     // HT_FREEZINGTRAP
    {SkillEnum::HtBlastmine, 3},        // HT_BLASTMINE
    {SkillEnum::HtClaymoretrap, 3},     // HT_CLAYMORETRAP
    {SkillEnum::HtRemovetrap, 3},       // HT_REMOVETRAP
    {SkillEnum::HtTalkiebox, 3},        // HT_TALKIEBOX
    {SkillEnum::BsGreed, 3},            // BS_GREED
    {SkillEnum::MaSkidtrap, 3},         // MA_SKIDTRAP
    {SkillEnum::MaLandmine, 3},         // MA_LANDMINE
    {SkillEnum::MaSandman, 3},          // MA_SANDMAN
    {SkillEnum::MaFreezingtrap, 3},     // MA_FREEZINGTRAP
    {SkillEnum::MaRemovetrap, 3},       // MA_REMOVETRAP
    {SkillEnum::BaDissonance, 4},       // BA_DISSONANCE
    {SkillEnum::BaWhistle, 4},          // BA_WHISTLE
    {SkillEnum::BaAssassincross, 4},    // BA_ASSASSINCROSS
    {SkillEnum::BaPoembragi, 4},        // BA_POEMBRAGI
    {SkillEnum::BaAppleidun, 4},        // BA_APPLEIDUN
    {SkillEnum::BdLullaby, 5},          // BD_LULLABY
    {SkillEnum::BdRichmankim, 5},       // BD_RICHMANKIM
    {SkillEnum::BdEternalchaos, 5},     // BD_ETERNALCHAOS
    {SkillEnum::BdDrumbattlefield, 5},  // BD_DRUMBATTLEFIELD
    {SkillEnum::BdRingnibelungen, 5},   // BD_RINGNIBELUNGEN
    {SkillEnum::BdRokisweil, 5},        // BD_ROKISWEIL
    {SkillEnum::BdIntoabyss, 5},        // BD_INTOABYSS
    {SkillEnum::BdSiegfried, 5},        // BD_SIEGFRIED
    {SkillEnum::DcUglydance, 5},        // DC_UGLYDANCE
    {SkillEnum::DcHumming, 5},          // DC_HUMMING
    {SkillEnum::DcDontforgetme, 5},     // DC_DONTFORGETME
    {SkillEnum::DcFortunekiss, 5},      // DC_FORTUNEKISS
    {SkillEnum::DcServiceforyou, 5},    // DC_SERVICEFORYOU
    {SkillEnum::CgMoonlit, 5},          // CG_MOONLIT
    {SkillEnum::CgMarionette, 5},       // CG_MARIONETTE
    {SkillEnum::CgHermode, 5},          // CG_HERMODE
    {SkillEnum::DcWinkcharm, 5},        // DC_WINKCHARM
    {SkillEnum::AlIncagi, 6},           // AL_INCAGI
    {SkillEnum::CrAutoguard, 6},        // CR_AUTOGUARD
    {SkillEnum::CrReflectshield, 6},    // CR_REFLECTSHIELD
    {SkillEnum::CrDefender, 6},         // CR_DEFENDER
    {SkillEnum::MoSteelbody, 6},        // MO_STEELBODY
    {SkillEnum::MoBladestop, 6},        // MO_BLADESTOP
    {SkillEnum::BdAdaptation, 6},       // BD_ADAPTATION
    {SkillEnum::LkParrying, 6},         // LK_PARRYING
    {SkillEnum::PaGospel, 6},           // PA_GOSPEL
    {SkillEnum::SnSight, 6},            // SN_SIGHT
    {SkillEnum::WsMeltdown, 6},         // WS_MELTDOWN
    {SkillEnum::WsCartboost, 6},        // WS_CARTBOOST
    {SkillEnum::ChSoulcollect, 6},      // CH_SOULCOLLECT
    {SkillEnum::MsParrying, 6},         // MS_PARRYING
    {SkillEnum::MsReflectshield, 6},    // MS_REFLECTSHIELD
    {SkillEnum::MlDefender, 6},         // ML_DEFENDER
    {SkillEnum::MlAutoguard, 6},        // ML_AUTOGUARD
    {SkillEnum::MerIncagi, 6},          // MER_INCAGI
    {SkillEnum::TkRun, 7},              // TK_RUN
    {SkillEnum::TkReadystorm, 9},       // TK_READYSTORM
    {SkillEnum::TkReadydown, 9},        // TK_READYDOWN
    {SkillEnum::TkReadyturn, 9},        // TK_READYTURN
    {SkillEnum::TkReadycounter, 9},     // TK_READYCOUNTER
    {SkillEnum::TkDodge, 9},            // TK_DODGE
};

constexpr std::array<std::uint8_t, SkillEnum::kCount> make_motion_table() {
  std::array<std::uint8_t, SkillEnum::kCount> table{};
  table.fill(kMotionByJob);
  for (const auto& row : kMotionRows) table[row.skill] = row.motion;
  return table;
}

constexpr bool each_skill_once() {
  std::array<bool, SkillEnum::kCount> seen{};
  for (const auto& row : kMotionRows) {
    if (seen[row.skill]) return false;
    seen[row.skill] = true;
  }
  return true;
}
static_assert(each_skill_once(), "a skill is given two motions");

constexpr auto kMotionTable = make_motion_table();

}  // namespace

std::uint8_t skill_motion_type(SkillEnum skill) {
  return skill.index() < kMotionTable.size() ? kMotionTable[skill.index()] : kMotionByJob;
}

std::uint8_t skill_caster(SkillEnum skill) {
  const auto id = skill.id();
  if (id >= SkillEnum(SkillEnum::HlifHeal).id() && id <= SkillEnum(SkillEnum::MhVolcanicAsh).id()) {
    return 2;
  }
  if (id >= SkillEnum(SkillEnum::MsBash).id() &&
      id <= SkillEnum(SkillEnum::MerInvincibleoff2).id()) {
    return 1;
  }
  return 0;
}

std::optional<SkillPose> skill_pose(SkillEnum skill) {
  switch (skill) {
    case SkillEnum::TkReadystorm:
      return SkillPose{12, 0, 2.0f};
    case SkillEnum::TkReadydown:
      return SkillPose{12, 2, 2.0f};
    case SkillEnum::TkReadyturn:
      return SkillPose{12, 3, 2.0f};
    case SkillEnum::TkReadycounter:
      return SkillPose{12, 4, 2.0f};
    case SkillEnum::TkDodge:
      return SkillPose{3, 1, 2.0f};
    default:
      return std::nullopt;
  }
}

}  // namespace kelvanor::game::skill_action
