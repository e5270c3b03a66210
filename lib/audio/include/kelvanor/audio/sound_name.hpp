// Which sound and music file names may be joined to a local sound folder.
// Names come from the server (map music, sound requests) and the game data,
// so a name must not lead out of the folder it is joined to.
//
// Threads: any (pure). Failure: none.
#pragma once

#include <string_view>

namespace kelvanor::audio {

// False for an empty name, a NUL anywhere, a leading '/' or '\\', a drive
// letter and ':', and any "..".
[[nodiscard]] bool is_safe_sound_name(std::string_view name);

}  // namespace kelvanor::audio
