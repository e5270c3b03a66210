// The logged-in character: its name and parameters, its active status
// effects, and as members its item containers, trade and mail state, item
// skills and character-name cache.
//
// Owns: `Character`, `ActiveStatus`, `character::job_class_name`.
// Threads: main thread.
// Failure: none; an unknown parameter id is ignored, an index the
// inventory does not hold changes nothing.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/game/trade.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::game::event {
struct CharacterInfo;
}  // namespace kelvanor::game::event

namespace kelvanor::game {

struct ActiveStatus {
  bool timed = false;
  std::uint64_t end = 0;    // start + duration when timed, else the duration (0 or 9999)
  std::uint64_t start = 0;  // client ms
  std::uint32_t value = 0;
  std::uint16_t status_id = 0;
  std::uint8_t icon_ready = 0;

  friend bool operator==(const ActiveStatus&, const ActiveStatus&) = default;
};

struct Character {
  InventoryData inventory;
  CartData cart;
  StorageData storage;
  TradeData trade;
  MailState mail;
  std::vector<std::uint32_t> session_values;  // held for the client core
  std::string name;
  std::vector<ActiveStatus> active_statuses;
  std::vector<std::uint8_t> byte_list;  // held for the client core
  skill::ItemSkills item_skills;
  CharNameCache name_cache;
  common::ServerKeyedMap<std::uint32_t, std::uint32_t> id_map;  // held for the client core
  std::uint32_t skill_points = 0;
  std::uint32_t status_points = 0;
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::uint32_t job_level = 0;
  std::uint32_t base_exp = 0;
  std::uint32_t job_exp = 0;
  std::uint32_t next_base_exp = 0;
  std::uint32_t next_job_exp = 0;
  // Attack, attack bonus, magic attack, its bonus, defence, its bonus, magic
  // defence, its bonus, hit, flee, perfect dodge, critical, attack speed.
  std::array<std::uint32_t, 13> combat_values{};
  std::uint32_t effect_state = 0;
  // The pushcart that follows the character, by type (1 to 5); none
  // without one.
  std::optional<std::uint8_t> pushcart;
  std::uint16_t weapon_view = 0;
  std::uint16_t shield_view = 0;
  std::uint8_t core_flag = 0;  // held for the client core
  std::uint16_t sp = 0;
  std::uint16_t max_sp = 0;
  std::uint16_t base_level = 0;
  // STR, AGI, VIT, INT, DEX, LUK.
  std::array<std::uint16_t, 6> stat_bonuses{};
  std::array<std::uint16_t, 6> stat_costs{};
  std::array<std::uint8_t, 6> base_stats{};
  // What the last walk of the inventory, cart and storage for producer
  // names read: the three lists' versions and the name cache's departures
  // (none before the first walk).
  using ProducerWalkRead = std::array<std::uint64_t, 4>;
  std::optional<ProducerWalkRead> last_producer_walk;

  // Empties the character for a new session; storage, trade and mail keep
  // their state (they have their own resets).
  void clear();
  void init_from_info(const event::CharacterInfo& info);
  // Stores a parameter; (true, value) only for parameter 0, the walking
  // speed, which the caller applies and nothing stores.
  std::pair<bool, std::uint32_t> apply_parameter_changed(std::uint16_t parameter,
                                                         std::uint32_t value);
  void apply_status_changed(std::uint32_t parameter, std::int32_t base, std::int32_t bonus);
  // Durations 0 and 9999 never end; an id already active is updated in place.
  void apply_status(std::uint16_t status_id, std::uint32_t value, std::uint64_t start_ms,
                    std::uint64_t duration_ms, bool icon_ready);
  void clear_status(std::uint16_t status_id);
  [[nodiscard]] bool has_status(std::uint16_t status_id) const;
  void prune_expired(std::uint64_t now_ms);
  // Moves the pending own trade offer (zeny for index 0) into the trade.
  void commit_trade_add();
  // The weapon type and shield view to draw, combining two weapons held in
  // both hands.
  [[nodiscard]] std::pair<std::uint8_t, std::uint16_t> resolve_hand_look() const;
  // Producers of named items whose names to ask the server for now.
  std::vector<std::uint32_t> pending_producer_names(std::uint64_t now_ms);
};

namespace character {
// The job's name, or "Adventurer" for a number that is no job.
[[nodiscard]] std::string_view job_class_name(std::uint16_t job);
}  // namespace character

}  // namespace kelvanor::game
