// The OK and Cancel button pictures the dialogs share: normal, pointer over
// it, pressed.
#pragma once

#include <array>
#include <string_view>

namespace kelvanor::ui_component::game::dialog_buttons {

#define KELVANOR_UI_PICTURE(name) "data/texture/유저인터페이스/" name ".bmp"
inline constexpr std::array<std::string_view, 3> kOk = {KELVANOR_UI_PICTURE("btn_ok"),
                                                        KELVANOR_UI_PICTURE("btn_ok_a"),
                                                        KELVANOR_UI_PICTURE("btn_ok_b")};
inline constexpr std::array<std::string_view, 3> kCancel = {KELVANOR_UI_PICTURE("btn_cancel"),
                                                            KELVANOR_UI_PICTURE("btn_cancel_a"),
                                                            KELVANOR_UI_PICTURE("btn_cancel_b")};
inline constexpr std::string_view kMessageBox = KELVANOR_UI_PICTURE("win_msgbox");
#undef KELVANOR_UI_PICTURE

}  // namespace kelvanor::ui_component::game::dialog_buttons
