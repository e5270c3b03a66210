#include <kelvanor/common/log.hpp>
#include <kelvanor/game/char_name.hpp>

#include <algorithm>
#include <limits>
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

void CharNameCache::begin_walk() {
  ++walk_;
  asked_from_ = 0;
  walk_due_ms_ = std::numeric_limits<std::uint64_t>::max();
}

std::optional<std::uint64_t> CharNameCache::next_due_ms() const {
  // Every request answered: none can come due (nor can room be short).
  if (requests_.empty() || walk_due_ms_ == std::numeric_limits<std::uint64_t>::max()) {
    return std::nullopt;
  }
  return walk_due_ms_;
}

bool CharNameCache::should_request(std::uint32_t id, std::uint64_t now_ms) {
  ++questions_;
  if (id == 0) return false;
  if (const auto held = names_.find(id); held != names_.end()) {
    held->second.walk = walk_;
    return false;
  }
  // The id can be asked for again once `due` has come.
  const auto due_at = [this](std::uint64_t due) { walk_due_ms_ = std::min(walk_due_ms_, due); };
  if (requests_.size() >= kMaxRequests && !requests_.contains(id)) {
    // Until the oldest request kept goes stale no sweep can free room: a
    // flood of new ids asks nothing and walks nothing meanwhile.
    if (now_ms < next_sweep_ms_) {
      due_at(next_sweep_ms_);
      return false;
    }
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
    if (requests_.size() >= kMaxRequests) {
      due_at(next_sweep_ms_);
      return false;
    }
  }
  const auto [request, fresh] = requests_.try_emplace(id, now_ms);
  if (fresh) {
    due_at(now_ms + kRequestIntervalMs);
    return true;
  }
  const std::uint64_t since = now_ms > request->second ? now_ms - request->second : 0;
  if (since < kRequestIntervalMs) {
    due_at(request->second + kRequestIntervalMs);
    return false;
  }
  request->second = now_ms;
  due_at(now_ms + kRequestIntervalMs);
  return true;
}

std::optional<std::string_view> CharNameCache::get(std::uint32_t id) const {
  const auto found = names_.find(id);
  if (found == names_.end()) return std::nullopt;
  return found->second.name;
}

bool CharNameCache::make_room_for_asked() {
  // A server sending names nobody asked for cannot keep out the one the
  // client needs (an item's maker): the newest unasked name gives way.
  while (!unasked_.empty()) {
    const auto held = names_.find(unasked_.back());
    unasked_.pop_back();
    if (held != names_.end() && !held->second.asked) {
      names_.erase(held);
      ++departures_;
      return true;
    }
  }
  // Else the oldest asked name whose item the last walk did not meet.
  for (; asked_from_ < asked_.size(); ++asked_from_) {
    auto& id = asked_[asked_from_];
    if (id == 0) continue;
    const auto held = names_.find(id);
    if (held != names_.end() && held->second.asked && held->second.walk == walk_) continue;
    // Gone from the items (or from the cache already): its place is free.
    const bool frees = held != names_.end() && held->second.asked;
    if (frees) {
      names_.erase(held);
      ++departures_;
    }
    id = 0;
    ++asked_gone_;
    if (frees) return true;
  }
  return false;
}

void CharNameCache::insert(std::uint32_t id, std::string name) {
  const bool asked = requests_.erase(id) != 0;
  if (const auto held = names_.find(id); held != names_.end()) {
    held->second.name = std::move(name);
    if (asked && !held->second.asked) asked_.push_back(id);
    held->second.asked = held->second.asked || asked;
    held->second.walk = walk_;
    return;
  }
  if (asked && names_.size() >= CharNameTraits::kBound) (void)make_room_for_asked();
  if (!names_.insert_or_assign(id, CharName{std::move(name), asked, walk_})) return;
  if (!asked) {
    unasked_.push_back(id);
    return;
  }
  asked_.push_back(id);
  // The places of names that gave way are reclaimed once they outnumber
  // the names: each entry is moved once for each one that went.
  if (asked_gone_ > asked_.size() / 2) {
    std::erase(asked_, 0U);
    asked_gone_ = 0;
    asked_from_ = 0;
  }
}

void CharNameCache::clear() {
  names_.clear();
  unasked_.clear();
  asked_.clear();
  asked_from_ = 0;
  asked_gone_ = 0;
  requests_.clear();
  next_sweep_ms_ = 0;
  walk_due_ms_ = std::numeric_limits<std::uint64_t>::max();
  ++departures_;
}

}  // namespace kelvanor::game
