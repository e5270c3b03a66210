#include <kelvanor/ui_component/game/chat_window.hpp>

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
using ui_core::Color;
using ui_core::Rect;
using ui_core::UiFrame;
using ui_core::Vec2;

constexpr std::string_view kChatDialogBg =
    "data/texture/유저인터페이스/basic_interface/dialog_bg.bmp";
constexpr std::string_view kChatScrollUp =
    "data/texture/유저인터페이스/basic_interface/dialscr_up.bmp";
constexpr std::string_view kChatScrollDown =
    "data/texture/유저인터페이스/basic_interface/dialscr_down.bmp";
constexpr std::string_view kChatNamesButton0 =
    "data/texture/유저인터페이스/basic_interface/dialog_btn0.bmp";
constexpr std::string_view kChatNamesButton1 =
    "data/texture/유저인터페이스/basic_interface/dialog_btn1.bmp";
constexpr std::string_view kChatNamesButton2 =
    "data/texture/유저인터페이스/basic_interface/dialog_btn2.bmp";
constexpr std::string_view kChatBubbleFace =
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp";

constexpr std::array<std::string_view, 7> kChatWindowPaths = {
    kChatDialogBg,     kChatScrollUp,     kChatScrollDown, kChatNamesButton0,
    kChatNamesButton1, kChatNamesButton2, kChatBubbleFace,
};

// Widget ids beside the window's own and its two fields.
constexpr ui_core::WidgetId kChatSizeButtonId = 302;
constexpr ui_core::WidgetId kChatHeightGripId = 303;
constexpr ui_core::WidgetId kChatWidthGripId = 304;
constexpr ui_core::WidgetId kChatScrollUpId = 305;
constexpr ui_core::WidgetId kChatScrollDownId = 306;
constexpr ui_core::WidgetId kChatThumbId = 308;
constexpr ui_core::WidgetId kChatChannelButtonId = 311;
constexpr ui_core::WidgetId kChatNamesButtonId = 320;
constexpr ui_core::WidgetId kChatFirstNameRowId = 321;
constexpr ui_core::WidgetId kChatFirstChannelRowId = 330;

constexpr float kChatRowHeight = ChatWindow::kRowHeight;
constexpr float kChatLineHeight = 14.0F;     // one wrapped log row
constexpr float kChatMenuRowHeight = 16.0F;  // one row of the two pop-up lists
constexpr float kChatScrollColumn = 14.0F;
constexpr float kChatMinWidth = 550.0F;
constexpr float kChatMaxWidth = 2000.0F;
constexpr std::size_t kChatLargestStep = 6;

constexpr Color kChatLogBackground{0.0F, 0.0F, 0.0F, 0.8F};
constexpr Color kChatTrack{0.0F, 0.0F, 0.0F, 0.3F};
constexpr Color kChatArrow{0.3F, 0.3F, 0.4F, 1.0F};
constexpr Color kChatArrowHovered{0.5F, 0.5F, 0.6F, 1.0F};
constexpr Color kChatArrowGlyph{0.8F, 0.8F, 0.8F, 1.0F};
constexpr Color kChatThumb{0.5F, 0.5F, 0.6F, 0.8F};
constexpr Color kChatThumbActive{0.6F, 0.6F, 0.7F, 0.9F};
constexpr Color kChatGripLine{0.4F, 0.4F, 0.5F, 0.8F};
constexpr Color kChatRowBackground{0.0F, 0.0F, 0.0F, 0.6F};
constexpr Color kChatMenuBackground{0.1F, 0.1F, 0.13F, 0.97F};
constexpr Color kChatMenuHover{0.28F, 0.28F, 0.36F, 1.0F};
constexpr Color kChatNameText{0.9F, 0.9F, 0.9F, 1.0F};
constexpr Color kChatSizeButton{0.55F, 0.55F, 0.6F, 1.0F};
constexpr Color kChatTexturedTint{1.0F, 1.0F, 1.0F, 1.0F};

