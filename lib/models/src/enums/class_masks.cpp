// The hand-written conversions of the job-class enumerations: class masks to
// job classes, and job classes to the equip-class groups they belong to.
#include <kelvanor/models/enums/class.hpp>

#include <array>
#include <bit>

namespace kelvanor::models::enums {

namespace {

using J = JobName;

// One cell of the class-mask table: the class for a male and a female
// character (the same class where the mask does not depend on it).
struct MaskCell {
  bool valid;
  J::Member male;
  J::Member female;
};

constexpr MaskCell one(J::Member job) { return {true, job, job}; }
constexpr MaskCell pair(J::Member male, J::Member female) { return {true, male, female}; }
constexpr MaskCell kNone{false, J::Novice, J::Novice};

// The bits above the base-class byte that a class mask may carry, in the
// column order of kMaskTable.
constexpr std::array<std::uint64_t, 10> kGroupColumns = {
    0x0, 0x100, 0x200, 0x1000, 0x1100, 0x1200, 0x2000, 0x2100, 0x2200, 0x4000,
};

// Rows: base-class bits 0x1 to 0x80.
constexpr std::array<std::array<MaskCell, 10>, 8> kMaskTable = {{
    {one(J::Novice), one(J::SuperNovice), kNone, one(J::NoviceHigh), kNone, kNone,
     one(J::BabyNovice), kNone, kNone, one(J::Wedding)},
    {one(J::Swordsman), one(J::Knight), one(J::Crusader), one(J::SwordsmanHigh), one(J::LordKnight),
     one(J::Paladin), one(J::BabySwordsman), one(J::BabyKnight), one(J::BabyCrusader),
     one(J::Gunslinger)},
    {one(J::Mage), one(J::Wizard), one(J::Sage), one(J::MageHigh), one(J::HighWizard),
     one(J::Professor), one(J::BabyMage), one(J::BabyWizard), one(J::BabySage), one(J::Ninja)},
    {one(J::Archer), one(J::Hunter), pair(J::Bard, J::Dancer), one(J::ArcherHigh), one(J::Sniper),
     pair(J::Clown, J::Gypsy), one(J::BabyArcher), one(J::BabyHunter),
     pair(J::BabyBard, J::BabyDancer), one(J::Xmas)},
    {one(J::Acolyte), one(J::Priest), one(J::Monk), one(J::AcolyteHigh), one(J::HighPriest),
     one(J::Champion), one(J::BabyAcolyte), one(J::BabyPriest), one(J::BabyMonk), one(J::Summer)},
    {one(J::Merchant), one(J::Blacksmith), one(J::Alchemist), one(J::MerchantHigh),
     one(J::Whitesmith), one(J::Creator), one(J::BabyMerchant), one(J::BabyBlacksmith),
     one(J::BabyAlchemist), one(J::SuperBaby)},
    {one(J::Thief), one(J::Assassin), one(J::Rogue), one(J::ThiefHigh), one(J::AssassinCross),
     one(J::Stalker), one(J::BabyThief), one(J::BabyAssassin), one(J::BabyRogue), kNone},
    {one(J::Taekwon), one(J::StarGladiator), one(J::SoulLinker), kNone, kNone, kNone, kNone, kNone,
     kNone, kNone},
}};

using E = EquipClassFlag;

constexpr std::uint64_t bit(E::Member member) { return std::uint64_t{1} << member; }

// Equip classes of the job classes at positions 0 to 25; the advanced
// (26 to 45) and baby (46 to 65) classes take the entry 26 or 46 places
// before them, and positions 66 to 70 have their own.
constexpr std::array<std::uint64_t, 26> kBaseEquipClasses = {
    bit(E::Novice),                         // Novice
    bit(E::Swordsman),                      // Swordsman
    bit(E::Mage),                           // Mage
    bit(E::Archer),                         // Archer
    bit(E::Acolyte),                        // Acolyte
    bit(E::Merchant),                       // Merchant
    bit(E::Thief),                          // Thief
    bit(E::Swordsman) | bit(E::Knight),     // Knight
    bit(E::Acolyte) | bit(E::Priest),       // Priest
    bit(E::Mage) | bit(E::Wizard),          // Wizard
    bit(E::Merchant) | bit(E::Blacksmith),  // Blacksmith
    bit(E::Archer) | bit(E::Hunter),        // Hunter
    bit(E::Thief) | bit(E::Assassin),       // Assassin
    bit(E::Swordsman) | bit(E::Crusader),   // Crusader
    bit(E::Acolyte) | bit(E::Monk),         // Monk
    bit(E::Mage) | bit(E::Sage),            // Sage
    bit(E::Thief) | bit(E::Rogue),          // Rogue
    bit(E::Merchant) | bit(E::Alchemist),   // Alchemist
    bit(E::Archer) | bit(E::Bard),          // Bard
    bit(E::Archer) | bit(E::Dancer),        // Dancer
    0,                                      // Wedding
    bit(E::SuperNovice),                    // Super Novice
    bit(E::Gunslinger),                     // Gunslinger
    bit(E::Ninja),                          // Ninja
    0,                                      // Xmas
    0,                                      // Summer
};

constexpr std::array<std::uint64_t, 5> kExtendedEquipClasses = {
    0,                      // SuperBaby
    bit(E::Taekwon),        // Taekwon
    bit(E::StarGladiator),  // Star Gladiator
    bit(E::StarGladiator),  // Star Gladiator Union
    bit(E::SoulLinker),     // Soul Linker
};

static_assert(J::kCount == 71 && J::SuperBaby == 66 && J::NoviceHigh == 26 && J::BabyNovice == 46);

}  // namespace

std::optional<JobName> JobName::from_mask(std::uint64_t mask, bool male) noexcept {
  const std::uint64_t base = mask & 0xFF;
  if (!std::has_single_bit(base)) return std::nullopt;
  const std::uint64_t group = mask & ~std::uint64_t{0xFF};
  for (std::size_t column = 0; column < kGroupColumns.size(); ++column) {
    if (kGroupColumns[column] != group) continue;
    const MaskCell& cell = kMaskTable[std::countr_zero(base)][column];
    if (!cell.valid) return std::nullopt;
    return JobName(male ? cell.male : cell.female);
  }
  return std::nullopt;
}

std::uint64_t EquipClassFlag::flag_from_job_name(JobName job) noexcept {
  const std::size_t position = job.index();
  if (position < 26) return kBaseEquipClasses[position];
  if (position < 46) return kBaseEquipClasses[position - 26];
  if (position < 66) return kBaseEquipClasses[position - 46];
  return kExtendedEquipClasses[position - 66];
}

}  // namespace kelvanor::models::enums
