#include <kelvanor/audio/bgm_retry.hpp>

#include <utility>

namespace kelvanor::audio {

void BgmRetry::schedule(std::string name, TimePoint now) {
  pending_ = Pending{std::move(name), now + kDelay};
}

std::optional<std::string> BgmRetry::take_due(TimePoint now) {
  if (!pending_ || now < pending_->due) return std::nullopt;
  auto name = std::move(pending_->name);
  pending_.reset();
  return name;
}

}  // namespace kelvanor::audio
