// The dialog shown after the character's death (return to the save point
// or to character select). This form holds only whether it is open, which
// the keyboard handling reads: game keys wait while it shows.
// It lists the archive bitmaps it draws with and keeps their look flag.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class RestartDialog final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  bool has_textures = false;

  void show() { open_ = true; }
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
