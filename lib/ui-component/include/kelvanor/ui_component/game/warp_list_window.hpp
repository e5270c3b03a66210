// The list of warp destinations a skill offers. This form holds its open flag, and the
// archive bitmaps it draws with; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class WarpListWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  bool open = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
