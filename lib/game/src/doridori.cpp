#include <kelvanor/game/doridori.hpp>

#include <algorithm>

namespace kelvanor::game::doridori {

bool DoridoriTracker::record_flip(std::uint32_t now_ms) {
  std::rotate(times_.begin(), times_.begin() + 1, times_.end());
  times_.back() = now_ms;
  const auto oldest = times_.front();
  if (!oldest) return false;
  const std::int64_t span = std::max<std::int64_t>(
      static_cast<std::int64_t>(now_ms) - static_cast<std::int64_t>(*oldest), 0);
  return span >= 1501 && span <= 2999;
}

}  // namespace kelvanor::game::doridori
