// The mailbox window (id 3900): the received mail page by page, and a
// compose form for a new mail with an optional item (dropped from the
// inventory, a stack asking for its amount) and optional zeny. It reads and
// changes the character's mail state every frame; the state's open flag
// opens and closes it.
//
// Threads: main thread only. Failure: nothing fails; a drop from another
// window or of an item no longer held is ignored, a blank subject is
// refused with a tooltip.
#pragma once

#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace mailbox_window {
// One white quad over the whole archive image.
void draw_tex(ui_core::UiFrame& frame, float x, float y, float w, float h, std::string_view path);
// The text cut to `max_chars` characters (Unicode scalar values) and "…"
// when it has more; otherwise the text as it is.
[[nodiscard]] std::string truncate(std::string_view text, std::size_t max_chars);
// A button of the mail windows, 43 x 21 at (x, y): the normal image, and
// the hovered one also while pressed. Whether it was clicked.
bool button(ui_core::UiFrame& frame, ui_core::WidgetId id, float x, float y,
            std::string_view normal, std::string_view hovered, std::string_view caption);
}  // namespace mailbox_window

class MailboxWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3900;
  static constexpr ui_core::WidgetId kClose = 3901;
  static constexpr ui_core::WidgetId kInboxTab = 3902;
  static constexpr ui_core::WidgetId kWriteTab = 3903;
  static constexpr ui_core::WidgetId kPrevPage = 3904;
  static constexpr ui_core::WidgetId kNextPage = 3905;
  static constexpr ui_core::WidgetId kFirstSubject = 3910;
  static constexpr ui_core::WidgetId kFirstSender = 3920;
  static constexpr ui_core::WidgetId kRecipientField = 3930;
  static constexpr ui_core::WidgetId kSubjectField = 3931;
  static constexpr ui_core::WidgetId kBodyField = 3932;
  static constexpr ui_core::WidgetId kZenyField = 3934;
  static constexpr ui_core::WidgetId kSlot = 3935;
  static constexpr ui_core::WidgetId kSend = 3936;
  static constexpr ui_core::WidgetId kCancel = 3937;
  static constexpr ui_core::WidgetId kAmountPrompt = 3938;  // to 3941, its window
  static constexpr std::size_t kSenderChars = 15;
  static constexpr std::size_t kSubjectChars = 23;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // Also the amount prompt's look.
  void set_has_grf_textures(bool loaded) override;
  // The amount prompt's frame from the sysbox corners.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {300.0F, 400.0F}; }
  // Closed: empties the form. Open: the inbox or the compose form.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // The amount prompt first; then the mailbox and the read-mail window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;
  [[nodiscard]] bool owns_keyboard(const WindowData& data) const override {
    (void)data;
    return amount_prompt.has_value();
  }

  ui_core::TextInput recipient = text_field(23);         // "Para:" (3930)
  ui_core::TextInput subject = text_field(39);           // "Assunto:" (3931)
  ui_core::TextInput body = text_field(199);             // the message text (3932)
  ui_core::TextInput zeny = text_field(9, false, true);  // the number field (3934)
  // The dropped stack awaiting its amount; meaningful while the prompt is
  // open.
  std::int16_t prompt_index = 0;
  std::uint16_t prompt_item_id = 0;
  bool prompt_identified = false;
  std::optional<InputDialog> amount_prompt;
  InputDialogFrame prompt_frame;
  bool has_textures = false;
  bool last_compose_mode = false;

 private:
  void clear_form();
  void draw_inbox(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                  std::vector<::kelvanor::game::event::GameEvent>& out);
  void draw_compose(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                    std::vector<::kelvanor::game::event::GameEvent>& out);
};

}  // namespace kelvanor::ui_component::game
