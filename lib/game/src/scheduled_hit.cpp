#include <kelvanor/game/scheduled_hit.hpp>

#include <algorithm>

namespace kelvanor::game::scheduled_hit {
namespace {

constexpr float kHitInterval = 0.2f;
constexpr float kTwoHandInterval = 0.1f;
constexpr float kSecondHandDelay = 0.35f;

// Two server values may overflow a signed sum: add them as 32-bit two's
// complement, which leaves every sum that fits unchanged.
std::int32_t wrapping_sum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::vector<ScheduledHit> Swing::schedule() const {
  const std::uint16_t n = std::max<std::uint16_t>(hit_count, 1);
  const bool second_hand = second_damage != 0;
  std::int32_t per_hit = damage;
  std::uint32_t form = no_total ? kFormNoTotal : kFormSingle;
  std::int32_t total = 0;
  if (hit_count >= 2) {
    if (damage > 0) per_hit = damage / n;
    if (!no_total) {
      form = kFormWithTotal;
      total = wrapping_sum(damage, second_damage);
    }
  }

  std::vector<ScheduledHit> hits;
  hits.reserve(std::size_t{n} + (second_hand ? 1 : 0));
  for (std::uint16_t i = 0; i < n; ++i) {
    ScheduledHit hit;
    hit.form = form;
    hit.total = total;
    hit.damage = per_hit;
    hit.target = target;
    hit.damage_motion = damage_motion;
    hit.index = i;
    hit.critical = critical;
    if (second_hand) {
      hit.due = first_hit_time + (i == 0 ? 0.0f : kTwoHandInterval);
      hit.last = false;
    } else {
      hit.due = first_hit_time + kHitInterval * static_cast<float>(i);
      hit.last = i == n - 1;
    }
    hits.push_back(hit);
  }
  if (second_hand) {
    ScheduledHit hit;
    hit.form = form;
    hit.total = total;
    hit.damage = second_damage;
    hit.due = first_hit_time + kSecondHandDelay;
    hit.target = target;
    hit.damage_motion = damage_motion;
    hit.index = n;
    hit.last = true;
    hit.critical = critical;
    hits.push_back(hit);
  }
  return hits;
}

std::vector<ScheduledHit> ScheduledHitQueue::drain_ready(float now) {
  std::vector<ScheduledHit> ready;
  auto waiting = hits_.begin();
  for (auto& hit : hits_) {
    if (now >= hit.due) {
      ready.push_back(hit);
    } else {
      *waiting++ = hit;
    }
  }
  hits_.erase(waiting, hits_.end());
  return ready;
}

}  // namespace kelvanor::game::scheduled_hit
