#include <kelvanor/game/banner.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::banner {

void BannerState::enqueue(const std::string& text, std::uint16_t times) {
  queue.insert(queue.end(), std::max<std::uint16_t>(times, 1), text);
  if (!current) advance();
}

void BannerState::advance() {
  if (queue.empty()) {
    current.reset();
    clock.reset();
    return;
  }
  current = std::move(queue.front());
  queue.pop_front();
  clock = BannerClock{};
}

}  // namespace kelvanor::game::banner
