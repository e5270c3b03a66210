#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>

#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::size_t kMessageBytes = 79;

InputDialogConfig talkbox_config() {
  InputDialogConfig config;
  config.layout = input_dialog_layout::Full{std::string("Message:"), true};
  config.max_len = kMessageBytes;
  config.escape_cancels = true;
  return config;
}

}  // namespace

SkillTalkboxDialog::SkillTalkboxDialog(models::enums::SkillEnum skill, std::uint16_t level,
                                       std::uint16_t x, std::uint16_t y)
    : dialog(talkbox_config(), kDialogId), skill_(skill), level_(level), x_(x), y_(y) {}

std::vector<events::GameEvent> SkillTalkboxDialog::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  dialog.textured = has_textures;
  std::vector<events::GameEvent> out;
  switch (dialog.build(frame)) {
    case InputDialogAnswer::None:
      break;
    case InputDialogAnswer::Ok:
      if (!dialog.input.text.empty()) {
        // The request carries the numbers as the server's signed fields.
        out.push_back(events::GameEvent::make(events::UseGroundSkillWithText{
            static_cast<std::uint16_t>(skill_.id()), static_cast<std::int16_t>(level_),
            static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_), dialog.input.text}));
      }
      break;
    case InputDialogAnswer::Cancel:
      out.push_back(events::GameEvent::from_kind(events::GameEventKind::CloseTransientDialog));
      break;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
