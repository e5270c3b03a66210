// How long messages are on the wire: the largest a message can be, the
// shortest and longest fixed part of each type (generated per family into
// <kelvanor/packets/lengths/<family>.hpp> as `lengths::<TypeName>`), and how
// many records one message carries at most. Code that holds what a list
// message brings is sized by these, never by the numbers written again.
//
// Owns: `kLargestMessageBytes`, `WireLength`, `most_records`. Pure
// constants: any thread. Failure: none.
#pragma once

#include <cstddef>

namespace kelvanor::packets {

// The largest message the 16-bit length field can describe.
inline constexpr std::size_t kLargestMessageBytes = 0xFFFF;

// A type's fixed part, shortest and longest over the packet versions (a
// record of one length at every version: its whole length twice).
struct WireLength {
  std::size_t shortest = 0;
  std::size_t longest = 0;
};

// The most records of `record` one message of `message` carries: its fixed
// part at its longest, then records at their shortest, within the largest
// message (what a list holding the server's whole list must take).
[[nodiscard]] constexpr std::size_t most_records(WireLength message, WireLength record) {
  return (kLargestMessageBytes - message.longest) / record.shortest;
}

}  // namespace kelvanor::packets
