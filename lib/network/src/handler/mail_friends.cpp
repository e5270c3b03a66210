// The messages of the mailbox (its window, the list, an opened mail, the
// results of deleting, taking and attaching, sending and returning, a new
// mail's notice) and of the friend list (the list, a friend's state, an
// addition, a removal and a request).
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

void mail_window(const pk::PacketZcMailWindows& m, PacketVer, Events& out) {
  push(out, ev::MailboxOpened{m.atype == 0});
}

void mail_list(const pk::PacketZcMailReqGetList& m, PacketVer, Events& out) {
  std::vector<game::MailEntry> mails;
  mails.reserve(m.mail_list.size());
  for (const auto& r : m.mail_list) {
    mails.push_back({cstr(r.header), cstr(r.from_name), r.mail_id, r.delete_time, r.is_open != 0});
  }
  push(out, ev::MailListReceived{std::move(mails)});
}

void mail_opened(const pk::PacketZcMailReqOpen& m, PacketVer, Events& out) {
  game::OpenedMail mail;
  mail.mail_id = m.mail_id;
  mail.title = cstr(m.header);
  mail.sender = cstr(m.from_name);
  // Only the padding goes: a NUL inside the text is part of it.
  mail.body = m.msg;
  while (!mail.body.empty() && mail.body.back() == '\0') mail.body.pop_back();
  mail.zeny = m.money;
  if (m.count > 0 && m.itid != 0) {
    game::MailItem item;
    item.cards = {m.slot.card1, m.slot.card2, m.slot.card3, m.slot.card4};
    item.amount = m.count;
    item.item_id = m.itid;
    item.item_type = m.atype;
    item.refine = m.refining_level;
    item.identified = m.is_identified;
    item.damaged = m.is_damaged;
    mail.attached_item = item;
  }
  mail.delete_time = m.delete_time;
  push(out, ev::MailOpened{std::move(mail)});
}

void mail_deleted(const pk::PacketZcAckMailDelete& m, PacketVer, Events& out) {
  push(out, ev::MailDeleted{m.mail_id, m.result == 0});
}

void attachment_taken(const pk::PacketZcMailReqGetItem& m, PacketVer, Events& out) {
  push(out, ev::MailAttachmentTaken{m.result});
}

void attachment_added(const pk::PacketZcAckMailAddItem& m, PacketVer, Events& out) {
  push(out, ev::MailAttachmentAdded{m.index, m.result == 0});
}

void mail_sent(const pk::PacketZcMailReqSend& m, PacketVer, Events& out) {
  push(out, ev::MailSendResult{m.result == 0});
}

void mail_arrived(const pk::PacketZcMailReceive& m, PacketVer, Events& out) {
  push(out, ev::MailArrived{cstr(m.header), cstr(m.from_name), m.mail_id});
}

void mail_returned(const pk::PacketZcAckMailReturn& m, PacketVer, Events& out) {
  push(out, ev::MailReturned{m.mail_id, m.result == 0});
}

// The list carries no online state: it arrives with each friend's state.
void friend_list(const pk::PacketZcFriendsList& m, PacketVer, Events& out) {
  std::vector<ev::FriendData> friends;
  friends.reserve(m.friend_list.size());
  for (const auto& r : m.friend_list) friends.push_back({cstr(r.name), r.aid, r.gid, false});
  push(out, ev::FriendListReceived{std::move(friends)});
}

// A state of 0 means online.
void friend_state(const pk::PacketZcFriendsState& m, PacketVer, Events& out) {
  push(out, ev::FriendStateChanged{m.aid, m.gid, !m.state});
}

void friend_added(const pk::PacketZcAddFriendsList& m, PacketVer, Events& out) {
  push(out, ev::FriendAdded{cstr(m.name_), m.aid, m.gid,
                            static_cast<std::uint8_t>(static_cast<std::uint16_t>(m.result))});
}

void friend_removed(const pk::PacketZcDeleteFriends& m, PacketVer, Events& out) {
  push(out, ev::FriendRemoved{m.aid, m.gid});
}

void friend_request(const pk::PacketZcReqAddFriends& m, PacketVer, Events& out) {
  push(out, ev::FriendRequestReceived{cstr(m.name_), m.req_aid, m.req_gid});
}

}  // namespace

void register_mail_friend_translations(TranslationTable& table) {
  table.on<pk::PacketZcMailWindows, mail_window>();
  table.on<pk::PacketZcMailReqGetList, mail_list>();
  table.on<pk::PacketZcMailReqOpen, mail_opened>();
  table.on<pk::PacketZcAckMailDelete, mail_deleted>();
  table.on<pk::PacketZcMailReqGetItem, attachment_taken>();
  table.on<pk::PacketZcAckMailAddItem, attachment_added>();
  table.on<pk::PacketZcMailReqSend, mail_sent>();
  table.on<pk::PacketZcMailReceive, mail_arrived>();
  table.on<pk::PacketZcAckMailReturn, mail_returned>();
  table.on<pk::PacketZcFriendsList, friend_list>();
  table.on<pk::PacketZcFriendsState, friend_state>();
  table.on<pk::PacketZcAddFriendsList, friend_added>();
  table.on<pk::PacketZcDeleteFriends, friend_removed>();
  table.on<pk::PacketZcReqAddFriends, friend_request>();
}

}  // namespace kelvanor::network::handler
