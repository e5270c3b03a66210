#include <kelvanor/common/log.hpp>
#include <kelvanor/game/banner.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::banner {

void BannerQueue::push(const std::string& text, std::size_t times) {
  if (times == 0) return;
  showings_ += times;
  if (!runs_.empty() && *runs_.back().text == text) {
    runs_.back().times += times;
    return;
  }
  auto held = distinct_.find(std::string_view(text));
  if (held == distinct_.end()) {
    auto kept =
        showing_ && *showing_ == text ? showing_ : std::make_shared<const std::string>(text);
    held = distinct_.emplace(std::string_view(*kept), Held{kept, 0}).first;
  }
  ++held->second.runs;
  runs_.push_back({held->second.text, times});
}

BannerQueue::Text BannerQueue::pop() {
  if (runs_.empty()) {
    showing_.reset();
    return nullptr;
  }
  auto& first = runs_.front();
  --showings_;
  showing_ = first.text;
  if (--first.times > 0) return showing_;
  const auto held = distinct_.find(std::string_view(*first.text));
  if (held != distinct_.end() && --held->second.runs == 0) distinct_.erase(held);
  runs_.pop_front();
  return showing_;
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
