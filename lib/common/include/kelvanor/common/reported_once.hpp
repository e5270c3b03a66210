// Which keys a warning was already logged for: a warning about an id or a
// file that outside data names is logged once per key, never once per
// message. At most `kLimit` keys are held; past them no new key is
// reported, so a flood of distinct ids costs bounded memory and a bounded
// log.
//
// Owns: `ReportedOnce`. Threads: not synchronised; its owner guards it.
// Failure: none.
#pragma once

#include <cstddef>
#include <functional>
#include <set>

namespace kelvanor::common {

template <class Key>
class ReportedOnce {
 public:
  static constexpr std::size_t kLimit = 4096;

  // True the first time `key` is asked about (the caller logs then), while
  // fewer than `kLimit` keys are held; false ever after. Looks up by any
  // type `Key` compares with (a string by its view), copying only a new key.
  template <class K>
  [[nodiscard]] bool first(const K& key) {
    if (keys_.contains(key) || keys_.size() >= kLimit) return false;
    keys_.emplace(key);
    return true;
  }
  // Whether `key` was asked about before (and held).
  template <class K>
  [[nodiscard]] bool contains(const K& key) const {
    return keys_.contains(key);
  }

 private:
  std::set<Key, std::less<>> keys_;
};

}  // namespace kelvanor::common
