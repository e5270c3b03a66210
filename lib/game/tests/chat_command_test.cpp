#include <kelvanor/game/chat_command.hpp>

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace kelvanor::game::chat_command::chat_command_test {
namespace {

struct Case {
  std::string line;
  ChatCommand expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const ChatCommand parsed = parse_chat_command(c.line);
    EXPECT_EQ(parsed.index(), c.expected.index()) << "\"" << c.line << "\"";
    EXPECT_TRUE(parsed == c.expected) << "\"" << c.line << "\"";
  }
}

TEST(ChatCommand, AlternativesAreNumberedAsTheCommandList) {
  EXPECT_EQ(std::variant_size_v<ChatCommand>, 53u);
  EXPECT_EQ(ChatCommand(RaiseStat{}).index(), 13u);
  EXPECT_EQ(ChatCommand(SetSoundVolume{}).index(), 23u);
  EXPECT_EQ(ChatCommand(ToggleItemSnap{}).index(), 33u);
  EXPECT_EQ(ChatCommand(Emote{}).index(), 43u);
  EXPECT_EQ(ChatCommand(Unknown{}).index(), 52u);
}

TEST(ChatCommand, WordsAndSplitting) {
  expect_cases({
      {"/sit", Sit{}},
      {"  /SIT  ", Sit{}},
      {"/Sit down now", Sit{}},
      {"\t/stand\u3000", Stand{}},
      {"/doridori", Doridori{}},
      {"/bingbing", Bingbing{}},
      {"/bangbang", Bangbang{}},
      {"/where", Where{}},
      {"/memo", Memo{}},
      {"/q", LeaveChatRoom{}},
      {"/leave", LeaveParty{}},
      {"/organize   first  second  ", OrganizeParty{"first  second"}},
      {"/organize", OrganizeParty{""}},
      {"/invite Some Body", InviteToParty{"Some Body"}},
      {"/guild Knights", CreateGuild{"Knights"}},
      {"/breakguild Knights", BreakGuild{"Knights"}},
      // Unicode white space splits the word and trims the argument.
      {"/invite\u00a0Name\u2003", InviteToParty{"Name"}},
      {"/effect", ToggleEffects{}},
      {"/minimize", ToggleEffects{}},
      {"/mineffect", ToggleEffects{}},
      {"/fog", ToggleFog{}},
      {"/lightmap", ToggleLightmap{}},
      {"/aura", ToggleAura{}},
      {"/notrade", ToggleNoTrade{}},
      {"/nt", ToggleNoTrade{}},
      {"/noshift", ToggleNoShift{}},
      {"/ns", ToggleNoShift{}},
      {"/noctrl", ToggleNoCtrl{}},
      {"/nc", ToggleNoCtrl{}},
      {"/bgm", ToggleBgm{}},
      {"/sound", ToggleSound{}},
      {"/showexp", ToggleShowExp{}},
      {"/notalkmsg", TogglePublicChat{}},
      {"/nm", TogglePublicChat{}},
      {"/battlemode", ToggleBattleMode{}},
      {"/bm", ToggleBattleMode{}},
      {"/alchemist", Ranking{0}},
      {"/blacksmith", Ranking{1}},
      {"/taekwon", Ranking{2}},
      {"/miss", ToggleMissText{}},
      {"/eqopen", ToggleEquipOpen{}},
      {"/snap", ToggleMonsterSnap{}},
      {"/skillsnap", ToggleSkillSnap{}},
      {"/itemsnap", ToggleItemSnap{}},
      {"/refuse", RefuseParty{true}},
      {"/accept", RefuseParty{false}},
      {"/gc", GuildChat{""}},
      {"/guildchat Hello There", GuildChat{"Hello There"}},
      {"/hi all", WhisperFriends{"all"}},
      {"/ex", ListWhisperBlocks{}},
      {"/ex Someone", WhisperBlock{"Someone", true}},
      {"/in", WhisperBlock{"", false}},
      {"/in Someone", WhisperBlock{"Someone", false}},
      {"/exall", WhisperBlockAll{true}},
      {"/inall", WhisperBlockAll{false}},
      {"/chat", OpenChatRoomCreate{}},
      {"/emotion", OpenEmotionList{}},
      {"/hoai", OpenCompanionAi{false}},
      {"/merai", OpenCompanionAi{true}},
      {"/mercai", OpenCompanionAi{true}},
      {"/who", UserCount{}},
      {"/w", UserCount{}},
      {"/check", Unknown{}},
      {"/rc", Unknown{}},
      {"/check Some One", CheckStatus{"Some One"}},
      {"/rc Name", ReduceManner{"Name"}},
      {"/show_ping", ToggleSyncOverlay{}},
      {"/show_fps", ToggleFpsOverlay{}},
      {"/h", Help{}},
      {"/help", Help{}},
      {"/report", NoLongerAvailable{}},
      {"/loading", NoLongerAvailable{}},
      {"/showname", NoLongerAvailable{}},
  });
}

TEST(ChatCommand, NumbersInArguments) {
  expect_cases({
      {"/v +50", SetSoundVolume{50}},
      {"/bv 127", SetBgmVolume{127}},
      {"/v 255", SetSoundVolume{127}},
      {"/v 0", SetSoundVolume{0}},
      {"/v 200", SetSoundVolume{127}},
      {"/v 256", Unknown{}},
      {"/v -1", Unknown{}},
      {"/v", Unknown{}},
      {"/v +", Unknown{}},
      {"/v ++5", Unknown{}},
      {"/v 1 2", Unknown{}},
      {"/v 5x", Unknown{}},
      {"/v 99999999999999999999999", Unknown{}},
      {"/str+ 3", RaiseStat{13, 3}},
      {"/agi+ +1", RaiseStat{14, 1}},
      {"/vit+ 2", RaiseStat{15, 2}},
      {"/int+ 2", RaiseStat{16, 2}},
      {"/DEX+ 9", RaiseStat{17, 9}},
      {"/luk+ 4294967295", RaiseStat{18, 4294967295u}},
      {"/dex+ 0", Unknown{}},
      {"/dex+ 4294967296", Unknown{}},
      {"/dex+", Unknown{}},
      {"/dex+ -3", Unknown{}},
      {"/str+3", Unknown{}},
  });
}

TEST(ChatCommand, EmotionsAndOtherWords) {
  expect_cases({
      {"/X", Emote{25}},         {"/x", Emote{25}},
      {"/...", Emote{9}},        {"/lv2", Emote{14}},
      {"/LV2 hello", Emote{14}}, {"/!", Emote{0}},
      {"/hp", Emote{47}},        {"/Camera", NotSupported{}},
      {"/q1", NotSupported{}},   {"/set1", NotSupported{}},
      {"/pk", NotSupported{}},   {"/nm2", NotSupported{}},
      {"/hello", Unknown{}},     {"/", Unknown{}},
      {"", Unknown{}},           {"   ", Unknown{}},
      {"/sitt", Unknown{}},      {"lv2", Unknown{}},
      {"/s\xff", Unknown{}},
  });
}

}  // namespace
}  // namespace kelvanor::game::chat_command::chat_command_test