const std::array<std::string, 3> kChatChannelLabels = {"Public", "Party", "Guild"};
constexpr std::array<Color, 3> kChatChannelColors = {ChatWindow::kWhite, ChatWindow::kPartyColor,
                                                     ChatWindow::kGuildColor};

Color chat_channel_color(ChatChannel channel) {
  return kChatChannelColors.at(static_cast<std::size_t>(channel));
}

void chat_clear_field(ui_core::TextInput& field) {
  field.text.clear();
  field.cursor = 0;
  field.selection_anchor.reset();
}

void chat_set_field(ui_core::TextInput& field, std::string text) {
  field.text = std::move(text);
  field.selection_anchor.reset();
  field.move_cursor_to_end();
}

// A line sent on a channel: a line that already names its channel or a
// command goes unchanged, otherwise the channel's prefix is put in front.
events::GameEvent chat_channel_line(std::string text, ChatChannel channel) {
  const char first = text.empty() ? '\0' : text.front();
  if (first != '/' && first != '$' && first != '%') {
    if (channel == ChatChannel::Guild) text.insert(0, "$");
    if (channel == ChatChannel::Party) text.insert(0, "%");
  }
  return events::GameEvent::make(events::SubmitChatLine{std::move(text)});
}

// The nearest whole row, halves away from zero; NaN and infinities
// saturate instead of reaching an undefined conversion.
std::int64_t chat_nearest_row(double value) {
  return common::saturating_cast<std::int64_t>(std::round(value));
}

std::size_t chat_clamp_row(std::int64_t row, std::size_t largest) {
  if (row <= 0) return 0;
  return std::min(static_cast<std::size_t>(row), largest);
}

// A pop-up list of 16-pixel rows over everything: its background, a
// highlight under the hovered row, each label at (row left + text_dx, row
// top + 12) in its colour. The row clicked this frame, if any.
std::optional<std::size_t> chat_popup_list(UiFrame& frame, const Rect& list,
                                           ui_core::WidgetId first_id,
                                           std::span<const std::string> labels,
                                           std::span<const Color> colors, float text_dx) {
  frame.begin_popup_layer(list);
  ui_core::draw::push_flat_quad(frame.draw_calls, list.x, list.y, list.width, list.height,
                                kChatMenuBackground);
  std::optional<std::size_t> clicked;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Rect row{list.x, list.y + kChatMenuRowHeight * static_cast<float>(i), list.width,
                   kChatMenuRowHeight};
    const auto r = frame.interact(first_id + static_cast<ui_core::WidgetId>(i), row);
    if (r.hovered) {
      ui_core::draw::push_flat_quad(frame.draw_calls, row.x, row.y, row.width, row.height,
                                    kChatMenuHover);
      frame.pointer_on_control = true;
    }
    frame.text(row.x + text_dx, row.y + 12.0F, labels[i], colors[i % colors.size()]);
    if (r.clicked) clicked = i;
  }
  frame.popup_layer = false;
  return clicked;
}

// The tallest log the surface leaves room for.
float chat_max_log(Vec2 surface) { return std::max(surface.y - 72.0F, 0.0F); }

// What a first build sets in the window's state on a surface of
// `surface`: its size step, 550 wide, 4 from the left edge and its bottom
// edge 4 above the surface's.
void chat_first_place(ChatWindowState& state, Vec2 surface, std::size_t size_index) {
  state.size_index = std::min(size_index, kChatLargestStep);
  state.log_height = ChatWindow::kSizeStepHeights.at(state.size_index);
  state.width = kChatMinWidth;
  state.x = 4.0F;
  state.y = surface.y - kChatRowHeight - state.log_height - 4.0F;
  state.initialized = true;
}

