#include <gtest/gtest.h>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::mail_friend_translation_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;

constexpr pk::PacketVer kPacketVer = 20120307;

pk::PacketZcMailReqOpen opened_mail(std::int32_t count, std::uint16_t itid, std::string body) {
  pk::PacketZcMailReqOpen m;
  m.mail_id = 7;
  m.header = chars<40>(U"Ola");
  m.from_name = chars<24>(U"Bruno");
  m.delete_time = 1700000000;
  m.money = 500;
  m.count = count;
  m.itid = itid;
  m.atype = 4;
  m.refining_level = 3;
  m.is_identified = true;
  m.slot.card2 = 4002;
  m.msg_len = static_cast<std::uint8_t>(body.size());
  m.msg = std::move(body);
  m.packet_length = static_cast<std::int16_t>(100 + m.msg.size());
  return m;
}

TEST(MailTranslation, OpenedMailAttachmentAndBody) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::uint16_t itid;
    bool attached;
  };
  // The count keeps all 32 bits: 70000 is not cut to 4464.
  const Case attachments[] = {{"no count", 0, 501, false},
                              {"negative count", -1, 501, false},
                              {"no item", 3, 0, false},
                              {"both", 3, 501, true},
                              {"count past 16 bits", 70000, 501, true}};
  for (const auto& c : attachments) {
    const auto got = one<ev::MailOpened>(opened_mail(c.count, c.itid, "oi"), kPacketVer).mail;
    EXPECT_EQ(got.attached_item.has_value(), c.attached) << c.name;
    if (got.attached_item) {
      EXPECT_EQ(got.attached_item->item_id, 501);
      EXPECT_EQ(got.attached_item->amount, c.count);
      EXPECT_EQ(got.attached_item->item_type, 4);
      EXPECT_EQ(got.attached_item->refine, 3);
      EXPECT_TRUE(got.attached_item->identified);
      EXPECT_EQ(got.attached_item->cards, (std::array<std::uint16_t, 4>{0, 4002, 0, 0}));
    }
  }
  const auto mail = one<ev::MailOpened>(opened_mail(0, 0, "oi"), kPacketVer).mail;
  EXPECT_EQ(mail.mail_id, 7);
  EXPECT_EQ(mail.title, "Ola");
  EXPECT_EQ(mail.sender, "Bruno");
  EXPECT_EQ(mail.zeny, 500u);
  EXPECT_EQ(mail.delete_time, 1700000000);

  // The server closes the body with a NUL, which the decoder drops.
  struct Body {
    std::string sent;
    std::string kept;
  };
  const Body bodies[] = {
      {std::string(3, '\0'), ""},
      {std::string("um\0dois\0\0", 9), std::string("um\0dois", 7)},
      {std::string("sem fim\0", 8), "sem fim"},
  };
  for (const auto& b : bodies) {
    EXPECT_EQ(one<ev::MailOpened>(opened_mail(0, 0, b.sent), kPacketVer).mail.body, b.kept);
  }
}

