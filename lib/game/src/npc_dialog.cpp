#include <kelvanor/game/npc_dialog.hpp>

#include <utility>

namespace kelvanor::game {

void NpcDialogData::open_text(std::uint32_t id, std::string_view new_text) {
  if (!clear_on_next_text && state != kNone && id == npc_id) {
    if (page_has_line) text += '\n';
    text += new_text;
  } else {
    text = std::string(new_text);
    clear_on_next_text = false;
  }
  page_has_line = true;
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
