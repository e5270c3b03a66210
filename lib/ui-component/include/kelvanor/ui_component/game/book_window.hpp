// The book reader (id 2500): the text of a readable book as pages of 24
// lines on a page of the book's colour, with a title bar, a close box and
// Prev/Next buttons. It returns no intents.
//
// Threads: main thread only. Failure: nothing fails; a book without text
// shows one empty page.
#pragma once

#include <kelvanor/game/book.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class BookWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2500;
  static constexpr ui_core::WidgetId kPrev = 2501;
  static constexpr ui_core::WidgetId kNext = 2502;
  static constexpr ui_core::WidgetId kClose = 2503;
  static constexpr std::size_t kLinesPerPage = 24;
  static constexpr float kWrapWidth = 500.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {555.0F, 455.0F}; }
  // Wraps the text on the first frame after `show`, then draws the page.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return book.has_value();
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    close();
    return {};
  }

  // Opens on a book (replacing one shown), at its first page.
  void show(::kelvanor::game::book::BookContent shown);
  void close();
  [[nodiscard]] bool is_open() const { return book.has_value(); }
  // Pages of the wrapped text, at least one.
  [[nodiscard]] std::size_t page_count() const;

  std::vector<std::string> wrapped_lines;  // empty until the first frame after `show`
  std::optional<::kelvanor::game::book::BookContent> book;  // none: closed
  std::size_t page = 0;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
