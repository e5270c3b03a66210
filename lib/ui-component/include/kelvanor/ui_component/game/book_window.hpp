// The book reader (id 2500). This form holds its open flag, the book it
// shows, and the archive bitmaps it draws with; open, it takes its place on
// the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/book.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class BookWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2500;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {555.0F, 455.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens on a book, at its first page.
  void show(::kelvanor::game::book::BookContent shown) {
    book = std::move(shown);
    open = true;
  }

  bool open = false;
  ::kelvanor::game::book::BookContent book;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
