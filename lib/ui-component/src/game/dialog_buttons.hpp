// The OK and Cancel button pictures the dialogs share (normal, pointer over
// it, pressed), and the captioned buttons drawn over them.
#pragma once

#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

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

// The captioned OK and Cancel buttons over their pictures.
inline ui_core::WidgetResponse ok_button(ui_core::UiFrame& frame, ui_core::WidgetId id,
                                         const ui_core::Rect& rect) {
  return frame.button(id, rect, kOk[0], kOk[1], kOk[2], "OK");
}
inline ui_core::WidgetResponse cancel_button(ui_core::UiFrame& frame, ui_core::WidgetId id,
                                             const ui_core::Rect& rect) {
  return frame.button(id, rect, kCancel[0], kCancel[1], kCancel[2], "Cancel");
}

}  // namespace kelvanor::ui_component::game::dialog_buttons
