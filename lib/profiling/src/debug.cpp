#include <kelvanor/profiling/debug.hpp>

#include <atomic>

namespace kelvanor::profiling::debug {
namespace {

// Written once before other threads start, so relaxed order is enough: the
// thread start itself publishes the values.
std::atomic<std::uint8_t> packet_trace_value{static_cast<std::uint8_t>(PacketTrace::None)};
std::atomic<bool> trace_effects_value{false};
std::atomic<bool> trace_input_value{false};
std::atomic<bool> trace_texture_load_value{false};
std::atomic<bool> trace_sprite_scale_value{false};

}  // namespace

void init(PacketTrace packet_trace, bool trace_effects, bool trace_input, bool trace_texture_load,
          bool trace_sprite_scale) {
  packet_trace_value.store(static_cast<std::uint8_t>(packet_trace), std::memory_order_relaxed);
  trace_effects_value.store(trace_effects, std::memory_order_relaxed);
  trace_input_value.store(trace_input, std::memory_order_relaxed);
  trace_texture_load_value.store(trace_texture_load, std::memory_order_relaxed);
  trace_sprite_scale_value.store(trace_sprite_scale, std::memory_order_relaxed);
}

PacketTrace packet_trace() {
  switch (packet_trace_value.load(std::memory_order_relaxed)) {
    case 0:
      return PacketTrace::All;
    case 1:
      return PacketTrace::Unhandled;
    default:
      return PacketTrace::None;
  }
}

bool trace_effects() { return trace_effects_value.load(std::memory_order_relaxed); }
bool trace_input() { return trace_input_value.load(std::memory_order_relaxed); }
bool trace_texture_load() { return trace_texture_load_value.load(std::memory_order_relaxed); }
bool trace_sprite_scale() { return trace_sprite_scale_value.load(std::memory_order_relaxed); }

}  // namespace kelvanor::profiling::debug
