// An event fixture for the intent rows: a known packet version, a settings
// file in a folder of its own, intents run as one frame's list, and the
// bytes of the requests sent read back in order. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/event_app.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::testing {

// Makes a fresh intent of the payload each time it is called (a table of
// cases holds these).
template <class P>
std::function<GameEvent()> intent_of(P payload) {
  return [payload] { return GameEvent::make(payload); };
}
inline std::function<GameEvent()> intent_of_kind(game::event::GameEventKind kind) {
  return [kind] { return GameEvent::from_kind(kind); };
}

class IntentFixture {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr std::uint32_t kVersion = 20111102;

  IntentFixture() {
    app().screens.config_path = dir_.path() / "config.json";
    app().network.packet_version = kVersion;
  }

  App& app() { return *fixture_.app; }
  EventLoop& loop() { return fixture_.loop; }

  void run(std::vector<GameEvent> intents) {
    app().handle_ui_events(std::move(intents), fixture_.loop);
  }
  template <class P>
  void run_one(P payload) {
    std::vector<GameEvent> list;
    list.push_back(GameEvent::make(std::move(payload)));
    run(std::move(list));
  }
  void run_kind(game::event::GameEventKind kind, int times = 1) {
    std::vector<GameEvent> list;
    for (int i = 0; i < times; ++i) list.push_back(GameEvent::from_kind(kind));
    run(std::move(list));
  }
  // The bytes of every request sent since the last call, in order.
  std::vector<Bytes> sent() {
    std::vector<Bytes> out;
    for (auto& command : fixture_.sent()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) {
        out.push_back(std::move(send->bytes));
      }
    }
    return out;
  }
  // Whether "config.json" was written.
  [[nodiscard]] bool saved() const { return std::filesystem::exists(dir_.path() / "config.json"); }

 private:
  test_support::TempDir dir_;
  EventApp fixture_;
};

}  // namespace kelvanor::client_core::testing
