// The key configuration window. This form holds what the keyboard handling
// reads and writes while the window waits for a key: whether it waits, and
// the chords it was handed (in order) for the binding it waits for.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/keybinding.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class HotkeyConfigWindow {
 public:
  enum class Capture : std::uint8_t { Idle, WaitingForKey };

  // Assigns the chord to the binding the window waits for, and stops
  // waiting.
  void capture_key(::kelvanor::game::keybinding::KeyChord chord) {
    captured.push_back(std::move(chord));
    capture = Capture::Idle;
  }

  bool open = false;
  Capture capture = Capture::Idle;
  std::vector<::kelvanor::game::keybinding::KeyChord> captured;
};

}  // namespace kelvanor::ui_component::game
