#include <kelvanor/common/log.hpp>
#include <kelvanor/game/char_name.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game {
namespace {

constexpr std::uint64_t kRequestIntervalMs = 2500;

}  // namespace

void CharNameTraits::warn_full(std::uint32_t refused) {
  common::logger("kelvanor_game::char_name")
      ->warn(
          "{} character names known: the name of {} and of any further new character are not "
          "kept",
          kBound, refused);
}

bool CharNameCache::should_request(std::uint32_t id, std::uint64_t now_ms) {
  if (id == 0 || names_.contains(id)) return false;
  if (requests_.size() >= kMaxRequests && !requests_.contains(id)) {
    // Until the oldest request kept goes stale no sweep can free room: a
    // flood of new ids asks nothing and walks nothing meanwhile.
    if (now_ms < next_sweep_ms_) return false;
    // A request older than the interval may be asked again anyway, so it is
    // as good as none: those make room first.
    std::uint64_t oldest = now_ms;
    std::erase_if(requests_, [now_ms, &oldest](const auto& request) {
      if (now_ms > request.second && now_ms - request.second >= kRequestIntervalMs) return true;
      oldest = std::min(oldest, request.second);
      return false;
    });
    // Requests only grow newer or leave, so none is stale before this.
    next_sweep_ms_ = oldest + kRequestIntervalMs;
    if (requests_.size() >= kMaxRequests) return false;
  }
  const auto [request, fresh] = requests_.try_emplace(id, now_ms);
  if (fresh) return true;
  const std::uint64_t since = now_ms > request->second ? now_ms - request->second : 0;
  if (since < kRequestIntervalMs) return false;
  request->second = now_ms;
  return true;
}

std::optional<std::string_view> CharNameCache::get(std::uint32_t id) const {
  const auto found = names_.find(id);
  if (found == names_.end()) return std::nullopt;
  return found->second;
}

void CharNameCache::insert(std::uint32_t id, std::string name) {
  requests_.erase(id);
  names_.insert_or_assign(id, std::move(name));
}

void CharNameCache::clear() {
  names_.clear();
  requests_.clear();
  next_sweep_ms_ = 0;
}

}  // namespace kelvanor::game
