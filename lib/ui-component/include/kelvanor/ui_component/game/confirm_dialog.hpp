// The client's modal message box: a centred box with word-wrapped text and
// an OK button, OK and Cancel, or no button at all (a notice its owner
// closes). While open it covers the whole screen for the pointer. The answer
// reaches the owner through the callback given when the dialog was opened,
// or through `result`, which the owner reads and clears.
//
// Threads: main thread only.
// Failure: nothing fails; missing archive textures only switch the look
// (the flat box at the initial sizes).
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::ui_component::game {

enum class ConfirmResult : std::uint8_t { Ok = 0, Cancel = 1 };

// What an open dialog shows and how it answers.
struct ConfirmDialogState {
  explicit ConfirmDialogState(std::string message_) : message(std::move(message_)) {}

  std::string message;  // UTF-8
  // Called once with the answer, then dropped.
  std::function<void(ConfirmResult)> on_result;
  // A Cancel button beside OK; also what Escape answers (Cancel when set).
  bool has_cancel = false;
  bool no_buttons = false;     // a notice that only its owner closes
  bool record_result = false;  // the answer also goes to `result`
};

// Widget ids of the dialog.
namespace confirm_dialog_id {
inline constexpr ui_core::WidgetId kOk = 400;
inline constexpr ui_core::WidgetId kCancel = 401;
inline constexpr ui_core::WidgetId kBlocker = 410;
inline constexpr ui_core::WidgetId kWindow = 411;
}  // namespace confirm_dialog_id

class ConfirmDialog final : public Window {
 public:
  // Opens a dialog answering through `callback`; `result` is left as it is.
  // Every opening replaces an open dialog, whose callback is dropped uncalled.
  void show(std::string message, bool has_cancel, std::function<void(ConfirmResult)> callback);
  // Opens an OK/Cancel question answering through `result` (reset to none).
  void show_confirm(std::string message);
  // Opens a notice without buttons; `result` is left as it is.
  void show_message(std::string message);

  // Draws the open dialog and takes its answer: Cancel, else OK or Enter.
  void build(ui_core::UiFrame& frame);
  // Escape on the dialog: answers Cancel (with a Cancel button) or OK and
  // returns true; a notice or a closed dialog ignores it and returns false.
  bool escape();
  // Closes the dialog without answering.
  void dismiss();
  // Closes the dialog, calling the callback with Escape's answer without
  // recording it.
  void close();

  // The box, then the OK and Cancel buttons (normal, hovered, pressed).
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_grf_textures_; }
  void set_has_grf_textures(bool loaded) override { has_grf_textures_ = loaded; }
  // The button size from "btn_ok.bmp", then the box size from
  // "win_msgbox.bmp", each when found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  std::optional<ConfirmDialogState> state;  // none: closed
  ui_core::Vec2 button_size{42.0F, 20.0F};  // width, height
  // Width, and height for one line of text.
  ui_core::Vec2 box_size{220.0F, 40.0F};
  bool has_grf_textures_ = false;
  std::optional<ConfirmResult> result;

 private:
  // Closes the dialog and delivers the answer.
  void answer(ConfirmResult r, bool record);
};

}  // namespace kelvanor::ui_component::game
