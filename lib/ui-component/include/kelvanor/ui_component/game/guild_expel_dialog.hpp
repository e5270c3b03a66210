// The prompt for the reason of expelling a guild member: "Reason for
// expelling {name}:" over a one-line field of at most 39 bytes, with OK and
// Cancel; Escape cancels. The client core holds at most one, builds it
// every frame and drops it once it answers. It is not a registry window.
//
// Threads: main thread only. Failure: nothing fails; an empty reason is a
// reason like any other.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class GuildExpelDialog {
 public:
  static constexpr std::uint32_t kDialogId = 425;  // field; 426 OK, 427 Cancel, 428 the box

  GuildExpelDialog(std::uint32_t account, std::uint32_t character, std::string name);

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths() {
    return InputDialog::grf_texture_paths();
  }
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const { return has_textures; }
  void set_has_grf_textures(bool loaded) { has_textures = loaded; }
  // The OK button's size from "btn_ok.bmp" when known, then the frame's
  // corners; whether all three corner pictures were found (else the prompt
  // keeps its texture-less frame whatever the look flag says).
  bool set_texture_sizes(const ui_core::TextureSizeLookup& lookup);

  // Nothing yet; `ExpelGuildMember` with the member and the reason exactly
  // as typed on OK (button or Enter); `CloseTransientDialog` on Cancel or
  // Escape. The window data plays no part.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);

  InputDialog dialog;
  std::string member_name;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
