// The tests' two seams into what only the waits may do: `ChannelSeam`,
// which makes the key a send to a server takes, and `WaitsSeam`, which
// writes what the client awaits. They are classes only in the tests'
// builds (KELVANOR_TEST_SEAMS, which the build sets on test targets alone), where
// client/tests/support defines them and `SendKey` and `ServerWaits` befriend
// them. Everywhere else both names are taken by something that is no class,
// so a program source that defines either does not compile.
//
// Threads: none. Failure: none.
#pragma once

namespace kelvanor::client_core::testing {

#ifdef KELVANOR_TEST_SEAMS
struct ChannelSeam;
struct WaitsSeam;
#else
using ChannelSeam = void;
using WaitsSeam = void;
#endif

}  // namespace kelvanor::client_core::testing
