// Where the client finds the bytes of a music track or a sound effect: the
// loaders it hands to the sound manager. Names come from the server and the
// game data, so only names that stay inside the sound folders are read from
// disk; the archive is an index of the files it holds and needs no guard.
//
// Threads: main thread (the loaders run inside the sound manager's calls).
// Failure: a loader that finds nothing gives none.
#pragma once

#include <kelvanor/audio/sound_manager.hpp>
#include <kelvanor/formats/grf.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace kelvanor::client_core {

// The file "<bgm_path>/<name>" on disk (a safe name only: an unsafe one is
// logged and read from the archive alone), then the archive's
// "bgm\<name>" and "data/wav/bgm/<name>".
[[nodiscard]] audio::SoundLoader music_loader(std::shared_ptr<const formats::GrfArchive> archive,
                                              const std::string& bgm_path, const std::string& name);

// The archive's "data/wav/<name>", then (a safe name only) the files
// "wav/<name>" and "data/wav/<name>" below `root` with every '\' as '/'.
[[nodiscard]] audio::SoundLoader sound_effect_loader(
    std::shared_ptr<const formats::GrfArchive> archive, const std::string& name,
    const std::filesystem::path& root = {});

}  // namespace kelvanor::client_core
