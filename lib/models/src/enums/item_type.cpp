// The lenient item-type lookup, beside the generated refusing one.
#include <kelvanor/models/enums/item.hpp>

#include <array>

namespace kelvanor::models::enums {

namespace {

// Item-type spellings of the game's own tables, by member position: they run
// "Delayconsume" and "Shadowgear" together in lower case.
constexpr std::array<std::string_view, 15> kLenientNames = {
    "Healing",  "Unknown",  "Usable", "Etc",          "Armor",      "Weapon", "Card", "PetEgg",
    "PetArmor", "Unknown2", "Ammo",   "Delayconsume", "Shadowgear", "Cash",   "Max",
};
static_assert(kLenientNames.size() == ItemType::kCount);

}  // namespace

ItemType ItemType::from_string_lenient(std::string_view text) noexcept {
  for (std::size_t i = 0; i < kLenientNames.size(); ++i) {
    if (kLenientNames[i] == text) return ItemType(static_cast<Member>(i));
  }
  return ItemType::Unknown;
}

}  // namespace kelvanor::models::enums
