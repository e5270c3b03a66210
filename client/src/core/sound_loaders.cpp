#include <kelvanor/client_core/sound_loaders.hpp>

#include <kelvanor/audio/sound_name.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

auto& sound_loaders_log() {
  static const auto logger = common::logger("kelvanor_client::session");
  return logger;
}

using Bytes = std::optional<std::vector<std::uint8_t>>;

Bytes read_local_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

Bytes read_archive(const formats::GrfArchive* archive, const std::string& entry) {
  if (archive == nullptr) return std::nullopt;
  auto bytes = archive->read_file(entry);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

audio::SoundLoader music_loader(std::shared_ptr<const formats::GrfArchive> archive,
                                const std::string& bgm_path, const std::string& name) {
  std::optional<std::filesystem::path> local;
  if (audio::is_safe_sound_name(name)) {
    local = std::filesystem::path(bgm_path + "/" + name);
  } else {
    sound_loaders_log()->warn(
        "Music file name {:?} is not a plain file name; reading it from the archive only", name);
  }
  return [archive = std::move(archive), local = std::move(local), name]() -> Bytes {
    if (local) {
      if (auto bytes = read_local_file(*local)) return bytes;
    }
    for (const auto& entry : {"bgm\\" + name, resources::sound::bgm(name)}) {
      if (auto bytes = read_archive(archive.get(), entry)) return bytes;
    }
    return std::nullopt;
  };
}

audio::SoundLoader sound_effect_loader(std::shared_ptr<const formats::GrfArchive> archive,
                                       const std::string& name, const std::filesystem::path& root) {
  return [archive = std::move(archive), name, root]() -> Bytes {
    if (auto bytes = read_archive(archive.get(), resources::sound::sfx(name))) return bytes;
    if (!audio::is_safe_sound_name(name)) return std::nullopt;
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    for (const char* folder : {"wav/", "data/wav/"}) {
      if (auto bytes = read_local_file(root / (folder + relative))) return bytes;
    }
    return std::nullopt;
  };
}

}  // namespace kelvanor::client_core
