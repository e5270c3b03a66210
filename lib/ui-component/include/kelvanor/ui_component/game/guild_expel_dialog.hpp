// The prompt for the reason of expelling a guild member. This form holds its open flag, the
// member it asks about, and the archive bitmaps it draws with; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class GuildExpelDialog final : public Window {
 public:
  // No bitmaps of its own yet: it counts as not loaded.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }

  // A prompt for expelling the member.
  [[nodiscard]] static GuildExpelDialog new_(std::uint32_t account, std::uint32_t character,
                                             std::string name) {
    GuildExpelDialog dialog;
    dialog.account_id = account;
    dialog.char_id = character;
    dialog.member_name = std::move(name);
    return dialog;
  }

  std::string member_name;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  bool open = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
