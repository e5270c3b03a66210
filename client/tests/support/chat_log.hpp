// The chat window's log as lines of text, and a message table filled in by
// the test, for the event tests that write to the chat. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

// Whether a line of the log is a system line (its colour and kind).
inline bool is_system_line(const ui_component::game::ChatLine& line) {
  return line.color == ui_component::game::ChatWindow::kSystemColor &&
         line.kind == ui_component::game::ChatLineKind::System;
}

// The texts of the log's system lines, oldest first.
inline std::vector<std::string> system_texts(const ui_component::game::ChatWindow& chat) {
  std::vector<std::string> out;
  for (const auto& line : chat.lines) {
    if (is_system_line(line)) out.push_back(line.text);
  }
  return out;
}

// Every line of the log, oldest first: a system line as "system: text", a
// notice as "notice: text", an error as "error: text", any other by its
// colour and kind ("(r g b a) kind: text").
inline std::vector<std::string> chat_log(const App& app) {
  const auto& chat = app.world.windows.chat;
  std::vector<std::string> out;
  for (const auto& line : chat.lines) {
    const auto c = line.color;
    const bool system = line.kind == ui_component::game::ChatLineKind::System;
    if (is_system_line(line)) {
      out.push_back("system: " + line.text);
    } else if (c == std::array{1.0F, 1.0F, 1.0F, 1.0F} && system) {
      out.push_back("notice: " + line.text);
    } else if (c == std::array{1.0F, 0.1F, 0.1F, 1.0F} && system) {
      out.push_back("error: " + line.text);
    } else {
      out.push_back(fmt::format("({:.3f} {:.3f} {:.3f} {:.3f}) {}: {}", c[0], c[1], c[2], c[3],
                                static_cast<int>(line.kind), line.text));
    }
  }
  return out;
}

// Puts each text into the game's message table at its number.
inline void set_messages(App& app, std::vector<std::pair<std::uint16_t, std::string>> texts) {
  auto& table = app.game.game_state.tables.messages;
  for (auto& [id, text] : texts) {
    if (table.texts.size() <= id) table.texts.resize(id + 1U);
    table.texts[id] = std::move(text);
  }
}

}  // namespace kelvanor::client_core::testing
