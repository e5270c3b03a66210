#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/models/enums/key_action.hpp>

#include <gtest/gtest.h>

#include <string>

namespace keybinding_test {
namespace {

using kelvanor::common::json::read_json;
using kelvanor::common::json::write_json;
using kelvanor::game::keybinding::EmotionKeys;
using kelvanor::game::keybinding::HotkeyAction;
using kelvanor::game::keybinding::is_modifier_key;
using kelvanor::game::keybinding::KeyBindings;
using kelvanor::game::keybinding::KeyChord;

// How many actions have a chord.
std::size_t bound(const KeyBindings& bindings) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < HotkeyAction::kCount; ++i) {
    if (bindings.get(*HotkeyAction::from_index(i)) != nullptr) ++n;
  }
  return n;
}

KeyChord key(std::string name, bool alt = false, bool ctrl = false, bool shift = false) {
  return KeyChord{std::move(name), alt, ctrl, shift};
}

TEST(KeyBindings, DefaultTable) {
  const KeyBindings defaults = KeyBindings::defaults();
  EXPECT_EQ(bound(defaults), 22u);
  EXPECT_EQ(defaults, KeyBindings{});
  EXPECT_EQ(defaults.action_for(key("KeyE", true)), HotkeyAction::ToggleInventory);
  EXPECT_EQ(defaults.action_for(key("KeyE")), std::nullopt);
  EXPECT_EQ(defaults.action_for(key("KeyR", true)), HotkeyAction::ToggleHomunculus);
  EXPECT_EQ(defaults.action_for(key("KeyR", false, true)), HotkeyAction::ToggleMercenary);
  EXPECT_EQ(defaults.action_for(key("Insert")), HotkeyAction::SitStand);
  EXPECT_EQ(defaults.action_for(key("Tab", false, true)), HotkeyAction::CycleMinimap);
  EXPECT_EQ(defaults.action_for(key("KeyT", false, true)), HotkeyAction::MercenaryFollow);
  EXPECT_EQ(*defaults.get(HotkeyAction::ToggleWorldMap), key("Backquote", false, true));
  EXPECT_EQ(*defaults.get(HotkeyAction::ToggleGraphicOptions), key("KeyD", true));
  EXPECT_EQ(HotkeyAction(HotkeyAction::ToggleChatRoomCreate).as_str(), "ToggleChatRoomCreate");
  EXPECT_EQ(HotkeyAction(HotkeyAction::ToggleWorldMap).as_str(), "ToggleWorldMap");
}

TEST(KeyBindings, SetConflictAndFill) {
  KeyBindings bindings = KeyBindings::unbound();
  EXPECT_EQ(bound(bindings), 0u);
  EXPECT_EQ(bindings.get(HotkeyAction::ToggleQuest), nullptr);
  bindings.set(HotkeyAction::ToggleQuest, key("Backquote", false, true));
  EXPECT_EQ(bindings.conflict(key("Backquote", false, true), HotkeyAction::ToggleQuest),
            std::nullopt);
  EXPECT_EQ(bindings.conflict(key("Backquote", false, true), HotkeyAction::ToggleWorldMap),
            HotkeyAction::ToggleQuest);
  bindings.fill_missing_from_defaults();
  EXPECT_EQ(bound(bindings), 22u);
  // The default chord of ToggleWorldMap is now shared; the lower action wins.
  EXPECT_EQ(*bindings.get(HotkeyAction::ToggleWorldMap), key("Backquote", false, true));
  EXPECT_EQ(bindings.action_for(key("Backquote", false, true)), HotkeyAction::ToggleQuest);
  EXPECT_EQ(bindings.conflict(key("Backquote", false, true), HotkeyAction::ToggleQuest),
            HotkeyAction::ToggleWorldMap);
  // The quest window's own default chord is gone.
  EXPECT_EQ(bindings.action_for(key("KeyU", true)), std::nullopt);
  // Keys compare byte for byte.
  EXPECT_EQ(bindings.action_for(key("keye", true)), std::nullopt);
}

TEST(EmotionKeys, Operations) {
  EmotionKeys keys;
  EXPECT_EQ(keys.get(3), nullptr);
  keys.set(14, key("Digit1", true));
  keys.set(3, key("Digit2", true));
  keys.set(200, key("Digit1", true));
  EXPECT_EQ(keys.emote_for(key("Digit1", true)), 14);
  EXPECT_EQ(keys.conflict(key("Digit1", true), 14), 200);
  EXPECT_EQ(keys.conflict(key("Digit2", true), 3), std::nullopt);
  keys.set(3, key("Digit3", true));
  EXPECT_EQ(*keys.get(3), key("Digit3", true));
  EXPECT_EQ(keys.emote_for(key("Digit2", true)), std::nullopt);
}

