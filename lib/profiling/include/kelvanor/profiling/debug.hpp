// The debug trace switches: the packet-trace mode of the network session and
// four on-off switches for effects, input, texture loading and sprite
// scaling. Process-wide values, the one sanctioned global state of the client.
//
// Threads: `init` runs once on the main thread at start-up, before any other
// thread exists; the readers may be called from any thread at any time and
// take no lock. Nothing here fails.
#pragma once

#include <cstdint>

namespace kelvanor::profiling::debug {

// How much the network session traces. The numbers are what the switch
// stores.
enum class PacketTrace : std::uint8_t {
  All = 0,        // every send, receive, buffer and preamble line, and unhandled types
  Unhandled = 1,  // only the dispatcher's line for a message type without a handler
  None = 2,       // none of these
};

// Stores the five switches. Before it runs, the trace mode is `None` and the
// four switches are off.
void init(PacketTrace packet_trace, bool trace_effects, bool trace_input, bool trace_texture_load,
          bool trace_sprite_scale);

// The stored mode: 0 is `All`, 1 `Unhandled`, anything else `None`.
[[nodiscard]] PacketTrace packet_trace();
[[nodiscard]] bool trace_effects();
[[nodiscard]] bool trace_input();
[[nodiscard]] bool trace_texture_load();
[[nodiscard]] bool trace_sprite_scale();

}  // namespace kelvanor::profiling::debug
