#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

#include <utility>

namespace kelvanor::ui_component::game {

namespace {
constexpr const char* kCardOkButton = "data/texture/유저인터페이스/btn_ok.bmp";
}  // namespace

std::span<const std::string_view> CardInsertDialog::grf_texture_paths() { return {}; }

void CardInsertDialog::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (!lookup) return;
  if (const auto size = lookup(kCardOkButton)) {
    ok_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

void CardInsertDialog::open(std::uint16_t card, std::string name, std::vector<EligibleItem> rows) {
  card_index = card;
  title = std::move(name);
  items = std::move(rows);
  selected.reset();
  scroll_row = 0;
  open_ = true;
}

std::vector<std::string> CardInsertDialog::pending_texture_paths() const {
  std::vector<std::string> paths;
  for (const auto& item : items) {
    if (item.icon_path) paths.push_back(*item.icon_path);
  }
  return paths;
}

}  // namespace kelvanor::ui_component::game
