// Rapid head turning: six head flips within 1.501 to 2.999 seconds.
//
// Owns: `DoridoriTracker`. Threads: main thread. Failure: none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::game::doridori {

class DoridoriTracker {
 public:
  // Records a flip at `now_ms`; true when the last six flips took between
  // 1501 and 2999 ms.
  bool record_flip(std::uint32_t now_ms);
  // Forgets every flip.
  void clear() { times_ = {}; }

 private:
  std::array<std::optional<std::uint32_t>, 6> times_{};  // oldest first
};

}  // namespace kelvanor::game::doridori
