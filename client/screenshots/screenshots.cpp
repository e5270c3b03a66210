// The pictures of the README, made again by `scripts/screenshots`: the real
// kelvanor-client started the way the end-to-end tests start it (a folder
// of its own, an archive written by our own writers, scripted servers on
// 127.0.0.1, a private X server, keys and clicks through XTest), and its
// window saved as PNG files in the folder KELVANOR_SCREENSHOT_DIR names:
//   login.png  the login window over a background picture, a user name
//              typed and the password masked;
//   game.png   the game screen: the player, a monster (pointed at, its
//              name under it), an NPC and another player, a speech bubble,
//              the chat, the hotkey bar, the basic information panel, the
//              inventory, a status icon and the minimap.
// Every picture and unit look is drawn here; nothing comes from a game.
// Not a test: CTest does not run it, and it checks only that each scene
// showed before it is saved.
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvanor::client_core::screenshots {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::ArchiveFiles;
using testing::PixelBox;
using testing::rgb;
using testing::RunningClient;

constexpr std::uint32_t kMonster = 170001;
constexpr std::uint32_t kNpc = 110001;
constexpr std::uint32_t kOther = 150777;
constexpr std::uint32_t kOtherAccount = 2000777;
constexpr std::uint16_t kMonsterClass = 1002;
constexpr std::uint16_t kNpcClass = 47;
constexpr std::uint16_t kSwordsman = 1;
constexpr std::array<std::uint8_t, 3> kMonsterColour{70, 190, 90};
constexpr std::array<std::uint8_t, 3> kNpcColour{170, 110, 40};
constexpr std::array<std::uint8_t, 3> kOtherColour{60, 110, 230};
constexpr std::array<std::uint8_t, 3> kPlayerColour{220, 70, 60};
const Rgba kMonsterName{255, 195, 195, 255};

// The folder the pictures go to.
std::filesystem::path output_folder() {
  const char* dir = std::getenv("KELVANOR_SCREENSHOT_DIR");
  return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::path();
}

void save(const Capture& capture, const std::string& name) {
  const auto folder = output_folder();
  ASSERT_FALSE(folder.empty()) << "KELVANOR_SCREENSHOT_DIR names no folder";
  std::filesystem::create_directories(folder);
  const auto path = (folder / name).string();
  ASSERT_NE(stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(),
                           capture.width * 4),
            0)
      << path;
  std::cout << "wrote " << path << "\n";
}

std::uint8_t mix(int a, int b, double t) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

// The login background: an evening sky over two rows of hills.
std::vector<std::uint8_t> evening_hills() {
  constexpr int kBw = 320;
  constexpr int kBh = 240;
  return testing::drawn_bmp(kBw, kBh, [](int x, int y) -> std::array<std::uint8_t, 3> {
    const double far_ridge = 150 + 18 * std::sin(x * 0.021) + 9 * std::sin(x * 0.067 + 1.0);
    const double near_ridge = 185 + 14 * std::sin(x * 0.017 + 2.0) + 6 * std::sin(x * 0.09);
    if (y > near_ridge) return {24, 40, 38};
    if (y > far_ridge) return {46, 66, 72};
    const double t = static_cast<double>(y) / far_ridge;
    return {mix(28, 232, t), mix(36, 150, t), mix(82, 110, t)};
  });
}

// A unit's look: a figure of `colour` with a lighter head, on a clear
// ground, `width` × `height`.
std::vector<std::uint8_t> figure(std::array<std::uint8_t, 3> colour, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4, 0);
  const double head_r = width * 0.28;
  const double head_x = width / 2.0;
  const double head_y = head_r + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      const double head = std::hypot(px - head_x, py - head_y);
      const double half = width * (0.22 + 0.22 * std::min(1.0, (py - 2 * head_r) / (height * 0.5)));
      const bool in_head = head <= head_r;
      const bool in_body = py > 2 * head_r && py < height - 1 && std::abs(px - head_x) <= half;
      if (!in_head && !in_body) continue;
      const bool edge =
          in_head ? head > head_r - 1.2 : std::abs(px - head_x) > half - 1.2 || py > height - 2.2;
      auto* p = &rgba[static_cast<std::size_t>(y * width + x) * 4];
      if (edge) {
        p[0] = p[1] = p[2] = 20;
      } else if (in_head) {
        p[0] = mix(colour[0], 255, 0.45);
        p[1] = mix(colour[1], 255, 0.45);
        p[2] = mix(colour[2], 255, 0.45);
      } else {
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
      }
      p[3] = 255;
    }
  }
  return rgba;
}