TEST(MailTranslation, ListWindowAndResults) {
  pk::PacketZcMailReqGetList list;
  pk::MailList first;
  first.mail_id = 9;
  first.header = chars<40>(U"Oi");
  first.is_open = 2;
  first.from_name = chars<24>(U"Ana");
  first.delete_time = 5;
  list.mail_list = {first, pk::MailList{}};
  list.mail_number = 99;  // not consulted
  list.packet_length = static_cast<std::int16_t>(8 + 73 * 2);
  const auto mails = one<ev::MailListReceived>(list, kPacketVer).mails;
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].title, "Oi");
  EXPECT_EQ(mails[0].sender, "Ana");
  EXPECT_EQ(mails[0].mail_id, 9u);
  EXPECT_EQ(mails[0].delete_time, 5);
  EXPECT_TRUE(mails[0].opened);
  EXPECT_FALSE(mails[1].opened);

  pk::PacketZcMailWindows window;
  window.atype = 0;
  EXPECT_TRUE(one<ev::MailboxOpened>(window, kPacketVer).open);
  window.atype = 1;
  EXPECT_FALSE(one<ev::MailboxOpened>(window, kPacketVer).open);

  pk::PacketZcAckMailDelete deleted;
  deleted.mail_id = 9;
  deleted.result = 0;
  EXPECT_TRUE(one<ev::MailDeleted>(deleted, kPacketVer).success);
  deleted.result = 1;
  EXPECT_FALSE(one<ev::MailDeleted>(deleted, kPacketVer).success);
  pk::PacketZcMailReqGetItem taken;
  taken.result = -1;
  EXPECT_EQ(one<ev::MailAttachmentTaken>(taken, kPacketVer).result, -1);
  pk::PacketZcAckMailAddItem added;
  added.index = 4;
  added.result = 0;
  const auto attached = one<ev::MailAttachmentAdded>(added, kPacketVer);
  EXPECT_EQ(attached.index, 4);
  EXPECT_TRUE(attached.success);
  pk::PacketZcMailReqSend sent;
  sent.result = 1;
  EXPECT_FALSE(one<ev::MailSendResult>(sent, kPacketVer).success);
  pk::PacketZcMailReceive arrived;
  arrived.mail_id = 10;
  arrived.header = chars<40>(U"Novo");
  arrived.from_name = chars<24>(U"Bo");
  const auto notice = one<ev::MailArrived>(arrived, kPacketVer);
  EXPECT_EQ(notice.title, "Novo");
  EXPECT_EQ(notice.sender, "Bo");
  EXPECT_EQ(notice.mail_id, 10u);
  pk::PacketZcAckMailReturn returned;
  returned.mail_id = 9;
  returned.result = 0;
  EXPECT_TRUE(one<ev::MailReturned>(returned, kPacketVer).success);
}

TEST(FriendTranslation, ListStateAndChanges) {
  pk::PacketZcFriendsList list;
  pk::FRIEND ana;
  ana.aid = 1;
  ana.gid = 2;
  ana.name = chars<24>(U"Ana");
  list.friend_list = {ana};
  list.packet_length = 4 + 32;
  const auto friends = one<ev::FriendListReceived>(list, kPacketVer).friends;
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].name, "Ana");
  EXPECT_EQ(friends[0].account_id, 1u);
  EXPECT_EQ(friends[0].char_id, 2u);
  EXPECT_FALSE(friends[0].online);

  pk::PacketZcFriendsState state;
  state.aid = 1;
  state.gid = 2;
  state.state = false;
  EXPECT_TRUE(one<ev::FriendStateChanged>(state, kPacketVer).online);
  state.state = true;
  EXPECT_FALSE(one<ev::FriendStateChanged>(state, kPacketVer).online);

  pk::PacketZcAddFriendsList added;
  added.result = 0x0101;
  added.aid = 1;
  added.gid = 2;
  added.name_ = chars<24>(U"Ana");
  const auto add = one<ev::FriendAdded>(added, kPacketVer);
  EXPECT_EQ(add.result, 1);
  EXPECT_EQ(add.name, "Ana");
  pk::PacketZcDeleteFriends removed;
  removed.aid = 1;
  removed.gid = 2;
  EXPECT_EQ(one<ev::FriendRemoved>(removed, kPacketVer).character_id, 2u);
  pk::PacketZcReqAddFriends request;
  request.req_aid = 3;
  request.req_gid = 4;
  request.name_ = chars<24>(U"Bo");
  const auto asked = one<ev::FriendRequestReceived>(request, kPacketVer);
  EXPECT_EQ(asked.name, "Bo");
  EXPECT_EQ(asked.account_id, 3u);
  EXPECT_EQ(asked.character_id, 4u);
}

}  // namespace
}  // namespace kelvanor::network::handler::mail_friend_translation_test
