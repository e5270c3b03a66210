#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kBookCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kBookCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kBookBackFaces = {
    KELVANOR_UI "btn_back.bmp", KELVANOR_UI "btn_back_a.bmp", KELVANOR_UI "btn_back_b.bmp"};
constexpr std::array<std::string_view, 3> kBookNextFaces = {
    KELVANOR_UI "btn_next.bmp", KELVANOR_UI "btn_next_a.bmp", KELVANOR_UI "btn_next_b.bmp"};

constexpr std::array<std::string_view, 11> kBookWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    kBookCloseOff,
    kBookCloseOn,
    kBookBackFaces[0],
    kBookBackFaces[1],
    kBookBackFaces[2],
    kBookNextFaces[0],
    kBookNextFaces[1],
    kBookNextFaces[2],
};
#undef KELVANOR_UI

constexpr float kBookWidth = 555.0F;
constexpr float kBookHeight = 455.0F;
constexpr float kBookTitleHeight = 20.0F;
constexpr float kBookLineStep = 16.0F;
constexpr ui_core::Color kBookBorder = {0.4F, 0.35F, 0.28F, 1.0F};
constexpr ui_core::Color kBookText = {0.1F, 0.1F, 0.1F, 1.0F};
constexpr ui_core::Color kBookTitle = {0.0F, 0.0F, 0.0F, 1.0F};

}  // namespace

std::span<const std::string_view> BookWindow::grf_texture_paths() { return kBookWindowPaths; }

void BookWindow::show(::kelvanor::game::book::BookContent shown) {
  book = std::move(shown);
  wrapped_lines.clear();
  page = 0;
}

void BookWindow::close() {
  book.reset();
  wrapped_lines.clear();
  page = 0;
}

std::size_t BookWindow::page_count() const {
  return std::max<std::size_t>((wrapped_lines.size() + kLinesPerPage - 1) / kLinesPerPage, 1);
}

std::vector<events::GameEvent> BookWindow::build(ui_core::UiFrame& frame,
                                                 const WindowData& /*data*/) {
  if (!book) return {};
  const chrome::TexturesFlagScope look(frame, has_textures);
  if (wrapped_lines.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < book->lines.size(); ++i) {
      if (i > 0) joined.push_back('\n');
      joined += book->lines[i];
    }
    wrapped_lines = ui_core::draw::word_wrap(
        joined, kWrapWidth,
        [&font = frame.font](std::string_view text) { return font.measure_text(text); }, false);
  }
  const std::size_t pages = page_count();
  page = std::min(page, pages - 1);

  const ui_core::Vec2 screen = frame.ctx.screen_size;
  const ui_core::Rect rect =
      frame.window_at(kId, kBookWidth, kBookHeight, kBookTitleHeight,
                      (screen.x - kBookWidth) * 0.5F, (screen.y - kBookHeight) * 0.5F);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  const auto& c = book->colour;
  chrome::push_quad(frame, x, y + kBookTitleHeight, kBookWidth, kBookHeight - kBookTitleHeight,
                    {c[0], c[1], c[2], 1.0F});
  chrome::push_quad(frame, x, y, kBookWidth, 1, kBookBorder);
  chrome::push_quad(frame, x, y + kBookHeight - 1, kBookWidth, 1, kBookBorder);
  chrome::push_quad(frame, x, y, 1, kBookHeight, kBookBorder);
  chrome::push_quad(frame, x + kBookWidth - 1, y, 1, kBookHeight, kBookBorder);

  chrome::draw_titlebar(frame, x, y, kBookWidth, kBookTitleHeight, has_textures);
  frame.text(x + 20, y + 15, fmt::format("Book  ({}/{})", page + 1, pages), kBookTitle);

  if (chrome::title_box(frame, kClose, {x + 540, y + 4, 11, 11}, has_textures, kBookCloseOn,
                        kBookCloseOff, U'x')) {
    close();
    return {};
  }

  const std::size_t first = page * kLinesPerPage;
  const std::size_t end = std::min(first + kLinesPerPage, wrapped_lines.size());
  float line_y = y + 28 + frame.font.line_height();
  for (std::size_t i = first; i < end; ++i) {
    frame.colored_text(x + 28, line_y, wrapped_lines[i], kBookText);
    line_y += kBookLineStep;
  }

  // Both buttons are judged on the page this frame drew.
  const std::size_t shown = page;
  if (shown > 0 && frame
                       .button(kPrev, {x + 20, y + 428, 42, 20}, kBookBackFaces[0],
                               kBookBackFaces[1], kBookBackFaces[2], "Prev")
                       .clicked) {
    page = shown - 1;
  }
  if (shown + 1 < pages && frame
                               .button(kNext, {x + 493, y + 428, 42, 20}, kBookNextFaces[0],
                                       kBookNextFaces[1], kBookNextFaces[2], "Next")
                               .clicked) {
    page = shown + 1;
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
