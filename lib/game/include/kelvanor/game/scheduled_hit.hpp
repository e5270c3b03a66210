// The hits of an attack shown one after another: the server reports a whole
// swing at once (its damage, how many hits it splits into, a second hand);
// the client times each hit so that damage numbers, hurt animations and
// sounds follow the attack animation.
//
// Owns: `Swing` (the input), `ScheduledHit`, `ScheduledHitQueue` (one per
// unit hit). Threads: main thread; nothing here locks.
// Failure: none; times are the caller's game clock in seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvanor::game::scheduled_hit {

// How a scheduled hit shows its damage.
inline constexpr std::uint32_t kFormSingle = 0;     // a single hit
inline constexpr std::uint32_t kFormNoTotal = 1;    // one of several, no total shown
inline constexpr std::uint32_t kFormWithTotal = 2;  // one of several, with a running total

struct ScheduledHit {
  std::uint32_t form = kFormSingle;
  std::int32_t total = 0;  // damage + second damage; set in form 2 only
  std::int32_t damage = 0;
  float due = 0;
  std::uint32_t target = 0;  // unit id of the unit hit
  float damage_motion = 0;   // the target's hurt time, seconds
  // Always -1 as scheduled; the damage numbers tell -1 from other values.
  std::int16_t total_marker = -1;
  std::uint16_t index = 0;  // from 0; the second-hand hit carries the hit count
  bool last = false;        // this hit completes the swing
  bool critical = false;
  // Who struck (0 = no known attacker) and with which skill (65535 = a plain
  // attack): the hit's effects, sound and facing depend on both.
  std::uint32_t attacker = 0;
  std::uint16_t skill = 65535;

  friend bool operator==(const ScheduledHit&, const ScheduledHit&) = default;
};

struct Swing {
  std::int32_t damage = 0;
  std::int32_t second_damage = 0;  // 0 without a second hand
  std::uint32_t target = 0;
  float damage_motion = 0;
  float first_hit_time = 0;
  std::uint16_t hit_count = 0;  // 0 counts as 1
  bool no_total = false;
  bool critical = false;

  // The timed hits: the main hand's damage split over the hit count, 0.2 s
  // apart; with a second hand the main hits come 0.1 s apart (the first at
  // once) and the second hand's hit closes the swing at +0.35 s.
  [[nodiscard]] std::vector<ScheduledHit> schedule() const;
};

// Hits waiting for their time, in push order, at most kMaxHits.
class ScheduledHitQueue {
 public:
  // Far more than the swings of a crowd of attackers due at once on one
  // unit, so that only a server announcing ever more hits reaches it.
  static constexpr std::size_t kMaxHits = 128;

  // Queues the hit, unless kMaxHits wait; whether it was queued.
  bool push(const ScheduledHit& hit) {
    if (hits_.size() >= kMaxHits) return false;
    hits_.push_back(hit);
    return true;
  }

  // Removes and returns every hit whose due time has come (now ≥ due), in
  // queue order; the others keep their order.
  [[nodiscard]] std::vector<ScheduledHit> drain_ready(float now);

  [[nodiscard]] bool empty() const { return hits_.empty(); }
  [[nodiscard]] std::size_t size() const { return hits_.size(); }

 private:
  std::vector<ScheduledHit> hits_;
};

}  // namespace kelvanor::game::scheduled_hit
