// Chat, broadcasts and requests of the social messages over a real
// connection to a scripted zone server on 127.0.0.1: what the server sends
// arrives on the event channel, what the client sends arrives byte for byte.
#include <gtest/gtest.h>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include "network_thread.hpp"

namespace kelvanor::network::social_e2e_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::wire;
using Bytes = std::vector<std::uint8_t>;

constexpr pk::PacketVer kPacketVer = 20120307;

struct ZoneLink : testing::ZoneLink {
  ZoneLink() : testing::ZoneLink(kPacketVer) {}
};

TEST(SocialScript, BroadcastAndChatArriveAsEvents) {
  ZoneLink link;
  ASSERT_TRUE(link.zone);
  pk::PacketZcBroadcast broadcast;
  broadcast.msg = std::string("blue@Manutenção às 20h") + '\0';
  pk::PacketZcNotifyChat chat;
  chat.gid = 110;
  chat.msg = std::string("Ana : oi") + '\0';
  Bytes both = wire(broadcast, kPacketVer);
  const Bytes chat_bytes = wire(chat, kPacketVer);
  both.insert(both.end(), chat_bytes.begin(), chat_bytes.end());
  ASSERT_TRUE(link.zone->write(both));

  const auto shown = link.net.next<ev::BroadcastReceived>();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "Manutenção às 20h");
  EXPECT_TRUE(std::holds_alternative<ev::BannerOnce>(shown->banner));
  const auto said = link.net.next<ev::ChatReceived>();
  ASSERT_TRUE(said);
  EXPECT_EQ((std::tuple{said->text, said->gid}), (std::tuple{std::string("Ana : oi"), 110u}));
}

TEST(SocialScript, ChatWhisperAndGuildChatArriveByteForByte) {
  ZoneLink link;
  ASSERT_TRUE(link.zone);
  const Bytes chat = sender::build_chat_packet("Ana : olá", kPacketVer);
  const Bytes whisper = sender::build_whisper_packet("Bo", "tudo bem?");
  link.net.send(command::Send{chat});
  link.net.send(command::Send{whisper});
  EXPECT_EQ(link.zone->read_exact(chat.size()), chat);
  EXPECT_EQ(link.zone->read_exact(whisper.size()), whisper);
  const Bytes guild_chat = sender::build_guild_chat_packet("Ana : reunião às 20h");
  link.net.send(command::Send{guild_chat});
  EXPECT_EQ(link.zone->read_exact(guild_chat.size()), guild_chat);
}

TEST(SocialScript, GuildInformationAndEmblemArriveAsEvents) {
  ZoneLink link;
  ASSERT_TRUE(link.zone);
  pk::PacketZcGuildInfo2 info;
  info.gdid = 42;
  info.emblem_version = 3;
  info.guildname = test_support::chars<24>(U"Guilda");
  // Image bytes of every kind, zeros and bytes that are no UTF-8 among them.
  Bytes image(300);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
  pk::PacketZcGuildEmblemImg emblem;
  emblem.gdid = 42;
  emblem.emblem_version = 3;
  emblem.img.assign(image.begin(), image.end());  // the bytes the server sends
  Bytes both = wire(info, kPacketVer);
  const Bytes emblem_bytes = wire(emblem, kPacketVer);
  both.insert(both.end(), emblem_bytes.begin(), emblem_bytes.end());
  ASSERT_TRUE(link.zone->write(both));

  const auto guild = link.net.next<ev::GuildInfoReceived>();
  ASSERT_TRUE(guild);
  EXPECT_EQ((std::tuple{guild->guild_name, guild->gdid}), (std::tuple{std::string("Guilda"), 42}));
  const auto received = link.net.next<ev::GuildEmblemReceived>();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->image, image);
  EXPECT_EQ(received->emblem_version, 3);
}

}  // namespace
}  // namespace kelvanor::network::social_e2e_test
