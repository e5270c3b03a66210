// What a server adds without being asked, each kept within a stated bound
// and found through an index, so that a message costs the same however much
// has been added before, and whatever keys the server picked (both hash with
// the seeded `common::SeededHash`), and memory stops at the bound. A new
// entry past the bound is refused, and `Traits::warn_full` is called for the
// first refused entry of the holder's lifetime only (one warning, never one
// per message).
//
// `KeyedList`: rows in the order they came (friends, members, quests,
// positions), with an index from each key to its first row. Its `Traits`
// name the row type (`Row`), its key (`Key`: an integer, an enumeration or
// a text), the key of a row (`static Key key_of(const Row&)`), the bound
// (`static constexpr std::size_t kBound`) and the warning (`static void
// warn_full(const Row& refused)`). Rows are read in place; they change only
// through `update` and `update_all`, which keep the index in step with their
// keys. Removing the first or the last row costs a constant, any other no
// more than the rows after it.
//
// `KeyedMap`: values by key (the floor items, ground units and marks of a
// map), in a seeded hash map unless `MapType` names another map. Its
// `Traits` name `Key`, `Value`, `kBound` and `static void warn_full(const
// Key& refused)`. It reads and changes held values as the map does; only
// its inserts differ, each within the bound.
//
// Owns: `KeyedList`, `KeyedMap`. Threads: not synchronised; their owner's
// thread. Failure: none; a key not held finds nothing and changes nothing.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>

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

  [[nodiscard]] const_iterator begin() const { return rows_.begin() + offset(head_); }
  [[nodiscard]] const_iterator end() const { return rows_.end(); }
  [[nodiscard]] const Row* data() const { return rows_.data() + head_; }
  [[nodiscard]] std::size_t size() const { return rows_.size() - head_; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] const Row& operator[](std::size_t i) const { return rows_[head_ + i]; }
  [[nodiscard]] const Row& front() const { return rows_[head_]; }
  [[nodiscard]] const Row& back() const { return rows_.back(); }
  [[nodiscard]] bool full() const { return size() >= kBound; }

  // The place of the first row with `key`.
  [[nodiscard]] std::optional<std::size_t> index_of(const Key& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return found->second.stamp - base_;
  }
  [[nodiscard]] const Row* find(const Key& key) const {
    const auto place = index_of(key);
    return place ? &(*this)[*place] : nullptr;
  }

  // Replaces every row: the list's rows in order, up to the bound (the
  // rest are refused).
  void assign(std::vector<Row> rows) {
    if (rows.size() > kBound) {
      refused(rows[kBound]);
      rows.resize(kBound);
    }
    rows_ = std::move(rows);
    head_ = 0;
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
    note_key(Traits::key_of(row), base_ + size());
    rows_.push_back(std::move(row));
    return true;
  }
  // Replaces the first row with the key of `row` whole, else appends it
  // (within the bound); whether the row is held.
  bool upsert(Row row) {
    if (const auto place = index_of(Traits::key_of(row))) {
      Row& held = rows_[head_ + *place];
      const Key before = Traits::key_of(held);
      held = std::move(row);
      rekeyed(*place, before);
      return true;
    }
    return append(std::move(row));
  }
  // Calls `change` on the first row with `key`; whether there was one.
  template <class F>
  bool update(const Key& key, F&& change) {
    const auto place = index_of(key);
    if (!place) return false;
    std::forward<F>(change)(rows_[head_ + *place]);
    rekeyed(*place, key);
    return true;
  }
  // Calls `change` on every row in order.
  template <class F>
  void update_all(F&& change) {
    bool changed_key = false;
    for (std::size_t i = head_; i < rows_.size(); ++i) {
      const Key before = Traits::key_of(rows_[i]);
      change(rows_[i]);
      changed_key = changed_key || !(Traits::key_of(rows_[i]) == before);
    }
    if (changed_key) reindex();
  }
  // Removes every row with `key`, the others keeping their order; how many
  // went. The one row of a key goes by moving the rows on its nearer side
  // one place toward it, so a removal costs no more than the rows after it
  // (a constant for the first and the last); only a key held by several
  // rows has the rows after its first one walked.
  std::size_t remove(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return 0;
    const std::size_t place = found->second.stamp - base_;
    const std::size_t count = found->second.count;
    index_.erase(found);
    if (count == 1) {
      remove_one_at(place);
      return 1;
    }
    return remove_every(key, place);
  }
  // Removes every row `pred` holds for, the others keeping their order;
  // how many went.
  template <class Pred>
  std::size_t remove_if(Pred pred) {
    compact();
    const std::size_t removed = std::erase_if(rows_, std::move(pred));
    if (removed != 0) reindex();
    return removed;
  }
  void clear() {
    rows_.clear();
    head_ = 0;
    index_.clear();
  }
  // The rows in order, moved out: the list is left empty.
  [[nodiscard]] std::vector<Row> take_rows() {
    compact();
    index_.clear();
    return std::exchange(rows_, {});
  }

 private:
  // Where the index finds a key: the stamp of its first row and how many
  // rows hold it. A row's stamp is `base_` plus its place, so that rows
  // leaving the front renumber nothing: `base_` moves instead.
  struct Entry {
    std::size_t stamp = 0;
    std::size_t count = 0;
  };

  static std::ptrdiff_t offset(std::size_t i) { return static_cast<std::ptrdiff_t>(i); }

  void refused(const Row& row) {
    if (!std::exchange(reported_, true)) Traits::warn_full(row);
  }
  void reindex() {
    index_.clear();
    index_.reserve(size());
    base_ = 0;
    for (std::size_t i = 0; i < size(); ++i) note_key(Traits::key_of((*this)[i]), i);
  }
  // A row with `key` now stands at `stamp`, after every other row of the key
  // or before them all.
  void note_key(const Key& key, std::size_t stamp) {
    const auto [entry, fresh] = index_.try_emplace(key, Entry{stamp, 0});
    if (!fresh && stamp < entry->second.stamp) entry->second.stamp = stamp;
    ++entry->second.count;
  }
  // The row at `place` that the index listed under `before` may now have
  // another key.
  void rekeyed(std::size_t place, const Key& before) {
    const Key& now = Traits::key_of((*this)[place]);
    if (now == before) return;
    const auto old = index_.find(before);
    if (--old->second.count == 0) {
      index_.erase(old);
    } else {
      // It was the key's first row: the next one with the key is.
      std::size_t next = place + 1;
      while (!(Traits::key_of((*this)[next]) == before)) ++next;
      old->second.stamp = base_ + next;
    }
    note_key(now, base_ + place);
  }
  // A row moved from `from` to `to` (stamps): the index follows it when it
  // is its key's first.
  void moved(const Row& row, std::size_t from, std::size_t to) {
    auto& entry = index_.find(Traits::key_of(row))->second;
    if (entry.stamp == from) entry.stamp = to;
  }
  void remove_one_at(std::size_t place) {
    const std::size_t n = size();
    if (place < n - 1 - place) {
      // The rows before it move one place back, and the front moves with
      // them: the rows after keep their stamps.
      for (std::size_t i = place; i > 0; --i) {
        Row& to = rows_[head_ + i];
        to = std::move(rows_[head_ + i - 1]);
        moved(to, base_ + i - 1, base_ + i);
      }
      // What stays in the freed slot is released now, not at the next
      // compaction.
      { [[maybe_unused]] Row gone = std::move(rows_[head_]); }
      ++head_;
      ++base_;
      if (head_ == rows_.size()) {
        clear_storage();
      } else if (head_ > kMinSpare && head_ > size()) {
        compact();
      }
    } else {
      for (std::size_t i = place + 1; i < n; ++i) {
        Row& to = rows_[head_ + i - 1];
        to = std::move(rows_[head_ + i]);
        moved(to, base_ + i, base_ + i - 1);
      }
      rows_.pop_back();
      if (empty()) clear_storage();
    }
  }
  // Removes every row with `key` from `first` on (the index already
  // forgot the key).
  std::size_t remove_every(const Key& key, std::size_t first) {
    const std::size_t n = size();
    std::size_t kept = first;
    for (std::size_t i = first; i < n; ++i) {
      Row& row = rows_[head_ + i];
      if (Traits::key_of(row) == key) continue;
      if (kept != i) {
        rows_[head_ + kept] = std::move(row);
        moved(rows_[head_ + kept], base_ + i, base_ + kept);
      }
      ++kept;
    }
    rows_.erase(rows_.begin() + offset(head_ + kept), rows_.end());
    if (empty()) clear_storage();
    return n - kept;
  }
  // Drops the slots the front left behind; stamps stay as they are.
  void compact() {
    if (head_ == 0) return;
    rows_.erase(rows_.begin(), rows_.begin() + offset(head_));
    head_ = 0;
  }
  void clear_storage() {
    rows_.clear();
    head_ = 0;
  }

  // Freed slots at the front are dropped once there are more of them than
  // rows, and no fewer than this: a compaction moves every row, so each
  // costs no more than the removals before it.
  static constexpr std::size_t kMinSpare = 16;

  // The rows from `head_` on; the slots before it were left by rows
  // removed from the front.
  std::vector<Row> rows_;
  std::size_t head_ = 0;
  // The stamp of the first row.
  std::size_t base_ = 0;
  // The key of each row to its first row.
  std::unordered_map<Key, Entry, common::SeededHash<Key>> index_;
  // The bound's warning was given (for the list's lifetime).
  bool reported_ = false;
};

template <class Traits,
          class MapType = common::ServerKeyedMap<typename Traits::Key, typename Traits::Value>>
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
