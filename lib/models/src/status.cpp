#include <kelvanor/models/status.hpp>

#include <algorithm>
#include <limits>

namespace kelvanor::models {

namespace {

template <class Piece>
const Piece* first_with(const std::vector<Piece>& pieces, std::uint64_t bit) {
  for (const Piece& piece : pieces) {
    if ((piece.location() & bit) != 0) return &piece;
  }
  return nullptr;
}

GearSummary summary_of(const WearGear& gear) {
  return {gear.item_id(), gear.defense(), gear.magic_defense(), gear.refine(), gear.level()};
}

}  // namespace

std::vector<StatusBonus> status_bonuses(std::span<const TemporaryStatusBonus> temporary) {
  std::vector<StatusBonus> bonuses;
  bonuses.reserve(temporary.size());
  for (const auto& t : temporary) bonuses.push_back(t.bonus);
  return bonuses;
}

void Status::takeoff_weapon(std::uint16_t index) {
  std::erase_if(weapons_, [index](const WearWeapon& w) { return w.index() == index; });
}

void Status::takeoff_equipment(std::uint16_t index) {
  std::erase_if(equipments_, [index](const WearGear& g) { return g.index() == index; });
}

void Status::takeoff_all_equipment() {
  weapons_.clear();
  equipments_.clear();
  ammunition.reset();
}

const WearGear* Status::head_top() const { return first_with(equipments_, equip_bit::kHeadTop); }
const WearGear* Status::head_mid() const { return first_with(equipments_, equip_bit::kHeadMid); }
const WearGear* Status::head_low() const { return first_with(equipments_, equip_bit::kHeadLow); }
const WearGear* Status::armor() const { return first_with(equipments_, equip_bit::kArmor); }
const WearGear* Status::shield() const { return first_with(equipments_, equip_bit::kShield); }
const WearGear* Status::shoes() const { return first_with(equipments_, equip_bit::kShoes); }
const WearGear* Status::garment() const { return first_with(equipments_, equip_bit::kGarment); }
const WearGear* Status::accessory_left() const {
  return first_with(equipments_, equip_bit::kAccessoryLeft);
}
const WearGear* Status::accessory_right() const {
  return first_with(equipments_, equip_bit::kAccessoryRight);
}
const WearWeapon* Status::right_hand_weapon() const {
  return first_with(weapons_, equip_bit::kRightHand);
}

std::uint8_t Status::attack_range() const {
  const WearWeapon* weapon = right_hand_weapon();
  return weapon != nullptr ? weapon->attack_range() : 1;
}

std::vector<const Wearable*> Status::all_equipped_items() const {
  std::vector<const Wearable*> items;
  items.reserve(equipments_.size() + weapons_.size() + 1);
  for (const auto& gear : equipments_) items.push_back(&gear);
  for (const auto& weapon : weapons_) items.push_back(&weapon);
  if (ammunition) items.push_back(&*ammunition);
  return items;
}

StatusSnapshot StatusSnapshot::_from(const Status& status) {
  StatusSnapshot snapshot;
  snapshot.effects_ = status.effects();
  snapshot.known_skills_ = status.known_skills();
  snapshot.base_str = status.str;
  snapshot.base_agi = status.agi;
  snapshot.base_vit = status.vit;
  snapshot.base_int = status.int_;
  snapshot.base_dex = status.dex;
  snapshot.base_luk = status.luk;

  struct Slot {
    std::uint64_t bit;
    std::optional<GearSummary> StatusSnapshot::*field;
  };
  static constexpr Slot kSlots[] = {
      {equip_bit::kHeadTop, &StatusSnapshot::head_top},
      {equip_bit::kHeadMid, &StatusSnapshot::head_mid},
      {equip_bit::kHeadLow, &StatusSnapshot::head_low},
      {equip_bit::kArmor, &StatusSnapshot::armor},
      {equip_bit::kShield, &StatusSnapshot::shield},
      {equip_bit::kShoes, &StatusSnapshot::shoes},
      {equip_bit::kGarment, &StatusSnapshot::garment},
      {equip_bit::kAccessoryLeft, &StatusSnapshot::accessory_left},
      {equip_bit::kAccessoryRight, &StatusSnapshot::accessory_right},
  };
  // A later gear replaces an earlier one in every slot it covers.
  for (const auto& gear : status.equipments()) {
    for (const auto& slot : kSlots) {
      if ((gear.location() & slot.bit) != 0) snapshot.*slot.field = summary_of(gear);
    }
  }
  if (const WearWeapon* weapon = status.right_hand_weapon()) {
    snapshot.right_hand_weapon =
        WeaponSummary{weapon->item_id(), weapon->attack_range(), weapon->level(), weapon->refine()};
  }
  snapshot.ammunition = status.ammunition;
  return snapshot;
}

std::vector<const StatusBonus*> StatusSnapshot::bonuses_raw() const {
  std::vector<const StatusBonus*> raw;
  raw.reserve(bonuses_.size());
  for (const auto& bonus : bonuses_) raw.push_back(&bonus);
  return raw;
}

std::int16_t StatusSnapshot::stat(std::int16_t base, std::int16_t bonus) {
  // Summed wide and capped, so a large bonus cannot wrap round to a negative
  // stat (and so to 0).
  const int sum = int{base} + int{bonus};
  return static_cast<std::int16_t>(
      std::clamp(sum, 0, int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace kelvanor::models