// Keeps the window on the surface: its log no taller than the surface
// leaves room for, the window no wider than the surface (so that its scroll
// arrows and its buttons, placed from its right edge, stay on it) and at
// least 550 wide where the surface has that, and its corner inside (a
// surface smaller than the window keeps it at the top-left corner). The
// window's rectangle.
Rect chat_keep_on_surface(ChatWindowState& state, Vec2 surface) {
  state.log_height = std::min(state.log_height, chat_max_log(surface));
  const float widest = surface.x > 0.0F ? surface.x : kChatMinWidth;
  state.width = std::clamp(state.width, std::min(kChatMinWidth, widest), widest);
  const bool log_shown = state.size_index != 1 && state.log_height > 0.0F;
  const float total_h = kChatRowHeight + (log_shown ? state.log_height : 0.0F);
  state.x = std::min(std::max(state.x, 0.0F), std::max(surface.x - state.width, 0.0F));
  state.y = std::min(std::max(state.y, 0.0F), std::max(surface.y - total_h, 0.0F));
  return {state.x, state.y, state.width, total_h};
}

}  // namespace

// Where the input row's parts stand this frame.
struct ChatWindow::Layout {
  Rect window;
  float row_top = 0.0F;
  float scale = 1.0F;
  Rect size_button;
  Rect channel_button;
  Rect name_field;
  Rect names_button;
  Rect message_field;
  bool log_shown = false;
};

std::span<const std::string_view> ChatWindow::grf_texture_paths() { return kChatWindowPaths; }

void ChatWindow::add_message(std::string text, ui_core::Color color, ChatLineKind kind) {
  if (text.size() > kMaxLineBytes) {
    // Cut before a character, not inside one.
    std::size_t end = kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) --end;
    text.resize(end);
  }
  lines.push_back({std::move(text), color, kind});
  if (lines.size() > kMaxLines) {
    lines.erase(lines.begin());
    // The rows of the first line go with it, keeping the rest in step.
    if (!wrapped_.empty()) wrapped_.erase(wrapped_.begin());
  }
}

void ChatWindow::add_whisper_in(std::string name, std::string text) {
  add_message("(From " + std::move(name) + ") : " + std::move(text), kWhisperColor,
              ChatLineKind::Whisper);
}

void ChatWindow::add_whisper_out(std::string name, std::string text) {
  add_message("(To " + std::move(name) + ") : " + std::move(text), kWhisperColor,
              ChatLineKind::Whisper);
}

void ChatWindow::remember_whisper(std::string name) {
  if (name.empty()) return;
  std::erase(recent_whispers, name);
  recent_whispers.insert(recent_whispers.begin(), std::move(name));
  if (recent_whispers.size() > kMaxWhisperNames) recent_whispers.resize(kMaxWhisperNames);
}

void ChatWindow::start_whisper(std::string_view name) {
  chat_set_field(whisper_name, std::string(name));
  input_active = true;
  focus_request = true;
}

std::size_t ChatWindow::get_size_index(const ui_core::StateCache& cache) {
  const auto* state = cache.get<ChatWindowState>(kId);
  return state != nullptr ? state->size_index : kDefaultSizeIndex;
}

Rect ChatWindow::first_rect(Vec2 screen, std::size_t size_index) {
  ChatWindowState state;
  chat_first_place(state, screen, size_index);
  return chat_keep_on_surface(state, screen);
}

std::optional<Rect> ChatWindow::rect_of(const ChatWindowState& state) {
  if (!state.initialized || state.size_index == 0) return std::nullopt;
  const bool log_shown = state.size_index != 1 && state.log_height > 0.0F;
  return Rect{state.x, state.y, state.width,
              kChatRowHeight + (log_shown ? state.log_height : 0.0F)};
}

ChatWindow::Controls ChatWindow::controls(const Rect& window) {
  const float log_h = std::max(window.height - kChatRowHeight, 0.0F);
  const float right = window.x + window.width;
  const float s = window.width / 600.0F;
  const float row_top = window.y + log_h;
  Controls c;
  if (log_h > 0.0F) {
    const float sx = right - kChatScrollColumn;
    c.scroll_up = Rect{sx, window.y, kChatScrollColumn, kChatScrollColumn};
    c.scroll_down =
        Rect{sx, window.y + log_h - kChatScrollColumn, kChatScrollColumn, kChatScrollColumn};
  }
  c.size_button = {right - 4.0F * s - 10.0F, row_top + 6.0F, 10.0F, 10.0F};
  c.channel_button = {right - 4.0F * s - 22.0F, row_top + 6.0F, 10.0F, 10.0F};
  return c;
}

