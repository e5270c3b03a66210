#include <kelvanor/game/emotion.hpp>

#include <cstddef>

namespace kelvanor::game::emotion {

namespace {

#include "emotions_table.inc"

// Shown when the animation cannot time the icon.
constexpr float kFallbackDurationSeconds = 2.5f;
constexpr float kFallbackFrameMs = 150.0f;
// An animation's interval counts in units of this many milliseconds.
constexpr float kIntervalUnitMs = 25.0f;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const EmotionEntry> emotion_table() { return kEmotionRows; }

std::optional<std::uint8_t> emote_type_for_command(std::string_view word) {
  if (word.starts_with('/')) word.remove_prefix(1);
  for (const EmotionEntry& row : kEmotionRows) {
    if (equal_ignoring_ascii_case(row.command, word)) return row.emotion;
  }
  return std::nullopt;
}

std::uint32_t emote_sprite_action(std::uint8_t emotion) {
  for (const EmotionEntry& row : kEmotionRows) {
    if (row.emotion == emotion) return row.action;
  }
  return emotion;
}

std::optional<EmoteTiming> emote_timing(const formats::act::ActFile& animation,
                                        std::uint8_t emotion) {
  const std::uint32_t action = emote_sprite_action(emotion);
  if (action >= animation.actions.size()) return std::nullopt;
  const std::size_t frames = animation.actions[action].frames.size();
  if (frames == 0) return std::nullopt;
  float frame_ms = kFallbackFrameMs;
  if (action < animation.intervals.size()) {
    const float scaled = animation.intervals[action] * kIntervalUnitMs;
    if (scaled > 0.0f) frame_ms = scaled;
  }
  return EmoteTiming{action, frame_ms, static_cast<std::uint32_t>(frames)};
}

float emote_duration(const formats::act::ActFile* animation, std::uint8_t emotion) {
  if (animation == nullptr) return kFallbackDurationSeconds;
  const auto timing = emote_timing(*animation, emotion);
  if (!timing) return kFallbackDurationSeconds;
  return static_cast<float>(timing->frame_count) * timing->frame_ms / 1000.0f;
}

std::vector<std::string> default_shortcut_commands() {
  std::vector<std::string> commands;
  for (std::uint8_t emotion = 0; emotion < 10; ++emotion) {
    for (const EmotionEntry& row : kEmotionRows) {
      if (row.emotion == emotion) commands.push_back("/" + std::string(row.command));
    }
  }
  return commands;
}

}  // namespace kelvanor::game::emotion
