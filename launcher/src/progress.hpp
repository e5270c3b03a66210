// When a transfer's count of received bytes is worth a message to the
// window: at every block written (`note`), and between blocks at most every
// tenth of a second while bytes arrive (`due`), so that a slow but live
// transfer shows that it moves.
#pragma once

#include <chrono>
#include <cstdint>

namespace merovance {

class ProgressPacer {
 public:
  static constexpr std::chrono::milliseconds kInterval{100};

  // Whether `count`, more than was reported last, should be reported now;
  // noted as reported when so.
  [[nodiscard]] bool due(std::uint64_t count) {
    if (count <= reported_ || std::chrono::steady_clock::now() - at_ < kInterval) return false;
    note(count);
    return true;
  }

  // Whether `count` is more than was reported last; noted as reported.
  bool note(std::uint64_t count) {
    if (count <= reported_) return false;
    reported_ = count;
    at_ = std::chrono::steady_clock::now();
    return true;
  }

 private:
  std::uint64_t reported_ = 0;
  std::chrono::steady_clock::time_point at_ = std::chrono::steady_clock::now();
};

}  // namespace merovance