TEST(KeyChord, ReservedAndTriggers) {
  struct Case {
    KeyChord chord;
    bool reserved;
    bool trigger;
  };
  const Case cases[] = {
      {key("KeyP", false, true), true, true},
      {key("KeyP", false, true, true), false, false},
      {key("KeyP", true, true), false, false},
      {key("KeyE"), true, false},
      {key("KeyE", false, false, true), false, false},
      {key("F12", true), true, false},
      {key("F1"), true, false},
      {key("F"), false, false},
      {key("Fn"), false, false},
      {key("F1a"), false, false},
      {key("Escape", false, true), true, true},
      {key("Enter", true, true, true), true, true},
      {key("NumpadEnter"), true, true},
      {key("Insert"), false, false},
      {key("Tab", false, true), false, false},
      {key(""), false, false},
      {key("Digit0"), true, false},
      {key("Numpad5"), true, false},
      {key("Numpad5", true), false, false},
      {key("Backquote"), true, false},
      {key("IntlBackslash"), true, false},
      {key("ArrowLeft"), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.chord.is_reserved(), c.reserved) << c.chord.display();
    EXPECT_EQ(c.chord.is_reserved_trigger(), c.trigger) << c.chord.display();
  }
}

TEST(KeyChord, DisplayLabels) {
  EXPECT_EQ(key("Numpad5", true, true, true).display(), "Ctrl + Alt + Shift + Num 5");
  EXPECT_EQ(key("Backquote", false, true).display(), "Ctrl + `");
  EXPECT_EQ(key("Insert").display(), "Insert");
  EXPECT_EQ(key("KeyE", true).display(), "Alt + E");
  EXPECT_EQ(key("Digit7", false, false, true).display(), "Shift + 7");
  EXPECT_EQ(key("NumpadEnter").display(), "Num Enter");
}

TEST(KeyChord, ModifierKeys) {
  for (const char* name :
       {"AltLeft", "AltRight", "ControlLeft", "ControlRight", "ShiftLeft", "ShiftRight",
        "SuperLeft", "SuperRight", "MetaLeft", "MetaRight", "Meta", "Fn", "FnLock"}) {
    EXPECT_TRUE(is_modifier_key(name)) << name;
  }
  EXPECT_FALSE(is_modifier_key("CapsLock"));
  EXPECT_FALSE(is_modifier_key("shiftleft"));
}

TEST(KeyBindingsStoredForm, ReadsChordsInBothForms) {
  const auto read = read_json<KeyBindings>(R"({
    "ToggleQuest": {"key": "Backquote", "alt": false, "ctrl": true, "shift": false, "x": 1},
    "SitStand": ["KeyX", true, false, true],
    "SitStand": ["KeyY", false, false, false]
  })");
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(bound(*read), 2u);
  EXPECT_EQ(*read->get(HotkeyAction::ToggleQuest), key("Backquote", false, true));
  EXPECT_EQ(*read->get(HotkeyAction::SitStand), key("KeyY"));  // the later entry wins
  EXPECT_EQ(write_json(*read),
            "{\n"
            "  \"ToggleQuest\": {\n"
            "    \"key\": \"Backquote\",\n"
            "    \"alt\": false,\n"
            "    \"ctrl\": true,\n"
            "    \"shift\": false\n"
            "  },\n"
            "  \"SitStand\": {\n"
            "    \"key\": \"KeyY\",\n"
            "    \"alt\": false,\n"
            "    \"ctrl\": false,\n"
            "    \"shift\": false\n"
            "  }\n"
            "}");
  const auto again = read_json<KeyBindings>(write_json(KeyBindings::defaults()));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, KeyBindings::defaults());
}

TEST(KeyBindingsStoredForm, Refusals) {
  const char* refused[] = {
      R"({"toggleinventory": ["KeyE", true, false, false]})",
      R"({"Nothing": ["KeyE", true, false, false]})",
      R"({"SitStand": {"key": "KeyE", "alt": true, "ctrl": false}})",
      R"({"SitStand": {"key": "KeyE", "alt": true, "alt": true, "ctrl": false, "shift": false}})",
      R"({"SitStand": ["KeyE", true, false]})",
      R"({"SitStand": ["KeyE", true, false, false, false]})",
      R"({"SitStand": {"key": 5, "alt": true, "ctrl": false, "shift": false}})",
      R"({"SitStand": {"key": "KeyE", "alt": 1, "ctrl": false, "shift": false}})",
      R"([])",
  };
  for (const char* text : refused) {
    const auto read = read_json<KeyBindings>(text);
    ASSERT_FALSE(read) << text;
    EXPECT_NE(read.error().message().find(" at line "), std::string::npos);
  }
}

TEST(EmotionKeysStoredForm, DecimalNumbersOnly) {
  const auto read = read_json<EmotionKeys>(
      R"({"14": ["Digit1", true, false, false], "255": ["Digit2", true, false, false],
          "0": ["Digit3", true, false, false], "14": ["Digit4", true, false, false]})");
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->entries().size(), 3u);
  EXPECT_EQ(*read->get(14), key("Digit4", true));
  EXPECT_EQ(write_json(*read).find("\"0\""), 4u);  // ascending order
  const auto again = read_json<EmotionKeys>(write_json(*read));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *read);

  for (const char* text :
       {R"({"300": ["KeyE", true, false, false]})", R"({"-1": ["KeyE", true, false, false]})",
        R"({"abc": ["KeyE", true, false, false]})", R"({"": ["KeyE", true, false, false]})",
        R"({"1.0": ["KeyE", true, false, false]})", R"({" 1": ["KeyE", true, false, false]})"}) {
    EXPECT_FALSE(read_json<EmotionKeys>(text)) << text;
  }
}

}  // namespace
}  // namespace keybinding_test
