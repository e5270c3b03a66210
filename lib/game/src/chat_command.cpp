#include <kelvanor/game/chat_command.hpp>

#include <kelvanor/common/text.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/emotion.hpp>

#include <charconv>
#include <cstddef>
#include <optional>
#include <span>

namespace kelvanor::game::chat_command {

namespace {

struct NotSupportedWord {
  std::string_view word;
};

#include "chat_commands_not_supported_table.inc"

// A builder writes its command into `out` and says whether the argument
// suits it. Writing in place keeps the code made for each of the fifty-odd
// alternatives small: a command built elsewhere and converted would compile
// the variant's whole conversion machinery once per alternative.
using Builder = bool (*)(std::string_view argument, ChatCommand& out);

template <class T>
bool plain(std::string_view, ChatCommand& out) {
  out.emplace<T>();
  return true;
}

template <class T>
bool with_text(std::string_view argument, ChatCommand& out) {
  out.emplace<T>(T{std::string(argument)});
  return true;
}

template <class T>
bool with_name(std::string_view argument, ChatCommand& out) {
  if (argument.empty()) return false;
  out.emplace<T>(T{std::string(argument)});
  return true;
}

template <class T, auto Value>
bool with_value(std::string_view, ChatCommand& out) {
  out.emplace<T>(T{Value});
  return true;
}

// A decimal number, optionally after one "+", and nothing else.
std::optional<std::uint64_t> unsigned_argument(std::string_view argument) {
  if (argument.starts_with('+')) argument.remove_prefix(1);
  if (argument.empty()) return std::nullopt;
  for (const char c : argument) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
  if (ec != std::errc{}) return std::nullopt;
  return value;
}

// Volumes above 127 are taken as the loudest.
template <class T>
bool volume(std::string_view argument, ChatCommand& out) {
  const auto value = unsigned_argument(argument);
  if (!value || *value > 255) return false;
  out.emplace<T>(T{static_cast<std::uint8_t>(*value > 127 ? 127 : *value)});
  return true;
}

template <std::uint16_t Stat>
bool raise_stat(std::string_view argument, ChatCommand& out) {
  const auto value = unsigned_argument(argument);
  if (!value || *value < 1 || *value > 0xFFFF'FFFFu) return false;
  out.emplace<RaiseStat>(RaiseStat{Stat, static_cast<std::uint32_t>(*value)});
  return true;
}

bool whisper_block_one(std::string_view argument, ChatCommand& out) {
  if (argument.empty()) {
    out.emplace<ListWhisperBlocks>();
  } else {
    out.emplace<WhisperBlock>(WhisperBlock{std::string(argument), true});
  }
  return true;
}

bool whisper_unblock_one(std::string_view argument, ChatCommand& out) {
  out.emplace<WhisperBlock>(WhisperBlock{std::string(argument), false});
  return true;
}

struct CommandWord {
  std::string_view word;
  Builder build;
};

constexpr CommandWord kWords[] = {
    {"/sit", plain<Sit>},
    {"/stand", plain<Stand>},
    {"/doridori", plain<Doridori>},
    {"/bingbing", plain<Bingbing>},
    {"/bangbang", plain<Bangbang>},
    {"/where", plain<Where>},
    {"/memo", plain<Memo>},
    {"/q", plain<LeaveChatRoom>},
    {"/leave", plain<LeaveParty>},
    {"/organize", with_text<OrganizeParty>},
    {"/invite", with_text<InviteToParty>},
    {"/guild", with_text<CreateGuild>},
    {"/breakguild", with_text<BreakGuild>},
    {"/str+", raise_stat<13>},
    {"/agi+", raise_stat<14>},
    {"/vit+", raise_stat<15>},
    {"/int+", raise_stat<16>},
    {"/dex+", raise_stat<17>},
    {"/luk+", raise_stat<18>},
    {"/effect", plain<ToggleEffects>},
    {"/minimize", plain<ToggleEffects>},
    {"/mineffect", plain<ToggleEffects>},
    {"/fog", plain<ToggleFog>},
    {"/lightmap", plain<ToggleLightmap>},
    {"/aura", plain<ToggleAura>},
    {"/notrade", plain<ToggleNoTrade>},
    {"/nt", plain<ToggleNoTrade>},
    {"/noshift", plain<ToggleNoShift>},
    {"/ns", plain<ToggleNoShift>},
    {"/noctrl", plain<ToggleNoCtrl>},
    {"/nc", plain<ToggleNoCtrl>},
    {"/bgm", plain<ToggleBgm>},
    {"/sound", plain<ToggleSound>},
    {"/v", volume<SetSoundVolume>},
    {"/bv", volume<SetBgmVolume>},
    {"/showexp", plain<ToggleShowExp>},
    {"/notalkmsg", plain<TogglePublicChat>},
    {"/nm", plain<TogglePublicChat>},
    {"/battlemode", plain<ToggleBattleMode>},
    {"/bm", plain<ToggleBattleMode>},
    {"/alchemist", with_value<Ranking, std::uint8_t{0}>},
    {"/blacksmith", with_value<Ranking, std::uint8_t{1}>},
    {"/taekwon", with_value<Ranking, std::uint8_t{2}>},
    {"/miss", plain<ToggleMissText>},
    {"/eqopen", plain<ToggleEquipOpen>},
    {"/snap", plain<ToggleMonsterSnap>},
    {"/skillsnap", plain<ToggleSkillSnap>},
    {"/itemsnap", plain<ToggleItemSnap>},
    {"/refuse", with_value<RefuseParty, true>},
    {"/accept", with_value<RefuseParty, false>},
    {"/gc", with_text<GuildChat>},
    {"/guildchat", with_text<GuildChat>},
    {"/hi", with_text<WhisperFriends>},
    {"/ex", whisper_block_one},
    {"/in", whisper_unblock_one},
    {"/exall", with_value<WhisperBlockAll, true>},
    {"/inall", with_value<WhisperBlockAll, false>},
    {"/chat", plain<OpenChatRoomCreate>},
    {"/emotion", plain<OpenEmotionList>},
    {"/hoai", with_value<OpenCompanionAi, false>},
    {"/merai", with_value<OpenCompanionAi, true>},
    {"/mercai", with_value<OpenCompanionAi, true>},
    {"/who", plain<UserCount>},
    {"/w", plain<UserCount>},
    {"/check", with_name<CheckStatus>},
    {"/rc", with_name<ReduceManner>},
    {"/show_ping", plain<ToggleSyncOverlay>},
    {"/show_fps", plain<ToggleFpsOverlay>},
    {"/h", plain<Help>},
    {"/help", plain<Help>},
    {"/report", plain<NoLongerAvailable>},
    {"/loading", plain<NoLongerAvailable>},
    {"/showname", plain<NoLongerAvailable>},
};

// The length of the first code point at `i` and whether it is white space.
// Bytes that are not valid UTF-8 are never white space.
std::pair<std::size_t, bool> step(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) return {1, formats::is_unicode_white_space(byte)};
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const auto [length, valid] = common::text::utf8_step(bytes, i);
  if (!valid) return {length, false};
  char32_t code_point = byte & (0xFFu >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  }
  return {length, formats::is_unicode_white_space(code_point)};
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

ChatCommand parse_chat_command(std::string_view line) {
  line = formats::trim_unicode_white_space(line);
  std::size_t word_end = 0;
  while (word_end < line.size()) {
    const auto [length, white] = step(line, word_end);
    if (white) break;
    word_end += length;
  }
  const std::string word = ascii_lower(line.substr(0, word_end));
  const std::string_view argument = formats::trim_unicode_white_space(line.substr(word_end));

  ChatCommand command;
  for (const CommandWord& entry : kWords) {
    if (entry.word != word) continue;
    if (entry.build(argument, command)) return command;
    break;
  }
  if (word.starts_with('/')) {
    if (const auto emotion = emotion::emote_type_for_command(word)) return Emote{*emotion};
  }
  for (const NotSupportedWord& entry : kNotSupportedWords) {
    if (entry.word == word) return NotSupported{};
  }
  return Unknown{};
}

}  // namespace kelvanor::game::chat_command
