#include <kelvanor/client_core/events/server_clock.hpp>

namespace kelvanor::client_core::events {

void ServerClock::correct(std::uint32_t server_tick, std::uint32_t now_ms) {
  if (!synced) return;
  const std::uint32_t est = estimate(now_ms);
  const std::uint32_t ahead = server_tick - est;
  if (ahead >= 1 && ahead <= 999) {
    server_base += ahead;
    misses = 0;
    return;
  }
  if (!latency_coupled) return;
  if (est - server_tick < kOnTimeWindow) {
    misses = 0;
    return;
  }
  if (++misses >= kMissesBeforeStepBack) {
    server_base -= kStepBack;
    misses = 0;
  }
}

float ServerClock::start_time(std::uint32_t server_tick, std::uint32_t now_ms) const {
  const float now_s = static_cast<float>(now_ms) / 1000.0F;
  if (!synced) return now_s;
  std::uint32_t server_now = estimate(now_ms);
  if (latency_coupled) server_now -= kLatencyAllowance;
  const auto elapsed = static_cast<std::int32_t>(server_now - server_tick);
  return now_s - static_cast<float>(elapsed) / 1000.0F;
}

}  // namespace kelvanor::client_core::events
