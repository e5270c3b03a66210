#include <kelvanor/common/log.hpp>
#include <kelvanor/game/banner.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::banner {

void BannerState::enqueue(const std::string& text, std::uint16_t times) {
  const std::size_t wanted = std::max<std::uint16_t>(times, 1);
  const std::size_t room = kMaxQueued - std::min(queue.size(), kMaxQueued);
  const std::size_t queued = std::min(wanted, room);
  queue.insert(queue.end(), queued, text);
  if (queued < wanted && !warned_full_) {
    warned_full_ = true;
    common::logger("kelvanor_game::banner")
        ->warn(
            "{} banners wait: {} of {} showings of a broadcast are not queued, nor any "
            "further banner while the queue is full",
            kMaxQueued, wanted - queued, wanted);
  }
  if (!current) advance();
}

void BannerState::advance() {
  if (queue.empty()) {
    current.reset();
    clock.reset();
    warned_full_ = false;
    return;
  }
  current = std::move(queue.front());
  queue.pop_front();
  clock = BannerClock{};
}

}  // namespace kelvanor::game::banner
