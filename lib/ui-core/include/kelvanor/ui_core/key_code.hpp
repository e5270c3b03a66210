// Physical key codes: one byte per key position, named as the W3C UI
// Events KeyboardEvent "code" values ("KeyA", "Digit1", "F1", "Insert";
// the logo keys are "SuperLeft" and "SuperRight", function keys run to
// "F35"). The names are also what the settings file stores for key bindings.
//
// Threads: constant data; any thread.
// Failure: a number that is no key code has the empty name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvanor::ui_core {

// The one list of key codes, in code order; X(name) per key.
// clang-format off
#define KELVANOR_UI_KEY_CODES(X) \
  X(Backquote) X(Backslash) X(BracketLeft) X(BracketRight) X(Comma)                                \
  X(Digit0) X(Digit1) X(Digit2) X(Digit3) X(Digit4)                                                \
  X(Digit5) X(Digit6) X(Digit7) X(Digit8) X(Digit9)                                                \
  X(Equal) X(IntlBackslash) X(IntlRo) X(IntlYen)                                                   \
  X(KeyA) X(KeyB) X(KeyC) X(KeyD) X(KeyE) X(KeyF) X(KeyG)                                          \
  X(KeyH) X(KeyI) X(KeyJ) X(KeyK) X(KeyL) X(KeyM)                                                  \
  X(KeyN) X(KeyO) X(KeyP) X(KeyQ) X(KeyR) X(KeyS) X(KeyT)                                          \
  X(KeyU) X(KeyV) X(KeyW) X(KeyX) X(KeyY) X(KeyZ)                                                  \
  X(Minus) X(Period) X(Quote) X(Semicolon) X(Slash)                                                \
  X(AltLeft) X(AltRight) X(Backspace) X(CapsLock) X(ContextMenu) X(ControlLeft) X(ControlRight)    \
  X(Enter) X(SuperLeft) X(SuperRight) X(ShiftLeft) X(ShiftRight) X(Space) X(Tab)                   \
  X(Convert) X(KanaMode) X(Lang1) X(Lang2) X(Lang3) X(Lang4) X(Lang5) X(NonConvert)                \
  X(Delete) X(End) X(Help) X(Home) X(Insert) X(PageDown) X(PageUp)                                 \
  X(ArrowDown) X(ArrowLeft) X(ArrowRight) X(ArrowUp)                                               \
  X(NumLock) X(Numpad0) X(Numpad1) X(Numpad2) X(Numpad3) X(Numpad4)                                \
  X(Numpad5) X(Numpad6) X(Numpad7) X(Numpad8) X(Numpad9)                                           \
  X(NumpadAdd) X(NumpadBackspace) X(NumpadClear) X(NumpadClearEntry) X(NumpadComma)                \
  X(NumpadDecimal) X(NumpadDivide) X(NumpadEnter) X(NumpadEqual) X(NumpadHash)                     \
  X(NumpadMemoryAdd) X(NumpadMemoryClear) X(NumpadMemoryRecall) X(NumpadMemoryStore)               \
  X(NumpadMemorySubtract) X(NumpadMultiply) X(NumpadParenLeft) X(NumpadParenRight)                 \
  X(NumpadStar) X(NumpadSubtract)                                                                  \
  X(Escape) X(Fn) X(FnLock) X(PrintScreen) X(ScrollLock) X(Pause)                                  \
  X(BrowserBack) X(BrowserFavorites) X(BrowserForward) X(BrowserHome) X(BrowserRefresh)            \
  X(BrowserSearch) X(BrowserStop) X(Eject) X(LaunchApp1) X(LaunchApp2) X(LaunchMail)               \
  X(MediaPlayPause) X(MediaSelect) X(MediaStop) X(MediaTrackNext) X(MediaTrackPrevious)            \
  X(Power) X(Sleep) X(AudioVolumeDown) X(AudioVolumeMute) X(AudioVolumeUp) X(WakeUp)               \
  X(Hyper) X(Super) X(Turbo) X(Abort) X(Resume) X(Suspend) X(Again) X(Copy) X(Cut) X(Find)         \
  X(Open) X(Paste) X(Props) X(Select) X(Undo) X(Hiragana) X(Katakana)                              \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                       \
  X(F13) X(F14) X(F15) X(F16) X(F17) X(F18) X(F19) X(F20) X(F21) X(F22) X(F23) X(F24)              \
  X(F25) X(F26) X(F27) X(F28) X(F29) X(F30) X(F31) X(F32) X(F33) X(F34) X(F35)
// clang-format on

enum class KeyCode : std::uint8_t {
#define KELVANOR_UI_KEY_CODE_ENUM(name) name,
  KELVANOR_UI_KEY_CODES(KELVANOR_UI_KEY_CODE_ENUM)
#undef KELVANOR_UI_KEY_CODE_ENUM
};

inline constexpr std::size_t kKeyCodeCount = 0
#define KELVANOR_UI_KEY_CODE_COUNT(name) +1
    KELVANOR_UI_KEY_CODES(KELVANOR_UI_KEY_CODE_COUNT)
#undef KELVANOR_UI_KEY_CODE_COUNT
    ;
static_assert(kKeyCodeCount <= 256, "a key code is one byte");

// The code's name ("KeyQ").
[[nodiscard]] std::string_view key_code_name(KeyCode code);

}  // namespace kelvanor::ui_core
