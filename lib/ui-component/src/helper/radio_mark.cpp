#include <kelvanor/ui_component/helper/radio_mark.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

namespace kelvanor::ui_component::helper::radio_mark {

void draw(ui_core::UiFrame& frame, float x, float y, bool selected, bool textured) {
  if (textured) {
    window_chrome::draw_textured_quad(frame, x, y, 12, 12, selected ? kOnPath : kOffPath);
    return;
  }
  window_chrome::push_quad(frame, x, y + 2, 10, 10, selected ? kChosen : kNotChosen);
}

}  // namespace kelvanor::ui_component::helper::radio_mark