void add_figure(ArchiveFiles& files, const std::string& base, std::array<std::uint8_t, 3> colour,
                int width, int height, int offset_x = 0) {
  files[base + ".spr"] = test_support::rgba_spr_file(static_cast<std::uint16_t>(width),
                                                     static_cast<std::uint16_t>(height),
                                                     figure(colour, width, height));
  files[base + ".act"] = test_support::one_layer_act_file(1, 1, offset_x);
}

// A potion's icon: a round flask of `colour` with a cork.
std::vector<std::uint8_t> flask_icon(std::array<std::uint8_t, 3> colour) {
  return testing::drawn_bmp(24, 24, [=](int x, int y) -> std::array<std::uint8_t, 3> {
    const double d = std::hypot(x + 0.5 - 12, y + 0.5 - 15);
    if (d < 7.5) return d > 6.5 ? std::array<std::uint8_t, 3>{30, 30, 30} : colour;
    if (x >= 10 && x < 14 && y >= 3 && y < 8) return {150, 105, 60};
    return {255, 0, 255};  // the icon's see-through colour
  });
}

struct Item {
  std::uint16_t id;
  const char* name;
  const char* resource;
  std::array<std::uint8_t, 3> colour;
};
constexpr std::array<Item, 3> kItems{{{501, "Pocao Vermelha", "red_potion", {210, 40, 40}},
                                      {502, "Pocao Laranja", "orange_potion", {235, 140, 30}},
                                      {503, "Pocao Amarela", "yellow_potion", {230, 210, 40}}}};

std::vector<std::uint8_t> table_file(const std::vector<std::string>& entries) {
  std::string text;
  for (const auto& entry : entries) text += entry + "#\n";
  return {text.begin(), text.end()};
}

ArchiveFiles scene_files() {
  auto files = testing::base_files();
  testing::add_patchwork_map(files, "field");
  const auto background = evening_hills();
  for (const auto& path : client::config::default_account_backgrounds()) files[path] = background;
  for (const bool male : {true, false}) {
    // Beside the spot the camera looks at, where the way into the map
    // checks that the ground is drawn.
    add_figure(files, game::sprite_path::body_sprite_path(0, male), kPlayerColour, 22, 44, 18);
    add_figure(files, game::sprite_path::body_sprite_path(kSwordsman, male), kOtherColour, 22, 44);
  }
  const auto names = game::data_table::NameTable::load();
  for (const auto& [job, colour, width, height] :
       {std::tuple{kMonsterClass, kMonsterColour, 34, 30},
        std::tuple{kNpcClass, kNpcColour, 22, 44}}) {
    const auto base = game::sprite_path::entity_sprite_base_path(names, job);
    EXPECT_TRUE(base.has_value()) << "class " << job;
    if (base) add_figure(files, *base, colour, width, height);
  }
  std::vector<std::string> display;
  std::vector<std::string> resource;
  for (const auto& item : kItems) {
    display.push_back(std::to_string(item.id) + "#" + item.name);
    resource.push_back(std::to_string(item.id) + "#" + item.resource);
    files[resources::ui::item::icon(item.resource)] = flask_icon(item.colour);
  }
  files["data/idnum2itemdisplaynametable.txt"] = table_file(display);
  files["data/idnum2itemresnametable.txt"] = table_file(resource);
  return files;
}

testing::SessionScript scene_script() {
  auto script = testing::two_character_script();
  script.entry = {2, 2, 0};
  return script;
}

// Whether a box of the unit's colour shows.
std::optional<PixelBox> look_of(const Capture& c, std::array<std::uint8_t, 3> colour) {
  return testing::box_of(c, [&](Rgba p) {
    return test_support::colors_close(p, rgb(colour[0], colour[1], colour[2]), 6);
  });
}

