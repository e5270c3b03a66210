// The chat commands: what a chat line beginning with "/" asks for. The
// chat-command runner of the client acts on the result (requests to the
// zone server, local switches, system lines).
//
// Owns: `ChatCommand` (one alternative per command, its index the command's
// number) and `parse_chat_command`. Pure function: any thread. It never
// fails: a line that asks for nothing known gives `Unknown`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kelvanor::game::chat_command {

struct Sit {
  friend bool operator==(const Sit&, const Sit&) = default;
};
struct Stand {
  friend bool operator==(const Stand&, const Stand&) = default;
};
struct Doridori {
  friend bool operator==(const Doridori&, const Doridori&) = default;
};
struct Bingbing {
  friend bool operator==(const Bingbing&, const Bingbing&) = default;
};
struct Bangbang {
  friend bool operator==(const Bangbang&, const Bangbang&) = default;
};
struct Where {
  friend bool operator==(const Where&, const Where&) = default;
};
struct Memo {
  friend bool operator==(const Memo&, const Memo&) = default;
};
struct LeaveChatRoom {
  friend bool operator==(const LeaveChatRoom&, const LeaveChatRoom&) = default;
};
struct LeaveParty {
  friend bool operator==(const LeaveParty&, const LeaveParty&) = default;
};
struct OrganizeParty {
  std::string name;
  friend bool operator==(const OrganizeParty&, const OrganizeParty&) = default;
};
struct InviteToParty {
  std::string name;
  friend bool operator==(const InviteToParty&, const InviteToParty&) = default;
};
struct CreateGuild {
  std::string name;
  friend bool operator==(const CreateGuild&, const CreateGuild&) = default;
};
struct BreakGuild {
  std::string name;
  friend bool operator==(const BreakGuild&, const BreakGuild&) = default;
};
// The status-point number of the stat (13 STR to 18 LUK) and at least 1.
struct RaiseStat {
  std::uint16_t stat = 0;
  std::uint32_t amount = 0;
  friend bool operator==(const RaiseStat&, const RaiseStat&) = default;
};
struct ToggleEffects {
  friend bool operator==(const ToggleEffects&, const ToggleEffects&) = default;
};
struct ToggleFog {
  friend bool operator==(const ToggleFog&, const ToggleFog&) = default;
};
struct ToggleLightmap {
  friend bool operator==(const ToggleLightmap&, const ToggleLightmap&) = default;
};
struct ToggleAura {
  friend bool operator==(const ToggleAura&, const ToggleAura&) = default;
};
struct ToggleNoTrade {
  friend bool operator==(const ToggleNoTrade&, const ToggleNoTrade&) = default;
};
struct ToggleNoShift {
  friend bool operator==(const ToggleNoShift&, const ToggleNoShift&) = default;
};
struct ToggleNoCtrl {
  friend bool operator==(const ToggleNoCtrl&, const ToggleNoCtrl&) = default;
};
struct ToggleBgm {
  friend bool operator==(const ToggleBgm&, const ToggleBgm&) = default;
};
struct ToggleSound {
  friend bool operator==(const ToggleSound&, const ToggleSound&) = default;
};
// 0 to 127.
struct SetSoundVolume {
  std::uint8_t volume = 0;
  friend bool operator==(const SetSoundVolume&, const SetSoundVolume&) = default;
};
struct SetBgmVolume {
  std::uint8_t volume = 0;
  friend bool operator==(const SetBgmVolume&, const SetBgmVolume&) = default;
};
struct ToggleShowExp {
  friend bool operator==(const ToggleShowExp&, const ToggleShowExp&) = default;
};
struct TogglePublicChat {
  friend bool operator==(const TogglePublicChat&, const TogglePublicChat&) = default;
};
struct ToggleBattleMode {
  friend bool operator==(const ToggleBattleMode&, const ToggleBattleMode&) = default;
};
// 0 alchemists, 1 blacksmiths, 2 taekwons.
struct Ranking {
  std::uint8_t list = 0;
  friend bool operator==(const Ranking&, const Ranking&) = default;
};
struct ToggleMissText {
  friend bool operator==(const ToggleMissText&, const ToggleMissText&) = default;
};
struct ToggleEquipOpen {
  friend bool operator==(const ToggleEquipOpen&, const ToggleEquipOpen&) = default;
};
struct ToggleMonsterSnap {
  friend bool operator==(const ToggleMonsterSnap&, const ToggleMonsterSnap&) = default;
};
struct ToggleSkillSnap {
  friend bool operator==(const ToggleSkillSnap&, const ToggleSkillSnap&) = default;
};
struct ToggleItemSnap {
  friend bool operator==(const ToggleItemSnap&, const ToggleItemSnap&) = default;
};
struct RefuseParty {
  bool refuse = false;
  friend bool operator==(const RefuseParty&, const RefuseParty&) = default;
};
struct GuildChat {
  std::string text;
  friend bool operator==(const GuildChat&, const GuildChat&) = default;
};
struct WhisperFriends {
  std::string text;
  friend bool operator==(const WhisperFriends&, const WhisperFriends&) = default;
};
struct WhisperBlock {
  std::string name;
  bool block = false;
  friend bool operator==(const WhisperBlock&, const WhisperBlock&) = default;
};
struct WhisperBlockAll {
  bool block = false;
  friend bool operator==(const WhisperBlockAll&, const WhisperBlockAll&) = default;
};
struct ListWhisperBlocks {
  friend bool operator==(const ListWhisperBlocks&, const ListWhisperBlocks&) = default;
};
struct OpenChatRoomCreate {
  friend bool operator==(const OpenChatRoomCreate&, const OpenChatRoomCreate&) = default;
};
struct OpenEmotionList {
  friend bool operator==(const OpenEmotionList&, const OpenEmotionList&) = default;
};
struct OpenCompanionAi {
  bool mercenary = false;
  friend bool operator==(const OpenCompanionAi&, const OpenCompanionAi&) = default;
};
struct Emote {
  std::uint8_t emotion = 0;
  friend bool operator==(const Emote&, const Emote&) = default;
};
struct UserCount {
  friend bool operator==(const UserCount&, const UserCount&) = default;
};
// Never empty.
struct CheckStatus {
  std::string name;
  friend bool operator==(const CheckStatus&, const CheckStatus&) = default;
};
struct ReduceManner {
  std::string name;
  friend bool operator==(const ReduceManner&, const ReduceManner&) = default;
};
struct ToggleSyncOverlay {
  friend bool operator==(const ToggleSyncOverlay&, const ToggleSyncOverlay&) = default;
};
struct ToggleFpsOverlay {
  friend bool operator==(const ToggleFpsOverlay&, const ToggleFpsOverlay&) = default;
};
struct Help {
  friend bool operator==(const Help&, const Help&) = default;
};
struct NotSupported {
  friend bool operator==(const NotSupported&, const NotSupported&) = default;
};
struct NoLongerAvailable {
  friend bool operator==(const NoLongerAvailable&, const NoLongerAvailable&) = default;
};
struct Unknown {
  friend bool operator==(const Unknown&, const Unknown&) = default;
};

