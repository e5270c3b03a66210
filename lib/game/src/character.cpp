#include <kelvanor/game/character.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/models/enums/status.hpp>

#include <algorithm>
#include <span>

namespace kelvanor::game {
namespace {

constexpr std::uint64_t kUntimedDuration = 9999;
// The equipment slot of the left hand (location bit 0x20).
constexpr std::uint8_t kLeftHandSlot = 4;

// The combined look of two one-handed weapons, in either order.
std::uint8_t dual_weapon_type(std::uint8_t right, std::uint8_t left) {
  const auto low = std::min(right, left);
  const auto high = std::max(right, left);
  if (low == 1 && high == 1) return 26;
  if (low == 2 && high == 2) return 27;
  if (low == 6 && high == 6) return 28;
  if (low == 1 && high == 2) return 29;
  if (low == 1 && high == 6) return 30;
  if (low == 2 && high == 6) return 31;
  return right;
}

}  // namespace

void Character::clear() {
  inventory.clear();
  cart.items.clear();
  cart.weight = 0;
  cart.count = 0;
  cart.has_cart = false;
  session_values.clear();
  name.clear();
  active_statuses.clear();
  byte_list.clear();
  item_skills.clear();
  name_cache.clear();
  id_map.clear();
  inventory.weight = inventory.max_weight = inventory.zeny = 0;
  skill_points = status_points = hp = max_hp = job_level = 0;
  base_exp = job_exp = next_base_exp = next_job_exp = 0;
  combat_values = {};
  effect_state = 0;
  pushcart.reset();
  weapon_view = shield_view = 0;
  core_flag = 0;
  sp = max_sp = base_level = 0;
  stat_bonuses = {};
  stat_costs = {};
  base_stats = {};
}

void Character::init_from_info(const event::CharacterInfo& info) {
  name = info.name;
  hp = info.hp;
  max_hp = info.maxhp;
  sp = info.sp;
  max_sp = info.maxsp;
  base_level = info.level;
  job_level = info.joblevel;
  base_stats = {info.str, info.agi, info.vit, info.int_, info.dex, info.luk};
  effect_state = info.effectstate;
  inventory.zeny = info.money;
}

std::pair<bool, std::uint32_t> Character::apply_parameter_changed(std::uint16_t parameter,
                                                                  std::uint32_t value) {
  if (!models::enums::StatusTypes::try_from_value(parameter)) return {false, value};
  const auto low16 = static_cast<std::uint16_t>(value);
  switch (parameter) {
    case 0:
      return {true, value};
    case 1:
      base_exp = value;
      break;
    case 2:
      job_exp = value;
      break;
    case 5:
      hp = value;
      break;
    case 6:
      max_hp = value;
      break;
    case 7:
      sp = low16;
      break;
    case 8:
      max_sp = low16;
      break;
    case 9:
      status_points = value;
      break;
    case 11:
      base_level = low16;
      break;
    case 12:
      skill_points = value;
      break;
    case 20:
      inventory.zeny = value;
      break;
    case 22:
      next_base_exp = value;
      break;
    case 23:
      next_job_exp = value;
      break;
    case 24:
      inventory.weight = value;
      break;
    case 25:
      inventory.max_weight = value;
      break;
    case 55:
      job_level = value;
      break;
    default:
      if (parameter >= 13 && parameter <= 18) {
        base_stats[parameter - 13] = static_cast<std::uint8_t>(value);
      } else if (parameter >= 32 && parameter <= 37) {
        stat_costs[parameter - 32] = low16;
      } else if (parameter >= 41 && parameter <= 53) {
        combat_values[parameter - 41] = value;
      }
      break;
  }
  return {false, value};
}

void Character::apply_status_changed(std::uint32_t parameter, std::int32_t base,
                                     std::int32_t bonus) {
  if (parameter < 13 || parameter > 18) return;
  base_stats[parameter - 13] = static_cast<std::uint8_t>(base);
  stat_bonuses[parameter - 13] = static_cast<std::uint16_t>(bonus);
}

void Character::apply_status(std::uint16_t status_id, std::uint32_t value, std::uint64_t start_ms,
                             std::uint64_t duration_ms, bool icon_ready) {
  const bool timed = duration_ms != 0 && duration_ms != kUntimedDuration;
  const ActiveStatus status{timed,     timed ? start_ms + duration_ms : duration_ms,
                            start_ms,  value,
                            status_id, static_cast<std::uint8_t>(icon_ready ? 1 : 0)};
  const auto held = std::find_if(
      active_statuses.begin(), active_statuses.end(),
      [status_id](const ActiveStatus& active) { return active.status_id == status_id; });
  if (held == active_statuses.end()) {
    active_statuses.push_back(status);
  } else {
    *held = status;
  }
}

void Character::clear_status(std::uint16_t status_id) {
  std::erase_if(active_statuses,
                [status_id](const ActiveStatus& active) { return active.status_id == status_id; });
}

bool Character::has_status(std::uint16_t status_id) const {
  return std::any_of(
      active_statuses.begin(), active_statuses.end(),
      [status_id](const ActiveStatus& active) { return active.status_id == status_id; });
}

void Character::prune_expired(std::uint64_t now_ms) {
  std::erase_if(active_statuses, [now_ms](const ActiveStatus& active) {
    return active.timed && active.end <= now_ms;
  });
}

void Character::commit_trade_add() {
  const auto offer = trade.pending_offer;
  trade.pending_offer = {};
  if (!offer.active) return;
  if (offer.index == 0) {
    const auto amount = static_cast<std::uint64_t>(std::max(offer.amount, 0));
    trade.my_zeny += amount;
    inventory.zeny =
        static_cast<std::uint32_t>(inventory.zeny > amount ? inventory.zeny - amount : 0);
    return;
  }
  const auto* held = inventory.items.find(offer.index);
  if (held == nullptr) return;
  Item offered = *held;
  offered.amount = static_cast<std::int16_t>(offer.amount);
  trade.add_my_item(std::move(offered));
  inventory.subtract_item_count(offer.index, static_cast<std::int16_t>(offer.amount));
}

std::pair<std::uint8_t, std::uint16_t> Character::resolve_hand_look() const {
  const auto right = sprite_path::weapon_view_id_to_type(weapon_view);
  // Found among the items listed as wearing the place, not by a walk of
  // the whole inventory at each look change.
  const Item* left_hand = inventory.equipped_in_slot(kLeftHandSlot);
  if (left_hand == nullptr || left_hand->item_type != models::enums::ItemType::Weapon) {
    return {right, shield_view};
  }
  const auto left = sprite_path::weapon_view_id_to_type(shield_view);
  if (right == sprite_path::kNoWeapon) return {left, 0};
  if (left == sprite_path::kNoWeapon) return {right, 0};
  return {dual_weapon_type(right, left), 0};
}

std::vector<std::uint32_t> Character::pending_producer_names(std::uint64_t now_ms) {
  std::vector<std::uint32_t> ids;
  const auto walk = [&](const auto& items) {
    for (const auto& item : items) {
      if (item.is_named_item() && name_cache.should_request(item.producer_id(), now_ms)) {
        ids.push_back(item.producer_id());
      }
    }
  };
  // The three lists ask for something new only once one of them changed, a
  // name they may need left the cache, or a request they made could be made
  // again: a frame between costs nothing, however many items they hold.
  const ProducerWalkRead read{inventory.items.version(), cart.items.version(),
                              storage.items.version(), name_cache.departures()};
  const auto due = name_cache.next_due_ms();
  if (read != last_producer_walk || (due && now_ms >= *due)) {
    name_cache.begin_walk();
    walk(inventory.items);
    walk(cart.items);
    walk(storage.items);
    last_producer_walk = read;
  }
  // The trade's few items (ten a side) are asked about every frame, as part
  // of the last walk.
  walk(trade.my_items);
  walk(trade.partner_items);
  return ids;
}

namespace character {

std::string_view job_class_name(std::uint16_t job) {
  const auto name = models::enums::JobName::try_from_value(job);
  return name ? name->as_str() : std::string_view("Adventurer");
}

}  // namespace character

namespace job_class {

std::string job_class_name(std::uint16_t job) {
  const auto name = models::enums::JobName::try_from_value(job);
  return name ? std::string(name->as_str()) : std::string("Unknown");
}

}  // namespace job_class
}  // namespace kelvanor::game
