// Equipped things: the `Wearable` interface with its three records, weapon,
// gear and ammunition, as the character's status keeps them.
//
// Plain values: any thread, no locking. Nothing here fails.
#pragma once

#include <cstdint>

namespace kelvanor::models {

// The equipment location of every piece of ammunition.
inline constexpr std::uint64_t kAmmoLocation = 0x8000;

class Wearable {
 public:
  virtual ~Wearable() = default;
  // The equipment-location mask; it may hold several slot bits.
  [[nodiscard]] virtual std::uint64_t location() const = 0;
  [[nodiscard]] virtual std::uint32_t item_id() const = 0;

 protected:
  Wearable() = default;
  Wearable(const Wearable&) = default;
  Wearable& operator=(const Wearable&) = default;
};

class WearWeapon final : public Wearable {
 public:
  WearWeapon(std::uint16_t index, std::uint32_t item_id, std::uint64_t location,
             std::uint8_t attack_range, std::uint8_t level = 0, std::uint8_t refine = 0)
      : index_(index),
        item_id_(item_id),
        location_(location),
        attack_range_(attack_range),
        level_(level),
        refine_(refine) {}

  [[nodiscard]] std::uint64_t location() const override { return location_; }
  [[nodiscard]] std::uint32_t item_id() const override { return item_id_; }
  // The inventory index the item is worn from.
  [[nodiscard]] std::uint16_t index() const { return index_; }
  [[nodiscard]] std::uint8_t attack_range() const { return attack_range_; }
  [[nodiscard]] std::uint8_t level() const { return level_; }
  [[nodiscard]] std::uint8_t refine() const { return refine_; }

 private:
  std::uint16_t index_;
  std::uint32_t item_id_;
  std::uint64_t location_;
  std::uint8_t attack_range_;
  std::uint8_t level_;
  std::uint8_t refine_;
};

class WearGear final : public Wearable {
 public:
  WearGear(std::uint16_t index, std::uint32_t item_id, std::uint64_t location,
           std::uint16_t defense = 0, std::uint16_t magic_defense = 0, std::uint8_t refine = 0,
           std::uint8_t level = 0)
      : index_(index),
        item_id_(item_id),
        location_(location),
        defense_(defense),
        magic_defense_(magic_defense),
        refine_(refine),
        level_(level) {}

  [[nodiscard]] std::uint64_t location() const override { return location_; }
  [[nodiscard]] std::uint32_t item_id() const override { return item_id_; }
  // The inventory index the item is worn from.
  [[nodiscard]] std::uint16_t index() const { return index_; }
  [[nodiscard]] std::uint16_t defense() const { return defense_; }
  [[nodiscard]] std::uint16_t magic_defense() const { return magic_defense_; }
  [[nodiscard]] std::uint8_t refine() const { return refine_; }
  [[nodiscard]] std::uint8_t level() const { return level_; }

 private:
  std::uint16_t index_;
  std::uint32_t item_id_;
  std::uint64_t location_;
  std::uint16_t defense_;
  std::uint16_t magic_defense_;
  std::uint8_t refine_;
  std::uint8_t level_;
};

class WearAmmo final : public Wearable {
 public:
  explicit WearAmmo(std::uint32_t item_id, std::uint8_t element = 0, std::uint8_t attack = 0,
                    std::uint8_t level = 0)
      : item_id_(item_id), element_(element), attack_(attack), level_(level) {}

  // Ammunition always sits at the ammunition location, whatever it came with.
  [[nodiscard]] std::uint64_t location() const override { return kAmmoLocation; }
  [[nodiscard]] std::uint32_t item_id() const override { return item_id_; }
  [[nodiscard]] std::uint8_t element() const { return element_; }
  [[nodiscard]] std::uint8_t attack() const { return attack_; }
  [[nodiscard]] std::uint8_t level() const { return level_; }

 private:
  std::uint32_t item_id_;
  std::uint8_t element_;
  std::uint8_t attack_;
  std::uint8_t level_;
};

}  // namespace kelvanor::models
