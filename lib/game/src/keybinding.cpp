#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/models/enums/key_action.hpp>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace kelvanor::game::keybinding {

namespace {

constexpr std::size_t kActionCount = HotkeyAction::kCount;

// A chord of the key action table ("Alt+KeyE", "Ctrl+Tab", "Insert"): the
// modifiers, then the key, joined by "+"; none for a text that is not one.
std::optional<KeyChord> parse_chord(std::string_view text) {
  KeyChord chord;
  while (true) {
    const auto plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const auto modifier = text.substr(0, plus);
    if (modifier == "Alt") {
      chord.alt = true;
    } else if (modifier == "Ctrl") {
      chord.ctrl = true;
    } else if (modifier == "Shift") {
      chord.shift = true;
    } else {
      return std::nullopt;
    }
    text.remove_prefix(plus + 1);
  }
  if (text.empty()) return std::nullopt;
  chord.key = std::string(text);
  return chord;
}

// Parsed once: every set of bindings starts from a copy.
const std::vector<std::optional<KeyChord>>& default_chords() {
  static const auto chords = [] {
    std::vector<std::optional<KeyChord>> parsed(kActionCount);
    for (std::size_t i = 0; i < kActionCount; ++i) {
      const HotkeyAction action(static_cast<HotkeyAction::Member>(i));
      parsed[i] = parse_chord(action.default_chord());
    }
    return parsed;
  }();
  return chords;
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr std::string_view kTypingKeys[] = {
    "Minus",     "Equal",     "Quote",       "Comma",        "Slash",
    "Space",     "Period",    "IntlRo",      "IntlYen",      "Backquote",
    "Backslash", "Semicolon", "BracketLeft", "BracketRight", "IntlBackslash"};

constexpr std::string_view kModifierKeys[] = {
    "AltLeft",    "AltRight", "ControlLeft", "ControlRight", "ShiftLeft", "ShiftRight", "SuperLeft",
    "SuperRight", "MetaLeft", "MetaRight",   "Meta",         "Fn",        "FnLock"};

bool one_of(std::string_view key, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace

bool KeyChord::is_reserved_trigger() const {
  if (key == "KeyP" && ctrl && !alt && !shift) return true;
  return key == "Enter" || key == "Escape" || key == "NumpadEnter";
}

bool KeyChord::is_reserved() const {
  if (key.empty()) return false;
  if (key.size() > 1 && key.front() == 'F' && all_digits(std::string_view(key).substr(1))) {
    return true;
  }
  if (is_reserved_trigger()) return true;
  if (alt || ctrl || shift) return false;
  const std::string_view name = key;
  return name.starts_with("Key") || name.starts_with("Digit") || name.starts_with("Numpad") ||
         one_of(name, kTypingKeys);
}

std::string KeyChord::display() const {
  std::string label;
  if (ctrl) label += "Ctrl + ";
  if (alt) label += "Alt + ";
  if (shift) label += "Shift + ";
  const std::string_view name = key;
  if (name.starts_with("Key")) {
    label += name.substr(3);
  } else if (name.starts_with("Digit")) {
    label += name.substr(5);
  } else if (name.starts_with("Numpad")) {
    label += "Num ";
    label += name.substr(6);
  } else if (name == "Backquote") {
    label += "`";
  } else {
    label += name;
  }
  return label;
}

KeyBindings::KeyBindings() : chords_(default_chords()) {}

KeyBindings KeyBindings::defaults() { return KeyBindings{}; }

KeyBindings KeyBindings::unbound() {
  KeyBindings bindings;
  bindings.chords_.assign(kActionCount, std::nullopt);
  return bindings;
}

std::optional<HotkeyAction> KeyBindings::action_for(const KeyChord& chord) const {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (chords_[i] == chord) return HotkeyAction(static_cast<HotkeyAction::Member>(i));
  }
  return std::nullopt;
}

const KeyChord* KeyBindings::get(HotkeyAction action) const {
  const auto index = action.index();
  if (index >= kActionCount || !chords_[index]) return nullptr;
  return &*chords_[index];
}

void KeyBindings::set(HotkeyAction action, KeyChord chord) {
  const auto index = action.index();
  if (index < kActionCount) chords_[index] = std::move(chord);
}

std::optional<HotkeyAction> KeyBindings::conflict(const KeyChord& chord,
                                                  HotkeyAction except) const {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const HotkeyAction action(static_cast<HotkeyAction::Member>(i));
    if (action != except && chords_[i] == chord) return action;
  }
  return std::nullopt;
}

void KeyBindings::fill_missing_from_defaults() {
  const auto& defaults = default_chords();
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (!chords_[i]) chords_[i] = defaults[i];
  }
}

