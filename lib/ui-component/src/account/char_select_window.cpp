#include <kelvanor/ui_component/account/char_select_window.hpp>

#include <algorithm>

namespace kelvanor::ui_component::account {

CharSelectWindow::CharSelectWindow(std::vector<::kelvanor::game::event::CharacterInfo> characters_)
    : characters(std::move(characters_)) {
  std::size_t lowest = 0;
  if (!characters.empty()) {
    lowest =
        std::ranges::min_element(characters, {}, &::kelvanor::game::event::CharacterInfo::char_num)
            ->char_num;
  }
  page = lowest / kSlotsPerPage;
  page_index = lowest % kSlotsPerPage;
}

void CharSelectWindow::open_delete_dialog(std::uint32_t char_id) {
  if (delete_prompt && delete_prompt->char_id == char_id) return;
  status_text.reset();
  delete_prompt = DeletePrompt{char_id, {}, std::nullopt};
}

void CharSelectWindow::set_delete_dialog_error(std::string text) {
  if (delete_prompt) delete_prompt->error = std::move(text);
}

void CharSelectWindow::remove_character(std::uint32_t char_id) {
  std::erase_if(characters, [char_id](const auto& c) { return c.gid == char_id; });
}

}  // namespace kelvanor::ui_component::account
