// What a test's client awaits: one request written as its own request
// would write it (now), and what is
// awaited read back. Test-only.
#pragma once

// Only a test target's build defines it (kelvanor_test_target in
// cmake/KelvanorLibrary.cmake): a program source that reaches this header,
// however it names it, does not compile.
#ifndef KELVANOR_TEST_SEAMS
#error "the tests' seams exist only in a test target's build: programs send through the waits"
#endif

#include <kelvanor/client_core/app.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

// The tests' way to set up what a client awaits without sending the
// request (the program writes a record only with its send).
struct WaitsSeam {
  static std::vector<ServerWait>& records(ServerWaits& waits) { return waits.records_; }
  static std::vector<ServerWait>& records(App& app) {
    return records(app.game.game_state.session.waits);
  }
};

// The client awaits the answer to `stage` alone, for what `named` names.
inline void await_only(App& app, ServerWait::Stage stage, AwaitedNames named = {}) {
  WaitsSeam::records(app).assign(1, ServerWait{stage, app.now_ms(), std::move(named), {}});
}

// The client awaits the answer to `stage` besides what it awaits, for what
// `named` names, as if the request had just gone out.
inline void await_also(App& app, ServerWait::Stage stage, AwaitedNames named = {}) {
  WaitsSeam::records(app).push_back(ServerWait{stage, app.now_ms(), std::move(named), {}});
}

// The stage of the oldest request awaited, none when nothing is.
inline std::optional<ServerWait::Stage> awaited_stage(const App& app) {
  const auto records = app.game.game_state.session.waits.awaited();
  if (records.empty()) return std::nullopt;
  return records.front().stage;
}

// The oldest request of `stage` awaited, null when none is.
inline const ServerWait* awaited_record(const App& app, ServerWait::Stage stage) {
  for (const auto& wait : app.game.game_state.session.waits.awaited()) {
    if (wait.stage == stage) return &wait;
  }
  return nullptr;
}

}  // namespace kelvanor::client_core::testing
