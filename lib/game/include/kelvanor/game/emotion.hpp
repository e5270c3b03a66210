// The emotion icons a character shows over its head: the one table tying
// the chat word the player types, the emotion number of the protocol and the
// action of the emotion sprite that draws it, and the timing of the icon.
//
// Owns: `EmotionEntry`, `emotion_table`, `emote_type_for_command`,
// `emote_sprite_action`, `EmoteTiming`, `emote_timing`, `emote_duration`,
// `default_shortcut_commands`. Fixed data and pure functions: any thread.
// Nothing fails; an emotion without a row or an animation without the
// action falls back as each function says.
#pragma once

#include <kelvanor/formats/act.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::emotion {

struct EmotionEntry {
  // The chat word without its "/".
  std::string_view command;
  // Action index in the emotion sprite's animation.
  std::uint32_t action = 0;
  // Emotion number of the protocol.
  std::uint8_t emotion = 0;
};

// The 64 rows, in the order the emotion list shows them.
[[nodiscard]] std::span<const EmotionEntry> emotion_table();

// The emotion of a chat word: one leading "/" is dropped, the rest must equal
// a row's command ignoring ASCII letter case.
[[nodiscard]] std::optional<std::uint8_t> emote_type_for_command(std::string_view word);

// The action that draws the emotion; a number without a row is its own
// action.
[[nodiscard]] std::uint32_t emote_sprite_action(std::uint8_t emotion);

struct EmoteTiming {
  std::uint32_t action = 0;
  float frame_ms = 0.0f;
  std::uint32_t frame_count = 0;

  friend bool operator==(const EmoteTiming&, const EmoteTiming&) = default;
};

// How the emotion's action plays: none when the animation lacks the action
// or the action has no frames. A frame lasts the action's interval × 25 ms,
// or 150 ms when the file gives no positive interval.
[[nodiscard]] std::optional<EmoteTiming> emote_timing(const formats::act::ActFile& animation,
                                                      std::uint8_t emotion);

// Seconds the icon shows: all its frames once; 2.5 without a usable
// animation.
[[nodiscard]] float emote_duration(const formats::act::ActFile* animation, std::uint8_t emotion);

// The default chat lines of the shortcut slots: "/" and the command of
// emotions 0 to 9, in that order.
[[nodiscard]] std::vector<std::string> default_shortcut_commands();

}  // namespace kelvanor::game::emotion
