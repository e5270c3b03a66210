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
  return found->second.name;
}

void CharNameCache::insert(std::uint32_t id, std::string name) {
  const bool asked = requests_.erase(id) != 0;
  if (const auto held = names_.find(id); held != names_.end()) {
    held->second.name = std::move(name);
    held->second.asked = held->second.asked || asked;
    return;
  }
  // A server sending names nobody asked for cannot keep out the one the
  // client needs (an item's maker): an asked name takes the place of the
  // newest unasked one.
  if (asked && names_.size() >= CharNameTraits::kBound) {
    while (!unasked_.empty()) {
      const auto held = names_.find(unasked_.back());
      unasked_.pop_back();
      if (held != names_.end() && !held->second.asked) {
        names_.erase(held);
        break;
      }
    }
  }
  if (names_.insert_or_assign(id, CharName{std::move(name), asked}) && !asked) {
    unasked_.push_back(id);
  }
}

void CharNameCache::clear() {
  names_.clear();
  unasked_.clear();
  requests_.clear();
  next_sweep_ms_ = 0;
}

}  // namespace kelvanor::game
