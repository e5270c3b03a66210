#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>

#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::uint32_t kDialogId = 421;
constexpr std::size_t kAmountBytes = 6;

InputDialogConfig drop_config(std::int16_t amount, std::string_view item_name) {
  InputDialogConfig config;
  config.initial_text = std::to_string(amount);
  config.layout = input_dialog_layout::Compact{std::string(item_name)};
  config.max_value = amount;
  config.max_len = kAmountBytes;
  config.escape_cancels = true;
  config.digits_only = true;
  return config;
}

events::GameEvent close_intent() {
  return events::GameEvent::from_kind(events::GameEventKind::CloseTransientDialog);
}

}  // namespace

DropQuantityDialog::DropQuantityDialog(std::int16_t index_, std::int16_t amount_,
                                       std::string_view item_name)
    : dialog(drop_config(amount_, item_name), kDialogId), index(index_), amount(amount_) {}

std::vector<events::GameEvent> DropQuantityDialog::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  dialog.textured = has_grf_textures_;
  std::vector<events::GameEvent> out;
  switch (dialog.build(frame)) {
    case InputDialogAnswer::None:
      break;
    case InputDialogAnswer::Ok: {
      const std::int16_t count = dialog.value_i16().value_or(0);
      if (count > 0) {
        out.push_back(
            events::GameEvent::make(events::DropItem{static_cast<std::uint16_t>(index), count}));
      } else {
        out.push_back(close_intent());
      }
      break;
    }
    case InputDialogAnswer::Cancel:
      out.push_back(close_intent());
      break;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
