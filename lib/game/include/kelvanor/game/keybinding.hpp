// Key bindings: which key with which modifiers runs a client action or shows
// an emotion, and the player's choices as the settings file keeps them under
// "keybindings" and "emotion_keys".
//
// Owns: `KeyChord`, `KeyBindings`, `EmotionKeys`, `is_modifier_key` and the
// stored forms. The key actions themselves (`HotkeyAction`: names, labels and
// default chords) are rows of one table, lib/models/data/key_action.tsv, turned
// into <kelvanor/models/enums/key_action.hpp>; this header only declares the
// type, so that a new action rebuilds only what names actions. Main thread (the
// settings record and the key configuration window own the maps). Lookups
// that find nothing give none; reading fails only through the settings
// reader (an unknown action name, an emotion key that is not 0 to 255, a
// chord without one of its four members).
//
// Both maps are walked in a fixed order, actions by number and emotions
// ascending: a chord shared by two entries always resolves to the lower one,
// and the file is written in the same order at every save.
#pragma once

#include <kelvanor/common/json_record.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelvanor::models::enums {
class HotkeyAction;
}  // namespace kelvanor::models::enums

namespace kelvanor::game::keybinding {

// A client action a chord runs, by its place in the key action table.
using HotkeyAction = ::kelvanor::models::enums::HotkeyAction;

// One physical key, by its UI Events "code" name ("KeyE", "Digit1",
// "Numpad0", "F1", "Backquote"), with the modifiers held.
struct KeyChord {
  std::string key;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;

  // Key names compare byte for byte.
  friend bool operator==(const KeyChord&, const KeyChord&) = default;

  // Chords the game keeps for itself: Ctrl+P (no Alt, no Shift) and Enter,
  // Escape or NumpadEnter with any modifiers. Not bindable to an emotion.
  [[nodiscard]] bool is_reserved_trigger() const;
  // Chords not bindable to an action: the function keys and the reserved
  // triggers with any modifiers, and without modifiers the typing keys
  // (letters, digits, keypad and punctuation).
  [[nodiscard]] bool is_reserved() const;
  // The label the key configuration window shows: "Ctrl + ", "Alt + ",
  // "Shift + " as held, then the key ("E", "7", "Num 5", "`", "Insert").
  [[nodiscard]] std::string display() const;
};

// At most one chord per action; an action may have none.
class KeyBindings {
 public:
  // The default table.
  KeyBindings();
  [[nodiscard]] static KeyBindings defaults();
  // No action bound (the start of reading a stored map).
  [[nodiscard]] static KeyBindings unbound();

  [[nodiscard]] std::optional<HotkeyAction> action_for(const KeyChord& chord) const;
  [[nodiscard]] const KeyChord* get(HotkeyAction action) const;
  // Binds the chord, replacing the action's earlier one.
  void set(HotkeyAction action, KeyChord chord);
  // Another action than `except` bound to the chord.
  [[nodiscard]] std::optional<HotkeyAction> conflict(const KeyChord& chord,
                                                     HotkeyAction except) const;
  // Gives every action without a chord its default one; a default can end
  // up shared with an action the player bound to the same chord.
  void fill_missing_from_defaults();

  friend bool operator==(const KeyBindings&, const KeyBindings&) = default;

 private:
  // One slot per action, by its place.
  std::vector<std::optional<KeyChord>> chords_;
};

// Emotion number (0 to 255) to chord; empty by default.
class EmotionKeys {
 public:
  [[nodiscard]] const KeyChord* get(std::uint8_t emotion) const;
  void set(std::uint8_t emotion, KeyChord chord);
  [[nodiscard]] std::optional<std::uint8_t> conflict(const KeyChord& chord,
                                                     std::uint8_t except) const;
  [[nodiscard]] std::optional<std::uint8_t> emote_for(const KeyChord& chord) const;

  // The bound emotions, ascending.
  [[nodiscard]] const std::map<std::uint8_t, KeyChord>& entries() const { return chords_; }

  friend bool operator==(const EmotionKeys&, const EmotionKeys&) = default;

 private:
  std::map<std::uint8_t, KeyChord> chords_;
};

// The 13 modifier key names ("ShiftLeft", "ControlRight", "Fn", ...), which
// the key configuration window never captures alone.
[[nodiscard]] bool is_modifier_key(std::string_view key);

constexpr auto json_record(std::type_identity<KeyChord>) {
  using namespace kelvanor::common::json;
  return record<KeyChord>("KeyChord", field("key", &KeyChord::key), field("alt", &KeyChord::alt),
                          field("ctrl", &KeyChord::ctrl), field("shift", &KeyChord::shift))
      .require_all();
}

}  // namespace kelvanor::game::keybinding

namespace kelvanor::common::json {

// An object from action name (exactly as `name_of` writes it) to
// chord; an unknown name is refused, the later of two equal names wins.
template <>
struct JsonCodec<game::keybinding::KeyBindings> {
  static ReadResult read(const JsonValue& value, game::keybinding::KeyBindings& out);
  static JsonValue write(const game::keybinding::KeyBindings& value);
};

// An object from emotion number in decimal ("0" to "255") to chord.
template <>
struct JsonCodec<game::keybinding::EmotionKeys> {
  static ReadResult read(const JsonValue& value, game::keybinding::EmotionKeys& out);
  static JsonValue write(const game::keybinding::EmotionKeys& value);
};

}  // namespace kelvanor::common::json