using ChatCommand = std::variant<
    Sit, Stand, Doridori, Bingbing, Bangbang, Where, Memo, LeaveChatRoom, LeaveParty, OrganizeParty,
    InviteToParty, CreateGuild, BreakGuild, RaiseStat, ToggleEffects, ToggleFog, ToggleLightmap,
    ToggleAura, ToggleNoTrade, ToggleNoShift, ToggleNoCtrl, ToggleBgm, ToggleSound, SetSoundVolume,
    SetBgmVolume, ToggleShowExp, TogglePublicChat, ToggleBattleMode, Ranking, ToggleMissText,
    ToggleEquipOpen, ToggleMonsterSnap, ToggleSkillSnap, ToggleItemSnap, RefuseParty, GuildChat,
    WhisperFriends, WhisperBlock, WhisperBlockAll, ListWhisperBlocks, OpenChatRoomCreate,
    OpenEmotionList, OpenCompanionAi, Emote, UserCount, CheckStatus, ReduceManner,
    ToggleSyncOverlay, ToggleFpsOverlay, Help, NotSupported, NoLongerAvailable, Unknown>;

// The command of a whole chat input, leading "/" included. The command word
// runs to the first Unicode white space and is compared after ASCII
// lower-casing; the argument is the rest, trimmed of white space at both
// ends. An emotion word ("/lv2") gives `Emote`.
[[nodiscard]] ChatCommand parse_chat_command(std::string_view line);

}  // namespace kelvanor::game::chat_command
