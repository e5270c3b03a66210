// The in-game chat window: the log of coloured lines every part of the
// client writes to (received chat, the player's own lines, notices, errors,
// command replies), the recent whisper partners, and the per-frame window
// that draws the log above a one-line input and turns what the player
// types into chat-line and whisper intents. Its size step, place, width,
// scroll and channel live between frames in the interface state cache
// under the window's id (`ChatWindowState`).
//
// Threads: main thread only. Failure: nothing fails; a blank line is not
// sent, an over-long line is stored whole and wrapped when drawn.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/state.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

// What produced a line of the log; the window shows every kind.
enum class ChatLineKind : std::uint8_t {
  System = 0,
  Public = 1,
  Party = 2,
  Guild = 3,
  Whisper = 4
};

// Where an unprefixed line goes; a whisper is chosen by the name field.
enum class ChatChannel : std::uint8_t { Public = 0, Party = 1, Guild = 2 };

// One line of the log, coloured as a whole.
struct ChatLine {
  std::string text;
  ui_core::Color color{};
  ChatLineKind kind = ChatLineKind::System;

  friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

// What the window keeps between frames under its id; zero-filled until the
// first build initialises it.
struct ChatWindowState {
  std::size_t size_index = 0;  // 0 hidden, 1 input row only, 2..6 log heights
  std::size_t scroll = 0;      // wrapped rows scrolled up from the newest
  float log_height = 0.0F;
  float width = 0.0F;
  float x = 0.0F;
  float y = 0.0F;
  float grab_x = 0.0F;  // pointer minus corner while the window is moved
  float grab_y = 0.0F;
  float resize_start_height = 0.0F;
  float resize_start_width = 0.0F;
  float scroll_drag_start = 0.0F;
  ChatChannel channel = ChatChannel::Public;
  bool initialized = false;
  bool channel_menu_open = false;
  bool moving = false;
};

class ChatWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 300;
  static constexpr ui_core::WidgetId kMessageFieldId = 301;
  static constexpr ui_core::WidgetId kNameFieldId = 317;

  // The log keeps the newest lines, the sent history the newest entries,
  // the recent whisper partners the most recent names.
  static constexpr std::size_t kMaxLines = 100;
  // A longer line keeps its first this many bytes: far more than the log
  // shows of any line people write.
  static constexpr std::size_t kMaxLineBytes = 1024;
  static constexpr std::size_t kMaxHistory = 32;
  static constexpr std::size_t kMaxWhisperNames = 7;
  // The size step reported while the window has no state yet.
  static constexpr std::size_t kDefaultSizeIndex = 5;
  // Log height of each size step, 14 pixels per text row.
  static constexpr std::array<float, 7> kSizeStepHeights = {0, 0, 42, 84, 126, 168, 210};

