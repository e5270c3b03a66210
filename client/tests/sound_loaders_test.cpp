#include <kelvanor/client_core/sound_loaders.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

void put_sound_file(const std::filesystem::path& path, std::vector<std::uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Sound effects: the archive first, then "wav/" and "data/wav/" on disk,
// and a name that leads out of those folders never reaches the disk.
// Cases: the queued name and the bytes found.
TEST(SoundLoaders, SoundEffectsReadTheArchiveThenTheSoundFolders) {
  test_support::TempDir dir;
  const auto root = dir.path() / "game";
  put_sound_file(root / "wav" / "effect" / "hit.wav", {1});
  put_sound_file(root / "data" / "wav" / "step.wav", {2});
  put_sound_file(root / "wav" / "both.wav", {3});
  put_sound_file(root / "data" / "wav" / "both.wav", {4});
  put_sound_file(root / "x.wav", {5});
  put_sound_file(dir.path() / "y.wav", {6});
  testing::ArchiveFiles files;
  files["data/wav/packed.wav"] = {7};
  files["data/wav/both.wav"] = {8};
  const auto archive = testing::write_archive(dir.path() / "data.grf", files);

  const std::pair<std::string, std::optional<std::vector<std::uint8_t>>> cases[] = {
      {"packed.wav", std::vector<std::uint8_t>{7}},
      {"both.wav", std::vector<std::uint8_t>{8}},
      {"effect\\hit.wav", std::vector<std::uint8_t>{1}},
      {"step.wav", std::vector<std::uint8_t>{2}},
      {"missing.wav", std::nullopt},
      {"../x.wav", std::nullopt},
      {"..\\..\\y.wav", std::nullopt},
      {"effect\\..\\..\\x.wav", std::nullopt},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(sound_effect_loader(archive, name, root)(), bytes) << name;
  }
  EXPECT_EQ(sound_effect_loader(nullptr, "both.wav", root)(), (std::vector<std::uint8_t>{3}))
      << "without an archive the disk still serves";
}

// Music: "<bgm_path>/<name>" first, then the archive's two music places; an
// unsafe name is looked up in the archive alone.
TEST(SoundLoaders, MusicReadsTheMusicFolderThenTheArchive) {
  test_support::TempDir dir;
  const auto music = dir.path() / "music";
  put_sound_file(music / "01.mp3", {1});
  put_sound_file(dir.path() / "up.mp3", {2});
  testing::ArchiveFiles files;
  files["bgm\\01.mp3"] = {3};
  files["bgm\\02.mp3"] = {4};
  files["data/wav/bgm/02.mp3"] = {5};
  files["data/wav/bgm/03.mp3"] = {6};
  files["bgm\\../up.mp3"] = {7};
  const auto archive = testing::write_archive(dir.path() / "data.grf", files);

  const std::pair<std::string, std::optional<std::vector<std::uint8_t>>> cases[] = {
      {"01.mp3", std::vector<std::uint8_t>{1}},    {"02.mp3", std::vector<std::uint8_t>{4}},
      {"03.mp3", std::vector<std::uint8_t>{6}},    {"04.mp3", std::nullopt},
      {"../up.mp3", std::vector<std::uint8_t>{7}},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(music_loader(archive, music.string(), name)(), bytes) << name;
  }
}

}  // namespace
}  // namespace kelvanor::client_core
