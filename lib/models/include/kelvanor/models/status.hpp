// The character's status as the shared model keeps it (`Status`) and a
// computed copy of it (`StatusSnapshot`): equipment by slot, known skills,
// abnormal states, bonuses and the base stats.
//
// Plain values owned by their caller: one thread at a time, no locking.
// Nothing here fails; an absent slot is a null pointer or an empty optional.
#pragma once

#include <kelvanor/models/enums/status.hpp>
#include <kelvanor/models/item.hpp>
#include <kelvanor/models/status_bonus.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::models {

struct KnownSkill {
  std::uint16_t id = 0;
  std::uint16_t level = 0;
  std::uint16_t sp_cost = 0;
  std::uint16_t range = 0;

  friend bool operator==(const KnownSkill&, const KnownSkill&) = default;
};

// Location bits the slot readers look for.
namespace equip_bit {
inline constexpr std::uint64_t kHeadLow = 0x1;
inline constexpr std::uint64_t kRightHand = 0x2;
inline constexpr std::uint64_t kGarment = 0x4;
inline constexpr std::uint64_t kAccessoryLeft = 0x8;
inline constexpr std::uint64_t kArmor = 0x10;
inline constexpr std::uint64_t kShield = 0x20;
inline constexpr std::uint64_t kShoes = 0x40;
inline constexpr std::uint64_t kAccessoryRight = 0x80;
inline constexpr std::uint64_t kHeadTop = 0x100;
inline constexpr std::uint64_t kHeadMid = 0x200;
}  // namespace equip_bit

class Status {
 public:
  // Base stats.
  std::int16_t str = 0;
  std::int16_t agi = 0;
  std::int16_t vit = 0;
  std::int16_t int_ = 0;
  std::int16_t dex = 0;
  std::int16_t luk = 0;
  std::optional<WearAmmo> ammunition;

  [[nodiscard]] const std::vector<WearWeapon>& weapons() const { return weapons_; }
  [[nodiscard]] const std::vector<WearGear>& equipments() const { return equipments_; }
  [[nodiscard]] const std::vector<KnownSkill>& known_skills() const { return known_skills_; }
  [[nodiscard]] const std::vector<enums::StatusEffect>& effects() const { return effects_; }
  [[nodiscard]] const std::vector<StatusBonus>& equipment_bonuses() const {
    return equipment_bonuses_;
  }
  [[nodiscard]] const std::vector<TemporaryStatusBonus>& temporary_bonuses() const {
    return temporary_bonuses_;
  }

  void set_weapons(std::vector<WearWeapon> weapons) { weapons_ = std::move(weapons); }
  void set_equipments(std::vector<WearGear> equipments) { equipments_ = std::move(equipments); }
  void set_known_skills(std::vector<KnownSkill> skills) { known_skills_ = std::move(skills); }
  void set_effects(std::vector<enums::StatusEffect> effects) { effects_ = std::move(effects); }
  void set_equipment_bonuses(std::vector<StatusBonus> bonuses) {
    equipment_bonuses_ = std::move(bonuses);
  }
  void set_temporary_bonuses(std::vector<TemporaryStatusBonus> bonuses) {
    temporary_bonuses_ = std::move(bonuses);
  }

  void wear_weapon(WearWeapon weapon) { weapons_.push_back(weapon); }
  void wear_equipment(WearGear gear) { equipments_.push_back(gear); }
  // Remove every weapon (gear) worn from that inventory index, keeping the
  // order of the rest.
  void takeoff_weapon(std::uint16_t index);
  void takeoff_equipment(std::uint16_t index);
  // Empty both lists and clear the ammunition.
  void takeoff_all_equipment();

  // Slot readers: the first piece in wearing order whose location has the
  // slot's bit; a piece covering several slots answers for each of them.
  [[nodiscard]] const WearGear* head_top() const;
  [[nodiscard]] const WearGear* head_mid() const;
  [[nodiscard]] const WearGear* head_low() const;
  [[nodiscard]] const WearGear* armor() const;
  [[nodiscard]] const WearGear* shield() const;
  [[nodiscard]] const WearGear* shoes() const;
  [[nodiscard]] const WearGear* garment() const;
  [[nodiscard]] const WearGear* accessory_left() const;
  [[nodiscard]] const WearGear* accessory_right() const;
  [[nodiscard]] const WearWeapon* right_hand_weapon() const;