std::vector<events::GameEvent> ChatWindow::build(UiFrame& frame, const WindowData& /*data*/) {
  const bool textures_before = frame.textures_loaded;
  frame.textures_loaded = has_textures;
  auto out = build_window(frame);
  frame.textures_loaded = textures_before;
  return out;
}

std::vector<events::GameEvent> ChatWindow::build_window(UiFrame& frame) {
  const auto& ctx = frame.ctx;

  // State set-up: the first build takes the saved size step.
  auto& state = frame.cache.get_or_default<ChatWindowState>(kId);
  if (!state.initialized) {
    chat_first_place(state, ctx.screen_size, pending_size.value_or(kDefaultSizeIndex));
    pending_size.reset();
  }
  if (state.size_index == 0) {
    rect.reset();
    return {};
  }

  // The grips belong to this window's hit tests from the start.
  frame.enter_window(kId, {state.x, state.y, state.width, kChatRowHeight + state.log_height});

  // Grips: the log's height (its bottom edge) and the window's width.
  const float max_log = chat_max_log(ctx.screen_size);
  const bool log_shown_before = state.size_index != 1 && state.log_height > 0.0F;
  bool grip_started = false;
  if (log_shown_before) {
    const auto grip = frame.drag_handle(
        kChatHeightGripId, {state.x, state.y + state.log_height - 3.0F, state.width, 6.0F}, true);
    if (grip.started) state.resize_start_height = state.log_height;
    if (grip.dragging) {
      state.log_height = std::clamp(state.resize_start_height - grip.delta.y, 0.0F, max_log);
    }
    grip_started = grip.started;
  }
  {
    const float grip_h = kChatRowHeight + (log_shown_before ? state.log_height : 0.0F);
    const auto grip = frame.drag_handle(
        kChatWidthGripId, {state.x + state.width - 3.0F, state.y, 6.0F, grip_h}, true);
    if (grip.started) state.resize_start_width = state.width;
    if (grip.dragging) {
      state.width =
          std::clamp(state.resize_start_width + grip.delta.x, kChatMinWidth, kChatMaxWidth);
    }
    grip_started = grip_started || grip.started;
  }

  // Layout, kept on the surface.
  Layout layout;
  layout.window = chat_keep_on_surface(state, ctx.screen_size);
  layout.log_shown = state.size_index != 1 && state.log_height > 0.0F;
  rect = layout.window;
  frame.ensure_in_z_order(kId);
  frame.enter_window(kId, layout.window);
  if (!frame.is_current_window_occluded() && ctx.left_pressed &&
      layout.window.contains(ctx.pointer)) {
    frame.bring_to_front(kId);
  }

  // Enter: opens the input (and nothing is drawn this frame), or sends.
  std::vector<events::GameEvent> out;
  const bool enter = ctx.enter_pressed && !frame.keyboard_claimed;
  if (enter && !input_active) {
    input_active = true;
    if (ctx.ctrl) {
      state.channel = ChatChannel::Party;
      chat_clear_field(whisper_name);
    } else if (ctx.alt) {
      state.channel = ChatChannel::Guild;
      chat_clear_field(whisper_name);
    }
    frame.set_focus(kMessageFieldId);
    return out;
  }
  if (enter) {
    // Keys typed in the frame of the Enter end the line: the fields are not
    // built once it is sent, and would lose them.
    if (frame.focus == kMessageFieldId) {
      input.process_keys(ctx);
    } else if (frame.focus == kNameFieldId) {
      whisper_name.process_keys(ctx);
    }
    if (auto sent = send_line(state, ctx)) out.push_back(std::move(*sent));
    input_active = false;
  } else if (input_active) {
    browse_history(ctx);
  }

  if (layout.log_shown) draw_log(frame, state);

  // The input row's geometry.
  const float s = state.width / 600.0F;
  const float x = state.x;
  const float right = x + state.width;
  const float t = state.y + (layout.log_shown ? state.log_height : 0.0F);
  layout.row_top = t;
  layout.scale = s;
  const auto controls = ChatWindow::controls(layout.window);
  layout.size_button = controls.size_button;
  layout.channel_button = controls.channel_button;
  layout.name_field = {x + 4.0F * s, t, 90.0F * s, kChatRowHeight};
  layout.names_button = {x + 97.0F * s, t, 8.0F * s, kChatRowHeight};
  const float message_left = x + 108.0F * s;
  const float message_right = std::min(x + 568.0F * s, layout.channel_button.x - 4.0F);
  layout.message_field = {message_left, t, std::max(message_right - message_left, 20.0F),
                          kChatRowHeight};

  if (input_active) {
    draw_input_row(frame, layout);
  } else {
    names_open = false;
  }
  draw_buttons(frame, state, layout);
  move_window(frame, state, layout, grip_started);

  // The width grip's line, last.
  ui_core::draw::push_flat_quad(frame.draw_calls, right - 1.5F, layout.window.y, 3.0F,
                                layout.window.height, kChatGripLine);
  return out;
}

