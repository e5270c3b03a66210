// The estimate of the server's millisecond tick on the client's clock: set
// by the time answer, corrected by the ticks of walks and actions, and used
// to turn a server tick into a start time on the client's clock, so that a
// message never starts an action in the future.
//
// Owns: `ServerClock`, a plain value kept by the game state.
// Threads: main thread. Failure: nothing fails; every sum wraps at 2^32.
#pragma once

#include <cstdint>

namespace kelvanor::client_core::events {

struct ServerClock {
  // Ticks within this many milliseconds behind the estimate count as on time
  // while latency-coupled walking is on.
  static constexpr std::uint32_t kOnTimeWindow = 145;
  // The estimate steps back by this much after four late ticks in a row.
  static constexpr std::uint32_t kStepBack = 144;
  static constexpr std::uint32_t kMissesBeforeStepBack = 4;
  // Half the step, taken off the elapsed time while latency-coupled.
  static constexpr std::uint32_t kLatencyAllowance = 72;

  bool synced = false;
  bool latency_coupled = false;
  std::uint32_t server_base = 0;  // the server tick at `local_base`
  std::uint32_t local_base = 0;   // the client's millisecond clock then
  std::uint32_t misses = 0;

  // The server's tick now, by the estimate.
  [[nodiscard]] std::uint32_t estimate(std::uint32_t now_ms) const {
    return server_base + (now_ms - local_base);
  }
  // Moves the estimate toward a tick the server reports: forward to a tick
  // up to a second ahead; back by a step after four late ticks when
  // latency-coupled. Nothing while not synced.
  void correct(std::uint32_t server_tick, std::uint32_t now_ms);
  // The client time in seconds at which the server's `server_tick` happened
  // (now, while not synced). Changes nothing.
  [[nodiscard]] float start_time(std::uint32_t server_tick, std::uint32_t now_ms) const;
};

}  // namespace kelvanor::client_core::events
