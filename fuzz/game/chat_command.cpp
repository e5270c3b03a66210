// Chat lines come from the player and from the shortcut lines of the
// settings file: any bytes must give exactly one command, every text it
// carries must be a piece of the line, and the volumes must stay in range.
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/game/chat_command.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

using namespace kelvanor::game::chat_command;

template <class T>
concept HasName = requires(const T& t) {
  t.name;
};
template <class T>
concept HasText = requires(const T& t) {
  t.text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ChatCommand command = parse_chat_command(line);
  if (command.valueless_by_exception()) std::abort();
  std::visit(
      [&](const auto& alternative) {
        using T = std::decay_t<decltype(alternative)>;
        if constexpr (HasName<T>) {
          if (line.find(alternative.name) == std::string_view::npos) std::abort();
        }
        if constexpr (HasText<T>) {
          if (line.find(alternative.text) == std::string_view::npos) std::abort();
        }
        if constexpr (std::is_same_v<T, SetSoundVolume> || std::is_same_v<T, SetBgmVolume>) {
          if (alternative.volume > 127) std::abort();
        }
        if constexpr (std::is_same_v<T, RaiseStat>) {
          if (alternative.amount == 0 || alternative.stat < 13 || alternative.stat > 18)
            std::abort();
        }
      },
      command);
  if (!(parse_chat_command(line) == command)) std::abort();
  return 0;
}

namespace chat_command_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("whisper", "/w \"Some One\" hello there");
  seeds.text("bgm", "/bgm 64");
  seeds.text("stat", "/str+ 5");
  seeds.text("effect", "/effect");
  seeds.text("emotion", "/emotion");
  seeds.text("guild", "/guild Name");
  seeds.text("memo", "/memo");
  seeds.text("chat", "plain text");
  seeds.text("invite", "/invite Friend");
  for (const char* token :
       {"/", "/w ", "/bgm ", "/sound ", "/str+ ", "/agi+ ", "/vit+ ", "/int+ ", "/dex+ ", "/luk+ ",
        "/effect", "/guild ", "/invite ", "/memo", "/in ", "/ex ", "/exall", "/inall", "/h"})
    seeds.token(std::string_view(token));
}
}  // namespace chat_command_seeds
KELVANOR_FUZZ_SEEDS(chat_command_seeds::fill)
