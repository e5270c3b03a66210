// The running conversation with one NPC: its text, its menu and the input
// the server waits for. The event handling writes it from the NPC messages;
// the NPC dialog window reads it and moves the menu cursor.
//
// Owns: `NpcDialogData`. Threads: main thread. Failure: none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game {

struct NpcDialogData {
  static constexpr std::uint8_t kNone = 0;
  static constexpr std::uint8_t kText = 1;
  static constexpr std::uint8_t kMenu = 2;
  static constexpr std::uint8_t kNumberInput = 3;
  static constexpr std::uint8_t kTextInput = 4;
  static constexpr std::uint8_t kBuyOrSell = 5;

  // The page keeps at most its newest this many bytes: far more than any
  // conversation shows on one page.
  static constexpr std::size_t kMaxTextBytes = std::size_t{64} << 10;

  std::string text;  // the page; successive texts joined with "\n"
  std::vector<std::string> menu_options;
  std::size_t menu_selection = 0;
  std::size_t menu_scroll = 0;
  std::uint32_t npc_id = 0;  // 0 when closed
  bool waiting_for_next = false;
  bool waiting_for_close = false;
  bool open = false;
  bool clear_on_next_text = false;
  // Whether the page holds a line, even an empty one: the next line then
  // goes below it.
  bool page_has_line = false;
  std::uint8_t state = kNone;

  // Appends to the page of the same NPC, else starts a new page; a page
  // past kMaxTextBytes loses its oldest part.
  void open_text(std::uint32_t npc_id, std::string_view text);
  void show_menu(std::uint32_t npc_id, std::vector<std::string> options);
  void close_menu();
  void wait_for_close();
  void close();
};

}  // namespace kelvanor::game