std::optional<events::GameEvent> ChatWindow::send_line(ChatWindowState& state,
                                                       const ui_core::UiContext& ctx) {
  if (formats::trim_unicode_white_space(input.text).empty()) return std::nullopt;
  std::string text = input.text;
  if (history.empty() || history.back() != text) {
    history.push_back(text);
    if (history.size() > kMaxHistory) history.erase(history.begin());
  }
  history_browsing = false;
  unsent_text.clear();
  chat_clear_field(input);

  std::string addressee(formats::trim_unicode_white_space(whisper_name.text));
  const char first = text.front();
  if (first == '%' || ctx.ctrl) {
    state.channel = ChatChannel::Party;
    chat_clear_field(whisper_name);
    return chat_channel_line(std::move(text), ChatChannel::Party);
  }
  if (first == '$' || text.starts_with("/gc ") || ctx.alt) {
    state.channel = ChatChannel::Guild;
    chat_clear_field(whisper_name);
    return chat_channel_line(std::move(text), ChatChannel::Guild);
  }
  if (first == '/') return events::GameEvent::make(events::SubmitChatLine{std::move(text)});
  if (!addressee.empty()) {
    remember_whisper(addressee);
    return events::GameEvent::make(events::SendWhisper{std::move(addressee), std::move(text)});
  }
  return chat_channel_line(std::move(text), state.channel);
}

void ChatWindow::browse_history(const ui_core::UiContext& ctx) {
  if (history_browsing && !ctx.typed_chars.empty()) history_browsing = false;
  if (ctx.up_arrow_pressed && !history.empty()) {
    if (!history_browsing) {
      unsent_text = input.text;
      history_browsing = true;
      history_index = 0;
    } else if (history_index + 1 < history.size()) {
      ++history_index;
    }
    chat_set_field(input, history[history.size() - 1 - history_index]);
  }
  if (ctx.down_arrow_pressed && history_browsing) {
    if (history_index > 0) {
      --history_index;
      chat_set_field(input, history[history.size() - 1 - history_index]);
    } else {
      history_browsing = false;
      chat_set_field(input, unsent_text);
    }
  }
}

