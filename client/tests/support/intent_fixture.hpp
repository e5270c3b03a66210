// An event fixture for the intent rows: a known packet version, a settings
// file in a folder of its own, intents run as one frame's list, and the
// bytes of the requests sent read back in order. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include "support/event_app.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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
  // Answers the pending question and runs the intent the answer gives,
  // if any.
  void answer(bool yes) {
    using ui_component::game::ConfirmResult;
    auto intent =
        app().game.game_state.confirms.dispatch(yes ? ConfirmResult::Ok : ConfirmResult::Cancel);
    if (!intent) return;
    std::vector<GameEvent> list;
    list.push_back(std::move(*intent));
    run(std::move(list));
  }
  // The text of the question shown; none without one.
  std::optional<std::string> question() {
    const auto& dialog = app().world.windows.confirm_dialog.state;
    if (!dialog) return std::nullopt;
    return dialog->message;
  }
  // Whether "config.json" was written.
  [[nodiscard]] bool saved() const { return std::filesystem::exists(dir_.path() / "config.json"); }

 private:
  test_support::TempDir dir_;
  EventApp fixture_;
};

// A row that asks first: `ask` (after `setup`, when given) sends nothing
// and shows `question`; answering `yes` or no then sends `sent_after_answer`.
struct QuestionCase {
  const char* name;
  std::function<void(App&)> setup;
  std::function<GameEvent()> ask;
  std::string question;
  bool yes = false;
  std::vector<IntentFixture::Bytes> sent_after_answer;
};

inline void expect_question_case(const QuestionCase& c) {
  SCOPED_TRACE(c.name);
  IntentFixture fixture;
  if (c.setup) c.setup(fixture.app());
  std::vector<GameEvent> list;
  list.push_back(c.ask());
  fixture.run(std::move(list));
  EXPECT_TRUE(fixture.sent().empty());
  EXPECT_EQ(fixture.question(), std::optional<std::string>{c.question});
  fixture.answer(c.yes);
  EXPECT_EQ(fixture.sent(), c.sent_after_answer);
}

}  // namespace kelvanor::client_core::testing
