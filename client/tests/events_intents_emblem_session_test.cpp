// The guild emblem chosen in the picker, as the intent of one frame,
// through the client core's network thread to a scripted zone server on
// 127.0.0.1: the registration carrying the compressed picture, then the
// request for the guild's stored emblem.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/scripted_server.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <vector>

#include "support/channel_seam.hpp"
#include "support/map_archive.hpp"

namespace kelvanor::client_core::events_intents_emblem_session_test {
namespace {

namespace ev = game::event;
namespace command = network::command;

constexpr packets::PacketVer kPacketVer = 20180620;
constexpr std::uint32_t kAccountId = 2000001;
constexpr std::int32_t kGuildId = 12;
// The emblem request: its id and the guild id.
constexpr std::size_t kEmblemRequestLength = 6;

TEST(EmblemUploadSession, RegistrationThenTheStoredEmblemReachTheZone) {
  test_support::ScriptedServer zone;
  test_support::TempDir dir;
  const auto emblem = testing::solid_bmp(24, 24, {0, 0, 255});
  const auto path = dir.path() / "b.bmp";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(emblem.data()),
              static_cast<std::streamsize>(emblem.size()));
  }
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, audio::SoundManager::disabled());
  app->screens.config_path = dir.path() / "config.json";
  game::guild::Guild guild;
  guild.name = "Wolves";
  guild.guild_id = kGuildId;
  app->game.game_state.guild = guild;
  EventLoop loop;
  app->network.packet_version = kPacketVer;
  app->spawn_network(loop);
  ASSERT_FALSE(loop.exiting());
  const auto& channel = app->network.game_channel;
  channel.set_packet_version(kPacketVer);
  testing::ChannelSeam::send_command(channel, command::Connect{zone.address(), true, kAccountId});
  auto peer = zone.accept();
  ASSERT_TRUE(peer);

  std::vector<GameEvent> frame;
  frame.push_back(GameEvent::make(ev::ImportGuildEmblem{path.string()}));
  app->handle_ui_events(std::move(frame), loop);

  // The registration: its length stands after its id.
  auto registration = peer->read_exact(4);
  ASSERT_TRUE(registration);
  const std::size_t length = (*registration)[2] | ((*registration)[3] << 8);
  ASSERT_GT(length, 4U);
  const auto image_bytes = peer->read_exact(length - 4);
  ASSERT_TRUE(image_bytes);
  registration->insert(registration->end(), image_bytes->begin(), image_bytes->end());
  auto decoded = packets::packets_parser::parse(*registration, kPacketVer);
  ASSERT_TRUE(decoded);
  const auto* upload = (*decoded)->as_any().get<packets::PacketCzRegisterGuildEmblemImg>();
  ASSERT_NE(upload, nullptr) << (*decoded)->name();
  EXPECT_EQ(formats::zlib_decompress(upload->img_raw), std::optional{emblem});

  const auto request = peer->read_exact(kEmblemRequestLength);
  ASSERT_TRUE(request);
  auto asked = packets::packets_parser::parse(*request, kPacketVer);
  ASSERT_TRUE(asked);
  const auto* stored = (*asked)->as_any().get<packets::PacketCzReqGuildEmblemImg>();
  ASSERT_NE(stored, nullptr) << (*asked)->name();
  EXPECT_EQ(stored->gdid, kGuildId);
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_emblem_session_test