void ChatWindow::draw_log(UiFrame& frame, ChatWindowState& state) {
  const auto& font = frame.font;
  const float x = state.x;
  const float y = state.y;
  const float log_h = state.log_height;

  // Every line wrapped to the window, oldest first, in its line's colour.
  const ui_core::draw::MeasureFn measure = [&font](std::string_view t) {
    return font.measure_text(t);
  };
  const float width = state.width - 8.0F;
  const float probe = font.measure_text("Wg");
  wrapped_.resize(lines.size());
  std::size_t row_count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto& wrapped = wrapped_[i];
    if (wrapped.width != width || wrapped.probe != probe || wrapped.text != lines[i].text) {
      wrapped.rows = ui_core::draw::word_wrap(lines[i].text, width, measure, false);
      wrapped.text = lines[i].text;
      wrapped.width = width;
      wrapped.probe = probe;
    }
    row_count += wrapped.rows.size();
  }
  const float fitting = std::floor((log_h - 4.0F) / kChatLineHeight);
  const std::size_t visible = fitting > 0.0F ? static_cast<std::size_t>(fitting) : 0;
  const std::size_t max_scroll = row_count > visible ? row_count - visible : 0;

  const Rect log_rect{x, y, state.width, log_h};
  (void)frame.claim_pointer(log_rect);
  if (const float wheel = frame.take_scroll(log_rect); wheel != 0.0F) {
    const auto wanted =
        static_cast<std::int64_t>(state.scroll) + chat_nearest_row(static_cast<double>(wheel));
    state.scroll = chat_clamp_row(wanted, max_scroll);
  }

  ui_core::draw::push_flat_quad(frame.draw_calls, x, y, state.width, log_h, kChatLogBackground);
  const std::size_t end = row_count > state.scroll ? row_count - state.scroll : 0;
  const std::size_t start = end > visible ? end - visible : 0;
  std::size_t row_no = 0;
  for (std::size_t i = 0; i < lines.size() && row_no < end; ++i) {
    for (const auto& row : wrapped_[i].rows) {
      if (row_no >= start && row_no < end) {
        const auto k = static_cast<float>(row_no - start);
        frame.text(x + 4.0F, y + 4.0F + kChatLineHeight * k + font.ascent(), row, lines[i].color);
      }
      ++row_no;
    }
  }

  // The scrollbar column: track, arrows, thumb.
  const float sx = x + state.width - kChatScrollColumn;
  ui_core::draw::push_flat_quad(frame.draw_calls, sx, y, kChatScrollColumn, log_h, kChatTrack);
  const auto controls = ChatWindow::controls({x, y, state.width, kChatRowHeight + log_h});
  const Rect up_rect = controls.scroll_up.value_or(Rect{});
  const Rect down_rect = controls.scroll_down.value_or(Rect{});
  const auto up = frame.interact(kChatScrollUpId, up_rect);
  const auto down = frame.interact(kChatScrollDownId, down_rect);
  if (up.hovered || down.hovered) frame.pointer_on_control = true;
  const auto draw_arrow = [&](const Rect& r, bool hovered, std::string_view path,
                              std::string_view glyph) {
    if (frame.textures_loaded) {
      ui_core::draw::push_image_quad(frame.draw_calls, r.x, r.y, r.width, r.height,
                                     std::string(path), kChatTexturedTint);
    } else {
      ui_core::draw::push_flat_quad(frame.draw_calls, r.x, r.y, r.width, r.height,
                                    hovered ? kChatArrowHovered : kChatArrow);
      frame.text(r.x + 3.0F, r.y + font.ascent(), glyph, kChatArrowGlyph);
    }
  };
  draw_arrow(up_rect, up.hovered, kChatScrollUp, "▲");
  draw_arrow(down_rect, down.hovered, kChatScrollDown, "▼");
  if (up.clicked) state.scroll = std::min(state.scroll + 1, max_scroll);
  if (down.clicked) state.scroll = state.scroll > 0 ? std::min(state.scroll - 1, max_scroll) : 0;

  if (visible < row_count) {
    const float track = log_h - 2.0F * kChatScrollColumn;
    const float share = static_cast<float>(visible) / static_cast<float>(row_count);
    const float thumb_h = std::max(share * track, 10.0F);
    const float scrolled = static_cast<float>(state.scroll) / static_cast<float>(max_scroll);
    const float top = y + kChatScrollColumn + (1.0F - scrolled) * (track - thumb_h);
    const auto thumb = frame.drag_handle(kChatThumbId, {sx, top, kChatScrollColumn, thumb_h}, true);
    if (thumb.started) state.scroll_drag_start = static_cast<float>(state.scroll);
    if (thumb.dragging) {
      const double wanted = static_cast<double>(state.scroll_drag_start) -
                            static_cast<double>(thumb.delta.y) / static_cast<double>(track) *
                                static_cast<double>(max_scroll);
      state.scroll = chat_clamp_row(chat_nearest_row(wanted), max_scroll);
    }
    ui_core::draw::push_flat_quad(frame.draw_calls, sx + 2.0F, top, 10.0F, thumb_h,
                                  thumb.dragging || thumb.hovered ? kChatThumbActive : kChatThumb);
  }

  // The height grip's line along the log's bottom edge.
  ui_core::draw::push_flat_quad(frame.draw_calls, x, y + log_h - 1.5F, state.width, 3.0F,
                                kChatGripLine);
}

