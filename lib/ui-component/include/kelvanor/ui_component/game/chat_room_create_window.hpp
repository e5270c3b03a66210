// The chat-room form (id 1710): the player opens a chat room of his own or
// changes the settings of the room he owns (title, member limit, public or
// private, and the password of a private room). OK hands back one intent,
// create (127) or change (128); the form logs nothing, the password
// included.
//
// Threads: main thread only. Failure: nothing fails; a blank title keeps the
// form open and sends nothing.
#pragma once

#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace chat_room_create_id {
inline constexpr ui_core::WidgetId kWindow = 1710;
inline constexpr ui_core::WidgetId kClose = 1711;
inline constexpr ui_core::WidgetId kTitle = 1712;
inline constexpr ui_core::WidgetId kLimit = 1713;
inline constexpr ui_core::WidgetId kPublic = 1714;
inline constexpr ui_core::WidgetId kPrivate = 1715;
inline constexpr ui_core::WidgetId kPassword = 1716;
inline constexpr ui_core::WidgetId kOk = 1717;
inline constexpr ui_core::WidgetId kCancel = 1718;
inline constexpr ui_core::WidgetId kType = 1719;
inline constexpr ui_core::WidgetId kLimitRow0 = 1720;  // + i, i = 0 to 4
inline constexpr ui_core::WidgetId kTypeRow = 1730;
}  // namespace chat_room_create_id

class ChatRoomCreateWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = chat_room_create_id::kWindow;
  // The member limits the form offers, in the order the list shows them.
  static constexpr std::array<std::int16_t, 5> kLimitOptions = {20, 12, 8, 4, 2};

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;
  // "20 People", "12 People", ... in the order of `kLimitOptions`.
  [[nodiscard]] static std::vector<std::string> limit_option_labels();
  // The choice mark of Public and Private: the radio picture (12 × 12) with
  // textures, else a flat 10 × 10 square two pixels lower.
  static void draw_radio(ui_core::UiFrame& frame, float x, float y, bool selected, bool textured);

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {330.0F, 129.0F}; }
  // Closed: nothing. Open: the form, and at most one intent (127 or 128).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& /*data*/) override {
    open = false;
    return {};
  }

  // An open form only closes; a closed one opens empty to create a room.
  void toggle() {
    if (open) {
      open = false;
    } else {
      open_create();
    }
  }
  // Opens the form empty to create a room.
  void open_create() {
    reset("", 20, true);
    change_room.reset();
    open = true;
  }
  // The fields from a room's settings; a limit the form does not offer
  // becomes 20. The password is emptied; the mode and the open flag stay.
  void reset(std::string_view room_title, std::int16_t room_limit, bool room_public);
  // Opens the form in change mode for the room `room_id`, its fields filled
  // with the room's settings.
  void open_change(std::uint32_t room_id, std::string_view room_title, std::int16_t room_limit,
                   bool room_public) {
    reset(room_title, room_limit, room_public);
    change_room = room_id;
    open = true;
  }

  ui_core::TextInput title = text_field(60);          // "Title :" (1712)
  ui_core::TextInput password = text_field(8, true);  // "Sign :" (1716)
  std::int16_t limit = 20;                            // members
  bool public_ = true;                                // a public room
  ui_core::Vec2 button_size{42.0F, 20.0F};            // of "btn_ok.bmp"
  helper::Dropdown limit_dropdown;
  helper::Dropdown type_dropdown;  // one fixed option
  bool has_textures = false;

  bool open = false;
  // The room being changed, in change mode; none to create a room.
  std::optional<std::uint32_t> change_room;
};

}  // namespace kelvanor::ui_component::game
