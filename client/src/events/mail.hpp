// The mailbox kept in step with the zone server: opening and closing it,
// the mail list, the opened mail, and the answers to deleting, returning,
// sending, attaching and taking out attachments; new mail is announced.
// Several answers ask the server for the list again.
//
// Threads: main thread. Failure: none; an answer about a mail the list
// does not hold changes only what it finds, and list requests are dropped
// without a connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::mail {

// Asks the server for the mail list.
void request_mail_list(App& app);

void on_mailbox_opened(App& app, EventLoop& loop, const ev::MailboxOpened& p);
void on_mail_list_received(App& app, EventLoop& loop, ev::MailListReceived& p);
void on_mail_opened(App& app, EventLoop& loop, ev::MailOpened& p);
void on_mail_deleted(App& app, EventLoop& loop, const ev::MailDeleted& p);
void on_mail_attachment_taken(App& app, EventLoop& loop, const ev::MailAttachmentTaken& p);
void on_mail_attachment_added(App& app, EventLoop& loop, const ev::MailAttachmentAdded& p);
void on_mail_send_result(App& app, EventLoop& loop, const ev::MailSendResult& p);
void on_mail_arrived(App& app, EventLoop& loop, const ev::MailArrived& p);
void on_mail_returned(App& app, EventLoop& loop, const ev::MailReturned& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::MailboxOpened, on_mailbox_opened>(),
    arm<ev::MailListReceived, on_mail_list_received>(),
    arm<ev::MailOpened, on_mail_opened>(),
    arm<ev::MailDeleted, on_mail_deleted>(),
    arm<ev::MailAttachmentTaken, on_mail_attachment_taken>(),
    arm<ev::MailAttachmentAdded, on_mail_attachment_added>(),
    arm<ev::MailSendResult, on_mail_send_result>(),
    arm<ev::MailArrived, on_mail_arrived>(),
    arm<ev::MailReturned, on_mail_returned>(),
};

}  // namespace kelvanor::client_core::events::mail