void ChatWindow::draw_input_row(UiFrame& frame, const Layout& layout) {
  const auto& ctx = frame.ctx;
  const Rect& w = layout.window;
  const float t = layout.row_top;
  if (frame.textures_loaded) {
    ui_core::draw::push_image_quad(frame.draw_calls, w.x, t, w.width, kChatRowHeight,
                                   std::string(kChatDialogBg), kChatTexturedTint);
  } else {
    ui_core::draw::push_flat_quad(frame.draw_calls, w.x, t, w.width, kChatRowHeight,
                                  kChatRowBackground);
  }
  const ui_core::TextFieldStyle style =
      frame.textures_loaded ? ui_core::TextFieldStyle{ui_core::text_field_style::Plain{}}
                            : ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}};

  // Focus: a request from `start_whisper`, Tab, or a press on a field.
  if (focus_request) {
    focus_request = false;
    focused_field = kMessageFieldId;
    frame.set_focus(kMessageFieldId);
  }
  if (ctx.tab_pressed) {
    focused_field = focused_field == kMessageFieldId ? kNameFieldId : kMessageFieldId;
    frame.set_focus(focused_field);
  }
  if (ctx.left_pressed) {
    if (layout.name_field.contains(ctx.pointer)) {
      focused_field = kNameFieldId;
    } else if (layout.message_field.contains(ctx.pointer)) {
      focused_field = kMessageFieldId;
    }
  }

  (void)frame.text_input(kNameFieldId, layout.name_field, whisper_name, style);
  const auto names = frame.button(kChatNamesButtonId, layout.names_button, kChatNamesButton0,
                                  kChatNamesButton1, kChatNamesButton2, "▼");
  if (names.clicked && !recent_whispers.empty()) names_open = !names_open;

  if (names_open && !recent_whispers.empty()) {
    const auto n = static_cast<float>(recent_whispers.size());
    float widest = 0.0F;
    for (const auto& name : recent_whispers)
      widest = std::max(widest, frame.font.measure_text(name));
    const Rect list{w.x + 4.0F * layout.scale, t - kChatMenuRowHeight * n,
                    std::max(widest, 101.0F * layout.scale - 6.0F) + 6.0F, kChatMenuRowHeight * n};
    const auto picked = chat_popup_list(frame, list, kChatFirstNameRowId, recent_whispers,
                                        std::span<const Color>(&kChatNameText, 1), 3.0F);
    if (picked) {
      chat_set_field(whisper_name, recent_whispers[*picked]);
      names_open = false;
      focused_field = kNameFieldId;
      frame.set_focus(kNameFieldId);
    } else if (ctx.left_pressed_any && !list.contains(ctx.pointer) &&
               !layout.names_button.contains(ctx.pointer)) {
      names_open = false;
    }
  }

  (void)frame.text_input(kMessageFieldId, layout.message_field, input, style);
}

