#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::whispers_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;

constexpr pk::PacketVer kPacketVer = 20120307;

TEST(WhisperTranslation, ChatTextsEndAtTheirFirstNul) {
  using namespace std::string_literals;
  // Each text as sent, before the closing byte the message reader drops.
  const std::pair<std::string, std::string> cases[] = {
      {"oi pessoal\0resto"s, "oi pessoal"},
      {"\0escondido"s, ""},
      {"sem fim", "sem fim"},
  };
  for (const auto& [msg, text] : cases) {
    pk::PacketZcNotifyChatParty party;
    party.aid = 3;
    party.msg = msg + '\0';
    const auto said = one<ev::PartyChatReceived>(party, kPacketVer);
    EXPECT_EQ((std::tuple{said.text, said.aid}), (std::tuple{text, 3u})) << text;
    pk::PacketZcGuildChat guild;
    guild.msg = msg + '\0';
    EXPECT_EQ(one<ev::GuildChatReceived>(guild, kPacketVer).text, text);
    pk::PacketZcWhisper whisper;
    whisper.sender = chars<24>(U"Ana");
    whisper.msg = msg + '\0';
    EXPECT_EQ(one<ev::WhisperReceived>(whisper, kPacketVer).text, text);
  }
}

TEST(WhisperTranslation, AFullSenderKeepsAllItsCharacters) {
  pk::PacketZcWhisper m;
  m.sender = chars<24>(U"abcdefghijklmnopqrstuvwx");
  m.msg = "oi";
  EXPECT_EQ(one<ev::WhisperReceived>(m, kPacketVer).sender, "abcdefghijklmnopqrstuvwx");
}

TEST(WhisperTranslation, SettingAnswersTellOneFromAll) {
  pk::PacketZcSettingWhisperPc one_player;
  one_player.atype = 1;
  one_player.result = 0;
  pk::PacketZcSettingWhisperState everyone;
  everyone.atype = 0;
  everyone.result = 1;
  const auto a = one<ev::WhisperSettingResult>(one_player, kPacketVer);
  const auto b = one<ev::WhisperSettingResult>(everyone, kPacketVer);
  EXPECT_EQ((std::tuple{a.unblock, a.all_players, a.result}), (std::tuple{true, false, 0}));
  EXPECT_EQ((std::tuple{b.unblock, b.all_players, b.result}), (std::tuple{false, true, 1}));

  pk::PacketZcAckWhisper answer;
  answer.result = 2;
  EXPECT_EQ(one<ev::WhisperResult>(answer, kPacketVer).result, 2);
}

}  // namespace
}  // namespace kelvanor::network::handler::whispers_test
