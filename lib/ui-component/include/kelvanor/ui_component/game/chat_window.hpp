// The in-game chat window. This form holds what the session changes and the
// saved layout use: the stored height step and the system lines added to the
// log; the log's drawing, the input line and the tabs join it with the
// window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::game {

class ChatWindow {
 public:
  // The height step drawn when none was stored.
  static constexpr std::uint8_t kDefaultSizeIndex = 5;

  // The stored height step: 0 closed, 1 collapsed, up to 5.
  [[nodiscard]] std::uint8_t get_size_index() const {
    return size_index.value_or(kDefaultSizeIndex);
  }
  void set_size_index(std::uint8_t step) { size_index = step; }
  // Appends a system line to the log.
  void add_system(std::string text) { system_lines.push_back(std::move(text)); }

  std::optional<std::uint8_t> size_index;
  std::vector<std::string> system_lines;
  // Whether the input line takes the keys, and where the window was last
  // drawn (left, top, width, height; none before its first frame): the
  // world's mouse and key handling stay out of both.
  bool input_active = false;
  std::optional<std::array<float, 4>> last_area;
};

}  // namespace kelvanor::ui_component::game