  static constexpr ui_core::Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};
  static constexpr ui_core::Color kSystemColor{1.0F, 1.0F, 0.4F, 1.0F};
  static constexpr ui_core::Color kErrorColor{1.0F, 0.1F, 0.1F, 1.0F};
  static constexpr ui_core::Color kOwnChatColor{0.0F, 1.0F, 0.0F, 1.0F};
  static constexpr ui_core::Color kPartyColor{0.173F, 0.576F, 0.859F, 1.0F};
  static constexpr ui_core::Color kGuildColor{0.427F, 0.996F, 0.012F, 1.0F};
  static constexpr ui_core::Color kWhisperColor{1.0F, 1.0F, 0.0F, 1.0F};

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Draws the window and returns at most one intent: a chat line
  // (`SubmitChatLine`) or a whisper (`SendWhisper`). The window data is not
  // read.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // Escape on the open input line is the in-game assembly's.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // ---- the log

  // Appends a line; once the log holds more than 100 the oldest goes.
  void add_message(std::string text, ui_core::Color color, ChatLineKind kind);
  void add_notice(std::string text) { add_message(std::move(text), kWhite, ChatLineKind::System); }
  void add_system(std::string text) {
    add_message(std::move(text), kSystemColor, ChatLineKind::System);
  }
  void add_error(std::string text) {
    add_message(std::move(text), kErrorColor, ChatLineKind::System);
  }
  void add_chat(std::string text) { add_message(std::move(text), kWhite, ChatLineKind::Public); }
  void add_own_chat(std::string text) {
    add_message(std::move(text), kOwnChatColor, ChatLineKind::Public);
  }
  void add_chat_colored(std::string text, ui_core::Color color) {
    add_message(std::move(text), color, ChatLineKind::Public);
  }
  void add_party(std::string text) {
    add_message(std::move(text), kPartyColor, ChatLineKind::Party);
  }
  void add_guild(std::string text) {
    add_message(std::move(text), kGuildColor, ChatLineKind::Guild);
  }
  // "(From name) : text" and "(To name) : text".
  void add_whisper_in(std::string name, std::string text);
  void add_whisper_out(std::string name, std::string text);

  // ---- whispers and the saved layout

  // Moves the name to the front of the recent whisper partners; an empty
  // name changes nothing.
  void remember_whisper(std::string name);
  // Opens the input addressed to the name (kept whole, whatever the field's
  // byte limit); the next build focuses the message field.
  void start_whisper(std::string_view name);
  // The size step stored in the cache's chat state, without creating it;
  // 5 when there is none.
  [[nodiscard]] static std::size_t get_size_index(const ui_core::StateCache& cache);

  // ---- where it stands

  // The height of its input row, under the log.
  static constexpr float kRowHeight = 22.0F;
  // Where the window first stands on a screen of `screen` with the size
  // step `size_index`: 550 wide, its bottom edge 4 above the screen's and
  // its left edge 4 right of it; on a narrower screen as wide as the screen,
  // from its left edge. Every frame keeps the window on the screen so: no
  // wider than the screen, and 550 wide at least where the screen has it.
  [[nodiscard]] static ui_core::Rect first_rect(ui_core::Vec2 screen,
                                                std::size_t size_index = kDefaultSizeIndex);
  // Where the window with `state` stands: none while it is hidden or not
  // yet built.
  [[nodiscard]] static std::optional<ui_core::Rect> rect_of(const ChatWindowState& state);
  // Its scroll arrows (while it shows its log: taller than the input row)
  // and its channel and size buttons, in the window's rectangle `window`.
  struct Controls {
    std::optional<ui_core::Rect> scroll_up;
    std::optional<ui_core::Rect> scroll_down;
    ui_core::Rect channel_button;
    ui_core::Rect size_button;
  };
  [[nodiscard]] static Controls controls(const ui_core::Rect& window);

  ui_core::TextInput input = text_field(100);        // the message field (301)
  ui_core::TextInput whisper_name = text_field(24);  // the addressee field (317)
  bool history_browsing = false;
  std::size_t history_index = 0;  // 0 the newest entry; only while browsing
  // The size step taken when the state is first created (from the saved
  // layout), then cleared.
  std::optional<std::size_t> pending_size;
  std::vector<ChatLine> lines;               // oldest first
  std::vector<std::string> history;          // sent lines, oldest first
  std::string unsent_text;                   // the input when history browsing began
  std::vector<std::string> recent_whispers;  // most recent first
  // Where the window stands this frame; none while it is hidden. The world's
  // held-click repeat stays out of it.
  std::optional<ui_core::Rect> rect;
  ui_core::WidgetId focused_field = kMessageFieldId;
  bool input_active = false;  // the input row is shown and Enter sends
  bool has_textures = false;
  bool focus_request = false;  // focus the message field at the next build
  bool names_open = false;     // the recent-names list is open

 private:
  struct Layout;
  // The steps after the state set-up, with the frame's look flag set.
  std::vector<::kelvanor::game::event::GameEvent> build_window(ui_core::UiFrame& frame);
  // Sends the input line (Enter with the input open): none for a blank line.
  std::optional<::kelvanor::game::event::GameEvent> send_line(ChatWindowState& state,
                                                              const ui_core::UiContext& ctx);
  void browse_history(const ui_core::UiContext& ctx);
  void draw_log(ui_core::UiFrame& frame, ChatWindowState& state);
  void draw_input_row(ui_core::UiFrame& frame, const Layout& layout);
  void draw_buttons(ui_core::UiFrame& frame, ChatWindowState& state, const Layout& layout);
  void move_window(ui_core::UiFrame& frame, ChatWindowState& state, const Layout& layout,
                   bool grip_started);

  // A line's rows as last wrapped, kept beside `lines` in its order, so that
  // a line is wrapped when it comes or the width or font changes, not every
  // frame.
  struct WrappedLine {
    std::string text;
    float width = -1.0F;
    float probe = -1.0F;
    std::vector<std::string> rows;
  };
  std::vector<WrappedLine> wrapped_;
};

}  // namespace kelvanor::ui_component::game