TEST(Screenshots, LoginAndGameScreens) {
  const auto script = scene_script();
  RunningClient client(script, scene_files(), [](client::config::Config& config) {
    config.account_backgrounds = client::config::default_account_backgrounds();
  });
  auto& servers = client.servers;
  const auto ver = script.packetver;
  servers.answer_zone("PacketCzReqname", [ver](const testing::ReceivedRequest& r) {
    testing::SessionServers::Answers out;
    const auto asked = packets::PacketCzReqname::from(r.bytes, ver);
    if (asked && asked->aid == kMonster)
      out.push_back(testing::unit_name(kMonster, U"Lunatico", ver));
    return out;
  });
  ASSERT_TRUE(client.start());

  // The login window, filled in.
  auto login = testing::bruno_login();
  login.user = "bruno";
  login.password = "segredo";
  login.remember = true;
  Capture filled;
  login.before_enter = [&] {
    std::this_thread::sleep_for(300ms);
    filled = client.x->capture();
  };
  ASSERT_TRUE(testing::enter_map(client, login));
  ASSERT_FALSE(filled.empty());
  save(filled, "login.png");

  // The game screen. Units stand around the player.
  servers.zone.push(testing::unit_standing(
      {.id = kMonster, .job = kMonsterClass, .at = {5, 5, 0}, .direction = 2}, ver));
  servers.zone.push(
      testing::unit_standing({.id = kNpc, .job = kNpcClass, .at = {3, 4, 0}, .direction = 0}, ver));
  servers.zone.push(testing::unit_standing(
      {.id = kOther, .account = kOtherAccount, .job = kSwordsman, .at = {5, 1, 0}, .direction = 1},
      ver));
  // Potions in the inventory and on the hotkey bar.
  packets::PacketZcNormalItemlist3 items;
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    packets::NormalitemExtrainfo3 stack;
    stack.index = static_cast<std::int16_t>(7 + i);
    stack.itid = kItems[i].id;
    stack.atype = 0;
    stack.is_identified = true;
    stack.count = static_cast<std::int16_t>(12 - 4 * i);
    items.item_info.push_back(stack);
  }
  servers.zone.push(test_support::wire(items, ver));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    hotkeys.short_cut_key[i].is_skill = 0;
    hotkeys.short_cut_key[i].id = kItems[i].id;
    hotkeys.short_cut_key[i].count = static_cast<std::int16_t>(12 - 4 * i);
  }
  servers.zone.push(test_support::wire(hotkeys, ver));
  // The player's hit points, spell points and job level, as the basic
  // information panel shows them.
  for (const auto& [parameter, value] : {std::pair{6, 200}, std::pair{5, 172}, std::pair{8, 60},
                                         std::pair{7, 41}, std::pair{55, 7}}) {
    packets::PacketZcParChange change;
    change.var_id = static_cast<std::uint16_t>(parameter);
    change.count = value;
    servers.zone.push(test_support::wire(change, ver));
  }
  // A status on the player.
  packets::PacketZcMsgStateChange blessed;
  blessed.index = 10;
  blessed.aid = script.account_id;
  blessed.state = true;
  servers.zone.push(test_support::wire(blessed, ver));
  // Words in the chat: the other player's over its head, and the player's.
  packets::PacketZcNotifyChat hello;
  hello.gid = kOther;
  hello.msg = std::string("Bia : Bom dia! Vamos treinar?") + '\0';
  servers.zone.push(test_support::wire(hello, ver));
  packets::PacketZcNotifyPlayerchat reply;
  reply.msg = std::string("Bruno : Vamos!") + '\0';
  servers.zone.push(test_support::wire(reply, ver));

  ASSERT_TRUE(client.wait_for_screen(
      [](const Capture& c) {
        return look_of(c, kMonsterColour) && look_of(c, kNpcColour) && look_of(c, kOtherColour) &&
               look_of(c, kPlayerColour);
      },
      "the four units"));

  // The inventory, opened by its key.
  constexpr int kInventoryX = 40;
  constexpr int kInventoryY = 152;
  const Rgba without_inventory = client.last.at(kInventoryX, kInventoryY);
  client.x->tap_with("Alt_L", "e");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory"));

  // The pointer on the monster: its name under it.
  const auto monster = look_of(client.last, kMonsterColour);
  ASSERT_TRUE(monster);
  ASSERT_TRUE(client.point_at(
      monster->centre_x(), monster->centre_y(),
      [&](const Capture& c) {
        const PixelBox band{monster->left - 40, monster->bottom + 1, monster->right + 40,
                            monster->bottom + 40};
        return testing::pixels_where(
                   c, [&](Rgba p) { return test_support::colors_close(p, kMonsterName, 30); },
                   band) > 20;
      },
      "the monster's name"));
  // A few frames for the bubbles and the chat log to settle.
  std::this_thread::sleep_for(500ms);
  save(client.x->capture(), "game.png");
  EXPECT_TRUE(testing::close_window(client));
}

}  // namespace
}  // namespace kelvanor::client_core::screenshots
