// The character select screen: the account's characters on nine slots,
// three a page, the selected slot, the delete prompt and the status line.
// This form holds the state the client core and the server's answers
// change; the drawing and the buttons join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event_records.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::account {

// The open delete prompt: for which character, and the server's refusal.
struct DeletePrompt {
  std::uint32_t char_id = 0;
  std::string input;  // the birth date as typed: secret, never logged
  std::optional<std::string> error;
};

class CharSelectWindow {
 public:
  static constexpr std::size_t kSlotsPerPage = 3;

  // The selection is on the lowest slot the characters hold (0 for none).
  explicit CharSelectWindow(std::vector<::kelvanor::game::event::CharacterInfo> characters_);

  // Opens the prompt for the character; the same character's open prompt
  // stays as it is.
  void open_delete_dialog(std::uint32_t char_id);
  void close_delete_dialog() { delete_prompt.reset(); }
  // Dropped while no prompt is open.
  void set_delete_dialog_error(std::string text);
  void set_delete_status(std::string text) { status_text = std::move(text); }
  // Removes every character with the id; the selection stays where it is.
  void remove_character(std::uint32_t char_id);

  std::vector<::kelvanor::game::event::CharacterInfo> characters;
  std::size_t total_slots = 9;
  std::size_t page = 0;
  std::size_t page_index = 0;
  std::optional<DeletePrompt> delete_prompt;
  std::optional<std::string> status_text;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::account
