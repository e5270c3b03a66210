// What a server adds without being asked, each kept within a stated bound
// and found through an index, so that a message costs the same however much
// has been added before and memory stops at the bound. A new entry past the
// bound is refused, and `Traits::warn_full` is called for the first refused
// entry of the holder's lifetime only (one warning, never one per message).
//
// `KeyedList`: rows in the order they came (friends, members, quests,
// positions), with an index from each key to its first row. Its `Traits`
// name the row type (`Row`), its key (`Key`, hashable and comparable), the
// key of a row (`static Key key_of(const Row&)`), the bound (`static
// constexpr std::size_t kBound`) and the warning (`static void
// warn_full(const Row& refused)`). Rows are read in place; they change only
// through `update` and `update_all`, which keep the index in step with their
// keys.
//
// `KeyedMap`: values by key (the floor items, ground units and marks of a
// map), in a hash map unless `MapType` names another map. Its `Traits` name
// `Key`, `Value`, `kBound` and `static void warn_full(const Key& refused)`.
// It reads and changes held values as the map does; only its inserts
// differ, each within the bound.
//
// Owns: `KeyedList`, `KeyedMap`. Threads: not synchronised; their owner's
// thread. Failure: none; a key not held finds nothing and changes nothing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvanor::game {

// The most of one kind that a map shows at once (units, floor items, ground
// units, chat rooms, marks): far above what a crowded town shows, so that
// only a server sending ever new ids reaches it.
inline constexpr std::size_t kMaxInView = 10'000;

template <class Traits>
class KeyedList {
 public:
  using Row = typename Traits::Row;
  using Key = typename Traits::Key;
  using const_iterator = typename std::vector<Row>::const_iterator;
  static constexpr std::size_t kBound = Traits::kBound;

  KeyedList() = default;
  // The rows in order, up to the bound.
  KeyedList(std::initializer_list<Row> rows) { assign(std::vector<Row>(rows)); }

  [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
  [[nodiscard]] const_iterator begin() const { return rows_.begin(); }
  [[nodiscard]] const_iterator end() const { return rows_.end(); }
  [[nodiscard]] const Row* data() const { return rows_.data(); }
  [[nodiscard]] std::size_t size() const { return rows_.size(); }
  [[nodiscard]] bool empty() const { return rows_.empty(); }
  [[nodiscard]] const Row& operator[](std::size_t i) const { return rows_[i]; }
  [[nodiscard]] const Row& front() const { return rows_.front(); }
  [[nodiscard]] const Row& back() const { return rows_.back(); }
  [[nodiscard]] bool full() const { return rows_.size() >= kBound; }

  // The place of the first row with `key`.
  [[nodiscard]] std::optional<std::size_t> index_of(const Key& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }
  [[nodiscard]] const Row* find(const Key& key) const {
    const auto place = index_of(key);
    return place ? &rows_[*place] : nullptr;
  }

  // Replaces every row: the list's rows in order, up to the bound (the
  // rest are refused).
  void assign(std::vector<Row> rows) {
    if (rows.size() > kBound) {
      refused(rows[kBound]);
      rows.resize(kBound);
    }
    rows_ = std::move(rows);
    reindex();
  }
  // Adds `row` at the end, unless the list holds `kBound` rows; whether it
  // was added. A row whose key is held already is added too (its key still
  // finds the first).
  bool append(Row row) {
    if (full()) {
      refused(row);
      return false;
    }
    index_.try_emplace(Traits::key_of(row), rows_.size());
    rows_.push_back(std::move(row));
    return true;
  }
  // Replaces the first row with the key of `row` whole, else appends it
  // (within the bound); whether the row is held.
  bool upsert(Row row) {
    if (const auto place = index_of(Traits::key_of(row))) {
      rows_[*place] = std::move(row);
      return true;
    }
    return append(std::move(row));
  }
  // Calls `change` on the first row with `key`; whether there was one.
  template <class F>
  bool update(const Key& key, F&& change) {
    const auto place = index_of(key);
    if (!place) return false;
    std::forward<F>(change)(rows_[*place]);
    if (!(Traits::key_of(rows_[*place]) == key)) reindex();
    return true;
  }
  // Calls `change` on every row in order.
  template <class F>
  void update_all(F&& change) {
    bool rekeyed = false;
    for (auto& row : rows_) {
      const Key before = Traits::key_of(row);
      change(row);
      rekeyed = rekeyed || !(Traits::key_of(row) == before);
    }
    if (rekeyed) reindex();
  }
  // Removes every row with `key`, the others keeping their order; how many
  // went. The rows after the first removed move up, and their places in
  // the index with them.
  std::size_t remove(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return 0;
    const std::size_t first = found->second;
    index_.erase(found);
    moved_to_.assign(rows_.size() - first, 0);
    std::size_t kept = first;
    for (std::size_t i = first; i < rows_.size(); ++i) {
      moved_to_[i - first] = kept;
      if (Traits::key_of(rows_[i]) == key) continue;
      if (kept != i) rows_[kept] = std::move(rows_[i]);
      ++kept;
    }
    const std::size_t removed = rows_.size() - kept;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
    for (auto& entry : index_) {
      if (entry.second > first) entry.second = moved_to_[entry.second - first];
    }
    return removed;
  }
  // Removes every row `pred` holds for, the others keeping their order;
  // how many went.
  template <class Pred>
  std::size_t remove_if(Pred pred) {
    const std::size_t removed = std::erase_if(rows_, std::move(pred));
    if (removed != 0) reindex();
    return removed;
  }
  void clear() {
    rows_.clear();
    index_.clear();
  }
  // The rows in order, moved out: the list is left empty.
  [[nodiscard]] std::vector<Row> take_rows() {
    index_.clear();
    return std::exchange(rows_, {});
  }

 private:
  void refused(const Row& row) {
    if (!std::exchange(reported_, true)) Traits::warn_full(row);
  }
  void reindex() {
    index_.clear();
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.try_emplace(Traits::key_of(rows_[i]), i);
  }

  std::vector<Row> rows_;
  // The key of each row to the place of its first row.
  std::unordered_map<Key, std::size_t> index_;
  // During a removal: where each row from the first removed on goes (kept
  // between removals).
  std::vector<std::size_t> moved_to_;
  // The bound's warning was given (for the list's lifetime).
  bool reported_ = false;
};

template <class Traits,
          class MapType = std::unordered_map<typename Traits::Key, typename Traits::Value>>
class KeyedMap {
 public:
  using Key = typename Traits::Key;
  using Value = typename Traits::Value;
  using Map = MapType;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;
  static constexpr std::size_t kBound = Traits::kBound;

