#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>

#include <fmt/format.h>

#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::size_t kExpelReasonBytes = 39;

InputDialogConfig expel_prompt_config(std::string_view name) {
  InputDialogConfig config;
  config.layout = input_dialog_layout::Full{fmt::format("Reason for expelling {}:", name), true};
  config.max_len = kExpelReasonBytes;
  config.escape_cancels = true;
  return config;
}

}  // namespace

GuildExpelDialog::GuildExpelDialog(std::uint32_t account, std::uint32_t character, std::string name)
    : dialog(expel_prompt_config(name), kDialogId),
      member_name(std::move(name)),
      account_id(account),
      char_id(character) {}

bool GuildExpelDialog::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  dialog.set_texture_sizes(lookup);
  return dialog.container.has_textures;
}

std::vector<events::GameEvent> GuildExpelDialog::build(ui_core::UiFrame& frame,
                                                       const WindowData& /*data*/) {
  dialog.textured = has_textures;
  std::vector<events::GameEvent> out;
  switch (dialog.build(frame)) {
    case InputDialogAnswer::None:
      break;
    case InputDialogAnswer::Ok:
      out.push_back(events::GameEvent::make(
          events::ExpelGuildMember{member_name, dialog.input.text, account_id, char_id}));
      break;
    case InputDialogAnswer::Cancel:
      out.push_back(events::GameEvent::from_kind(events::GameEventKind::CloseTransientDialog));
      break;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