void ChatWindow::draw_buttons(UiFrame& frame, ChatWindowState& state, const Layout& layout) {
  const auto& ctx = frame.ctx;
  // A small square button: lighter while hovered, on the bubble face when
  // the textures are loaded.
  const auto bubble = [&frame](ui_core::WidgetId id, const Rect& r, Color color) {
    const auto response = frame.interact(id, r);
    if (response.hovered) {
      frame.pointer_on_control = true;
      for (int c = 0; c < 3; ++c) color.at(c) = std::min(color.at(c) + 0.25F, 1.0F);
    }
    if (frame.textures_loaded) {
      ui_core::draw::push_image_quad(frame.draw_calls, r.x, r.y, r.width, r.height,
                                     std::string(kChatBubbleFace), color);
    } else {
      ui_core::draw::push_flat_quad(frame.draw_calls, r.x, r.y, r.width, r.height, color);
    }
    return response;
  };

  if (bubble(kChatChannelButtonId, layout.channel_button, chat_channel_color(state.channel))
          .clicked) {
    state.channel_menu_open = !state.channel_menu_open;
  }
  const bool size_clicked = bubble(kChatSizeButtonId, layout.size_button, kChatSizeButton).clicked;
  if (size_clicked || ctx.f_key_pressed.at(9)) {
    state.size_index = state.size_index >= kChatLargestStep ? 1 : state.size_index + 1;
    const float height = kSizeStepHeights.at(state.size_index);
    state.y -= height - state.log_height;
    state.log_height = height;
  }

  if (!state.channel_menu_open) return;
  float widest = 0.0F;
  for (const auto& label : kChatChannelLabels) {
    widest = std::max(widest, frame.font.measure_text(label));
  }
  const float menu_w = std::max(widest + 8.0F, 72.0F);
  const Rect& button = layout.channel_button;
  const Rect menu{button.x + 10.0F - menu_w, button.y - 3.0F * kChatMenuRowHeight, menu_w,
                  3.0F * kChatMenuRowHeight};
  const auto chosen = chat_popup_list(frame, menu, kChatFirstChannelRowId, kChatChannelLabels,
                                      kChatChannelColors, 4.0F);
  if (chosen) {
    state.channel = static_cast<ChatChannel>(*chosen);
    state.channel_menu_open = false;
    chat_clear_field(whisper_name);
  } else if (ctx.left_pressed_any && !menu.contains(ctx.pointer) && !button.contains(ctx.pointer)) {
    state.channel_menu_open = false;
  }
}

void ChatWindow::move_window(UiFrame& frame, ChatWindowState& state, const Layout& layout,
                             bool grip_started) {
  const auto& ctx = frame.ctx;
  const Vec2 p = ctx.pointer;
  const Rect& w = layout.window;
  const float right = w.x + w.width;
  const float t = layout.row_top;
  const bool on_button = layout.size_button.contains(p) || layout.channel_button.contains(p);
  const bool on_field =
      input_active && (layout.name_field.contains(p) || layout.names_button.contains(p) ||
                       layout.message_field.contains(p));
  const bool on_log = layout.log_shown && w.x <= p.x && p.x <= right - kChatScrollColumn &&
                      w.y <= p.y && p.y <= w.y + std::max(state.log_height - 3.0F, 0.0F);
  const bool on_row = w.x <= p.x && p.x <= right && t <= p.y && p.y <= t + kChatRowHeight;
  // A press that took a grip resizes the window and does not also move it.
  if (ctx.left_pressed && !grip_started && !on_button && !on_field && (on_log || on_row) &&
      frame.pointer_available() && !state.moving) {
    state.moving = true;
    state.grab_x = p.x - w.x;
    state.grab_y = p.y - w.y;
  }
  if (!state.moving) return;
  if (!ctx.left_down) {
    state.moving = false;
    return;
  }
  state.x = std::clamp(p.x - state.grab_x, 0.0F, std::max(ctx.screen_size.x - state.width, 0.0F));
  state.y = std::clamp(p.y - state.grab_y, 0.0F, std::max(ctx.screen_size.y - w.height, 0.0F));
}

}  // namespace kelvanor::ui_component::game
