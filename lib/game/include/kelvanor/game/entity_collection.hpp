// The units of the current map under their server ids, which of them is the
// local player, and the aliases from account ids to unit ids (some messages
// name a player by account id). The event handling changes units through
// the operations below as server messages arrive.
//
// The units are held in one array in the order they came, a unit that
// leaves giving its place in it to the last one; a seeded table holds only
// each id's place. So a lookup reads a small table, and neither an insert
// nor a removal costs more than a constant, whatever ids a server picks.
// Each unit is allocated once, when it comes, and stays where it is until
// it leaves: a reference to a unit holds across every insert and every
// removal of another unit.
//
// Owns: `EntityCollection`. Threads: main thread only.
// Failure: none. An operation on an id the collection does not hold changes
// nothing and reports nothing (none or false); texts handed to it are
// dropped.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/common/server_keyed_flat_map.hpp>
#include <kelvanor/game/entity.hpp>

#include <boost/iterator/indirect_iterator.hpp>
#include <boost/range/iterator_range.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::game::data_table {
struct SkillNameTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game {

class EntityCollection {
 public:
  // Each unit id's place among the units.
  using Slots = common::ServerKeyedFlatMap<std::uint32_t, std::uint32_t>;
  using Storage = std::vector<std::unique_ptr<Entity>>;
  // The units as references, in the array's order.
  using Units = boost::iterator_range<boost::indirect_iterator<Storage::iterator>>;
  using ConstUnits =
      boost::iterator_range<boost::indirect_iterator<Storage::const_iterator, const Entity>>;

  // Stores the unit under its id, replacing a unit with the same id. The
  // unit is copied or moved once, straight into its place.
  void insert(const Entity& unit) { store(unit); }
  void insert(Entity&& unit) { store(std::move(unit)); }
  [[nodiscard]] const Entity* get(std::uint32_t id) const;
  [[nodiscard]] Entity* get_mut(std::uint32_t id);
  // Removes and returns the unit, with every alias that points to it.
  std::optional<Entity> remove(std::uint32_t id);

  [[nodiscard]] std::optional<std::uint32_t> player_id() const { return player_; }
  void set_player_id(std::optional<std::uint32_t> id) { player_ = id; }
  // The local player's unit; none without a player id or its unit.
  [[nodiscard]] const Entity* player() const;
  [[nodiscard]] Entity* player_mut();
  // The local player's class, 0 without a player unit.
  [[nodiscard]] std::uint16_t player_job() const;

  // Every unit: in the order they came, save that a removal moves the last
  // unit into the place it frees (the same messages give the same order).
  // A unit's `id` is its key: change it only through `insert`.
  [[nodiscard]] ConstUnits iter() const {
    return {boost::make_indirect_iterator(units_.cbegin()),
            boost::make_indirect_iterator(units_.cend())};
  }
  [[nodiscard]] Units iter() {
    return {boost::make_indirect_iterator(units_.begin()),
            boost::make_indirect_iterator(units_.end())};
  }
  // The unit's place in `iter()`; none when absent. A place holds until the
  // next removal.
  [[nodiscard]] std::optional<std::uint32_t> place_of(std::uint32_t id) const;
  // The unit `id`, read at `place` when it stands there (a place taken in
  // this frame, since which no unit left), else found by its id.
  [[nodiscard]] const Entity* at(std::uint32_t place, std::uint32_t id) const {
    if (place < units_.size() && units_[place]->id == id) return units_[place].get();
    return get(id);
  }
  // The id table, for the checks that what a server picks spreads over it.
  [[nodiscard]] const Slots& slots() const { return slots_; }

  // Forgets every unit, alias and the player id.
  void clear();
  // On a map change: keeps only the local player's unit and its aliases;
  // without a player id everything goes.
  void clear_non_player();

  // Records that `account_id` names `unit_id`; equal ids record nothing.
  void register_account_id(std::uint32_t account_id, std::uint32_t unit_id);
  // The unit id of a registered account id, else the id itself.
  [[nodiscard]] std::uint32_t resolve_key(std::uint32_t id) const;
  // The account id aliased to a unit, else the unit id itself.
  [[nodiscard]] std::uint32_t account_id_of(std::uint32_t unit_id) const;
  // Ends the first frame of every new unit.
  void clear_just_spawned_flags();

  // --- changes from server events ---

  // Shows a chat bubble; dropped for another unit whose effect state hides
  // overhead texts.
  void set_chat_bubble(std::uint32_t id, std::string text);
  void clear_hidden_chat_bubble(std::uint32_t id);
  // Whether the unit's overhead texts are hidden (never the local player's).
  [[nodiscard]] bool hides_overhead_ui(std::uint32_t id) const;
  // The skill's name with " !!" over the caster (not for monsters or a few
  // quiet skills).
  void show_skill_chat_bubble(std::uint32_t caster, SkillEnum skill,
                              const data_table::SkillNameTable* skill_names);
  void apply_skill_casting(std::uint32_t caster, std::uint32_t target, SkillEnum skill,
                           std::uint32_t cast_ms, std::uint16_t x, std::uint16_t y,
                           const data_table::SkillNameTable* skill_names);
  void apply_ground_skill(SkillEnum skill, std::uint32_t caster, std::uint16_t x, std::uint16_t y);
  void apply_skill_no_damage(SkillEnum skill, std::uint32_t caster, std::uint32_t target);
  void apply_autocounter_channel(std::uint32_t unit, bool face, std::uint32_t target,
                                 SkillEnum skill, float seconds);
  // Id 0 stands for the local player.
  void apply_skill_cast_cancel(std::uint32_t id);
  void apply_action_failure();
  // The server stops a walk: the unit stands on the cell at once.
  void apply_entity_stop_move(std::uint32_t id, std::uint16_t x, std::uint16_t y);
  void apply_entity_direction_changed(std::uint32_t id, std::uint8_t head_direction,
                                      std::uint8_t body_direction);
  void apply_entity_emotion(std::uint32_t id, std::uint8_t emotion_id, float seconds);
  void apply_entity_guild_changed(std::uint32_t id, std::uint32_t guild_id,
                                  std::uint32_t emblem_id);
  void apply_entity_name_received(std::uint32_t id, std::string_view name);
  void apply_entity_names_received(std::uint32_t id, std::string_view name,
                                   std::string_view party_name, std::string_view guild_name,
                                   std::string_view position_name);

 private:
  template <class U>
  void store(U&& unit);
  [[nodiscard]] bool hides_texts(const Entity& unit) const;
  // The unit's cell, rounded, for facing toward it.
  [[nodiscard]] std::optional<movement::CellPoint> cell_of(std::uint32_t id) const;

  std::optional<std::uint32_t> player_;
  Storage units_;
  Slots slots_;
  common::ServerKeyedMap<std::uint32_t, std::uint32_t> aliases_;
  // The same aliases by unit, so that a unit leaving finds its own without
  // a pass over every alias.
  common::ServerKeyedMap<std::uint32_t, std::vector<std::uint32_t>> accounts_of_;
  // The units inserted since the flags were last cleared: a frame's end
  // visits these, not every unit.
  std::vector<std::uint32_t> spawned_;
};

}  // namespace kelvanor::game
