#include "events/mail.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::mail {

namespace {

namespace ev = game::event;

game::MailState& mailbox(App& app) { return app.game.game_state.character.mail; }

// A mail deleted or returned leaves the list; the page follows the shorter
// list, and the reading view closes when it showed that mail.
void forget_mail(game::MailState& mail, std::int32_t mail_id) {
  const auto id = static_cast<std::uint32_t>(mail_id);
  std::erase_if(mail.mails, [id](const game::MailEntry& entry) { return entry.mail_id == id; });
  mail.clamp_page();
  if (mail.opened_mail && mail.opened_mail->mail_id == mail_id) {
    mail.opened_mail.reset();
    mail.mail_opened = false;
  }
}

}  // namespace

void request_mail_list(App& app) {
  app.send_request(network::sender::build_mail_get_list_packet());
}

namespace {

// The list asked for again after the server's word changed it.
void refresh_mail_list(App& app) {
  app.send_own_request(network::sender::build_mail_get_list_packet());
}

}  // namespace

void on_mailbox_opened(App& app, EventLoop& /*loop*/, const ev::MailboxOpened& p) {
  auto& mail = mailbox(app);
  mail.clear();
  if (!p.open) return;
  mail.mailbox_open = true;
  mail.compose_mode = false;
  refresh_mail_list(app);
}

void on_mail_list_received(App& app, EventLoop& /*loop*/, ev::MailListReceived& p) {
  auto& mail = mailbox(app);
  mail.mails = std::move(p.mails);
  mail.clamp_page();
}

void on_mail_opened(App& app, EventLoop& /*loop*/, ev::MailOpened& p) {
  if (const auto& item = p.mail.attached_item) {
    const auto& resources = app.game.game_state.tables.item_resources;
    if (const auto name = resources.get_resource_name_for(item->item_id, item->identified)) {
      app.preload_item_icons({resources::ui::item::icon(*name)});
    }
  }
  auto& mail = mailbox(app);
  mail.opened_mail = std::move(p.mail);
  mail.mail_opened = true;
}

void on_mail_deleted(App& app, EventLoop& /*loop*/, const ev::MailDeleted& p) {
  if (!waits::take(app, ev::GameEventKind::MailDeleted, waits::Stage::MailDeletion,
                   {.object_id = static_cast<std::uint32_t>(p.mail_id)})) {
    return;
  }
  if (!p.success) {
    app.world.windows.chat.add_error("Cannot delete a mail that still has attachments.");
    return;
  }
  forget_mail(mailbox(app), p.mail_id);
}

void on_mail_attachment_taken(App& app, EventLoop& /*loop*/, const ev::MailAttachmentTaken& p) {
  switch (p.result) {
    case 0:
      if (auto& opened = mailbox(app).opened_mail) {
        opened->zeny = 0;
        opened->attached_item.reset();
      }
      break;
    case 1:
      app.world.windows.chat.add_error("Cannot receive zeny: it would exceed the limit.");
      break;
    default:
      app.world.windows.chat.add_error("Cannot receive item: not enough space or weight.");
      break;
  }
}

void on_mail_attachment_added(App& app, EventLoop& /*loop*/, const ev::MailAttachmentAdded& p) {
  auto& mail = mailbox(app);
  if (!p.success) {
    mail.pending_attachment.reset();
    app.world.windows.chat.add_error("This item cannot be attached.");
    return;
  }
  if (!mail.pending_attachment) return;
  mail.attached_item = std::exchange(mail.pending_attachment, std::nullopt);
}

void on_mail_send_result(App& app, EventLoop& /*loop*/, const ev::MailSendResult& p) {
  if (!waits::take(app, ev::GameEventKind::MailSendResult, waits::Stage::MailSending)) return;
  auto& mail = mailbox(app);
  mail.send_waiting = false;
  if (!p.success) {
    app.world.windows.chat.add_error("The recipient does not exist.");
    return;
  }
  mail.switch_to_inbox();
  app.world.windows.chat.add_system("Mail sent.");
  refresh_mail_list(app);
}

void on_mail_arrived(App& app, EventLoop& /*loop*/, const ev::MailArrived& p) {
  if (p.mail_id == 0) return;
  app.world.windows.chat.add_system("You've got mail.");
  const auto& mail = mailbox(app);
  if (mail.mailbox_open && !mail.compose_mode) refresh_mail_list(app);
}

void on_mail_returned(App& app, EventLoop& /*loop*/, const ev::MailReturned& p) {
  if (!waits::take(app, ev::GameEventKind::MailReturned, waits::Stage::MailReturn,
                   {.object_id = static_cast<std::uint32_t>(p.mail_id)})) {
    return;
  }
  if (!p.success) {
    app.world.windows.chat.add_error("Failed to return the mail.");
    return;
  }
  forget_mail(mailbox(app), p.mail_id);
  refresh_mail_list(app);
}

}  // namespace kelvanor::client_core::events::mail
