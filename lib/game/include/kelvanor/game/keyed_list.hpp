// What a server adds without being asked, each kept within a stated bound
// and found through an index, so that a message costs the same however much
// has been added before, and whatever keys the server picked (a key is
// found through the seeded `common::SeededHash`, or through a table indexed
// by a 16-bit key itself), and memory stops at the bound. A new
// entry past the bound is refused, and `Traits::warn_full` is called for the
// first refused entry of the holder's lifetime only (one warning, never one
// per message).
//
// `KeyedList`: rows in the order they came (friends, members, quests,
// positions, items), with an index from each key to its first row. Its
// `Traits` name the row type (`Row`), its key (`Key`: an integer, an
// enumeration or a text), the key of a row (`static Key key_of(const
// Row&)`), the bound (`static constexpr std::size_t kBound`) and the warning
// (`static void warn_full(const Row& refused)`). Rows are read in place, in
// order, by walking the list; they change only through `update` and
// `update_all`, which keep the index in step with their keys.
//
// A removal leaves a hole in the row's slot, which the walk skips, and moves
// no other row: it costs a constant wherever the row lies (the order a
// server removes rows in cannot make it dearer). Once the holes outnumber
// the rows the rows close up in one pass, so that the slots stay within
// twice the rows and each removal pays for a constant share of the pass.
// Only a key held by several rows has the rows after its first one walked.
// A 16-bit key is found through a table indexed by the key itself, which
// needs no hash and which no choice of keys crowds; any other key through
// the seeded hash map.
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

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvanor::game {

// The most of one kind that a map shows at once (units, floor items, ground
// units, chat rooms, marks): far above what a crowded town shows, so that
// only a server sending ever new ids reaches it.
inline constexpr std::size_t kMaxInView = 10'000;

namespace keyed_list_detail {

// Where the index finds a key: the slot of its first row and how many rows
// hold it (none: the key is not held).
struct Entry {
  std::uint32_t slot = 0;
  std::uint32_t count = 0;
};

template <class Key>
concept SixteenBitKey = std::integral<Key> && sizeof(Key) == 2;

// A table of an entry for each of the 65,536 values of a 16-bit code, in
// pages of `kPage` entries, each made when an entry of it is first
// written: a few neighbouring codes take a few pages.
template <class T, std::size_t kPage = 256>
class PagedTable {
 public:
  // The entry of `code`, or none while its page was never written.
  [[nodiscard]] const T* find(std::size_t code) const { return held(pages_, code); }
  [[nodiscard]] T* find(std::size_t code) { return held(pages_, code); }
  // The entry of `code`, its page made when it is new.
  [[nodiscard]] T& at(std::size_t code) {
    auto& page = pages_[code / kPage];
    if (page.empty()) page.resize(kPage);
    return page[code % kPage];
  }
  void clear() {
    for (auto& page : pages_) std::vector<T>().swap(page);
  }

 private:
  template <class Pages>
  static auto* held(Pages& pages, std::size_t code) {
    auto& page = pages[code / kPage];
    return page.empty() ? nullptr : &page[code % kPage];
  }

  std::array<std::vector<T>, 65'536 / kPage> pages_;
};

// The code of a 16-bit key in a `PagedTable`.
template <SixteenBitKey Key>
[[nodiscard]] std::size_t code_of(Key key) {
  return static_cast<std::make_unsigned_t<Key>>(key);
}

// The index of a 16-bit key: a table indexed by the key itself (a list of
// a few neighbouring keys takes a few pages, all 65,536 keys 512 KiB).
template <class Key>
class DirectIndex {
 public:
  [[nodiscard]] const Entry* find(Key key) const { return held(table_.find(code_of(key))); }
  [[nodiscard]] Entry* find(Key key) { return held(table_.find(code_of(key))); }
  // The entry of `key`; a count of 0 when the key is new.
  [[nodiscard]] Entry& at(Key key) { return table_.at(code_of(key)); }
  void erase(Key key) {
    if (Entry* entry = find(key)) *entry = Entry{};
  }
  void clear() { table_.clear(); }

 private:
  // A written entry of a key not held counts no rows.
  template <class E>
  static E* held(E* entry) {
    return entry != nullptr && entry->count != 0 ? entry : nullptr;
  }

  PagedTable<Entry> table_;
};

// The index of any other key: the seeded hash map. No entry is held across
// an insert.
template <class Key>
class HashedIndex {
 public:
  [[nodiscard]] const Entry* find(const Key& key) const {
    const auto found = map_.find(key);
    return found == map_.end() ? nullptr : &found->second;
  }
  [[nodiscard]] Entry* find(const Key& key) {
    const auto found = map_.find(key);
    return found == map_.end() ? nullptr : &found->second;
  }
  [[nodiscard]] Entry& at(const Key& key) { return map_.try_emplace(key).first->second; }
  void erase(const Key& key) { map_.erase(key); }
  void clear() { map_.clear(); }
  void reserve(std::size_t keys) { map_.reserve(keys); }
  // The hash map, for the checks that what a server picks spreads over it.
  [[nodiscard]] const auto& table() const { return map_; }

 private:
  common::ServerKeyedMap<Key, Entry> map_;
};

template <class Key>
using IndexOf = std::conditional_t<SixteenBitKey<Key>, DirectIndex<Key>, HashedIndex<Key>>;

// A list's count of changes. A list that takes another's rows whole gets a
// number above both, so that whoever read the list before sees a change.
class Version {
 public:
  Version() = default;
  Version(const Version&) = default;
  Version& operator=(const Version& other) {
    number_ = std::max(number_, other.number_) + 1;
    return *this;
  }
  ~Version() = default;
  void bump() { ++number_; }
  [[nodiscard]] std::uint64_t number() const { return number_; }

 private:
  std::uint64_t number_ = 0;
};

}  // namespace keyed_list_detail

template <class Traits>
class KeyedList {
  using Slot = std::optional<typename Traits::Row>;
  using Entry = keyed_list_detail::Entry;

  // Holes are closed up once there are more of them than rows, and no fewer
  // than this, so that a small list is not closed up at every removal.
  static constexpr std::size_t kMinSpare = 16;

 public:
  using Row = typename Traits::Row;
  using Key = typename Traits::Key;
  static constexpr std::size_t kBound = Traits::kBound;
  static_assert(2 * kBound + kMinSpare < std::numeric_limits<std::uint32_t>::max(),
                "a slot number fits the index's 32 bits");

  // The rows in order; the holes left by removed rows are skipped.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = const Row*;
    using reference = const Row&;

    const_iterator() = default;
    [[nodiscard]] reference operator*() const { return **at_; }
    [[nodiscard]] pointer operator->() const { return &**at_; }
    const_iterator& operator++() {
      ++at_;
      skip_holes();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.at_ == b.at_;
    }

   private:
    friend class KeyedList;
    const_iterator(const Slot* at, const Slot* end) : at_(at), end_(end) { skip_holes(); }
    void skip_holes() {
      while (at_ != end_ && !at_->has_value()) ++at_;
    }

    const Slot* at_ = nullptr;
    const Slot* end_ = nullptr;
  };

  KeyedList() = default;
  // The rows in order, up to the bound.
  KeyedList(std::initializer_list<Row> rows) { assign(std::vector<Row>(rows)); }

  [[nodiscard]] const_iterator begin() const {
    return const_iterator(slots_.data() + head_, slots_.data() + slots_.size());
  }
  [[nodiscard]] const_iterator end() const {
    const Slot* last = slots_.data() + slots_.size();
    return const_iterator(last, last);
  }
  // The rows from the `place`-th on (none past the last): a window's
  // first visible row. Without holes among the rows it is found at once,
  // else by a walk of the rows before it.
  [[nodiscard]] const_iterator from(std::size_t place) const {
    if (place >= rows_) return end();
    if (holes_ == head_) {
      return const_iterator(slots_.data() + head_ + place, slots_.data() + slots_.size());
    }
    auto row = begin();
    for (std::size_t i = 0; i < place; ++i) ++row;
    return row;
  }
  // The `place`-th row, found as `from` finds it: for reading a row or
  // two, not for walking the list.
  [[nodiscard]] const Row& operator[](std::size_t place) const { return *from(place); }
  [[nodiscard]] std::size_t size() const { return rows_; }
  [[nodiscard]] bool empty() const { return rows_ == 0; }
  [[nodiscard]] const Row& front() const { return *slots_[head_]; }
  [[nodiscard]] const Row& back() const { return *slots_.back(); }
  [[nodiscard]] bool full() const { return rows_ >= kBound; }
  // The index from each key to its first row, for the checks that what a
  // server picks spreads over it.
  [[nodiscard]] const auto& index() const { return index_; }
  // The slots the list keeps, holes and spare room included: no more than
  // a constant times the most rows it held.
  [[nodiscard]] std::size_t capacity() const { return slots_.capacity(); }
  // A number that changes whenever a row is added, changed or removed (or
  // the list is assigned), and otherwise stays.
  [[nodiscard]] std::uint64_t version() const { return version_.number(); }

  [[nodiscard]] const Row* find(const Key& key) const {
    const Entry* entry = index_.find(key);
    return entry != nullptr ? &*slots_[entry->slot] : nullptr;
  }
  [[nodiscard]] bool contains(const Key& key) const { return index_.find(key) != nullptr; }
  // A number that grows with the place of the first row with `key`, for
  // telling which of two rows comes first (it is not the place, and it
  // changes when the list changes); none when the key is not held.
  [[nodiscard]] std::optional<std::size_t> order_of(const Key& key) const {
    const Entry* entry = index_.find(key);
    if (entry == nullptr) return std::nullopt;
    return entry->slot;
  }
  // The place of the first row with `key` in the list's order: a walk of
  // the rows before it, for a window or a test that shows the place.
  [[nodiscard]] std::optional<std::size_t> index_of(const Key& key) const {
    const Entry* entry = index_.find(key);
    if (entry == nullptr) return std::nullopt;
    std::size_t place = 0;
    for (std::size_t i = head_; i < entry->slot; ++i) place += slots_[i] ? 1 : 0;
    return place;
  }

  // Replaces every row: the list's rows in order, up to the bound (the
  // rest are refused).
  void assign(std::vector<Row> rows) {
    version_.bump();
    if (rows.size() > kBound) {
      refused(rows[kBound]);
      rows.resize(kBound);
    }
    slots_.clear();
    slots_.reserve(rows.size());
    for (auto& row : rows) slots_.emplace_back(std::move(row));
    head_ = 0;
    holes_ = 0;
    rows_ = slots_.size();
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
    note_key(Traits::key_of(row), slots_.size());
    slots_.emplace_back(std::move(row));
    ++rows_;
    version_.bump();
    return true;
  }
  // Replaces the first row with the key of `row` whole, else appends it
  // (within the bound); whether the row is held.
  bool upsert(Row row) {
    if (const Entry* entry = index_.find(Traits::key_of(row))) {
      *slots_[entry->slot] = std::move(row);
      version_.bump();
      return true;
    }
    return append(std::move(row));
  }
  // Calls `change` on the first row with `key`; whether there was one.
  template <class F>
  bool update(const Key& key, F&& change) {
    const Entry* entry = index_.find(key);
    if (entry == nullptr) return false;
    const std::size_t slot = entry->slot;
    version_.bump();
    std::forward<F>(change)(*slots_[slot]);
    rekeyed(slot, key);
    return true;
  }
  // Calls `change` on every row in order.
  template <class F>
  void update_all(F&& change) {
    version_.bump();
    bool changed_key = false;
    for (std::size_t i = head_; i < slots_.size(); ++i) {
      if (!slots_[i]) continue;
      Row& row = *slots_[i];
      const Key before = Traits::key_of(row);
      change(row);
      changed_key = changed_key || !(Traits::key_of(row) == before);
    }
    if (changed_key) reindex();
  }
  // Removes every row with `key`, the others keeping their order; how many
  // went.
  std::size_t remove(const Key& key) {
    const Entry* entry = index_.find(key);
    if (entry == nullptr) return 0;
    const std::size_t first = entry->slot;
    const std::size_t count = entry->count;
    index_.erase(key);
    version_.bump();
    vacate(first);
    std::size_t removed = 1;
    for (std::size_t i = first + 1; removed < count; ++i) {
      if (slots_[i] && Traits::key_of(*slots_[i]) == key) {
        vacate(i);
        ++removed;
      }
    }
    tidy();
    return removed;
  }
  // Removes every row `pred` holds for, the others keeping their order;
  // how many went.
  template <class Pred>
  std::size_t remove_if(Pred pred) {
    std::size_t removed = 0;
    for (std::size_t i = head_; i < slots_.size(); ++i) {
      if (slots_[i] && pred(std::as_const(*slots_[i]))) {
        vacate(i);
        ++removed;
      }
    }
    if (removed == 0) return 0;
    version_.bump();
    close_up(false);
    reindex();
    return removed;
  }
  void clear() {
    slots_.clear();
    head_ = 0;
    holes_ = 0;
    rows_ = 0;
    index_.clear();
    version_.bump();
  }
  // The rows in order, moved out: the list is left empty.
  [[nodiscard]] std::vector<Row> take_rows() {
    std::vector<Row> rows;
    rows.reserve(rows_);
    for (std::size_t i = head_; i < slots_.size(); ++i) {
      if (slots_[i]) rows.push_back(std::move(*slots_[i]));
    }
    clear();
    return rows;
  }

 private:
  void refused(const Row& row) {
    if (!std::exchange(reported_, true)) Traits::warn_full(row);
  }
  void reindex() {
    index_.clear();
    // A hashed index grows once; a table indexed by the key has no room
    // to make ahead.
    if constexpr (requires { index_.reserve(rows_); }) index_.reserve(rows_);
    for (std::size_t i = head_; i < slots_.size(); ++i) {
      if (slots_[i]) note_key(Traits::key_of(*slots_[i]), i);
    }
  }
  // A row with `key` now stands at `slot`, after every other row of the key
  // or before them all.
  void note_key(const Key& key, std::size_t slot) {
    Entry& entry = index_.at(key);
    if (entry.count == 0 || slot < entry.slot) entry.slot = static_cast<std::uint32_t>(slot);
    ++entry.count;
  }
  // The first row of `before`, at `slot`, may now have another key.
  void rekeyed(std::size_t slot, const Key& before) {
    const Key& now = Traits::key_of(*slots_[slot]);
    if (now == before) return;
    Entry* old = index_.find(before);
    if (--old->count == 0) {
      index_.erase(before);
    } else {
      // The next row with the key is its first now.
      std::size_t next = slot + 1;
      while (!(slots_[next] && Traits::key_of(*slots_[next]) == before)) ++next;
      old->slot = static_cast<std::uint32_t>(next);
    }
    note_key(now, slot);
  }
  // The row at `slot` goes, leaving a hole; what it held is released now.
  void vacate(std::size_t slot) {
    slots_[slot].reset();
    --rows_;
    ++holes_;
  }
  // After removals: holes at either end are dropped from the walk, and
  // once the holes outnumber the rows the rows close up.
  void tidy() {
    if (rows_ == 0) {
      slots_.clear();
      head_ = 0;
      holes_ = 0;
      return;
    }
    while (!slots_.back()) {
      slots_.pop_back();
      --holes_;
    }
    while (!slots_[head_]) ++head_;
    if (holes_ > rows_ && holes_ > kMinSpare) close_up(true);
  }
  // The rows move to the front of the slots, in order; with
  // `follow_index`, the index follows each key's first row.
  void close_up(bool follow_index) {
    std::size_t kept = 0;
    for (std::size_t i = head_; i < slots_.size(); ++i) {
      if (!slots_[i]) continue;
      if (kept != i) {
        slots_[kept] = std::move(slots_[i]);
        if (follow_index) {
          Entry* entry = index_.find(Traits::key_of(*slots_[kept]));
          if (entry->slot == i) entry->slot = static_cast<std::uint32_t>(kept);
        }
      }
      ++kept;
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(kept), slots_.end());
    head_ = 0;
    holes_ = 0;
  }

  // The rows in order from `head_` on, with holes where rows went; the
  // last slot holds a row.
  std::vector<Slot> slots_;
  // The slots before it are holes.
  std::size_t head_ = 0;
  std::size_t holes_ = 0;
  std::size_t rows_ = 0;
  // The key of each row to its first row's slot.
  keyed_list_detail::IndexOf<Key> index_;
  keyed_list_detail::Version version_;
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
