#include <kelvanor/common/log.hpp>
#include <kelvanor/game/banner.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::banner {

void BannerQueue::push(const std::string& text, std::size_t times) {
  if (times == 0) return;
  if (runs_.empty() || runs_.back().text != text) runs_.push_back({text, 0});
  runs_.back().times += times;
  showings_ += times;
}

std::optional<std::string> BannerQueue::pop() {
  if (runs_.empty()) return std::nullopt;
  auto& first = runs_.front();
  --showings_;
  if (--first.times > 0) return first.text;
  auto text = std::move(first.text);
  runs_.pop_front();
  return text;
}

void BannerState::enqueue(const std::string& text, std::uint16_t times) {
  const std::size_t wanted = std::max<std::uint16_t>(times, 1);
  const std::size_t room = kMaxQueued - std::min(queue.size(), kMaxQueued);
  const std::size_t queued = std::min(wanted, room);
  queue.push(text, queued);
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
  current = queue.pop();
  if (!current) {
    clock.reset();
    warned_full_ = false;
    return;
  }
  clock = BannerClock{};
}

}  // namespace kelvanor::game::banner