  // The right-hand weapon's attack range; 1 without one.
  [[nodiscard]] std::uint8_t attack_range() const;

  // All gear, then all weapons (each in wearing order), then the ammunition.
  [[nodiscard]] std::vector<const Wearable*> all_equipped_items() const;

 private:
  std::vector<WearWeapon> weapons_;
  std::vector<WearGear> equipments_;
  std::vector<KnownSkill> known_skills_;
  std::vector<enums::StatusEffect> effects_;
  std::vector<StatusBonus> equipment_bonuses_;
  std::vector<TemporaryStatusBonus> temporary_bonuses_;
};

// What a snapshot keeps of a worn gear.
struct GearSummary {
  std::uint32_t item_id = 0;
  std::uint16_t defense = 0;
  std::uint16_t magic_defense = 0;
  std::uint8_t refine = 0;
  std::uint8_t level = 0;

  friend bool operator==(const GearSummary&, const GearSummary&) = default;
};

// What a snapshot keeps of the right-hand weapon.
struct WeaponSummary {
  std::uint32_t item_id = 0;
  std::uint8_t attack_range = 0;
  std::uint8_t level = 0;
  std::uint8_t refine = 0;

  friend bool operator==(const WeaponSummary&, const WeaponSummary&) = default;
};

class StatusSnapshot {
 public:
  // Copies the states and known skills and the base stats; the bonus stats
  // start at 0 and the bonus list empty. Each slot keeps the last gear in
  // wearing order that has its bit (unlike Status's readers, which give the
  // first); the weapon is the first with the right-hand bit.
  [[nodiscard]] static StatusSnapshot _from(const Status& status);

  std::int16_t base_str = 0;
  std::int16_t base_agi = 0;
  std::int16_t base_vit = 0;
  std::int16_t base_int = 0;
  std::int16_t base_dex = 0;
  std::int16_t base_luk = 0;
  std::int16_t bonus_str = 0;
  std::int16_t bonus_agi = 0;
  std::int16_t bonus_vit = 0;
  std::int16_t bonus_int = 0;
  std::int16_t bonus_dex = 0;
  std::int16_t bonus_luk = 0;

  std::optional<WeaponSummary> right_hand_weapon;
  std::optional<WearAmmo> ammunition;
  std::optional<GearSummary> head_top;
  std::optional<GearSummary> head_mid;
  std::optional<GearSummary> head_low;
  std::optional<GearSummary> armor;
  std::optional<GearSummary> shield;
  std::optional<GearSummary> shoes;
  std::optional<GearSummary> garment;
  std::optional<GearSummary> accessory_left;
  std::optional<GearSummary> accessory_right;

  // Base plus bonus, never below 0.
  [[nodiscard]] std::int16_t str() const { return stat(base_str, bonus_str); }
  [[nodiscard]] std::int16_t agi() const { return stat(base_agi, bonus_agi); }
  [[nodiscard]] std::int16_t vit() const { return stat(base_vit, bonus_vit); }
  [[nodiscard]] std::int16_t int_() const { return stat(base_int, bonus_int); }
  [[nodiscard]] std::int16_t dex() const { return stat(base_dex, bonus_dex); }
  [[nodiscard]] std::int16_t luk() const { return stat(base_luk, bonus_luk); }

  [[nodiscard]] const std::vector<KnownSkill>& known_skills() const { return known_skills_; }
  [[nodiscard]] const std::vector<enums::StatusEffect>& effects() const { return effects_; }
  [[nodiscard]] const std::vector<StatusBonus>& bonuses() const { return bonuses_; }
  void set_known_skills(std::vector<KnownSkill> skills) { known_skills_ = std::move(skills); }
  void set_effects(std::vector<enums::StatusEffect> effects) { effects_ = std::move(effects); }
  void set_bonuses(std::vector<StatusBonus> bonuses) { bonuses_ = std::move(bonuses); }

  // Pointers to the snapshot's own bonuses, in order.
  [[nodiscard]] std::vector<const StatusBonus*> bonuses_raw() const;

 private:
  [[nodiscard]] static std::int16_t stat(std::int16_t base, std::int16_t bonus);

  std::vector<KnownSkill> known_skills_;
  std::vector<enums::StatusEffect> effects_;
  std::vector<StatusBonus> bonuses_;
};

}  // namespace kelvanor::models