  // Read as the map it is, where a function takes one.
  operator const Map&() const { return map_; }  // NOLINT(google-explicit-constructor)
  [[nodiscard]] const Map& items() const { return map_; }

  [[nodiscard]] iterator begin() { return map_.begin(); }
  [[nodiscard]] iterator end() { return map_.end(); }
  [[nodiscard]] const_iterator begin() const { return map_.begin(); }
  [[nodiscard]] const_iterator end() const { return map_.end(); }
  [[nodiscard]] std::size_t size() const { return map_.size(); }
  [[nodiscard]] bool empty() const { return map_.empty(); }
  [[nodiscard]] bool contains(const Key& key) const { return map_.contains(key); }
  [[nodiscard]] std::size_t count(const Key& key) const { return map_.count(key); }
  [[nodiscard]] iterator find(const Key& key) { return map_.find(key); }
  [[nodiscard]] const_iterator find(const Key& key) const { return map_.find(key); }
  [[nodiscard]] Value& at(const Key& key) { return map_.at(key); }
  [[nodiscard]] const Value& at(const Key& key) const { return map_.at(key); }

  // Inserts or replaces the value of `key`, unless the key is new and the
  // map holds `kBound` keys; whether the key is held.
  bool insert_or_assign(const Key& key, Value value) {
    if (const auto held = map_.find(key); held != map_.end()) {
      held->second = std::move(value);
      return true;
    }
    if (refuses(key)) return false;
    map_.emplace(key, std::move(value));
    return true;
  }
  // The value of `key`, made from `args` when the key is new; none when the
  // key is new and the map holds `kBound` keys.
  template <class... A>
  Value* try_emplace(const Key& key, A&&... args) {
    if (const auto held = map_.find(key); held != map_.end()) return &held->second;
    if (refuses(key)) return nullptr;
    return &map_.try_emplace(key, std::forward<A>(args)...).first->second;
  }
  std::size_t erase(const Key& key) { return map_.erase(key); }
  iterator erase(const_iterator it) { return map_.erase(it); }
  // Removes every (key, value) entry `pred` holds for; how many went.
  template <class Pred>
  std::size_t erase_if(Pred pred) {
    return std::erase_if(map_, std::move(pred));
  }
  void clear() { map_.clear(); }

 private:
  bool refuses(const Key& key) {
    if (map_.size() < kBound) return false;
    if (!std::exchange(reported_, true)) Traits::warn_full(key);
    return true;
  }

  Map map_;
  // The bound's warning was given (for the map's lifetime).
  bool reported_ = false;
};

}  // namespace kelvanor::game