const KeyChord* EmotionKeys::get(std::uint8_t emotion) const {
  const auto found = chords_.find(emotion);
  return found == chords_.end() ? nullptr : &found->second;
}

void EmotionKeys::set(std::uint8_t emotion, KeyChord chord) {
  chords_.insert_or_assign(emotion, std::move(chord));
}

std::optional<std::uint8_t> EmotionKeys::conflict(const KeyChord& chord,
                                                  std::uint8_t except) const {
  for (const auto& [emotion, bound] : chords_) {
    if (emotion != except && bound == chord) return emotion;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> EmotionKeys::emote_for(const KeyChord& chord) const {
  for (const auto& [emotion, bound] : chords_) {
    if (bound == chord) return emotion;
  }
  return std::nullopt;
}

bool is_modifier_key(std::string_view key) { return one_of(key, kModifierKeys); }

}  // namespace kelvanor::game::keybinding

namespace kelvanor::common::json {

using game::keybinding::EmotionKeys;
using game::keybinding::HotkeyAction;
using game::keybinding::KeyBindings;
using game::keybinding::KeyChord;

namespace {

using ActionMember = HotkeyAction::Member;
using ActionMap = std::map<ActionMember, KeyChord>;
using EmotionMap = std::map<std::uint8_t, KeyChord>;
using ActionNameCodec = EnumNameCodec<ActionMember, HotkeyAction::kCount>;

ActionNameCodec action_names() {
  std::array<std::string_view, HotkeyAction::kCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = HotkeyAction(static_cast<ActionMember>(i)).as_str();
  }
  return {"HotkeyAction", names};
}

const MapCodec<ActionMap, ActionNameCodec> kActionMapCodec{action_names()};
const MapCodec<EmotionMap, DecimalKeyCodec<std::uint8_t>> kEmotionMapCodec{};

}  // namespace

ReadResult JsonCodec<KeyBindings>::read(const JsonValue& value, KeyBindings& out) {
  ActionMap chords;
  if (auto done = kActionMapCodec.read(value, chords); !done) return done;
  KeyBindings bindings = KeyBindings::unbound();
  for (auto& [action, chord] : chords) bindings.set(action, std::move(chord));
  out = std::move(bindings);
  return {};
}

JsonValue JsonCodec<KeyBindings>::write(const KeyBindings& value) {
  ActionMap chords;
  for (std::size_t i = 0; i < HotkeyAction::kCount; ++i) {
    const auto action = static_cast<ActionMember>(i);
    if (const KeyChord* chord = value.get(action)) chords.emplace(action, *chord);
  }
  return kActionMapCodec.write(chords);
}

ReadResult JsonCodec<EmotionKeys>::read(const JsonValue& value, EmotionKeys& out) {
  EmotionMap chords;
  if (auto done = kEmotionMapCodec.read(value, chords); !done) return done;
  EmotionKeys keys;
  for (auto& [emotion, chord] : chords) keys.set(emotion, std::move(chord));
  out = std::move(keys);
  return {};
}

JsonValue JsonCodec<EmotionKeys>::write(const EmotionKeys& value) {
  return kEmotionMapCodec.write(value.entries());
}

}  // namespace kelvanor::common::json
