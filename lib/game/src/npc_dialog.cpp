#include <kelvanor/game/npc_dialog.hpp>

#include <utility>

namespace kelvanor::game {

namespace npc_dialog {
namespace {

// A page whose NPC never asks for Next or Close would grow without end: the
// page keeps its newest part, from a line's start where one is near.
void keep_newest_text(std::string& text) {
  if (text.size() <= NpcDialogData::kMaxTextBytes) return;
  std::size_t cut = text.size() - NpcDialogData::kMaxTextBytes;
  constexpr std::size_t kNear = 4096;
  if (const auto line = text.find('\n', cut); line != std::string::npos && line - cut < kNear) {
    cut = line + 1;
  } else {
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) ++cut;
  }
  text.erase(0, cut);
}

}  // namespace
}  // namespace npc_dialog

void NpcDialogData::open_text(std::uint32_t id, std::string_view new_text) {
  if (!clear_on_next_text && state != kNone && id == npc_id) {
    if (page_has_line) text += '\n';
    text += new_text;
  } else {
    text = std::string(new_text);
    clear_on_next_text = false;
  }
  page_has_line = true;
  npc_dialog::keep_newest_text(text);
  open = true;
  npc_id = id;
  state = kText;
}

void NpcDialogData::show_menu(std::uint32_t id, std::vector<std::string> options) {
  npc_id = id;
  menu_options = std::move(options);
  menu_selection = 0;
  menu_scroll = 0;
  waiting_for_next = false;
  state = kMenu;
}

void NpcDialogData::close_menu() {
  if (!open) {
    close();
    return;
  }
  menu_options.clear();
  menu_selection = 0;
  menu_scroll = 0;
  state = kText;
}

void NpcDialogData::wait_for_close() {
  if (!open) {
    close();
    return;
  }
  waiting_for_close = true;
}

void NpcDialogData::close() { *this = NpcDialogData{}; }

}  // namespace kelvanor::game
