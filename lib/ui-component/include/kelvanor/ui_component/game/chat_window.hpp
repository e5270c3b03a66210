// The in-game chat window. This form holds what the session changes and the
// saved layout use: the stored height step and the system lines added to the
// log; the log's drawing, the input line and the tabs join it with the
// window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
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

class ChatWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 300;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::TextInput input = text_field(100);        // the chat line (301)
  ui_core::TextInput whisper_name = text_field(24);  // the whisper name field (317)
  // The field the window focuses: the chat line (301) or the whisper name (317).
  ui_core::WidgetId focused_field = 301;
  bool has_textures = false;

  // The height step drawn when none was stored.
  static constexpr std::uint8_t kDefaultSizeIndex = 5;

  // The stored height step: 0 closed, 1 collapsed, up to 5.
  [[nodiscard]] std::uint8_t get_size_index() const {
    return size_index.value_or(kDefaultSizeIndex);
  }
  void set_size_index(std::uint8_t step) { size_index = step; }
  // Appends a system line to the log.
  void add_system(std::string text) { system_lines.push_back(std::move(text)); }
  // Puts the name in the whisper name field and focuses the chat line, so
  // that what the player types next goes to that name.
  void start_whisper(std::string_view name) {
    whisper_name.text = std::string(name);
    whisper_name.move_cursor_to_end();
    focused_field = 301;
  }

  // One line of the log: its text, colour (red, green, blue, alpha) and
  // kind (0 notices and messages, 1 public chat, 2 party, 3 guild, 4 whispers).
  struct ChatLine {
    std::string text;
    std::array<float, 4> colour{};
    std::uint8_t kind = 0;

    friend bool operator==(const ChatLine&, const ChatLine&) = default;
  };
  // The log keeps the newest lines only.
  static constexpr std::size_t kMaxLines = 100;
  static constexpr std::array<float, 4> kPartyColour{0.173F, 0.576F, 0.859F, 1.0F};
  static constexpr std::array<float, 4> kGuildColour{0.427F, 0.996F, 0.012F, 1.0F};
  static constexpr std::array<float, 4> kWhisperColour{1.0F, 1.0F, 0.0F, 1.0F};

  // Appends a line; the oldest goes once the log is full.
  void add_message(std::string text, std::array<float, 4> colour, std::uint8_t kind) {
    lines.push_back({std::move(text), colour, kind});
    if (lines.size() > kMaxLines) lines.erase(lines.begin());
  }
  void add_notice(std::string text) { add_message(std::move(text), {1.0F, 1.0F, 1.0F, 1.0F}, 0); }
  void add_error(std::string text) { add_message(std::move(text), {1.0F, 0.1F, 0.1F, 1.0F}, 0); }
  void add_chat(std::string text) { add_message(std::move(text), {1.0F, 1.0F, 1.0F, 1.0F}, 1); }
  void add_own_chat(std::string text) { add_message(std::move(text), {0.0F, 1.0F, 0.0F, 1.0F}, 1); }
  void add_chat_colored(std::string text, std::array<float, 4> colour) {
    add_message(std::move(text), colour, 1);
  }
  void add_party(std::string text) { add_message(std::move(text), kPartyColour, 2); }
  void add_guild(std::string text) { add_message(std::move(text), kGuildColour, 3); }
  void add_whisper_in(std::string name, std::string text) {
    add_message("(From " + std::move(name) + ") : " + std::move(text), kWhisperColour, 4);
  }
  void add_whisper_out(std::string name, std::string text) {
    add_message("(To " + std::move(name) + ") : " + std::move(text), kWhisperColour, 4);
  }
  // The most recent whisper partners come first, each once.
  static constexpr std::size_t kMaxWhisperNames = 7;
  // Moves the name to the front of the recent whisper names; an empty name
  // changes nothing.
  void remember_whisper(std::string name) {
    if (name.empty()) return;
    std::erase(whisper_names, name);
    whisper_names.insert(whisper_names.begin(), std::move(name));
    if (whisper_names.size() > kMaxWhisperNames) whisper_names.resize(kMaxWhisperNames);
  }
  std::vector<std::string> whisper_names;

  std::optional<std::uint8_t> size_index;
  std::vector<std::string> system_lines;
  std::vector<ChatLine> lines;
  // Whether the input line takes the keys, and where the window was last
  // drawn (left, top, width, height; none before its first frame): the
  // world's mouse and key handling stay out of both.
  bool input_active = false;
  std::optional<std::array<float, 4>> last_area;
  // The input shows an entry of the sent history, and what it held when
  // the browsing began.
  bool history_browsing = false;
  std::string unsent_text;
};

}  // namespace kelvanor::ui_component::game
