#include <kelvanor/audio/sound_name.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelvanor::audio::sound_name_test {
namespace {

// Cases: names from the server or the game data, and whether they may be
// joined to a local sound folder.
TEST(SoundName, OnlyNamesThatStayInTheFolderAreSafe) {
  const std::pair<std::string, bool> cases[] = {{"01.mp3", true},
                                                {"sub/02.mp3", true},
                                                {"a.wav", true},
                                                {"effect\\EF_hit2.wav", true},
                                                {"bgm/01.mp3", true},
                                                {"../secret.mp3", false},
                                                {"a/../../b.mp3", false},
                                                {"../x.wav", false},
                                                {"effect\\..\\..\\x.wav", false},
                                                {"/etc/passwd", false},
                                                {"\\server\\x.mp3", false},
                                                {"\\x.wav", false},
                                                {"C:x.mp3", false},
                                                {"c:\\x.mp3", false},
                                                {std::string("a\0b", 3), false},
                                                {"", false}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(is_safe_sound_name(name), safe) << name;
}

}  // namespace
}  // namespace kelvanor::audio::sound_name_test
